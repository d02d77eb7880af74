// A run's private folder names the process that owns it: a run killed at
// its time bound cannot remove its own folder, and the next run removes
// the folders of runs that have ended.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testrun {

// The file in a run's folder that names its owner: "<pid> <start>".
inline constexpr char kOwnerFile[] = "owner";

// When the process started (in clock ticks since boot), 0 when it is gone:
// with its number it names one process, as a number alone may name a later
// one.
unsigned long long StartOf(pid_t pid);

// Notes this process as the owner of folder.
bool NoteOwner(const std::filesystem::path& folder);

// Removes the folders "k63test-*" in parent that belong to this user and
// whose owner has ended. A folder that names no owner yet is of a run
// starting at this moment, and stays.
void ClearFoldersOfEndedRuns(const std::filesystem::path& parent);

} // namespace testrun
