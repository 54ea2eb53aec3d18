/*
 * Makes a folder with a unique name under the system's temporary folder and removes it with its
 * contents on destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace quarnet::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarnet-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quarnet::testing
