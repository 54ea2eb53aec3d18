#pragma once
// The host family's browse dialog and name filter, as the tool's dialog asks
// for them.

#include "platform/host/qt/DatasetBrowseDialog.h"
#include "ui/DatasetBrowser.h"

class QWidget;

namespace quarnet {

class HostDatasetBrowser final : public DatasetBrowser {
public:
    explicit HostDatasetBrowser(QWidget* owner) : dialog_(owner) {}
    ostrel::NameList BrowseToOpen(const DatasetBrowseRequest& request) override;
    std::string BrowseToSave(const DatasetBrowseRequest& request) override;

private:
    zandrel::DatasetBrowseDialog dialog_;
};

class HostNameFilter final : public DatasetNameFilter {
public:
    ostrel::NameList KeepTypes(ostrel::NameEnumerator& names, const std::string& types) override;
};

}  // namespace quarnet
