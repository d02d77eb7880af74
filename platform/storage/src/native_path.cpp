/*
 * Turns UTF-16 file names into the UTF-8 that the file system calls take, and errno values into
 * storage result codes. The error side looks at the file system again when a file is not found, to
 * tell a missing file from a missing folder.
 */
#include "native_path.h"

#include <cerrno>
#include <sys/stat.h>

#include "storage/stgerr.h"
#include "win/errors.h"

namespace storage_detail {

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    // The length follows from the size of the code point. U+20AC takes three bytes: 0xE0 | 2, 0x80
    // | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool FolderExists(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true; // the current folder
    // A slash at the start is itself the folder: "/a" gives "/", where cutting before the slash
    // would leave an empty path. "d/a" gives "d".
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info{};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string NativePath(std::u16string_view path)
{
    std::string out;
    // A lower bound, since each UTF-16 unit yields at least one byte; longer results grow the
    // string.
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        char32_t c = path[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
            // Joins a high and a low surrogate: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the low half, which would otherwise be taken for
            // an unpaired one.
            c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

HRESULT StorageErrorFromErrno(int err, const std::string& path, HRESULT ioFault)
{
    // Errors without a case of their own return the caller's ioFault, with the general Win32
    // translation as last error.
    HRESULT hr = ioFault;
    DWORD win32 = Win32ErrorFromErrno(err);
    switch (err) {
    case ENOENT:
        if (FolderExists(path)) {
            hr = STG_E_FILENOTFOUND;
        } else {
            hr = STG_E_PATHNOTFOUND;
            win32 = ERROR_PATH_NOT_FOUND;
        }
        break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        hr = STG_E_PATHNOTFOUND;
        win32 = ERROR_PATH_NOT_FOUND;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        hr = STG_E_ACCESSDENIED;
        win32 = ERROR_ACCESS_DENIED;
        break;
    case EMFILE:
    case ENFILE:
        hr = STG_E_TOOMANYOPENFILES;
        break;
    case ENOMEM:
        hr = STG_E_INSUFFICIENTMEMORY;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        hr = STG_E_MEDIUMFULL;
        win32 = ERROR_DISK_FULL;
        break;
    case EEXIST:
        hr = STG_E_FILEALREADYEXISTS;
        win32 = ERROR_FILE_EXISTS;
        break;
    case EAGAIN:
        hr = STG_E_LOCKVIOLATION;
        win32 = ERROR_LOCK_VIOLATION;
        break;
    default:
        break;
    }
    // Set last, after FolderExists has made its own system call, and on every path, so the last
    // error belongs to the code returned.
    SetLastError(win32);
    return hr;
}

} // namespace storage_detail
