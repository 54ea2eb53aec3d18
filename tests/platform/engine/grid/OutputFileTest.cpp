// A file handed to the disk as it grows keeps every byte in its place, the
// bytes overwritten after they went on included.

#include "platform/engine/adf/OutputFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/files/FolderHandle.h"
#include "tests/support/TempDir.h"

namespace vel::adf {
namespace {

TEST(OutputFile, AFileWrittenBackAsItGrowsReadsBackAsWritten) {
    quarnet::testing::TempDir dir;
    const auto path = dir / "tile.adf";
    std::vector<std::uint8_t> expected;
    {
        OutputFile file(files::FolderHandle::Open(dir.Path()), "tile.adf");
        std::vector<std::uint8_t> piece(3 << 20);  // several write-backs, the last one partial
        for (int n = 0; n < 7; ++n) {
            for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<std::uint8_t>(i * 7 + n);
            file.Append(piece);
            expected.insert(expected.end(), piece.begin(), piece.end());
        }
        const std::vector<std::uint8_t> header = {1, 2, 3, 4, 5, 6, 7, 8};
        file.Overwrite(0, header);
        std::copy(header.begin(), header.end(), expected.begin());
        EXPECT_EQ(file.Size(), expected.size());
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> actual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace vel::adf
