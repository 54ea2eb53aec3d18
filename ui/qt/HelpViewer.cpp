#include "ui/qt/HelpViewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "common/ResourceLibrary.h"
#include "ui/HelpTopics.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"
#include "ui/qt/QtMessageBoxService.h"

namespace quarnet {
namespace {

constexpr std::int32_t kNoBrowserId = 23730;  // "No web browser could be started to show the help page:"

bool OpenInTheDesktopsBrowser(const std::filesystem::path& page) {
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
      open_(open ? std::move(open) : PageOpener(OpenInTheDesktopsBrowser)),
      noBrowser_(noBrowser ? std::move(noBrowser) : NoBrowserReport(WarnOfNoBrowser)) {}

bool HelpViewer::ShowHelpTopic(const std::string& helpFile, std::int32_t contextId) const {
    const auto page = LocateHelpTopic(registry_, helpFile, contextId, fallbackFolder_);
    if (!page) return false;
    if (open_(*page)) return true;
    noBrowser_(*page);
    return false;
}

}  // namespace quarnet
