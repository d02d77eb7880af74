// The key words by which the document's word index finds related segments.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/ustring.h"

// The distinct lower-cased words of four characters or more, placed at
// keys[0] onwards; the short words when there are no long ones; the whole
// text without quotes when there are no words at all. Returns their number.
int GetKeyList(CUString text, CArray<CUString, CUString&>& keys, CString language, long codePage);
