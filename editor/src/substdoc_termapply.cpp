// CSubstDoc: TermBase > Apply: the New Glossary dialog, then either the
// termbase applied to every open segment or a new translation made from
// the source.
#include "substdoc.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "resource.h"
#include "textcore/cmnsettings.h"
#include "textcore/zefconv.h"
#include "views/newtranprop.h"
#include "views/tranview.h"

#include "mainframe.h"
#include "applyrun.h"
#include "termbaseref.h"

using namespace editordoc;

void CSubstDoc::OnApplyGlossary()
{
    try {
        ApplyGlossary();
    } catch (CException* e) {
        ReportFailure(e);
        e->Delete();
    }
}

void CSubstDoc::ApplyGlossary()
{
    if (m_nTargetCP == 0 || !zefIsValidCodePage(m_nTargetCP)) {
        if (AfxMessageBox(IDS_TARGET_CP_UNAVAILABLE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CTermBaseRef server(m_pTermBase);
    if (!server) {
        AfxMessageBox(IDS_TB_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    if (m_SourceSegList.IsEmpty()) {
        AfxMessageBox(IDS_NO_SOURCE_LOADED, MB_ICONEXCLAMATION);
        return;
    }
    CApplyRun run(*this);
    int bDeleteExisting = 0;
    if (!ConfirmDeleteTranslation(&bDeleteExisting))
        return;
    const BOOL bOpen = server.IsOpen();
    CString encoding, locale;
    const BOOL bLock = PrefillNewTranslation(encoding, locale) && m_dwTargetLangFixed != 0;
    CNewGlosProp dialog(AfxGetMainWnd(), bOpen, encoding, locale, bLock);
    if (dialog.DoModal() != IDOK)
        return;

    if (bDeleteExisting || m_TranSegList.IsEmpty()) {
        EnableUndo(FALSE);
        ClearUndoBuffer();
    }
    if (bDeleteExisting)
        OnDeleteTran();
    ForgetTranslationPositions();
    // The languages are part of the file: a new one is a change to save.
    if (m_nTargetCP != dialog.m_nCodePage || m_strTargetLang != dialog.m_strLangCode)
        SetModifiedFlag(TRUE);
    m_nTargetCP = dialog.m_nCodePage;
    m_strTargetLang = dialog.m_strLangCode;
    WriteCmnSettingsString("DefaultNewCP", dialog.m_strEncoding);
    WriteCmnSettingsString("DefaultNewLang", dialog.m_strLocale);
    m_bCopySource = dialog.m_bCopySource;
    ResetFontSettings();

    if (dialog.m_bApplyTermBase) {
        ReApplyZozer();
        EnableUndo(TRUE);
        return;
    }
    EnableUndo(FALSE);
    ClearUndoBuffer();
    // A translation kept from before stays as it is: the source copied
    // after it would give every segment twice.
    if (!m_TranSegList.IsEmpty())
        return;
    CopySource(m_bCopySource, "K63Subst.exe");
    CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    m_SegDataArr.SetSize(static_cast<int>(m_nSourceSegs + 2), -1);
    BuidSegPositions();
    CalcNumSegments(m_TranSegList, &m_nTranSegs);
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;)
        if (auto* pTran = dynamic_cast<CTranView*>(GetNextView(pos)))
            if (pTran->GetSafeHwnd() != NULL)
                pTran->DisplaySegment(1);
}
