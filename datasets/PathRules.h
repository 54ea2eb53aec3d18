#pragma once
// The platform's path rules, in one place: which character separates folders,
// what a root looks like and which folder stands in where none is known.
// A build for drive-letter paths changes this class only.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarnet {

class PathRules {
public:
    static constexpr char kSeparator = '/';
    // The root folder: the parent of a name directly below it.
    static constexpr std::string_view kRootFolder = "/";
    // The folder that stands in for a remembered folder that is missing: the
    // user's home folder ($HOME, else the account's), a place the user may
    // write, as a drive root is. The root itself only when there is no home.
    static std::string DefaultFolder();

    // Position where the last part of a path begins (after the last separator).
    static std::size_t LastPartStart(std::string_view path);
    // Length of the root that a name directly below it keeps as its parent.
    static constexpr std::size_t RootLength() { return kRootFolder.size(); }
    // Whether two dataset paths name the same dataset. Names on this
    // platform are case-sensitive: /d/DEM and /d/dem are two datasets.
    static bool SameDataset(std::string_view a, std::string_view b);
};

}  // namespace quarnet
