#include "network_provider.h"

#include <unistd.h>

namespace {

// This system has no drive letters: no drive is a network connection, and
// the machine shares no folders of its own through the system.
class SystemNetworkProvider final : public IZefNetworkProvider {
public:
    DWORD GetConnection(const ZString&, ZString&) override { return kNetNotConnected; }
    DWORD GetUniversalName(const ZString&, ZString&) override { return kNetNotConnected; }
    DWORD EnumShares(int, std::vector<ZefShare>& shares) override
    {
        shares.clear();
        return 0;
    }
    bool GetComputerName(ZString& name) override
    {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0)
            return false;
        name = FromAnsi(host);
        return true;
    }
    DWORD PlatformId() override { return kPlatformNT; }
    DWORD MinorVersion() override { return 0; }
};

SystemNetworkProvider g_system;
IZefNetworkProvider* g_provider = nullptr;

} // namespace

IZefNetworkProvider& ZefNetworkProvider()
{
    return g_provider ? *g_provider : g_system;
}

IZefNetworkProvider* ZefSetNetworkProvider(IZefNetworkProvider* provider)
{
    IZefNetworkProvider* previous = g_provider;
    g_provider = provider;
    return previous;
}
