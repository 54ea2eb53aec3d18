#include "platform/host/ToolTreePath.h"

#include "common/AsciiText.h"
#include "common/TextSplit.h"

namespace zandrel {

std::vector<std::string> ToolTreePath::FoldersOf(const std::string& treeviewLocation) {
    std::vector<std::string> folders;
    for (auto& part : quarnet::SplitAt(treeviewLocation, "\\")) {
        std::string folder = quarnet::TrimBlanks(part);
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace zandrel
