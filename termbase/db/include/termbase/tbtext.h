// How the termbase's texts reach their columns and come back: UTF-8 of the
// UTF-16 text, conversions to a language's code page, entity escaping, tag
// and quote stripping, and the index string (the normalised search form
// stored beside a term or text value and compared by seeks and filters).
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"

// Bytes of the UTF-8 form an index string column receives (a character is
// never cut: the form ends before the character that would pass the limit).
constexpr int kIndexStringBytes = 240;
constexpr int kTableIndexStringBytes = 250;

// The whole UTF-8 form of text into out; its length in bytes. An unpaired
// surrogate is encoded by its own value. normalise is always 0.
int UnicodeToUtf8(CUString text, CString& out, int normalise = 0);
// Lenient decoding: bytes 0x80-0xBF alone stand for U+0080-U+00BF, trailing
// bytes are not checked, an incomplete last sequence is dropped.
int Utf8ToUnicode(CString utf8, CUString& out);
CString Utf8ToMbcs(CString utf8, UINT codePage);

int MbcsToUnicode(UINT codePage, const CString& multibyte, CUString& out);
// count: units of text to convert, -1 for all.
int UnicodeToMbcs(UINT codePage, const CUString& text, CString& out, int count = -1);
UINT GetDefaultAnsiCodePage();

// The UTF-8 form cut to at most maxBytes, at a character boundary.
CString CutUtf8(const CString& utf8, int maxBytes);
// What an index string column holds for index: its UTF-8 form cut to
// maxBytes at a character boundary, a single blank when that is empty.
CString IndexStringColumn(const CUString& index, int maxBytes = kIndexStringBytes);
// The key a seek compares with stored index strings: cut the same way, but
// empty when empty.
CString IndexStringKey(const CUString& index, int maxBytes = kIndexStringBytes);

// escape TRUE: < > & and the no-break space become &lt; &gt; &amp; &nbsp;
// (FALSE: the reverse), worked in the code page of lcid (UTF-8 for 0).
CUString EscapeEntities(CUString text, BOOL escape, long lcid);
void StripTags(CUString& text);
CUString StripQuoteChars(CUString text, long lcid);
CUString StripControlChars(CUString text, long lcid);
CUString StripFormatTags(CUString text, long lcid);
CUString CleanImportedText(const CString& multibyte, long lcid);

// The index string of text, in place (at most 250 characters).
void MakeIndexString(CUString& text, long lcid);
// Lower-cased by the rules of the language itself, the same on every
// machine whatever its locale.
void LowerCaseForLCID(CUString& text, long lcid);
void TrimPunctuation(CUString& text, long lcid, BOOL escapes);
// TRUE when the byte stays in an index string.
BOOL IsIndexChar(BYTE ch, BOOL boundary, UINT codePage);
// The run-time library's locale name of the language ("" when unknown).
CString GetRuntimeLocaleName(long lcid);

// The code page index strings and escaping of a language work in.
UINT TextCodePageForLCID(long lcid);
