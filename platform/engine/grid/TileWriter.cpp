#include "platform/engine/grid/TileWriter.h"

#include <array>

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/adf/FileHeader.h"
#include "platform/engine/base/EngineError.h"

namespace vel::grid {

using adf::PutBigEndian;
using adf::AppendBigEndian;
using adf::OutputFile;

namespace {

constexpr std::size_t kFileHeaderBytes = TileWriter::kFileHeaderBytes;
constexpr std::size_t kFileLengthOffset = 24;

static_assert(kFileHeaderBytes == adf::kFileHeaderBytes);

// The header both tile files start with: the signature and the constant
// that real grid files carry after it, then the file length in words.
std::array<std::uint8_t, kFileHeaderBytes> FileHeader(std::uint64_t fileBytes) {
    constexpr std::int32_t kGridConstant = static_cast<std::int32_t>(0xFFFFFC14);
    return adf::FileHeader{adf::kSignature, kGridConstant, 0, static_cast<std::int32_t>(fileBytes / 2)}.Encode();
}

std::array<std::uint8_t, 4> LengthWords(std::uint64_t fileBytes) {
    std::array<std::uint8_t, 4> bytes{};
    PutBigEndian(std::span<std::uint8_t>(bytes), 0, static_cast<std::uint32_t>(fileBytes / 2));
    return bytes;
}

}  // namespace

TileWriter::TileWriter(const files::FolderHandle& folder, const std::string& baseName)
    : data_(folder, baseName + ".adf"), folder_(folder), indexName_(baseName + "x.adf") {
    data_.Append(FileHeader(0));  // the length is known only on Close
}

void TileWriter::AppendBlocks(std::span<const std::uint8_t> framedBlocks,
                              std::span<const std::uint16_t> payloadWords) {
    std::uint64_t offsetWords = data_.Size() / 2;
    for (const std::uint16_t words : payloadWords) {
        entries_.push_back({static_cast<std::uint32_t>(offsetWords), words});
        offsetWords += kSizeWordBytes / 2 + words;
    }
    if (2 * offsetWords != data_.Size() + framedBlocks.size()) {
        throw EngineError("blocks of " + std::to_string(framedBlocks.size()) + " bytes do not match their sizes");
    }
    data_.Append(framedBlocks);
}

void TileWriter::Close() {
    data_.Overwrite(kFileLengthOffset, LengthWords(data_.Size()));
    data_.Close();

    // Blocks after the last entry read as no-data, so trailing empty blocks
    // need no entry; but the index must keep at least one.
    while (entries_.size() > 1 && entries_.back().sizeWords == 0) entries_.pop_back();
    const std::uint64_t indexBytes = kFileHeaderBytes + kIndexEntryBytes * entries_.size();
    const auto header = FileHeader(indexBytes);
    std::vector<std::uint8_t> index(header.begin(), header.end());
    for (const IndexEntry& entry : entries_) {
        AppendBigEndian(index, entry.offsetWords);
        AppendBigEndian(index, entry.sizeWords);
    }
    OutputFile indexFile(folder_, indexName_);
    indexFile.Append(index);
    indexFile.Close();
}

}  // namespace vel::grid
