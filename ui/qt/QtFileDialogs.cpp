/*
 * Turns a request from the core into one modal Qt file dialog. Opening and saving share Run, which
 * translates the filter list, sets the options and loops until there is a usable choice or the
 * user cancels.
 */
#include "ui/qt/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "common/TextSplit.h"

namespace quarnet {

QStringList QtFileDialogs::NameFilters(const std::string& filter) {
    const auto parts = SplitAt(filter, "|");
    QStringList filters;
    // Parts come in pairs of caption and patterns, and a last part without a partner is dropped.
    // "A (*.a)|*.a;*.b" gives "A (*.a *.b)": the caption is cut at its first bracket and
    // semicolons become the spaces Qt expects.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the caption's brackets; the pattern part names them.
        filters << QString::fromStdString(parts[i]).section('(', 0, 0).trimmed() + " (" +
                       QString::fromStdString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters;
}

std::string QtFileDialogs::Run(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_, QString::fromStdString(request.title), QString::fromStdString(request.startFolder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : (request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    const QStringList filters = NameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The request counts filters from 1, so index 2 selects filters[1]; an index out of range
    // leaves Qt's own selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().front();
        const QFileInfo info(chosen);
        // A read-only file brings the same dialog up again; a name that does not exist yet passes.
        if (save && request.refuseReadOnly && info.exists() && !info.isWritable()) continue;
        return chosen.toStdString();
    }
    // Cancelling gives an empty string.
    return {};
}

std::string QtFileDialogs::ChooseFileToOpen(const FileDialogRequest& request) { return Run(request, false); }

std::string QtFileDialogs::ChooseFileToSave(const FileDialogRequest& request) { return Run(request, true); }

}  // namespace quarnet
