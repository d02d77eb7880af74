// CMemFile: a file in one block of memory that grows in steps.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "afx/file.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL),
      m_bAutoDelete(TRUE)
{
}

// The caller keeps ownership of lpBuffer, since m_bAutoDelete stays FALSE and Close then only
// drops the pointer.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL), m_bAutoDelete(FALSE)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

// The derived part of the object is already gone here, so Close and Free run as CMemFile's own
// versions. A derived class with its own Free must call Close in its own destructor.
CMemFile::~CMemFile()
{
    if (m_lpBuffer != NULL)
        Close();
}

// Overwrites the current pointer without freeing it, so Close or Detach an earlier block first.
// With nGrowBytes above 0 the buffer must suit Realloc, because GrowFile may resize or move it;
// the caller's pointer is then stale.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // A fixed buffer is the whole file; a growing one starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// Hands the block to the caller, who must free it. The growth step stays, so a later Write can
// start a new block.
BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = NULL;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    return lpBuffer;
}

BYTE* CMemFile::Alloc(DWORD nBytes) { return static_cast<BYTE*>(malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, DWORD nBytes) { return static_cast<BYTE*>(realloc(lpMem, nBytes)); }

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, UINT nBytes)
{
    return static_cast<BYTE*>(memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem) { free(lpMem); }

// Raises the capacity only: m_nFileSize stays and the new bytes are not cleared, which is why
// SetLength and Write zero the gap themselves.
void CMemFile::GrowFile(DWORD dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException(); // a fixed buffer cannot grow
    // Whole steps of m_nGrowBytes, as many as the new length needs.
    unsigned long long nNewBufferSize = m_nBufferSize;
    // Rounds up to whole steps: from 1024 bytes with a step of 1024, a length of 2500 needs (1476
    // + 1023) / 1024 = 2 steps, giving 3072 bytes.
    unsigned long long nSteps = (dwNewLen - m_nBufferSize + m_nGrowBytes - 1ULL) / m_nGrowBytes;
    nNewBufferSize += nSteps * m_nGrowBytes;
    if (nNewBufferSize > 0xFFFFFFFFULL)
        AfxThrowMemoryException();
    BYTE* lpNew = m_lpBuffer == NULL ? Alloc(static_cast<DWORD>(nNewBufferSize))
                                     : Realloc(m_lpBuffer, static_cast<DWORD>(nNewBufferSize));
    if (lpNew == NULL)
        AfxThrowMemoryException();
    // Stored only after the check: a failed realloc leaves the old block in place, so the file
    // keeps its contents when the exception is thrown.
    m_lpBuffer = lpNew;
    m_nBufferSize = static_cast<DWORD>(nNewBufferSize);
}

DWORD CMemFile::GetLength() const { return m_nFileSize; }

DWORD CMemFile::GetPosition() const { return m_nPosition; }

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    // A 64-bit sum lets a move before the start show up as negative instead of wrapping. Positions
    // past the end are allowed; the file grows only with the next Write.
    long long lNewPos = m_nPosition;
    if (nFrom == begin)
        lNewPos = lOff;
    else if (nFrom == current)
        lNewPos += lOff;
    else if (nFrom == end)
        lNewPos = static_cast<long long>(m_nFileSize) + lOff;
    else
        return -1;
    if (lNewPos < 0 || lNewPos > 0xFFFFFFFFLL)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<DWORD>(lNewPos);
    return static_cast<LONG>(m_nPosition);
}

void CMemFile::SetLength(DWORD dwNewLen)
{
    // Growth comes first, because the zero fill below needs the capacity. Shrinking keeps the
    // buffer and only pulls the position back to the new end.
    if (dwNewLen > m_nBufferSize)
        GrowFile(dwNewLen);
    if (dwNewLen > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    if (dwNewLen < m_nPosition)
        m_nPosition = dwNewLen;
    m_nFileSize = dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Besides ending the read, this keeps the unsigned subtraction below from wrapping when the
    // position lies past the end.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    UINT nRead = static_cast<UINT>(std::min<DWORD>(nCount, m_nFileSize - m_nPosition));
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Must come before the 32-bit sums below, which rely on the new end fitting a DWORD.
    if (static_cast<unsigned long long>(m_nPosition) + nCount > 0xFFFFFFFFULL)
        AfxThrowMemoryException();
    if (m_nPosition + nCount > m_nBufferSize)
        GrowFile(m_nPosition + nCount);
    // A write beyond the end leaves zeros in the gap.
    if (m_nPosition > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition += nCount;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

void CMemFile::Abort() { Close(); }

void CMemFile::Flush() {}

// Also clears the growth step, so a Write after Close throws a memory exception instead of
// starting a new block.
void CMemFile::Close()
{
    m_nGrowBytes = 0;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    if (m_lpBuffer != NULL && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = NULL;
}

// Gives an archive direct access to the memory. A write takes two calls: bufferWrite returns a
// window without moving the position, and bufferCommit then advances it by the bytes really
// written. A read takes one call, which advances at once.
UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax)
{
    if (nCommand == bufferCheck)
        return 1; // archives may use this memory directly
    if (nCommand == bufferCommit) {
        // An archive wrote nCount bytes at the position.
        m_nPosition += nCount;
        if (m_nPosition > m_nFileSize)
            m_nFileSize = m_nPosition;
        return 0;
    }
    if (nCommand == bufferWrite && static_cast<unsigned long long>(m_nPosition) + nCount > m_nBufferSize) {
        if (static_cast<unsigned long long>(m_nPosition) + nCount > 0xFFFFFFFFULL)
            AfxThrowMemoryException();
        // Has to happen before lpStart is computed, since growing may move the block.
        GrowFile(m_nPosition + nCount);
    }
    BYTE* lpStart = m_lpBuffer + m_nPosition;
    BYTE* lpMax;
    if (nCommand == bufferWrite) {
        lpMax = m_lpBuffer + std::min<unsigned long long>(m_nBufferSize, 0ULL + m_nPosition + nCount);
    } else {
        // Reading hands out the window and moves past it.
        if (m_nPosition >= m_nFileSize)
            lpMax = lpStart;
        else
            lpMax = m_lpBuffer + std::min<unsigned long long>(m_nFileSize, 0ULL + m_nPosition + nCount);
        // With 100 bytes in the file, the position at 90 and nCount 20, the window holds 10 bytes
        // and the position becomes 100.
        m_nPosition += static_cast<DWORD>(lpMax - lpStart);
    }
    if (ppBufStart != NULL)
        *ppBufStart = lpStart;
    if (ppBufMax != NULL)
        *ppBufMax = lpMax;
    return static_cast<UINT>(lpMax - lpStart);
}

CFile* CMemFile::Duplicate() const { AfxThrowNotSupportedException(); }

void CMemFile::LockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }

void CMemFile::UnlockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }
