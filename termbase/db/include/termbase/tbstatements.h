// Statements that carry text: temporary parameter queries whose texts are
// bound, never pasted into the SQL. Both raise the engine's error.
#pragma once

#include "afx/cstring.h"
#include "com/ole_variant.h"

class CDaoDatabase;

// A text value as the statements bind it: its bytes as they are.
COleVariant TextParam(const CString& text);
// Null for an empty text.
COleVariant TextParamOrNull(const CString& text);

void ExecuteWithParams(CDaoDatabase* pDatabase, LPCSTR lpszSQL, const COleVariant& p1);
void ExecuteWithParams(CDaoDatabase* pDatabase, LPCSTR lpszSQL, const COleVariant& p1, const COleVariant& p2);
