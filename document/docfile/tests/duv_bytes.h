// Small translation documents built byte by byte, as files of each version
// of the format lay them out.
#pragma once

#include <cstring>
#include <string>

#include "win/types.h"

class DuvBytes {
public:
    DuvBytes& F64(double d)
    {
        char b[8];
        std::memcpy(b, &d, 8);
        m_bytes.append(b, 8);
        return *this;
    }
    DuvBytes& U16(unsigned v) { return Int(v, 2); }
    DuvBytes& U32(unsigned long long v) { return Int(v, 4); }
    DuvBytes& Str(const std::string& s)
    {
        if (s.size() < 255)
            Int(s.size(), 1);
        else
            Int(0xFF, 1).Int(s.size(), 2);
        m_bytes += s;
        return *this;
    }
    // The UTF-16 archive form of the text core's strings (ASCII text only).
    DuvBytes& UStr(const std::string& s)
    {
        Int(0xFF, 1).Int(0xFFFE, 2).Int(s.size(), 1);
        for (char c : s)
            Int(static_cast<unsigned char>(c), 2);
        return *this;
    }
    DuvBytes& Font(char tag)
    {
        std::string f(60, '\0');
        f[0] = tag;
        m_bytes += f;
        return *this;
    }
    DuvBytes& Count(unsigned long long n)
    {
        if (n < 0xFFFF)
            return Int(n, 2);
        return Int(0xFFFF, 2).Int(n, 4);
    }
    DuvBytes& Segment(long para, unsigned flags, long tag, long seg, const std::string& text)
    {
        return U32(static_cast<unsigned>(para)).U32(flags).U32(static_cast<unsigned>(tag))
            .U32(static_cast<unsigned>(seg)).UStr(text);
    }
    DuvBytes& Data(unsigned words, unsigned alt, unsigned flags, double score)
    {
        return U32(words).U32(alt).U32(flags).F64(score);
    }
    DuvBytes& Raw(const std::string& s)
    {
        m_bytes += s;
        return *this;
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    DuvBytes& Int(unsigned long long v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string m_bytes;
};

// The header of a document of version v, up to and including the flags
// word, with the fields that version holds.
inline DuvBytes DuvHeader(double v, unsigned flags = 0x2)
{
    DuvBytes b;
    b.F64(v);
    if (v >= 0.11)
        b.U32(1).Str("lock");
    b.U32(1252).U32(1250).Str("EN-US").Str("PL");
    if (v >= 0.05)
        b.U32(1);
    b.Str("RTF").Str("c:\\src\\a.rtf");
    if (v >= 0.06)
        b.Str("20020101T120000Z");
    b.U32(2).U32(2).Font('S').Font('T');
    if (v > 0.02)
        b.U32(7);
    if (v >= 0.07)
        b.U32(3).U32(4);
    if (v >= 0.08)
        b.U32(1);
    if (v >= 0.09)
        b.U32(flags);
    return b;
}

// One list: a header item and two segments of text.
inline DuvBytes& AppendList(DuvBytes& b, const std::string& prefix)
{
    return b.Count(3)
        .Segment(0, 0x4, 0, 0, "<file>")
        .Segment(1, 0x20, 0, 1, prefix + " one")
        .Segment(1, 0x20, 0, 2, prefix + " two");
}

inline DuvBytes& AppendData(DuvBytes& b)
{
    return b.Count(4)
        .Data(0, 0, 0, 0.0)
        .Data(2, 2, 0x10010, 100.0)
        .Data(2, 2, 0x20, 75.0)
        .Data(0, 0, 0, 0.0);
}
