/*
 * Wraps one IStream inside a storage and turns its HRESULTs into framework errors. CreateStream
 * and OpenStream first drop the stream held so far, then set m_lpStream and m_strStreamName
 * together; they report failure through FALSE and an optional CFileException. Read, Write and
 * Flush raise instead, and the name goes into the file exceptions they raise. Without a stream,
 * Read and Write raise an invalid handle error, while Flush does nothing.
 */
#include "textcore/docstream.h"

#include "storage/stgerr.h"
#include "storage_names.h"
#include "win/errors.h"

CDocStream::CDocStream() : m_lpStream(NULL)
{
}

CDocStream::~CDocStream()
{
    Close();
}

// Several codes share one cause, for example STG_E_DOCFILECORRUPT and STG_E_OLDFORMAT both give
// invalidFile, so callers also keep the HRESULT as the system error.
int CDocStream::StorageErrorToCause(HRESULT hr)
{
    switch (hr) {
    case STG_E_FILENOTFOUND:
        return CFileException::fileNotFound;
    case STG_E_PATHNOTFOUND:
        return CFileException::badPath;
    case STG_E_TOOMANYOPENFILES:
        return CFileException::tooManyOpenFiles;
    case STG_E_ACCESSDENIED:
    case STG_E_DISKISWRITEPROTECTED:
        return CFileException::accessDenied;
    case STG_E_INVALIDHANDLE:
    case STG_E_INVALIDHEADER:
    case STG_E_INVALIDNAME:
    case STG_E_DOCFILECORRUPT:
    case STG_E_OLDFORMAT:
        return CFileException::invalidFile;
    case STG_E_NOMOREFILES:
        return CFileException::directoryFull;
    case STG_E_SEEKERROR:
        return CFileException::badSeek;
    case STG_E_READFAULT:
    case STG_E_WRITEFAULT:
        return CFileException::hardIO;
    case STG_E_SHAREVIOLATION:
        return CFileException::sharingViolation;
    case STG_E_LOCKVIOLATION:
        return CFileException::lockViolation;
    case STG_E_MEDIUMFULL:
        return CFileException::diskFull;
    default:
        return CFileException::generic;
    }
}

void CDocStream::ThrowStorageError(HRESULT hr) const
{
    // Memory shortage leaves as a memory exception, which a handler for CFileException alone does
    // not catch. Failed() makes no such distinction: while opening, the same code is reported as a
    // generic file error.
    if (hr == STG_E_INSUFFICIENTMEMORY || hr == E_OUTOFMEMORY)
        AfxThrowMemoryException();
    AfxThrowFileException(StorageErrorToCause(hr), static_cast<LONG>(hr), m_strStreamName);
}

namespace {

// The constant FALSE lets the open methods return this call directly. With a null pError the
// details are lost and only FALSE remains.
BOOL Failed(HRESULT hr, LPCSTR lpszStreamName, CFileException* pError)
{
    if (pError) {
        pError->m_cause = CDocStream::StorageErrorToCause(hr);
        pError->m_lOsError = static_cast<LONG>(hr);
        pError->m_strFileName = lpszStreamName;
    }
    return FALSE;
}

} // namespace

BOOL CDocStream::CreateStream(IStorage* pStorage, LPCSTR lpszStreamName, DWORD grfMode, CFileException* pError)
{
    Close();
    const std::u16string name = docfile_detail::AnsiToWide(lpszStreamName);
    const HRESULT hr = pStorage->CreateStream(name.c_str(), grfMode, 0, 0, &m_lpStream);
    if (FAILED(hr)) {
        // Keeps Close from releasing whatever a failed call may have left in the pointer.
        m_lpStream = NULL;
        return Failed(hr, lpszStreamName, pError);
    }
    m_strStreamName = lpszStreamName;
    return TRUE;
}

BOOL CDocStream::OpenStream(IStorage* pStorage, LPCSTR lpszStreamName, DWORD grfMode, CFileException* pError)
{
    Close();
    const std::u16string name = docfile_detail::AnsiToWide(lpszStreamName);
    const HRESULT hr = pStorage->OpenStream(name.c_str(), NULL, grfMode, 0, &m_lpStream);
    if (FAILED(hr)) {
        m_lpStream = NULL;
        return Failed(hr, lpszStreamName, pError);
    }
    m_strStreamName = lpszStreamName;
    return TRUE;
}

UINT CDocStream::Read(void* lpBuf, UINT nCount)
{
    if (!m_lpStream)
        ThrowStorageError(STG_E_INVALIDHANDLE);
    ULONG nRead = 0;
    const HRESULT hr = m_lpStream->Read(lpBuf, nCount, &nRead);
    // Reaching the end is no failure: the caller gets a count below nCount, or 0.
    if (FAILED(hr))
        ThrowStorageError(hr);
    return nRead;
}

void CDocStream::Write(const void* lpBuf, UINT nCount)
{
    if (!m_lpStream)
        ThrowStorageError(STG_E_INVALIDHANDLE);
    ULONG nWritten = 0;
    const HRESULT hr = m_lpStream->Write(lpBuf, nCount, &nWritten);
    if (FAILED(hr))
        ThrowStorageError(hr);
    // A short write without an error code means the medium is full.
    if (nWritten != nCount)
        ThrowStorageError(STG_E_MEDIUMFULL);
}

void CDocStream::Flush()
{
    if (!m_lpStream)
        return;
    const HRESULT hr = m_lpStream->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        ThrowStorageError(hr);
}

void CDocStream::Close()
{
    if (m_lpStream) {
        m_lpStream->Release();
        // Clearing the pointer prevents a second Release when the destructor runs after an
        // explicit Close.
        m_lpStream = NULL;
    }
    m_strStreamName.Empty();
}
