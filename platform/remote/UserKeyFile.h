#pragma once
// The user's key for protecting server tokens at rest: random bytes in a file
// of mode 0600 in the user's config folder, made on first use. A key file
// that others can read, or that is not a plain file of this user, is refused.

#include <filesystem>
#include <string>

namespace zandrel::remote {

class UserKeyFile {
public:
    explicit UserKeyFile(std::filesystem::path file) : file_(std::move(file)) {}

    // $XDG_CONFIG_HOME/zandrel (else ~/.config/zandrel)/remote-processing.key
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return file_; }
    // The key, made first when there is none. Raises RemoteError.
    std::string ReadOrCreate(std::size_t size) const;
    // The key; empty when there is none or it is refused.
    std::string Read(std::size_t size) const;

private:
    std::string ReadChecked(std::size_t size, std::string& refusal) const;
    void Create(std::size_t size) const;

    std::filesystem::path file_;
};

}  // namespace zandrel::remote
