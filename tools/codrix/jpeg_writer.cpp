/*
 * Writes a picture as JPEG into a temporary file beside the destination, then renames it into
 * place. An existing path is refused unless overwrite is set.
 */
#include "jpeg_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "imaging/jpeg_encoder.h"
#include "platform/file_body.h"

namespace vorlix {

bool WriteJpeg(const std::string& path, const RGB_PICTURE& picture, int quality, bool overwrite, std::string& error)
{
    struct stat st;
    // lstat also counts a dangling symbolic link as an existing path.
    if (!overwrite && lstat(path.c_str(), &st) == 0) {
        error = path + " exists (give -y to replace it)";
        return false;
    }
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a file beside " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    bool ok = EncodeJpeg(picture.width, picture.height, picture.pixels.data(), quality, bytes) && WriteAll(fd, bytes.data(), bytes.size());
    // close runs even when encoding or writing failed, and its own failure also fails the write.
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace vorlix
