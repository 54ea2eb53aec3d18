#pragma once
// Opens help topics in the user's browser.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace quarnet {

class RegistryAccess;

class HelpViewer {
public:
    // How a page is opened; by default in the desktop's browser.
    using PageOpener = std::function<bool(const std::filesystem::path& page)>;

    HelpViewer(const RegistryAccess& registry, std::filesystem::path fallbackFolder, PageOpener open = {});

    // False when the help is not installed or the page cannot be opened.
    bool ShowHelpTopic(const std::string& helpFile, std::int32_t contextId) const;

private:
    const RegistryAccess& registry_;
    std::filesystem::path fallbackFolder_;
    PageOpener open_;
};

}  // namespace quarnet
