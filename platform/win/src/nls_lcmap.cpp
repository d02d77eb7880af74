// LCMapString: case, and the width, kana and Chinese-script mappings
// through ICU transliterators.
#include "nls_chartype.h"
#include "nls_locale.h"
#include "nls_text.h"
#include "win/errors.h"
#include "win/nls.h"

#include <unicode/utrans.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace winnls;

namespace {

constexpr DWORD kCaseFlags = LCMAP_LOWERCASE | LCMAP_UPPERCASE;
// With none of these flags set, LCMapStringW maps straight into the destination; with any of them
// it goes through a working copy, because the length may change.
constexpr DWORD kTransformFlags = LCMAP_HIRAGANA | LCMAP_KATAKANA | LCMAP_HALFWIDTH |
                                  LCMAP_FULLWIDTH | LCMAP_SIMPLIFIED_CHINESE |
                                  LCMAP_TRADITIONAL_CHINESE;

int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// At least one mapping must be asked for, and opposite ones exclude each other. Flags of different
// pairs may be combined, such as LCMAP_HIRAGANA with LCMAP_FULLWIDTH.
bool FlagsValid(DWORD flags)
{
    const DWORD known = kCaseFlags | kTransformFlags;
    if (flags == 0 || (flags & ~known))
        return false;
    const auto both = [flags](DWORD a, DWORD b) { return (flags & a) && (flags & b); };
    return !both(LCMAP_LOWERCASE, LCMAP_UPPERCASE) && !both(LCMAP_HIRAGANA, LCMAP_KATAKANA) &&
           !both(LCMAP_HALFWIDTH, LCMAP_FULLWIDTH) &&
           !both(LCMAP_SIMPLIFIED_CHINESE, LCMAP_TRADITIONAL_CHINESE);
}

// Lets unique_ptr close the ICU handle when a slot is reset or its thread ends.
struct TransliteratorClose {
    void operator()(UTransliterator* t) const { utrans_close(t); }
};

// Transliterators are not safe to share between threads: one set per thread.
UTransliterator* Transliterator(const char16_t* id)
{
    thread_local std::map<std::u16string, std::unique_ptr<UTransliterator, TransliteratorClose>>
        open;
    // The lookup creates an empty slot for a new id. If opening fails the slot stays empty, so the
    // next call tries again.
    auto& slot = open[id];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(utrans_openU(id, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status));
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

// Replaces text only on success; on failure it is left as it was.
bool Transform(const char16_t* id, std::u16string& text)
{
    UTransliterator* transliterator = Transliterator(id);
    if (!transliterator)
        return false;
    // ICU transliterates in place and the result may be longer than the source, so there is spare
    // room from the start. Ten units begin with a capacity of 36, and an overflow tries again with
    // 72.
    for (size_t capacity = text.size() * 2 + 16;; capacity *= 2) {
        // Each attempt starts from the original text, because an overflowing one may already have
        // changed the buffer.
        std::u16string buffer = text;
        buffer.resize(capacity);
        int32_t length = static_cast<int32_t>(text.size());
        // On input this is the end of the range to transliterate; ICU updates it together with
        // length.
        int32_t limit = length;
        UErrorCode status = U_ZERO_ERROR;
        utrans_transUChars(transliterator, buffer.data(), &length,
                           static_cast<int32_t>(capacity), 0, &limit, &status);
        // The bound on capacity keeps the doubled value within the int32_t that ICU takes.
        if (status == U_BUFFER_OVERFLOW_ERROR && capacity < INT_MAX / 4)
            continue;
        if (U_FAILURE(status))
            return false;
        buffer.resize(static_cast<size_t>(length));
        text = std::move(buffer);
        return true;
    }
}

// Runs the requested steps in the table's order, kana, then width, then Chinese script, each on
// the result of the one before. A failing step stops the rest and leaves text partly transformed,
// so the caller must not use it then.
bool ApplyTransforms(DWORD flags, std::u16string& text)
{
    static const std::pair<DWORD, const char16_t*> kSteps[] = {
        {LCMAP_HIRAGANA, u"Katakana-Hiragana"},
        {LCMAP_KATAKANA, u"Hiragana-Katakana"},
        {LCMAP_HALFWIDTH, u"Fullwidth-Halfwidth"},
        {LCMAP_FULLWIDTH, u"Halfwidth-Fullwidth"},
        {LCMAP_SIMPLIFIED_CHINESE, u"Traditional-Simplified"},
        {LCMAP_TRADITIONAL_CHINESE, u"Simplified-Traditional"},
    };
    for (const auto& [flag, id] : kSteps)
        if ((flags & flag) && !Transform(id, text))
            return false;
    return true;
}

int Deliver(std::u16string_view text, LPWSTR dst, int capacity)
{
    if (text.size() > INT_MAX)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    const int size = static_cast<int>(text.size());
    // A capacity of 0 asks for the size needed, and dst may then be null. When the capacity is too
    // small nothing is written, so the caller never sees a cut result.
    if (capacity == 0)
        return size;
    if (capacity < size)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memmove(dst, text.data(), text.size() * sizeof(char16_t));
    return size;
}

} // namespace

int LCMapStringW(LCID Locale, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr,
                 int cchDest)
{
    if (!lpSrcStr || cchSrc == 0 || cchSrc < -1 || cchDest < 0 || (cchDest > 0 && !lpDestStr))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!FactsOf(Locale))
        return Fail(ERROR_INVALID_PARAMETER);
    // This flag is accepted but does not alter the mapping. It is removed before the check, so on
    // its own it leaves 0 and is refused.
    const DWORD flags = dwMapFlags & ~LCMAP_LINGUISTIC_CASING;
    if (!FlagsValid(flags))
        return Fail(ERROR_INVALID_FLAGS);
    // With -1 the terminator is mapped along with the text and counted in the result. With an
    // explicit count no terminator is added.
    const size_t length = cchSrc == -1 ? std::char_traits<char16_t>::length(lpSrcStr) + 1 : static_cast<size_t>(cchSrc);
    const std::u16string_view src(lpSrcStr, length);

    if (!(flags & kTransformFlags)) {
        // Case only: the length stays, and the source may be the destination.
        if (length > INT_MAX)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        if (cchDest == 0)
            return static_cast<int>(length);
        if (static_cast<size_t>(cchDest) < length)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        MapCase(src, lpDestStr, (flags & LCMAP_UPPERCASE) != 0);
        return static_cast<int>(length);
    }
    // The copy also keeps the source intact until the result is complete, so source and
    // destination may be the same here as well.
    std::u16string text(src);
    if (!ApplyTransforms(flags, text))
        return Fail(ERROR_INVALID_PARAMETER);
    // Case comes last, so it also applies to what the transforms produced. It keeps the length and
    // can therefore work in place.
    if (flags & kCaseFlags)
        MapCase(text, text.data(), (flags & LCMAP_UPPERCASE) != 0);
    return Deliver(text, lpDestStr, cchDest);
}

int LCMapStringA(LCID Locale, DWORD dwMapFlags, LPCSTR lpSrcStr, int cchSrc, LPSTR lpDestStr,
                 int cchDest)
{
    if (!lpSrcStr || cchSrc == 0 || cchSrc < -1 || cchDest < 0 || (cchDest > 0 && !lpDestStr))
        return Fail(ERROR_INVALID_PARAMETER);
    // The bytes are read and written in the locale's code page, so a locale without one cannot be
    // served here.
    const UINT codePage = TextCodePageOf(Locale);
    if (!codePage)
        return Fail(ERROR_INVALID_PARAMETER);
    const size_t length = cchSrc == -1 ? std::strlen(lpSrcStr) + 1 : static_cast<size_t>(cchSrc);

    // LCMapStringW does not use these buffers, so wide keeps its content across both calls below.
    thread_local std::u16string wide;
    thread_local std::u16string mapped;
    thread_local std::string bytes;
    if (!ToWide(codePage, std::string_view(lpSrcStr, length), wide))
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    // The first call only measures. It also checks the flags, and its error code is left in place
    // when it returns 0.
    const int size = LCMapStringW(Locale, dwMapFlags, wide.data(), static_cast<int>(wide.size()),
                                  nullptr, 0);
    if (size == 0)
        return 0;
    mapped.resize(static_cast<size_t>(size));
    // Same text and flags as in the measuring call, so the result fits the size just reserved.
    LCMapStringW(Locale, dwMapFlags, wide.data(), static_cast<int>(wide.size()), mapped.data(),
                 size);
    if (!ToBytes(codePage, mapped, bytes))
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (bytes.size() > INT_MAX)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // The size is counted in bytes after encoding, which can differ from the number of units. In
    // code page 932 a halfwidth katakana takes one byte and its fullwidth form two, though each is
    // a single UTF-16 unit.
    const int byteCount = static_cast<int>(bytes.size());
    if (cchDest == 0)
        return byteCount;
    if (cchDest < byteCount)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // The result lies in its own buffer, so the copy works even when the destination is the source
    // string.
    std::memcpy(lpDestStr, bytes.data(), bytes.size());
    return byteCount;
}
