// CFile's status queries and its static Remove and Rename.
#include "afx/file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_paths.h"
#include "win/errors.h"

namespace {

// Cuts the name to the array size less one, so the terminator always has room; a longer path is
// shortened without an error.
void CopyName(CFileStatus& rStatus, const CString& name)
{
    size_t n = static_cast<size_t>(name.GetLength());
    if (n >= sizeof rStatus.m_szFullName)
        n = sizeof rStatus.m_szFullName - 1;
    memcpy(rStatus.m_szFullName, static_cast<LPCSTR>(name), n);
    rStatus.m_szFullName[n] = '\0';
}

// Derives the attribute bits from the mode and the name. A regular file ".profile" with mode 0444
// gets archive, readOnly and hidden.
BYTE AttributesOf(const struct statx& stx, const CString& name)
{
    BYTE attribute = 0;
    if (S_ISDIR(stx.stx_mode))
        attribute |= CFile::directory;
    else
        attribute |= CFile::archive; // regular files carry it until backed up
    // Only the owner's write bit counts, so the flag does not tell whether this process may write.
    if (!(stx.stx_mode & S_IWUSR))
        attribute |= CFile::readOnly;
    CString base = afx_filepaths::NameOf(name);
    // The length test keeps "." from counting as hidden, the comparison does so for "..".
    if (base.GetLength() > 1 && base[0] == '.' && base != "..")
        attribute |= CFile::hidden;
    return attribute;
}

// Fills the status from statx; FALSE when the file cannot be queried.
BOOL FillStatus(int dirfd, const char* path, int flags, const CString& name, CFileStatus& rStatus)
{
    struct statx stx;
    if (statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
        // An open file passes "" as path, so ErrorFromErrno skips its check of the parent folder.
        SetLastError(afx_filepaths::ErrorFromErrno(errno, path));
        return FALSE;
    }
    rStatus.m_mtime = CTime(static_cast<time_t>(stx.stx_mtime.tv_sec));
    rStatus.m_atime = CTime(static_cast<time_t>(stx.stx_atime.tv_sec));
    // File systems without a birth time report the last change instead.
    rStatus.m_ctime = (stx.stx_mask & STATX_BTIME) ? CTime(static_cast<time_t>(stx.stx_btime.tv_sec))
                                                    : rStatus.m_mtime;
    rStatus.m_size = static_cast<LONG>(stx.stx_size);
    rStatus.m_attribute = AttributesOf(stx, name);
    return TRUE;
}

} // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    CopyName(rStatus, m_strFileName);
    // An object without an open file still succeeds: only the name is filled in, the rest keeps
    // its initial values.
    if (m_hFile == static_cast<UINT>(hFileNull))
        return TRUE;
    // AT_EMPTY_PATH queries the descriptor itself, so the result is right even after the file was
    // renamed or unlinked.
    return FillStatus(static_cast<int>(m_hFile), "", AT_EMPTY_PATH, m_strFileName, rStatus);
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    CString fullName = afx_filepaths::FullPath(lpszFileName);
    if (fullName.IsEmpty())
        return FALSE;
    CopyName(rStatus, fullName);
    // The path is queried as the caller gave it; the full name serves only for the record and the
    // hidden test. Flags of 0 make statx follow symbolic links.
    return FillStatus(AT_FDCWD, lpszFileName, 0, fullName, rStatus);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (unlink(lpszFileName) != 0) {
        DWORD dwError = afx_filepaths::ErrorFromErrno(errno, lpszFileName);
        SetLastError(dwError);
        // The code is both left as the last error and thrown, so callers can use either.
        CFileException::ThrowOsError(static_cast<LONG>(dwError), lpszFileName);
    }
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    // Renaming never replaces an existing file.
    if (renameat2(AT_FDCWD, lpszOldName, AT_FDCWD, lpszNewName, RENAME_NOREPLACE) == 0)
        return;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system that cannot refuse the replacement itself.
        struct stat st;
        // lstat does not follow links, so even a dangling link under the new name counts as
        // existing.
        if (lstat(lpszNewName, &st) == 0)
            err = EEXIST;
        else if (rename(lpszOldName, lpszNewName) == 0)
            return;
        else
            err = errno;
    }
    DWORD dwError = err == EEXIST ? ERROR_ALREADY_EXISTS : afx_filepaths::ErrorFromErrno(err, lpszOldName);
    SetLastError(dwError);
    CFileException::ThrowOsError(static_cast<LONG>(dwError), lpszOldName);
}
