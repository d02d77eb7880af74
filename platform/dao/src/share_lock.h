// Who has a database file open. Every open shares the file; an exclusive
// open (and a compaction) has it alone, as Jet keeps users apart. Opens in
// other processes meet through the share locks every file open keeps
// (win/share_locks.h), far past the data and SQLite's own lock bytes; opens
// in this process meet in a table of the process, since they share one
// descriptor of the file.
#pragma once

#include <string>

namespace dao_detail {

class ShareLock {
public:
    ShareLock() = default;
    ~ShareLock() { Release(); }
    ShareLock(ShareLock&& other) noexcept;
    ShareLock& operator=(ShareLock&& other) noexcept;
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;

    // FALSE when another open stands in the way (the file is open
    // exclusively, or exclusive access is asked while others have it open).
    // A file system without record locks keeps only opens of this process
    // apart.
    static bool Acquire(const std::string& path, bool exclusive, ShareLock* pLock);
    void Release();
    // The descriptor of the file that the process keeps while it has the file
    // open (-1 when none could be opened): its locks are the process's.
    int Descriptor() const { return m_fd; }

private:
    bool m_held = false;
    bool m_exclusive = false;
    int m_fd = -1;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
};

} // namespace dao_detail
