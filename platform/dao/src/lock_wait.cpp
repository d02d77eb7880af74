// Waiting for another user's lock while the holder gets on with its work.
#include "lock_wait.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <thread>

#include "action_waits.h"
#include "dao/engine.h"
#include "file_marks.h"
#include "share_lock.h"

namespace dao_detail {

LockWait::LockWait(sqlite3* db, const std::string& path, const ShareLock& share)
    : m_db(db), m_path(path), m_journal(path + "-journal"), m_share(&share)
{
}

LockWait::Progress LockWait::Look() const
{
    Progress now;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &now.dataVersion);
    const auto stateOf = [](const std::string& path) {
        FileState state;
        struct stat info{};
        if (stat(path.c_str(), &info) == 0) {
            state.size = info.st_size;
            state.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
        }
        return state;
    };
    now.file = stateOf(m_path);
    now.journal = stateOf(m_journal);
    return now;
}

// The steps are short: a writer that ends its unit of work and begins the
// next leaves the file free only for a moment.
bool LockWait::KeepWaiting(int attempt)
{
    const auto now = Clock::now();
    const Progress progress = Look();
    if (attempt == 0 || progress.dataVersion != m_seen.dataVersion)
        m_turnSeenAt = now; // a commit ended the turn: the next holder's begins
    if (attempt == 0 || !(progress == m_seen) || MarkedElsewhere(m_share->Descriptor(), FileMark::Committing)) {
        m_seen = progress;
        m_seenAt = now;
    }
    // An action of several statements waits once for all of them.
    if (ActionWaits* action = ActionWaits::Current()) {
        if (attempt > 0)
            action->Add(now - m_lookedAt);
        m_lookedAt = now;
        if (action->Spent())
            return false;
    }
    if (now - m_seenAt >= std::chrono::milliseconds(DaoGetLockTimeout()) ||
        now - m_turnSeenAt >= std::chrono::milliseconds(DaoGetLockWaitLimit()))
        return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return true;
}

} // namespace dao_detail
