// The plain spelling of a text, unit by unit with where each came from. A
// text that needs no change (most do not) is taken as it is.
#include "tbspelling.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

namespace {

constexpr char16_t kDropped = 0;

// What a unit reads as; kDropped for one that is no part of the word.
char16_t PlainUnit(char16_t c)
{
    switch (c) {
    case u'\u2018': // left single quotation mark
    case u'\u2019': // right single quotation mark: the typed apostrophe
    case u'\u201B': // single high-reversed-9 quotation mark
    case u'\u02BC': // modifier letter apostrophe
    case u'\uFF07': // fullwidth apostrophe
        return u'\'';
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\uFE63': // small hyphen-minus
    case u'\uFF0D': // fullwidth hyphen-minus
        return u'-';
    case u'\u00AD': // soft hyphen: shows only where a line breaks
        return kDropped;
    default:
        return c;
    }
}

const UNormalizer2* Composition()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? nfc : nullptr;
}

bool IsComposed(const UNormalizer2* nfc, std::u16string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UBool composed = unorm2_isNormalized(nfc, text.data(), static_cast<int32_t>(text.size()), &status);
    return U_SUCCESS(status) && composed;
}

bool IsPlain(const UNormalizer2* nfc, std::u16string_view text)
{
    for (char16_t c : text)
        if (PlainUnit(c) != c)
            return false;
    return IsComposed(nfc, text);
}

// The end of the stretch that composes independently of the rest: up to
// the next character that starts one of its own.
int SegmentEnd(const UNormalizer2* nfc, std::u16string_view text, int start)
{
    const int length = static_cast<int>(text.size());
    int i = start;
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    while (i < length) {
        int next = i;
        U16_NEXT(text.data(), next, length, c);
        if (unorm2_hasBoundaryBefore(nfc, c))
            break;
        i = next;
    }
    return i;
}

} // namespace

CPlainSpelling::CPlainSpelling(std::u16string_view text)
{
    const UNormalizer2* nfc = Composition();
    if (nfc == nullptr || IsPlain(nfc, text)) {
        m_text.assign(text);
        return;
    }
    m_text.reserve(text.size());
    m_from.reserve(text.size());
    m_to.reserve(text.size());
    const int length = static_cast<int>(text.size());
    for (int start = 0; start < length;) {
        const int end = SegmentEnd(nfc, text, start);
        AppendSegment(nfc, text, start, end);
        start = end;
    }
}

void CPlainSpelling::AppendSegment(const UNormalizer2* nfc, std::u16string_view text, int start, int end)
{
    // The units that read as another keep their place; a dropped one
    // belongs to the unit before it, so a word ending in it is replaced
    // with it.
    std::u16string plain;
    std::vector<int> origin;
    for (int i = start; i < end; ++i) {
        const char16_t unit = PlainUnit(text[static_cast<size_t>(i)]);
        if (unit == kDropped) {
            if (!m_to.empty())
                m_to.back() = i + 1;
            continue;
        }
        plain.push_back(unit);
        origin.push_back(i);
    }
    if (IsComposed(nfc, plain)) {
        for (size_t k = 0; k < plain.size(); ++k)
            Append(plain[k], origin[k], origin[k] + 1);
        return;
    }
    // Composed, the segment's units stand for the segment as a whole.
    std::u16string composed(plain.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = unorm2_normalize(nfc, plain.data(), static_cast<int32_t>(plain.size()), composed.data(),
                                 static_cast<int32_t>(composed.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        composed.resize(static_cast<size_t>(n));
        status = U_ZERO_ERROR;
        n = unorm2_normalize(nfc, plain.data(), static_cast<int32_t>(plain.size()), composed.data(), n, &status);
    }
    if (U_FAILURE(status)) {
        composed = plain;
        n = static_cast<int32_t>(plain.size());
    }
    for (int32_t k = 0; k < n; ++k)
        Append(composed[static_cast<size_t>(k)], start, end);
}

void CPlainSpelling::Append(char16_t unit, int from, int to)
{
    m_text.push_back(unit);
    m_from.push_back(from);
    m_to.push_back(to);
}

int CPlainSpelling::OriginalStart(int start) const
{
    return m_from.empty() ? start : m_from[static_cast<size_t>(start)];
}

int CPlainSpelling::OriginalEnd(int end) const
{
    return m_to.empty() ? end : m_to[static_cast<size_t>(end) - 1];
}
