// CZFile: construction, opening an entry for writing or reading, and the
// gzip and plain-file fallback for reading.
#include "textcore/zfile.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "afx/exceptions.h"
#include "textcore/zarchive.h"
#include "win/errors.h"

IMPLEMENT_DYNAMIC(CZFile, CFile)

CZFile::CZFile() : CZFile(static_cast<const char*>(NULL), static_cast<const char*>(NULL)) {}

CZFile::CZFile(const char* pszEntry, const char* pszMode)
    : m_gzFile(NULL),
      m_pWriter(NULL),
      m_pReader(NULL),
      m_strEntry(pszEntry && *pszEntry ? pszEntry : ZSTREAM_DEFAULT_ENTRY),
      m_bNoFallback(pszMode && pszMode[0] == 'm'),
      m_bAlwaysCreate(pszMode && pszMode[0] == 'c'),
      m_nUncaughtAtOpen(0)
{
}

CZFile::CZFile(LPCSTR lpszFileName, UINT nOpenFlags) : CZFile()
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CZFile::~CZFile()
{
    if (!HasHandle())
        return;
    // Torn down by an exception, a writer must not finish half a document
    // over the old one: the entry is dropped and the old container stays.
    const bool bUnwinding = std::uncaught_exceptions() > m_nUncaughtAtOpen;
    if (m_bCloseOnDelete && !(bUnwinding && m_pWriter)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    Abort(); // whatever a failed Close left behind
}

BOOL CZFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    return OpenEntry(lpszFileName, nOpenFlags, NULL, pError);
}

BOOL CZFile::OpenStream(LPCSTR lpszName, UINT nOpenFlags, IStream* pStream, CFileException* pError)
{
    if (pStream == NULL)
        return FALSE;
    return OpenEntry(lpszName, nOpenFlags, pStream, pError);
}

BOOL CZFile::OpenEntry(LPCSTR lpszName, UINT nOpenFlags, IStream* pStream, CFileException* pError)
{
    // An entry still open is not given up behind its writer's back.
    if (HasHandle())
        return FALSE;
    nOpenFlags &= ~static_cast<UINT>(typeBinary);
    m_bCloseOnDelete = FALSE;
    m_hFile = static_cast<UINT>(hFileNull);
    m_strFileName = lpszName;
    const UINT access = nOpenFlags & 3;
    if (access == 3)
        return FALSE;

    if (access == modeRead)
        OpenReader(lpszName, pStream);
    else
        m_pWriter = OpenWriter(lpszName, nOpenFlags, pStream);

    if (!HasHandle()) {
        if (pError != NULL) {
            const DWORD dwError = GetLastError();
            pError->m_lOsError = static_cast<LONG>(dwError);
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(dwError));
            pError->m_strFileName = lpszName;
        }
        return FALSE;
    }
    m_nUncaughtAtOpen = std::uncaught_exceptions();
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

ZStream* CZFile::OpenWriter(LPCSTR lpszName, UINT nOpenFlags, IStream* pStream)
{
    auto open = [&](UINT flags) {
        return pStream ? ZStreamOpenStream(lpszName, pStream, flags) : ZStreamOpen(lpszName, flags);
    };
    ZStream* z;
    if (m_bAlwaysCreate) {
        z = open(nOpenFlags | modeCreate);
    } else if (m_strEntry == ZSTREAM_DEFAULT_ENTRY) {
        // An existing container keeps its other entries (the skeleton data
        // in front of the document); anything else is started afresh.
        z = open(nOpenFlags & ~static_cast<UINT>(modeCreate));
        if (z == NULL && (nOpenFlags & modeCreate))
            z = open(nOpenFlags);
    } else {
        z = open(nOpenFlags);
    }
    if (z == NULL)
        return NULL;

    int r;
    try {
        r = ZStreamOpenEntry(z, m_strEntry, 1);
    } catch (...) {
        ZStreamAbort(z);
        throw;
    }
    if (r != ZSTREAM_OK) {
        // The container is left exactly as it was.
        const DWORD dwError = GetLastError();
        ZStreamAbort(z);
        SetLastError(dwError);
        return NULL;
    }
    return z;
}

BOOL CZFile::OpenReader(LPCSTR lpszName, IStream* pStream)
{
    // A file that opens but is no container records nothing, which tells it
    // from one that cannot be opened (missing, locked by a writer ...).
    SetLastError(ERROR_SUCCESS);
    ZStream* z = pStream ? ZStreamOpenReadStream(lpszName, pStream) : ZStreamOpenRead(lpszName);
    if (z == NULL) {
        const BOOL bNoContainer = GetLastError() == ERROR_SUCCESS;
        // A container that cannot be opened now is not read as a plain file.
        if (!bNoContainer)
            return FALSE;
        if (m_bNoFallback) {
            SetLastError(ERROR_BAD_FORMAT);
            return FALSE;
        }
        errno = 0;
        m_gzFile = gzopen(lpszName, "rb9");
        if (m_gzFile == NULL)
            SetLastError(errno ? Win32ErrorFromErrno(errno) : ERROR_OPEN_FAILED);
        return m_gzFile != NULL;
    }
    if (ZStreamFindEntry(z, m_strEntry) != ZSTREAM_OK) {
        // No fallback: a container that lacks the entry or is damaged is not
        // read as a plain file.
        const DWORD dwError = GetLastError();
        ZStreamCloseRead(z);
        SetLastError(dwError);
        return FALSE;
    }
    m_pReader = z;
    return TRUE;
}
