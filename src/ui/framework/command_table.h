// The program's string table for commands: menu text, status prompt
// ("message pane text\ntool tip"), accelerator, check kind.
#pragma once

namespace vorlix {

struct COMMAND_TEXT {
    int m_nID;
    const char* m_pszText;
    const char* m_pszPrompt;
    const char* m_pszShortcut;
    bool m_bCheckable;
};

// The entry of a command id, or nullptr.
const COMMAND_TEXT* FindCommandText(int id);

}  // namespace vorlix
