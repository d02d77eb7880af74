/*
 * Makes the absolute names that status queries record, cuts out their last part, and tells a
 * missing folder from a missing file after a failed call.
 */
#include "file_paths.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "win/errors.h"

namespace afx_filepaths {

CString FullPath(LPCSTR lpszFileName)
{
    if (lpszFileName == NULL || *lpszFileName == '\0')
        return CString();
    std::filesystem::path path(lpszFileName);
    if (path.is_relative()) {
        std::error_code ec;
        std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec)
            path = cwd / path;
    }
    // Works on the text alone: symbolic links stay unresolved and the path need not exist.
    return CString(path.lexically_normal().c_str());
}

CString NameOf(const CString& path)
{
    // Without a '/', ReverseFind gives -1 and Mid(0) returns the whole path.
    return path.Mid(path.ReverseFind('/') + 1);
}

DWORD ErrorFromErrno(int err, LPCSTR lpszPath)
{
    if (err == ENOENT && lpszPath != NULL && *lpszPath != '\0') {
        std::filesystem::path parent = std::filesystem::path(lpszPath).parent_path();
        struct stat st;
        // An empty parent, as of "a.txt", means the current folder and needs no check.
        if (!parent.empty() && (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    return Win32ErrorFromErrno(err);
}

} // namespace afx_filepaths
