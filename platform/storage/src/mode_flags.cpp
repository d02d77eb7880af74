/*
 * Decides whether a storage mode is acceptable for a given kind of call. Rules common to all calls
 * come first, then the switch applies those of the root, a stream or a sub-storage. Nothing is
 * opened or changed here.
 */
#include "mode_flags.h"

#include "storage/stgerr.h"

namespace storage_detail {

namespace {

// 0x3 covers the access field and 0x70 the sharing field; a bit outside this set makes the whole
// mode invalid.
constexpr DWORD kKnownBits = 0x3 | 0x70 | STGM_CREATE | STGM_CONVERT | STGM_TRANSACTED | STGM_PRIORITY |
                             STGM_NOSCRATCH | STGM_NOSNAPSHOT | STGM_DIRECT_SWMR | STGM_DELETEONRELEASE |
                             STGM_SIMPLE;

} // namespace

HRESULT CheckMode(DWORD grfMode, ModeUse use)
{
    const DWORD access = grfMode & 3;
    const DWORD share = grfMode & 0x70;
    // Both fields hold numbers, not flags, so values inside the mask can still be meaningless:
    // access 3, or sharing above STGM_SHARE_DENY_NONE such as 0x50.
    if ((grfMode & ~kKnownBits) || access == 3 || share > STGM_SHARE_DENY_NONE)
        return STG_E_INVALIDFLAG;
    if (grfMode & STGM_CONVERT)
        return STG_E_INVALIDFLAG; // converting plain files is not offered
    const bool creates = use == ModeUse::CreateRoot || use == ModeUse::CreateStream || use == ModeUse::CreateStorage;
    if ((grfMode & STGM_CREATE) && !creates)
        return STG_E_INVALIDFLAG;
    switch (use) {
    case ModeUse::CreateRoot:
        return CanWrite(grfMode) ? S_OK : STG_E_INVALIDFLAG;
    case ModeUse::OpenRoot:
        return (grfMode & STGM_DELETEONRELEASE) ? STG_E_INVALIDFLAG : S_OK;
    case ModeUse::OpenStream:
    case ModeUse::CreateStream:
        // Streams have no transactions of their own; apart from that they follow the rules of
        // sub-storages below.
        if (grfMode & STGM_TRANSACTED)
            return STG_E_INVALIDFLAG;
        [[fallthrough]];
    case ModeUse::OpenStorage:
    case ModeUse::CreateStorage:
        // Elements are always opened exclusively.
        if (share != STGM_SHARE_EXCLUSIVE || (grfMode & (STGM_DELETEONRELEASE | STGM_PRIORITY | STGM_SIMPLE)))
            return STG_E_INVALIDFLAG;
        return S_OK;
    }
    return STG_E_INVALIDFLAG;
}

} // namespace storage_detail
