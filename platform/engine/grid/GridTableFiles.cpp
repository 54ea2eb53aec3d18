/*
 * Writes a grid's value table and colour map, each built whole in memory and then written in one
 * append. The value table is a run of big-endian records without a header, value before count; the
 * colour map is plain text with one line for each entry. Both keep the order of the entries they
 * are given.
 */
#include "platform/engine/grid/GridTableFiles.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/adf/OutputFile.h"

namespace vel::grid {

using adf::AppendBigEndian;
using adf::OutputFile;

void WriteValueTableFile(const files::FolderHandle& folder, std::span<const ValueCount> values) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * 8);
    // COUNT is a 32-bit field; a count beyond it is stored as its largest value.
    constexpr std::uint64_t kLargestCount = std::numeric_limits<std::int32_t>::max();
    for (const ValueCount& entry : values) {
        AppendBigEndian(bytes, entry.value);
        AppendBigEndian(bytes, static_cast<std::int32_t>(std::min(entry.count, kLargestCount)));
    }
    OutputFile file(folder, "vat.adf");
    file.Append(bytes);
    file.Close();
}

void WriteColourMapFile(const files::FolderHandle& folder, const std::string& gridName, const ColourMap& colours) {
    std::string text = "# value red green blue\n";
    for (const ColourEntry& entry : colours) {
        // std::to_string takes the 8-bit channels as int, so they come out as digits, not as
        // characters.
        text += std::to_string(entry.value) + " " + std::to_string(entry.red) + " " + std::to_string(entry.green) +
                " " + std::to_string(entry.blue) + "\n";
    }
    OutputFile file(folder, gridName + ".clr");
    file.Append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.Close();
}

}  // namespace vel::grid
