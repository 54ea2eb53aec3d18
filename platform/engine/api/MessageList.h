#pragma once
// The list of message lines that travels with an engine command: the engine
// appends the lines of each command, the caller reads and empties it.
// Positions are numbered from 0. A line is one line of text: control bytes in
// it are shown escaped.

#include <string>
#include <vector>

#include "common/PrintableText.h"

namespace vel {

class MessageList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    // The line at a 0-based position; raises std::out_of_range outside the list.
    const std::string& Element(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    void Add(const std::string& line) { lines_.push_back(Printable(line)); }
    void RemoveAll() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace vel
