/*
 * The base application entry. Locate loads the entry's images first, then applies the host's
 * rules. The base rules for both Windows and Linux report the entry absent, so an entry is present
 * only on hosts whose rules a subclass supplies.
 */
#include "core/sources/cache_app.h"

#include "platform/host_environment.h"

namespace vorlix {

CCacheApp::CCacheApp(std::string name, int32_t smallImageId, int32_t largeImageId, uint32_t flags)
    : m_dwFlags(flags),
      m_strName(std::move(name)),
      m_nSmallImageId(smallImageId),
      m_nLargeImageId(largeImageId)
{
}

CCacheApp::~CCacheApp() = default;

int CCacheApp::Locate(const CHostEnvironment& environment)
{
    // An image that cannot be loaded makes the entry absent on any host.
    if (LoadImages() != 0)
        return -1;
    if (const CWindowsEnvironment* windows = environment.Windows())
        return LocateWindows(*windows);
    return LocateLinux(environment.m_linuxHost);
}

int CCacheApp::LocateWindows(const CWindowsEnvironment&)
{
    return -1;
}

int CCacheApp::LocateLinux(const CLinuxHost&)
{
    return -1;
}

int CCacheApp::LoadImages()
{
    // An id of 0 falls back to the neutral image: the small one then loads from "app_189.png".
    if (m_nSmallImageId == 0)
        m_nSmallImageId = IMAGE_NEUTRAL_SMALL;
    if (m_nLargeImageId == 0)
        m_nLargeImageId = IMAGE_NEUTRAL_LARGE;
    auto load = [](CImage& image, int32_t id) {
        return image.LoadFromResource("app_" + std::to_string(id) + ".png");
    };
    // The && stops at the first failure, so the large image is not loaded when the small one
    // fails.
    return load(m_imageSmall, m_nSmallImageId) && load(m_imageLarge, m_nLargeImageId) ? 0 : -1;
}

}  // namespace vorlix
