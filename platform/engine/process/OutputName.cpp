#include "platform/engine/process/OutputName.h"

#include <algorithm>
#include <string>

#include "platform/engine/base/EngineError.h"

namespace vel {
namespace {

// What the tool's name check allows, and what the names of the tables
// registered under a dataset's name (NAME.VAT, NAME.PAT) can hold.
constexpr std::size_t kLongestName = 13;

bool IsNameCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsDatasetName(const std::string& name) {
    return !name.empty() && name.size() <= kLongestName && !(name[0] >= '0' && name[0] <= '9') &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsNameCharacter(static_cast<unsigned char>(c)); });
}

}  // namespace

void CheckOutputName(const std::filesystem::path& output, const char* kind) {
    if (IsDatasetName(output.filename().string())) return;
    throw EngineError("Project: " + output.string() + " cannot name a " + kind + ": a " + kind +
                      " name is 1 to 13 letters, digits, - and _, not starting with a digit.");
}

}  // namespace vel
