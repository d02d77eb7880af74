#include "leftovers.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <vector>

#include "storage/stgflags.h"
#include "win/share_locks.h"

// System headers last: <fcntl.h> defines LOCK_WRITE and its kin as macros.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage_detail {

namespace {

constexpr char kPrefix[] = ".~";
constexpr size_t kRandomLength = 6; // what mkostemp puts in place of "XXXXXX"

struct Place {
    std::string folder; // "." for a bare name
    std::string prefix; // the folder with its slash, or empty
    std::string name;
};

Place PlaceOf(const std::string& target)
{
    const size_t slash = target.find_last_of('/');
    if (slash == std::string::npos)
        return {".", "", target};
    return {target.substr(0, slash == 0 ? 1 : slash), target.substr(0, slash + 1), target.substr(slash + 1)};
}

bool IsLeftoverName(const std::string& entry, const std::string& name)
{
    const std::string head = kPrefix + name + ".";
    return entry.size() == head.size() + kRandomLength && entry.compare(0, head.size(), head) == 0 &&
           std::all_of(entry.begin() + static_cast<long>(head.size()), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A plain file of the user's that no open file holds: a save under way
// holds its new file (with the sharing of its open) until it is renamed.
bool IsAbandoned(const std::string& path)
{
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const winshare::ShareRequest alone{true, true, true, true};
    const bool free = winshare::AcquireShare(fd, alone) == ERROR_SUCCESS;
    close(fd); // gives the locks back
    return free;
}

} // namespace

std::string NewFileTemplate(const std::string& target)
{
    const Place place = PlaceOf(target);
    return place.prefix + kPrefix + place.name + "." + std::string(kRandomLength, 'X');
}

void RemoveLeftovers(const std::string& target)
{
    const Place place = PlaceOf(target);
    if (place.name.empty())
        return;
    std::vector<std::string> found;
    if (DIR* folder = opendir(place.folder.c_str())) {
        while (const ::dirent* entry = readdir(folder)) {
            if (IsLeftoverName(entry->d_name, place.name))
                found.push_back(place.prefix + entry->d_name);
        }
        closedir(folder);
    }
    for (const std::string& leftover : found) {
        if (IsAbandoned(leftover))
            unlink(leftover.c_str());
    }
}

bool KeepsWritersOut(DWORD grfMode)
{
    const DWORD share = grfMode & 0x70;
    return share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE;
}

} // namespace storage_detail
