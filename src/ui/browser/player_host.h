// The play window as the file lists see it. The main frame installs one
// once its play page exists; until then play requests find none and fail.
#pragma once

namespace vorlix {

class CFileView;

class IPlayerHost {
public:
    virtual ~IPlayerHost() = default;
    // Makes sure the play frame exists and activates it. 0, or -1.
    virtual int ShowPlayer() = 0;
    virtual void OpenItem(CFileView* list, int index) = 0;
    virtual void PlaySelected(CFileView* list) = 0;
    virtual void PlayAll(CFileView* list) = 0;
};

void SetPlayerHost(IPlayerHost* host);
IPlayerHost* PlayerHost();

}  // namespace vorlix
