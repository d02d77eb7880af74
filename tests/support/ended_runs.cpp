#include "ended_runs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "ended_displays.h"
#include "held_lock.h"

namespace testrun {

namespace {

// The lock on the owner note of folder once its run has ended, held while
// the folder goes so that a run clearing at the same time leaves it; none
// while the run lives or names no owner yet. Nothing holds the lock of a run
// that is gone. A run of an earlier build held none: its number and start
// name it while it runs.
std::optional<HeldLock> LockOfEndedOwner(const std::filesystem::path& folder)
{
    HeldLock lock(folder / kOwnerFile, HeldLock::Wait::No);
    if (!lock.Held())
        return std::nullopt;
    std::ifstream note(folder / kOwnerFile);
    pid_t pid = 0;
    unsigned long long start = 0;
    if (!(note >> pid >> start) || pid <= 0 || StartOf(pid) == start)
        return std::nullopt;
    return lock;
}

bool IsOwnFolder(const std::filesystem::path& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

} // namespace

unsigned long long StartOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return 0;
    // The fields after the command's name (which may hold spaces and
    // parentheses); the start is the 22nd field, the 20th of these.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(end + 1));
    std::string field;
    for (int n = 1; n <= 20; ++n) {
        if (!(fields >> field))
            return 0;
    }
    return std::stoull(field);
}

bool NoteOwner(const std::filesystem::path& folder)
{
    // Written whole and locked under another name first: a run that reads
    // it meanwhile finds either no owner or the whole note, locked.
    const std::filesystem::path note = folder / kOwnerFile;
    const std::filesystem::path part = folder / (std::string(kOwnerFile) + ".part");
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string text = std::to_string(getpid()) + ' ' + std::to_string(StartOf(getpid())) + '\n';
    std::error_code ec;
    if (flock(fd, LOCK_EX) == 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()))
        std::filesystem::rename(part, note, ec);
    else
        ec = std::make_error_code(std::errc::io_error);
    if (ec) {
        close(fd);
        return false;
    }
    // The descriptor stays open until this process ends, and with it the
    // lock. It closes on exec: a program a test starts is not the run.
    return true;
}

void ClearFoldersOfEndedRuns(const std::filesystem::path& parent)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
        const std::filesystem::path& path = entry.path();
        if (path.filename().string().rfind("k63test-", 0) != 0 || !IsOwnFolder(path))
            continue;
        const std::optional<HeldLock> lock = LockOfEndedOwner(path);
        if (!lock || !ClearServerFilesOfEndedDisplays(path))
            continue;
        std::error_code removed;
        std::filesystem::remove_all(path, removed);
    }
}

} // namespace testrun
