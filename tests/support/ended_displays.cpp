#include "ended_displays.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ended_runs.h"
#include "held_lock.h"

namespace testrun {

namespace {

// The files a display run keeps in its folder (see on_display.sh).
constexpr char kDisplayRunPrefix[] = "k63display-";
constexpr char kStartedFile[] = "started"; // "<pid> <start>" a line, of each process it started
constexpr char kLockFile[] = "lock";       // locked by the run and all it started, for their lives
constexpr char kDisplayFile[] = "display"; // "<number> <socket's identity> <server's pid>"

std::vector<std::filesystem::path> DisplayRunsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> runs;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory() && !it->is_symlink() &&
            it->path().filename().string().rfind(kDisplayRunPrefix, 0) == 0)
            runs.push_back(it->path());
    }
    return runs;
}

// As on_display.sh judges it: a run whose list names no process yet is
// starting; one is gone once none of the processes it names runs and
// nothing holds its lock. (A run of an earlier script kept no lock.)
bool DisplayRunEnded(const std::filesystem::path& run)
{
    std::ifstream started(run / kStartedFile);
    std::string line;
    bool named = false;
    while (std::getline(started, line)) {
        std::istringstream fields(line);
        pid_t pid = 0;
        unsigned long long start = 0;
        if (!(fields >> pid))
            continue;
        named = true;
        if (fields >> start && StartOf(pid) == start)
            return false;
    }
    if (!named)
        return false;
    std::error_code ec;
    return !std::filesystem::exists(run / kLockFile, ec) || HeldLock(run / kLockFile, HeldLock::Wait::No).Held();
}

// A file's identity as on_display.sh notes a socket's (stat's %i:%.9Z): a
// later server of that number makes a new socket.
std::string Identity(const std::filesystem::path& file)
{
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0)
        return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%ju:%jd.%09ld", static_cast<uintmax_t>(info.st_ino),
                  static_cast<intmax_t>(info.st_ctim.tv_sec), info.st_ctim.tv_nsec);
    return text;
}

// The server's lock file names it (its number padded with spaces).
bool NamesServer(const std::filesystem::path& lock, const std::string& server)
{
    struct stat info {};
    if (lstat(lock.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
        return false;
    std::ifstream file(lock);
    std::string named;
    return file >> named && named == server;
}

// What the ended run's server left: its socket while it is still the one
// the run noted, and its lock file while it names that server and no
// process of that number runs. Called under the hold on /tmp that runs
// start their servers under.
void ClearServerFiles(const std::filesystem::path& run)
{
    std::ifstream display(run / kDisplayFile);
    std::string number;
    std::string socket;
    std::string server;
    if (!(display >> number >> socket >> server) || number.find_first_not_of("0123456789") != std::string::npos ||
        server.find_first_not_of("0123456789") != std::string::npos)
        return;
    const std::filesystem::path socketFile = "/tmp/.X11-unix/X" + number;
    if (Identity(socketFile) == socket)
        unlink(socketFile.c_str());
    const std::filesystem::path lock = "/tmp/.X" + number + "-lock";
    if (NamesServer(lock, server) && kill(static_cast<pid_t>(std::stol(server)), 0) != 0 && errno == ESRCH)
        unlink(lock.c_str());
}

} // namespace

bool ClearServerFilesOfEndedDisplays(const std::filesystem::path& folder)
{
    const std::vector<std::filesystem::path> runs = DisplayRunsIn(folder);
    for (const auto& run : runs) {
        if (!DisplayRunEnded(run))
            return false;
    }
    if (runs.empty())
        return true;
    const HeldLock hold("/tmp", HeldLock::Wait::Yes);
    for (const auto& run : runs)
        ClearServerFiles(run);
    return true;
}

} // namespace testrun
