// Clean-up of segment texts for storage, comparison and indexing: stripping
// punctuation from words, the entity forms of the characters that the
// translation-memory string reserves, and removal of the inline tags that
// segment texts carry in their flat form ("<B>", "</I>", "<3>", "</3>",
// "<3/>"). None keeps state.
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"

// Type names of the two document kinds.
extern const char g_szDUVFileType[];
extern const char g_szOTFFileType[];

// Punctuation off the ends of a word, punctuation inside it turned into
// single spaces; with escapes non-zero, backslash escapes are read too
// ("\t" and "\n" become a space, the others go).
void StripUnwantedChars(CUString& text, int escapes);

// The text without quotation marks, apostrophes and vertical bars.
CUString StripQuotes(CUString text);

// Quotation marks to "&quot;" (encode non-zero) or back.
CUString ConvertQuotes(CUString& text, int encode);

// "<", ">", "&" (and with nbsp the no-break space) to their entities, a line
// separator to a line feed; or back, with line feeds becoming line
// separators, in the caller's text as well.
CUString ConvSpecialChars(CUString& text, int encode, int nbsp);
// The same on 8-bit text, without the line rules.
CString ConvSpecialChars(CString& text, int encode, int nbsp);

// Every "&nbsp;" as a space (toSpace non-zero) or a no-break space.
CUString ConvNBSpaceChars(CUString& text, int toSpace);

// The text without its inline tags; with keepShared non-zero only numbered
// tags that other lacks are dropped.
CUString TagRemover(CUString& text, CUString& other, int keepShared);
CUString RemoveTags(CUString& text);
// Drops from each text the numbered tags that the other one lacks.
void RemoveMismatchedTags(CUString& first, CUString& second);
