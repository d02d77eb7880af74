// Sharing modes as open-file-description locks on bytes far beyond any data:
// each opener marks what it does (reads, writes) and what it refuses to
// others (reading, writing) by locking one byte of its own in the range
// that stands for that fact, and then looks for openers whose facts clash
// with its own. Marking before looking means two openers that race both see
// each other, so at worst both are refused; a clash is never missed.
#include "win/share_locks.h"

#include "win/errors.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace winshare {
namespace {

enum Fact { kReads, kWrites, kDeniesRead, kDeniesWrite, kFactCount };

constexpr off_t kSlots = off_t(1) << 20;

off_t FactStart(Fact fact) { return off_t(kShareLockBase) + fact * kSlots; }

// Write locks need a descriptor open for writing, read locks one open for
// reading; a marking byte is never shared between openers, so either will do.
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

// Locks a free byte in the fact's range. Returns 0, or the errno of a file
// system that keeps no locks.
int MarkFact(int fd, Fact fact, short type)
{
    static std::atomic<uint32_t> counter{0};
    uint64_t seed = (uint64_t(getpid()) << 20) ^ (uint64_t(counter.fetch_add(1)) * 2654435761u);
    for (off_t i = 0; i < kSlots; ++i) {
        off_t slot = off_t((seed + uint64_t(i)) % uint64_t(kSlots));
        int err = SetLock(fd, type, FactStart(fact) + slot, 1);
        if (!IsBusy(err))
            return err;
    }
    return EAGAIN;
}

} // namespace

void ReleaseShare(int fd)
{
    for (int fact = 0; fact < kFactCount; ++fact)
        SetLock(fd, F_UNLCK, FactStart(Fact(fact)), kSlots);
}

DWORD AcquireShare(int fd, const ShareRequest& request)
{
    const bool facts[kFactCount] = {request.read, request.write, request.denyRead, request.denyWrite};
    short type = OwnLockType(fd);
    for (int fact = 0; fact < kFactCount; ++fact) {
        if (!facts[fact])
            continue;
        int err = MarkFact(fd, Fact(fact), type);
        if (err == 0)
            continue;
        ReleaseShare(fd);
        return IsBusy(err) ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
    }
    // What this opener does clashes with what others refuse, and the reverse.
    const bool clash = (request.read && OthersHoldLock(fd, FactStart(kDeniesRead), kSlots)) ||
                       (request.write && OthersHoldLock(fd, FactStart(kDeniesWrite), kSlots)) ||
                       (request.denyRead && OthersHoldLock(fd, FactStart(kReads), kSlots)) ||
                       (request.denyWrite && OthersHoldLock(fd, FactStart(kWrites), kSlots));
    if (clash) {
        ReleaseShare(fd);
        return ERROR_SHARING_VIOLATION;
    }
    return ERROR_SUCCESS;
}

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

} // namespace winshare
