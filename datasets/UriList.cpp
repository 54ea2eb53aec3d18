/*
 * Splits the list into lines and turns the file: URIs of this machine into decoded paths.
 * LocalPathOf answers an empty path for a line it rejects and the loop drops it, so one unusable
 * line does not stop the rest.
 */
#include "datasets/UriList.h"

#include <sstream>

#include "common/AsciiText.h"

namespace quarnet {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string DecodePercents(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the sign: "%20" gives 2 * 16 + 0 = 32, a space,
        // while "100%" and "%zz" stay as written.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// "file:///p", "file://localhost/p" and "file:/p" name the local path /p.
std::string LocalPathOf(const std::string& uri) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() <= kScheme.size() || !EqualsIgnoreCase(std::string_view(uri).substr(0, kScheme.size()), kScheme)) {
        return {};
    }
    std::string rest = uri.substr(kScheme.size());
    if (rest.rfind("//", 0) == 0) {
        const std::size_t pathStart = rest.find('/', 2);
        // For "//localhost/p" pathStart is 11, so the host is the 9 characters from position 2;
        // for "///p" it is 2 and the host is empty.
        const std::string host = rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2);
        if (!host.empty() && !EqualsIgnoreCase(host, "localhost")) return {};
        rest = pathStart == std::string::npos ? "" : rest.substr(pathStart);
    }
    if (rest.empty() || rest.front() != '/') return {};
    // Decoding comes last, so an escaped slash ("%2F") cannot be taken for the end of the host.
    return DecodePercents(rest);
}

}  // namespace

std::vector<std::string> LocalPathsOfUriList(const std::string& uriList) {
    std::vector<std::string> paths;
    std::istringstream lines(uriList);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at the line feed only, so the carriage return of a CRLF ending is removed
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        std::string path = LocalPathOf(line);
        // A folder dragged from a file manager may end with its separator.
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

}  // namespace quarnet
