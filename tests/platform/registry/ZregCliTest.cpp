/*
 * Runs the zreg command as a separate process on a registry folder of the test's own and compares
 * its output and exit status. Every call opens the store anew, so what one command reads was saved
 * to disk by those before it. The statuses seen are 0 for success, 1 for something not found and 2
 * for an unknown command.
 */
#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

class ZregCli : public ::testing::Test {
protected:
    // The variable is set for this one command. The arguments go to the shell as they are, so
    // callers quote them; error output is dropped and cannot upset the comparisons.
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
    // The two inner spaces and the one at the end come back unchanged; a query for one value
    // prints its data without the name.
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

// A listing is what the package's maintainer scripts compare before and after
// an installation: every key, parents first, with every value below the key.
TEST_F(ZregCli, ListShowsTheTreeAndDeleteKeyRemovesIt) {
    EXPECT_EQ(Zreg("list 'HKLM'").status, 1) << "a store with no hive file has nothing to list";
    // The leaf is set before its parent, yet the listing comes out parents first and with the full
    // hive name.
    ASSERT_EQ(Zreg("set '\\HKLM\\SOFTWARE\\Tab\\Leaf' Name 'a b'").status, 0);
    ASSERT_EQ(Zreg("set '\\HKLM\\SOFTWARE\\Tab' First 1").status, 0);
    ASSERT_EQ(Zreg("add '\\HKLM\\SOFTWARE\\Empty Key'").status, 0);

    const std::string full =
        "key\t\\HKEY_LOCAL_MACHINE\n"
        "key\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\n"
        "key\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty Key\n"
        "key\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tab\n"
        "value\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tab\tFirst\t1\n"
        "key\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tab\\Leaf\n"
        "value\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tab\\Leaf\tName\ta b\n";
    EXPECT_EQ(Zreg("list 'HKLM\\'").output, full);

    // The other casing finds the same key, and Leaf goes with it.
    EXPECT_EQ(Zreg("delete-key '\\HKLM\\software\\tab'").status, 0);
    EXPECT_EQ(Zreg("delete-key '\\HKLM\\SOFTWARE\\Tab'").status, 1);
    EXPECT_EQ(Zreg("list '\\HKLM\\SOFTWARE'").output,
              "key\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\n"
              "key\t\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty Key\n");
    EXPECT_EQ(Zreg("list '\\HKLM\\SOFTWARE\\Tab'").status, 1);
}

}  // namespace
}  // namespace quarnet::testing
