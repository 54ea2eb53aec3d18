#pragma once
// The host family's password converter: a server token is stored only in a
// protected form (libsodium's secretbox under the user's key file), and
// Net2Mem turns the stored form back into the token, in memory only.

#include <string>

#include "platform/remote/UserKeyFile.h"

namespace zandrel::remote {

class PasswordConverter {
public:
    explicit PasswordConverter(UserKeyFile key = UserKeyFile(UserKeyFile::DefaultPath()));

    // The stored form of the token; makes the user's key on first use.
    // Raises RemoteError when the key file cannot be made or is refused.
    std::string Protect(const std::string& token) const;
    // The token; empty when the text is not one this user's key protected.
    std::string Net2Mem(const std::string& stored) const;

    // Whether the text has the stored form (it may still be another key's).
    static bool IsProtected(const std::string& stored);

private:
    UserKeyFile key_;
};

}  // namespace zandrel::remote
