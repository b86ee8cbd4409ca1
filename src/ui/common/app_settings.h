// The settings record: 24 values under "Settings" of the QSettings store
// ("Ketrova", "Vorlix"), read once at start and written at exit, and the
// folders added to the application list under "CustomFolders".
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QSettings;

namespace vorlix {

struct SIZE32 {
    int32_t cx;
    int32_t cy;
};

class CAppSettings {
public:
    CAppSettings();

    // Missing values take their defaults; thumbnail pairs out of range are
    // reset and "Columns" always keeps its first two bits.
    void Load(QSettings& store);
    // The 0/1 values are written as 0 or 1, all others as they are.
    void Save(QSettings& store) const;

    int32_t m_bMaximized;
    int32_t m_nViewStyle;
    int32_t m_nShowTips;
    int32_t m_nThumbnailTime;
    SIZE32 m_sizeThumbnailL;
    SIZE32 m_sizeThumbnailS;
    int32_t m_dwColumns;
    int32_t m_bShowTitle;
    int32_t m_bShowDuration;
    int32_t m_bShowQuality;
    int32_t m_bShowResolution;
    int32_t m_nPeriod;
    int32_t m_nMinSize;
    int32_t m_dwFilters;
    int32_t m_nBackground;
    int32_t m_bDisableScreenSaver;
    int32_t m_nZoom;
    int32_t m_nVolume;
    int32_t m_bMute;
    int32_t m_bAutoCheckUpdate;
    int32_t m_nAutoCheckUpdateEvery;
    int32_t m_bModernFormats;
    QString m_strLastFolder;
    QStringList m_customFolders;  // in the order they were added
    int32_t m_bKeepSiteFolders = 0;  // Save All into host/path/name folders ("Save" group)
};

// The process-wide settings every window reads.
CAppSettings& AppSettings();

}  // namespace vorlix
