// CSubstDoc: the concordance commands. The focused pane's selection (or a
// phrase asked for) is looked up in the open memory, in the source or the
// translation language, and the hits go to the concordance results bar.
#include "substdoc.h"

#include <clocale>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "concordanceengine.h"
#include "concordancepanes.h"
#include "concordancesearchdlg.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "resource.h"
#include "textcore/languages.h"

#include "doccommands.h"
#include "mainframe.h"

using namespace editordoc;

namespace {

// The update hint of the two concordance panes.
constexpr LPARAM HINT_CONCORDANCE_PANES = VIEW_CONCORDANCE_SOURCE | VIEW_CONCORDANCE_TRAN;

// What the active memory holds for a search; a missing or closed memory
// holds nothing.
struct MemoryReadiness {
    bool bSourceRecords = false;
    bool bTargetRecords = false;
    bool bSourceIndexed = false;
    bool bTargetIndexed = false;
};

template <class Memory>
MemoryReadiness ReadinessOf(Memory* pMemory, const CString& source, const CString& target)
{
    MemoryReadiness r;
    if (pMemory == NULL || !pMemory->IsOpen())
        return r;
    CBstrHolder s1(source), s2(source), t1(target), t2(target);
    r.bSourceRecords = pMemory->DoRecordsExist(&s1) != 0;
    r.bTargetRecords = pMemory->DoRecordsExist(&t1) != 0;
    r.bSourceIndexed = pMemory->IsLanguageIndexed(&s2) != 0;
    r.bTargetIndexed = pMemory->IsLanguageIndexed(&t2) != 0;
    return r;
}

// The last segment pane of the document that has the keyboard focus.
CSourceView* FocusedSegmentView(CDocument& doc)
{
    const HWND hFocus = ::GetFocus();
    CSourceView* found = NULL;
    for (POSITION pos = doc.GetFirstViewPosition(); pos != NULL;)
        if (auto* pView = dynamic_cast<CSourceView*>(doc.GetNextView(pos)))
            if (hFocus != NULL && pView->GetSafeHwnd() == hFocus)
                found = pView;
    return found;
}

} // namespace

void CSubstDoc::OnConcordanceSource()
{
    DoConcordance(CConPaneView::SEARCHED_SOURCE);
}

void CSubstDoc::OnConcordanceTran()
{
    DoConcordance(CConPaneView::SEARCHED_TRANSLATION);
}

void CSubstDoc::OnUpdateConcordance(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty() && !m_bTMBusy);
}

void CSubstDoc::ClearConcordance()
{
    // The panes point into the lists: they let go before the lists empty.
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;)
        if (auto* pPane = dynamic_cast<CConPaneView*>(GetNextView(pos))) {
            pPane->ForgetPositions();
            if (pPane->GetSafeHwnd() != NULL)
                pPane->SetScrollPos(SB_VERT, 1, TRUE);
        }
    m_ConSrcList.RemoveAll();
    m_ConTranList.RemoveAll();
    m_ConScores.RemoveAll();
}

void CSubstDoc::ForgetConcordance()
{
    ClearConcordance();
    if (CMainFrame* pFrame = GetMainFrame())
        if (pFrame->m_wndConResltBar.GetSafeHwnd() != NULL)
            pFrame->m_wndConResltBar.SetHitCount(0);
    UpdateAllViews(NULL, HINT_CONCORDANCE_PANES, NULL);
}

void CSubstDoc::DoConcordance(int nSide)
{
    std::setlocale(LC_CTYPE, GetLocaleString(m_strSourceLang, m_nSourceCP));
    CMainFrame* pFrame = GetMainFrame();
    if (AfxGetMainWnd() == NULL || pFrame == NULL)
        return;
    CSourceView* pFocus = FocusedSegmentView(*this);
    CConSrcView* pSrcPane = LastViewOf<CConSrcView>(*this);
    CConTranView* pTranPane = LastViewOf<CConTranView>(*this);
    if (pFocus == NULL || pSrcPane == NULL || pTranPane == NULL)
        return;

    // A search given up in the dialog leaves the bar as it was.
    CUString text = pFocus->GetSelectedText(0);
    if (text.IsEmpty()) {
        CConcordanceSearchDlg dlg(pFrame);
        if (dlg.DoModal() != IDOK || dlg.m_strSearch.IsEmpty()) {
            pFocus->SetFocus();
            return;
        }
        text = CUString(static_cast<LPCSTR>(dlg.m_strSearch));
    }

    // Showing the bar may activate its floating frame: the keys go back to
    // the pane the user searched from.
    pFrame->ShowConcordanceBar();
    if (::GetFocus() != pFocus->GetSafeHwnd())
        pFocus->SetFocus();
    pSrcPane->m_nSearchSide = nSide;
    pTranPane->m_nSearchSide = nSide;

    ClearConcordance();
    const bool bSource = nSide == CConPaneView::SEARCHED_SOURCE;
    bool bNoIndexTold = false;
    try {
        CWaitScope wait(*this);
        const MemoryReadiness memory = m_bODBC ? ReadinessOf(m_pTMOObj, m_strSourceLang, m_strTargetLang)
                                               : ReadinessOf(m_pTMObj, m_strSourceLang, m_strTargetLang);
        const bool bReady = memory.bSourceRecords && memory.bTargetRecords && (!bSource || memory.bSourceIndexed);
        if (bReady && !bSource && !memory.bTargetIndexed) {
            AfxMessageBox(IDS_CONCORDANCE_NO_INDEX, MB_ICONEXCLAMATION);
            bNoIndexTold = true;
        } else if (bReady) {
            CConcordanceEngine engine(m_pTMObj, m_pTMOObj, m_bODBC);
            if (bSource)
                engine.ConcordanceSearch(m_ConSrcList, m_ConTranList, m_ConScores, text, m_strSourceLang,
                                         m_strTargetLang, m_nSourceCP, m_nTargetCP, m_dConcordanceMinMatch,
                                         (double)m_nConcordanceNumHits);
            else
                engine.ConcordanceSearch(m_ConTranList, m_ConSrcList, m_ConScores, text, m_strTargetLang,
                                         m_strSourceLang, m_nTargetCP, m_nSourceCP, m_dConcordanceMinMatch,
                                         (double)m_nConcordanceNumHits);
        }
    } catch (CException*) {
        // A memory failing half-way leaves no half list behind; the frame
        // tells the failure.
        ForgetConcordance();
        throw;
    }
    const int nHits = (int)CalcNumSegments(m_ConSrcList, NULL);
    pFrame->m_wndConResltBar.SetHitCount(nHits);
    UpdateAllViews(NULL, HINT_CONCORDANCE_PANES, NULL);
    if (nHits == 0 && !bNoIndexTold)
        AfxMessageBox(IDS_CONCORDANCE_NO_MATCHES, MB_ICONEXCLAMATION);
}
