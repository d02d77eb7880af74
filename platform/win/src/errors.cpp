/*
 * Keeps the last error code, one value per thread, and translates errno values into Windows error
 * codes. SetLastError and GetLastError share the thread-local value. Win32ErrorFromErrno does not
 * touch it, so a caller that wants the translated code reported must store it itself.
 */
#include "win/errors.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

// Takes the errno value as an argument, so the caller can save it before other calls change it.
// Several values share one result, so the mapping cannot be reversed.
DWORD Win32ErrorFromErrno(int err)
{
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: // opening a folder as a file is refused this way on the original platform
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ESPIPE:
        return ERROR_SEEK_ON_DEVICE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ETXTBSY:
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    // EWOULDBLOCK equals EAGAIN on Linux; a case of its own would not compile there.
    case EAGAIN:
    case EDEADLK:
    case ENOLCK:
        return ERROR_LOCK_VIOLATION;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ELOOP:
        return ERROR_BAD_PATHNAME;
    case ENODEV:
    case ENXIO:
        return ERROR_BAD_UNIT;
    case EILSEQ:
        return ERROR_NO_UNICODE_TRANSLATION;
    case ERANGE:
        return ERROR_INSUFFICIENT_BUFFER;
    case ENOSYS:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case ECANCELED:
        return ERROR_CANCELLED;
    case EFAULT:
        return ERROR_NOACCESS;
    case EIO:
    // Unlisted values end here, so a nonzero errno never turns into ERROR_SUCCESS.
    default:
        return ERROR_GEN_FAILURE;
    }
}
