// Writers of one file in different programs take turns at its write lock.
// Whoever asks first after a commit gets the lock, and a writer that commits
// and begins its next unit at once is nearly always first: on a loaded
// machine another writer could wait out the whole lock wait without a turn.
// So a writer that waits for the lock says so, by a mark on the file (see
// file_marks.h), and a writer about to take the lock lets those who wait go
// first. On a file system without byte-range locks, writers take no turns.
#pragma once

#include <chrono>

namespace dao_detail {

class WriterTurns {
public:
    // fd: the process's descriptor of the file (see ShareLock); -1 for none.
    // Waiting is marked per process, as the descriptor is.
    explicit WriterTurns(int fd) : m_fd(fd) {}
    ~WriterTurns() { StopWaiting(); }
    WriterTurns(const WriterTurns&) = delete;
    WriterTurns& operator=(const WriterTurns&) = delete;

    void StartWaiting();
    void StopWaiting();
    // Returns once no writer of another program waits, or after the bound
    // (a waiter that never takes its turn holds nobody up for long).
    void LetWaitingWritersGoFirst(std::chrono::milliseconds bound) const;

private:
    int m_fd;
    bool m_waiting = false;
};

} // namespace dao_detail
