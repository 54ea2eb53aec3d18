// Every program of the package answers --help and --version, names an
// option it does not know, and needs no display, store or library for them.
#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"

namespace quarnet {
namespace {

using testing::RunCommand;

TEST(ProgramConventions, HelpVersionAndAnUnknownOption) {
    for (const char* program : {"quarnet", "vel", "zandrel", "zreg", "zregsvr", "wexmarl", "zandrel-remote", "quarnet-install"}) {
        const std::string path = std::string(QUARNET_BIN_DIR) + "/" + program;
        // No display: the Qt programs answer before they make their application.
        const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
        const auto help = RunCommand(env + path + " --help 2>/dev/null");
        EXPECT_EQ(help.status, 0) << program;
        EXPECT_EQ(help.output.rfind(std::string("usage: ") + program + " ", 0), 0u) << program << ": " << help.output;
        EXPECT_NE(help.output.find(std::string(program) + " --help | --version\n"), std::string::npos) << program;

        const auto version = RunCommand(env + path + " --version 2>/dev/null");
        EXPECT_EQ(version.status, 0) << program;
        EXPECT_EQ(version.output, std::string(program) + " " + QUARNET_VERSION_TEXT + "\n") << program;

        const auto unknown = RunCommand(env + path + " --no-such-option 2>&1 >/dev/null");
        EXPECT_EQ(unknown.status, 2) << program;
        EXPECT_EQ(unknown.output.rfind(std::string(program) + ": unknown option --no-such-option\nusage: ", 0), 0u)
            << program << ": " << unknown.output;
    }
}

}  // namespace
}  // namespace quarnet
