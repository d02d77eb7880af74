// What clsUNCName asks the system about the network: the connection of a
// mapped drive, the universal name of a path, the machine's shares, its
// name and the system family. One provider serves the process; tests put
// one of their own in its place.
#pragma once

#include <vector>

#include "runtime/zef_text.h"
#include "win/types.h"

// Answers of the network calls.
constexpr DWORD kNetMoreData = 234;
constexpr DWORD kNetNotConnected = 2250;
constexpr DWORD kNetAccessDenied = 5;
constexpr DWORD kPlatformWin9x = 1;
constexpr DWORD kPlatformNT = 2;

struct ZefShare {
    ZString name;
    DWORD type = 0; // 0: a shared disk folder
    ZString folder; // empty when the system withheld the folders
};

class IZefNetworkProvider {
public:
    virtual ~IZefNetworkProvider() = default;
    // The remote name of a drive ("X:") that is a network connection.
    virtual DWORD GetConnection(const ZString& drive, ZString& remoteName) = 0;
    // The universal name of a path on a drive.
    virtual DWORD GetUniversalName(const ZString& path, ZString& universalName) = 0;
    // The shares at information level 2 (with folders) or 1 (names only).
    virtual DWORD EnumShares(int level, std::vector<ZefShare>& shares) = 0;
    virtual bool GetComputerName(ZString& name) = 0;
    virtual DWORD PlatformId() = 0;
    virtual DWORD MinorVersion() = 0;
};

IZefNetworkProvider& ZefNetworkProvider();
// Installs provider (NULL: the system's own); returns the one it replaces.
IZefNetworkProvider* ZefSetNetworkProvider(IZefNetworkProvider* provider);
