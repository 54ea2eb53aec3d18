/*
 * Works out what a catalog name stands for: the kind of its workspace, whether it fits a type
 * code, and the path it leads to. These questions are settled by taking off a wrapper and then
 * trying the concrete name types with dynamic_cast. The collecting functions fill a list from the
 * catalog's selection or from input data, and such a list can go to AllDatasetsMatchTypes or, name
 * by name, to GetDatasetPath. Nothing is kept between calls.
 */
#include "datasets/CatalogNames.h"

#include <array>
#include <utility>

#include "common/AsciiText.h"
#include "common/TextHelpers.h"
#include "datasets/DatasetFiles.h"
#include "datasets/DropData.h"
#include "datasets/PathHelpers.h"
#include "datasets/PathRules.h"
#include "platform/host/HostCatalog.h"
#include "platform/objects/NameFactory.h"

namespace quarnet {
namespace {

using ostrel::DatasetName;
using ostrel::FeatureClassName;
using ostrel::FileName;
using ostrel::Name;
using ostrel::NameWrapper;
using ostrel::WorkspaceName;

// A wrapping name stands for the dataset name it hands out.
const Name* Unwrap(const Name* name) {
    // Only one layer is taken off: a wrapper inside a wrapper comes back as it is. The pointer is
    // borrowed, and it is null when the wrapper holds nothing.
    if (const auto* wrapper = dynamic_cast<const NameWrapper*>(name)) return wrapper->Wrapped().get();
    return name;
}

// Gives null for a name that is neither a workspace nor a dataset, and for a dataset without a
// workspace. The caller does not own the result.
const WorkspaceName* WorkspaceOf(const Name& name) {
    if (const auto* workspace = dynamic_cast<const WorkspaceName*>(&name)) return workspace;
    if (const auto* dataset = dynamic_cast<const DatasetName*>(&name)) return dataset->Workspace().get();
    return nullptr;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    // A folder that already ends with the separator gets no second one; an empty folder yields a
    // path that starts with the separator.
    const bool endsWithSeparator = !folder.empty() && folder.back() == PathRules::kSeparator;
    return folder + (endsWithSeparator ? "" : std::string(1, PathRules::kSeparator)) + name;
}

}  // namespace

// Gives 0 when there is no workspace or its factory is not listed, so 0 does not tell these apart
// from OleDBFactory, which is listed with 0.
int GetWorkspaceKind(const Name& name) {
    const WorkspaceName* workspace = WorkspaceOf(*Unwrap(&name));
    if (workspace == nullptr) return 0;
    static constexpr std::array<std::pair<const char*, int>, 9> kinds = {{
        {"KorvaneWorkspaceFactory", 1},
        {"AccessWorkspaceFactory", 2},
        {"RdqWorkspaceFactory", 3},
        {"ShapefileWorkspaceFactory", 4},
        {"PCCoverageWorkspaceFactory", 5},
        {"OleDBFactory", 0},
        {"CadWorkspaceFactory", 8},
        {"EdgeWorkspaceFactory", 9},
        {"VpfWorkspaceFactory", 10},
    }};
    for (const auto& [marker, kind] : kinds) {
        // The marker may stand anywhere in the factory id, in any case, and the first hit wins. A
        // new marker that contains another one must therefore be placed before it.
        if (FindIgnoreCase(workspace->WorkspaceFactoryId(), marker) != std::string::npos) return kind;
    }
    return 0;
}

bool DatasetMatchesType(const Name& name, const std::string& typeCode) {
    const std::string code = ToUpperAscii(typeCode);
    const Name* unwrapped = Unwrap(&name);
    if (const auto* file = dynamic_cast<const FileName*>(unwrapped)) {
        // The dot ties the code to an extension: "SHP" fits "roads.shp" but not "roadshp".
        return FindIgnoreCase(file->PathName(), "." + code) != std::string::npos;
    }
    const auto* dataset = dynamic_cast<const DatasetName*>(unwrapped);
    if (dataset == nullptr) return false;
    if (code == kCoverageCode) return dataset->Type() == ostrel::kFeatureDataset && GetWorkspaceKind(*dataset) == 1;
    if (code == kGridCode) {
        // A grid is recognised by handing its full path to IsGrid and not by the dataset's type,
        // so a dataset without a workspace cannot be one.
        return dataset->Workspace() && IsGrid(JoinFolder(dataset->Workspace()->PathName(), dataset->DatasetNameText()));
    }
    return false;
}

// Codes are added to whatever the vector already holds. "GRID;;COVER" gives three, the middle one
// empty, and a blank list gives none.
void SplitTypeList(const std::string& typeList, std::vector<std::string>& codes) {
    const int count = CountWords(typeList, ";");
    for (int i = 1; i <= count; ++i) codes.push_back(GetWord(typeList, i, ";"));
}

bool AllDatasetsMatchTypes(const ostrel::NameList& names, const std::string& typeList) {
    // An empty selection matches nothing; the loop alone would let it pass.
    if (names.empty()) return false;
    std::vector<std::string> codes;
    SplitTypeList(ToUpperAscii(typeList), codes);
    // Each name may fit a different code, so a grid and a coverage together pass a list naming
    // both. A null name fails the whole list, as does a name that fits no code.
    for (const auto& name : names) {
        if (!name) return false;
        bool matched = false;
        for (const auto& code : codes) {
            if (DatasetMatchesType(*name, code)) {
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    return true;
}

std::string GetDatasetPath(const Name* name) {
    if (name == nullptr) return {};
    // Should the wrapper be empty, name becomes null here, the casts below all fail and the result
    // is an empty path.
    name = Unwrap(name);
    if (const auto* dataset = dynamic_cast<const DatasetName*>(name)) {
        if (!dataset->Workspace()) return {};
        const std::string folder = CapitalizeFirst(dataset->Workspace()->PathName());
        std::string datasetName = dataset->DatasetNameText();
        const bool featureClass = dataset->Type() == ostrel::kFeatureClass;
        // The extension is added for feature classes of a shapefile workspace, so that "roads"
        // becomes "roads.shp" and the path names a file.
        if (featureClass &&
            FindIgnoreCase(dataset->Workspace()->WorkspaceFactoryId(), "ShapefileWorkspaceFactory") != std::string::npos) {
            datasetName += ".shp";
        }
        const auto* asFeatureClass = dynamic_cast<const FeatureClassName*>(dataset);
        // A feature class inside a feature dataset gets one more level: folder, feature dataset,
        // feature class.
        if (featureClass && asFeatureClass != nullptr && asFeatureClass->FeatureDataset()) {
            return JoinFolder(JoinFolder(folder, asFeatureClass->FeatureDataset()->DatasetNameText()), datasetName);
        }
        return JoinFolder(folder, datasetName);
    }
    if (const auto* workspace = dynamic_cast<const WorkspaceName*>(name)) return CapitalizeFirst(workspace->PathName());
    if (const auto* file = dynamic_cast<const FileName*>(name)) return CapitalizeFirst(file->PathName());
    return {};
}

int CollectCatalogSelection(HostCatalog& catalog, ostrel::NameList& names) {
    names.clear();
    ostrel::NameList selected = catalog.SelectedNames();
    // With nothing selected, the place the catalog is open at stands in for the selection, unless
    // that is the catalog's root, which leaves the list empty.
    if (selected.empty()) {
        if (!catalog.LocationIsCatalogRoot()) {
            if (auto location = catalog.LocationName()) names.push_back(std::move(location));
        }
    } else {
        names = std::move(selected);
    }
    return static_cast<int>(names.size());
}

int CollectInputNames(const InputData& inputData, ostrel::NameList& names) {
    if (const auto* collection = std::get_if<ostrel::NameList>(&inputData)) {
        names = *collection;
    } else if (const auto* enumerator = std::get_if<std::shared_ptr<ostrel::NameEnumerator>>(&inputData)) {
        // The enumerator is set back to its start first, so names already read from it are not
        // missed. A null enumerator adds nothing, and neither does a null single name.
        if (*enumerator) {
            (*enumerator)->Reset();
            while (auto name = (*enumerator)->Next()) names.push_back(std::move(name));
        }
    } else if (const auto* single = std::get_if<ostrel::NamePtr>(&inputData)) {
        if (*single) names.push_back(*single);
    }
    return static_cast<int>(names.size());
}

std::shared_ptr<ostrel::NameEnumerator> GetDroppedNames(const DropData& data, const std::string& format) {
    // The result is never null, and it can serve as input data for CollectInputNames.
    return std::make_shared<ostrel::NameEnumerator>(ostrel::NameFactory::Unpack(data.Data(format)));
}

}  // namespace quarnet
