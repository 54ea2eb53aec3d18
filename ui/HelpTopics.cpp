/*
 * Finds the HTML page for a help context by trying a short list of file names in one folder,
 * reading the registry and the disk afresh on each call.
 */
#include "ui/HelpTopics.h"

#include "platform/registry/RegistryAccess.h"

namespace quarnet {

std::optional<std::filesystem::path> LocateHelpTopic(const RegistryAccess& registry, const std::string& helpFile,
                                                     std::int32_t contextId, const std::filesystem::path& fallbackFolder) {
    const std::string registered = registry.ReadRegistryValue(kHelpFileTableKey, helpFile, "");
    const std::filesystem::path folder = registered.empty() ? fallbackFolder : std::filesystem::path(registered);
    const std::filesystem::path topics = folder / std::filesystem::path(helpFile).stem();
    std::error_code ec;
    // For "Quarnet.hlp" and context 12 this tries Quarnet/12.html, then Quarnet/7200000.html.
    for (const std::int32_t topic : {contextId, kOverviewTopic}) {
        const auto page = topics / (std::to_string(topic) + ".html");
        // With the error code passed, a missing folder gives false instead of raising.
        if (std::filesystem::is_regular_file(page, ec)) return page;
    }
    return std::nullopt;
}

}  // namespace quarnet
