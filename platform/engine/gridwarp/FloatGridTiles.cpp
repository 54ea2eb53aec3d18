/*
 * Reads windows of float cells from a grid's tile files with positioned reads. Open takes the
 * block layout from hdr.adf, then opens the tiles' data files and loads their indexes into memory,
 * so later reads work from tables that no longer change. ReadWindow walks the blocks a window
 * overlaps and hands each to ReadBlockInto, which finds the tile and index entry, checks the
 * block's size and copies the overlapping cells out in the machine's byte order.
 */
#include "platform/engine/gridwarp/FloatGridTiles.h"

#include "common/AsciiCase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace vel {
namespace {

constexpr float kNoData = -std::numeric_limits<float>::max();
constexpr int kHeaderBytes = 308;
constexpr int kFloatingPoint = 2;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

// pread takes its own offset and leaves the descriptor's position alone, so threads can share one
// file. It may return fewer bytes than asked, hence the loop; end of file and an error both count
// as failure.
bool ReadWhole(int file, void* into, std::size_t bytes, off_t at) {
    auto* cursor = static_cast<std::uint8_t*>(into);
    while (bytes > 0) {
        const ssize_t read = ::pread(file, cursor, bytes, at);
        if (read <= 0) return false;
        cursor += read;
        bytes -= static_cast<std::size_t>(read);
        at += read;
    }
    return true;
}

// A grid's own file, never through a link nor waiting on a FIFO put there
// since the grid's files were checked; -1 for anything but a regular file.
int OpenRegularFile(const std::filesystem::path& path) {
    // The type is checked on the open descriptor, so it is that of the very file that will be
    // read.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (file < 0 || (::fstat(file, &status) == 0 && S_ISREG(status.st_mode))) return file;
    ::close(file);
    return -1;
}

// GDAL opens a grid's file by its exact name, then with the name upper-cased.
int OpenGridFile(const std::filesystem::path& grid, const std::string& name) {
    int file = OpenRegularFile(grid / name);
    if (file >= 0) return file;
    return OpenRegularFile(grid / AsciiUpper(name));
}

// Columns count from 1; the first two rows take the prefix w, later ones z. Column 0 gives w001001
// in row 0, w001000 in row 1 and z001001 in row 2.
std::string TileBaseName(int tileColumn, int tileRow) {
    char name[32];
    if (tileRow == 0) {
        std::snprintf(name, sizeof name, "w%03d001", tileColumn + 1);
    } else if (tileRow == 1) {
        std::snprintf(name, sizeof name, "w%03d000", tileColumn + 1);
    } else {
        std::snprintf(name, sizeof name, "z%03d%03d", tileColumn + 1, tileRow - 1);
    }
    return name;
}

// The entries of a tile's index, as many as its header's length gives.
bool ReadIndex(int file, std::vector<std::uint32_t>& words) {
    std::uint8_t header[100];
    if (!ReadWhole(file, header, sizeof header, 0)) return false;
    const std::uint8_t magic[6] = {0x00, 0x00, 0x27, 0x0A, 0xFF, 0xFF};
    if (std::memcmp(header, magic, sizeof magic) != 0) return false;
    // The header gives the file's length in 16-bit words: 4050 of them are 8100 bytes, which less
    // the 100 of the header hold 1000 entries of 8 bytes.
    const std::int64_t bytes = static_cast<std::int64_t>(BigEndian32(header + 24)) * 2;
    struct stat status {};
    // Keeping the length within the real file also bounds the buffer allocated below.
    if (::fstat(file, &status) != 0 || bytes <= 100 || bytes > status.st_size) return false;
    const std::size_t entries = static_cast<std::size_t>(bytes - 100) / 8;
    std::vector<std::uint8_t> raw(entries * 8);
    if (!ReadWhole(file, raw.data(), raw.size(), 100)) return false;
    words.resize(entries * 2);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = BigEndian32(raw.data() + 4 * i);
    return true;
}

}  // namespace

std::unique_ptr<FloatGridTiles> FloatGridTiles::Open(const std::filesystem::path& grid, int columns, int rows) {
    const FileDescriptor header(OpenGridFile(grid, "hdr.adf"));
    std::uint8_t bytes[kHeaderBytes];
    if (header.Get() < 0 || !ReadWhole(header.Get(), bytes, sizeof bytes, 0)) return nullptr;
    if (static_cast<int>(BigEndian32(bytes + 16)) != kFloatingPoint) return nullptr;
    Geometry g;
    g.columns = columns;
    g.rows = rows;
    g.blocksAcross = static_cast<int>(BigEndian32(bytes + 288));
    g.blocksDown = static_cast<int>(BigEndian32(bytes + 292));
    g.blockWidth = static_cast<int>(BigEndian32(bytes + 296));
    g.blockHeight = static_cast<int>(BigEndian32(bytes + 304));
    // A field too large for int turns negative in the cast and is caught here. A float cell takes
    // two 16-bit words, so 32767 cells need 65534 words, the most that the 16-bit size at the head
    // of a block can state.
    if (g.blocksAcross <= 0 || g.blocksDown <= 0 || g.blockWidth <= 0 || g.blockHeight <= 0 || columns <= 0 ||
        rows <= 0 || static_cast<std::int64_t>(g.blockWidth) * g.blockHeight > 65535 / 2) {
        return nullptr;
    }
    const std::int64_t tileWidth = static_cast<std::int64_t>(g.blocksAcross) * g.blockWidth;
    const std::int64_t tileHeight = static_cast<std::int64_t>(g.blocksDown) * g.blockHeight;
    // Rounded up: tiles 2048 cells wide cover 5000 columns with (5000 + 2047) / 2048 = 3 tiles.
    g.tilesAcross = static_cast<int>((columns + tileWidth - 1) / tileWidth);
    g.tilesDown = static_cast<int>((rows + tileHeight - 1) / tileHeight);
    if (static_cast<std::int64_t>(g.tilesAcross) * g.tilesDown > 4096) return nullptr;

    std::unique_ptr<FloatGridTiles> tiles(new FloatGridTiles(g));
    for (int tileRow = 0; tileRow < g.tilesDown; ++tileRow) {
        for (int tileColumn = 0; tileColumn < g.tilesAcross; ++tileColumn) {
            const std::string base = TileBaseName(tileColumn, tileRow);
            Tile tile{FileDescriptor(OpenGridFile(grid, base + ".adf")), {}};
            const FileDescriptor index(OpenGridFile(grid, base + "x.adf"));
            std::vector<std::uint32_t> words;
            // A missing data file does not fail Open: its tile stays in the list, which keeps the
            // positions in step, and only reads that touch it fail. A data file without a readable
            // index refuses the whole grid.
            if (tile.data.Get() >= 0) {
                if (index.Get() < 0 || !ReadIndex(index.Get(), words)) return nullptr;
                for (std::size_t i = 0; i + 1 < words.size(); i += 2) tile.index.push_back({words[i], words[i + 1]});
            }
            tiles->tiles_.push_back(std::move(tile));
        }
    }
    return tiles;
}

bool FloatGridTiles::ReadWindow(int left, int top, int width, int height, void* data, std::ptrdiff_t pixelSpacing,
                                std::ptrdiff_t lineSpacing) const {
    const Geometry& g = geometry_;
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > g.columns || top + height > g.rows) {
        return false;
    }
    // Local to the call, so that concurrent reads do not share it, and reused from block to block.
    std::vector<std::uint8_t> payload;
    for (int blockRow = top / g.blockHeight; blockRow <= (top + height - 1) / g.blockHeight; ++blockRow) {
        // With blocks 256 wide, a window from column 200 of width 100 runs from block 200 / 256 =
        // 0 to block 299 / 256 = 1.
        for (int blockColumn = left / g.blockWidth; blockColumn <= (left + width - 1) / g.blockWidth; ++blockColumn) {
            if (!ReadBlockInto(blockColumn, blockRow, left, top, width, height, data, pixelSpacing, lineSpacing,
                               payload)) {
                // Blocks copied before the failure stay in data, so its contents are unfinished
                // when this returns false.
                return false;
            }
        }
    }
    return true;
}

// The cells of one block that fall in the window.
bool FloatGridTiles::ReadBlockInto(int blockColumn, int blockRow, int left, int top, int width, int height,
                                   void* data, std::ptrdiff_t pixelSpacing, std::ptrdiff_t lineSpacing,
                                   std::vector<std::uint8_t>& payload) const {
    const Geometry& g = geometry_;
    // With 8 x 4 blocks in a tile and 3 tiles across, block column 19 of block row 5 lies in tile
    // 1 * 3 + 2 = 5, where its entry is k = 3 + 1 * 8 = 11.
    const Tile& tile = tiles_[static_cast<std::size_t>(blockRow / g.blocksDown) * g.tilesAcross +
                              blockColumn / g.blocksAcross];
    if (tile.data.Get() < 0) return false;  // GDAL warns of a missing tile
    const std::size_t k = static_cast<std::size_t>(blockColumn % g.blocksAcross) +
                          static_cast<std::size_t>(blockRow % g.blocksDown) * g.blocksAcross;
    const std::size_t cells = static_cast<std::size_t>(g.blockWidth) * g.blockHeight;
    const bool empty = k >= tile.index.size() || tile.index[k].sizeWords == 0;
    if (!empty) {
        const Block& block = tile.index[k];
        // A payload shorter than its cells would send the copy below past the end of the buffer; a
        // longer one is accepted.
        if (static_cast<std::size_t>(block.sizeWords) * 2 < cells * 4) return false;
        payload.resize(2 + static_cast<std::size_t>(block.sizeWords) * 2);
        if (!ReadWhole(tile.data.Get(), payload.data(), payload.size(), static_cast<off_t>(block.offsetWords) * 2)) {
            return false;
        }
        // The block repeats its size in its first two bytes, which must agree with the index.
        if (((payload[0] << 8) | payload[1]) != static_cast<int>(block.sizeWords)) return false;
    }
    // The overlap of block and window, ends exclusive: block 1 of width 256 and a window of
    // columns 200 to 299 share columns 256 to 299.
    const int firstColumn = std::max(left, blockColumn * g.blockWidth);
    const int endColumn = std::min(left + width, (blockColumn + 1) * g.blockWidth);
    const int firstRow = std::max(top, blockRow * g.blockHeight);
    const int endRow = std::min(top + height, (blockRow + 1) * g.blockHeight);
    for (int row = firstRow; row < endRow; ++row) {
        auto* out = static_cast<std::uint8_t*>(data) + (row - top) * lineSpacing + (firstColumn - left) * pixelSpacing;
        const std::uint8_t* in = payload.data() + 2 +
                                 4 * (static_cast<std::size_t>(row - blockRow * g.blockHeight) * g.blockWidth +
                                      (firstColumn - blockColumn * g.blockWidth));
        for (int column = firstColumn; column < endColumn; ++column, out += pixelSpacing) {
            // An empty block keeps this value; payload may still hold an earlier block then, so it
            // must not be read.
            float cell = kNoData;
            if (!empty) {
                const std::uint32_t bits = BigEndian32(in);
                std::memcpy(&cell, &bits, sizeof cell);
                in += 4;
            }
            // Copied bytewise because the caller's spacings need not put cells on float
            // boundaries.
            std::memcpy(out, &cell, sizeof cell);
        }
    }
    return true;
}

}  // namespace vel
