#pragma once
// One tile of a grid being written: its data file, filled with runs of
// blocks in block order, and its block index, written when the tile is closed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/adf/OutputFile.h"
#include "platform/engine/files/FolderHandle.h"

namespace vel::grid {

class TileWriter {
public:
    // Both files start with a header of this size.
    static constexpr std::size_t kFileHeaderBytes = 100;
    // Each block in the data file is its payload after a 16-bit size word.
    static constexpr std::size_t kSizeWordBytes = 2;
    // Each block in the index: its offset and size as 32-bit word counts.
    static constexpr std::size_t kIndexEntryBytes = 8;

    // Creates <folder>/<baseName>.adf; the index <baseName>x.adf follows on Close.
    TileWriter(const files::FolderHandle& folder, const std::string& baseName);

    // The next blocks in block order, already framed: each payload after its
    // 16-bit size word, payloadWords[i] the size of the i-th payload in
    // words (0 for a block without data, a bare size word).
    void AppendBlocks(std::span<const std::uint8_t> framedBlocks, std::span<const std::uint16_t> payloadWords);

    // Writes the index and the data file's length.
    void Close();

private:
    struct IndexEntry {
        std::uint32_t offsetWords;
        std::uint32_t sizeWords;
    };

    adf::OutputFile data_;
    const files::FolderHandle& folder_;
    std::string indexName_;
    std::vector<IndexEntry> entries_;
};

}  // namespace vel::grid
