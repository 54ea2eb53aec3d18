#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ToolError.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {
namespace {

// The instance is loaded once, from where the library was found at first use:
// naming another library afterwards changes neither its file nor its texts.
TEST(ResourceLibrary, OneInstanceServesTheWholeProcess) {
    const char* configured = getenv(ResourceLibrary::kPathVariable);
    ASSERT_NE(configured, nullptr);
    const std::string batchCaption = ResText(25059);
    ASSERT_EQ(ResourceLibrary::Instance().LibraryPath(), configured);
    ASSERT_NE(ResourceLibrary(QUARNET_TRANSLATED_RES).GetString(25059), batchCaption)
        << "the translated library must give another text for the check to mean anything";

    const std::string kept = configured;
    setenv(ResourceLibrary::kPathVariable, QUARNET_TRANSLATED_RES, 1);
    const std::string pathAfter = ResourceLibrary::Instance().LibraryPath();
    const std::string captionAfter = ResText(25059);
    setenv(ResourceLibrary::kPathVariable, kept.c_str(), 1);
    EXPECT_EQ(pathAfter, kept);
    EXPECT_EQ(captionAfter, batchCaption);
}

TEST(ResourceLibrary, ALibraryThatDoesNotLoadFailsEveryRequest) {
    // Construction stands outside the try block: a bad path must surface only at the first
    // request.
    const ResourceLibrary missing("/nonexistent/libquarnetres.so");
    try {
        missing.GetString(20002);
        FAIL() << "a text came from a library that is not there";
    } catch (const ToolError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/libquarnetres.so"), std::string::npos);
    }
}

TEST(ResourceLibrary, AFileThatIsNotTheResourceLibraryFails) {
    // The engine library loads but makes no string object.
    const ResourceLibrary wrong(QUARNET_BIN_DIR "/../lib/libvel.so");
    EXPECT_THROW(wrong.GetString(20002), ToolError);
}

TEST(ResourceLibrary, LocateHonoursTheEnvironment) {
    const char* configured = getenv(ResourceLibrary::kPathVariable);
    // The test needs the variable set beforehand and stops here otherwise, before the null pointer
    // is compared.
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(ResourceLibrary::LocateLibrary(), configured);
}

}  // namespace
}  // namespace quarnet
