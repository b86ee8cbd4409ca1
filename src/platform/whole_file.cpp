/*
 * Writes a file so that it appears whole or not at all. WriteWholeFile creates a temporary file
 * beside the target, armed so that an ending signal removes it. It writes and syncs the bytes and
 * gives the file the mode the umask grants a new file. PlaceFile then moves it onto the target,
 * replacing an existing file only when asked. Failures come back as errno values, and 0 means
 * success.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_body.h"
#include "platform/signal_removed_file.h"

namespace vorlix {

mode_t CurrentUmask()
{
    mode_t mask = 022;
    // When the file cannot be opened or no Umask line parses, the 022 default stays.
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        std::fclose(status);
    }
    return mask;
}

int PlaceFile(const std::string& from, const std::string& to, bool overwrite)
{
    if (overwrite)
        return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int failure = errno;
    if (failure == EINVAL || failure == ENOSYS || failure == EOPNOTSUPP) {
        // No rename without replace on this file system: a hard link fails
        // just as atomically when the target exists.
        failure = link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
        if (failure == 0)
            unlink(from.c_str());
    }
    return failure;
}

int WriteWholeFile(const std::string& target, std::string_view bytes, bool overwrite)
{
    const size_t slash = target.find_last_of('/');
    // For "/data/a.txt" this gives "/data/.~Wu-XXXXXX", in the target's own folder, so the final
    // rename stays within one file system.
    std::string temp = (slash == std::string::npos ? std::string(".") : target.substr(0, slash)) + "/.~Wu-XXXXXX";
    CSignalRemovedFile guard;
    int out = guard.CreateArmed(temp, O_CLOEXEC);
    if (out < 0)
        return errno;
    int failure = WriteAll(out, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) ? 0 : errno;
    // With umask 022 this gives 0666 & ~022 = 0644.
    if (failure == 0 && (fsync(out) != 0 || fchmod(out, 0666 & ~CurrentUmask()) != 0))
        failure = errno;
    if (close(out) != 0 && failure == 0)
        failure = errno;
    if (failure == 0)
        failure = PlaceFile(temp, target, overwrite);
    // After a successful PlaceFile the temporary name is gone; on any failure it is removed here,
    // and the guard is disarmed when it goes out of scope.
    if (failure != 0)
        unlink(temp.c_str());
    return failure;
}

}  // namespace vorlix
