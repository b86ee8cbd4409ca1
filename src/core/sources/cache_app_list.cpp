/*
 * Builds the catalog of applications present on the host. CreateKnownApps makes one entry of each
 * known kind in a fixed order. Build keeps those whose Locate returns 0, preserving that order.
 * Find looks entries up by name without regard to ASCII case.
 */
#include "core/sources/cache_app_list.h"

#include "core/sources/cache_apps.h"
#include "platform/ini_file.h"

namespace vorlix {

std::vector<std::unique_ptr<CCacheApp>> CCacheAppList::CreateKnownApps()
{
    // The push order here is the catalog order that m_apps keeps.
    std::vector<std::unique_ptr<CCacheApp>> known;
    known.push_back(std::make_unique<CInternetExplorerApp>());
    known.push_back(std::make_unique<CEdgeApp>());
    known.push_back(std::make_unique<CChromeApp>());
    known.push_back(std::make_unique<CFirefoxApp>());
    known.push_back(std::make_unique<COperaApp>());
    known.push_back(std::make_unique<CNetscapeApp>());
    known.push_back(std::make_unique<CAvantApp>());
    known.push_back(std::make_unique<CMaxthonApp>());
    known.push_back(std::make_unique<CRockMeltApp>());
    known.push_back(std::make_unique<CFlockApp>());
    known.push_back(std::make_unique<CDeepnetApp>());
    known.push_back(std::make_unique<CEMuleApp>());
    known.push_back(std::make_unique<CTempFolderApp>());
    known.push_back(std::make_unique<CChromiumApp>());
    known.push_back(std::make_unique<CBraveApp>());
    known.push_back(std::make_unique<CVivaldiApp>());
    return known;
}

int CCacheAppList::Build(const CHostEnvironment& environment)
{
    RemoveAll();
    // Entries whose Locate fails stay in the temporary vector, which lives for the loop and
    // destroys them afterwards.
    for (std::unique_ptr<CCacheApp>& app : CreateKnownApps())
        if (app->Locate(environment) == 0)
            m_apps.push_back(std::move(app));
    // RemoveAll ran first, so the count is only this build's entries.
    return static_cast<int>(m_apps.size());
}

CCacheApp* CCacheAppList::Find(const std::string& name) const
{
    for (const std::unique_ptr<CCacheApp>& app : m_apps)
        if (AsciiLower(app->m_strName) == AsciiLower(name))
            return app.get();
    return nullptr;
}

}  // namespace vorlix
