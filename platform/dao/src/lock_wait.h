// How long a connection waits for another user's lock. It waits while the
// holder shows progress: a commit (the data version SQLite reads under its
// own lock, so it holds on network drives too) or a write to the file or its
// journal. Only a holder that shows none for the lock timeout, as it is set
// at the time, is given up on (a program that crashed or hangs), however
// long a loaded machine makes a working holder's units.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

struct sqlite3;

namespace dao_detail {

class LockWait {
public:
    LockWait() = default;
    // path: the database file as SQLite names it.
    LockWait(sqlite3* db, const std::string& path);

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

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_journal;
    Progress m_seen;
    std::chrono::steady_clock::time_point m_seenAt;

    Progress Look() const;
};

} // namespace dao_detail
