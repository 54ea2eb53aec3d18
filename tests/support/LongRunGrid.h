#pragma once
// What the tests of a long run share: a float grid large enough that a
// projection of it lasts (30 m cells in UTM zone 13, a value a row), and a
// folder's entries without its data locks' files, which stay beside the data.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/grid/GridWriter.h"

namespace quarnet::testing {

inline std::filesystem::path WriteLongRunGrid(const std::filesystem::path& folder, int size) {
    vel::grid::GridWriter writer(folder, {size, size, 30, 300000, 4700000, vel::grid::CellType::Float});
    writer.SetProjectionText("Projection    UTM\nZone          13\nDatum         NAD83\nSpheroid      GRS80\n"
                             "Units         METERS\nZunits        NO\nParameters    \n");
    std::vector<float> row(static_cast<std::size_t>(size));
    for (int r = 0; r < size; ++r) {
        std::fill(row.begin(), row.end(), static_cast<float>(r % 101));
        writer.WriteRows(1, row.data());
    }
    writer.Finish();
    return folder;
}

inline std::vector<std::string> EntriesButLocks(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".lock") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quarnet::testing
