// The two bit tables of the segment records: the flags of a list item
// (CSegment::m_dwFlags) and the data flags of a segment (CSegData::m_nFlags).
// The document, the views and the exchange formats all use these names.
#pragma once

#include "win/types.h"

// Segment flags: what a list item is.
constexpr DWORD SEG_XMLDECL = 0x1;
constexpr DWORD SEG_ROOT = 0x2;
constexpr DWORD SEG_FILE = 0x4;
constexpr DWORD SEG_PARA = 0x8;
constexpr DWORD SEG_PLACEHOLDER = 0x10;
constexpr DWORD SEG_TEXT = 0x20;
constexpr DWORD SEG_AFRAME = 0x40;
// Never set by the suite; documents may carry it, so it is kept wherever
// items are copied or archived, and an item with it is never paired.
constexpr DWORD SEG_MARK80 = 0x80;
constexpr DWORD SEG_GROUP = 0x100;
constexpr DWORD SEG_PARAGROUP = 0x200;
constexpr DWORD SEG_BOLD = 0x400;
constexpr DWORD SEG_TABLE = 0x800;
constexpr DWORD SEG_ITALIC = 0x1000;
constexpr DWORD SEG_FRAMEPARA = 0x2000;
constexpr DWORD SEG_UNDERLINE = 0x4000;
constexpr DWORD SEG_OUTPARA = 0x8000;
constexpr DWORD SEG_FNPARA = 0x10000;
constexpr DWORD SEG_ANCHOR = 0x20000;
constexpr DWORD SEG_FOOTNOTE = 0x40000;
constexpr DWORD SEG_SUBFLOW = 0x80000;
constexpr DWORD SEG_INDEX = 0x100000;
// Two-bit move counter (values 0 to 3) of the exchange reader's segment builder.
constexpr DWORD SEG_LEVEL = 0x600000;
constexpr DWORD SEG_NUMBERED = 0x800000;
constexpr DWORD SEG_SEGMENT = 0x1000000;
constexpr DWORD SEG_PAGEBREAK = 0x2000000;
constexpr DWORD SEG_NOCOLOUR = 0x10000000;
constexpr DWORD SEG_HIDDEN = 0x20000000;
constexpr DWORD SEG_STANDALONE = 0x40000000;
constexpr DWORD SEG_CLOSING = 0x80000000;

// The three formatting bits; on text runs they are the formatting groups
// open at the run.
constexpr DWORD SEG_FORMAT_MASK = SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE;
// Structural items: (flags & SEG_STRUCT_MASK) == 0 is an inline paired tag.
constexpr DWORD SEG_STRUCT_MASK = SEG_XMLDECL | SEG_ROOT | SEG_FILE | SEG_PARA | SEG_TEXT
    | SEG_PARAGROUP | SEG_SEGMENT | SEG_HIDDEN | SEG_STANDALONE;
// An opening and a closing tag pair when these bits are equal (and their tag
// identifiers are equal or either is 0).
constexpr DWORD SEG_PAIR_MASK = 0x4fffffff;

// Data flags: the state of a segment's translation. No other bit is used.
constexpr LONG SD_ACCEPTED = 0x10;
constexpr LONG SD_MATCHED = 0x20;
constexpr LONG SD_EDITED = 0x40;
constexpr LONG SD_PROPAGATED = 0x80;
constexpr LONG SD_COUNTED = 0x100;
constexpr LONG SD_FMTPAINT = 0x1000;
// Set together with SD_FMTPAINT; some paths clear SD_FMTPAINT alone.
constexpr LONG SD_FMTPAINTSEEN = 0x2000;
constexpr LONG SD_LOCKED = 0x10000;
constexpr LONG SD_MT = 0x20000;

inline bool IsVisibleText(DWORD flags)
{
    return (flags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT;
}

inline bool IsHiddenText(DWORD flags)
{
    return (flags & (SEG_TEXT | SEG_HIDDEN)) == (SEG_TEXT | SEG_HIDDEN);
}

inline bool IsVisibleStandalone(DWORD flags)
{
    return (flags & (SEG_STANDALONE | SEG_HIDDEN)) == SEG_STANDALONE;
}

inline bool IsInlinePairedTag(DWORD flags)
{
    return (flags & SEG_STRUCT_MASK) == 0;
}
