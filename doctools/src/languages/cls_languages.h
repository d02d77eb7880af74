// clsLanguages: the language and code-page lists of the outside
// language-list component, copied once on creation and answered by index.
#pragma once

#include <vector>

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_text.h"

// Indexes are zero-based in both lists. The lists are filled in the constructor and not changed by
// the other methods, so an index keeps its meaning for the life of the object.
class clsLanguages : public CAutomationObject<clsLanguages, ZefTools::_clsLanguages, &IID__clsLanguages> {
public:
    clsLanguages();

    STDMETHODIMP LanguageDescription(LONG* nIndex, BSTR* retval) override;
    STDMETHODIMP LanguageCode(LONG* nIndex, BSTR* retval) override;
    STDMETHODIMP LanguageEncoding(LONG* nIndex, LONG* retval) override;
    // The result can be passed on as nIndex to the CodePage methods; -1 is answered there like any
    // other index out of range.
    STDMETHODIMP LanguageCodePage(LONG* nIndex, LONG* retval) override;
    STDMETHODIMP CodePageDescription(LONG* nIndex, BSTR* retval) override;
    STDMETHODIMP CodePageNumber(LONG* nIndex, LONG* retval) override;
    STDMETHODIMP CodePageCode(LONG* nIndex, BSTR* retval) override;
    STDMETHODIMP LanguageCount(LONG* retval) override;
    STDMETHODIMP CodePageCount(LONG* retval) override;
    DECLARE_DISPATCH_TABLE()

private:
    struct Language {
        ZString description;
        ZString code;
        // Compared with CodePage::number to find the language's code page.
        long encoding = 0;
    };
    struct CodePage {
        ZString description;
        ZString code;
        long number = 0;
    };
    // Gives nullptr for an index outside the list, which each caller has to test.
    const Language* LanguageAt(long index) const;
    const CodePage* CodePageAt(long index) const;

    std::vector<Language> m_languages;
    std::vector<CodePage> m_codePages;
};
