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
    if (!pFile->Open(pszPath, CFile::modeRead | CFile::shareExclusive | CFile::modeCreate | CFile::modeNoTruncate))
        return FALSE;
    m_pFile = std::move(pFile);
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
