/*
 * Reads or writes one stream that lies in a sub-storage of a compound file, and ends that work by
 * either committing or discarding it. Data passes straight to m_stream, while the two storage
 * pointers decide whether the object counts as usable. Close commits from the inside out when the
 * file was opened for writing; Abort lets the storages go without a commit.
 */
#include "textcore/docfile.h"

#include "storage/stgflags.h"

IMPLEMENT_DYNAMIC(CDocFile, CSequentialFile)

CDocFile::CDocFile(LPCSTR lpszEntryName, LPCSTR lpszMode)
    : m_nOpenFlags(0), m_pRootStorage(NULL), m_pSubStorage(NULL),
      m_strEntryName(lpszEntryName && *lpszEntryName ? lpszEntryName : "-"),
      m_bCreateAlways(lpszMode && lpszMode[0] == 'c')
{
}

CDocFile::CDocFile(LPCSTR lpszFileName, LPCSTR lpszSubStorage, UINT nOpenFlags)
    : m_nOpenFlags(0), m_pRootStorage(NULL), m_pSubStorage(NULL), m_strEntryName("-"), m_bCreateAlways(FALSE)
{
    CFileException error(CFileException::none, -1, NULL);
    if (!Open(lpszFileName, lpszSubStorage, nOpenFlags, &error)) {
        // No destructor runs for an object whose constructor raises.
        m_stream.Close();
        ReleaseStorages();
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

// Destruction commits what was written, just as Close does; to discard it, call Abort first.
CDocFile::~CDocFile()
{
    // A destructor cannot raise: a failed commit here is dropped.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

// All three parts are needed: a root that opened without its sub-storage or stream does not count
// as open.
BOOL CDocFile::IsOpen() const
{
    return m_pRootStorage && m_pSubStorage && m_stream.GetStream();
}

CString CDocFile::StreamName() const
{
    return m_strEntryName == "-" ? CString("Contents") : m_strEntryName;
}

// ---- what a sequential archive needs -----------------------------------------

UINT CDocFile::Read(void* lpBuf, UINT nCount)
{
    // After Abort the storages are gone, so a read gives 0, the same answer as at the end of the
    // data.
    if (nCount == 0 || !m_pRootStorage || !m_pSubStorage)
        return 0;
    return m_stream.Read(lpBuf, nCount);
}

void CDocFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0 || !m_pRootStorage || !m_pSubStorage)
        return;
    m_stream.Write(lpBuf, nCount);
}

void CDocFile::Flush()
{
    if (IsOpen())
        m_stream.Flush();
}

// ---- closing -----------------------------------------------------------------

void CDocFile::ReleaseStorages()
{
    // The child goes before its parent, and clearing each pointer makes a second call do nothing.
    if (m_pSubStorage) {
        m_pSubStorage->Release();
        m_pSubStorage = NULL;
    }
    if (m_pRootStorage) {
        m_pRootStorage->Release();
        m_pRootStorage = NULL;
    }
}

void CDocFile::Close()
{
    m_stream.Close();
    // The low two bits hold the access mode; 0 is reading, where there is nothing to commit.
    const bool bWriting = (m_nOpenFlags & 3) != 0;
    HRESULT hrCommit = S_OK;
    if (m_pSubStorage) {
        if (bWriting)
            hrCommit = m_pSubStorage->Commit(STGC_DEFAULT);
        m_pSubStorage->Release();
        m_pSubStorage = NULL;
    }
    // The root is transacted: only its commit puts the data into the file.
    if (m_pRootStorage) {
        if (bWriting)
            hrCommit = m_pRootStorage->Commit(STGC_DEFAULT);
        m_pRootStorage->Release();
        m_pRootStorage = NULL;
    }
    if (hrCommit != S_OK)
        ThrowFileException();
    m_hFile = static_cast<UINT>(hFileNull);
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// With both pointers cleared, a later Close finds nothing to commit.
void CDocFile::Abort()
{
    // Transacted changes are discarded; the stream goes at Close or destruction.
    ReleaseStorages();
    m_strFileName.Empty();
}
