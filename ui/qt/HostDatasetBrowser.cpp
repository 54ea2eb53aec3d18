#include "ui/qt/HostDatasetBrowser.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "platform/host/catalog/NameTypeFilter.h"

namespace quarnet {
namespace {

// The family's browse window opens with the focus in its folder tree. To
// save, the name box takes it as the window shows, as in a save dialog: a
// name typed at once is the new dataset's, not a search of the tree's that
// picks an existing dataset.
class NameBoxFocusedOnShow final : public QObject {
public:
    NameBoxFocusedOnShow() { qApp->installEventFilter(this); }
    ~NameBoxFocusedOnShow() override { qApp->removeEventFilter(this); }
    NameBoxFocusedOnShow(const NameBoxFocusedOnShow&) = delete;
    NameBoxFocusedOnShow& operator=(const NameBoxFocusedOnShow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("datasetBrowseSave")) {
            if (auto* name = watched->findChild<QLineEdit*>(QStringLiteral("name"))) name->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
};

}  // namespace

ostrel::NameList HostDatasetBrowser::BrowseToOpen(const DatasetBrowseRequest& request) {
    return dialog_.BrowseToOpen(QString::fromStdString(request.title), request.types, request.several,
                                QString::fromStdString(request.startFolder));
}

std::string HostDatasetBrowser::BrowseToSave(const DatasetBrowseRequest& request) {
    const NameBoxFocusedOnShow nameFirst;
    return dialog_
        .BrowseToSave(QString::fromStdString(request.title), request.types, QString::fromStdString(request.startFolder))
        .toStdString();
}

ostrel::NameList HostNameFilter::KeepTypes(ostrel::NameEnumerator& names, const std::string& types) {
    return zandrel::KeepNamesOfTypes(names, types);
}

}  // namespace quarnet
