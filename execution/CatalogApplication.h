#pragma once
// The running catalog application, told about what a run changed. Without
// one, nothing is refreshed.

#include <string>

namespace quarnet {

class CatalogApplication {
public:
    virtual ~CatalogApplication() = default;
    // Finds the catalog object of that full name and dataset kind and sends
    // it the update notification; false when there is none.
    virtual bool NotifyUpdated(const std::string& fullName, int datasetKind) = 0;
    virtual void RefreshFolder(const std::string& folder) = 0;
};

}  // namespace quarnet
