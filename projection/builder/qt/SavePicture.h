#pragma once
// The picture of the builder's Save button.

#include <QIcon>

namespace quarnet {

// The picture library's picture of the id; a disk drawn here while the
// library holds none under it.
QIcon SavePictureIcon(int pictureId);

}  // namespace quarnet
