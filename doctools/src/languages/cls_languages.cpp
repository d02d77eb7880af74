/*
 * Copies the languages and code pages of a COM component into two vectors while the object is
 * constructed, then releases the component. Every later call is answered from those vectors
 * through LanguageAt and CodePageAt. An index outside the list is no error to the caller: the
 * methods return S_OK with an empty string, 0 or, for LanguageCodePage, -1. The two lists are
 * linked by value, a language's encoding being matched against the code pages' numbers.
 */
#include "cls_languages.h"

#include "com/objbase.h"
#include "language_list.h"

BEGIN_DISPATCH_TABLE(clsLanguages)
    DISP_METHOD_RETVAL(DISPID_LANG_LANGUAGEDESCRIPTION, "LanguageDescription", LanguageDescription, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_LANGUAGECODE, "LanguageCode", LanguageCode, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_LANGUAGEENCODING, "LanguageEncoding", LanguageEncoding, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_LANGUAGECODEPAGE, "LanguageCodePage", LanguageCodePage, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_CODEPAGEDESCRIPTION, "CodePageDescription", CodePageDescription, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_CODEPAGENUMBER, "CodePageNumber", CodePageNumber, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_CODEPAGECODE, "CodePageCode", CodePageCode, "nIndex")
    DISP_METHOD_RETVAL(DISPID_LANG_LANGUAGECOUNT, "LanguageCount", LanguageCount, NULL)
    DISP_METHOD_RETVAL(DISPID_LANG_CODEPAGECOUNT, "CodePageCount", CodePageCount, NULL)
END_DISPATCH_TABLE()

namespace {

// Takes the strings the component put into a record.
ZString Take(BSTR& text)
{
    // The text is copied out before the BSTR is freed, and the field is cleared so that the record
    // does not keep a pointer to a freed string.
    ZString value = FromBstr(text);
    SysFreeString(text);
    text = NULL;
    return value;
}

} // namespace

// Construction succeeds even when the component cannot be created; both lists then stay empty and
// the index methods give their out-of-range answers.
clsLanguages::clsLanguages()
{
    IZefLanguageList* list = NULL;
    if (FAILED(CoCreateInstance(CLSID_ZefLanguageList, NULL, CLSCTX_INPROC_SERVER, IID_IZefLanguageList,
                                reinterpret_cast<void**>(&list))) ||
        !list)
        return;
    LONG count = 0;
    if (SUCCEEDED(list->GetLanguageCount(&count))) {
        // An entry the component does not deliver ends the list there.
        for (LONG i = 0; i < count; ++i) {
            // The strings start as NULL so that Take has a defined value to work on if the call
            // fills nothing in. The result starts at -1 for the same reason: an entry counts as
            // delivered only when the component itself sets 0.
            ZefLanguageRecord record = {1, NULL, NULL, 0, 0};
            LONG result = -1;
            const HRESULT hr = list->GetLanguage(i, &record, &result);
            // Both strings are taken before the outcome is tested, so whatever a refused call left
            // in the record is still freed before the loop ends.
            Language language{Take(record.description), Take(record.code), record.encoding};
            if (FAILED(hr) || result != 0)
                break;
            m_languages.push_back(language);
        }
    }
    // Cleared so that the language count cannot carry over into the code-page loop.
    count = 0;
    if (SUCCEEDED(list->GetCodePageCount(&count))) {
        for (LONG i = 0; i < count; ++i) {
            ZefCodePageRecord record = {1, NULL, NULL, 0};
            LONG result = -1;
            const HRESULT hr = list->GetCodePage(i, &record, &result);
            CodePage codePage{Take(record.description), Take(record.code), record.number};
            if (FAILED(hr) || result != 0)
                break;
            m_codePages.push_back(codePage);
        }
    }
    // Reached whether or not the counts and entries could be read, which balances the reference
    // from CoCreateInstance.
    list->Release();
}

// The range is tested on the signed value before the cast, since a negative index would turn into
// a huge size_t. The pointer refers into the vector and is not the caller's to free.
const clsLanguages::Language* clsLanguages::LanguageAt(long index) const
{
    return index >= 0 && index < static_cast<long>(m_languages.size()) ? &m_languages[static_cast<size_t>(index)]
                                                                       : nullptr;
}

const clsLanguages::CodePage* clsLanguages::CodePageAt(long index) const
{
    return index >= 0 && index < static_cast<long>(m_codePages.size()) ? &m_codePages[static_cast<size_t>(index)]
                                                                       : nullptr;
}

STDMETHODIMP clsLanguages::LanguageDescription(LONG* nIndex, BSTR* retval)
{
    const Language* language = LanguageAt(*nIndex);
    *retval = ToBstr(language ? language->description : ZString());
    return S_OK;
}

STDMETHODIMP clsLanguages::LanguageCode(LONG* nIndex, BSTR* retval)
{
    const Language* language = LanguageAt(*nIndex);
    *retval = ToBstr(language ? language->code : ZString());
    return S_OK;
}

STDMETHODIMP clsLanguages::LanguageEncoding(LONG* nIndex, LONG* retval)
{
    const Language* language = LanguageAt(*nIndex);
    *retval = language ? language->encoding : 0;
    return S_OK;
}

// Gives a position in the code-page list, not a code-page number. With code pages numbered 1250
// and 1252 in that order, a language whose encoding is 1252 yields 1. The answer stays -1 both for
// a bad index and for an encoding that no listed code page has.
STDMETHODIMP clsLanguages::LanguageCodePage(LONG* nIndex, LONG* retval)
{
    *retval = -1;
    const Language* language = LanguageAt(*nIndex);
    if (!language)
        return S_OK;
    for (size_t i = 0; i < m_codePages.size(); ++i) {
        if (m_codePages[i].number == language->encoding) {
            *retval = static_cast<long>(i);
            // The first code page with the number wins if several share it.
            break;
        }
    }
    return S_OK;
}

STDMETHODIMP clsLanguages::CodePageDescription(LONG* nIndex, BSTR* retval)
{
    const CodePage* codePage = CodePageAt(*nIndex);
    *retval = ToBstr(codePage ? codePage->description : ZString());
    return S_OK;
}

STDMETHODIMP clsLanguages::CodePageNumber(LONG* nIndex, LONG* retval)
{
    const CodePage* codePage = CodePageAt(*nIndex);
    *retval = codePage ? codePage->number : 0;
    return S_OK;
}

STDMETHODIMP clsLanguages::CodePageCode(LONG* nIndex, BSTR* retval)
{
    const CodePage* codePage = CodePageAt(*nIndex);
    *retval = ToBstr(codePage ? codePage->code : ZString());
    return S_OK;
}

// Gives the highest valid index rather than the number of entries: three languages give 2, and an
// empty list gives -1. A caller's loop therefore runs from 0 up to and including this value.
STDMETHODIMP clsLanguages::LanguageCount(LONG* retval)
{
    *retval = static_cast<long>(m_languages.size()) - 1;
    return S_OK;
}

// Counts as LanguageCount does, so -1 means that there are no code pages.
STDMETHODIMP clsLanguages::CodePageCount(LONG* retval)
{
    *retval = static_cast<long>(m_codePages.size()) - 1;
    return S_OK;
}
