// Case, width, kana and Chinese script conversion of a text. Case follows
// the rules of the document's target language through ICU, given for each
// call: neither the process locale nor the process code page plays a part.
#include "document/k63substdoc.h"

#include <memory>
#include <mutex>
#include <string>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>

#include "textcore/ustring.h"

namespace {

// "EN-US" -> "en_US"; an empty code gives the root rules.
icu::Locale LocaleOf(const CK63SubstDoc* doc)
{
    if (doc == NULL || doc->m_strTargetLang.IsEmpty())
        return icu::Locale::getRoot();
    std::string name(static_cast<LPCSTR>(doc->m_strTargetLang));
    for (char& c : name)
        c = c == '-' ? '_' : c;
    return icu::Locale::createCanonical(name.c_str());
}

icu::UnicodeString ToIcu(const CUString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(static_cast<const WCHAR*>(text)), text.GetLength());
}

CUString FromIcu(const icu::UnicodeString& text)
{
    return CUString(reinterpret_cast<const WCHAR*>(text.getBuffer()), text.length());
}

// One transliterator per rule set, made on first use and kept: they are
// costly to build and used read-only.
const icu::Transliterator* Translit(DWORD code)
{
    struct Entry {
        const char* id;
        std::once_flag once;
        std::unique_ptr<icu::Transliterator> t;
    };
    static Entry entries[] = {{"Halfwidth-Fullwidth", {}, {}}, {"Fullwidth-Halfwidth", {}, {}},
                              {"Katakana-Hiragana", {}, {}},   {"Hiragana-Katakana", {}, {}},
                              {"Hant-Hans", {}, {}},           {"Hans-Hant", {}, {}}};
    int index;
    switch (code) {
    case CASE_FULLWIDTH:
    case CASE_FULLWIDTH_KANA:
    case CASE_FULLWIDTH_LATIN: index = 0; break;
    case CASE_HALFWIDTH:
    case CASE_HALFWIDTH_KANA:
    case CASE_HALFWIDTH_LATIN: index = 1; break;
    case CASE_HIRAGANA: index = 2; break;
    case CASE_KATAKANA: index = 3; break;
    case CASE_SIMPLIFIED: index = 4; break;
    case CASE_TRADITIONAL: index = 5; break;
    default: return nullptr;
    }
    Entry& e = entries[index];
    std::call_once(e.once, [&e] {
        UErrorCode status = U_ZERO_ERROR;
        e.t.reset(icu::Transliterator::createInstance(e.id, UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            e.t.reset();
    });
    return e.t.get();
}

// Width, kana and script conversions go one character at a time; a result
// of other than one character keeps the original, as do the filters of the
// "(Katakana)" and "(English)" variants.
void MapEachCharacter(DWORD code, CUString& text)
{
    const icu::Transliterator* t = Translit(code);
    if (t == nullptr)
        return;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR ch = text.GetAt(i);
        if (code == CASE_FULLWIDTH_KANA && ch < 0x100)
            continue;
        if (code == CASE_FULLWIDTH_LATIN && ch > 0xFF)
            continue;
        icu::UnicodeString one(static_cast<UChar>(ch));
        t->transliterate(one);
        if (one.length() != 1)
            continue;
        const WCHAR result = static_cast<WCHAR>(one.charAt(0));
        if (code == CASE_HALFWIDTH_KANA && result < 0x100)
            continue;
        if (code == CASE_HALFWIDTH_LATIN && result > 0xFF)
            continue;
        text.SetAt(i, result);
    }
}

icu::UnicodeString MapCase(const icu::UnicodeString& s, const icu::Locale& locale, bool upper)
{
    icu::UnicodeString copy(s);
    return upper ? copy.toUpper(locale) : copy.toLower(locale);
}

// Per character (a surrogate pair counts as one) with the language's rules.
CUString TitleOrToggle(DWORD code, const CUString& text, const icu::Locale& locale)
{
    const icu::UnicodeString source = ToIcu(text);
    icu::UnicodeString result;
    bool bWordStart = true;
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        const int32_t n = U16_LENGTH(c);
        const icu::UnicodeString one = source.tempSubString(i, n);
        i += n;
        if (code == CASE_TITLE && (c == 0x20 || c == 0xA0 || c == 0x09)) {
            bWordStart = true;
            result += one;
            continue;
        }
        if (code == CASE_TITLE) {
            if (bWordStart)
                result += u_islower(c) ? MapCase(one, locale, true) : one;
            else
                result += u_isupper(c) ? MapCase(one, locale, false) : one;
            bWordStart = false;
            continue;
        }
        if (u_islower(c))
            result += MapCase(one, locale, true);
        else if (u_isupper(c))
            result += MapCase(one, locale, false);
        else
            result += one;
    }
    return FromIcu(result);
}

} // namespace

void ChangeCase(DWORD code, CUString& text, CK63SubstDoc* doc)
{
    if (text.IsEmpty() || code < CASE_LOWER || code > CASE_AUTOMATCH)
        return;
    const icu::Locale locale = LocaleOf(doc);
    switch (code) {
    case CASE_LOWER: text = FromIcu(MapCase(ToIcu(text), locale, false)); break;
    case CASE_UPPER: text = FromIcu(MapCase(ToIcu(text), locale, true)); break;
    case CASE_TITLE:
    case CASE_TOGGLE: text = TitleOrToggle(code, text, locale); break;
    case CASE_AUTOMATCH:
        if (doc != NULL)
            doc->AutoMatchText(text);
        break;
    case CASE_NONE: break;
    default: MapEachCharacter(code, text); break;
    }
}
