#include "ui/qt/HelpViewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "resources/ResourceLibrary.h"
#include "ui/HelpTopics.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"
#include "ui/qt/QtMessageBoxService.h"

namespace quarnet {
namespace {

constexpr std::int32_t kNoBrowserId = 23730;  // "No web browser could be started to show the help page:"

// xdg-open, where the desktop has it, tells by its exit status whether a
// browser took the page (Qt starts it and forgets it): a page it could not
// show is reported when it ends. It may run as long as the browser it
// starts, so it is left to end on its own, even after the tool.
bool OpenWithXdgOpen(const QString& program, const std::filesystem::path& page,
                     const HelpViewer::NoBrowserReport& report) {
    auto* process = new QProcess();
    const auto ended = [process, page, report](bool shown) {
        if (!shown) report(page);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ended(false);
    });
    // Its complaints stay on the tool's stderr, as before; nothing is read
    // from it, so that no pipe fills and holds it (or a browser it runs).
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, {QString::fromStdString(page.string())});
    return true;
}

bool OpenInTheDesktopsBrowser(const std::filesystem::path& page, const HelpViewer::NoBrowserReport& report) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) return OpenWithXdgOpen(xdgOpen, page, report);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

// In front of the window that asked for the help.
void WarnOfNoBrowser(const std::filesystem::path& page) {
    QtMessageBoxService boxes(QApplication::activeWindow());
    ShowWarning(boxes, ResText(kNoBrowserId) + kMessageLineBreak + page.string());
}

}  // namespace

HelpViewer::HelpViewer(const RegistryAccess& registry, std::filesystem::path fallbackFolder, PageOpener open,
                       NoBrowserReport noBrowser)
    : registry_(registry),
      fallbackFolder_(std::move(fallbackFolder)),
      noBrowser_(noBrowser ? std::move(noBrowser) : NoBrowserReport(WarnOfNoBrowser)),
      open_(open ? std::move(open) : [report = noBrowser_](const std::filesystem::path& page) {
          return OpenInTheDesktopsBrowser(page, report);
      }) {}

bool HelpViewer::ShowHelpTopic(const std::string& helpFile, std::int32_t contextId) const {
    const auto page = LocateHelpTopic(registry_, helpFile, contextId, fallbackFolder_);
    if (!page) return false;
    if (open_(*page)) return true;
    noBrowser_(*page);
    return false;
}

}  // namespace quarnet
