// The AutoMatch calls over opaque handles; every one accepts NULL handles.
#include "document/amlocale.h"
#include "document/automatch.h"

// The caller owns the handle and releases it with FreeAMLocale. It is not null even for an unknown
// locale, which can still match acronyms.
HAMLOCALE GetAMLocale(CString locale, int bDateTime, int bNumeric, int bAcronym)
{
    return new CAutoMatchLocale(locale, bDateTime, bNumeric, bAcronym);
}

void FreeAMLocale(HAMLOCALE hLocale)
{
    delete hLocale;
}

// Takes the handles by reference to clear them, so calling it again does nothing.
void TidyAMLocales(HAMLOCALE& hSrc, HAMLOCALE& hTgt)
{
    FreeAMLocale(hSrc);
    FreeAMLocale(hTgt);
    hSrc = nullptr;
    hTgt = nullptr;
}

namespace {

// A handle whose locale is unchanged is kept as it is, and the three flags are then ignored. To
// change the flags, free the handle first. An empty locale frees a handle of another locale and
// leaves null.
void InitialiseOne(const CString& locale, HAMLOCALE& handle, int bDateTime, int bNumeric, int bAcronym)
{
    if (handle != nullptr && handle->GetLocaleString() != locale) {
        FreeAMLocale(handle);
        handle = nullptr;
    }
    if (handle == nullptr && !locale.IsEmpty())
        handle = GetAMLocale(locale, bDateTime, bNumeric, bAcronym);
}

} // namespace

void AMInitialiseLocales(CString src, HAMLOCALE& hSrc, CString tgt, HAMLOCALE& hTgt, int bDateTime, int bNumeric,
                         int bAcronym)
{
    InitialiseOne(src, hSrc, bDateTime, bNumeric, bAcronym);
    InitialiseOne(tgt, hTgt, bDateTime, bNumeric, bAcronym);
}

CString AMGetLocaleString(HAMLOCALE hLocale)
{
    return hLocale != nullptr ? hLocale->GetLocaleString() : CString();
}

int CanMatchDateTime(HAMLOCALE hLocale)
{
    return hLocale != nullptr && hLocale->CanMatchDateTime();
}

int CanMatchNumeric(HAMLOCALE hLocale)
{
    return hLocale != nullptr && hLocale->CanMatchNumeric();
}

int CanMatchAcronym(HAMLOCALE hLocale)
{
    return hLocale != nullptr && hLocale->CanMatchAcronym();
}

// With a null handle, start and length are not written, so callers should look at the result
// first. The item returned is released with FreeAMFormat.
HAMFORMAT AMParseString(HAMLOCALE hLocale, const WCHAR* text, int& start, int& length)
{
    return hLocale != nullptr ? hLocale->ParseString(text, start, length) : nullptr;
}

void FreeAMFormat(HAMFORMAT hFormat)
{
    delete hFormat;
}

CUString AMFormatString(HAMLOCALE hLocale, HAMFORMAT value, HAMFORMAT src, HAMFORMAT tran)
{
    // Only the locale and the value are required; src and tran are passed on as they come and may
    // be null.
    if (hLocale == nullptr || value == nullptr)
        return CUString();
    return hLocale->FormatString(value, src, tran);
}

int IsAutoMatchPair(HAMFORMAT a, HAMFORMAT b)
{
    return a != nullptr && b != nullptr && a->IsAutoMatchPair(*b);
}

// The third handle is accepted but has no influence on the result.
int IsEqualMatchPair(HAMFORMAT a, HAMFORMAT b, HAMFORMAT)
{
    return a != nullptr && b != nullptr && a->IsEqualMatchPair(*b);
}
