// A file that must not outlive the process: a copy being written, a
// temporary file. While armed it is removed when a signal ends the process
// (the signal then ends it as before).
#pragma once

#include <string>

namespace vorlix {

class CSignalRemovedFile {
public:
    CSignalRemovedFile() = default;
    ~CSignalRemovedFile() { Disarm(); }
    CSignalRemovedFile(const CSignalRemovedFile&) = delete;
    CSignalRemovedFile& operator=(const CSignalRemovedFile&) = delete;

    // False when the path cannot be watched (too long, or too many at once).
    bool Arm(const std::string& path);
    // mkostemp and Arm with the ending signals held back in between, so no
    // moment exists where the new file is there but not watched.
    int CreateArmed(std::string& pathPattern, int flags);
    void Disarm();

private:
    int m_nSlot = -1;
};

}  // namespace vorlix
