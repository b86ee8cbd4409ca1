/*
 * Holds the fixed command strings the router reads when it first builds an action for an id. The
 * column entries use consecutive ids from ID_COLUMN_THUMBNAIL to ID_COLUMN_THUMBNAIL + 6, with URL
 * on its own id. The thumbnail-size entries are not checkable, so Update never sets a check mark
 * on them. ID_TIME_DISPLAY has no menu text and a one-part prompt, so its tool tip comes out
 * empty.
 */
#include "ui/framework/command_table.h"

#include "ui/framework/command_ids.h"

namespace vorlix {

namespace {

// Each entry holds id, menu text, prompt, shortcut text and checkable flag. The router turns a
// non-empty shortcut into a QKeySequence. Example: Rescan gets status tip "Rescan selected
// application cache", tool tip "Rescan cache (F5)" and the F5 shortcut. Play/Pause shows "Play"
// with status tip "Play/Pause" and tool tip "Play". Keys named only inside a prompt, such as Esc
// for Stop or F8 for Mute, get no shortcut from this table; they are only text in the tips.
const COMMAND_TEXT kCommands[] = {
    {ID_RESCAN, "Rescan", "Rescan selected application cache\nRescan cache (F5)", "F5", false},
    {ID_STOP, "Stop", "Stop scanning selected application cache\nStop scanning cache (Esc)", "", false},
    {ID_DIVIDER, "", "", "", false},
    {ID_PLAY, "Play", "", "Ctrl+P", false},
    {ID_SAVE, "Save", "", "Ctrl+S", false},
    {ID_STOP_ALL, "Stop All", "", "", false},
    {ID_CLEAR_ALL_CACHES, "Clear All Caches", "", "", false},
    {ID_OPEN_CACHE, "Open Cache", "Open selected application cache\nOpen and view cache (Enter)", "", false},
    {ID_CLEAR_CACHE, "Clear Cache", "Clear selected application cache", "", false},
    {ID_OPEN_CACHE_FOLDER, "Open Cache Folder", "Open selected application cache folder(s)", "", false},
    {ID_RUN_APPLICATION, "Run Application", "Run selected application", "", false},
    {ID_ADD_CUSTOM_FOLDER, "Custom Folder...", "Add a folder of your choice to the list", "", false},
    {ID_REMOVE_CUSTOM_FOLDER, "Remove Custom Folder", "Take the selected folder out of the list", "", false},
    {ID_OPEN, "Open", "", "", false},
    {ID_PLAY_ALL, "Play All", "", "", false},
    {ID_SAVE_ALL, "Save All...", "", "", false},
    {ID_EXPORT_LIST, "Export List...", "", "", false},
    {ID_KEEP_SITE_FOLDERS, "Keep Site Folders", "Save All writes host/path/name after each file's URL", "", true},
    {ID_REMOVE_ALL_ITEMS, "Remove All Items", "", "", false},
    {ID_DELETE_ALL_FILES, "Delete All Files", "", "", false},
    {ID_SELECT_ALL, "Select All Items", "", "Ctrl+A", false},
    {ID_REMOVE_ITEM, "Remove Item from List", "", "Delete", false},
    {ID_DELETE_FILE, "Delete File from Cache", "", "Ctrl+Delete", false},
    {ID_OPEN_FOLDER, "Open Folder", "", "", false},
    {ID_PROPERTIES, "Properties...", "", "", false},
    {ID_COLUMN_THUMBNAIL, "Thumbnail", "", "", true},
    {ID_COLUMN_THUMBNAIL + 1, "File Name", "", "", true},
    {ID_COLUMN_THUMBNAIL + 2, "Format", "", "", true},
    {ID_COLUMN_THUMBNAIL + 3, "Resolution", "", "", true},
    {ID_COLUMN_THUMBNAIL + 4, "Duration", "", "", true},
    {ID_COLUMN_THUMBNAIL + 5, "Size", "", "", true},
    {ID_COLUMN_THUMBNAIL + 6, "Date", "", "", true},
    {ID_COLUMN_URL, "URL", "", "", true},
    {ID_BACKGROUND_WHITE, "White", "", "", true},
    {ID_BACKGROUND_BLACK, "Black", "", "", true},
    {ID_BACKGROUND_HATCH, "Hatch", "", "", true},
    {ID_GRID_VIEW, "Grid View", "", "", true},
    {ID_LIST_VIEW, "List View", "", "", true},
    {ID_LARGE_THUMBNAILS, "Large Thumbnails", "", "", false},
    {ID_MEDIUM_THUMBNAILS, "Medium Thumbnails", "", "", false},
    {ID_SMALL_THUMBNAILS, "Small Thumbnails", "", "", false},
    {ID_SHOW_TITLE, "Show File Name", "", "", true},
    {ID_SHOW_RESOLUTION, "Show Resolution", "", "", true},
    {ID_SHOW_DURATION, "Show Duration", "", "", true},
    {ID_SHOW_QUALITY, "Show HD/HD1080", "", "", true},
    {ID_VIEW_STATUS_BAR, "Show Status Bar", "", "", true},
    {ID_SETTINGS, "Settings...", "", "", false},
    {ID_CHECK_UPDATES, "Check for Updates...", "", "", false},
    {ID_EMAIL_US, "Email Us", "", "", false},
    {ID_WEB_SITE, "Web Site", "", "", false},
    {ID_APP_ABOUT, "About...", "", "", false},
    {ID_OPTIONS_MENU, "Options", "", "", false},
    {ID_HELP_MENU, "Help", "", "", false},
    {ID_FULL_SCREEN, "Full Screen", "", "", false},
    {ID_PLAY_PAUSE, "Play", "Play/Pause", "", false},
    {ID_STOP_PLAYING, "Stop", "", "", false},
    {ID_GO_BACK, "Go Back", "Go back to file list view\nGo back to file list view (Esc or Enter)", "", false},
    {ID_PREVIOUS, "Previous", "Play/view previous file\nPlay/view previous file (Ctrl+B or Page Up)", "", false},
    {ID_NEXT, "Next", "Play/view next file\nPlay/view next file (Ctrl+F or Page Down)", "", false},
    {ID_SAVE_THIS_FILE, "Save This File...", "Save this file\nSave this file (Ctrl+S)", "", false},
    {ID_FORWARD_10S, "Forward 10 seconds", "", "", false},
    {ID_BACKWARD_10S, "Backward 10 seconds", "", "", false},
    {ID_FORWARD_1MIN, "Forward 1 minute", "", "", false},
    {ID_BACKWARD_1MIN, "Backward 1 minute", "", "", false},
    {ID_MUTE, "Mute", "Mute/Unmute\nMute/Unmute (F8)", "", true},
    {ID_VOLUME_DOWN, "Down", "Volume down (F9)", "", false},
    {ID_VOLUME_UP, "Up", "Volume up (F10)", "", false},
    {ID_ZOOM_FIT, "Fit Window", "", "", true},
    {ID_ZOOM_50, "50%", "", "", true},
    {ID_ZOOM_100, "100%", "", "", true},
    {ID_ZOOM_200, "200%", "", "", true},
    {ID_ZOOM_IN, "Zoom In", "", "", false},
    {ID_ZOOM_OUT, "Zoom Out", "", "", false},
    {ID_TIME_DISPLAY, "", "Toggle between elapsed and remaining time", "", false},
    {ID_ZOOM_CYCLE, "Zoom", "Zoom in/out", "", false},
    {ID_BAR_FULL_SCREEN, "Full Screen", "Full screen (Alt+Enter)", "", false},
};

}  // namespace

// Returns a pointer into the static array, valid for the whole run. For an id with no entry the
// router leaves the action's text, tips and shortcut empty and the action not checkable.
const COMMAND_TEXT* FindCommandText(int id)
{
    // A linear scan where the first matching id wins.
    for (const COMMAND_TEXT& entry : kCommands)
        if (entry.m_nID == id)
            return &entry;
    return nullptr;
}

}  // namespace vorlix
