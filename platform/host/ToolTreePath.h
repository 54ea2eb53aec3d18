#pragma once
// A tool's place in the host's tool tree: its tree-view location is a folder
// path with one backslash between the folders.

#include <string>
#include <vector>

namespace zandrel {

class ToolTreePath {
public:
    // The folders from the outermost in; empty parts are skipped.
    static std::vector<std::string> FoldersOf(const std::string& treeviewLocation);
};

}  // namespace zandrel
