#pragma once
// Opens help topics in the user's browser, and says so when none can be
// started.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace quarnet {

class RegistryAccess;

class HelpViewer {
public:
    // How a page is opened; by default in the desktop's browser. False when
    // no browser could be started; a page the default's xdg-open could not
    // show is reported when xdg-open ends.
    using PageOpener = std::function<bool(const std::filesystem::path& page)>;
    // What the user is told of a page no browser could show; by default a
    // warning box that names the page, so that it can be opened by hand.
    using NoBrowserReport = std::function<void(const std::filesystem::path& page)>;

    HelpViewer(const RegistryAccess& registry, std::filesystem::path fallbackFolder, PageOpener open = {},
               NoBrowserReport noBrowser = {});

    // False when the help is not installed or the page cannot be opened.
    bool ShowHelpTopic(const std::string& helpFile, std::int32_t contextId) const;

private:
    const RegistryAccess& registry_;
    std::filesystem::path fallbackFolder_;
    NoBrowserReport noBrowser_;
    PageOpener open_;
};

}  // namespace quarnet
