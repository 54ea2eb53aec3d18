#pragma once
// The compiled-in string table, sorted by id.

#include <cstddef>
#include <cstdint>

namespace quarnet::res {

struct StringEntry {
    std::int32_t id;
    const char* text;
};

extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;

}  // namespace quarnet::res
