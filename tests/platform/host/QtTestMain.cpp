// Qt tests run on the offscreen platform, with one application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Qt wants a runtime folder private to the user; a run given none makes its own.
std::filesystem::path MakeRuntimeFolderIfUnset() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return {};
    std::string pattern = (std::filesystem::temp_directory_path() / "catalog-tests-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path runtimeFolder = MakeRuntimeFolderIfUnset();
    int result = 0;
    {
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ec;
    if (!runtimeFolder.empty()) std::filesystem::remove_all(runtimeFolder, ec);
    return result;
}
