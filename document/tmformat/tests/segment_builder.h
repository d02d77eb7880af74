// Segment lists for the TM string tests, one line per item, and a compact
// picture of a list to compare against.
#pragma once

#include "document/tmformat.h"
#include "textcore/segflags.h"

#include <initializer_list>
#include <string>

// Turns one-line item descriptions into segment lists and renders a list back as a short string,
// so a test states input and expectation side by side. Text, Open and Close make items, Fill
// appends them as segments, and Picture walks the finished list, passing text through Narrow.
struct Item {
    DWORD flags;
    LONG tagId = 0;
    const char16_t* text = u"";
    LONG segNum = 1;
};

inline Item Text(const char16_t* text, DWORD extra = 0)
{
    return {SEG_TEXT | extra, 0, text};
}

inline Item Open(LONG tagId, const char16_t* text = u"<x>")
{
    return {0, tagId, text};
}

inline Item Close(LONG tagId, const char16_t* text = u"</x>")
{
    return {SEG_CLOSING, tagId, text};
}

inline void Fill(CSegmentList& list, std::initializer_list<Item> items)
{
    for (const Item& it : items) {
        CSegment seg;
        seg.m_nPara = 1;
        // Items default to segment number 1, so a list forms one segment unless a test gives other
        // numbers.
        seg.m_nSegNum = it.segNum;
        seg.m_dwFlags = it.flags;
        seg.m_nTagId = it.tagId;
        seg.m_strText = it.text;
        list.AddTail(seg);
    }
}

inline std::string Narrow(const CUString& s)
{
    std::string out;
    const WCHAR* p = s;
    // Works per UTF-16 unit: each unit from 0x80 up becomes one '?', so U+2028 prints as "?".
    for (int i = 0; i < s.GetLength(); ++i)
        out += p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
    return out;
}

// "[text]" for text items, "<id>" "</id>" "<id/>" for tags, "{B}" "{/B}"
// for simple formatting.
inline std::string Picture(CSegmentList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& s = list.GetNext(pos);
        // Tested first, so formatting flags on a text item never show in the picture.
        if (s.m_dwFlags & SEG_TEXT) {
            out += "[" + Narrow(s.m_strText) + "]";
            continue;
        }
        const bool closing = (s.m_dwFlags & SEG_CLOSING) != 0;
        // Braces need tag id 0; a bold item with an id prints as a numbered tag.
        if (s.m_nTagId == 0 && (s.m_dwFlags & (SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE))) {
            const char letter = (s.m_dwFlags & SEG_ITALIC) ? 'I' : (s.m_dwFlags & SEG_UNDERLINE) ? 'U' : 'B';
            out += std::string(closing ? "{/" : "{") + letter + "}";
            continue;
        }
        out += std::string(closing ? "</" : "<") + std::to_string(s.m_nTagId)
            + ((s.m_dwFlags & SEG_STANDALONE) ? "/>" : ">");
    }
    return out;
}
