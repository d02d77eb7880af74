#include "share_lock.h"

#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "win/errors.h"

// System headers last: <fcntl.h> defines LOCK_WRITE and its kin as macros.
#include <cerrno>
#include <utility>
#include <fcntl.h>

namespace storage_detail {

namespace {

// One byte each, far past any data: open-file-description locks on them are
// advisory and never touch the file's content.
constexpr off_t kLockBase = 0x4000000000000000LL;
enum LockByte : off_t { kHasRead = 0, kHasWrite = 1, kDeniesRead = 2, kDeniesWrite = 3 };

struct Wants {
    bool read, write, denyRead, denyWrite;
};

Wants WantsOf(DWORD mode)
{
    const DWORD access = mode & 3;
    const DWORD share = mode & 0x70;
    return Wants{access != STGM_WRITE, access != STGM_READ,
                 share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ,
                 share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE};
}

struct flock LockOn(LockByte which, short type)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + which;
    lock.l_len = 1;
    return lock;
}

// 1: held, 0: the file system has no such locks, -1: failed.
int Hold(int fd, LockByte which)
{
    struct flock lock = LockOn(which, F_RDLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 1;
    return (errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP) ? 0 : -1;
}

// Whether another open holds the byte (our own locks never conflict).
bool HeldByOther(int fd, LockByte which)
{
    struct flock lock = LockOn(which, F_WRLCK);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

} // namespace

HRESULT AcquireShareLocks(int fd, DWORD grfMode)
{
    const Wants wants = WantsOf(grfMode);
    const std::pair<bool, LockByte> mine[] = {
        {wants.read, kHasRead}, {wants.write, kHasWrite}, {wants.denyRead, kDeniesRead}, {wants.denyWrite, kDeniesWrite}};
    for (const auto& [wanted, which] : mine) {
        if (!wanted)
            continue;
        const int held = Hold(fd, which);
        if (held == 0)
            return S_OK; // no locking here: nothing to enforce
        if (held < 0) {
            SetLastError(ERROR_LOCK_VIOLATION);
            return STG_E_LOCKVIOLATION;
        }
    }
    // Taking first and checking after means two racing opens may both fail,
    // never both succeed.
    const std::pair<bool, LockByte> conflicts[] = {{wants.read, kDeniesRead},
                                                   {wants.write, kDeniesWrite},
                                                   {wants.denyRead, kHasRead},
                                                   {wants.denyWrite, kHasWrite}};
    for (const auto& [checked, which] : conflicts) {
        if (checked && HeldByOther(fd, which)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return STG_E_SHAREVIOLATION;
        }
    }
    return S_OK;
}

} // namespace storage_detail
