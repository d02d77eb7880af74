// A termbase server for the tests, served under the server's ProgID while
// it lives: it answers lookups from a fixed list of term pairs and records
// what the editor asked of it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "com/com.h"
#include "fake_component.h"
#include "com/safearray.h"
#include "document/termbaseserver.h"
#include "textcore/ustring.h"
#include "win/registry.h"

// Answers the editor's termbase calls from fields that the test fills and inspects directly.
// FindTerms turns m_pairs into a SAFEARRAY of TERMPAIR records, whatever text it is asked about,
// while GetLanguageIndex searches m_languages. Texts, added pairs, fonts and viewed concepts are
// noted in vectors, in call order. Incoming strings pass through Narrow, which makes a null text
// an empty string, so a test compares plain std::string values. The answers are built at the time
// of the call, so a change to the fields shows in the next one.
inline std::string Narrow(const WCHAR* text)
{
    return text != NULL ? std::string(CString(CUString(text))) : std::string();
}

class FakeTermBase : public CFakeTableComponent<IK63TermBaseServer, IID_IK63TermBaseServer> {
public:
    static constexpr CLSID kClsid = {0x3C0E5A21, 0x7D44, 0x4B19, {0xA2, 0x6F, 0x18, 0x93, 0x0C, 0x5E, 0x71, 0xB4}};

    FakeTermBase() : CFakeTableComponent("K63TBaseObj.K63TBase.1", kClsid) {}

    // Starts as true, so the editor finds a termbase open without having called Open first.
    bool m_bOpen = true;
    std::vector<std::string> m_languages = {"EN-US", "DE"};
    std::vector<std::pair<std::u16string, std::u16string>> m_pairs;
    // What was asked: looked-up texts, added pairs, fonts, browser opens.
    std::vector<std::string> m_looked;
    std::vector<std::pair<std::string, std::string>> m_added;
    std::vector<std::string> m_fonts;
    int m_nBrowser = 0;
    // The browser window as the server shows it (none by default).
    std::function<void()> m_showBrowser;
    std::vector<std::string> m_details;

    STDMETHODIMP FindInText(BSTR*, LONG, LONG*, LONG, VARIANT*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Open(LONG* result) override
    {
        m_bOpen = true;
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP Close() override
    {
        m_bOpen = false;
        return S_OK;
    }
    STDMETHODIMP IsGlossaryOpen(LONG* open) override
    {
        *open = m_bOpen ? 1 : 0;
        return S_OK;
    }
    // The index counts from 1: with the default list, "DE" gives index 2 and found 1. An unknown
    // code gives 0 for both and still returns S_OK, so the caller has to look at found. If a code
    // is listed twice, the later place wins, as the loop runs on to the end.
    STDMETHODIMP GetLanguageIndex(BSTR* code, LONG* index, LONG* found) override
    {
        const std::string language = Narrow(*code);
        *index = 0;
        *found = 0;
        for (size_t i = 0; i < m_languages.size(); i++)
            if (m_languages[i] == language) {
                *index = static_cast<LONG>(i + 1);
                *found = 1;
            }
        return S_OK;
    }
    STDMETHODIMP ViewConcept(LONG* a, LONG* b, LONG* c) override
    {
        m_details.push_back(std::to_string(*a) + ":" + std::to_string(*b) + ":" + std::to_string(*c));
        return S_OK;
    }
    STDMETHODIMP Add(BSTR* source, BSTR* target, LONG*, LONG*, LONG* result) override
    {
        // The pair goes to m_added and not to m_pairs, so a later FindTerms does not return it
        // unless the test puts it there.
        m_added.emplace_back(Narrow(*source), Narrow(*target));
        *result = 1;
        return S_OK;
    }
    STDMETHODIMP ViewMiniBrowser(LONG*, LONG*, LONG* result) override
    {
        // Counted before the callback runs, so m_showBrowser already sees its own opening in
        // m_nBrowser.
        m_nBrowser++;
        if (m_showBrowser)
            m_showBrowser();
        *result = 0;
        return S_OK;
    }
    STDMETHODIMP FindTerms(BSTR* text, LONG, LONG, LONG nArg, VARIANT* terms) override
    {
        // Noted before the argument is checked, so a refused lookup is in the list too.
        m_looked.push_back(Narrow(*text));
        if (nArg != 1)
            return E_INVALIDARG;
        m_records.clear();
        for (const auto& [source, target] : m_pairs)
            m_records.push_back(TERMPAIR{0, 0, source.c_str(), target.c_str()});
        SAFEARRAY* array = NULL;
        // The descriptor comes first because SafeArrayAllocData works out the size of the data
        // from cbElements and the bounds, which must be set by then. With no pairs the array has
        // zero elements and the loop below puts nothing.
        SafeArrayAllocDescriptor(1, &array);
        array->cbElements = sizeof(TERMPAIR);
        array->rgsabound[0].lLbound = 0;
        array->rgsabound[0].cElements = static_cast<ULONG>(m_records.size());
        SafeArrayAllocData(array);
        for (LONG i = 0; i < static_cast<LONG>(m_records.size()); ++i)
            SafeArrayPutElement(array, &i, &m_records[static_cast<size_t>(i)]);
        VariantInit(terms);
        // The array leaves inside the variant and is not destroyed here: clearing it falls to the
        // caller.
        terms->vt = VT_ARRAY | VT_RECORD;
        terms->parray = array;
        return S_OK;
    }
    STDMETHODIMP SetDisplayFonts(BSTR source, BSTR target) override
    {
        m_fonts.push_back(Narrow(source) + "|" + Narrow(target));
        return S_OK;
    }

private:
    // Emptied and refilled from m_pairs by each lookup that is not refused.
    std::vector<TERMPAIR> m_records;
};
