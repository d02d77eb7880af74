#include "ended_runs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testrun {

namespace {

bool OwnerEnded(const std::filesystem::path& folder)
{
    std::ifstream note(folder / kOwnerFile);
    pid_t pid = 0;
    unsigned long long start = 0;
    if (!(note >> pid >> start) || pid <= 0)
        return false;
    return StartOf(pid) != start;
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
    // Written whole under another name first: a run that reads it meanwhile
    // finds either no owner or the whole note.
    const std::filesystem::path note = folder / kOwnerFile;
    const std::filesystem::path part = folder / (std::string(kOwnerFile) + ".part");
    {
        std::ofstream out(part);
        out << getpid() << ' ' << StartOf(getpid()) << '\n';
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, note, ec);
    return !ec;
}

void ClearFoldersOfEndedRuns(const std::filesystem::path& parent)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
        const std::filesystem::path& path = entry.path();
        if (path.filename().string().rfind("k63test-", 0) != 0 || !IsOwnFolder(path) || !OwnerEnded(path))
            continue;
        std::error_code removed;
        std::filesystem::remove_all(path, removed);
    }
}

} // namespace testrun
