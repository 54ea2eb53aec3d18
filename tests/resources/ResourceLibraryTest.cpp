#include <gtest/gtest.h>

#include "resources/ResourceLibrary.h"
#include "common/ToolError.h"

namespace quarnet {
namespace {

TEST(ResourceLibrary, OneInstanceServesTheWholeProcess) {
    EXPECT_EQ(&ResourceLibrary::Instance(), &ResourceLibrary::Instance());
    EXPECT_EQ(ResText(21), "Quarnet");
}

TEST(ResourceLibrary, ALibraryThatDoesNotLoadFailsEveryRequest) {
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
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(ResourceLibrary::LocateLibrary(), configured);
}

}  // namespace
}  // namespace quarnet
