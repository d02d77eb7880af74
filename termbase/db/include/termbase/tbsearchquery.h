// The statement behind find and replace: the terms whose concept and term
// number satisfy a list of search conditions (a filter without name whose
// conditions all compare with one parameter, p1).
#pragma once

#include "afx/cstring.h"

class CFilterObj;

// "PARAMETERS p1 TEXT; SELECT GDMain.ConceptID, GDMain.LCID,
// GDMain.LangIndex, GDMain.GDString FROM GDMain WHERE ..."; the rows are
// terms of the conditions' languages; empty for a list without conditions. Every condition tests the row's own concept and
// term number, so the conditions combine by their And, Or and indent
// exactly as the filter evaluation combines them, and a row appears once.
CString BuildSearchStatement(const CFilterObj& conditions);
