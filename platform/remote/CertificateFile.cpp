#include "platform/remote/CertificateFile.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace zandrel::remote {
namespace {

// A descriptor closed when it goes.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};
struct BioFreer {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct InfoStackFreer {
    void operator()(STACK_OF(X509_INFO) * infos) const { sk_X509_INFO_pop_free(infos, X509_INFO_free); }
};

// Nothing in the file is decrypted: no password is asked for, on a terminal least of all.
int NoPassword(char*, int, int, void*) { return -1; }

std::string Named(const std::string& file) { return "the certificate file " + file; }

// The file's bytes, read once; a FIFO or a device is refused before a byte
// is read (opened without blocking), and so is a file past the limit (also
// one that grows past it while read).
std::optional<std::string> ReadCertificateFile(const std::string& file, std::string& refusal) {
    const OpenFile open{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info {};
    if (open.fd < 0 || ::fstat(open.fd, &info) != 0) {
        refusal = Named(file) + " cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        refusal = Named(file) + " is not a regular file";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= kLargestCertificateFileBytes) {
        const ssize_t n = ::read(open.fd, chunk, sizeof chunk);
        if (n == 0) return bytes;
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            refusal = Named(file) + " cannot be read: " + std::strerror(errno);
            return std::nullopt;
        }
    }
    refusal = Named(file) + " is too large for a file of certificates: it holds more than " +
              std::to_string(kLargestCertificateFileBytes) + " bytes";
    return std::nullopt;
}

// Parsed as the TLS library loads a file of certificate authorities: every
// PEM block must parse, and the certificates among them are counted.
std::string RefusalOfCertificates(const std::string& file, const std::string& bytes) {
    const std::unique_ptr<BIO, BioFreer> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    const std::unique_ptr<STACK_OF(X509_INFO), InfoStackFreer> infos(
        bio ? PEM_X509_INFO_read_bio(bio.get(), nullptr, NoPassword, nullptr) : nullptr);
    ERR_clear_error();
    if (!infos) return Named(file) + " holds a PEM block that does not parse";
    int certificates = 0;
    for (int i = 0; i < sk_X509_INFO_num(infos.get()); ++i) {
        certificates += sk_X509_INFO_value(infos.get(), i)->x509 != nullptr ? 1 : 0;
    }
    return certificates > 0 ? std::string() : Named(file) + " holds no PEM certificate";
}

}  // namespace

std::string RefusalOfCertificateFile(const std::string& file) {
    if (!std::filesystem::path(file).is_absolute()) return Named(file) + " is not a file given by its full path";
    std::string refusal;
    const std::optional<std::string> bytes = ReadCertificateFile(file, refusal);
    return bytes ? RefusalOfCertificates(file, *bytes) : refusal;
}

}  // namespace zandrel::remote
