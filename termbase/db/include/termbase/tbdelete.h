// Removing a whole concept or a whole language: every row that belongs to
// it goes in one unit of work, or none does. FALSE after the engine's error
// was shown.
#pragma once

#include "win/types.h"

class CDaoDatabase;

// Terms, field values and related-concepts lists of the concept.
BOOL DeleteConceptRows(CDaoDatabase* pDatabase, long conceptID);
// Terms, field values, related-concepts lists, layout and language rows of
// the language.
BOOL DeleteLanguageRows(CDaoDatabase* pDatabase, long lcid);
