#pragma once
// The tool's own pictures, drawn in code: each icon holds a normal and a greyed, disabled pixmap.

#include <QIcon>

namespace window {

// 16 x 16: an arrow pointing down between two small squares (the download button).
QIcon DownPicture();
// 18 x 18: a green tick (the execute button).
QIcon GoPicture();
// The application's icon.
QIcon AppIcon();

}  // namespace window
