// Key handles: each names its key by path (root and parts), so a change
// another program made to the file is seen through a handle opened before.
#pragma once

#include "win/types.h"

#include "registry_tree.h"

#include <string>
#include <vector>

namespace winbase {

struct KeyHandle {
    RegRoot root = RegRoot::CurrentUser;
    std::vector<std::u16string> path;
    REGSAM access = 0;
    bool predefined = false; // one of the HKEY_* roots: always there, never closed
};

// ERROR_INVALID_HANDLE for a handle that is neither predefined nor open.
LONG ResolveKeyHandle(HKEY hKey, KeyHandle& out);
HKEY OpenKeyHandle(KeyHandle key);
LONG CloseKeyHandle(HKEY hKey);

// Generic rights and MAXIMUM_ALLOWED mapped onto the key rights.
REGSAM NormaliseKeyAccess(REGSAM samDesired);

} // namespace winbase
