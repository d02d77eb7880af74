// An exclusive lock (flock) on a file, held until the end of its scope. A
// process lets go of its locks however it ends, and the lock is on the file
// itself: runs in other PID namespaces see it as well.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace testrun {

class HeldLock {
public:
    enum class Wait { No, Yes };

    // Takes the lock, or when wait is No and another holds it, holds
    // nothing. A missing file holds nothing either.
    HeldLock(const std::filesystem::path& file, Wait wait)
    {
        m_fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        int taken;
        do {
            taken = flock(m_fd, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0));
        } while (taken != 0 && errno == EINTR);
        if (taken != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~HeldLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    HeldLock(HeldLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    HeldLock& operator=(HeldLock&&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Its descriptor, to read the file it locks.
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace testrun
