#pragma once
// The name filter of the host family: of an enumerator of the object
// library's names, the ones that stand for datasets of the types asked, as
// the catalog tells them apart on disk.

#include <string>
#include <vector>

#include "platform/host/catalog/CatalogItemKind.h"
#include "platform/objects/NameEnumerator.h"

namespace zandrel {

// The catalog kinds of a ";"-separated list of type codes ("COVERAGE",
// "GRID", any case); codes it does not know stand for nothing.
std::vector<CatalogItemKind> KindsOfTypes(const std::string& types);

// The names, in their order, whose dataset is of one of the types.
ostrel::NameList KeepNamesOfTypes(ostrel::NameEnumerator& names, const std::string& types);

}  // namespace zandrel
