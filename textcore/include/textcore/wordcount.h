// Word counts of segment texts, and the character classes that decide what a
// word is in Chinese, Japanese, Korean and UTF-8 texts.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"
#include "win/types.h"

// The words (and alternative words) of the visible text of the segment that
// starts at start. Either pointer may be NULL.
void CountWords(CList<CSegment, CSegment&>& list, POSITION start, CString language, long codePage,
                int* words, int* altWords);

// Pieces of the text between characters of g_szDelim (g_szAltDelim when
// alternative is non-zero).
int CountWords(CUString text, int alternative);

// Words by character type: every katakana, hiragana and ideograph is a word
// of its own; a run of other characters counts once when a delimiter or the
// end closes it. 0 when no character types are available.
int NewCountWords(CUString text, CString language, long codePage, int alternative);

// *types receives one CT_CTYPE3 word for every UTF-16 unit of the text and
// one for its terminator, in a block from new[] that the caller frees with
// delete[] (an earlier block in *types is freed first). Returns the number
// of words, 0 when there are no types: an empty language, code page 0, an
// unknown language, or a code page the converter does not know.
int GetCharacterTypeInfo(const WCHAR* text, WORD** types, CString language, long codePage);

// The unit at position (counted from textStart into types) is a katakana,
// hiragana or ideograph.
BOOL IsSingleCharacterWord(const WCHAR* position, const WCHAR* textStart, WORD* types);

// The code pages whose texts are counted by character type: 932, 936, 949,
// 950 and 65001.
BOOL IsDBCP(long codePage);
