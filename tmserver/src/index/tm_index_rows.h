// How a word's postings text is laid into TMIndex rows: a row holds up to
// 5000 characters, a posting is never split, and every row ends with a TAB.
#pragma once

#include "afx/cstring.h"

constexpr int kTMIndexRowChars = 5000;
// A partly filled row takes part of the rest only when more is free.
constexpr int kTMIndexRowMinFree = 20;

// How much of the rest goes onto a row that holds nRowLength characters:
// all of it when it fits, else the postings up to the last TAB that still
// fits when more than kTMIndexRowMinFree characters are free; 0 otherwise.
int TMIndexAppendLength(int nRowLength, const CString& strRest);

// How much of the rest a new row takes.
int TMIndexNewRowLength(const CString& strRest);
