// AutoMatch: dates and times, numbers and acronyms recognised in a text of
// one locale and written again for another, so that a memory hit that
// differs from the segment only in such items can be adapted. Callers hold
// opaque handles and free them with FreeAMLocale and FreeAMFormat.
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"
#include "win/types.h"

class CAutoMatchLocale;
class CAMFormat;
typedef CAutoMatchLocale* HAMLOCALE;
typedef CAMFormat* HAMFORMAT;

// A locale such as "EN-US", "de_DE" or "PT"; the switches choose which kinds
// of item are matched.
HAMLOCALE GetAMLocale(CString locale, int bDateTime, int bNumeric, int bAcronym);
void FreeAMLocale(HAMLOCALE hLocale);
void TidyAMLocales(HAMLOCALE& hSrc, HAMLOCALE& hTgt);
// Keeps a handle whose locale string is unchanged; replaces the others, and
// creates a handle for every non-empty locale string.
void AMInitialiseLocales(CString src, HAMLOCALE& hSrc, CString tgt, HAMLOCALE& hTgt, int bDateTime,
                         int bNumeric, int bAcronym);
CString AMGetLocaleString(HAMLOCALE hLocale);
int CanMatchDateTime(HAMLOCALE hLocale);
int CanMatchNumeric(HAMLOCALE hLocale);
int CanMatchAcronym(HAMLOCALE hLocale);

// The first item of the text; its offset and length in start and length.
// NULL when there is none.
HAMFORMAT AMParseString(HAMLOCALE hLocale, const WCHAR* text, int& start, int& length);
void FreeAMFormat(HAMFORMAT hFormat);
// The value written for the locale, in the form of tran (else src) when
// that is an item of the value's type, else in the value's own form.
CUString AMFormatString(HAMLOCALE hLocale, HAMFORMAT value, HAMFORMAT src, HAMFORMAT tran);
// The two items may stand for each other (same kind of item).
int IsAutoMatchPair(HAMFORMAT a, HAMFORMAT b);
// Same kind of item and equal value.
int IsEqualMatchPair(HAMFORMAT a, HAMFORMAT b, HAMFORMAT unused);
// Puts on the clipboard, as Unicode text, how the locale may write the old
// item (and the new one, when given): each distinct rendering on a line of
// its own under "Possible Old Translations:" and "Possible New
// Translations:". Nothing happens without a locale or an old item.
void AMCopyDTFormatStringsToClipboar(HAMLOCALE hLocale, HAMFORMAT hOld, HAMFORMAT hNew);
