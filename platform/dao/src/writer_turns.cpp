// Turns at a file's write lock, marked by locks on one byte of the file.
#include "writer_turns.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

#include "win/share_locks.h"

namespace dao_detail {

namespace {

// Past the share locks, where no data and no lock of SQLite's ever reaches.
// Waiters share it with read locks; a write lock would meet any of theirs.
constexpr off_t kWaitingWritersByte = off_t(winshare::kShareLockBase) + (off_t(1) << 40);

bool SetLock(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWaitingWritersByte;
    lock.l_len = 1;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

void WriterTurns::StartWaiting()
{
    if (m_fd >= 0 && !m_waiting)
        m_waiting = SetLock(m_fd, F_RDLCK);
}

void WriterTurns::StopWaiting()
{
    if (m_waiting)
        SetLock(m_fd, F_UNLCK);
    m_waiting = false;
}

bool WriterTurns::OthersWait() const
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kWaitingWritersByte;
    probe.l_len = 1;
    return fcntl(m_fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void WriterTurns::LetWaitingWritersGoFirst(std::chrono::milliseconds bound) const
{
    if (m_fd < 0)
        return;
    const auto until = std::chrono::steady_clock::now() + bound;
    while (OthersWait() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

} // namespace dao_detail
