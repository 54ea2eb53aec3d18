#include "projection/ProjectionFileReader.h"

#include <filesystem>
#include <fstream>

#include "common/TextEncoding.h"
#include "common/ToolError.h"
#include "platform/engine/base/ProjectionFileLimit.h"
#include "projection/ProjectionFileTooLarge.h"

namespace quarnet {
namespace {

bool IsComment(const std::string& item) { return item.rfind("/*", 0) == 0; }

// Reads items the way the engine's list input does: leading blanks skipped,
// an item runs to the next comma or line end, and the delimiter is consumed.
class ItemCursor {
public:
    explicit ItemCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    std::string ReadItem() {
        if (AtEnd()) throw ToolError("Input past end of file");
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        const std::size_t end = std::min(text_.find_first_of(",\r\n", pos_), text_.size());
        std::string item(text_.substr(pos_, end - pos_));
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            // A comma that ends its line ends the item and the line.
            if (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) ConsumeLineEnd();
        } else {
            ConsumeLineEnd();
        }
        return item;
    }

private:
    void ConsumeLineEnd() {
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> ParseProjectionItems(std::string_view text) {
    ItemCursor cursor(text);
    std::vector<std::string> items;
    // One item per delimiter at most; reserving keeps a long file from moving its items again and again.
    std::size_t delimiters = 0;
    for (char c : text) delimiters += (c == ',' || c == '\n' || c == '\r') ? 1 : 0;
    items.reserve(delimiters + 1);
    std::string item = cursor.ReadItem();
    while (IsComment(item)) item = cursor.ReadItem();
    items.push_back(item);
    while (true) {
        item = cursor.ReadItem();
        if (cursor.AtEnd()) break;
        if (!IsComment(item)) items.push_back(item);
    }
    items.push_back(item);  // the last item is kept whatever it holds
    return items;
}

std::string ReadProjectionFileBytes(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) throw ToolError("File not found: " + path);
    if (!std::filesystem::is_regular_file(status)) throw ToolError("Not a file: " + path);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ToolError("Cannot read " + path + ": " + ec.message());
    if (size > vel::kLargestProjectionFileBytes) throw ProjectionFileTooLarge(path, size);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError("Cannot open " + path);
    std::string content;
    if (!vel::ReadUpToLimit(in, size, content)) throw ToolError("Cannot read " + path);
    if (content.size() > vel::kLargestProjectionFileBytes) throw ProjectionFileTooLarge(path, std::nullopt);
    return content;
}

std::vector<std::string> ReadProjectionItems(const std::string& path) {
    return ParseProjectionItems(DecodeTextFile(ReadProjectionFileBytes(path)));
}

}  // namespace quarnet
