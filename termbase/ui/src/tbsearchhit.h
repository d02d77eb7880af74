// One hit of a search: a term of a concept in one language, and the line
// the results list shows for it.
#pragma once

#include "textcore/ustring.h"

struct CSearchHit {
    long ConceptID = -1;
    long LangIndex = -1; // the term's number within its concept and language
    long LCID = 0;
    CUString Text;
};
