#pragma once
// What the file system says about a dataset path. None of these raise: a
// path that cannot be looked at answers false.

#include <string>

namespace quarnet {

// The folder holds the grid file w001001.adf (in any case).
bool IsGrid(const std::string& path);
// The object library opens the path as a coverage.
bool IsCoverage(const std::string& path);
// The file exists; with an extension (three letters, no dot), only when the
// last four characters of the path are "." and the extension, in any case.
bool IsExistingFile(const std::string& path, const std::string& extension = "");
bool IsExistingFolder(const std::string& path);
// Read-only: nobody may write it (no write permission bit is set), or this
// user may not. False when the path does not exist.
bool IsReadOnly(const std::string& path);

}  // namespace quarnet
