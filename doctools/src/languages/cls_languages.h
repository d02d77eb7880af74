// clsLanguages: the language and code-page lists of the outside
// language-list component, copied once on creation and answered by index.
#pragma once

#include <vector>

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "runtime/zef_text.h"

class clsLanguages : public CAutomationObject<clsLanguages, IDispatch, &IID__clsLanguages> {
public:
    clsLanguages();

    STDMETHODIMP LanguageDescription(long* nIndex, BSTR* retval);
    STDMETHODIMP LanguageCode(long* nIndex, BSTR* retval);
    STDMETHODIMP LanguageEncoding(long* nIndex, long* retval);
    STDMETHODIMP LanguageCodePage(long* nIndex, long* retval);
    STDMETHODIMP CodePageDescription(long* nIndex, BSTR* retval);
    STDMETHODIMP CodePageNumber(long* nIndex, long* retval);
    STDMETHODIMP CodePageCode(long* nIndex, BSTR* retval);
    STDMETHODIMP LanguageCount(long* retval);
    STDMETHODIMP CodePageCount(long* retval);
    DECLARE_DISPATCH_TABLE()

private:
    struct Language {
        ZString description;
        ZString code;
        long encoding = 0;
    };
    struct CodePage {
        ZString description;
        ZString code;
        long number = 0;
    };
    const Language* LanguageAt(long index) const;
    const CodePage* CodePageAt(long index) const;

    std::vector<Language> m_languages;
    std::vector<CodePage> m_codePages;
};
