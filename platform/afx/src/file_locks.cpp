// Byte-range locks of open files, as open-file-description locks.
#include "file_locks.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "win/errors.h"

namespace afx_filelocks {
namespace {

// Write locks need a descriptor open for writing, read locks one open for
// reading.
short OwnLockType(int fd)
{
    int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
    return mode == O_RDONLY ? F_RDLCK : F_WRLCK;
}

int SetLock(int fd, short type, off_t start, off_t len)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = len;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// True when another open file holds any lock in [start, start + len).
bool OthersHoldLock(int fd, off_t start, off_t len)
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = len;
    if (fcntl(fd, F_OFD_GETLK, &probe) != 0)
        return false;
    return probe.l_type != F_UNLCK;
}

bool IsBusy(int err) { return err == EAGAIN || err == EACCES; }

} // namespace

DWORD LockRange(int fd, uint64_t pos, uint64_t count)
{
    if (count == 0)
        return ERROR_SUCCESS;
    short type = OwnLockType(fd);
    int err = SetLock(fd, type, off_t(pos), off_t(count));
    if (err != 0)
        return IsBusy(err) ? ERROR_LOCK_VIOLATION : Win32ErrorFromErrno(err);
    // A read lock does not keep other readers' locks out: look for them.
    if (type == F_RDLCK && OthersHoldLock(fd, off_t(pos), off_t(count))) {
        SetLock(fd, F_UNLCK, off_t(pos), off_t(count));
        return ERROR_LOCK_VIOLATION;
    }
    return ERROR_SUCCESS;
}

DWORD UnlockRange(int fd, uint64_t pos, uint64_t count)
{
    if (count == 0)
        return ERROR_SUCCESS;
    int err = SetLock(fd, F_UNLCK, off_t(pos), off_t(count));
    return err == 0 ? ERROR_SUCCESS : Win32ErrorFromErrno(err);
}

} // namespace afx_filelocks
