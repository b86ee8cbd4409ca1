// The picture of an application: its own icon from the desktop's icon theme
// when it is installed, else our art from the catalog.
#pragma once

#include <QPixmap>

namespace vorlix {

class CCacheApp;
class CImage;

// Square pixmap of `size` (16 or 64).
QPixmap AppIcon(const CCacheApp& app, int size);
// A copy of a decoded image; null when the image is empty.
QPixmap PixmapFromImage(const CImage& image);

}  // namespace vorlix
