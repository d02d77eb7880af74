// Case mapping in a language's locale. The run-time locale is a setting of
// the calling thread (win/crtlocale.h): it is set for the one call and the
// caller's is put back, so no other text changes its case rules behind it.
#include "textcore/languages.h"

#include "textcore/ustring.h"
#include "win/crtlocale.h"

namespace {

void ConvertCase(CUString& text, const CString& language, long codePage, bool upper)
{
    const CString callersLocale = GetRuntimeLocale();
    if (SetRuntimeLocale(GetLocaleString(language, codePage)) == NULL)
        return;
    if (upper)
        text.MakeUpper();
    else
        text.MakeLower();
    SetRuntimeLocale(callersLocale);
}

} // namespace

void ConvertToLowercase(CUString& text, CString language, long codePage)
{
    ConvertCase(text, language, codePage, false);
}

void ConvertToUppercase(CUString& text, CString language, long codePage)
{
    ConvertCase(text, language, codePage, true);
}
