// CStreamFile: the framework's file operations as IStream calls. Failures
// raise CFileException with the stream's HRESULT as the system error code.
#include "streamfile.h"

#include "afx/exceptions.h"

BOOL PrepareStream(IStream* stream)
{
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_DEFAULT)))
        return FALSE;
    // STATFLAG_DEFAULT asks for the name as well, and the caller has to free it. Only the success
    // of Stat matters here.
    CoTaskMemFree(stat.pwcsName);
    LARGE_INTEGER zero = {};
    return SUCCEEDED(stream->Seek(zero, STREAM_SEEK_SET, NULL));
}

// No reference is taken, so the caller must keep the stream alive while this object uses it.
CStreamFile::CStreamFile(IStream* pStream) : m_lpStream(pStream) {}

CStreamFile::~CStreamFile() { m_lpStream = NULL; }

void CStreamFile::ThrowStreamError(HRESULT hr) const
{
    // Only a full medium and denied access get their own cause; other failures stay generic and
    // are told apart by the HRESULT.
    int cause = CFileException::generic;
    if (hr == STG_E_MEDIUMFULL)
        cause = CFileException::diskFull;
    else if (hr == STG_E_ACCESSDENIED)
        cause = CFileException::accessDenied;
    AfxThrowFileException(cause, static_cast<LONG>(hr), m_strFileName);
}

DWORD CStreamFile::GetPosition() const
{
    LARGE_INTEGER move = {};
    ULARGE_INTEGER pos = {};
    // Moving by zero from the current place reports the position without changing it.
    HRESULT hr = m_lpStream->Seek(move, STREAM_SEEK_CUR, &pos);
    if (FAILED(hr))
        ThrowStreamError(hr);
    return static_cast<DWORD>(pos.QuadPart);
}

LONG CStreamFile::Seek(LONG lOff, UINT nFrom)
{
    LARGE_INTEGER move = {};
    move.QuadPart = lOff;
    // A value other than current or end counts as the beginning.
    DWORD origin = nFrom == current ? STREAM_SEEK_CUR : nFrom == end ? STREAM_SEEK_END : STREAM_SEEK_SET;
    ULARGE_INTEGER pos = {};
    HRESULT hr = m_lpStream->Seek(move, origin, &pos);
    if (FAILED(hr))
        ThrowStreamError(hr);
    return static_cast<LONG>(pos.QuadPart);
}

void CStreamFile::SetLength(DWORD dwNewLen)
{
    // SetSize does not move the stream's position, so this Seek is what leaves it at the new end.
    Seek(static_cast<LONG>(dwNewLen), begin);
    ULARGE_INTEGER size = {};
    size.QuadPart = dwNewLen;
    HRESULT hr = m_lpStream->SetSize(size);
    if (FAILED(hr))
        ThrowStreamError(hr);
}

DWORD CStreamFile::GetLength() const
{
    STATSTG stat = {};
    // No name is requested, so there is nothing to free, unlike in PrepareStream.
    HRESULT hr = m_lpStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        ThrowStreamError(hr);
    return static_cast<DWORD>(stat.cbSize.QuadPart);
}

UINT CStreamFile::Read(void* lpBuf, UINT nCount)
{
    ULONG nRead = 0;
    HRESULT hr = m_lpStream->Read(lpBuf, nCount, &nRead);
    if (FAILED(hr))
        ThrowStreamError(hr);
    return nRead;
}

void CStreamFile::Write(const void* lpBuf, UINT nCount)
{
    ULONG nWritten = 0;
    HRESULT hr = m_lpStream->Write(lpBuf, nCount, &nWritten);
    if (FAILED(hr))
        ThrowStreamError(hr);
    // A stream can report success yet take fewer bytes. No HRESULT describes that, hence -1 as the
    // system error.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CStreamFile::Abort() { m_lpStream = NULL; }

// The other operations use the pointer without testing it, so none of them may follow Close or
// Abort.
void CStreamFile::Close() { m_lpStream = NULL; }
