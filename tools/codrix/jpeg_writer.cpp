#include "jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace vorlix {

namespace {

struct ERROR_TRAP {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ERROR_TRAP*>(info->err)->jump, 1);
}

bool Compress(FILE* file, const RGB_PICTURE& picture, int quality)
{
    jpeg_compress_struct info;
    ERROR_TRAP trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = OnJpegError;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&picture.pixels[static_cast<size_t>(info.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteJpeg(const std::string& path, const RGB_PICTURE& picture, int quality, bool overwrite, std::string& error)
{
    struct stat st;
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
    FILE* file = fdopen(fd, "wb");
    bool ok = file && Compress(file, picture, quality);
    ok = file && fflush(file) == 0 && ok;
    if (file)
        fclose(file);
    else
        close(fd);
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace vorlix
