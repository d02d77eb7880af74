// Segment lists for the tests, built from one line per item, and a compact
// picture of a list to compare against.
#pragma once

#include "textcore/segment.h"

#include <initializer_list>
#include <string>
#include <vector>

struct ItemLayout {
    LONG nSegNum;
    DWORD dwFlags;
    const char16_t* text = u"";
};

// Appends the items with the list's own AddTail and returns their positions
// in order.
template <typename List>
std::vector<POSITION> BuildList(List& list, std::initializer_list<ItemLayout> items)
{
    std::vector<POSITION> positions;
    for (const ItemLayout& desc : items) {
        CSegment seg;
        seg.m_nSegNum = desc.nSegNum;
        seg.m_dwFlags = desc.dwFlags;
        seg.m_strText = desc.text;
        positions.push_back(list.AddTail(seg));
    }
    return positions;
}

// "segnum:text" of every item, separated by blanks.
template <typename List>
std::string Picture(List& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = list.GetNext(pos);
        if (!out.empty())
            out += ' ';
        out += std::to_string(seg.m_nSegNum) + ':';
        const WCHAR* text = seg.m_strText;
        for (int i = 0; i < seg.m_strText.GetLength(); ++i)
            out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    }
    return out;
}

// Index of pos in positions, or -1 for NULL (and -2 for an unknown one).
inline int IndexOf(const std::vector<POSITION>& positions, POSITION pos)
{
    if (pos == NULL)
        return -1;
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] == pos)
            return static_cast<int>(i);
    return -2;
}
