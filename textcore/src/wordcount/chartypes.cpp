// Character classes of a text for the word rules of Chinese, Japanese,
// Korean and UTF-8 texts. The classes are taken from the UTF-16 text itself,
// one word per unit, so that readers indexing by unit see the class of that
// very unit; classes read from a text converted to a double-byte code page
// come one per byte and slide away from the units after the first
// double-byte character.
#include "textcore/wordcount.h"

#include "textcore/cpcatalogue.h"
#include "textcore/languages.h"
#include "textcore/zefconv.h"

#include "win/nls.h"

#include <string>

namespace {

constexpr WORD SINGLE_CHARACTER_WORD = C3_KATAKANA | C3_HIRAGANA | C3_IDEOGRAPH;

} // namespace

BOOL IsDBCP(long codePage)
{
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 65001:
        return TRUE;
    default:
        return FALSE;
    }
}

int GetCharacterTypeInfo(const WCHAR* text, WORD** types, CString language, long codePage)
{
    if (language.IsEmpty() || codePage == 0)
        return 0;
    delete[] *types;
    *types = NULL;

    const LCID lcid = GetLCID(language);
    if (lcid == 0)
        return 0;
    if (codePage == CP_UTF8) {
        CString description;
        codePage = FindLangCP(language, CPMASK_WINDOWS, description);
    }
    // The text is read in that code page; one the converter cannot use gives
    // no classes.
    if (!zefIsValidCodePage(static_cast<UINT>(codePage)))
        return 0;

    const int nWords = static_cast<int>(std::char_traits<WCHAR>::length(text)) + 1;
    WORD* block = new WORD[nWords]();
    if (!GetStringTypeExW(lcid, CT_CTYPE3, text, nWords, block)) {
        delete[] block;
        return 0;
    }
    *types = block;
    return nWords;
}

BOOL IsSingleCharacterWord(const WCHAR* position, const WCHAR* textStart, WORD* types)
{
    if (types == NULL || position < textStart)
        return FALSE;
    return (types[position - textStart] & SINGLE_CHARACTER_WORD) != 0;
}
