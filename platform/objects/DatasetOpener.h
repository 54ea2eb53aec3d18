#pragma once
// Opens a dataset name: looks at the folder the name points to and tells what
// kind of dataset it holds.

#include <filesystem>
#include <stdexcept>

#include "platform/objects/Names.h"

namespace ostrel {

class ObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DatasetKind { Coverage, Grid, Other };

struct OpenedDataset {
    DatasetKind kind;
    std::filesystem::path path;
};

class DatasetOpener {
public:
    // Raises ObjectError when the name is empty or names nothing that exists.
    static OpenedDataset Open(const DatasetName& name);

    // A coverage: an existing folder holding a tic file (tic.adf or
    // dbltic.adf) and a boundary file (bnd.adf or dblbnd.adf) and no grid
    // file, whose workspace folder holds an info folder. A grid: a folder
    // holding the grid file w001001.adf. Neither has a hidden name.
    static bool IsCoverageFolder(const std::filesystem::path& folder);
    static bool IsGridFolder(const std::filesystem::path& folder);
    // The last part of the path starts with "." (".dem.partial-42", the
    // folder an output is being written in): no dataset, whatever it holds.
    static bool HasHiddenName(const std::filesystem::path& path);
};

}  // namespace ostrel
