/*
 * Finds the page of a help topic through the registry and a fallback folder, then hands it to an
 * opener, which is the desktop's default handler unless the caller supplied one.
 */
#include "ui/qt/HelpViewer.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/HelpTopics.h"

namespace quarnet {

HelpViewer::HelpViewer(const RegistryAccess& registry, std::filesystem::path fallbackFolder, PageOpener open)
    : registry_(registry), fallbackFolder_(std::move(fallbackFolder)), open_(std::move(open)) {
    if (!open_) {
        open_ = [](const std::filesystem::path& page) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
        };
    }
}

// With no page found the opener is not called.
bool HelpViewer::ShowHelpTopic(const std::string& helpFile, std::int32_t contextId) const {
    const auto page = LocateHelpTopic(registry_, helpFile, contextId, fallbackFolder_);
    return page && open_(*page);
}

}  // namespace quarnet
