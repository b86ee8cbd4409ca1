/*
 * Maps a media category to the play view that shows it: video and audio share one media view, and
 * any other category yields null.
 */
#include "app/play_views.h"

#include "core/model/found_file.h"
#include "ui/play/media_view.h"
#include "ui/viewers/flash_view.h"
#include "ui/viewers/image_view.h"

namespace vorlix {

CPlayView* CreatePlayView(int category, CPlayFrame* frame)
{
    switch (category) {
    case CATEGORY_IMAGE:
        return new CImageView(frame);
    case CATEGORY_FLASH:
        return new CFlashView(frame);
    case CATEGORY_VIDEO:
    case CATEGORY_AUDIO:
        return new CMediaView(frame);
    default:
        return nullptr;
    }
}

}  // namespace vorlix
