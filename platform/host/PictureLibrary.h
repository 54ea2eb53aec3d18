#pragma once
// Pictures by id, from the host family's picture library.

#include <cstdint>
#include <memory>

namespace zandrel {

class Picture {
public:
    virtual ~Picture() = default;
    // The picture's handle, its default value.
    virtual std::int32_t Handle() const = 0;
};

class PictureLibrary {
public:
    virtual ~PictureLibrary() = default;
    virtual std::shared_ptr<Picture> PictureById(int id) = 0;
};

}  // namespace zandrel
