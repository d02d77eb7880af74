// CStdioFile: a CFile read and written through a C stream.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "afx/file.h"
#include "win/errors.h"

// Carries out a CFile's reads, writes and seeks through a C stream laid over the descriptor that
// CFile::Open obtains. Open gets the descriptor first and then wraps it with fdopen, so m_hFile
// and m_pStream refer to the same open file. The read, write and seek methods use m_pStream
// without testing it, so a successful Open or a constructor given a stream must come first.
// Failures are thrown as CFileException with errno translated to a Win32 code.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr UINT kNoHandle = static_cast<UINT>(CFile::hFileNull);

// Reads errno at the moment of the call, so the code reported is that of the last library call
// that set it.
LONG LastOsError() { return static_cast<LONG>(Win32ErrorFromErrno(errno)); }

// The stream's mode for the open flags. Writing without modeCreate, or with
// modeNoTruncate, appends, as the original run time does.
const char* StreamMode(UINT nOpenFlags)
{
    // The access mode is a value in the low two bits, not a set of flags, so it is compared whole.
    UINT access = nOpenFlags & 3;
    bool create = (nOpenFlags & CFile::modeCreate) != 0;
    bool keep = (nOpenFlags & CFile::modeNoTruncate) != 0;
    if (access == CFile::modeRead)
        return "r";
    if (access == CFile::modeWrite)
        return (create && !keep) ? "w" : "a";
    // fdopen does not truncate, even for "w" or "w+", so emptying the file is left to CFile::Open;
    // the mode only sets access and appending.
    if (!create)
        return "r+";
    return keep ? "a+" : "w+";
}

} // namespace

CStdioFile::CStdioFile() : m_pStream(NULL), m_bTextMode(TRUE) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream), m_bTextMode(TRUE)
{
    // Only the descriptor is copied here. m_bCloseOnDelete keeps the value the base constructor
    // gave it, and that decides whether the destructor closes the stream.
    m_hFile = pOpenStream != NULL ? static_cast<UINT>(fileno(pOpenStream)) : kNoHandle;
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL), m_bTextMode(TRUE)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != NULL && m_bCloseOnDelete) {
        // Close throws when the last buffered bytes cannot be written. An exception leaving a
        // destructor would end the program, so it is dropped here, and deleted because it was
        // thrown by pointer.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pException)
{
    m_pStream = NULL;
    // Text is the default, and only typeBinary turns it off. The flag affects nothing but the
    // "\r\n" handling in the two ReadString methods.
    m_bTextMode = !(nOpenFlags & typeBinary);
    if (!CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText), pException))
        return FALSE;

    m_pStream = fdopen(static_cast<int>(m_hFile), StreamMode(nOpenFlags));
    // errno is read before Abort, which could overwrite it.
    if (m_pStream == NULL) {
        if (pException != NULL) {
            pException->m_lOsError = LastOsError();
            pException->m_cause = CFileException::ErrnoToException(errno);
            pException->m_strFileName = lpszFileName;
        }
        // The base Abort is called by name because no stream exists yet: this class's own Abort
        // closes through m_pStream and would leave the descriptor open.
        CFile::Abort();
        return FALSE;
    }
    return TRUE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    // A short count alone means end of file, so ferror decides whether to throw. Clearing the flag
    // keeps a later read from reporting the same error again.
    size_t nRead = fread(lpBuf, 1, nCount, m_pStream);
    if (ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic, LastOsError(), m_strFileName);
    }
    return static_cast<UINT>(nRead);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    // Success only means the stream accepted the bytes. They may still sit in its buffer, so a
    // full disk can first show up in Flush or Close.
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::generic, LastOsError(), m_strFileName);
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (fputs(lpsz, m_pStream) == EOF)
        AfxThrowFileException(CFileException::diskFull, LastOsError(), m_strFileName);
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    // As fgets, with "\r\n" read as "\n" in text mode.
    UINT nRead = 0;
    // Keeps one place for the terminator: nMax 10 stores at most 9 characters. Adding to nRead
    // instead of subtracting from nMax keeps nMax 0 from wrapping round.
    while (nRead + 1 < nMax) {
        int ch = getc(m_pStream);
        if (ch == EOF)
            break;
        // Looks one character ahead. In "a\rb" the "\r" is kept and "b" is pushed back for the
        // next getc.
        if (ch == '\r' && m_bTextMode) {
            int next = getc(m_pStream);
            if (next == '\n')
                ch = '\n';
            else if (next != EOF)
                ungetc(next, m_pStream);
        }
        lpsz[nRead++] = static_cast<char>(ch);
        if (ch == '\n')
            break;
    }
    if (ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic, LastOsError(), m_strFileName);
    }
    // NULL means nothing was stored, and the buffer is left untouched. A last line without "\n" is
    // still returned as a line.
    if (nRead == 0)
        return NULL;
    lpsz[nRead] = '\0';
    return lpsz;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    char* line = NULL;
    size_t capacity = 0;
    ssize_t nRead = getline(&line, &capacity, m_pStream);
    // getline returns -1 for end of file and for errors alike, and may have allocated the buffer
    // even then.
    if (nRead < 0) {
        free(line);
        rString.Empty();
        if (ferror(m_pStream)) {
            clearerr(m_pStream);
            AfxThrowFileException(CFileException::generic, LastOsError(), m_strFileName);
        }
        return FALSE;
    }
    // Drop the line end: "\n", and "\r\n" in text mode.
    if (nRead > 0 && line[nRead - 1] == '\n') {
        // In text mode "ab\r\n" goes from 4 to 3 to 2 characters; in binary mode the "\r" stays.
        // The buffer overload, by contrast, keeps the "\n".
        --nRead;
        if (m_bTextMode && nRead > 0 && line[nRead - 1] == '\r')
            --nRead;
    }
    // The buffer comes from malloc and has no owner to free it if building the CString throws.
    try {
        rString = CString(line, static_cast<int>(nRead));
    } catch (...) {
        free(line);
        throw;
    }
    free(line);
    return TRUE;
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom)
{
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    if (fseek(m_pStream, lOff, whence) != 0)
        AfxThrowFileException(CFileException::badSeek, LastOsError(), m_strFileName);
    return static_cast<LONG>(ftell(m_pStream));
}

DWORD CStdioFile::GetPosition() const
{
    long pos = ftell(m_pStream);
    if (pos < 0)
        AfxThrowFileException(CFileException::invalidFile, LastOsError(), m_strFileName);
    return static_cast<DWORD>(pos);
}

DWORD CStdioFile::GetLength() const
{
    // Measures by seeking to the end, which also writes out buffered data so that it is counted.
    // The old position is saved here and restored below, or the next read would start at the end.
    long pos = ftell(m_pStream);
    if (pos < 0 || fseek(m_pStream, 0, SEEK_END) != 0)
        AfxThrowFileException(CFileException::invalidFile, LastOsError(), m_strFileName);
    long length = ftell(m_pStream);
    fseek(m_pStream, pos, SEEK_SET);
    return static_cast<DWORD>(length);
}

void CStdioFile::Flush()
{
    if (m_pStream != NULL && fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::diskFull, LastOsError(), m_strFileName);
}

void CStdioFile::Close()
{
    int nErr = 0;
    if (m_pStream != NULL)
        nErr = fclose(m_pStream); // closes the descriptor too
    // The members are reset before any throw, because fclose gives up the stream even when it
    // fails and a second close must not be tried.
    m_hFile = kNoHandle;
    m_bCloseOnDelete = FALSE;
    m_pStream = NULL;
    CString strFileName = m_strFileName;
    m_strFileName.Empty();
    if (nErr != 0)
        AfxThrowFileException(CFileException::diskFull, LastOsError(), strFileName);
}

void CStdioFile::Abort()
{
    // Unlike Close, this ignores the result of fclose and does not throw. A stream the object does
    // not own stays open for its owner.
    if (m_pStream != NULL && m_bCloseOnDelete)
        fclose(m_pStream);
    m_hFile = kNoHandle;
    m_pStream = NULL;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CStdioFile::Duplicate() const { AfxThrowNotSupportedException(); }

void CStdioFile::LockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }

void CStdioFile::UnlockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }
