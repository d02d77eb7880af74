// CZFile: reading, writing, closing and the operations a container entry
// does not support.
#include "textcore/zfile.h"

#include <cerrno>
#include <cstdio>

#include "afx/exceptions.h"
#include "textcore/zarchive.h"
#include "win/errors.h"

namespace {

// A gzip file that inflates past the containers' ceiling was made to
// exhaust memory; a file read byte for byte is as large as it is on disk.
bool InflatedPastCeiling(gzFile gz)
{
    return !gzdirect(gz) && static_cast<unsigned long long>(gztell(gz)) > ZStreamPlainCeiling();
}

// zlib's gzip reader takes a file that ends inside its compressed data for
// one still being written and quietly delivers what is there; here that is
// a damaged file. Returns the count, or -1 with the last error recorded.
int ReadGzip(gzFile gz, void* lpBuf, UINT nCount)
{
    const int n = gzread(gz, lpBuf, nCount);
    int errnum = Z_OK;
    gzerror(gz, &errnum);
    if (n >= 0 && errnum != Z_BUF_ERROR && !InflatedPastCeiling(gz))
        return n;
    if (errnum == Z_ERRNO)
        SetLastError(Win32ErrorFromErrno(errno));
    else
        SetLastError(ERROR_BAD_FORMAT);
    return -1;
}

} // namespace

DWORD CZFile::GetLastError() const { return ::GetLastError(); }

void CZFile::ThrowFileException() const
{
    const DWORD dwError = GetLastError();
    if (dwError == ERROR_SUCCESS)
        AfxThrowFileException(CFileException::generic, -1, m_strFileName);
    AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(dwError)),
                          static_cast<LONG>(dwError), m_strFileName);
}

UINT CZFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    int n;
    if (m_gzFile != NULL)
        n = ReadGzip(m_gzFile, lpBuf, nCount);
    else if (m_pReader != NULL)
        n = ZStreamRead(m_pReader, lpBuf, nCount);
    else
        ThrowFileException();
    if (n < 0)
        ThrowFileException();
    return static_cast<UINT>(n);
}

void CZFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    UINT nWritten;
    if (m_gzFile != NULL) {
        const int n = gzwrite(m_gzFile, lpBuf, nCount);
        nWritten = n > 0 ? static_cast<UINT>(n) : 0;
    } else if (m_pWriter != NULL) {
        const int r = ZStreamWrite(m_pWriter, lpBuf, nCount);
        // An entry the readers would refuse is not written at all.
        if (r == ZSTREAM_E_TOOLARGE)
            AfxThrowFileException(CFileException::generic, ERROR_NOT_ENOUGH_MEMORY, m_strFileName);
        nWritten = r == ZSTREAM_OK ? nCount : 0;
    } else {
        ThrowFileException();
    }
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LONG CZFile::Seek(LONG lOff, UINT nFrom)
{
    if (m_gzFile == NULL)
        return 0;
    if (nFrom == end)
        return -1;
    return static_cast<LONG>(gzseek(m_gzFile, lOff, nFrom == current ? SEEK_CUR : SEEK_SET));
}

DWORD CZFile::GetPosition() const
{
    if (m_gzFile == NULL)
        ThrowFileException();
    const z_off_t pos = gztell(m_gzFile);
    if (pos == -1)
        ThrowFileException();
    return static_cast<DWORD>(pos);
}

DWORD CZFile::GetLength() const { return 1; }

UINT CZFile::GetBufferPtr(UINT, UINT, void**, void**) { return 0; }

void CZFile::Flush()
{
    // A gzip handle only ever reads, so this raises in every state.
    if (m_gzFile == NULL || gzflush(m_gzFile, Z_FULL_FLUSH) != Z_OK)
        ThrowFileException();
}

void CZFile::Close()
{
    if (!HasHandle())
        return;
    BOOL bFailed = FALSE;
    if (m_gzFile != NULL) {
        bFailed = gzclose(m_gzFile) != Z_OK;
        m_gzFile = NULL;
    } else if (m_pWriter != NULL) {
        // A failure here keeps the writer: a later Close tries again, Abort drops it.
        if (ZStreamCloseEntry(m_pWriter) != ZSTREAM_OK)
            ThrowFileException();
        // ZStreamClose always frees the handle, also when putting the new
        // container in place raises.
        ZStream* z = m_pWriter;
        m_pWriter = NULL;
        bFailed = ZStreamClose(z) != ZSTREAM_OK;
    } else {
        ZStreamCloseRead(m_pReader);
        m_pReader = NULL;
    }
    if (bFailed)
        ThrowFileException();
    m_bCloseOnDelete = FALSE;
    m_hFile = static_cast<UINT>(hFileNull);
    m_strFileName.Empty();
}

void CZFile::Abort()
{
    try {
        if (m_gzFile != NULL)
            gzclose(m_gzFile);
        if (m_pWriter != NULL)
            ZStreamAbort(m_pWriter); // the old container stays as it was
        if (m_pReader != NULL)
            ZStreamCloseRead(m_pReader);
    } catch (CFileException* e) {
        e->Delete();
    }
    m_gzFile = NULL;
    m_pWriter = NULL;
    m_pReader = NULL;
    m_strFileName.Empty();
}

CFile* CZFile::Duplicate() const
{
    ThrowFileException();
    return NULL;
}

void CZFile::SetLength(DWORD) { ThrowFileException(); }

void CZFile::LockRange(DWORD, DWORD) { ThrowFileException(); }

void CZFile::UnlockRange(DWORD, DWORD) { ThrowFileException(); }
