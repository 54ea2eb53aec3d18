#pragma once
// The dataset browse dialog of the host family: a tree of the folders below
// the root with the datasets of the types asked (coverages, grids) shown as
// the catalog shows them. Opening gives back the names of the datasets
// chosen, one or several; saving gives back the path of a new dataset (a
// name typed in a folder). It remembers the folder of its last browse for as
// long as it lives; an empty result means the user cancelled.

#include <QString>
#include <memory>
#include <string>

#include "platform/objects/Names.h"

class QWidget;

namespace zandrel {

class DatasetBrowseDialog {
public:
    explicit DatasetBrowseDialog(QWidget* owner = nullptr);
    ~DatasetBrowseDialog();
    DatasetBrowseDialog(const DatasetBrowseDialog&) = delete;
    DatasetBrowseDialog& operator=(const DatasetBrowseDialog&) = delete;

    // types: type codes separated by ";" ("COVERAGE", "GRID"). startFolder
    // is where a browser that has not browsed yet starts.
    ostrel::NameList BrowseToOpen(const QString& title, const std::string& types, bool several,
                                  const QString& startFolder);
    QString BrowseToSave(const QString& title, const std::string& types, const QString& startFolder);

    // Where the next browse starts: the folder of the last one, once there was one.
    QString StartFolder(const QString& startFolder) const;

private:
    class Window;
    QWidget* owner_;
    QString lastFolder_;
};

}  // namespace zandrel
