/*
 * Derives the Windows character type words and a length-preserving case mapping from ICU's Unicode
 * properties. Each CharType function classifies one code point, handing its general category to
 * small predicates where a class needs more than one test. ClassifyUnits selects one of the three
 * and runs it over UTF-16 text, joining surrogate pairs first; MapCase walks text in the same way.
 * The functions keep no state between calls, and the output arrays belong to the caller, who must
 * provide one element for each input unit.
 */
#include "nls_chartype.h"

#include "win/nls.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace winnls {

namespace {

bool IsPunctuationOrSymbol(int8_t category)
{
    switch (category) {
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
        return true;
    default:
        return false;
    }
}

// Leaves out the symbols, so that CharType3 can still count them as kana: circled katakana such as
// U+32D0 are symbols, not punctuation.
bool IsPunctuation(int8_t category)
{
    return IsPunctuationOrSymbol(category) && category != U_MATH_SYMBOL &&
           category != U_CURRENCY_SYMBOL && category != U_MODIFIER_SYMBOL &&
           category != U_OTHER_SYMBOL;
}

bool IsHexDigit(char32_t c)
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    // The fullwidth forms of the digits and of A to F count as well.
    return in(U'0', U'9') || in(U'A', U'F') || in(U'a', U'f') || in(0xFF10, 0xFF19) ||
           in(0xFF21, 0xFF26) || in(0xFF41, 0xFF46);
}

// Marks written as vowels: Indic dependent vowels, Hebrew points, Arabic harakat.
bool IsVowelMark(char32_t c, int8_t category)
{
    // Only combining marks qualify; independent Indic vowels such as U+0905 are letters and stop
    // here.
    if (category != U_NON_SPACING_MARK && category != U_COMBINING_SPACING_MARK)
        return false;
    const int32_t syllabic = u_getIntPropertyValue(static_cast<UChar32>(c),
                                                   UCHAR_INDIC_SYLLABIC_CATEGORY);
    if (syllabic == U_INSC_VOWEL_DEPENDENT || syllabic == U_INSC_VOWEL)
        return true;
    // ICU's syllabic category covers Indic-style scripts, so the Hebrew points and Arabic harakat
    // are given as ranges.
    return (c >= 0x05B0 && c <= 0x05BB) || (c >= 0x064B && c <= 0x0652);
}

// Punctuation that belongs to the word it stands in.
bool IsLexical(char32_t c)
{
    switch (c) {
    case U'-':
    case U'=':
    case 0x00AA: // feminine ordinal
    case 0x00AD: // soft hyphen
    case 0x00BA: // masculine ordinal
    case 0x0640: // kashida
    case 0x2010:
    case 0x2011:
        return true;
    default:
        return false;
    }
}

// Tests the script extensions, not just the main script, so the prolonged sound mark U+30FC counts
// as both katakana and hiragana.
bool HasScript(char32_t c, UScriptCode script)
{
    return uscript_hasScript(static_cast<UChar32>(c), script);
}

} // namespace

// The bits add up: "A" gets C1_UPPER, C1_XDIGIT, C1_ALPHA and C1_DEFINED. Titlecase letters get
// neither case bit, since their category is neither upper nor lower.
WORD CharType1(char32_t c)
{
    const auto cp = static_cast<UChar32>(c);
    const int8_t category = u_charType(cp);
    WORD type = 0;
    if (category == U_UPPERCASE_LETTER)
        type |= C1_UPPER;
    if (category == U_LOWERCASE_LETTER)
        type |= C1_LOWER;
    if (category == U_DECIMAL_DIGIT_NUMBER)
        type |= C1_DIGIT;
    if (u_isUWhiteSpace(cp))
        type |= C1_SPACE;
    // Symbols count as punctuation here, so "+" and "$" get the bit too.
    if (IsPunctuationOrSymbol(category))
        type |= C1_PUNCT;
    if (category == U_CONTROL_CHAR)
        type |= C1_CNTRL;
    // Tab has to be named, because its category is control character and not space separator.
    if (c == U'\t' || category == U_SPACE_SEPARATOR)
        type |= C1_BLANK;
    if (IsHexDigit(c))
        type |= C1_XDIGIT;
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
        type |= C1_ALPHA;
    if (category != U_UNASSIGNED)
        type |= C1_DEFINED;
    return type;
}

// Unlike the other two types, the result is a single value and not a set of bits.
WORD CharType2(char32_t c)
{
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT:
        return C2_LEFTTORIGHT;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return C2_RIGHTTOLEFT;
    case U_EUROPEAN_NUMBER:
        return C2_EUROPENUMBER;
    case U_EUROPEAN_NUMBER_SEPARATOR:
        return C2_EUROPESEPARATOR;
    case U_EUROPEAN_NUMBER_TERMINATOR:
        return C2_EUROPETERMINATOR;
    case U_ARABIC_NUMBER:
        return C2_ARABICNUMBER;
    case U_COMMON_NUMBER_SEPARATOR:
        return C2_COMMONSEPARATOR;
    case U_BLOCK_SEPARATOR:
        return C2_BLOCKSEPARATOR;
    case U_SEGMENT_SEPARATOR:
        return C2_SEGMENTSEPARATOR;
    case U_WHITE_SPACE_NEUTRAL:
        return C2_WHITESPACE;
    case U_OTHER_NEUTRAL:
        return C2_OTHERNEUTRAL;
    // Nonspacing marks, boundary neutrals and the explicit embedding, override and isolate
    // controls end up here.
    default:
        return C2_NOTAPPLICABLE;
    }
}

WORD CharType3(char32_t c)
{
    const auto cp = static_cast<UChar32>(c);
    const int8_t category = u_charType(cp);
    WORD type = 0;
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK)
        type |= C3_NONSPACING;
    if (u_hasBinaryProperty(cp, UCHAR_DIACRITIC))
        type |= C3_DIACRITIC;
    if (IsVowelMark(c, category))
        type |= C3_VOWELMARK;
    if (IsPunctuationOrSymbol(category))
        type |= C3_SYMBOL;
    // Kana punctuation shared with other scripts (、。「」) is not kana.
    if (!IsPunctuation(category)) {
        if (HasScript(c, USCRIPT_KATAKANA))
            type |= C3_KATAKANA;
        if (HasScript(c, USCRIPT_HIRAGANA))
            type |= C3_HIRAGANA;
    }
    // ASCII letters are narrow and so count as halfwidth. Neutral and ambiguous widths set neither
    // bit.
    switch (u_getIntPropertyValue(cp, UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_FULLWIDTH:
    case U_EA_WIDE:
        type |= C3_FULLWIDTH;
        break;
    case U_EA_HALFWIDTH:
    case U_EA_NARROW:
        type |= C3_HALFWIDTH;
        break;
    default:
        break;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The letter categories are contiguous in ICU's enumeration, so a range test covers them. This
    // brings in the iteration mark U+3005, a Han letter without the ideographic property.
    const bool hanLetter = category >= U_UPPERCASE_LETTER && category <= U_OTHER_LETTER &&
                           uscript_getScript(cp, &status) == USCRIPT_HAN;
    if (u_hasBinaryProperty(cp, UCHAR_IDEOGRAPHIC) || hanLetter)
        type |= C3_IDEOGRAPH;
    if (c == 0x0640)
        type |= C3_KASHIDA;
    if (IsLexical(c))
        type |= C3_LEXICAL;
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
        type |= C3_ALPHA;
    return type;
}

void ClassifyUnits(DWORD infoType, std::u16string_view text, WORD* types)
{
    WORD (*classify)(char32_t) =
        infoType == CT_CTYPE1 ? CharType1 : infoType == CT_CTYPE2 ? CharType2 : CharType3;
    const bool ctype3 = infoType == CT_CTYPE3;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For example, 0xD842 0xDFB7 gives 0x10000 + 0x10800 + 0x3B7 = 0x20BB7.
            const char32_t c = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            const WORD type = classify(c);
            // Only CT_CTYPE3 has surrogate bits; for the other types both units get the plain
            // class of the character.
            types[i] = type | (ctype3 ? C3_HIGHSURROGATE : 0);
            types[i + 1] = type | (ctype3 ? C3_LOWSURROGATE : 0);
            ++i;
        } else if (high || low) {
            // A lone surrogate is no character, so it gets 0 in the types that have no surrogate
            // bit.
            types[i] = !ctype3 ? 0 : high ? C3_HIGHSURROGATE : C3_LOWSURROGATE;
        } else {
            types[i] = classify(unit);
        }
    }
}

void MapCase(std::u16string_view text, char16_t* dst, bool upper)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Both units are read before either is written, which is what allows dst to be the
            // source.
            const UChar32 c = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            const UChar32 mapped = upper ? u_toupper(c) : u_tolower(c);
            // A mapping down into the BMP would need one unit instead of two, so the character is
            // kept.
            const UChar32 result = mapped >= 0x10000 ? mapped : c;
            // Splits the result again: U+10428 in upper case is U+10400, written as 0xD801 0xDC00.
            dst[i] = static_cast<char16_t>(0xD800 + ((result - 0x10000) >> 10));
            dst[i + 1] = static_cast<char16_t>(0xDC00 + ((result - 0x10000) & 0x3FF));
            ++i;
            continue;
        }
        // One-to-one mapping leaves U+00DF alone in upper case, since its full form "SS" needs two
        // units. A lone surrogate also maps to itself.
        const UChar32 mapped = upper ? u_toupper(unit) : u_tolower(unit);
        // Keep the length: a mapping that leaves the BMP is not taken.
        dst[i] = mapped < 0x10000 ? static_cast<char16_t>(mapped) : unit;
    }
}

} // namespace winnls
