// A temporary file that is removed when its holder goes away.
#pragma once

#include <string>

#include "platform/signal_removed_file.h"

namespace vorlix {

// The folder for temporary files: $TMPDIR when set, else /tmp.
std::string TempFolder();

class CTempFile {
public:
    // Creates an empty file "~Wu…" of mode 0600 in the temporary folder; a
    // signal that ends the process removes it too.
    CTempFile();
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // Empty when the file could not be created.
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
    CSignalRemovedFile m_removal;
};

}  // namespace vorlix
