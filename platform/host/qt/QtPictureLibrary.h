#pragma once
// The host family's pictures by id, drawn for this platform.

#include <QIcon>
#include <QImage>

#include "platform/host/PictureLibrary.h"

namespace zandrel {

inline constexpr int kToolPicture = 15122;
inline constexpr int kWindowIcon = 15014;
inline constexpr int kDialogIcon = 15016;
inline constexpr int kBrowseButtonPicture = 15020;
inline constexpr int kBatchArrowPicture = 15095;
inline constexpr int kSingleArrowPicture = 15096;

class QtPicture final : public Picture {
public:
    QtPicture(int id, QImage image) : id_(id), image_(std::move(image)) {}
    std::int32_t Handle() const override { return id_; }
    const QImage& Image() const { return image_; }
    QIcon Icon() const;

private:
    int id_;
    QImage image_;
};

class QtPictureLibrary final : public PictureLibrary {
public:
    // None for an id the library does not hold.
    std::shared_ptr<Picture> PictureById(int id) override;
    static QImage Draw(int id);
    // The picture as a window icon, its light grey made transparent.
    static QIcon IconById(int id);
};

}  // namespace zandrel
