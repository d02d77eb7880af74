/*
 * Keeps the bytes of a COM stream in a string, with one position that reads, writes and seeks
 * share. Seeking beyond the end is allowed, and a write there fills the gap with zero bytes.
 * SetSize leaves the position where it was.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstring>

HRESULT MemoryStream::QueryInterface(REFIID, void** ppv)
{
    *ppv = NULL;
    return E_NOINTERFACE;
}

HRESULT MemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    // Past the end the subtraction would wrap round, hence the test first; such a read succeeds
    // with a count of 0.
    const size_t n = pos < data.size() ? std::min<size_t>(cb, data.size() - pos) : 0;
    std::memcpy(pv, data.data() + pos, n);
    pos += n;
    if (pcbRead)
        *pcbRead = static_cast<ULONG>(n);
    return S_OK;
}

HRESULT MemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (pos + cb > data.size())
        data.resize(pos + cb);
    std::memcpy(data.data() + pos, pv, cb);
    pos += cb;
    if (pcbWritten)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPos)
{
    long long base = origin == STREAM_SEEK_CUR ? static_cast<long long>(pos)
                     : origin == STREAM_SEEK_END ? static_cast<long long>(data.size())
                                                 : 0;
    // A refused move leaves the position unchanged.
    if (base + move.QuadPart < 0)
        return STG_E_INVALIDFUNCTION;
    pos = static_cast<size_t>(base + move.QuadPart);
    if (pNewPos)
        pNewPos->QuadPart = pos;
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER size)
{
    data.resize(static_cast<size_t>(size.QuadPart));
    return S_OK;
}

HRESULT MemoryStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    if (failStat)
        return STG_E_ACCESSDENIED;
    *pstatstg = STATSTG{};
    pstatstg->cbSize.QuadPart = data.size();
    if (!(grfStatFlag & STATFLAG_NONAME)) {
        // Room for one character and the terminator; by COM's rules the caller frees it.
        pstatstg->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(2 * sizeof(OLECHAR)));
        pstatstg->pwcsName[0] = u's';
        pstatstg->pwcsName[1] = 0;
    }
    return S_OK;
}
