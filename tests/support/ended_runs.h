// A run's private folder names the process that owns it: a run killed at
// its time bound cannot remove its own folder, and the next run removes
// the folders of runs that have ended.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testrun {

// The file in a run's folder that names its owner: "<pid> <start>". The run
// holds a lock on it for its life.
inline constexpr char kOwnerFile[] = "owner";

// When the process started (in clock ticks since boot), 0 when it is gone:
// with its number it names one process, as a number alone may name a later
// one.
unsigned long long StartOf(pid_t pid);

// Notes this process as the owner of folder, and locks the note until this
// process ends: a run that is gone has let go of it, whatever PID namespace
// it ran in, where its number may name no process or another one.
bool NoteOwner(const std::filesystem::path& folder);

// Removes the folders "k63test-*" in parent that belong to this user and
// whose owner has ended, with what their killed display runs left in /tmp.
// A folder that names no owner yet is of a run starting at this moment, and
// stays; so does one holding a display run that still runs.
void ClearFoldersOfEndedRuns(const std::filesystem::path& parent);

} // namespace testrun
