#pragma once
// The file of certificates that a connection trusts in place of the
// system's authorities. It is checked when the connection is added or
// changed, as the TLS library will read it for each request, so that a file
// that holds no certificate is refused there, naming itself, rather than
// every run failing later as a refused secure connection.

#include <cstddef>
#include <string>

namespace zandrel::remote {

// Far above any bundle of certificate authorities (the system's own holds
// about 200 KB); a larger file is refused unread.
inline constexpr std::size_t kLargestCertificateFileBytes = std::size_t{4} << 20;

// Why the file cannot be a connection's certificate file, empty when it can:
// it must be given by its full path and be a readable regular file of PEM
// blocks that all parse, at least one of them a certificate.
std::string RefusalOfCertificateFile(const std::string& file);

}  // namespace zandrel::remote
