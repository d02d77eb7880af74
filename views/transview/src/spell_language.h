// The spelling engine's lexicon language for a translation whose user has
// chosen none: the one of the translation's own language.
#pragma once

#include "afx/cstring.h"

// The lexicon code ("GE") for a document language code ("DE", "de-CH",
// "EN-GB"); empty when the engine has no lexicon for that language.
CString SpellLanguageFor(const CString& translationLanguage);

// Whether the user chose a lexicon language (the engine's lexicon list in
// the local machine's key names one).
bool SpellLanguageChosen();
