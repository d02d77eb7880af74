// Opening the stream of a CDocFile: the root storage, one sub-storage and
// the data stream, for reading or for writing.
#include <string>

#include "com/ole_exceptions.h"
#include "storage/stgapi.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "storage_names.h"
#include "textcore/docfile.h"

using docfile_detail::EditorToWide;
using docfile_detail::GetFirstElement;

namespace {

// A writer works on a transacted copy of the file and keeps other writers out.
constexpr DWORD kRootForWriting = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
constexpr DWORD kNewRootForWriting = kRootForWriting | STGM_CREATE;
constexpr DWORD kChildForWriting = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kNewStreamForWriting = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// A reader asks for read access only, so read-only files open too.
constexpr DWORD kRootForReading = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kChildForReading = STGM_READ | STGM_SHARE_EXCLUSIVE;

} // namespace

BOOL CDocFile::Open(LPCSTR lpszFileName, LPCSTR lpszSubStorage, UINT nOpenFlags, CFileException* pError)
{
    // Storages left from an earlier open are given back, not leaked.
    m_stream.Close();
    ReleaseStorages();
    m_bCloseOnDelete = FALSE;
    m_hFile = static_cast<UINT>(hFileNull);
    m_strFileName = lpszFileName;
    m_nOpenFlags = nOpenFlags;

    const UINT nAccess = nOpenFlags & 3;
    if (nAccess == 3)
        return FALSE;
    const std::u16string fileName = EditorToWide(lpszFileName);
    if (nAccess == 0) {
        if (!OpenForReading(fileName.c_str(), lpszSubStorage, pError))
            return FALSE;
    } else {
        OpenForWriting(fileName.c_str(), lpszSubStorage);
    }
    m_bCloseOnDelete = IsOpen();
    return m_bCloseOnDelete;
}

void CDocFile::OpenForWriting(const WCHAR* pwcsFileName, LPCSTR lpszSubStorage)
{
    if (m_bCreateAlways) {
        StgCreateDocfile(pwcsFileName, kNewRootForWriting, 0, &m_pRootStorage);
    } else {
        const HRESULT hrKind = StgIsStorageFile(pwcsFileName);
        if (hrKind == S_OK)
            StgOpenStorage(pwcsFileName, NULL, kRootForWriting, NULL, 0, &m_pRootStorage);
        else if (hrKind == STG_E_FILENOTFOUND)
            StgCreateDocfile(pwcsFileName, kNewRootForWriting, 0, &m_pRootStorage);
        else // exists but is no compound file, or cannot be looked at
            AfxThrowOleException(OLE_E_CANTCONVERT);
    }
    if (!m_pRootStorage)
        return;
    OpenSubStorageForWriting(lpszSubStorage);
    if (m_pSubStorage && !m_stream.CreateStream(m_pSubStorage, StreamName(), kNewStreamForWriting)) {
        m_pSubStorage->Release();
        m_pSubStorage = NULL;
    }
}

// The sub-storage is opened where it exists and made only where nothing of
// that name is: writing one stream keeps the other streams of the document.
void CDocFile::OpenSubStorageForWriting(LPCSTR lpszSubStorage)
{
    std::u16string name;
    if (lpszSubStorage) {
        name = EditorToWide(lpszSubStorage);
    } else {
        const docfile_detail::FirstElement first = GetFirstElement(m_pRootStorage);
        if (!first.found || first.type != STGTY_STORAGE)
            return;
        name = first.name;
    }
    HRESULT hr = m_pRootStorage->OpenStorage(name.c_str(), NULL, kChildForWriting, NULL, 0, &m_pSubStorage);
    if (hr == STG_E_FILENOTFOUND && lpszSubStorage) // without STGM_CREATE: a stream of that name stays
        hr = m_pRootStorage->CreateStorage(name.c_str(), kChildForWriting, 0, 0, &m_pSubStorage);
    if (FAILED(hr))
        m_pSubStorage = NULL;
}

BOOL CDocFile::OpenForReading(const WCHAR* pwcsFileName, LPCSTR lpszSubStorage, CFileException* pError)
{
    if (StgIsStorageFile(pwcsFileName) == S_FALSE)
        return FALSE;
    if (FAILED(StgOpenStorage(pwcsFileName, NULL, kRootForReading, NULL, 0, &m_pRootStorage))) {
        m_pRootStorage = NULL;
        if (pError) {
            pError->m_lOsError = static_cast<LONG>(GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    OpenSubStorageForReading(lpszSubStorage);
    // Reading with a mode beginning with 'c' reads the named stream as well.
    if (m_pSubStorage)
        m_stream.OpenStream(m_pSubStorage, StreamName(), kChildForReading);
    return TRUE;
}

void CDocFile::OpenSubStorageForReading(LPCSTR lpszSubStorage)
{
    std::u16string name;
    if (lpszSubStorage) {
        name = EditorToWide(lpszSubStorage);
    } else {
        const docfile_detail::FirstElement first = GetFirstElement(m_pRootStorage);
        if (!first.found)
            return;
        name = first.name;
    }
    if (FAILED(m_pRootStorage->OpenStorage(name.c_str(), NULL, kChildForReading, NULL, 0, &m_pSubStorage)))
        m_pSubStorage = NULL;
}
