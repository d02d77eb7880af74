// Replacing a file whole: the new contents go to a file beside it, are
// synced, and are renamed over it, so that a crash leaves either the old
// file or the new one, never a part of either.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace winfile {

// Writes all of data to fd, going on after interruptions.
bool WriteAllBytes(int fd, std::string_view data);

enum class ReplaceResult {
    kReplaced,
    kNotCreated, // no new file could be made beside path
    kNotWritten, // the new file could not be written, synced or renamed
};

// Replaces path by data; the file gets the permissions mode. beforeRename
// runs once the new file is complete and before it takes path's place.
// On failure path is as it was and no new file is left.
ReplaceResult ReplaceFileWhole(const std::string& path, std::string_view data, mode_t mode,
                      const std::function<void()>& beforeRename = nullptr);

} // namespace winfile
