// A term as the plain controls show it and as it is stored (tagged text).
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"

// The stored tagged text without its tags and entities, in UTF-8.
CString TermDisplayText(const CUString& stored);
// What to store for the shown text: the stored text itself while the user
// has not changed what it shows (its formatting is kept), else the new
// text with its markup characters escaped.
CUString TermTextToStore(const CString& shown, const CUString& stored);
