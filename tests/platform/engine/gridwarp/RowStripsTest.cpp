// GDAL's warper writes the output grid chunk by chunk, top to bottom but side
// by side; the writer takes full rows, top row first. Each case writes a grid
// in the chunks of a layout and order GDAL could use and checks what went on:
// every strip once, in order, with the cells written, each as soon as every
// strip above it had gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/gridwarp/RowStrips.h"
#include "platform/engine/gridwarp/StripQueue.h"

namespace vel {
namespace {

constexpr int kColumns = 10;
constexpr int kRows = 9;
constexpr int kStripRows = 2;

struct Chunk {
    int left, top, width, height;
};

// The value of a cell: its place, so that a misplaced cell shows.
float CellValue(int column, int row) { return static_cast<float>(row * 100 + column); }

// A chunk's cells as the warper hands them over: Float32, row by row.
std::vector<float> ChunkCells(const Chunk& c) {
    std::vector<float> cells;
    for (int row = c.top; row < c.top + c.height; ++row) {
        for (int column = c.left; column < c.left + c.width; ++column) cells.push_back(CellValue(column, row));
    }
    return cells;
}

struct Received {
    std::vector<Strip> strips;
    std::vector<std::size_t> chunksWrittenBefore;  // for each strip
};

void WriteChunk(RowStrips& strips, const Chunk& c) {
    const std::vector<float> cells = ChunkCells(c);
    strips.Write({c.left, c.top, c.width, c.height, cells.data(), GDT_Float32, 4,
                  static_cast<std::ptrdiff_t>(4 * c.width)});
}

TEST(RowStrips, StripsGoOnWholeInOrderAsSoonAsTheyAreFinished) {
    const struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        // For each strip, how many chunks had been written when it went on.
        std::vector<std::size_t> goneAfter;
    } cases[] = {
        {"OneChunk", {{0, 0, 10, 9}}, {1, 1, 1, 1, 1}},
        {"FullWidthBandsAcrossStrips", {{0, 0, 10, 3}, {0, 3, 10, 3}, {0, 6, 10, 3}}, {1, 2, 2, 3, 3}},
        {"SideBySideChunks",
         {{0, 0, 5, 4}, {5, 0, 5, 4}, {0, 4, 5, 5}, {5, 4, 5, 5}},
         {2, 2, 4, 4, 4}},
        {"TheRightChunkFirst", {{5, 0, 5, 9}, {0, 0, 5, 9}}, {2, 2, 2, 2, 2}},
        // The lower row of chunks done first holds its strips until the top ones have gone.
        {"ALowerChunkRowFinishedFirst",
         {{0, 5, 10, 4}, {0, 0, 4, 5}, {4, 0, 6, 5}},
         {3, 3, 3, 3, 3}},
        {"UnevenChunks",
         {{0, 0, 3, 1}, {3, 0, 7, 1}, {0, 1, 6, 5}, {6, 1, 4, 5}, {0, 6, 10, 3}},
         {4, 4, 4, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Received received;
        std::size_t written = 0;
        RowStrips strips(kColumns, kRows, kStripRows, grid::CellType::Float, [&](Strip strip) {
            received.strips.push_back(std::move(strip));
            received.chunksWrittenBefore.push_back(written + 1);
        });
        for (const Chunk& chunk : c.chunks) {
            WriteChunk(strips, chunk);
            ++written;
        }
        strips.Finish();
        EXPECT_EQ(received.chunksWrittenBefore, c.goneAfter);
        EXPECT_EQ(strips.HeldStrips(), 0u);
        int nextRow = 0;
        for (const Strip& strip : received.strips) {
            EXPECT_EQ(strip.firstRow, nextRow);
            EXPECT_EQ(strip.rows, std::min(kStripRows, kRows - nextRow));
            ASSERT_EQ(strip.floats.size(), static_cast<std::size_t>(strip.rows) * kColumns);
            EXPECT_TRUE(strip.integers.empty());
            for (int row = 0; row < strip.rows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    ASSERT_EQ(strip.floats[static_cast<std::size_t>(row) * kColumns + column],
                              CellValue(column, strip.firstRow + row))
                        << "column " << column << ", row " << strip.firstRow + row;
                }
            }
            nextRow += strip.rows;
        }
        EXPECT_EQ(nextRow, kRows);
    }
}

// Only the strips a chunk reaches are held, not the grid.
TEST(RowStrips, OnlyTheStripsBeingFilledAreHeld) {
    std::size_t gone = 0;
    RowStrips strips(kColumns, kRows, kStripRows, grid::CellType::Float, [&](Strip) { ++gone; });
    WriteChunk(strips, {0, 0, 5, 4});
    EXPECT_EQ(strips.HeldStrips(), 2u);
    WriteChunk(strips, {0, 4, 5, 5});
    EXPECT_EQ(strips.HeldStrips(), 5u) << "the left half of the grid";
    WriteChunk(strips, {5, 0, 5, 4});
    EXPECT_EQ(gone, 2u);
    EXPECT_EQ(strips.HeldStrips(), 3u);
}

// Integer cells come in the band's type (Int16 here) and go on as Int32,
// values kept; cells the warp never wrote go on without data when it ends.
TEST(RowStrips, IntegerCellsAreConvertedAndUnwrittenCellsHaveNoData) {
    std::vector<Strip> received;
    RowStrips strips(4, 3, 2, grid::CellType::Integer, [&](Strip strip) { received.push_back(std::move(strip)); });
    const std::vector<std::int16_t> cells = {-32768, 7, 300, -5};
    strips.Write({1, 0, 2, 2, cells.data(), GDT_Int16, 2, 4});
    EXPECT_TRUE(received.empty());
    strips.Finish();
    ASSERT_EQ(received.size(), 2u);
    const std::int32_t none = grid::kIntegerNoData;
    EXPECT_EQ(received[0].integers, (std::vector<std::int32_t>{none, -32768, 7, none, none, 300, -5, none}));
    EXPECT_EQ(received[1].integers, (std::vector<std::int32_t>(4, none)));
    EXPECT_TRUE(received[0].floats.empty());
}

TEST(RowStrips, WritesOutsideTheGridOrOverRowsGoneOnAreRefused) {
    RowStrips strips(kColumns, kRows, kStripRows, grid::CellType::Float, [](Strip) {});
    WriteChunk(strips, {0, 0, 10, 2});
    const struct {
        const char* name;
        Chunk chunk;
        const char* says;
    } cases[] = {
        {"PastTheRightEdge", {5, 2, 6, 2}, "outside the output grid"},
        {"BelowTheLastRow", {0, 8, 10, 2}, "outside the output grid"},
        {"OverRowsGoneOn", {0, 1, 10, 2}, "again"},
    };
    for (const auto& c : cases) {
        try {
            WriteChunk(strips, c.chunk);
            ADD_FAILURE() << c.name << " was taken";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// The writer hands the cells of the strips it wrote back for the strips to
// come, while the warp's thread may be waiting for room in its queue: the
// grid is finished, and a recycled strip holds no cells of the strip before.
TEST(RowStrips, RecycledCellsComeBackWithoutDataAndRecyclingNeverWaitsForTheWarp) {
    StripQueue queue(kColumns * kStripRows);  // room for one strip
    RowStrips strips(kColumns, kRows, kStripRows, grid::CellType::Float,
                     [&queue](Strip strip) { queue.Push(std::move(strip)); });
    std::vector<Strip> received;
    std::thread writer([&] {
        while (!queue.Ended()) {
            if (auto strip = queue.Pop(std::chrono::milliseconds(10))) {
                received.push_back(*strip);
                strips.Recycle(std::move(*strip));
            }
        }
    });
    // Each row of chunks finishes several strips at once.
    WriteChunk(strips, {0, 0, 10, 4});
    WriteChunk(strips, {0, 4, 4, 5});
    WriteChunk(strips, {4, 4, 6, 5});
    strips.Finish();
    queue.Close();
    writer.join();
    ASSERT_EQ(received.size(), 5u);
    for (const Strip& strip : received) {
        for (int row = 0; row < strip.rows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                EXPECT_EQ(strip.floats[static_cast<std::size_t>(row) * kColumns + column],
                          CellValue(column, strip.firstRow + row));
            }
        }
    }
    // A strip never written, begun from recycled cells, holds no data.
    std::vector<Strip> finished;
    RowStrips finishing(kColumns, kRows, kStripRows, grid::CellType::Float,
                        [&finished](Strip strip) { finished.push_back(std::move(strip)); });
    Strip spare;
    spare.floats.assign(kColumns * kStripRows, 42.0f);
    finishing.Recycle(std::move(spare));
    finishing.Finish();
    ASSERT_FALSE(finished.empty());
    for (float cell : finished[0].floats) EXPECT_EQ(cell, grid::kFloatNoData);
}

}  // namespace
}  // namespace vel
