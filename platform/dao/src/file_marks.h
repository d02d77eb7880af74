// What a process shows the other programs using a database file: a writer
// waiting for its turn, a holder inside its commit. Each mark is a read lock
// on one byte of the file far beyond its data, where no data and no lock of
// SQLite's ever reaches; any number of processes hold one at once, and a
// probe for a write lock meets any of theirs. Byte-range locks reach other
// machines on network drives as well; on a file system without them, no
// mark is shown.
#pragma once

namespace dao_detail {

enum class FileMark { WaitingWriter, Committing };

// fd: the process's descriptor of the file (see ShareLock); -1 for none.
// Marks are the process's, as the descriptor is. FALSE when not shown.
bool SetMark(int fd, FileMark mark);
void ClearMark(int fd, FileMark mark);
// Whether another process shows the mark.
bool MarkedElsewhere(int fd, FileMark mark);

// Shown while the process commits: the commit's flushes change nothing a
// waiter can see, for as long as the disk takes.
class CommittingMark {
public:
    explicit CommittingMark(int fd) : m_fd(fd), m_shown(SetMark(fd, FileMark::Committing)) {}
    ~CommittingMark()
    {
        if (m_shown)
            ClearMark(m_fd, FileMark::Committing);
    }
    CommittingMark(const CommittingMark&) = delete;
    CommittingMark& operator=(const CommittingMark&) = delete;

private:
    int m_fd;
    bool m_shown;
};

} // namespace dao_detail
