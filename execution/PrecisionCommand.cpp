#include "execution/PrecisionCommand.h"

#include "datasets/ToolSettings.h"
#include "platform/host/SettingNames.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {

std::string BuildPrecisionCommand(const ToolSettings& settings) {
    const std::string section = ResText(settings::kSettingsSectionId);
    const std::string precisionNew = settings.Read(section, settings::kPrecisionNew, settings::kPrecisionNewDefault);
    // Only an exact "Single" gives single precision. Both prefixes end in a space, which stays
    // when the derived value matches no word.
    std::string line = precisionNew == "Single" ? "Precision Single " : "Precision Double ";
    const std::string derived = settings.Read(section, settings::kPrecisionDerived, settings::kPrecisionDerivedDefault);
    for (const char* word : {"Highest", "Lowest", "Single", "Double"}) {
        if (derived == word) {
            line += word;
            break;
        }
    }
    return line;
}

}  // namespace quarnet
