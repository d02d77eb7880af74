#include "openfilehandle.h"

#include "afx/exceptions.h"
#include "afx/file.h"

COpenFileHandle::COpenFileHandle() = default;

COpenFileHandle::~COpenFileHandle()
{
    Release();
}

BOOL COpenFileHandle::Hold(const char* pszPath)
{
    Release();
    auto pFile = std::make_unique<CFile>();
    // Only a file that is there is held: holding never leaves an empty
    // file behind where a save failed or a file was removed.
    if (!pFile->Open(pszPath, CFile::modeRead | CFile::shareExclusive))
        return FALSE;
    m_pFile = std::move(pFile);
    m_path = pszPath;
    return TRUE;
}

void COpenFileHandle::Release()
{
    if (m_pFile == nullptr)
        return;
    try {
        m_pFile->Close();
    } catch (CException* e) {
        e->Delete();
    }
    m_pFile.reset();
    m_path.clear();
}

BOOL COpenFileHandle::IsHolding(const char* pszPath) const
{
    return m_pFile != nullptr && pszPath != nullptr && m_path == pszPath;
}

BOOL COpenFileHandle::IsHeldElsewhere(const char* pszPath)
{
    CFile probe;
    CFileException error;
    if (probe.Open(pszPath, CFile::modeRead | CFile::shareDenyNone, &error)) {
        probe.Close();
        return FALSE;
    }
    return error.m_cause == CFileException::sharingViolation;
}
