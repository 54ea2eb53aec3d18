#pragma once
// Where a validated entry lives: a text box, or one column of a range of grid
// rows. The validators work on either through this.

#include <string>

namespace quarnet {

class ValidationEntry {
public:
    virtual ~ValidationEntry() = default;
    // The entry's text, trimmed of blanks (the cell forms keep the trimmed text).
    virtual std::string TrimmedText() = 0;
    // Puts the previous value back after an empty entry.
    virtual void RestoreEmpty(const std::string& previous) = 0;
    // Puts the previous value back after a refusal.
    virtual void Refuse(const std::string& previous) = 0;
    // Shows a bare name completed with its folder; gives the text to go on with.
    virtual std::string Complete(const std::string& path) = 0;
    // The batch forms differ in a word or two of their messages.
    virtual bool IsCells() const = 0;
};

}  // namespace quarnet
