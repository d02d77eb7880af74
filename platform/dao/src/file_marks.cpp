// Marks on single bytes of a database file, past the share locks.
#include "file_marks.h"

#include <fcntl.h>

#include <cerrno>

#include "win/share_locks.h"

namespace dao_detail {

namespace {

off_t ByteOf(FileMark mark)
{
    // The first mark byte lies 2^40 bytes past the base of the share locks; WaitingWriter (0)
    // takes that byte and Committing (1) the next.
    const off_t first = off_t(winshare::kShareLockBase) + (off_t(1) << 40);
    return first + static_cast<off_t>(mark);
}

bool Lock(int fd, FileMark mark, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = ByteOf(mark);
    lock.l_len = 1;
    // F_OFD_SETLK returns at once instead of waiting, so only a signal (EINTR) leads to another
    // try. The lock belongs to the open file description, not to the process.
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

bool SetMark(int fd, FileMark mark)
{
    return fd >= 0 && Lock(fd, mark, F_RDLCK);
}

void ClearMark(int fd, FileMark mark)
{
    if (fd >= 0)
        Lock(fd, mark, F_UNLCK);
}

bool MarkedElsewhere(int fd, FileMark mark)
{
    if (fd < 0)
        return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = ByteOf(mark);
    probe.l_len = 1;
    // The kernel sets l_type to F_UNLCK when nothing conflicts. Locks held through fd itself do
    // not conflict, and a failed call reads as no mark.
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

} // namespace dao_detail
