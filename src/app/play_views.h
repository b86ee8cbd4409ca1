// The views of the play window, one per kind of media.
#pragma once

namespace vorlix {

class CPlayFrame;
class CPlayView;

// The view that shows files of `category` inside the frame, or null when
// this kind cannot be shown.
CPlayView* CreatePlayView(int category, CPlayFrame* frame);

}  // namespace vorlix
