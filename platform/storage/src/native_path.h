// File names as the file system takes them, and file-system errors as
// storage result codes (the thread's last error is set to match).
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace storage_detail {

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string NativePath(std::u16string_view path);

// The storage result code for an errno value, also recorded as the thread's
// last error. ENOENT gives STG_E_PATHNOTFOUND when the folder is missing.
HRESULT StorageErrorFromErrno(int err, const std::string& path, HRESULT ioFault);

} // namespace storage_detail
