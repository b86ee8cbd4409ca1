// Kept apart from image.cpp: only programs that load our own art need to link
// a table of embedded files.
#include "imaging/image.h"
#include "resources/embedded.h"

namespace vorlix {

bool CImage::LoadFromResource(std::string_view name)
{
    std::span<const unsigned char> bytes = FindResource(name);
    if (bytes.empty()) {
        Destroy();
        SetError("null file handler");
        return false;
    }
    return LoadFromMemory(bytes, ImageFormat::Png);
}

}  // namespace vorlix
