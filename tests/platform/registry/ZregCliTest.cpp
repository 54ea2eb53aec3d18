#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

class ZregCli : public ::testing::Test {
protected:
    CommandResult Zreg(const std::string& args) {
        return RunCommand("ZANDREL_REGISTRY_DIR=" + ShellQuote(dir_.Path().string()) + " " + QUARNET_BIN_DIR +
                          "/zreg " + args + " 2>/dev/null");
    }
    TempDir dir_;
};

TEST_F(ZregCli, SetQueryDeleteAdd) {
    const std::string key = ShellQuote("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\77\\Settings");
    EXPECT_EQ(Zreg("set " + key + " 'Input Path' '/data  x '").status, 0);
    auto query = Zreg("query " + key + " 'input path'");
    EXPECT_EQ(query.status, 0);
    EXPECT_EQ(query.output, "/data  x \n");
    EXPECT_EQ(Zreg("add " + ShellQuote("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\77\\Dorvix")).status, 0);
    query = Zreg("query " + ShellQuote("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\77"));
    EXPECT_EQ(query.output, "key\tDorvix\nkey\tSettings\n");
    query = Zreg("query " + key);
    EXPECT_EQ(query.output, "value\tInput Path\t/data  x \n");
    EXPECT_EQ(Zreg("delete " + key + " 'Input Path'").status, 0);
    EXPECT_EQ(Zreg("delete " + key + " 'Input Path'").status, 1);
    EXPECT_EQ(Zreg("query " + key + " 'Input Path'").status, 1);
    EXPECT_EQ(Zreg("query '\\HKEY_CURRENT_USER\\Nowhere'").status, 1);
    EXPECT_EQ(Zreg("frobnicate x").status, 2);
}

}  // namespace
}  // namespace quarnet::testing
