// Running the headless office suite and the macro script as programs of
// their own, each within a time limit.
#pragma once

#include <string>
#include <vector>

// The suite's program can be found on the search path.
bool OfficeSuiteInstalled();
// The program's exit status; -1 when it could not start or ran past the limit
// (it is then ended).
int RunProgram(const std::vector<std::string>& argv, int limitSeconds);

// A folder of this process's own in the temporary folder, under a name no
// other user can guess or take first (mode 0700); empty on failure.
std::string MakePrivateFolder(const std::string& prefix);
// A file's path as an argument no program can take for an option: made
// absolute, so it never begins with "-".
std::string PathArgument(const std::string& path);
