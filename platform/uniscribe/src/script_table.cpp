// The table of script properties, built once.
#include "script_table.h"

#include <unicode/uscript.h>

#include <mutex>
#include <vector>

namespace usp {
namespace {

// Primary language ids of the scripts that have one language to name.
WORD LanguageOf(int script)
{
    switch (script) {
    case USCRIPT_LATIN: return 0x09;
    case USCRIPT_ARABIC: return 0x01;
    case USCRIPT_HEBREW: return 0x0D;
    case USCRIPT_THAI: return 0x1E;
    case USCRIPT_HAN: return 0x04;
    // Both kana scripts name the same language.
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA: return 0x11;
    case USCRIPT_HANGUL: return 0x12;
    case USCRIPT_GREEK: return 0x08;
    case USCRIPT_CYRILLIC: return 0x19;
    case USCRIPT_ARMENIAN: return 0x2B;
    case USCRIPT_GEORGIAN: return 0x37;
    case USCRIPT_DEVANAGARI: return 0x39;
    case USCRIPT_BENGALI: return 0x45;
    case USCRIPT_GURMUKHI: return 0x46;
    case USCRIPT_GUJARATI: return 0x47;
    case USCRIPT_ORIYA: return 0x48;
    case USCRIPT_TAMIL: return 0x49;
    case USCRIPT_TELUGU: return 0x4A;
    case USCRIPT_KANNADA: return 0x4B;
    case USCRIPT_MALAYALAM: return 0x4C;
    case USCRIPT_MONGOLIAN: return 0x50;
    case USCRIPT_TIBETAN: return 0x51;
    case USCRIPT_LAO: return 0x54;
    case USCRIPT_THAANA: return 0x65;
    case USCRIPT_SYRIAC: return 0x5A;
    // Zero stands for no single language, as with USCRIPT_COMMON.
    default: return 0;
    }
}

// Scripts whose glyphs need no shaping beyond one glyph a character.
bool IsSimple(int script)
{
    // A script not listed here counts as complex, so one that is forgotten gets full shaping with
    // its ligatures rather than too little.
    switch (script) {
    case USCRIPT_COMMON:
    case USCRIPT_INHERITED:
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC:
    case USCRIPT_ARMENIAN:
    case USCRIPT_GEORGIAN:
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_YI:
    case USCRIPT_ETHIOPIC:
    case USCRIPT_CHEROKEE:
        return true;
    default:
        return false;
    }
}

// These scripts are written without spaces between words, so line breaks can't be found from
// spaces.
bool NeedsWordBreaking(int script)
{
    return script == USCRIPT_THAI || script == USCRIPT_LAO || script == USCRIPT_KHMER || script == USCRIPT_MYANMAR;
}

// Indexed by script number. The pointers refer to elements of properties, which must therefore not
// be resized once they are filled in.
struct Table {
    std::vector<SCRIPT_PROPERTIES> properties;
    std::vector<const SCRIPT_PROPERTIES*> pointers;
    Table()
    {
        // One entry more than ICU has codes, for the undefined script at 0.
        const int count = USCRIPT_CODE_LIMIT + 1;
        properties.resize((size_t)count);
        pointers.resize((size_t)count);
        for (int e = 0; e < count; e++) {
            SCRIPT_PROPERTIES& p = properties[(size_t)e];
            p = SCRIPT_PROPERTIES{};
            // Entry 0 stays zeroed, which makes the undefined script not complex.
            if (e > 0) {
                const int script = e - 1;
                p.langid = LanguageOf(script);
                p.fComplex = IsSimple(script) ? 0 : 1;
                p.fNeedsWordBreaking = NeedsWordBreaking(script) ? 1 : 0;
                p.fNeedsCaretInfo = p.fComplex;
            }
            pointers[(size_t)e] = &p;
        }
    }
};

// Built by the first call; other threads arriving meanwhile wait until it is complete.
const Table& TheTable()
{
    static const Table table;
    return table;
}

} // namespace

int ScriptCount()
{
    return (int)TheTable().pointers.size();
}

// A code out of ICU's range gets the number of USCRIPT_COMMON, so the result is a valid index and
// never 0.
WORD ScriptOfIcu(int icuScript)
{
    return icuScript < 0 || icuScript >= USCRIPT_CODE_LIMIT ? (WORD)(USCRIPT_COMMON + 1) : (WORD)(icuScript + 1);
}

// Undoes ScriptOfIcu, except that 0 also gives USCRIPT_COMMON, which ScriptOfIcu would turn into
// 1.
int IcuOfScript(WORD eScript)
{
    return eScript == SCRIPT_UNDEFINED ? USCRIPT_COMMON : eScript - 1;
}

// ICU's short names are the four-letter ISO 15924 codes, such as "Latn", that HarfBuzz reads.
// USCRIPT_CODE_LIMIT itself is still allowed, as the numbers are one above ICU's codes.
hb_script_t HbScriptOf(WORD eScript)
{
    if (eScript == SCRIPT_UNDEFINED || eScript > USCRIPT_CODE_LIMIT)
        return HB_SCRIPT_COMMON;
    const char* name = uscript_getShortName((UScriptCode)(eScript - 1));
    return name != nullptr ? hb_script_from_string(name, -1) : HB_SCRIPT_COMMON;
}

// The range check comes first, so a number outside the table counts as not complex.
bool IsComplex(WORD eScript)
{
    return eScript < TheTable().properties.size() && TheTable().properties[eScript].fComplex;
}

} // namespace usp

// One of the two pointers may be null, but not both. The array is the shared table itself, valid
// until the program ends and not the caller's to free; its count includes entry 0.
HRESULT ScriptGetProperties(const SCRIPT_PROPERTIES*** ppSp, int* piNumScripts)
{
    if (ppSp == nullptr && piNumScripts == nullptr)
        return E_INVALIDARG;
    const auto& table = usp::TheTable();
    if (ppSp != nullptr)
        *ppSp = const_cast<const SCRIPT_PROPERTIES**>(table.pointers.data());
    if (piNumScripts != nullptr)
        *piNumScripts = (int)table.pointers.size();
    return S_OK;
}
