// CArchive's buffer over the file: raw bytes, primitives, counts and lines.
#include "afx/archive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "afx/exceptions.h"
#include "afx/file.h"
#include "archive_maps.h"

namespace {

// Moves bytes between callers and a CFile through a window bounded by m_lpBufStart, m_lpBufCur and
// m_lpBufMax. When loading, the bytes from current to max are unread; when storing, those from
// start to current await writing. The window is either a buffer filled and emptied with Read and
// Write, or in direct mode the file's own memory, obtained through GetBufferPtr. Primitives,
// counts and lines all rest on this window, with FillBuffer and Flush renewing it. Storing needs
// Close or Flush before the data is sure to have reached the file.
constexpr int kMinBufSize = 128;

} // namespace

// A buffer smaller than 128 bytes is refused, and the caller's memory with it, so a primitive
// always fits in an empty buffer. The file is asked for direct access only when no caller's buffer
// is in use.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(NULL), m_nMapCount(1), m_nObjectSchema(static_cast<UINT>(-1)), m_nMode(static_cast<BOOL>(nMode)),
      m_bUserBuf(TRUE), m_nBufSize(nBufSize), m_pFile(pFile), m_lpBufCur(NULL), m_lpBufMax(NULL),
      m_lpBufStart(NULL), m_bDirectBuffer(FALSE)
{
    m_strFileName = m_pFile->GetFilePath();
    if (nBufSize < kMinBufSize) {
        nBufSize = kMinBufSize;
        lpBuf = NULL;
    }
    m_nBufSize = nBufSize;
    m_lpBufStart = static_cast<BYTE*>(lpBuf);
    if (lpBuf == NULL) {
        // In direct mode the three pointers stay NULL, so the first transfer finds no room and
        // fetches a window. m_bUserBuf stays TRUE, which keeps Abort from deleting the file's
        // memory.
        m_bDirectBuffer = m_pFile->GetBufferPtr(CFile::bufferCheck) != 0;
        if (!m_bDirectBuffer) {
            m_lpBufStart = new BYTE[m_nBufSize];
            m_bUserBuf = FALSE;
        }
    }
    if (!m_bDirectBuffer) {
        // Loading starts with an empty buffer, storing with an empty one to fill.
        m_lpBufMax = m_lpBufStart + m_nBufSize;
        m_lpBufCur = IsLoading() ? m_lpBufMax : m_lpBufStart;
    }
}

CArchive::~CArchive()
{
    if (m_pFile != NULL && !(m_nMode & bNoFlushOnDelete)) {
        // An exception must not leave a destructor, so a failed final flush is dropped here.
        // Callers who need to know about it call Close themselves.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    Abort();
}

void CArchive::Close()
{
    if (m_pFile == NULL)
        return;
    if (IsStoring() && m_bDirectBuffer) {
        // Hand the written bytes to the file without asking for more room.
        if (m_lpBufCur != m_lpBufStart)
            m_pFile->GetBufferPtr(CFile::bufferCommit, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
        m_lpBufCur = m_lpBufStart;
    } else {
        Flush();
    }
    // The CFile is only let go, not closed; it belongs to the caller. The buffer remains until
    // Abort.
    m_pFile = NULL;
}

// Drops the buffer without writing what it holds. Setting m_bUserBuf makes a second call, such as
// the destructor's, skip the delete.
void CArchive::Abort()
{
    if (!m_bUserBuf) {
        delete[] m_lpBufStart;
        m_bUserBuf = TRUE;
    }
    m_lpBufStart = m_lpBufCur = m_lpBufMax = NULL;
    m_pFile = NULL;
    m_pMaps.reset();
}

// When loading, the file position is put back to where the reader has got to: with 128 bytes
// buffered and 100 consumed, the file seeks back 28. When storing, the pending bytes go out and
// the window is empty again.
void CArchive::Flush()
{
    if (m_pFile == NULL)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    if (IsLoading()) {
        // Give the unread bytes back to the file.
        if (m_lpBufMax != m_lpBufCur)
            m_pFile->Seek(-static_cast<LONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax;
        return;
    }
    if (!m_bDirectBuffer) {
        if (m_lpBufCur != m_lpBufStart)
            m_pFile->Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
    } else {
        if (m_lpBufCur != m_lpBufStart)
            m_pFile->GetBufferPtr(CFile::bufferCommit, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
        // Asks for the next stretch of the file's memory to write into; the file sets both the
        // start and the end of the window.
        m_pFile->GetBufferPtr(CFile::bufferWrite, m_nBufSize, reinterpret_cast<void**>(&m_lpBufStart),
                              reinterpret_cast<void**>(&m_lpBufMax));
    }
    m_lpBufCur = m_lpBufStart;
}

// For an ordinary buffer this says only that the buffer is used up, not that the file has ended.
// In direct loading mode it fetches the next window, so TRUE there means that no more data came.
BOOL CArchive::IsBufferEmpty() const
{
    if (m_lpBufCur != m_lpBufMax)
        return FALSE;
    if (!m_bDirectBuffer || !IsLoading() || m_pFile == NULL)
        return TRUE;
    // The file's own memory: look at its next window.
    auto* self = const_cast<CArchive*>(this);
    self->m_pFile->GetBufferPtr(CFile::bufferRead, m_nBufSize, reinterpret_cast<void**>(&self->m_lpBufStart),
                                reinterpret_cast<void**>(&self->m_lpBufMax));
    self->m_lpBufCur = self->m_lpBufStart;
    return m_lpBufCur == m_lpBufMax;
}

void CArchive::EnsureStoring()
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

void CArchive::EnsureLoading()
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

// Makes nBytesNeeded bytes available beyond those still unread, or throws endOfFile. The unread
// bytes stay in front, so the caller sees one contiguous run. The total must fit in the buffer.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    EnsureLoading();
    if (m_pFile == NULL)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    UINT nUnused = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    // Reading a 4-byte number with 1 byte left asks for 3, so the total is 4. The sum is made in
    // 64 bits so that it cannot wrap.
    unsigned long long nTotalNeeded = 0ULL + nBytesNeeded + nUnused;
    if (!m_bDirectBuffer) {
        if (nUnused > 0 && m_lpBufCur != m_lpBufStart)
            memmove(m_lpBufStart, m_lpBufCur, nUnused);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + nUnused;
        // Fill the whole buffer if the file allows, but stop once enough is there.
        UINT nRoom = static_cast<UINT>(m_nBufSize) - nUnused;
        // A single Read may return fewer bytes than asked, so it is repeated until the total is
        // there or the file ends.
        while (nRoom > 0 && static_cast<unsigned long long>(m_lpBufMax - m_lpBufCur) < nTotalNeeded) {
            UINT nRead = m_pFile->Read(m_lpBufMax, nRoom);
            if (nRead == 0)
                break;
            m_lpBufMax += nRead;
            nRoom -= nRead;
        }
    } else {
        // The window cannot be extended in place, so the file steps back over the unread bytes and
        // they open the new window.
        if (nUnused != 0)
            m_pFile->Seek(-static_cast<LONG>(nUnused), CFile::current);
        m_pFile->GetBufferPtr(CFile::bufferRead, m_nBufSize, reinterpret_cast<void**>(&m_lpBufStart),
                              reinterpret_cast<void**>(&m_lpBufMax));
        m_lpBufCur = m_lpBufStart;
    }
    if (static_cast<unsigned long long>(m_lpBufMax - m_lpBufCur) < nTotalNeeded)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// Returns the bytes delivered, which is less than nMax only when the data ended; unlike FillBuffer
// it does not throw for that. With a 128-byte buffer holding 10 bytes, a request for 300 takes
// those 10, reads 256 straight into the caller's memory and takes the last 34 from a refilled
// buffer.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (nMax == 0)
        return 0;
    EnsureLoading();
    BYTE* pOut = static_cast<BYTE*>(lpBuf);
    UINT nLeft = nMax;

    // What the buffer holds first.
    UINT nTemp = std::min<UINT>(nLeft, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
    if (nTemp > 0) {
        memcpy(pOut, m_lpBufCur, nTemp);
        m_lpBufCur += nTemp;
        pOut += nTemp;
        nLeft -= nTemp;
    }
    if (nLeft == 0)
        return nMax;
    if (m_pFile == NULL)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);

    // Whole buffer-sized chunks straight from the file.
    UINT nChunk = nLeft - nLeft % static_cast<UINT>(m_nBufSize);
    UINT nRead = 0;
    while (nRead < nChunk) {
        UINT n = m_pFile->Read(pOut + nRead, nChunk - nRead);
        if (n == 0)
            break;
        nRead += n;
    }
    pOut += nRead;
    nLeft -= nRead;
    if (nRead < nChunk)
        return nMax - nLeft; // the data ended

    // Refill the buffer and take the rest from it.
    if (nLeft > 0) {
        if (!m_bDirectBuffer) {
            UINT nGot = 0;
            // Each read offers all the remaining room, but the loop ends once the caller's share
            // is there; anything beyond it stays buffered for the next call.
            while (nGot < nLeft) {
                UINT n = m_pFile->Read(m_lpBufStart + nGot, static_cast<UINT>(m_nBufSize) - nGot);
                if (n == 0)
                    break;
                nGot += n;
            }
            m_lpBufCur = m_lpBufStart;
            m_lpBufMax = m_lpBufStart + nGot;
        } else {
            m_pFile->GetBufferPtr(CFile::bufferRead, m_nBufSize, reinterpret_cast<void**>(&m_lpBufStart),
                                  reinterpret_cast<void**>(&m_lpBufMax));
            m_lpBufCur = m_lpBufStart;
        }
        nTemp = std::min<UINT>(nLeft, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        if (nTemp > 0) {
            memcpy(pOut, m_lpBufCur, nTemp);
            m_lpBufCur += nTemp;
            nLeft -= nTemp;
        }
    }
    return nMax - nLeft;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (nMax == 0)
        return;
    EnsureStoring();
    const BYTE* pIn = static_cast<const BYTE*>(lpBuf);

    UINT nTemp = std::min<UINT>(nMax, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
    if (nTemp > 0) {
        memcpy(m_lpBufCur, pIn, nTemp);
        m_lpBufCur += nTemp;
        pIn += nTemp;
        nMax -= nTemp;
    }
    if (nMax == 0)
        return;

    // The bytes already buffered must reach the file before the chunk that bypasses the buffer, or
    // the order would be lost.
    Flush();
    // Whole buffer-sized chunks straight to the file, the rest into the buffer.
    nTemp = nMax - nMax % static_cast<UINT>(m_nBufSize);
    if (nTemp > 0) {
        m_pFile->Write(pIn, nTemp);
        pIn += nTemp;
        nMax -= nTemp;
        // The direct write moved the file on, so the window that Flush obtained no longer lies
        // where the next bytes belong.
        if (m_bDirectBuffer) {
            m_pFile->GetBufferPtr(CFile::bufferWrite, m_nBufSize, reinterpret_cast<void**>(&m_lpBufStart),
                                  reinterpret_cast<void**>(&m_lpBufMax));
            m_lpBufCur = m_lpBufStart;
        }
    }
    if (nMax > 0) {
        memcpy(m_lpBufCur, pIn, nMax);
        m_lpBufCur += nMax;
    }
}

// ---- primitives, little-endian whatever the machine ---------------------------

template <typename T>
void CArchive::WriteLittleEndian(T value)
{
    // The mode is checked first because the bytes are put into the window without going through
    // Write.
    EnsureStoring();
    if (static_cast<size_t>(m_lpBufMax - m_lpBufCur) < sizeof(T))
        Flush();
    // The lowest byte goes first: 0x1234 as 16 bits is stored as 34 12.
    for (size_t i = 0; i < sizeof(T); ++i)
        m_lpBufCur[i] = static_cast<BYTE>(value >> (8 * i));
    m_lpBufCur += sizeof(T);
}

template <typename T>
T CArchive::ReadLittleEndian()
{
    EnsureLoading();
    size_t nAvailable = static_cast<size_t>(m_lpBufMax - m_lpBufCur);
    // FillBuffer counts beyond what is unread, so only the shortfall is passed.
    if (nAvailable < sizeof(T))
        FillBuffer(static_cast<UINT>(sizeof(T) - nAvailable));
    T value = 0;
    // The byte is widened to T before the shift, since shifting an int by 32 or more is undefined.
    // The outer cast narrows the result again for 8 and 16 bits, where the shift is done in int.
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(m_lpBufCur[i]) << (8 * i));
    m_lpBufCur += sizeof(T);
    return value;
}

// Integers pass through the unsigned type of their width, so the file format depends on the width
// alone and the shifts never meet a sign. -1 as an int is stored as FF FF FF FF, and the matching
// operator>> casts it back.
CArchive& CArchive::operator<<(BYTE by) { WriteLittleEndian<uint8_t>(by); return *this; }
CArchive& CArchive::operator<<(WORD w) { WriteLittleEndian<uint16_t>(w); return *this; }
CArchive& CArchive::operator<<(int i) { WriteLittleEndian<uint32_t>(static_cast<uint32_t>(i)); return *this; }
CArchive& CArchive::operator<<(unsigned u) { WriteLittleEndian<uint32_t>(u); return *this; }
CArchive& CArchive::operator<<(short w) { WriteLittleEndian<uint16_t>(static_cast<uint16_t>(w)); return *this; }
CArchive& CArchive::operator<<(char ch) { WriteLittleEndian<uint8_t>(static_cast<uint8_t>(ch)); return *this; }
CArchive& CArchive::operator<<(LONGLONG dwdw) { WriteLittleEndian<uint64_t>(static_cast<uint64_t>(dwdw)); return *this; }
CArchive& CArchive::operator<<(ULONGLONG dwdw) { WriteLittleEndian<uint64_t>(dwdw); return *this; }

// The bit pattern is stored, not a converted number: 1.0f is 0x3F800000 and is written as 00 00 80
// 3F. memcpy is the permitted way to view a float's bits.
CArchive& CArchive::operator<<(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    WriteLittleEndian<uint32_t>(bits);
    return *this;
}

CArchive& CArchive::operator<<(double d)
{
    uint64_t bits;
    memcpy(&bits, &d, sizeof bits);
    WriteLittleEndian<uint64_t>(bits);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by) { by = ReadLittleEndian<uint8_t>(); return *this; }
CArchive& CArchive::operator>>(WORD& w) { w = ReadLittleEndian<uint16_t>(); return *this; }
CArchive& CArchive::operator>>(int& i) { i = static_cast<int>(ReadLittleEndian<uint32_t>()); return *this; }
CArchive& CArchive::operator>>(unsigned& u) { u = ReadLittleEndian<uint32_t>(); return *this; }
CArchive& CArchive::operator>>(short& w) { w = static_cast<short>(ReadLittleEndian<uint16_t>()); return *this; }
CArchive& CArchive::operator>>(char& ch) { ch = static_cast<char>(ReadLittleEndian<uint8_t>()); return *this; }
CArchive& CArchive::operator>>(LONGLONG& dwdw) { dwdw = static_cast<LONGLONG>(ReadLittleEndian<uint64_t>()); return *this; }
CArchive& CArchive::operator>>(ULONGLONG& dwdw) { dwdw = ReadLittleEndian<uint64_t>(); return *this; }

CArchive& CArchive::operator>>(bool& b)
{
    // Takes one byte, and any nonzero value counts as true.
    b = ReadLittleEndian<uint8_t>() != 0;
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    uint32_t bits = ReadLittleEndian<uint32_t>();
    memcpy(&f, &bits, sizeof f);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    uint64_t bits = ReadLittleEndian<uint64_t>();
    memcpy(&d, &bits, sizeof d);
    return *this;
}

// ---- what is left ---------------------------------------------------------------

ULONGLONG CArchive::GetBytesLeft() const
{
    // Bytes waiting to be stored are not bytes left to read, so they count as 0.
    const ULONGLONG nBuffered = IsLoading() ? static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur) : 0;
    if (m_pFile == NULL)
        return nBuffered;
    // Other files (containers, streams, document files) may not know their
    // length, or report a stand-in.
    const CRuntimeClass* pClass = m_pFile->GetRuntimeClass();
    // The class is compared exactly; a class derived from CFile also gets the unknown answer.
    if (pClass != RUNTIME_CLASS(CFile) && pClass != RUNTIME_CLASS(CMemFile))
        return unknownBytesLeft;
    try {
        const ULONGLONG nLength = m_pFile->GetLength();
        const ULONGLONG nPosition = m_pFile->GetPosition();
        // The file's position is already past the buffered bytes, so they are added: length 1000,
        // position 128 and 100 unread give 972. A position beyond the end counts as 0, as the
        // unsigned subtraction would wrap.
        return nBuffered + (nLength > nPosition ? nLength - nPosition : 0);
    } catch (CException* e) {
        // A pipe or device: no length to go by.
        e->Delete();
        return unknownBytesLeft;
    }
}

// Lets a caller reject a count from the data before allocating for it. An unknown length passes,
// so the later read must still detect the end.
void CArchive::CheckBytesLeft(ULONGLONG nBytes) const
{
    // What the buffer holds needs no look at the file.
    if (IsLoading() && nBytes <= static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur))
        return;
    const ULONGLONG nLeft = GetBytesLeft();
    if (nLeft != unknownBytesLeft && nBytes > nLeft)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// Replaces the contents of out with exactly nBytes bytes or throws endOfFile, in which case out
// may hold a part of them.
void CArchive::ReadBytes(std::string& out, ULONGLONG nBytes)
{
    // Up to the first piece the bytes are read as asked: no more memory than
    // that is at stake, and ordinary texts cost no look at the file.
    constexpr size_t kFirstPiece = 64 * 1024;
    out.clear();
    if (nBytes > kFirstPiece)
        CheckBytesLeft(nBytes);
    if (nBytes > out.max_size())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    const bool bKnown = nBytes <= kFirstPiece || GetBytesLeft() != unknownBytesLeft;
    while (out.size() < nBytes) {
        const size_t nHave = out.size();
        const size_t nWanted = static_cast<size_t>(nBytes) - nHave;
        // With an unknown length the string grows only as data arrives, so a huge false count
        // fails before much memory is taken. The pieces double the total after the first: 200 KB
        // is read as 64, 64 and 72 KB.
        size_t nPiece = bKnown ? nWanted : std::min(nWanted, std::max(kFirstPiece, nHave));
        // Read takes its size as a UINT, so larger pieces are split.
        nPiece = std::min<size_t>(nPiece, UINT_MAX);
        out.resize(nHave + nPiece);
        if (Read(out.data() + nHave, static_cast<UINT>(nPiece)) != nPiece)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    }
}

// ---- counts -------------------------------------------------------------------

DWORD CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    // 0xFFFF is not a count but the mark that a 32-bit count follows.
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

void CArchive::WriteCount(DWORD dwCount)
{
    // 65535 itself needs the long form because its 16-bit value is the mark. 65534 takes 2 bytes,
    // FE FF; 65535 takes 6, FF FF FF FF 00 00.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << dwCount;
    }
}

// ---- text lines -----------------------------------------------------------------

void CArchive::WriteString(LPCSTR lpsz)
{
    // Neither a terminator nor a line end is written; the caller supplies "\n" where ReadString is
    // to stop.
    if (lpsz != NULL)
        Write(lpsz, static_cast<UINT>(strlen(lpsz)));
}

namespace {

// Reads one character; false at the end of the data.
bool ReadChar(CArchive& ar, char& ch)
{
    try {
        ar >> ch;
        return true;
    } catch (CArchiveException* e) {
        // Only the end of the data becomes false; other causes go on to the caller with the
        // exception object still alive.
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        return false;
    }
}

} // namespace

// Stores at most nMax characters plus a terminator, so lpsz needs room for nMax + 1. The line feed
// is consumed but not stored.
LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax)
{
    UINT nRead = 0;
    bool bLineEnd = false;
    bool bAny = false;
    char ch;
    while (nRead < nMax && ReadChar(*this, ch)) {
        bAny = true;
        if (ch == '\n') {
            bLineEnd = true;
            break;
        }
        lpsz[nRead++] = ch;
    }
    // NULL means the data had already ended; a blank line returns an empty string instead. With
    // nMax 0 nothing is read and the result is empty too.
    if (!bAny && nMax > 0)
        return NULL;
    // A carriage return is dropped only when a line feed followed it; one at the end of the data
    // or at the length limit is kept as text.
    if (bLineEnd && nRead > 0 && lpsz[nRead - 1] == '\r')
        --nRead;
    lpsz[nRead] = '\0';
    return lpsz;
}

BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    bool bLineEnd = false;
    bool bAny = false;
    char ch;
    while (ReadChar(*this, ch)) {
        bAny = true;
        if (ch == '\n') {
            bLineEnd = true;
            break;
        }
        line += ch;
    }
    if (bLineEnd && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), static_cast<int>(line.size()));
    // TRUE for a blank line and for a last line without a line feed, so a loop over the lines ends
    // only when nothing was left to read.
    return bAny;
}
