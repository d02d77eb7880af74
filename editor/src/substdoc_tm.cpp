// CSubstDoc: the translation-memory commands: applying the memory to the
// whole document, looking up one segment into the memory pane, pasting a
// hit into the translation and the word difference of the selected hit.
#include "substdoc.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "resource.h"
#include "textcore/consistency.h"
#include "textcore/cpcatalogue.h"
#include "textcore/languages.h"
#include "textcore/segnav.h"
#include "textcore/zefconv.h"
#include "views/newtranprop.h"
#include "views/opentagdlg.h"
#include "views/passdlg.h"
#include "views/resultpanes.h"
#include "views/tmhits.h"
#include "views/tranview.h"

#include "mainframe.h"

namespace {

constexpr char kSettings[] = "Settings";

// The last view of class V on the document.
template <class V>
V* LastViewOf(CDocument& doc)
{
    V* found = NULL;
    for (POSITION pos = doc.GetFirstViewPosition(); pos != NULL;)
        if (V* pView = dynamic_cast<V*>(doc.GetNextView(pos)))
            found = pView;
    return found;
}

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

HWND MainWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != NULL ? pMain->GetSafeHwnd() : NULL;
}

// The display name of a language code from the language table, or "".
CString LanguageName(const CString& code)
{
    for (const LanguageTableEntry* row = LanguageTable; row->lpszCode != NULL; ++row)
        if (code == row->lpszCode)
            return CString(row->lpszDescription);
    return CString();
}

// The description of a code page from the code-page catalogue, or "".
CString CodePageDescription(UINT codePage)
{
    InitCodePageTable();
    if (g_CodePageTable == NULL)
        return CString();
    for (const CodePageEntry* row = g_CodePageTable; row->lpszDescription != NULL; ++row)
        if (row->uiCodePage == codePage)
            return CString(row->lpszDescription);
    return CString();
}

// The busy cursor over a run, ended on every way out.
class CWaitScope {
public:
    explicit CWaitScope(CCmdTarget& target) : m_target(target) { m_target.BeginWaitCursor(); }
    ~CWaitScope() { m_target.EndWaitCursor(); }
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

private:
    CCmdTarget& m_target;
};

} // namespace

// Everything the apply switches off, switched on again on every way out.
class CSubstDoc::CApplyRun {
public:
    explicit CApplyRun(CSubstDoc& doc) : m_doc(doc)
    {
        m_doc.m_bTMBusy = 1;
        if (CMainFrame* pFrame = m_doc.GetMainFrame())
            pFrame->EnableFrameUI(FALSE);
    }
    ~CApplyRun()
    {
        m_doc.EndProgress();
        if (CMainFrame* pFrame = m_doc.GetMainFrame())
            pFrame->EnableFrameUI(TRUE);
        m_doc.m_bTMBusy = 0;
        m_doc.EnableUndo(TRUE);
    }
    CApplyRun(const CApplyRun&) = delete;
    CApplyRun& operator=(const CApplyRun&) = delete;

private:
    CSubstDoc& m_doc;
};

IK63TMObj* CSubstDoc::ActiveTM() const
{
    return m_pTMObj;
}

void CSubstDoc::ReportFailure(CException* e)
{
    char reason[512] = "";
    if (!e->GetErrorMessage(reason, sizeof reason))
        std::snprintf(reason, sizeof reason, "%s", static_cast<LPCSTR>(LoadText(IDS_UNEXPECTED_ERROR)));
    CString text;
    text.FormatMessage(IDS_COMMAND_FAILED, reason);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void CSubstDoc::OnTmApply()
{
    try {
        ApplyTM();
    } catch (CException* e) {
        // The undo level closed by the run lets the user take back what
        // was applied before the failure.
        ReportFailure(e);
        e->Delete();
    }
}

void CSubstDoc::ApplyTM()
{
    if (m_nTargetCP == 0 || !zefIsValidCodePage(m_nTargetCP)) {
        if (AfxMessageBox(IDS_TARGET_CP_UNAVAILABLE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    const CString caption = LoadText(IDS_NEW_TRANSLATION);
    if (m_SourceSegList.IsEmpty()) {
        ::MessageBox(MainWindow(), LoadText(IDS_NO_SOURCE_LOADED), caption, MB_ICONEXCLAMATION);
        EnableUndo(TRUE);
        return;
    }
    CApplyRun run(*this);
    int bDeleteExisting = 0;
    if (!ConfirmDeleteTranslation(&bDeleteExisting))
        return;
    IK63TMObj* pTM = ActiveTM();
    const BOOL bTMOpen = pTM != NULL && pTM->IsOpen();

    CString encoding, locale;
    BOOL bBothFound = FALSE;
    if (m_nTargetCP != 0 && zefIsValidCodePage(m_nTargetCP) && !m_strTargetLang.IsEmpty()) {
        encoding = CodePageDescription(m_nTargetCP);
        if (!encoding.IsEmpty())
            locale = LanguageName(m_strTargetLang);
        bBothFound = !encoding.IsEmpty() && !locale.IsEmpty();
    }
    if (!bBothFound) {
        encoding = AfxGetApp()->GetProfileString(kSettings, "DefaultNewCP", "");
        locale = AfxGetApp()->GetProfileString(kSettings, "DefaultNewLang", "");
    }
    const BOOL bOfferMT = m_bMTInTMApply && CanMTTranslate();
    m_nFuzTolerance = AfxGetApp()->GetProfileInt(kSettings, "TMFuzMatchTol", 2);
    const BOOL bLock = bBothFound && m_dwTargetLangFixed != 0;

    // The machine-translation component is asked only when it may serve.
    const BOOL bMTSetup = m_bMTInTMApply && IsMTSetup();
    CNewTranProp dialog(AfxGetMainWnd(), bTMOpen, encoding, locale, bLock, bOfferMT, bMTSetup);
    if (dialog.DoModal() != IDOK)
        return;

    if (bDeleteExisting || m_TranSegList.IsEmpty()) {
        EnableUndo(FALSE);
        ClearUndoBuffer();
    }
    if (bDeleteExisting)
        OnDeleteTran();
    // The run replaces translation items the translation panes stand on
    // and paints them while it yields; they start again from the top.
    ForgetTranslationPositions();
    m_nTargetCP = dialog.m_nCodePage;
    m_strTargetLang = dialog.m_strLangCode;
    AfxGetApp()->WriteProfileString(kSettings, "DefaultNewCP", dialog.m_strEncoding);
    AfxGetApp()->WriteProfileString(kSettings, "DefaultNewLang", dialog.m_strLocale);
    m_bCopySource = dialog.m_bCopySource;
    m_dApplyAccept = dialog.m_dMinMatch;
    ResetFontSettings();

    if (dialog.m_bApplyTM)
        RunMemoryApply(dialog.m_bUseMT);
    else if (dialog.m_bUseMT)
        RunMachineApply();
    else if (m_TranSegList.IsEmpty()) {
        EnableUndo(FALSE);
        ClearUndoBuffer();
        CopySource(m_bCopySource, "K63Subst.exe");
        UpdateAllViews(NULL, 0, NULL);
        RefreshViewsAfterApply(FALSE);
        SetModifiedFlag(TRUE);
    }
}

void CSubstDoc::RunMemoryApply(BOOL bUseMT)
{
    IK63TMObj* pTM = ActiveTM();
    CWaitScope wait(*this);
    if (pTM != NULL)
        pTM->SetOptions(pTM->GetOptions() | TMOPTION_KEEP_WORD_INDEX);
    // The memory drops its word index again whatever happens.
    struct CKeepIndex {
        IK63TMObj* pTM;
        ~CKeepIndex()
        {
            if (pTM == NULL)
                return;
            // Runs while a failure unwinds too: a second failure here must
            // not end the program.
            try {
                pTM->SetOptions(pTM->GetOptions() & ~TMOPTION_KEEP_WORD_INDEX);
            } catch (CException* e) {
                e->Delete();
            }
        }
    } keepIndex{pTM};
    std::setlocale(LC_CTYPE, GetLocaleString(m_strSourceLang, m_nSourceCP));
    const std::time_t start = std::time(NULL);
    BeginProgress(IDS_NEW_TRANSLATION, IDS_APPLYING_TM, 100);
    int exactWords = 0, fuzzyWords = 0, languagesFound = 1;
    try {
        ReApplyTM(GetProgressCtrl(), 0, 100, NULL, 0, 0, exactWords, fuzzyWords, languagesFound, 0, 0, bUseMT);
    } catch (...) {
        MarkUndoLevel();
        throw;
    }
    FinishApply();
    if (languagesFound) {
        const long elapsed = static_cast<long>(std::time(NULL) - start);
        CString text;
        text.Format(IDS_TM_APPLY_COMPLETE, (int)(elapsed / 60), (int)(elapsed % 60), exactWords, fuzzyWords);
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
}

void CSubstDoc::RunMachineApply()
{
    CWaitScope wait(*this);
    std::setlocale(LC_CTYPE, GetLocaleString(m_strSourceLang, m_nSourceCP));
    const std::time_t start = std::time(NULL);
    BeginProgress(IDS_NEW_TRANSLATION, IDS_APPLYING_MT, 100);
    int mtWords = 0;
    try {
        ReApplyMT(GetProgressCtrl(), 0, 100, NULL, 0, 0, mtWords);
    } catch (...) {
        MarkUndoLevel();
        throw;
    }
    FinishApply();
    const long elapsed = static_cast<long>(std::time(NULL) - start);
    CString text;
    text.Format(IDS_MT_APPLY_COMPLETE, (int)(elapsed / 60), (int)(elapsed % 60), mtWords);
    AfxMessageBox(text, MB_ICONINFORMATION);
}

void CSubstDoc::FinishApply()
{
    BuildNonTranslatedSegs(m_bCopySource);
    CheckFmtPaintRequired();
    m_nTranSegs = CalcNumSegments(m_TranSegList, NULL);
    ConsistencyCheck(m_TranSegList);
    SetProgressPos(100);
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
    RefreshViewsAfterApply(TRUE);
    MarkUndoLevel();
    EndProgress();
}

int CSubstDoc::ConfirmDeleteTranslation(int* pbDeleteExisting)
{
    if (m_TranSegList.IsEmpty())
        return 1;
    const long count = CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    BOOL bLocked = FALSE;
    for (long n = 1; n <= count && n <= m_SegDataArr.GetUpperBound(); ++n)
        if (m_SegDataArr.ElementAt((int)n).m_nFlags & SD_LOCKED)
            bLocked = TRUE;
    const CString caption = LoadText(IDS_NEW_TRANSLATION);
    if (::MessageBox(MainWindow(), LoadText(IDS_DELETE_TRANSLATION), caption,
                     MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
        *pbDeleteExisting = 1;
    if (!*pbDeleteExisting || !bLocked)
        return 1;
    if (m_dwPasswordSet && !m_strLockPassword.IsEmpty() && m_strEnteredPassword != m_strLockPassword) {
        CString entered;
        if (!AskPassword(entered))
            return 0;
        if (entered != m_strLockPassword) {
            AfxMessageBox(IDS_DELETE_PASSWORD_WRONG, MB_ICONEXCLAMATION);
            *pbDeleteExisting = 0;
        } else {
            m_strEnteredPassword = entered;
        }
        return 1;
    }
    return AfxMessageBox(IDS_DELETE_LOCKED, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

BOOL CSubstDoc::AskPassword(CString& entered)
{
    CPassDlg dialog(AfxGetMainWnd());
    dialog.m_strTitle = LoadText(IDS_ENTER_PASSWORD);
    dialog.m_nMode = 1;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    entered = dialog.m_strEntered;
    return TRUE;
}

void CSubstDoc::ForgetTranslationPositions()
{
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;)
        if (auto* pTran = dynamic_cast<CTranView*>(GetNextView(pos)))
            pTran->OnDelete();
}

void CSubstDoc::RefreshViewsAfterApply(BOOL bPlaceCaret)
{
    long top = 0;
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pView = GetNextView(pos);
        if (pView->GetRuntimeClass() == RUNTIME_CLASS(CSourceView)) {
            auto* pSource = static_cast<CSourceView*>(pView);
            pSource->GetTopPosition(0);
            top = pSource->GetVScrollPos();
        }
    }
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;)
        if (auto* pSource = dynamic_cast<CSourceView*>(GetNextView(pos)))
            if (pSource->GetSafeHwnd() != NULL)
                pSource->ClearSelection(FALSE);
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        auto* pTran = dynamic_cast<CTranView*>(GetNextView(pos));
        if (pTran == NULL || pTran->GetSafeHwnd() == NULL)
            continue;
        pTran->UpdateWindow();
        pTran->DisplaySegment(top);
        pTran->m_posCaret = FindSegment(m_TranSegList, NULL, top > 0 ? top : 1);
        pTran->m_nCaretOffset = 0;
        if (bPlaceCaret)
            pTran->OnSetCaret(0);
        pTran->SetFocus();
    }
}

void CSubstDoc::OnUpdateTmApply(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_bTMBusy);
}

void CSubstDoc::OnTmLookup()
{
    if (!m_bMTInTMLookup) {
        GenericApplyTMToSeg(-1, TRUE);
        return;
    }
    // Machine translation of the segment is the next editor's work; until
    // then a lookup without hits says that nothing was found.
    if (!GenericApplyTMToSeg(-1, FALSE))
        AfxMessageBox(IDS_NO_TRANSLATIONS_FOUND, MB_OK);
}

void CSubstDoc::OnUpdateTmLookup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty() && !m_bTMBusy);
}

void CSubstDoc::OnUpdateUpdateTm(CCmdUI* pCmdUI)
{
    IK63TMObj* pTM = ActiveTM();
    pCmdUI->Enable(pTM != NULL && pTM->IsOpen() && !m_bTMBusy && !m_bTMReadOnly);
}

int CSubstDoc::GenericApplyTMToSeg(int nSeg, int bReport)
{
    const bool timings = AfxGetApp() != NULL && AfxGetApp()->GetProfileInt(kSettings, "ShowDebugTimings", 0) != 0;
    const auto started = std::chrono::steady_clock::now();
    std::setlocale(LC_CTYPE, GetLocaleString(m_strSourceLang, m_nSourceCP));
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetGlossaryMode(FALSE);
    CTranView* pTran = LastViewOf<CTranView>(*this);
    CTMView* pMemory = LastViewOf<CTMView>(*this);
    if (pTran == NULL || pMemory == NULL)
        return 0;
    long seg = nSeg;
    if (nSeg < 0) {
        if (pTran->m_posCaret == NULL)
            return 0;
        seg = pTran->GetSegList().GetAt(pTran->m_posCaret).m_nSegNum;
    } else if (m_TranSegList.IsEmpty()) {
        return 0;
    }
    // A segment missing from either list is no lookup at all.
    if (FindSegment(m_TranSegList, NULL, seg) == NULL || FindSegment(m_SourceSegList, NULL, seg) == NULL)
        return 0;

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

void CSubstDoc::OnApplyTm(int n)
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != NULL && pFrame->m_bGlossaryMode)
        return; // the glossary pane pastes its own terms
    if (m_nTMHitSeg < 0 || n < 1 || n > m_TMHitArr.GetUpperBound()) {
        ::MessageBeep(MB_OK);
        return;
    }
    if (!InsertIntoTranslation(m_TMHitList, m_TMHitArr, 0, m_nTMHitSeg, n, TRUE))
        return;
    const CTMSegData& hit = m_TMHitArr.ElementAt(n);
    IK63TMObj* pTM = ActiveTM();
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
    OnApplyTm((int)(nID - ID_PASTE_HIT_1) + 1);
}

void CSubstDoc::GenerateDiff()
{
    FillSourceDifference(*this);
}

void CSubstDoc::RemoveTmSelections()
{
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        if (auto* pMemory = dynamic_cast<CTMView*>(GetNextView(pos))) {
            if (pMemory->GetSafeHwnd() != NULL)
                pMemory->ClearSelection(TRUE);
            pMemory->ForgetPositions();
            return;
        }
    }
}

CMenu* CSubstDoc::GetMainMenu()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == NULL || pFrame->GetSafeHwnd() == NULL)
        return CK63SubstDoc::GetMainMenu();
    return pFrame->GetMenu();
}

void CSubstDoc::BeginProgress(UINT nCaptionID, UINT nTextID, int nRange)
{
    EndProgress();
    m_pProgress = std::make_unique<CExtProgressDlg>(nCaptionID, AfxGetMainWnd());
    if (!m_pProgress->Create(IDD_EXT_PROGRESS, AfxGetMainWnd())) {
        m_pProgress.reset();
        return;
    }
    if (nTextID != 0)
        m_pProgress->SetDlgItemText(IDC_PROGRESS_TEXT, LoadText(nTextID));
    // The bar's own window, without a wrapper of the dialog's in between.
    if (HWND hBar = ::GetDlgItem(m_pProgress->GetSafeHwnd(), IDC_PROGRESS_BAR))
        m_progressBar.Attach(hBar);
    m_progressBar.SetRange32(0, nRange);
    m_progressBar.SetPos(0);
}

void CSubstDoc::SetProgressPos(int nPos)
{
    if (m_progressBar.GetSafeHwnd() != NULL)
        m_progressBar.SetPos(nPos);
}

CProgressCtrl* CSubstDoc::GetProgressCtrl()
{
    return m_progressBar.GetSafeHwnd() != NULL ? &m_progressBar : NULL;
}

void CSubstDoc::EndProgress()
{
    if (m_progressBar.GetSafeHwnd() != NULL)
        m_progressBar.Detach();
    if (m_pProgress != NULL) {
        if (m_pProgress->GetSafeHwnd() != NULL) {
            m_pProgress->ShowWindow(SW_HIDE);
            m_pProgress->DestroyWindow();
        }
        m_pProgress.reset();
    }
}
