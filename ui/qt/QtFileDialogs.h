#pragma once
// File open and save dialogs as Qt windows.

#include <QStringList>

#include "ui/FileDialogService.h"

class QWidget;

namespace quarnet {

class QtFileDialogs final : public FileDialogService {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    std::string ChooseFileToOpen(const FileDialogRequest& request) override;
    std::string ChooseFileToSave(const FileDialogRequest& request) override;

    // "A (*.a)|*.a|B (*.b)|*.b" as Qt's name filters "A (*.a)", "B (*.b)".
    static QStringList NameFilters(const std::string& filter);

private:
    std::string Run(const FileDialogRequest& request, bool save);

    QWidget* parent_;
};

}  // namespace quarnet
