/*
 * Replaces a file so that a reader opening it gets the old content or the new, never a part.
 * ReplaceFileWhole writes and syncs a temporary file, runs the caller's hook, renames the file
 * over the path and syncs the folder. If a step up to the rename fails, the temporary file is
 * removed.
 */
#include "win/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winfile {
namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is durable only once the folder is synced.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

bool WriteAllBytes(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the
        // other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

ReplaceResult ReplaceFileWhole(const std::string& path, std::string_view data, mode_t mode,
                      const std::function<void()>& beforeRename)
{
    // Made in the same folder because rename cannot cross file systems; mkostemp replaces the X's
    // in this string.
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return ReplaceResult::kNotCreated;
    bool written = fchmod(fd, mode) == 0 && WriteAllBytes(fd, data) && fsync(fd) == 0;
    // close comes first in the condition so that it runs even after a failed write.
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(temp.c_str());
        return ReplaceResult::kNotWritten;
    }
    if (beforeRename)
        beforeRename();
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return ReplaceResult::kNotWritten;
    }
    SyncFolder(FolderOf(path));
    return ReplaceResult::kReplaced;
}

} // namespace winfile
