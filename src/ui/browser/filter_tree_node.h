// The record behind each item of the filter panel's tree.
#pragma once

#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>

namespace vorlix {

class CCacheApp;
class CFindView;

enum : int32_t { NODE_ROOT = 0, NODE_APPLICATION = 1, NODE_CATEGORY = 2 };
enum : int32_t { SCANSTATE_NEVER = 0, SCANSTATE_SCANNING = 1, SCANSTATE_ENDED = 2 };
enum : uint32_t { NODE_INCLUDED = 1 };  // category was in the last scan's filter

struct CFilterTreeNode {
    int32_t m_nKind = NODE_ROOT;
    uint32_t m_dwFlags = 0;
    int32_t m_nScanState = SCANSTATE_NEVER;
    CFindView* m_pView = nullptr;
    int32_t m_nSpinFrame = 0;  // of an application's spinner while it scans
    CCacheApp* m_pApp = nullptr;
    QPixmap m_iconSmall;  // of an application, 16 and 64 pixels
    QPixmap m_iconLarge;
    std::array<CFilterTreeNode*, 4> m_categories{};  // Image, Video, Audio, Flash
    QString m_strName;
    CFilterTreeNode* m_pParent = nullptr;
    int32_t m_nCategory = 0;  // 1 to 4
};

}  // namespace vorlix
