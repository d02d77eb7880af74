// CSubstDoc: looking up one segment into the memory pane, pasting a hit
// into the translation and the word difference of the selected hit.
#include "substdoc.h"

#include <chrono>
#include <clocale>
#include <cstdio>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "resource.h"
#include "textcore/cmnsettings.h"
#include "textcore/consistency.h"
#include "textcore/languages.h"
#include "textcore/segnav.h"
#include "views/resultpanes.h"
#include "views/tmhits.h"
#include "views/tranview.h"

#include "doccommands.h"
#include "mainframe.h"

using namespace editordoc;

IK63TMObj* CSubstDoc::ActiveTM() const
{
    return m_pTMObj;
}

// Only reads the exception; it stays the caller's to delete, as OnApplyTm does after calling this.
void CSubstDoc::ReportFailure(CException* e)
{
    char reason[512] = "";
    // An exception that can't describe itself still gets a reason, the general text from the
    // resources, so the message never has a blank in it.
    if (!e->GetErrorMessage(reason, sizeof reason))
        std::snprintf(reason, sizeof reason, "%s", static_cast<LPCSTR>(LoadText(IDS_UNEXPECTED_ERROR)));
    CString text;
    text.FormatMessage(IDS_COMMAND_FAILED, reason);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void CSubstDoc::OnTmLookup()
{
    if (!m_bMTInTMLookup) {
        GenericApplyTMToSeg(-1, TRUE);
        return;
    }
    // Without memory hits the machine translation stands in; only when it
    // has nothing either is the translator told.
    if (!GenericApplyTMToSeg(-1, FALSE) && !DoMTTranslate(-1, FALSE))
        AfxMessageBox(IDS_NO_TRANSLATIONS_FOUND, MB_OK);
}

void CSubstDoc::OnUpdateTmLookup(CCmdUI* pCmdUI)
{
    // Both lists must have segments, and no lookup can start while the memory is busy.
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty() && !m_bTMBusy);
}

void CSubstDoc::OnUpdateUpdateTm(CCmdUI* pCmdUI)
{
    IK63TMObj* pTM = ActiveTM();
    // The null test comes first because the document may have no memory object to ask.
    pCmdUI->Enable(pTM != NULL && pTM->IsOpen() && !m_bTMBusy && !m_bTMReadOnly);
}

// Turns the requested segment into the one to look up and hands back the two panes. A negative
// nSeg means the segment under the translation caret; 0 and above are taken as given. The result
// is -1 when a pane is missing, the caret stands nowhere or the translation is empty, so callers
// must test it before using the panes.
long CSubstDoc::SegmentToLookUp(long nSeg, CTranView*& pTran, CTMView*& pMemory)
{
    // The character type locale is set for the whole process and is not put back on return.
    std::setlocale(LC_CTYPE, GetLocaleString(m_strSourceLang, m_nSourceCP));
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetGlossaryMode(FALSE);
    pTran = LastViewOf<CTranView>(*this);
    pMemory = LastViewOf<CTMView>(*this);
    if (pTran == NULL || pMemory == NULL)
        return -1;
    if (nSeg < 0)
        return pTran->m_posCaret != NULL ? pTran->GetSegList().GetAt(pTran->m_posCaret).m_nSegNum : -1;
    return m_TranSegList.IsEmpty() ? -1 : nSeg;
}

// Returns the result of LookupTMSegment, or 0 when no lookup took place. With bReport FALSE a
// failure is silent too, which lets OnTmLookup go on to the machine translation.
int CSubstDoc::GenericApplyTMToSeg(int nSeg, int bReport)
{
    const bool timings = GetCmnSettingsInt("ShowDebugTimings", 0) != 0;
    const auto started = std::chrono::steady_clock::now();
    CTranView* pTran = NULL;
    CTMView* pMemory = NULL;
    const long seg = SegmentToLookUp(nSeg, pTran, pMemory);
    // These early exits show no message, even when bReport is set.
    if (seg < 0)
        return 0;
    // A segment missing from either list is no lookup at all.
    if (FindSegment(m_TranSegList, NULL, seg) == NULL || FindSegment(m_SourceSegList, NULL, seg) == NULL)
        return 0;

    // Lasts until the function returns, so it spans the lookup and the messages after it.
    CWaitScope wait(*this);
    CString failure;
    const int result = LookupTMSegment(seg, &failure);
    pMemory->OnSetCaret(0);
    if (timings) {
        const double seconds =
            (double)std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        CString text;
        text.Format("Time Taken : %0.2f seconds", seconds);
        CWnd* pActive = CWnd::GetActiveWindow();
        ::MessageBox(pActive != NULL ? pActive->GetSafeHwnd() : NULL, text, "Debug Timings", MB_ICONEXCLAMATION);
    }
    if (bReport) {
        // The failure is tested before the result, so that a lookup that broke off is not reported
        // as one without matches.
        if (!failure.IsEmpty()) {
            CString text;
            text.FormatMessage(IDS_COMMAND_FAILED, static_cast<LPCSTR>(failure));
            AfxMessageBox(text, MB_ICONEXCLAMATION);
        } else if (!result) {
            AfxMessageBox(IDS_NO_MATCHING_SEGMENTS, MB_OK);
        }
    }
    return result;
}

// Here n counts from 1 and element 0 of m_TMHitArr is never pasted: with an upper bound of 2, hits
// 1 and 2 are valid, while 0 and 3 only beep. In glossary mode the same commands paste a term
// instead.
void CSubstDoc::OnApplyTm(int n)
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != NULL && pFrame->m_bGlossaryMode) {
        PasteGlossaryTerm(n);
        return;
    }
    if (m_nTMHitSeg < 0 || n < 1 || n > m_TMHitArr.GetUpperBound()) {
        ::MessageBeep(MB_OK);
        return;
    }
    // When nothing was inserted, the document is not marked as modified and the carets stay put.
    if (!InsertIntoTranslation(m_TMHitList, m_TMHitArr, 0, m_nTMHitSeg, n, TRUE))
        return;
    // The segment's old items are gone, the caret's among them: it goes to
    // the start of the pasted text.
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        if (auto* pTran = dynamic_cast<CTranView*>(GetNextView(pos))) {
            pTran->m_posCaret = NULL;
            pTran->SetCaretSegment((int)m_nTMHitSeg, TRUE);
        }
    }
    const CTMSegData& hit = m_TMHitArr.ElementAt(n);
    IK63TMObj* pTM = ActiveTM();
    // A hit whose m_dwSecond is 0 is pasted without telling the memory that it was used.
    if (hit.m_dwSecond != 0 && pTM != NULL && pTM->IsOpen()) {
        try {
            CBstrHolder language{hit.m_strTMName};
            pTM->SetUsed((long)hit.m_dwFirst, &language);
        } catch (CException* e) {
            // The paste stands; only the memory's use count is lost.
            ReportFailure(e);
            e->Delete();
        }
    }
    SetModifiedFlag(TRUE);
    ConsistencyCheck(m_TranSegList);
    UpdateAllViews(NULL, 0, NULL);
    MarkUndoLevel();
}

void CSubstDoc::OnPasteHit(UINT nID)
{
    // Relies on the paste commands having consecutive ids: ID_PASTE_HIT_1 gives hit 1, the id
    // after it hit 2.
    OnApplyTm((int)(nID - ID_PASTE_HIT_1) + 1);
}

void CSubstDoc::GenerateDiff()
{
    FillSourceDifference(*this);
}

// Handles the first memory pane found and stops there.
void CSubstDoc::RemoveTmSelections()
{
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        if (auto* pMemory = dynamic_cast<CTMView*>(GetNextView(pos))) {
            // Clearing the selection needs a window, but the positions are dropped even without
            // one.
            if (pMemory->GetSafeHwnd() != NULL)
                pMemory->ClearSelection(FALSE);
            pMemory->ForgetPositions();
            return;
        }
    }
}

CMenu* CSubstDoc::GetMainMenu()
{
    CMainFrame* pFrame = GetMainFrame();
    // Without a frame window the base class decides which menu to use.
    if (pFrame == NULL || pFrame->GetSafeHwnd() == NULL)
        return CK63SubstDoc::GetMainMenu();
    return pFrame->GetMenu();
}

