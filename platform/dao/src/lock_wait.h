// How long a connection waits for another user's lock. It waits while the
// holder shows progress: a commit (the data version SQLite reads under its
// own lock, so it holds on network drives too), a write to the file or its
// journal, or its mark that it is inside its commit (whose flushes show
// nothing else for as long as the disk takes). A holder that shows none for
// the lock timeout, as it is set at the time, is given up on (a program that
// crashed or hangs), however long a loaded machine makes a working holder's
// units. A holder that works on but keeps one turn past the lock wait limit
// is given up on too (a runaway writer); the writers ahead that commit each
// take a turn of their own, however many they are. Inside an action of the
// user's (CDaoLockWaitAction) the wait also ends where the action's waits
// together reach the limit.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

struct sqlite3;

namespace dao_detail {

class ShareLock;

class LockWait {
public:
    LockWait() = default;
    // path: the database file as SQLite names it; share: the connection's
    // share of it, whose descriptor shows other processes' marks.
    LockWait(sqlite3* db, const std::string& path, const ShareLock& share);

    // After a refused attempt: pauses and returns TRUE to try again, or
    // FALSE to give up.
    bool KeepWaiting(int attempt);

private:
    struct FileState {
        off_t size = -1;
        long long modifiedNs = -1;
        bool operator==(const FileState&) const = default;
    };
    struct Progress {
        unsigned dataVersion = 0;
        FileState file;
        FileState journal;
        bool operator==(const Progress&) const = default;
    };
    using Clock = std::chrono::steady_clock;

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_journal;
    const ShareLock* m_share = nullptr;
    Progress m_seen;
    Clock::time_point m_seenAt;     // progress last seen
    Clock::time_point m_turnSeenAt; // the holder's turn first seen
    Clock::time_point m_lookedAt;   // the last look, whose wait since counts for the action

    Progress Look() const;
};

} // namespace dao_detail
