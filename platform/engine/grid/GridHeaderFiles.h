#pragma once
// The small files that describe a grid: hdr.adf (cell type and geometry),
// dblbnd.adf (bounds), sta.adf (statistics) and prj.adf (projection text).

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridStatistics.h"

namespace vel::grid {

inline constexpr std::size_t kHeaderFileBytes = 308;
// dblbnd.adf and sta.adf: four doubles each.
inline constexpr std::size_t kBoundsFileBytes = 32;
inline constexpr std::size_t kStatisticsFileBytes = 32;

void WriteHeaderFile(const files::FolderHandle& folder, const GridSpec& spec);
void WriteBoundsFile(const files::FolderHandle& folder, const GridSpec& spec);
void WriteStatisticsFile(const files::FolderHandle& folder, const GridSummary& summary);
void WriteProjectionFile(const files::FolderHandle& folder, const std::string& text);

}  // namespace vel::grid
