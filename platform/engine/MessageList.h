#pragma once
// The list of message lines that travels with an engine command: the engine
// appends the lines of each command, the caller reads and empties it.
// Positions are numbered from 0.

#include <string>
#include <vector>

namespace vel {

class MessageList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    // The line at a 0-based position; raises std::out_of_range outside the list.
    const std::string& Element(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void RemoveAll() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace vel
