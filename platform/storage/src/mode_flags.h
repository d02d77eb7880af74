// Checks of STGM modes: which bits each call takes, and what a mode allows.
#pragma once

#include "storage/stgflags.h"
#include "win/types.h"

namespace storage_detail {

enum class ModeUse { OpenRoot, CreateRoot, OpenStream, CreateStream, OpenStorage, CreateStorage };

// S_OK or STG_E_INVALIDFLAG.
HRESULT CheckMode(DWORD grfMode, ModeUse use);

inline bool CanRead(DWORD grfMode)
{
    return (grfMode & 3) != STGM_WRITE;
}

inline bool CanWrite(DWORD grfMode)
{
    return (grfMode & 3) != STGM_READ;
}

// An element is never opened with access its storage does not have.
inline bool AccessWithin(DWORD parentMode, DWORD childMode)
{
    return (!CanRead(childMode) || CanRead(parentMode)) && (!CanWrite(childMode) || CanWrite(parentMode));
}

} // namespace storage_detail
