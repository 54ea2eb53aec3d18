/*
 * Stands in for the name filter by looking at what each name's path holds on disk; the types asked
 * for are recorded but do not affect the choice.
 */
#include "tests/support/InputSelectionFakes.h"

#include "datasets/CatalogNames.h"

namespace quarnet::testing {

ostrel::NameList FakeNameFilter::KeepTypes(ostrel::NameEnumerator& names, const std::string& types) {
    askedTypes.push_back(types);
    ostrel::NameList kept;
    names.Reset();
    while (const ostrel::NamePtr name = names.Next()) {
        const std::string path = GetDatasetPath(name.get());
        if (IsCoverage(path) || IsGrid(path)) kept.push_back(name);
    }
    return kept;
}

}  // namespace quarnet::testing
