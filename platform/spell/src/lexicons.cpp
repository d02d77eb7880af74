/*
 * Turns the MainLexFiles registry value into a two-letter code, and a code into a Hunspell base
 * name. LexiconLanguage falls back to the caller's language when it finds no usable list, but
 * returns an unknown code as it stands; DictionaryName then answers with an empty string, which
 * its caller has to check.
 */
#include "lexicons.h"

#include "win/registry.h"

#include <cctype>
#include <strings.h>

namespace spell {

namespace {

struct LexiconDictionary {
    const char* code;
    const char* dictionary;
};

const LexiconDictionary kDictionaries[] = {
    {"AM", "en_US"}, {"BR", "en_GB"}, {"DA", "da_DK"}, {"DU", "nl_NL"}, {"FI", "fi_FI"},
    {"FR", "fr_FR"}, {"GE", "de_DE"}, {"IT", "it_IT"}, {"NB", "nb_NO"}, {"PB", "pt_BR"},
    {"PO", "pt_PT"}, {"SP", "es_ES"}, {"SW", "sv_SE"},
};

} // namespace

std::string LexiconLanguage(const std::string& treeName, const std::string& unchosen)
{
    if (treeName.empty())
        return unchosen;
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, treeName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return unchosen;
    // One byte more than the query may fill, so the text stays terminated even if the stored value
    // has no closing zero.
    char value[257] = "";
    DWORD type = 0, size = 256;
    const LSTATUS status = RegQueryValueExA(key, "MainLexFiles", NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    const std::string text(value);
    // "ssceam.tlx" passes, and its characters 4 and 5 give "am", upper-cased to "AM" below; a text
    // shorter than six has no full code.
    if (status != ERROR_SUCCESS || type != REG_SZ || text.size() < 6 || strncasecmp(text.c_str(), "SSCE", 4) != 0)
        return unchosen;
    std::string code = text.substr(4, 2);
    for (char& c : code)
        c = (char)std::toupper((unsigned char)c);
    return code;
}

std::string DictionaryName(const std::string& code)
{
    for (const LexiconDictionary& row : kDictionaries)
        if (strcasecmp(row.code, code.c_str()) == 0)
            return row.dictionary;
    return {};
}

} // namespace spell
