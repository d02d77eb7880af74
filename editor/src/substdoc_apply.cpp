// CSubstDoc: applying the memory (or machine translation) to the whole
// document: the deletion question and the lock password, the New
// Translation dialog, the run itself and the panes afterwards.
#include "substdoc.h"
#include "applyrun.h"

#include <clocale>
#include <ctime>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "document/tmclient.h"
#include "resource.h"
#include "spell/ssce.h"
#include "textcore/cmnsettings.h"
#include "textcore/consistency.h"
#include "textcore/cpcatalogue.h"
#include "textcore/languages.h"
#include "textcore/zefconv.h"
#include "views/newtranprop.h"
#include "views/opentagdlg.h"
#include "views/passdlg.h"
#include "views/tranview.h"

#include "doccommands.h"
#include "mainframe.h"

using namespace editordoc;

namespace {

// The display name of a language code from the language table, or "".
CString LanguageName(const CString& code)
{
    // The table ends at a row whose code is null. The comparison is exact, so a code spelled
    // differently from its row gives the empty string, which PrefillNewTranslation takes as not
    // found.
    for (const LanguageTableEntry* row = LanguageTable; row->lpszCode != NULL; ++row)
        if (code == row->lpszCode)
            return CString(row->lpszDescription);
    return CString();
}

// The description of a code page from the code-page catalogue, or "".
CString CodePageDescription(UINT codePage)
{
    // The table is initialised before it is read. If it is still null afterwards, the answer is
    // the same empty string as for an unknown code page.
    InitCodePageTable();
    if (g_CodePageTable == NULL)
        return CString();
    for (const CodePageEntry* row = g_CodePageTable; row->lpszDescription != NULL; ++row)
        if (row->uiCodePage == codePage)
            return CString(row->lpszDescription);
    return CString();
}

} // namespace

void CSubstDoc::OnTmApply()
{
    try {
        ApplyTM();
    } catch (CException* e) {
        // The undo level closed by the run lets the user take back what
        // was applied before the failure.
        ReportFailure(e);
        // The exception is caught by pointer, so the handler that ends its journey has to delete
        // it.
        e->Delete();
    }
}

// Runs in two halves. Up to the dialog's OK every return leaves the translation as it stands;
// after it the old translation may be deleted, the document takes the chosen code page and
// language, and one of the apply routes runs. A new question to the user belongs in the first
// half.
void CSubstDoc::ApplyTM()
{
    // A missing or invalid target code page is only a question here, because the dialog further
    // down supplies a new one.
    if (m_nTargetCP == 0 || !zefIsValidCodePage(m_nTargetCP)) {
        if (AfxMessageBox(IDS_TARGET_CP_UNAVAILABLE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    // The spelling engine takes its lexicon list up afresh.
    char lexiconPath[512] = "";
    SSCE_GetMainLexPath(lexiconPath, sizeof lexiconPath);
    SSCE_SetMainLexPath(lexiconPath);
    const CString caption = LoadText(IDS_NEW_TRANSLATION);
    if (m_SourceSegList.IsEmpty()) {
        ::MessageBox(MainWindow(), LoadText(IDS_NO_SOURCE_LOADED), caption, MB_ICONEXCLAMATION);
        EnableUndo(TRUE);
        return;
    }
    CApplyRun run(*this);
    int bDeleteExisting = 0;
    // A zero result gives up the whole command; the choice between deleting and keeping comes back
    // separately in bDeleteExisting.
    if (!ConfirmDeleteTranslation(&bDeleteExisting))
        return;
    IK63TMObj* pTM = ActiveTM();
    const BOOL bTMOpen = pTM != NULL && pTM->IsOpen();

    CString encoding, locale;
    const BOOL bBothFound = PrefillNewTranslation(encoding, locale);
    const BOOL bOfferMT = m_bMTInTMApply && CanMTTranslate();
    m_nFuzTolerance = (long)GetCmnSettingsInt("TMFuzMatchTol", 2);
    // The lock needs both names from the document itself. When either had to come from the stored
    // defaults, the dialog is not locked even if m_dwTargetLangFixed is set.
    const BOOL bLock = bBothFound && m_dwTargetLangFixed != 0;

    // The machine-translation component is asked only when it may serve.
    const BOOL bMTSetup = m_bMTInTMApply && IsMTSetup();
    CNewTranProp dialog(AfxGetMainWnd(), bTMOpen, encoding, locale, bLock, bOfferMT, bMTSetup);
    if (dialog.DoModal() != IDOK)
        return;

    // This has to come before OnDeleteTran, so that undo is already off and its buffer empty when
    // the items go. When an existing translation is kept, neither call is made and the earlier
    // undo levels remain.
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
    // These two settings are what PrefillNewTranslation falls back on the next time the document
    // cannot name its own encoding and language.
    WriteCmnSettingsString("DefaultNewCP", dialog.m_strEncoding);
    WriteCmnSettingsString("DefaultNewLang", dialog.m_strLocale);
    m_bCopySource = dialog.m_bCopySource;
    m_dApplyAccept = dialog.m_dMinMatch;
    ResetFontSettings();

    // The memory run takes precedence and is merely told whether machine translation may help;
    // machine translation runs alone only without it. With neither chosen, the source is copied
    // only into an empty translation, which includes one just deleted above. An existing
    // translation then stays as it is, although the settings above have been stored.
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

// Both names come from the document or neither does. If the code page has a description but the
// language code is not in the table, the encoding already found is replaced as well, so the dialog
// never shows a mixed pair. The result is TRUE only for the document's own pair.
BOOL CSubstDoc::PrefillNewTranslation(CString& encoding, CString& locale)
{
    BOOL bBothFound = FALSE;
    if (m_nTargetCP != 0 && zefIsValidCodePage(m_nTargetCP) && !m_strTargetLang.IsEmpty()) {
        encoding = CodePageDescription(m_nTargetCP);
        if (!encoding.IsEmpty())
            locale = LanguageName(m_strTargetLang);
        bBothFound = !encoding.IsEmpty() && !locale.IsEmpty();
    }
    if (!bBothFound) {
        encoding = GetCmnSettingsString("DefaultNewCP", "");
        locale = GetCmnSettingsString("DefaultNewLang", "");
    }
    return bBothFound;
}

// Sets the word-index option, runs the memory over the document, finishes through FinishApply and
// reports the time and word counts. A failure skips FinishApply and the report and travels on to
// OnTmApply.
void CSubstDoc::RunMemoryApply(BOOL bUseMT)
{
    IK63TMObj* pTM = ActiveTM();
    CWaitScope wait(*this);
    if (pTM != NULL)
        pTM->SetOptions(pTM->GetOptions() | TMOPTION_KEEP_WORD_INDEX);
    // The memory drops its word index again whatever happens.
    struct CKeepIndex {
        // The destructor does the work, so the option is cleared on the normal way out, after the
        // closing message, as well as when ReApplyTM throws.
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
    // A stop asked for in an earlier run is forgotten; the progress
    // window's Cancel asks for one in this run.
    StartProcess();
    BeginProgress(IDS_NEW_TRANSLATION, IDS_APPLYING_TM, 100);
    int exactWords = 0, fuzzyWords = 0, languagesFound = 1;
    try {
        // languagesFound starts at 1, so the closing report appears unless the run sets it to 0.
        // FinishApply is called in either case.
        ReApplyTM(GetProgressCtrl(), 0, 100, NULL, 0, 0, exactWords, fuzzyWords, languagesFound, 0, 0, bUseMT);
    } catch (...) {
        // Closing the level here keeps what was applied before the failure together as one undo
        // step; the rethrow leaves the reporting to OnTmApply.
        MarkUndoLevel();
        throw;
    }
    FinishApply();
    if (languagesFound) {
        // Whole seconds are split for the message: 125 seconds become 2 minutes and 5 seconds. The
        // time spent in FinishApply is included.
        const long elapsed = static_cast<long>(std::time(NULL) - start);
        CString text;
        text.Format(IDS_TM_APPLY_COMPLETE, (int)(elapsed / 60), (int)(elapsed % 60), exactWords, fuzzyWords);
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
}

// Follows the same order as RunMemoryApply, but sets no memory options and reports its word count
// after every run that did not throw.
void CSubstDoc::RunMachineApply()
{
    CWaitScope wait(*this);
    std::setlocale(LC_CTYPE, GetLocaleString(m_strSourceLang, m_nSourceCP));
    const std::time_t start = std::time(NULL);
    StartProcess();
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

// The common end of both runs, and the order matters. The untranslated segments are built first,
// so that the count and the consistency check cover them, and the undo level is closed after the
// changes made here, so they belong to the same level as the run.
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

// Returns 1 to go on with the apply and 0 to abandon it. *pbDeleteExisting is not cleared when the
// user answers No, so the caller must pass it in as 0. An empty translation needs no question.
int CSubstDoc::ConfirmDeleteTranslation(int* pbDeleteExisting)
{
    if (m_TranSegList.IsEmpty())
        return 1;
    const long count = CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    BOOL bLocked = FALSE;
    // Segment records are counted from 1. The second bound is needed because the record array may
    // be shorter than the number of segments.
    for (long n = 1; n <= count && n <= m_SegDataArr.GetUpperBound(); ++n)
        if (m_SegDataArr.ElementAt((int)n).m_nFlags & SD_LOCKED)
            bLocked = TRUE;
    const CString caption = LoadText(IDS_NEW_TRANSLATION);
    if (::MessageBox(MainWindow(), LoadText(IDS_DELETE_TRANSLATION), caption,
                     MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
        *pbDeleteExisting = 1;
    // Locked segments matter only when the translation is to be deleted; keeping it needs no
    // password.
    if (!*pbDeleteExisting || !bLocked)
        return 1;
    // Three outcomes: cancelling the password dialog abandons the apply, a wrong password keeps
    // the translation but lets the apply go on, and the right one is remembered, so the next
    // deletion does not ask for it again.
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
    // Reached when no password is needed or the right one was entered earlier. Answering No here
    // abandons the whole apply, not just the deletion.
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

// Works in three passes: it reads the scroll position of the source pane, clears the selections,
// then brings the translation panes to that segment. The position is read first so that nothing
// done to the panes can shift it.
void CSubstDoc::RefreshViewsAfterApply(BOOL bPlaceCaret)
{
    long top = 0;
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pView = GetNextView(pos);
        // The exact class is compared so that panes derived from CSourceView do not supply the
        // position. The next pass uses dynamic_cast and does include them.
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
        // The caret may stand on an item the apply replaced.
        pTran->m_posCaret = NULL;
        // Without a source pane, or with one at position 0, top is 0 and the caret goes to segment
        // 1, the first one.
        pTran->SetCaretSegment(top > 0 ? top : 1, TRUE);
        if (bPlaceCaret)
            pTran->OnSetCaret(0);
        pTran->SetFocus();
    }
}

void CSubstDoc::OnUpdateTmApply(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_bTMBusy);
}

