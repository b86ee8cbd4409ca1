// The catalog: the known applications that are present, in catalog order.
#pragma once

#include <memory>
#include <vector>

#include "core/sources/cache_app.h"

namespace vorlix {

class CCacheAppList {
public:
    // Every known entry, not yet located, in catalog order.
    static std::vector<std::unique_ptr<CCacheApp>> CreateKnownApps();

    // Empties the list, then keeps every known entry whose Locate succeeds.
    // Returns how many were kept.
    int Build(const CHostEnvironment& environment);
    void RemoveAll() { m_apps.clear(); }

    // By display name, without regard to case; null when not present.
    CCacheApp* Find(const std::string& name) const;

    std::vector<std::unique_ptr<CCacheApp>> m_apps;
};

}  // namespace vorlix
