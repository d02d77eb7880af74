/*
 * Checks that the last error belongs to the thread that set it, and that errno values turn into
 * the expected Win32 codes.
 */
#include "win/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

TEST(LastError, IsKeptPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // A value that neither thread sets, so the later check proves the other thread really ran its
    // read.
    DWORD seenByOtherThread = 12345;
    std::thread other([&] {
        seenByOtherThread = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    });
    // Joining first makes the captured variable readable here and ensures that the other thread's
    // ERROR_DISK_FULL was set before this thread's own value is checked.
    other.join();
    EXPECT_EQ(seenByOtherThread, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(Win32ErrorFromErrno, MapsTheErrorsFileCallsMeet)
{
    const struct {
        int err;
        DWORD expected;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EACCES, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EROFS, ERROR_WRITE_PROTECT},
        {ENOSPC, ERROR_DISK_FULL},
        {EEXIST, ERROR_FILE_EXISTS},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {EPIPE, ERROR_BROKEN_PIPE},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EAGAIN, ERROR_LOCK_VIOLATION},
        {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
        {EIO, ERROR_GEN_FAILURE},
    };
    // The errno in the message tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(Win32ErrorFromErrno(c.err), c.expected) << "errno " << c.err;
}
