/*
 * Decodes little-endian numbers, counts and strings from a buffer held in memory. The readers
 * share one position: the fixed-size ones ask Need first and move on only when enough bytes are
 * left, and otherwise an archive exception leaves. Counts and strings are built from these reads,
 * and string lists from both.
 */
#include "sklstream.h"

#include <cstring>

#include "afx/exceptions.h"
#include "textcore/zefconv.h"

void CSklStream::Need(size_t n) const
{
    if (n > Left())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strPath);
}

size_t CSklStream::ReadSome(void* out, size_t n)
{
    n = std::min(n, Left());
    if (n == 0) // an empty stream has no bytes to copy from
        return 0;
    std::memcpy(out, m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

BYTE CSklStream::ReadByte()
{
    Need(1);
    return m_bytes[m_pos++];
}

WORD CSklStream::ReadWord()
{
    Need(2);
    const WORD w = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return w;
}

DWORD CSklStream::ReadDword()
{
    Need(4);
    DWORD d = 0;
    for (int i = 3; i >= 0; --i)
        d = (d << 8) | m_bytes[m_pos + i];
    m_pos += 4;
    return d;
}

double CSklStream::ReadDouble()
{
    Need(8);
    unsigned long long bits = 0;
    // Runs from the highest byte down, so the result does not depend on the machine's byte order
    // until the bits are copied into the double.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | m_bytes[m_pos + i];
    m_pos += 8;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

DWORD CSklStream::ReadCount(size_t minBytes)
{
    DWORD count = ReadWord();
    if (count == 0xFFFF)
        count = ReadDword();
    // Each entry takes bytes of its own: more entries than bytes cannot be.
    if (minBytes > 0 && count > Left() / minBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strPath);
    return count;
}

CString CSklStream::ReadString()
{
    bool wide = false;
    DWORD length = 0;
    for (;;) {
        length = ReadByte();
        if (length < 0xFF)
            break;
        length = ReadWord();
        // The mark counts once; a second 0xFFFE is taken as a length of 65534.
        if (length == 0xFFFE && !wide) {
            // UTF-16 units follow, with a length of the same form.
            wide = true;
            continue;
        }
        if (length == 0xFFFF)
            length = ReadDword();
        break;
    }
    // Widened before doubling, so a 64-bit size_t holds twice any DWORD.
    const size_t bytes = wide ? static_cast<size_t>(length) * 2 : length;
    Need(bytes);
    const BYTE* p = m_bytes.data() + m_pos;
    m_pos += bytes;
    if (!wide)
        return CString(reinterpret_cast<const char*>(p), static_cast<int>(length));
    std::u16string units(length, u'\0');
    for (DWORD i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    if (length == 0)
        return CString();
    // The first call measures, the second fills.
    const int n = zefWideCharToMultiByte(0, 0, units.data(), static_cast<int>(length), NULL, 0, NULL, NULL);
    if (n <= 0)
        return CString();
    std::string out(static_cast<size_t>(n), '\0');
    zefWideCharToMultiByte(0, 0, units.data(), static_cast<int>(length), out.data(), n, NULL, NULL);
    return CString(out.data(), n);
}

void CSklStream::ReadStringList(CStringList& list)
{
    const DWORD count = ReadCount(1);
    for (DWORD i = 0; i < count; ++i)
        list.AddTail(ReadString());
}
