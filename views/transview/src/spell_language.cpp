/*
 * Turns a document language code into a lexicon code through a fixed table, and separately finds
 * out from the registry whether a lexicon is already named there. The two functions share no
 * state.
 */
#include "spell_language.h"

#include "win/registry.h"

namespace {

struct LanguageLexicon {
    const char* language; // a document language code, or its first part
    const char* lexicon;
};

// Regional forms first: "EN-GB" is British, any other English American.
const LanguageLexicon kLexicons[] = {
    {"EN-GB", "BR"}, {"EN-UK", "BR"}, {"EN-IE", "BR"}, {"EN", "AM"}, {"DA", "DA"}, {"NL", "DU"},
    {"FI", "FI"},    {"FR", "FR"},    {"DE", "GE"},    {"IT", "IT"}, {"NB", "NB"}, {"NO", "NB"},
    {"PT-BR", "PB"}, {"PT", "PO"},    {"ES", "SP"},    {"SV", "SW"},
};

} // namespace

CString SpellLanguageFor(const CString& translationLanguage)
{
    CString code = translationLanguage;
    code.MakeUpper();
    code.Replace('_', '-');
    const int dash = code.Find('-');
    const CString primary = dash < 0 ? code : code.Left(dash);
    // The whole code is tried before its first part: "pt_br" finds "PB" here, while "de-CH" has no
    // row and finds "GE" through "DE" below.
    for (const LanguageLexicon& row : kLexicons)
        if (code == row.language)
            return row.lexicon;
    for (const LanguageLexicon& row : kLexicons)
        if (primary == row.language)
            return row.lexicon;
    return CString();
}

bool SpellLanguageChosen()
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // The query may fill 256 bytes, so the last one stays zero and ends the text even if the
    // stored value has no terminator. A longer value fails the query and counts as not chosen.
    char value[257] = "";
    DWORD type = 0, size = 256;
    const LSTATUS status = RegQueryValueExA(key, "MainLexFiles", NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    const CString text(value);
    return status == ERROR_SUCCESS && type == REG_SZ && text.GetLength() >= 6 && text.Left(4).CompareNoCase("SSCE") == 0;
}
