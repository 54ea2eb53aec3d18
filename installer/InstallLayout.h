#pragma once
// What an installation touches: the product's key and folders, the tool's
// files in the source folder, the registration programs and their switches.
// The help of "Quarnet.hlp" is a folder "Quarnet" of pages (see HelpTopics).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarnet::installer {

inline constexpr const char* kProductKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Desktop\\8.0";
inline constexpr const char* kProductSourceDir = "SourceDir";
inline constexpr const char* kProductMissing = "UNDEFINED";

inline constexpr const char* kToolLibrary = "libquarnet.so";
inline constexpr const char* kResourceLibrary = "libquarnetres.so";
inline constexpr const char* kHelpFileName = "Quarnet.hlp";
inline constexpr const char* kHelpFolderName = "help";
inline constexpr const char* kHelpPagesName = "Quarnet";

// The system's component registration program and the host's category one.
inline constexpr const char* kRegistrationProgram = "zregsvr";
inline constexpr const char* kCategoryProgram = "wexmarl";

// The folders of one installation, from the product's SourceDir.
struct ProductFolders {
    std::filesystem::path sourceDir;

    std::filesystem::path Bin() const { return sourceDir / "bin"; }
    std::filesystem::path Help() const { return sourceDir / kHelpFolderName; }
    std::filesystem::path HelpPages() const { return Help() / kHelpPagesName; }
};

// The category program of the product: registration looks in its bin folder
// first and unregistration in the folder itself first, each then in the other.
// None when neither holds it.
std::optional<std::filesystem::path> FindCategoryProgram(const ProductFolders& product, bool binFirst);

// The component registration program as a command is found: on PATH, else
// beside the installer (ownFolder). The bare name when neither has it, so
// that starting it fails and says so.
std::filesystem::path FindRegistrationProgram(const std::string& searchPath, const std::filesystem::path& ownFolder);

// A folder as the steps use it: absolute, as it reads (links are not followed).
std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder);

}  // namespace quarnet::installer
