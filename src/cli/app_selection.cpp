/*
 * Resolves command-line application names against the catalog, stopping at the first name that
 * fails.
 */
#include "cli/app_selection.h"

#include "cli/commands.h"
#include "platform/ini_file.h"

namespace vorlix {

int SelectApps(const CCacheAppList& catalog, const std::vector<std::string>& names,
               std::vector<CCacheApp*>& selected)
{
    for (const std::string& name : names) {
        if (CCacheApp* app = catalog.Find(name)) {
            selected.push_back(app);
            continue;
        }
        // A name that only a known but absent application has, in any ASCII case, fails with exit
        // 1; any other unknown name is a usage error with exit 2.
        for (const auto& known : CCacheAppList::CreateKnownApps())
            if (AsciiLower(known->m_strName) == AsciiLower(name))
                return Failure(known->m_strName + " is not present here");
        return UsageError("unknown application '" + name + "'");
    }
    return 0;
}

}  // namespace vorlix
