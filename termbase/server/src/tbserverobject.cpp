// The termbase server's operations over the suite's termbase.
#include "tbserverobject.h"

#include <cstring>

#include "afxui/wincursor.h"
#include "com/safearray.h"
#include "dao/dao.h"
#include "termbase/tblanguages.h"
#include "tbserveradd.h"
#include "tbserverlaunch.h"
#include "tbserversettings.h"
#include "tbserverusers.h"
#include "win/oleauto.h"

namespace {

CUString TextOf(const BSTR* text)
{
    return text != NULL && *text != NULL ? CUString(*text) : CUString();
}

// A one-dimensional array of count records of size bytes, copied from data.
HRESULT RecordArray(const void* data, size_t count, size_t size, VARIANT* out)
{
    SAFEARRAY* array = NULL;
    HRESULT hr = SafeArrayAllocDescriptor(1, &array);
    if (FAILED(hr))
        return hr;
    array->cbElements = static_cast<ULONG>(size);
    array->rgsabound[0].lLbound = 0;
    array->rgsabound[0].cElements = static_cast<ULONG>(count);
    hr = SafeArrayAllocData(array);
    if (FAILED(hr)) {
        SafeArrayDestroyDescriptor(array);
        return hr;
    }
    void* elements = NULL;
    SafeArrayAccessData(array, &elements);
    if (count > 0)
        std::memcpy(elements, data, count * size);
    SafeArrayUnaccessData(array);
    VariantInit(out);
    out->vt = VT_ARRAY | VT_RECORD;
    out->parray = array;
    return S_OK;
}

} // namespace

CTermBaseServer::CTermBaseServer()
{
    const CString last = RememberedTermBase();
    if (!last.IsEmpty())
        OpenFile(last);
}

CTermBaseServer::~CTermBaseServer()
{
    m_session.Close();
}

BOOL CTermBaseServer::OpenFile(const CString& path)
{
    m_pIndex.reset();
    m_strPath.Empty();
    if (!m_session.Open(path))
        return FALSE;
    m_session.m_nUserID = UserForLogin(m_session.m_DB);
    m_strPath = path;
    RememberTermBase(path, TRUE);
    return TRUE;
}

STDMETHODIMP CTermBaseServer::Open(LONG* result)
{
    if (result == NULL)
        return E_POINTER;
    const CString path = AskTermBasePath();
    *result = !path.IsEmpty() && OpenFile(path) ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CTermBaseServer::Close()
{
    m_pIndex.reset();
    if (m_session.IsOpen()) {
        m_session.Close();
        // Closed on purpose: the next start leaves it closed.
        RememberTermBase(m_strPath, FALSE);
    }
    m_strPath.Empty();
    return S_OK;
}

STDMETHODIMP CTermBaseServer::IsGlossaryOpen(LONG* open)
{
    if (open == NULL)
        return E_POINTER;
    *open = m_session.IsOpen() ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CTermBaseServer::GetLanguageIndex(BSTR* code, LONG* index, LONG* found)
{
    if (index == NULL || found == NULL)
        return E_POINTER;
    *index = 0;
    *found = 0;
    if (!m_session.IsOpen())
        return S_OK;
    const long lcid = TermBaseLanguageForCode(m_session.m_DB, CString(TextOf(code)));
    if (lcid > 0) {
        *index = static_cast<LONG>(lcid);
        *found = 1;
    }
    return S_OK;
}

CTermIndex* CTermBaseServer::CurrentIndex(long sourceLCID, long targetLCID)
{
    try {
        // Another program (the termbase program above all) may have added,
        // changed or deleted terms since the index was loaded.
        if (m_pIndex && m_pIndex->SourceLCID() == sourceLCID && m_pIndex->TargetLCID() == targetLCID &&
            m_nIndexStamp == m_session.m_DB.GetChangeStamp())
            return m_pIndex.get();
        m_pIndex.reset();
        CWaitCursor wait;
        // The stamp read with the rows: a change committed after the read
        // moves it on, and the next find loads again. A file saved all
        // through the read gives no stamp: this find answers from the rows
        // as the slices found them, the next loads again, and the first
        // after the saves pause shows every save.
        const TermRowsRead read = ReadTermRowsInSlices(m_session.m_DB, sourceLCID, targetLCID, m_rowSliceSteps);
        // Built with the file let go: a save in the termbase program waits
        // only for a slice of the read, never for the seconds a large index
        // takes.
        auto pIndex = std::make_unique<CTermIndex>(sourceLCID, targetLCID);
        pIndex->Build(read.rows, m_indexBuildStep);
        m_pIndex = std::move(pIndex);
        m_nIndexStamp = read.stamp;
        return m_pIndex.get();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return NULL;
    }
}

STDMETHODIMP CTermBaseServer::FindTerms(BSTR* text, LONG nSource, LONG nTarget, LONG nArg, VARIANT* terms)
{
    if (terms == NULL)
        return E_POINTER;
    std::vector<FoundTerm> found;
    const CUString source = TextOf(text);
    if (m_session.IsOpen() && nSource > 0 && nTarget > 0 && !source.IsEmpty())
        if (CTermIndex* pIndex = CurrentIndex(nSource, nTarget))
            found = pIndex->Find(source, nArg != 0);
    return AnswerTerms(found, nArg, terms);
}

HRESULT CTermBaseServer::AnswerTerms(const std::vector<FoundTerm>& found, LONG nArg, VARIANT* terms)
{
    m_texts.clear();
    m_words.clear();
    m_pairs.clear();
    // Every text first, so that the pointers into them stay put.
    m_texts.reserve(found.size() * 2);
    for (const FoundTerm& term : found) {
        m_texts.push_back(*term.source);
        m_texts.push_back(*term.target);
    }
    if (!found.empty())
        m_nLastConcept = found.front().conceptID;
    for (size_t i = 0; i < found.size(); ++i) {
        const FoundTerm& term = found[i];
        const WCHAR* source = m_texts[2 * i];
        const WCHAR* target = m_texts[2 * i + 1];
        if (nArg == 0)
            m_words.push_back(TERMWORD{term.start, term.length, static_cast<LONG>(term.conceptID), target, 0});
        else
            m_pairs.push_back(
                TERMPAIR{static_cast<LONG>(term.conceptID), static_cast<LONG>(term.targetIndex), source, target});
    }
    if (nArg == 0)
        return RecordArray(m_words.data(), m_words.size(), sizeof(TERMWORD), terms);
    return RecordArray(m_pairs.data(), m_pairs.size(), sizeof(TERMPAIR), terms);
}

STDMETHODIMP CTermBaseServer::FindInText(BSTR* text, LONG nSource, LONG* nTarget, LONG nArg, VARIANT* terms,
                                         LONG* result)
{
    if (nTarget == NULL || terms == NULL)
        return E_POINTER;
    const HRESULT hr = FindTerms(text, nSource, *nTarget, nArg, terms);
    if (result != NULL)
        *result = static_cast<LONG>(nArg == 0 ? m_words.size() : m_pairs.size());
    return hr;
}

STDMETHODIMP CTermBaseServer::Add(BSTR* source, BSTR* target, LONG* nSource, LONG* nTarget, LONG* result)
{
    if (nSource == NULL || nTarget == NULL)
        return E_POINTER;
    if (result != NULL)
        *result = 0;
    const CUString sourceText = TextOf(source);
    const CUString targetText = TextOf(target);
    if (!m_session.IsOpen() || sourceText.IsEmpty() || targetText.IsEmpty() || *nSource <= 0 || *nTarget <= 0)
        return S_OK;
    const AddedConcept added = AddConcept(m_session, sourceText, targetText, *nSource, *nTarget);
    if (added.conceptID < 1)
        return S_OK; // nothing was written, and the index stays as the file is
    // The index takes the concept at once when nobody else changed the file
    // since it was loaded; else it loads anew at the next find.
    if (m_pIndex && m_nIndexStamp == added.stampBefore && m_pIndex->SourceLCID() == *nSource &&
        m_pIndex->TargetLCID() == *nTarget) {
        m_pIndex->Add(added.conceptID, added.source, added.target, added.targetIndex);
        m_nIndexStamp = added.stampAfter;
    }
    m_nLastConcept = added.conceptID;
    if (result != NULL)
        *result = static_cast<LONG>(added.conceptID);
    return S_OK;
}

void CTermBaseServer::ShowConcept(long conceptID)
{
    if (!m_strPath.IsEmpty())
        StartTermBaseProgram(m_strPath, conceptID);
}

STDMETHODIMP CTermBaseServer::ViewConcept(LONG* conceptID, LONG*, LONG*)
{
    if (conceptID == NULL)
        return E_POINTER;
    ShowConcept(*conceptID);
    return S_OK;
}

STDMETHODIMP CTermBaseServer::ViewMiniBrowser(LONG*, LONG*, LONG* result)
{
    ShowConcept(m_nLastConcept);
    if (result != NULL)
        *result = 0;
    return S_OK;
}

STDMETHODIMP CTermBaseServer::SetDisplayFonts(BSTR, BSTR)
{
    // The termbase program shows terms in the fonts its own user chose.
    return S_OK;
}
