// The termbase's users and languages as the server needs them.
#pragma once

#include "afx/cstring.h"

class CDaoDatabase;

// The name the user logged in with; empty when it cannot be read.
CString ServerLoginName();
// The user named exactly as the login name; a new user of that name when
// there is none. 1 when the user table cannot be read or written.
long UserForLogin(CDaoDatabase& db);
// The LCID that stands for a language code in this termbase: a language of
// its terms with that code, else one of the same language family ("DE" and
// "DE-AT"), else the code's own LCID; 0 for a code no language has.
long TermBaseLanguageForCode(CDaoDatabase& db, const CString& code);
// Adds both languages to the user's displayed languages where missing.
// FALSE after a failure of the engine, which is shown.
BOOL ShowLanguagesToUser(CDaoDatabase& db, long userID, long sourceLCID, long targetLCID);
