#include "nls_collate.h"

#include <unicode/ucol.h>

#include <climits>
#include <map>
#include <memory>

namespace winnls {

namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// Collators are costly to open and not safe to share while their attributes
// change: one per locale and thread.
UCollator* ThreadCollator(const std::string& icuName)
{
    thread_local std::map<std::string, std::unique_ptr<UCollator, CollatorClose>> open;
    auto& slot = open[icuName];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(ucol_open(icuName.c_str(), &status));
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

int32_t Length(std::u16string_view text)
{
    return text.size() > INT_MAX ? INT_MAX : static_cast<int32_t>(text.size());
}

} // namespace

int Collate(const std::string& icuName, std::u16string_view a, std::u16string_view b,
            const CollateOptions& options)
{
    UCollator* collator = ThreadCollator(icuName);
    if (!collator)
        collator = ThreadCollator("");
    if (!collator)
        return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    // Diacritics are the second level, case the third; ignoring diacritics but
    // not case keeps case as a level of its own.
    const UCollationStrength strength =
        options.ignoreDiacritics ? UCOL_PRIMARY : options.ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY;
    ucol_setStrength(collator, strength);
    ucol_setAttribute(collator, UCOL_CASE_LEVEL,
                      options.ignoreDiacritics && !options.ignoreCase ? UCOL_ON : UCOL_OFF,
                      &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING,
                      options.ignoreSymbols ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, &status);
    return ucol_strcoll(collator, a.data(), Length(a), b.data(), Length(b));
}

} // namespace winnls
