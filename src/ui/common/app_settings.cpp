/*
 * Loads and saves the application's settings through QSettings, driven by two tables that pair
 * each stored key with a pointer to the CAppSettings member it fills and that member's default.
 * The constructor gives every table member its default. Load reads each key under the "Settings"
 * group, falls back to that default, then validates and adjusts the values. Save writes the same
 * keys back. Keys outside the tables (the last folder, the keep-site-folders flag and the custom
 * folder array) are handled by hand in both Load and Save, so a plain int32_t setting needs only a
 * new table row.
 */
#include "ui/common/app_settings.h"

#include <QSettings>

namespace vorlix {

namespace {

// One integer setting: its key, the member it fills and its default, which serves both the
// constructor and Load's fallback; m_bFlag marks the members Save collapses to 0 or 1.
struct SETTING {
    const char* m_pszName;
    int32_t CAppSettings::*m_pValue;
    int32_t m_nDefault;
    bool m_bFlag;  // stored as 0/1
};

// Two members of the thumbnail pairs are reached through their SIZE32; see Load.
const SETTING kSettings[] = {
    {"Maximized", &CAppSettings::m_bMaximized, 0, true},
    {"ViewStyle", &CAppSettings::m_nViewStyle, 0, false},
    {"ShowTips", &CAppSettings::m_nShowTips, 3, false},
    {"Thumbnail.Time", &CAppSettings::m_nThumbnailTime, 100, false},
    {"Columns", &CAppSettings::m_dwColumns, 0xFFFF, false},
    {"ShowTitle", &CAppSettings::m_bShowTitle, 0, true},
    {"ShowDuration", &CAppSettings::m_bShowDuration, 1, true},
    {"ShowQuality", &CAppSettings::m_bShowQuality, 1, true},
    {"ShowResolution", &CAppSettings::m_bShowResolution, 1, true},
    {"Period", &CAppSettings::m_nPeriod, 8, false},
    {"MinSize", &CAppSettings::m_nMinSize, 1, false},
    {"Filters", &CAppSettings::m_dwFilters, 0xFFFF, false},
    {"Background", &CAppSettings::m_nBackground, 0, false},
    {"DisableScreenSaver", &CAppSettings::m_bDisableScreenSaver, 1, true},
    {"Zoom", &CAppSettings::m_nZoom, 100, false},
    {"Volume", &CAppSettings::m_nVolume, 100, false},
    {"Mute", &CAppSettings::m_bMute, 0, true},
    {"AutoCheckUpdate", &CAppSettings::m_bAutoCheckUpdate, 1, true},
    {"AutoCheckUpdate.Every", &CAppSettings::m_nAutoCheckUpdateEvery, 7, false},
    // Sniffers beyond the classic 24 formats and classification by the stored
    // content type: what today's browsers cache (AVIF, Ogg, MPEG-TS, ...).
    {"ModernFormats", &CAppSettings::m_bModernFormats, 1, true},
};

// A width/height pair kept under two keys but validated as one unit; m_default is both the
// constructor's value and the value a pair out of range is reset to.
struct THUMBNAIL_SETTING {
    const char* m_pszWidth;
    const char* m_pszHeight;
    SIZE32 CAppSettings::*m_pSize;
    SIZE32 m_default;
};

const THUMBNAIL_SETTING kThumbnails[] = {
    {"ThumbnailL.cx", "ThumbnailL.cy", &CAppSettings::m_sizeThumbnailL, {160, 120}},
    {"ThumbnailS.cx", "ThumbnailS.cy", &CAppSettings::m_sizeThumbnailS, {80, 60}},
};

// A missing key, or a value that does not parse as an integer such as "abc", leaves ok false and
// gives `fallback`.
int32_t ReadInt(QSettings& store, const char* name, int32_t fallback)
{
    bool ok = false;
    // Stored as DWORDs: read through 64 bits so 0xFFFFFFFF comes back as -1.
    const qlonglong value = store.value(QLatin1String(name)).toLongLong(&ok);
    return ok ? static_cast<int32_t>(static_cast<uint32_t>(value)) : fallback;
}

// Both sides must be in range, 40 to 400 across and 30 to 300 down; {30, 120} fails on cx alone,
// and Load then resets cx and cy together.
bool IsValidThumbnail(SIZE32 size)
{
    return size.cx >= 40 && size.cx <= 400 && size.cy >= 30 && size.cy <= 300;
}

}  // namespace

CAppSettings::CAppSettings()
{
    for (const SETTING& setting : kSettings)
        this->*setting.m_pValue = setting.m_nDefault;
    for (const THUMBNAIL_SETTING& thumbnail : kThumbnails)
        this->*thumbnail.m_pSize = thumbnail.m_default;
}

void CAppSettings::Load(QSettings& store)
{
    store.beginGroup(QStringLiteral("Settings"));
    for (const SETTING& setting : kSettings)
        this->*setting.m_pValue = ReadInt(store, setting.m_pszName, setting.m_nDefault);
    for (const THUMBNAIL_SETTING& thumbnail : kThumbnails) {
        SIZE32 size{ReadInt(store, thumbnail.m_pszWidth, thumbnail.m_default.cx),
                    ReadInt(store, thumbnail.m_pszHeight, thumbnail.m_default.cy)};
        this->*thumbnail.m_pSize = IsValidThumbnail(size) ? size : thumbnail.m_default;
    }
    m_dwColumns |= 3;  // thumbnail and file name are always shown
    // Read before endGroup, so the key is "Settings/LastFolder", the same key Save writes.
    m_strLastFolder = store.value(QStringLiteral("LastFolder"), QString()).toString();
    store.endGroup();
    // Read after endGroup, so this is the top-level "Save/KeepSiteFolders" key; a missing key
    // gives 0, and any non-zero number becomes 1.
    m_bKeepSiteFolders = store.value(QStringLiteral("Save/KeepSiteFolders"), 0).toInt() ? 1 : 0;
    // Cleared first so a repeated Load replaces the list instead of appending; empty entries and
    // repeats of an earlier folder are dropped, keeping first-seen order.
    m_customFolders.clear();
    const int count = store.beginReadArray(QStringLiteral("CustomFolders"));
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        const QString folder = store.value(QStringLiteral("Folder")).toString();
        if (!folder.isEmpty() && !m_customFolders.contains(folder))
            m_customFolders << folder;
    }
    store.endArray();
}

void CAppSettings::Save(QSettings& store) const
{
    store.beginGroup(QStringLiteral("Settings"));
    for (const SETTING& setting : kSettings) {
        const int32_t value = this->*setting.m_pValue;
        // For example, m_bMute = 5 is written as 1, while m_nZoom = 5 stays 5.
        store.setValue(QLatin1String(setting.m_pszName), setting.m_bFlag ? (value ? 1 : 0) : value);
    }
    for (const THUMBNAIL_SETTING& thumbnail : kThumbnails) {
        store.setValue(QLatin1String(thumbnail.m_pszWidth), (this->*thumbnail.m_pSize).cx);
        store.setValue(QLatin1String(thumbnail.m_pszHeight), (this->*thumbnail.m_pSize).cy);
    }
    store.setValue(QStringLiteral("LastFolder"), m_strLastFolder);
    store.endGroup();
    store.setValue(QStringLiteral("Save/KeepSiteFolders"), m_bKeepSiteFolders ? 1 : 0);
    // The whole list anew, so that a removed folder does not come back.
    store.remove(QStringLiteral("CustomFolders"));
    store.beginWriteArray(QStringLiteral("CustomFolders"), static_cast<int>(m_customFolders.size()));
    for (int i = 0; i < m_customFolders.size(); ++i) {
        store.setArrayIndex(i);
        store.setValue(QStringLiteral("Folder"), m_customFolders[i]);
    }
    store.endArray();
    // Writes the changes to permanent storage now rather than leaving that to the QSettings
    // object's destruction.
    store.sync();
}

CAppSettings& AppSettings()
{
    // Built on the first call with the constructor's defaults only; stored values arrive only when
    // Load is called on it.
    static CAppSettings settings;
    return settings;
}

}  // namespace vorlix
