// Which dictionary the lexicon list asks for: the list names its language
// by a two-letter code ("SSCE%s.TLX,SSCE%s2.CLX").
#pragma once

#include <string>

namespace spell {

// The language code of the list under the local machine's key treeName
// (value MainLexFiles); unchosen (no key, value or code) when none is
// given.
std::string LexiconLanguage(const std::string& treeName, const std::string& unchosen);

// The language of a list that names none: American English.
constexpr char kDefaultLanguage[] = "AM";

// The dictionary's base name ("en_US") for a code, case ignored; empty for
// a code the engine does not know.
std::string DictionaryName(const std::string& code);

} // namespace spell
