// Paths and error codes of the file classes.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

namespace afx_filepaths {

// The absolute, lexically normalised form of a path.
CString FullPath(LPCSTR lpszFileName);

// The part after the last '/'.
CString NameOf(const CString& path);

// The system error code of a failed call on a path: a missing folder on the
// way is ERROR_PATH_NOT_FOUND, a missing last part ERROR_FILE_NOT_FOUND.
DWORD ErrorFromErrno(int err, LPCSTR lpszPath = NULL);

} // namespace afx_filepaths
