#pragma once
// The dataset browse dialog of the host's product family, as the core asks
// for it: it browses folders and offers only datasets of the types asked.

#include <string>

#include "platform/objects/NameEnumerator.h"
#include "platform/objects/Names.h"

namespace quarnet {

struct DatasetBrowseRequest {
    std::string title;
    // Dataset type codes separated by ";": "COVERAGE", "GRID", "COVERAGE;GRID".
    std::string types;
    bool several = false;
    // Where a browser that has not browsed yet starts.
    std::string startFolder;
};

class DatasetBrowser {
public:
    virtual ~DatasetBrowser() = default;
    // The names chosen; none when the user cancelled.
    virtual ostrel::NameList BrowseToOpen(const DatasetBrowseRequest& request) = 0;
    // The path of a new dataset (a name typed in a folder); "" when the user cancelled.
    virtual std::string BrowseToSave(const DatasetBrowseRequest& request) = 0;
};

// The name filter of the same family: the names of the types asked.
class DatasetNameFilter {
public:
    virtual ~DatasetNameFilter() = default;
    virtual ostrel::NameList KeepTypes(ostrel::NameEnumerator& names, const std::string& types) = 0;
};

}  // namespace quarnet
