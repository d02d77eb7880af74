// CSubstDoc: the termbase commands over the outside termbase server: the
// lookup of the current segment into the glossary pane, pasting a found
// term, adding a term pair, and the server's own entry and browser windows.
#include "substdoc.h"

#include <cstdlib>
#include <vector>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/modalfocus.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "document/bstrholder.h"
#include "resource.h"
#include "textcore/segflags.h"
#include "textcore/segnav.h"
#include "views/resultpanes.h"
#include "views/sourceview.h"
#include "views/tranview.h"

#include "doccommands.h"
#include "exactview.h"
#include "mainframe.h"
#include "termbaseref.h"

using namespace editordoc;

namespace {

// The tag values all carry the 0x800000 bit, so a test for that bit finds any of the tags; only
// kEntryText lacks it.
constexpr DWORD kEntryOpen = 0x800000;
constexpr DWORD kEntryText = 0x20;
constexpr DWORD kEntryClose = 0x80800000;
constexpr DWORD kEntryBreak = 0x40800000;

// The entry's number is stored as the segment number, which is how PasteGlossaryTerm finds the
// texts of one entry.
void AddEntryItem(CUndoSegList& list, long nEntry, DWORD flags, const CUString& text)
{
    CSegment item;
    item.m_nSegNum = nEntry;
    item.m_dwFlags = flags;
    item.m_strText = text;
    list.AddTail(item);
}

// One glossary entry: the source term between a numbered tag pair, then
// the translation after an empty tag.
void AddGlossaryEntry(CUndoSegList& list, long nEntry, const WCHAR* pszSource, const WCHAR* pszTarget)
{
    AddEntryItem(list, nEntry, kEntryOpen, CUString());
    // A missing text still gets its item, an empty one. Leaving it out would shift the count by
    // which PasteGlossaryTerm tells the source term from the translation.
    AddEntryItem(list, nEntry, kEntryText, pszSource != NULL ? CUString(pszSource) : CUString());
    AddEntryItem(list, nEntry, kEntryClose, CUString());
    AddEntryItem(list, nEntry, kEntryBreak, CUString());
    AddEntryItem(list, nEntry, kEntryText, pszTarget != NULL ? CUString(pszTarget) : CUString());
}

// The found term pairs of a lookup answer; false when the answer is not a
// readable one-dimensional array of them.
bool ReadTermPairs(VARIANT& answer, std::vector<TERMPAIR>& pairs)
{
    if ((answer.vt & VT_ARRAY) == 0 || answer.parray == NULL)
        return false;
    SAFEARRAY* array = answer.parray;
    // SafeArrayGetElement copies as many bytes as the array's element size says, so a size other
    // than that of TERMPAIR would overrun the pair or leave it half filled.
    if (SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != sizeof(TERMPAIR))
        return false;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return false;
    // Both bounds are inclusive: 0 and 2 give three pairs. An empty array has its upper bound one
    // below the lower, gives no pairs and still counts as readable.
    for (LONG i = lower; i <= upper; ++i) {
        TERMPAIR pair{};
        if (FAILED(SafeArrayGetElement(array, &i, &pair)))
            return false;
        pairs.push_back(pair);
    }
    return true;
}

// The cast also accepts a view of a class derived from V. NULL when the document has no such view.
template <class V>
V* FirstViewOf(CDocument& doc)
{
    for (POSITION pos = doc.GetFirstViewPosition(); pos != NULL;)
        if (V* pView = dynamic_cast<V*>(doc.GetNextView(pos)))
            return pView;
    return NULL;
}

CUString TrimmedSelection(CSourceView* pView)
{
    // A missing pane counts as an empty selection, so callers need no check of their own.
    if (pView == NULL)
        return CUString();
    CUString text = pView->GetSelectionString();
    CSourceView::TrimSelectionString(text);
    return text;
}

} // namespace

// Tells whether the server knows the language. The index is set to 0 before the call, and a failed
// call throws instead of returning FALSE.
BOOL editordoc::CTermBaseRef::LanguageIndex(const CString& code, LONG& index) const
{
    CBstrHolder language(code);
    LONG found = 0;
    index = 0;
    Check(m_pServer->GetLanguageIndex(&language, &index, &found));
    return found != 0;
}

// Looks up the source segment that has the number of the segment at the translation caret, and
// fills m_GlosHitList with the pairs found. A nonzero bReport goes on even when no termbase is
// open and says when nothing matched. Server failures leave as exceptions, which the caller must
// catch.
void CSubstDoc::OnGlosLookup(int bReport)
{
    CTermBaseRef server(m_pTermBase);
    if (!server) {
        AfxMessageBox(IDS_TB_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    if (!server.IsOpen() && !bReport)
        return;
    // Forgets the last pasted term, so that the first paste from the new list starts with a first
    // translation.
    m_nGlosPasteTerm = -1;
    m_nGlosPasteRepeat = 0;
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetGlossaryMode(TRUE);

    CTranView* pTran = FirstViewOf<CTranView>(*this);
    CGlossaryView* pGlossary = FirstViewOf<CGlossaryView>(*this);
    if (pTran == NULL || pGlossary == NULL)
        return;
    m_GlosHitList.RemoveAll();
    pGlossary->RemoveSelections(TRUE);
    // The pane's remembered positions point into the list just emptied and must go with it. This
    // happens before the returns below, so a lookup that ends early leaves an empty pane and no
    // stale hits.
    pGlossary->RemoveCachedPositions();
    if (pTran->m_posCaret == NULL)
        return;
    const long nSeg = m_TranSegList.GetAt(pTran->m_posCaret).m_nSegNum;
    POSITION posSource = FindSegment(m_SourceSegList, NULL, nSeg);
    if (posSource == NULL)
        return;

    long nAdded = 0;
    {
        // The inner block ends the wait state before the message at the end can open.
        CWaitScope wait(*this);
        m_nGlosHitSeg = nSeg;
        long nEntry = 1; // the list was emptied above
        CUString text;
        // A segment can be spread over several list items. Their visible texts are joined until
        // the segment number changes; tags and other hidden items are left out.
        while (posSource != NULL) {
            const CSegment& item = m_SourceSegList.GetNext(posSource);
            if (item.m_nSegNum != nSeg)
                break;
            if (IsVisibleText(item.m_dwFlags))
                text += item.m_strText;
        }
        // The answers are not looked at: a language the server does not know is still passed on,
        // with whatever index the call left, and the search goes ahead.
        LONG nSourceIndex = 0, nTargetIndex = 0;
        server.LanguageIndex(m_strSourceLang, nSourceIndex);
        server.LanguageIndex(m_strTargetLang, nTargetIndex);
        CBstrHolder bstrText(text);
        VARIANT answer;
        VariantInit(&answer);
        CTermBaseRef::Check(server->FindTerms(&bstrText, nSourceIndex, nTargetIndex, 1, &answer));
        std::vector<TERMPAIR> pairs;
        const bool bReadable = ReadTermPairs(answer, pairs);
        if (bReadable)
            for (const TERMPAIR& pair : pairs)
                AddGlossaryEntry(m_GlosHitList, nEntry++, pair.pszSource, pair.pszTarget);
        // Destroyed only after the entries are built, because the pairs hold pointers taken from
        // this array. An unreadable array is freed here too, before the return below.
        if ((answer.vt & VT_ARRAY) != 0 && answer.parray != NULL)
            SafeArrayDestroy(answer.parray);
        if (!bReadable)
            return;
        nAdded = static_cast<long>(pairs.size());
    }
    UpdateAllViews(NULL, VIEW_GLOSSARY, NULL);
    SetGlosPasteOptionMenu(static_cast<int>(nAdded));
    SetPasteOptionMenu(0);
    EnableMTOptionMenu(FALSE);
    if (nAdded == 0 && bReport)
        AfxMessageBox(IDS_NO_MATCHING_TERMS, MB_OK);
}

// Pastes a translation of entry n over the selection in the translation view; n is the number
// OnGlosLookup gave the entry, counted from 1. Nothing to paste gives a beep.
void CSubstDoc::PasteGlossaryTerm(int n)
{
    // Another term starts its own count; pasting the same one again continues it.
    if (n != m_nGlosPasteTerm) {
        m_nGlosPasteRepeat = 0;
        m_nGlosPasteTerm = n;
    }
    CTranView* pTran = FirstViewOf<CTranView>(*this);
    if (pTran == NULL || AfxGetMainWnd() == NULL)
        return;
    if (pTran->m_posCaret != NULL && !pTran->CaretToSegmentText()) {
        ::MessageBeep(0);
        return;
    }
    // Raised before the search, so the first paste looks for text 1 and passes over the source
    // term, which is text 0.
    m_nGlosPasteRepeat++;

    // Of the entry's texts, 0 is the source term and 1 the first
    // translation; a repeated paste moves on to the next translation and
    // wraps round to the first.
    CUString firstTranslation;
    bool bReplaced = false;
    int nItem = 0;
    for (POSITION pos = m_GlosHitList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = m_GlosHitList.GetNext(pos);
        if (item.m_nSegNum != n || !IsVisibleText(item.m_dwFlags))
            continue;
        if (nItem == 1)
            firstTranslation = item.m_strText;
        if (nItem == m_nGlosPasteRepeat) {
            // A copy, because the list item is const and GetBuffer needs a string it may change.
            CUString text = item.m_strText;
            pTran->ReplaceSelection(text.GetBuffer(text.GetLength()), TRUE);
            SetModifiedFlag(TRUE);
            bReplaced = true;
            break;
        }
        nItem++;
    }
    // The wrap: an entry with one translation has texts 0 and 1. The second paste looks for text
    // 2, finds none, pastes text 1 again and sets the count back to 1, so the third looks for text
    // 2 once more.
    if (!bReplaced && !firstTranslation.IsEmpty()) {
        pTran->ReplaceSelection(firstTranslation.GetBuffer(firstTranslation.GetLength()), TRUE);
        SetModifiedFlag(TRUE);
        m_nGlosPasteRepeat = 1;
        bReplaced = true;
    }
    if (bReplaced) {
        MarkUndoLevel();
        UpdateAllViews(NULL, CSourceView::VIEW_TRAN, NULL);
    } else {
        ::MessageBeep(0);
    }
}

void CSubstDoc::OnGlosLookupCommand()
{
    try {
        OnGlosLookup(TRUE);
    } catch (CException* e) {
        ReportFailure(e);
        e->Delete();
    }
}

// Sends the trimmed selections of the two panes to the server as a new pair. OnUpdateAddTerm greys
// the command while either is empty.
void CSubstDoc::OnAddTerm()
{
    try {
        const CUString source = TrimmedSelection(FIRST_VIEW_EXACTLY(*this, CSourceView));
        const CUString target = TrimmedSelection(FIRST_VIEW_EXACTLY(*this, CTranView));
        CTermBaseRef server(m_pTermBase);
        if (!server)
            return;
        LONG nSourceIndex = 0, nTargetIndex = 0;
        // Stricter than the lookup: a pair is not stored unless the server knows both languages.
        // The command then ends without a message.
        if (!server.LanguageIndex(m_strSourceLang, nSourceIndex) ||
            !server.LanguageIndex(m_strTargetLang, nTargetIndex))
            return;
        PassDisplayFonts(server);
        CBstrHolder bstrSource(source), bstrTarget(target);
        LONG unused = 0;
        CTermBaseRef::Check(server->Add(&bstrSource, &bstrTarget, &nSourceIndex, &nTargetIndex, &unused));
    } catch (CException* e) {
        ReportFailure(e);
        e->Delete();
    }
}

// Called before the server is asked to add a pair or show its browser. Failures other than
// E_NOTIMPL throw, so the caller's own request is then not made.
void CSubstDoc::PassDisplayFonts(CTermBaseRef& server)
{
    CBstrHolder sourceFace{CString(m_lfSource.lfFaceName)}, targetFace{CString(m_lfTran.lfFaceName)};
    // Servers that cannot show fonts of their own leave the entry out.
    const HRESULT hr = server->SetDisplayFonts(sourceFace.Get(), targetFace.Get());
    if (hr != E_NOTIMPL)
        CTermBaseRef::Check(hr);
}

void CSubstDoc::OnRetrieveDetails()
{
    try {
        CGlossaryView* pGlossary = FirstViewOf<CGlossaryView>(*this);
        if (pGlossary == NULL)
            return;
        // The nearest numbered tag of the entry names it as "<a:b:c>".
        CUString numbers;
        for (POSITION pos = pGlossary->m_posCaret; pos != NULL;) {
            const CSegment& item = m_GlosHitList.GetPrev(pos);
            if (item.m_dwFlags & kEntryOpen) {
                if (item.m_strText.GetLength() >= 2)
                    numbers = item.m_strText.Mid(1, item.m_strText.GetLength() - 2);
                break;
            }
        }
        const CString text(numbers);
        // For "12:3:4" the colons are at 2 and 4, which gives the parts "12", "3" and "4". With
        // fewer than two colons the command ends here.
        const int first = text.Find(':');
        const int second = first < 0 ? -1 : text.Find(':', first + 1);
        if (second < 0)
            return;
        const CString parts[3] = {text.Left(first), text.Mid(first + 1, second - first - 1), text.Mid(second + 1)};
        // An empty part would become 0 in strtol and pass for a real number.
        for (const CString& part : parts)
            if (part.IsEmpty())
                return;
        CTermBaseRef server(m_pTermBase);
        if (!server)
            return;
        LONG values[3];
        for (int i = 0; i < 3; i++)
            values[i] = std::strtol(parts[i], NULL, 10);
        CTermBaseRef::Check(server->ViewConcept(&values[0], &values[1], &values[2]));
    } catch (CException* e) {
        ReportFailure(e);
        e->Delete();
    }
}

void CSubstDoc::OnMiniBrowser()
{
    try {
        CTermBaseRef server(m_pTermBase);
        if (!server)
            return;
        // As in the lookup, a language the server does not know does not stop the command; the
        // browser is asked to open all the same.
        LONG nSourceIndex = 0, nTargetIndex = 0;
        server.LanguageIndex(m_strSourceLang, nSourceIndex);
        server.LanguageIndex(m_strTargetLang, nTargetIndex);
        PassDisplayFonts(server);
        LONG unused = 0;
        // The browser is modal: the pane the user was in has the keys again
        // when it closes.
        const CModalFocusReturn focusReturn;
        CTermBaseRef::Check(server->ViewMiniBrowser(&nSourceIndex, &nTargetIndex, &unused));
    } catch (CException* e) {
        ReportFailure(e);
        e->Delete();
    }
}

// The entries are greyed when the server cannot say; the failure shows
// when a command runs.
BOOL CSubstDoc::IsTermBaseOpen()
{
    CTermBaseRef server(m_pTermBase);
    if (!server)
        return FALSE;
    // Asking can throw, and this runs for the update handlers, where a message each time would get
    // in the user's way.
    try {
        return server.IsOpen();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

void CSubstDoc::OnUpdateTermBaseOpen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsTermBaseOpen());
}

void CSubstDoc::OnUpdateAddTerm(CCmdUI* pCmdUI)
{
    BOOL bEnable = IsTermBaseOpen();
    // The languages are asked for only when a termbase is open. The index itself is not used here,
    // only whether each language is known, so one variable serves both calls.
    if (bEnable) {
        try {
            CTermBaseRef server(m_pTermBase);
            LONG index = 0;
            bEnable = server.LanguageIndex(m_strSourceLang, index) && server.LanguageIndex(m_strTargetLang, index);
        } catch (CException* e) {
            e->Delete();
            bEnable = FALSE;
        }
    }
    // Evaluated from left to right, so the selections are fetched only when the server side
    // already allows the command.
    bEnable = bEnable && !TrimmedSelection(FIRST_VIEW_EXACTLY(*this, CSourceView)).IsEmpty() &&
              !TrimmedSelection(FIRST_VIEW_EXACTLY(*this, CTranView)).IsEmpty();
    pCmdUI->Enable(bEnable);
}

void CSubstDoc::OnUpdateRetrieveDetails(CCmdUI* pCmdUI)
{
    CGlossaryView* pGlossary = FirstViewOf<CGlossaryView>(*this);
    // OnRetrieveDetails starts its search at the glossary caret, so without one there is nothing
    // to show. The server is asked last, after the cheaper tests.
    pCmdUI->Enable(pGlossary != NULL && pGlossary->m_posCaret != NULL && IsTermBaseOpen());
}
