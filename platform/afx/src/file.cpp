// CFile over a POSIX file descriptor.
#include "afx/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/share_locks.h"
#include "file_paths.h"
#include "win/errors.h"

// Puts the CFile interface on top of POSIX descriptors, with Windows-style sharing rules and error
// codes. Open checks the flags, opens the descriptor, claims the share and only then truncates.
// The other operations work on m_hFile and turn a failing system call into a CFileException,
// recording the thread's last error on the way. m_bCloseOnDelete tells whether the destructor
// closes the descriptor: Open sets it, while a handle passed to the constructor is left to its
// owner.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// m_hFile is unsigned, so the null value is cast once here for the comparisons to agree.
constexpr UINT kNoHandle = static_cast<UINT>(CFile::hFileNull);

int Descriptor(UINT hFile) { return static_cast<int>(hFile); }

// Sets the thread's last error as the original's file calls do and returns it.
DWORD RecordError(DWORD dwError)
{
    SetLastError(dwError);
    return dwError;
}

// Splits the open flags into what this opener does and what it denies others. modeRead with
// shareDenyWrite gives read and denyWrite; modeReadWrite with shareExclusive gives all four.
winshare::ShareRequest ShareOf(UINT nOpenFlags)
{
    winshare::ShareRequest request = {};
    UINT access = nOpenFlags & 3;
    request.read = access != CFile::modeWrite;
    request.write = access != CFile::modeRead;
    switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite:
        request.denyWrite = true;
        break;
    case CFile::shareDenyRead:
        request.denyRead = true;
        break;
    case CFile::shareDenyNone:
        break;
    default: // shareCompat and shareExclusive
        request.denyRead = request.denyWrite = true;
        break;
    }
    return request;
}

// Opens the descriptor with the sharing rules applied. Returns -1 with the
// thread's last error set on failure.
int OpenDescriptor(LPCSTR lpszFileName, UINT nOpenFlags)
{
    // Close-on-exec keeps the descriptor from leaking into programs started later.
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case CFile::modeRead: flags |= O_RDONLY; break;
    case CFile::modeWrite: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
    }
    // O_TRUNC is left out on purpose, because truncating has to wait until the share is granted.
    if (nOpenFlags & CFile::modeCreate)
        flags |= O_CREAT;

    int fd;
    // A signal can interrupt the call before the file is open, so it is simply repeated.
    do {
        fd = open(lpszFileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        RecordError(afx_filepaths::ErrorFromErrno(errno, lpszFileName));
        return -1;
    }
    struct stat st;
    // POSIX lets a directory be opened for reading, so it has to be turned away here.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        RecordError(ERROR_ACCESS_DENIED);
        return -1;
    }
    DWORD dwShare = winshare::AcquireShare(fd, ShareOf(nOpenFlags));
    if (dwShare != ERROR_SUCCESS) {
        close(fd);
        RecordError(dwShare);
        return -1;
    }
    // Truncate only once the file is ours: a refused open leaves it whole.
    bool truncate = (nOpenFlags & CFile::modeCreate) && !(nOpenFlags & CFile::modeNoTruncate);
    if (truncate && ftruncate(fd, 0) != 0) {
        // Saved before close, which may overwrite errno.
        int err = errno;
        close(fd);
        RecordError(Win32ErrorFromErrno(err));
        return -1;
    }
    return fd;
}

} // namespace

CFile::CFile() : m_hFile(kNoHandle), m_bCloseOnDelete(FALSE) {}

// Wraps a descriptor opened elsewhere. The destructor will not close it, but an explicit Close
// does.
CFile::CFile(int hFile) : m_hFile(static_cast<UINT>(hFile)), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(kNoHandle), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != kNoHandle && m_bCloseOnDelete) {
        // An exception must not leave a destructor, so a failing close is dropped here. Call Close
        // directly to learn of such errors.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

// Returns FALSE instead of throwing and fills pException, if given, with cause, system error and
// name.
BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pException)
{
    nOpenFlags &= ~static_cast<UINT>(typeBinary);
    m_bCloseOnDelete = FALSE;
    m_hFile = kNoHandle;
    m_strFileName.Empty();

    // Access bits 3 and unknown sharing values are refused without details.
    if ((nOpenFlags & 3) == 3 || (nOpenFlags & 0x70) > shareDenyNone)
        return FALSE;

    // The full path is kept for later use, while the file is opened by the name as given.
    m_strFileName = afx_filepaths::FullPath(lpszFileName);
    int fd = OpenDescriptor(lpszFileName, nOpenFlags);
    if (fd < 0) {
        if (pException != NULL) {
            pException->m_lOsError = static_cast<LONG>(GetLastError());
            pException->m_cause = CFileException::OsErrorToException(pException->m_lOsError);
            // Errors name the file as the caller gave it.
            pException->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = static_cast<UINT>(fd);
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

CFile* CFile::Duplicate() const
{
    // Both descriptors refer to one open file and share its position, so reading or seeking
    // through one moves the other too.
    int fd = fcntl(Descriptor(m_hFile), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
    CFile* pFile = new CFile(fd);
    pFile->m_bCloseOnDelete = m_bCloseOnDelete;
    pFile->m_strFileName = m_strFileName;
    return pFile;
}

// May return fewer bytes than asked for without that being an error; 0 for a nonzero count means
// the end of the file.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    ssize_t nRead;
    do {
        nRead = read(Descriptor(m_hFile), lpBuf, nCount);
    } while (nRead < 0 && errno == EINTR);
    if (nRead < 0)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
    return static_cast<UINT>(nRead);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    const char* p = static_cast<const char*>(lpBuf);
    // write may take only part of the data. If 6 of 10 bytes go out, p moves on by 6 and the loop
    // goes round for the other 4.
    while (nCount > 0) {
        ssize_t nWritten = write(Descriptor(m_hFile), p, nCount);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten < 0)
            CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
        // No progress without an error is reported as a full disk, since repeating the call could
        // loop forever.
        if (nWritten == 0)
            AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
        p += nWritten;
        nCount -= static_cast<UINT>(nWritten);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // Any value other than current and end counts from the beginning.
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    off_t pos = lseek(Descriptor(m_hFile), lOff, whence);
    if (pos < 0) {
        // A position before the start is refused as on the original.
        DWORD dwError = errno == EINVAL ? ERROR_NEGATIVE_SEEK : Win32ErrorFromErrno(errno);
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(dwError)), m_strFileName);
    }
    return static_cast<LONG>(pos);
}

DWORD CFile::GetPosition() const
{
    // Seeking by 0 from the current place reports the position without moving it.
    off_t pos = lseek(Descriptor(m_hFile), 0, SEEK_CUR);
    if (pos < 0)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
    return static_cast<DWORD>(pos);
}

DWORD CFile::SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }

void CFile::SeekToBegin() { Seek(0, begin); }

DWORD CFile::GetLength() const
{
    struct stat st;
    if (fstat(Descriptor(m_hFile), &st) != 0)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
    return static_cast<DWORD>(st.st_size);
}

void CFile::SetLength(DWORD dwNewLen)
{
    // The position ends up at the new length, as a side effect callers will notice. ftruncate then
    // cuts the file there or extends it with zero bytes.
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (ftruncate(Descriptor(m_hFile), static_cast<off_t>(dwNewLen)) != 0)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
}

void CFile::LockRange(DWORD dwPos, DWORD dwCount)
{
    // The lock functions return a Win32 code directly, so errno is not consulted.
    DWORD dwError = winshare::LockRange(Descriptor(m_hFile), dwPos, dwCount);
    if (dwError != ERROR_SUCCESS)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(dwError)), m_strFileName);
}

void CFile::UnlockRange(DWORD dwPos, DWORD dwCount)
{
    DWORD dwError = winshare::UnlockRange(Descriptor(m_hFile), dwPos, dwCount);
    if (dwError != ERROR_SUCCESS)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(dwError)), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile == kNoHandle)
        return;
    // Descriptors of pipes and devices cannot be synchronised; nothing to do.
    if (fsync(Descriptor(m_hFile)) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(errno))), m_strFileName);
}

void CFile::Close()
{
    bool bError = false;
    int err = 0;
    // An interrupted close is not repeated: on Linux the descriptor is already released, and its
    // number may by then belong to another file.
    if (m_hFile != kNoHandle && close(Descriptor(m_hFile)) != 0 && errno != EINTR) {
        bError = true;
        err = errno;
    }
    // The object is reset before anything is thrown, so it counts as closed even after an error
    // and the destructor will not close the number again. The name is copied first because the
    // message needs it.
    m_hFile = kNoHandle;
    m_bCloseOnDelete = FALSE;
    CString strFileName = m_strFileName;
    m_strFileName.Empty();
    if (bError)
        CFileException::ThrowOsError(static_cast<LONG>(RecordError(Win32ErrorFromErrno(err))), strFileName);
}

void CFile::Abort()
{
    if (m_hFile != kNoHandle) {
        // The result is ignored, so unlike Close this reports no error.
        close(Descriptor(m_hFile));
        m_hFile = kNoHandle;
    }
    m_strFileName.Empty();
}

// Returning 0 tells callers that this file offers no buffer for direct access.
UINT CFile::GetBufferPtr(UINT, UINT, void**, void**) { return 0; }

// ---- names ------------------------------------------------------------------

CString CFile::GetFileName() const { return afx_filepaths::NameOf(m_strFileName); }

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int nDot = name.ReverseFind('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A dot in first place is part of the
    // name, so ".profile" stays whole.
    return nDot > 0 ? name.Left(nDot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the stored name, which later error messages use; the open descriptor and the file
// on disk are untouched.
void CFile::SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }
