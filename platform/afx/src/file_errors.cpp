// Causes of file exceptions from system error codes and errno values.
#include <cerrno>

#include "afx/exceptions.h"
#include "win/errors.h"

// Many system codes share one cause, so the mapping cannot be reversed: a caller that needs the
// exact error must keep lOsError itself. A code without a case gives generic, never none, so an
// unknown failure is not taken for success.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return fileNotFound;
    case ERROR_BAD_FORMAT: return invalidFile;
    case ERROR_INVALID_ACCESS: return accessDenied;
    case ERROR_INVALID_DRIVE: return badPath;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NOT_SAME_DEVICE: return badPath;
    // Running out of entries in a directory search counts as nothing found.
    case ERROR_NO_MORE_FILES: return fileNotFound;
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_BAD_UNIT: return hardIO;
    case ERROR_NOT_READY: return hardIO;
    case ERROR_BAD_COMMAND: return hardIO;
    case ERROR_CRC: return hardIO;
    case ERROR_BAD_LENGTH: return badSeek;
    case ERROR_SEEK: return badSeek;
    case ERROR_NOT_DOS_DISK: return invalidFile;
    case ERROR_SECTOR_NOT_FOUND: return badSeek;
    // Neither a write fault nor a read fault becomes hardIO, unlike the device errors above: this
    // one gives accessDenied and ERROR_READ_FAULT gives badSeek. Code that tests for hardIO alone
    // does not see them.
    case ERROR_WRITE_FAULT: return accessDenied;
    case ERROR_READ_FAULT: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_WRONG_DISK: return badSeek;
    case ERROR_SHARING_BUFFER_EXCEEDED: return tooManyOpenFiles;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_DUP_NAME: return badPath;
    case ERROR_BAD_NETPATH: return badPath;
    case ERROR_NETWORK_BUSY: return accessDenied;
    case ERROR_DEV_NOT_EXIST: return badPath;
    // Case labels must differ, so when one of these numeric codes gets a named constant, replace
    // the number here rather than adding a second label with the same value.
    case 57 /* ERROR_ADAP_HDW_ERR */: return hardIO;
    case 58 /* ERROR_BAD_NET_RESP */: return accessDenied;
    case 59 /* ERROR_UNEXP_NET_ERR */: return hardIO;
    case 60 /* ERROR_BAD_REM_ADAP */: return invalidFile;
    // This is the one code that yields directoryFull; a full disk arrives as diskFull through
    // ERROR_HANDLE_DISK_FULL or ERROR_DISK_FULL.
    case 62 /* ERROR_NO_SPOOL_SPACE */: return directoryFull;
    case ERROR_NETNAME_DELETED: return accessDenied;
    case ERROR_NETWORK_ACCESS_DENIED: return accessDenied;
    case 66 /* ERROR_BAD_DEV_TYPE */: return invalidFile;
    case ERROR_BAD_NET_NAME: return badPath;
    case 68 /* ERROR_TOO_MANY_NAMES */: return tooManyOpenFiles;
    case 70 /* ERROR_SHARING_PAUSED */: return badPath;
    case 71 /* ERROR_REQ_NOT_ACCEP */: return accessDenied;
    // A name that is already taken gives accessDenied, here and for ERROR_ALREADY_EXISTS, so the
    // cause alone cannot tell a name clash from missing rights.
    case ERROR_FILE_EXISTS: return accessDenied;
    case ERROR_CANNOT_MAKE: return accessDenied;
    case 85 /* ERROR_ALREADY_ASSIGNED */: return badPath;
    case 86 /* ERROR_INVALID_PASSWORD */: return accessDenied;
    case ERROR_NET_WRITE_FAULT: return hardIO;
    case 107 /* ERROR_DISK_CHANGE */: return fileNotFound;
    case ERROR_DRIVE_LOCKED: return lockViolation;
    case ERROR_BUFFER_OVERFLOW: return badPath;
    case ERROR_DISK_FULL: return diskFull;
    case 113 /* ERROR_NO_MORE_SEARCH_HANDLES */: return tooManyOpenFiles;
    case 114 /* ERROR_INVALID_TARGET_HANDLE */: return invalidFile;
    case 117 /* ERROR_INVALID_CATEGORY */: return hardIO;
    case ERROR_INVALID_NAME: return badPath;
    case 124 /* ERROR_INVALID_LEVEL */: return badPath;
    case 125 /* ERROR_NO_VOLUME_LABEL */: return badPath;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SEEK_ON_DEVICE: return badSeek;
    case 144 /* ERROR_DIR_NOT_ROOT */: return badPath;
    // A folder that still has entries shares its cause with ERROR_CURRENT_DIRECTORY: both mean
    // that the removal of a folder was refused.
    case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
    case 154 /* ERROR_LABEL_TOO_LONG */: return badPath;
    case ERROR_BAD_PATHNAME: return badPath;
    case ERROR_LOCK_FAILED: return lockViolation;
    case ERROR_BUSY: return accessDenied;
    case 182 /* ERROR_INVALID_ORDINAL */: return invalidFile;
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case 191 /* ERROR_INVALID_EXE_SIGNATURE */: return invalidFile;
    case ERROR_BAD_EXE_FORMAT: return invalidFile;
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case 208 /* ERROR_META_EXPANSION_TOO_LONG */: return badPath;
    case ERROR_DIRECTORY: return badPath;
    case ERROR_OPERATION_ABORTED: return hardIO;
    case 996 /* ERROR_IO_INCOMPLETE */: return hardIO;
    case ERROR_IO_PENDING: return hardIO;
    case 999 /* ERROR_SWAPERROR */: return accessDenied;
    default: return generic;
    }
}

// Works on errno values, which must not be mixed with the system codes above: the same number
// means different things in the two sets. There is no case for 0, so call it only after a failure;
// 0 gives generic here, where OsErrorToException gives none.
int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case EPERM:
    case EACCES: return accessDenied;
    case EBADF: return invalidFile;
    // EDEADLK reports a lock request that would have ended in a deadlock, so it counts as a clash
    // with another user of the file.
    case EDEADLK: return sharingViolation;
    case EMFILE: return tooManyOpenFiles;
    case ENOENT:
    case ENFILE: return fileNotFound;
    case ENOSPC: return diskFull;
    case EINVAL:
    case EIO: return hardIO;
    default: return generic;
    }
}
