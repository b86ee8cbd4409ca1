#include "ui/browser/player_host.h"

namespace vorlix {

namespace {
// Holds the one player host; it stays null until set.
IPlayerHost* g_pPlayerHost = nullptr;
}

void SetPlayerHost(IPlayerHost* host)
{
    g_pPlayerHost = host;
}

IPlayerHost* PlayerHost()
{
    return g_pPlayerHost;
}

}  // namespace vorlix
