#include "platform/remote/PasswordConverter.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "platform/remote/RemoteError.h"
#include "tests/support/TempDir.h"

namespace zandrel::remote {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;

constexpr const char* kToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJleHAiOjQxMDI0NDQ4MDAsImlhdCI6MTcwMDAwMDAwMCwic3VuIjoiYW5hIn0.c2lnbmF0dXJl";

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

std::string Base64(const std::string& bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    return text.c_str();
}

class PasswordConverterTest : public ::testing::Test {
protected:
    TempDir dir_;
    fs::path keyFile_ = dir_ / "config" / "zandrel" / "remote-processing.key";
    PasswordConverter converter_{UserKeyFile(keyFile_)};
};

TEST_F(PasswordConverterTest, TheStoredFormHidesTheTokenAndNet2MemGivesItBack) {
    const std::string stored = converter_.Protect(kToken);
    EXPECT_TRUE(PasswordConverter::IsProtected(stored));
    EXPECT_EQ(stored.find(kToken), std::string::npos);
    // The stored form is random base64 and may hold any short run of the token's letters by chance
    // ("eyJ" turns up in about 1 run in 1,000); a run of 10 does so in about 1 in 10^13.
    for (std::size_t at = 0; at + 10 <= std::strlen(kToken); ++at)
        ASSERT_EQ(stored.find(std::string(kToken).substr(at, 10)), std::string::npos) << "no part of the token in clear";
    EXPECT_EQ(stored.find(Base64(kToken).substr(0, 16)), std::string::npos) << "nor merely encoded";
    EXPECT_NE(converter_.Protect(kToken), stored) << "a fresh nonce each time";
    EXPECT_EQ(converter_.Net2Mem(stored), kToken);
    EXPECT_EQ(ModeOf(keyFile_), 0600u);
    EXPECT_EQ(ModeOf(keyFile_.parent_path()), 0700u);
}

TEST_F(PasswordConverterTest, WhatThisUsersKeyDidNotProtectGivesNoToken) {
    const std::string stored = converter_.Protect(kToken);
    std::string flipped = stored;
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const PasswordConverter other{UserKeyFile(dir_ / "other.key")};
    const std::string othersStored = other.Protect(kToken);
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"the setting's default", "-99"},
        {"the token itself", kToken},
        {"an altered stored form", flipped},
        {"cut short", stored.substr(0, 20)},
        {"not base64", "secretbox:***"},
        {"another key's", othersStored},
    };
    for (const auto& c : cases) EXPECT_EQ(converter_.Net2Mem(c.stored), "") << c.name;
}

TEST_F(PasswordConverterTest, AKeyFileOthersCanReadIsRefused) {
    const std::string stored = converter_.Protect(kToken);
    ::chmod(keyFile_.c_str(), 0644);
    EXPECT_EQ(converter_.Net2Mem(stored), "");
    try {
        converter_.Protect(kToken);
        ADD_FAILURE() << "protected under a key others can read";
    } catch (const RemoteError& e) {
        EXPECT_NE(std::string(e.what()).find(keyFile_.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("read by others"), std::string::npos) << e.what();
    }
}

TEST_F(PasswordConverterTest, TheDefaultKeyFileIsInTheUsersConfigFolder) {
    setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
    EXPECT_EQ(UserKeyFile::DefaultPath(), dir_ / "xdg" / "zandrel" / "remote-processing.key");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", dir_.Path().c_str(), 1);
    EXPECT_EQ(UserKeyFile::DefaultPath(), dir_ / ".config" / "zandrel" / "remote-processing.key");
}

}  // namespace
}  // namespace zandrel::remote
