/*
 * Adapts the tool's dataset dialog interfaces to the host library: standard strings become Qt
 * strings on the way in and a saved name goes back the other way. Type lists pass through
 * unchanged, and one dialog object serves the browser's whole life.
 */
#include "ui/qt/HostDatasetBrowser.h"

#include "platform/host/catalog/NameTypeFilter.h"

namespace quarnet {

ostrel::NameList HostDatasetBrowser::BrowseToOpen(const DatasetBrowseRequest& request) {
    return dialog_.BrowseToOpen(QString::fromStdString(request.title), request.types, request.several,
                                QString::fromStdString(request.startFolder));
}

std::string HostDatasetBrowser::BrowseToSave(const DatasetBrowseRequest& request) {
    return dialog_
        .BrowseToSave(QString::fromStdString(request.title), request.types, QString::fromStdString(request.startFolder))
        .toStdString();
}

ostrel::NameList HostNameFilter::KeepTypes(ostrel::NameEnumerator& names, const std::string& types) {
    return zandrel::KeepNamesOfTypes(names, types);
}

}  // namespace quarnet
