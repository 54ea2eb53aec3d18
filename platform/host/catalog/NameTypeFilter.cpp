/*
 * Picks from a list of names those whose path on disk is a coverage or grid of the types asked.
 * The type codes are turned into catalog kinds, each name is resolved to a path, and the kind
 * found on disk decides, not the type the name declares.
 */
#include "platform/host/catalog/NameTypeFilter.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/AsciiText.h"
#include "platform/host/catalog/CatalogFolderReader.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Where a name's dataset lies; empty for a name that stands for no dataset.
fs::path PathOf(const ostrel::Name& name) {
    // Wrappers can be nested, so the search goes on inside until it meets a name of another sort.
    // A wrapper around nothing, like a dataset without a workspace, gives an empty path.
    if (const auto* wrapper = dynamic_cast<const ostrel::NameWrapper*>(&name)) {
        return wrapper->Wrapped() ? PathOf(*wrapper->Wrapped()) : fs::path();
    }
    if (const auto* dataset = dynamic_cast<const ostrel::DatasetName*>(&name)) {
        return dataset->Workspace() ? fs::path(dataset->Workspace()->PathName()) / dataset->DatasetNameText() : fs::path();
    }
    if (const auto* file = dynamic_cast<const ostrel::FileName*>(&name)) return file->PathName();
    return {};  // a workspace is a folder, never a dataset
}

}  // namespace

std::vector<CatalogItemKind> KindsOfTypes(const std::string& types) {
    std::vector<CatalogItemKind> kinds;
    std::istringstream codes(types);
    std::string code;
    while (std::getline(codes, code, ';')) {
        // Blanks and case are evened out first: "coverage; Grid" gives Coverage and Grid, and an
        // empty piece between two separators adds nothing.
        code = quarnet::ToUpperAscii(quarnet::TrimBlanks(code));
        if (code == "COVERAGE") kinds.push_back(CatalogItemKind::Coverage);
        if (code == "GRID") kinds.push_back(CatalogItemKind::Grid);
    }
    return kinds;
}

ostrel::NameList KeepNamesOfTypes(ostrel::NameEnumerator& names, const std::string& types) {
    const std::vector<CatalogItemKind> kinds = KindsOfTypes(types);
    ostrel::NameList kept;
    // Starts from the first name wherever the caller left the enumerator, and leaves it at its end
    // afterwards.
    names.Reset();
    while (const ostrel::NamePtr name = names.Next()) {
        const fs::path path = PathOf(*name);
        if (path.empty()) continue;
        const auto kind = CatalogFolderReader::KindOf(path);
        // An empty type list keeps nothing, and plain folders and files drop out because
        // KindsOfTypes never yields their kinds.
        if (kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end()) kept.push_back(name);
    }
    return kept;
}

}  // namespace zandrel
