/*
 * Seals a token with secretbox and opens it again. The stored form is the prefix and then, in
 * base64, the nonce followed by the sealed token with its authentication code. Protect and Net2Mem
 * must agree on this layout, and changing it makes tokens already stored unreadable. Protect
 * raises when libsodium cannot start, while Net2Mem returns an empty text for that, for a wrong
 * form, for an empty key and for a seal that does not open.
 */
#include "platform/remote/PasswordConverter.h"

#include <sodium.h>

#include "platform/remote/RemoteError.h"

namespace zandrel::remote {
namespace {

constexpr const char* kPrefix = "secretbox:";
// The length of kPrefix, to be changed together with it.
constexpr std::size_t kPrefixSize = 10;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

void StartSodium() {
    if (sodium_init() < 0) throw RemoteError("the cryptography library cannot start");
}

std::string ToBase64(const std::string& bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      kBase64);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

bool FromBase64(const std::string& text, std::string& bytes) {
    // Decoded bytes are fewer than the characters they come from, so this is room enough.
    bytes.assign(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, kBase64) != 0) {
        return false;
    }
    bytes.resize(length);
    return true;
}

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

PasswordConverter::PasswordConverter(UserKeyFile key) : key_(std::move(key)) {}

bool PasswordConverter::IsProtected(const std::string& stored) { return stored.rfind(kPrefix, 0) == 0; }

std::string PasswordConverter::Protect(const std::string& token) const {
    StartSodium();
    std::string key = key_.ReadOrCreate(crypto_secretbox_KEYBYTES);
    // With a nonce of 24 bytes and a code of 16, a token of 5 bytes takes 45.
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + token.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh nonce for each call: using one twice under the same key would break secretbox's
    // secrecy. It is no secret itself and is stored in front, since opening needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, Bytes(token), token.size(), nonce, Bytes(key));
    sodium_memzero(key.data(), key.size());
    return kPrefix + ToBase64(sealed);
}

std::string PasswordConverter::Net2Mem(const std::string& stored) const {
    if (!IsProtected(stored) || sodium_init() < 0) return {};
    std::string sealed;
    if (!FromBase64(stored.substr(kPrefixSize), sealed)) return {};
    // Anything shorter would make the sizes computed below wrap round.
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return {};
    std::string key = key_.Read(crypto_secretbox_KEYBYTES);
    if (key.empty()) return {};
    const auto* nonce = Bytes(sealed);
    const std::size_t cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    std::string token(cipherSize - crypto_secretbox_MACBYTES, '\0');
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(token.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce, Bytes(key));
    sodium_memzero(key.data(), key.size());
    // The code did not match: the text was changed or sealed under another key.
    if (opened != 0) return {};
    return token;
}

}  // namespace zandrel::remote
