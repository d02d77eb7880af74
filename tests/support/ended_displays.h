// A display run (on_display.sh) that a killed test program started leaves
// its folder within the program's, and its server's socket and lock file
// in /tmp, which only the display run's own clean-up removes: the run that
// removes the program's folder removes those with it.
#pragma once

#include <filesystem>

namespace testrun {

// When every display run in folder (at any depth) has ended, removes the
// files their servers left in /tmp and says so; while one still runs,
// removes nothing and says false.
bool ClearServerFilesOfEndedDisplays(const std::filesystem::path& folder);

} // namespace testrun
