// AddFilter, UpdateFilter, DeleteFilter, IsExistingFilter and GetFilter of
// the automation object: names, codes and condition lists cross in the ANSI
// code page, the source and target texts are kept as UTF-8.
#include "object/tmdaoengine.h"

#include "textcore/zefconv.h"
#include "tmserver/tmbrowse.h"
#include "object/tmbstr.h"

namespace {

constexpr UINT kUTF8 = 65001;

// FALSE for a text not passed (a null pointer or a NULL BSTR).
BOOL Utf8FromBSTR(const BSTR* pbstr, CString& text)
{
    // Cleared first, so a text that was not passed leaves the field empty as well as returning
    // FALSE.
    text.Empty();
    if (pbstr == NULL || *pbstr == NULL)
        return FALSE;
    // The length stored with the BSTR is used, not a search for a terminator, so a null character
    // inside the text does not cut it short.
    const int length = static_cast<int>(SysStringLen(*pbstr));
    // An empty string still counts as passed. On an update this clears the stored text, while a
    // text not passed leaves the stored one alone.
    if (length == 0)
        return TRUE;
    // The first call has no buffer and only returns the size needed; the second fills a buffer of
    // that size. A single é is one UTF-16 unit but gives 2 bytes, so ReleaseBuffer gets the byte
    // count, not the BSTR's length.
    const int bytes = zefWideCharToMultiByte(kUTF8, 0, *pbstr, length, NULL, 0, NULL, NULL);
    if (bytes > 0) {
        zefWideCharToMultiByte(kUTF8, 0, *pbstr, length, text.GetBuffer(bytes), bytes, NULL, NULL);
        text.ReleaseBuffer(bytes);
    }
    return TRUE;
}

// Only the two texts carry a flag for "not passed". Name, languages and conditions have none, so
// an update writes the languages and conditions as they arrive here, and an empty condition list
// removes the conditions stored before.
TMFilter FilterFromArguments(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget, BSTR* bstrTLang,
                             BSTR* bstrConditions)
{
    TMFilter filter;
    filter.strName = TMAnsiFromBSTR(bstrName);
    filter.bHasSource = Utf8FromBSTR(bstrSource, filter.strSource);
    filter.strSourceLang = TMAnsiFromBSTR(bstrSLang);
    filter.bHasTarget = Utf8FromBSTR(bstrTarget, filter.strTarget);
    filter.strTargetLang = TMAnsiFromBSTR(bstrTLang);
    filter.strConditions = TMAnsiFromBSTR(bstrConditions);
    return filter;
}

} // namespace

STDMETHODIMP CTMDaoEngine::AddFilter(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget,
                                     BSTR* bstrTLang, BSTR* bstrConditions, LONG* retval)
{
    *retval = 0;
    // The result is already 0 here, so the caller reads 0 whenever the body does not reach its
    // assignment.
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::AddFilter(
            FilterFromArguments(bstrName, bstrSource, bstrSLang, bstrTarget, bstrTLang, bstrConditions));
    });
}

STDMETHODIMP CTMDaoEngine::UpdateFilter(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget,
                                        BSTR* bstrTLang, BSTR* bstrConditions, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::UpdateFilter(
            FilterFromArguments(bstrName, bstrSource, bstrSLang, bstrTarget, bstrTLang, bstrConditions));
    });
}

STDMETHODIMP CTMDaoEngine::DeleteFilter(BSTR* bstrName, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::DeleteFilter(TMAnsiFromBSTR(bstrName));
    });
}

STDMETHODIMP CTMDaoEngine::IsExistingFilter(BSTR* bstrName, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::IsExistingFilter(TMAnsiFromBSTR(bstrName));
    });
}

STDMETHODIMP CTMDaoEngine::GetFilter(LONG nFlags, BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang,
                                     BSTR* bstrTarget, BSTR* bstrTLang, BSTR* bstrConditions, LONG* retval)
{
    // The language codes are written only when a filter is returned.
    *bstrName = NULL;
    *bstrSource = NULL;
    *bstrTarget = NULL;
    *bstrConditions = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        TMFilter filter;
        // At the end of the walk, or on an error the engine has reported, the texts stay NULL, the
        // result stays 0 and the caller's language codes are untouched.
        if (!CTMEngine::GetFilter(nFlags, filter))
            return;
        *bstrName = TMBSTRFromAnsi(filter.strName);
        *bstrSLang = TMBSTRFromAnsi(filter.strSourceLang);
        *bstrTLang = TMBSTRFromAnsi(filter.strTargetLang);
        *bstrSource = TextToBSTR(filter.strSource, kUTF8);
        *bstrTarget = TextToBSTR(filter.strTarget, kUTF8);
        // A filter without conditions gives back NULL, not an empty string.
        if (!filter.strConditions.IsEmpty())
            *bstrConditions = TMBSTRFromAnsi(filter.strConditions);
        *retval = 1;
    });
}
