/*
 * Presents a document as one sequential file, whether a CDocFile or a CZFile can open it. Open
 * tries both kinds in an order set by the extension and keeps the one that succeeds, so at most
 * one inner pointer is set. InnerFile picks that object, and the remaining file operations are
 * forwarded to it. Close leaves the inner object allocated; the next Open or the destructor
 * deletes it.
 */
#include "textcore/ttdfile.h"

#include <cstring>
#include <strings.h>

#include "textcore/docfile.h"
#include "textcore/zfile.h"

IMPLEMENT_DYNAMIC(CTTDFile, CSequentialFile)

CTTDFile::CTTDFile(LPCSTR lpszEntryName, LPCSTR lpszMode)
    : m_pZFile(NULL), m_pDocFile(NULL), m_lpszEntryName(lpszEntryName), m_lpszMode(lpszMode)
{
}

CTTDFile::CTTDFile(LPCSTR lpszFileName, UINT nOpenFlags)
    : m_pZFile(NULL), m_pDocFile(NULL), m_lpszEntryName(NULL), m_lpszMode(NULL)
{
    CFileException error(CFileException::none, -1, NULL);
    BOOL bOpened = FALSE;
    try {
        bOpened = Open(lpszFileName, nOpenFlags, &error);
    } catch (...) {
        DeleteInnerFiles(); // no destructor runs for an object whose constructor raises
        throw;
    }
    if (!bOpened)
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CTTDFile::~CTTDFile()
{
    // A destructor cannot raise: a failed close of the inner file is dropped.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
    DeleteInnerFiles();
}

BOOL CTTDFile::IsWorkflowPath(LPCSTR lpszFileName)
{
    if (!lpszFileName)
        return FALSE;
    // Only the last extension of the file's own name counts.
    const char* name = lpszFileName;
    for (const char* p = lpszFileName; *p; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    // For "a.ttd/notes" the name is "notes", which has no extension, and "x.ttd.bak" yields
    // ".bak"; both give FALSE, while "x.TTD" matches.
    const char* extension = std::strrchr(name, '.');
    return extension && strcasecmp(extension, ".ttd") == 0;
}

CFile* CTTDFile::InnerFile() const
{
    if (m_pDocFile)
        return m_pDocFile;
    return m_pZFile;
}

void CTTDFile::DeleteInnerFiles()
{
    delete m_pDocFile;
    m_pDocFile = NULL;
    delete m_pZFile;
    m_pZFile = NULL;
}

// ---- opening -----------------------------------------------------------------

BOOL CTTDFile::TryDocFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException& error)
{
    // Stored in the member before Open runs, so that DeleteInnerFiles can still reach the object
    // if Open raises.
    m_pDocFile = new CDocFile(m_lpszEntryName, m_lpszMode);
    if (m_pDocFile->Open(lpszFileName, NULL, nOpenFlags, &error))
        return TRUE;
    delete m_pDocFile;
    m_pDocFile = NULL;
    return FALSE;
}

BOOL CTTDFile::TryZFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException& error)
{
    m_pZFile = new CZFile(m_lpszEntryName, m_lpszMode);
    if (m_pZFile->Open(lpszFileName, nOpenFlags, &error))
        return TRUE;
    delete m_pZFile;
    m_pZFile = NULL;
    return FALSE;
}

BOOL CTTDFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    DeleteInnerFiles();
    const BOOL bWorkflow = IsWorkflowPath(lpszFileName);
    // Both attempts write to this local object, so details are gathered even without pError, and
    // the second attempt can overwrite those of the first.
    CFileException error(CFileException::none, -1, NULL);
    try {
        // The order matters: when reading, CZFile can accept a file that is no container as gzip
        // or plain data, unless its mode starts with 'm'. A .ttd file is therefore offered to
        // CDocFile first.
        if (bWorkflow && TryDocFile(lpszFileName, nOpenFlags, error))
            return TRUE;
        if (TryZFile(lpszFileName, nOpenFlags, error))
            return TRUE;
        if (!bWorkflow && TryDocFile(lpszFileName, nOpenFlags, error))
            return TRUE;
    } catch (CFileException* e) {
        // A file exception of an inner file ends the attempts.
        error.m_cause = e->m_cause;
        error.m_lOsError = e->m_lOsError;
        error.m_strFileName = e->m_strFileName;
        // The fields are copied before this, since Delete may free the exception.
        e->Delete();
        DeleteInnerFiles();
        // Without pError a raised file error is raised again, whereas two attempts that merely
        // fail just return FALSE.
        if (!pError)
            AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
    if (pError) {
        pError->m_cause = error.m_cause;
        pError->m_lOsError = error.m_lOsError;
        pError->m_strFileName = error.m_strFileName;
    }
    return FALSE;
}

// ---- forwarded ---------------------------------------------------------------

UINT CTTDFile::Read(void* lpBuf, UINT nCount)
{
    // An empty read succeeds even when no inner file exists, because this test comes first.
    if (nCount == 0)
        return 0;
    CFile* pInner = InnerFile();
    if (!pInner)
        ThrowFileException();
    return pInner->Read(lpBuf, nCount);
}

void CTTDFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    CFile* pInner = InnerFile();
    if (!pInner)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    pInner->Write(lpBuf, nCount);
}

void CTTDFile::Flush()
{
    if (CFile* pInner = InnerFile())
        pInner->Flush();
}

void CTTDFile::Close()
{
    if (CFile* pInner = InnerFile())
        pInner->Close();
}

void CTTDFile::Abort()
{
    if (CFile* pInner = InnerFile())
        pInner->Abort();
}
