#pragma once
// Small real datasets made in a test's temp folder.

#include <filesystem>
#include <string>

#include "platform/objects/Names.h"

namespace quarnet::testing {

// A grid folder: hdr.adf and w001001.adf.
std::filesystem::path MakeGrid(const std::filesystem::path& workspace, const std::string& name);
// A coverage folder with its tic and boundary files, in a workspace with an info folder.
std::filesystem::path MakeCoverage(const std::filesystem::path& workspace, const std::string& name);
// An empty file (and its folders).
std::filesystem::path MakeFile(const std::filesystem::path& path, const std::string& content = "");
// The object library's names of a grid and of a coverage, as the catalog hands them over.
ostrel::NamePtr GridNameOf(const std::filesystem::path& grid);
ostrel::NamePtr CoverageNameOf(const std::filesystem::path& coverage);
// The real sample grids and coverages of the fixtures.
std::filesystem::path SampleData();

}  // namespace quarnet::testing
