/*
 * Translates the access and sharing bits of a mode into a winshare::ShareRequest on the open file,
 * and reports a refusal with the Win32 error as last error.
 */
#include "share_lock.h"

#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "win/errors.h"
#include "win/share_locks.h"

namespace storage_detail {

HRESULT AcquireShareLocks(int fd, DWORD grfMode)
{
    const DWORD access = grfMode & 3;
    const DWORD share = grfMode & 0x70;
    winshare::ShareRequest request{};
    // STGM_READWRITE equals neither constant, so it asks for both.
    request.read = access != STGM_WRITE;
    request.write = access != STGM_READ;
    request.denyRead = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ;
    request.denyWrite = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE;
    const DWORD error = winshare::AcquireShare(fd, request);
    if (error == ERROR_SUCCESS)
        return S_OK;
    SetLastError(error);
    return STG_E_SHAREVIOLATION;
}

} // namespace storage_detail
