// Shared pieces of the two OpenTag writers.
#pragma once

#include "exchange/otfdocument.h"
#include "exchange/otfwriter.h"
#include "textcore/segflags.h"

namespace otfwrite {

constexpr DWORD KEY_MASK = 0x8F9DFFFF;
constexpr DWORD KEY_MATCH_MASK = 0x8F9FFFFF;

inline int Level(DWORD flags)
{
    return static_cast<int>((flags & SEG_LEVEL) >> 21);
}

inline bool IsMarker(DWORD flags)
{
    return (flags & (SEG_ANCHOR | SEG_CLOSING)) == SEG_ANCHOR;
}

inline bool IsFormatOnly(DWORD flags)
{
    return (flags & SEG_FORMAT_MASK) != 0 && !IsVisibleText(flags);
}

// A line ends after header items, break items, groups and paragraph ends.
inline bool EndsLine(DWORD flags)
{
    return (flags & (SEG_XMLDECL | SEG_ROOT | SEG_FILE | SEG_MARK80 | SEG_PARAGROUP)) != 0
           || (flags & (SEG_PARA | SEG_CLOSING)) == (SEG_PARA | SEG_CLOSING);
}

struct DataType {
    bool formatted;
    bool xml;
};
DataType KindOf(const COTFDocument& doc);

// The confirmed flag and score of a segment; beyond the array, unconfirmed
// with score 0.
void SegmentState(COTFDocument& doc, LONG segNum, bool& confirmed, double& score);

// The colour chosen for a segment by its state; 0 for none.
int ChooseColour(COTFDocument& doc, LONG segNum, const int colours[4]);

// The no-colour region that suppresses marks: opened by a nocolour item,
// closed by the item that closes it.
struct NoColourRegion {
    bool open = false;
    DWORD key = 0;
    void Follow(DWORD flags)
    {
        if ((flags & SEG_ANCHOR) == 0 && (flags & (SEG_NOCOLOUR | SEG_CLOSING)) == SEG_NOCOLOUR) {
            open = true;
            key = (flags & KEY_MASK) | SEG_CLOSING;
        } else if (open && (flags & key) == key) {
            open = false;
        }
    }
};

// Writes one item: a tag unchanged, a text escaped and, when colourName is
// given, wrapped in an "updated" mark.
void WriteItem(COTFDocument& doc, const CSegment& seg, COTFSink* file, const char* colourName, bool between);

bool NextIsVisibleText(CList<CSegment, CSegment&>& list, POSITION next);

} // namespace otfwrite
