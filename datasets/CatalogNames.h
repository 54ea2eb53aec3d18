#pragma once
// Catalog name objects: whether they are coverages or grids, and their paths.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/host/ToolInput.h"
#include "platform/objects/NameEnumerator.h"
#include "platform/objects/Names.h"

namespace quarnet {

class HostCatalog;
class DropData;

inline constexpr const char* kCoverageCode = "COVERAGE";
inline constexpr const char* kGridCode = "GRID";
inline constexpr const char* kCoverageOrGrid = "COVERAGE;GRID";

// The kind of a name's workspace factory: 1 for a coverage workspace.
int GetWorkspaceKind(const ostrel::Name& name);
bool DatasetMatchesType(const ostrel::Name& name, const std::string& typeCode);
// True when there is at least one name and each matches a code of the
// ";"-separated list; an empty entry, or one that matches no code, gives false.
bool AllDatasetsMatchTypes(const ostrel::NameList& names, const std::string& typeList);
void SplitTypeList(const std::string& typeList, std::vector<std::string>& codes);
// "" for an empty name or a kind without a path.
std::string GetDatasetPath(const ostrel::Name* name);

// Lets the host's failures pass to the caller.
int CollectCatalogSelection(HostCatalog& catalog, ostrel::NameList& names);

// What a host may hand the tool as its input.
using InputData = zandrel::ToolInput;
int CollectInputNames(const InputData& inputData, ostrel::NameList& names);

// Unpacks the dragged names; raises when the data cannot be read or unpacked.
std::shared_ptr<ostrel::NameEnumerator> GetDroppedNames(const DropData& data, const std::string& format);

}  // namespace quarnet
