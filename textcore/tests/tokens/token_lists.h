// Sources for token streams in the tests, and a readable picture of a
// stream's tokens: "Hello,|world." in UTF-8.
#pragma once

#include "textcore/delimsets.h"
#include "textcore/segitemlist.h"
#include "textcore/segment.h"
#include "textcore/segtok.h"

#include <initializer_list>
#include <string>

// Each UTF-16 unit is encoded by itself, so a surrogate pair comes out as two three-byte groups:
// D83D DE00 gives ED A0 BD ED B8 80. Expected text with such pairs must therefore go through
// Utf8Literal, which encodes the same way.
inline std::string Utf8(const WCHAR* text, int length)
{
    std::string out;
    for (int i = 0; i < length; ++i) {
        unsigned c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes hold eleven bits: U+00E9 gives C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes hold sixteen bits, enough for any single unit: U+20AC gives E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Uses the stored length, so zero units inside the string are kept, whereas Utf8Literal ends at
// the first one.
inline std::string Utf8(const CUString& text)
{
    return Utf8(text, text.GetLength());
}

inline std::string Utf8Literal(const char16_t* text)
{
    return Utf8(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

// Walks the stream to its end: the tokens joined by '|'.
inline std::string TakeTokens(CSegTok& tok)
{
    std::string out;
    // The current token is taken before the first Next, so the picture starts where the stream
    // stands, a joined token included. Afterwards the stream is at its end and a second call
    // returns an empty string.
    for (bool first = true; !tok.IsEOF(); tok.Next(), first = false) {
        if (!first)
            out += '|';
        out += Utf8(tok.m_strToken);
    }
    return out;
}

struct Item {
    LONG nSegNum;
    DWORD dwFlags;
    const char16_t* text;
};

constexpr DWORD kText = SEG_TEXT;
constexpr DWORD kBold = SEG_BOLD;
constexpr DWORD kBoldEnd = SEG_BOLD | SEG_CLOSING;

class SegmentList : public CList<CSegment, CSegment&> {
public:
    SegmentList(std::initializer_list<Item> items)
    {
        for (const Item& item : items)
            Add(item);
    }
    POSITION Add(const Item& item)
    {
        // The list takes its elements by non-const reference, so a temporary would not bind and a
        // named object is needed.
        CSegment seg;
        seg.m_nSegNum = item.nSegNum;
        seg.m_dwFlags = item.dwFlags;
        seg.m_strText = item.text;
        return AddTail(seg);
    }
};

// One text item in segment 1.
inline void SetText(SegmentList& list, const char16_t* text)
{
    // Positions taken from the list before this call are no longer valid after it.
    list.RemoveAll();
    list.Add({1, kText, text});
}

class StringList : public CList<CUString, CUString&> {
public:
    StringList(std::initializer_list<const char16_t*> strings)
    {
        for (const char16_t* s : strings) {
            CUString str(s);
            AddTail(str);
        }
    }
};

// Streams as every caller of the suite builds them.
inline CSegTok* NewStream(StringList& strings, long codePage = 0, const char* language = "")
{
    // The caller owns the stream. With the default empty language no character classes are used,
    // so Chinese and Japanese text is not cut into single characters.
    return new CSegTok(&strings, g_szSeps, g_szPunct, codePage, CString(language));
}
