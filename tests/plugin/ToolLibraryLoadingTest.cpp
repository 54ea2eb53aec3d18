// The host and the registration programs load the tool library to list and
// register its tool; that maps neither the engine nor GDAL nor PROJ, which a
// dialog loads only once it needs an engine object of its own.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "plugin/ZrQuarnetComponent.h"
#include "tests/support/MappedLibraries.h"

namespace quarnet {
namespace {

using testing::MapsLibrary;

TEST(ToolLibraryLoading, ListingTheToolMapsNoEngine) {
    ASSERT_FALSE(MapsLibrary("libgdal.so")) << "this test program maps GDAL itself";
    void* tool = ::dlopen(QUARNET_LIB_DIR "/libquarnet.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(tool, nullptr) << ::dlerror();
    ASSERT_TRUE(MapsLibrary("libquarnet.so"));
    using ClassIds = const char* const* (*)();
    const auto classIds = reinterpret_cast<ClassIds>(::dlsym(tool, "ZdrClassIds"));
    ASSERT_NE(classIds, nullptr);
    EXPECT_STREQ(classIds()[0], kZrQuarnetClassId);
    for (const char* library : {"libvel.so", "libgdal.so", "libproj.so"}) EXPECT_FALSE(MapsLibrary(library)) << library;

    ASSERT_NE(::dlopen(QUARNET_LIB_DIR "/libvel.so", RTLD_NOW | RTLD_LOCAL), nullptr) << ::dlerror();
    EXPECT_TRUE(MapsLibrary("libgdal.so")) << "the engine beside it does";
}

}  // namespace
}  // namespace quarnet
