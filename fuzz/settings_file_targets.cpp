/*
 * Feeds the bytes to the registry and INI readers, then runs a few fixed lookups so the query code
 * walks whatever the parser built.
 */
#include "settings_file_targets.h"

#include <string>

#include "platform/ini_file.h"
#include "platform/registry_file.h"

namespace vorlix::fuzz {

void ParseRegistryBytes(const uint8_t* data, size_t size)
{
    CRegistryFile registry;
    registry.Parse(std::string(reinterpret_cast<const char*>(data), size));
    std::string value;
    registry.Query("Software\\Opera Software", "Last Install Path", value);
    // An empty value name is looked up too.
    registry.Query("Software\\Classes\\ed2k\\DefaultIcon", "", value);
}

void ParseIniBytes(const uint8_t* data, size_t size)
{
    CIniFile ini;
    ini.Parse(std::string(reinterpret_cast<const char*>(data), size));
    ini.Value("Profile0", "Path");
    ini.Value("eMule", "TempDir");
}

}  // namespace vorlix::fuzz
