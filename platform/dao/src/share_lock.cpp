// Sharing of database files between opens, in this process and in others.
#include "share_lock.h"

#include "win/errors.h"
#include "win/share_locks.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao_detail {

namespace {

struct OpenFile {
    int fd = -1;
    int shared = 0;
    int exclusive = 0;
};

using FileKey = std::pair<unsigned long long, unsigned long long>;

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<FileKey, OpenFile>& Registry()
{
    static std::map<FileKey, OpenFile> registry;
    return registry;
}

// Every open reads and writes; an exclusive one refuses both to others.
bool LockOpen(int fd, bool exclusive)
{
    winshare::ShareRequest request{true, true, exclusive, exclusive};
    return winshare::AcquireShare(fd, request) == ERROR_SUCCESS;
}

} // namespace

ShareLock::ShareLock(ShareLock&& other) noexcept
{
    *this = std::move(other);
}

ShareLock& ShareLock::operator=(ShareLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_held = std::exchange(other.m_held, false);
        m_exclusive = other.m_exclusive;
        m_fd = std::exchange(other.m_fd, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

bool ShareLock::Acquire(const std::string& path, bool exclusive, ShareLock* pLock)
{
    pLock->Release();
    struct stat info{};
    if (stat(path.c_str(), &info) != 0)
        return true; // nothing to share yet; opening the file reports why
    const FileKey key{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};

    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& registry = Registry();
    auto found = registry.find(key);
    if (found != registry.end()) {
        OpenFile& file = found->second;
        if (file.exclusive > 0 || (exclusive && file.shared > 0))
            return false;
        ++file.shared;
        pLock->m_fd = file.fd;
    } else {
        OpenFile file;
        file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file.fd >= 0 && !LockOpen(file.fd, exclusive)) {
            close(file.fd);
            return false;
        }
        (exclusive ? file.exclusive : file.shared) = 1;
        registry.emplace(key, file);
        pLock->m_fd = file.fd;
    }
    pLock->m_held = true;
    pLock->m_exclusive = exclusive;
    pLock->m_device = key.first;
    pLock->m_inode = key.second;
    return true;
}

void ShareLock::Release()
{
    if (!m_held)
        return;
    m_held = false;
    m_fd = -1;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& registry = Registry();
    auto found = registry.find(FileKey{m_device, m_inode});
    if (found == registry.end())
        return;
    OpenFile& file = found->second;
    --(m_exclusive ? file.exclusive : file.shared);
    if (file.shared + file.exclusive == 0) {
        // Closing the descriptor gives the share locks back. No connection of
        // this layer has the file open any more, so closing cannot drop
        // SQLite's own locks on it.
        if (file.fd >= 0)
            close(file.fd);
        registry.erase(found);
    }
}

} // namespace dao_detail
