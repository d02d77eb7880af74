// CSubstDoc: the dialogs the shared document asks its program for (the
// memory to open or create, a language), and the commands that exchange
// files with the outside filters: Set Colours, OpenTag Extract and Merge,
// Replace Source.
#include "substdoc.h"

#include <unistd.h>

#include <cstdio>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "doccommands.h"
#include "document/mtclient.h"
#include "document/opentagcharset.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "document/transmemlist.h"
#include "resource.h"
#include "textcore/ustring.h"
#include "views/appcolours.h"
#include "views/gotodlg.h"
#include "views/newtmfiledlg.h"
#include "views/opentagdlg.h"

namespace {

// The folder of a chosen file becomes the current folder, as the file
// dialog leaves it, so that the memory folder recorded after it is that one.
void EnterFolderOfChoice(const CString& path)
{
    const int slash = path.ReverseFind('/');
    if (slash > 0)
        (void)::chdir(path.Left(slash));
}

CWnd* PickerOwner()
{
    return AfxGetMainWnd();
}

} // namespace

BOOL CSubstDoc::PickTMFile(CString& path)
{
    const CString extension = editordoc::LoadText(IDS_TM_DEFAULT_EXT);
    const CString filter = editordoc::LoadText(IDS_TM_FILE_FILTER);
    CFileDialog dialog(TRUE, extension, NULL, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter,
                       PickerOwner());
    dialog.m_ofn.lpstrInitialDir = m_strTMDir;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    EnterFolderOfChoice(path);
    return TRUE;
}

BOOL CSubstDoc::PickNewTMFile(CString& path)
{
    const CString extension = editordoc::LoadText(IDS_TM_DEFAULT_EXT);
    const CString filter = editordoc::LoadText(IDS_TM_FILE_FILTER);
    const CString title = editordoc::LoadText(IDS_NEW_TM_CAPTION);
    CNewTMFileDlg dialog(TRUE, extension, NULL, 0, filter, title, PickerOwner());
    dialog.m_ofn.lpstrInitialDir = m_strTMDir;
    dialog.m_pTM = m_pTMObj;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    EnterFolderOfChoice(path);
    // A memory that replaces an existing one is made under another name
    // first (one that has its extension).
    if (dialog.ReplacesExistingFile()) {
        m_strPendingTM = {dialog.GetCreationPath(), dialog.GetPathName()};
        path = m_strPendingTM.first;
    }
    return TRUE;
}

void CSubstDoc::FinishReplacingTM()
{
    // An existing memory is being replaced: the new one was made beside it
    // and takes its name only now that it exists; it is opened under that
    // name and listed under it.
    CString pending = m_strPendingTM.first;
    CString target = m_strPendingTM.second;
    m_strPendingTM = {};
    if (m_pTransMemList)
        m_pTransMemList->Remove(pending);
    if (m_pTMObj == NULL || !m_pTMObj->IsOpen()) {
        std::remove(pending);
        return;
    }
    m_pTMObj->Close();
    if (std::rename(pending, target) != 0) {
        std::remove(pending);
        return;
    }
    OpenTMByPath(target, false);
}

BOOL CSubstDoc::PickLanguage(CString& code)
{
    CSelectLanguageDlg dialog(PickerOwner());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    code = dialog.m_strLangCode;
    return !code.IsEmpty();
}

void CSubstDoc::OnSetColours()
{
    CSelectColoursDlg dialog(PickerOwner());
    if (dialog.DoModal() != IDOK)
        return;
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
}

void CSubstDoc::OnOpentagExtract()
{
    CExtract dialog;
    dialog.SetFocusPtrs();
    if (dialog.DoModal() != IDOK || dialog.m_strSource.IsEmpty() || dialog.m_strSkl.IsEmpty() ||
        dialog.m_strOtf.IsEmpty())
        return;
    const CString caption = editordoc::LoadText(IDS_EXTRACT_CAPTION);
    const int slash = dialog.m_strSource.ReverseFind('/');
    const int dot = dialog.m_strSource.ReverseFind('.');
    const CString extension = dot > slash ? dialog.m_strSource.Mid(dot) : CString();
    LPCSTR progID = ExtractFilterProgID(extension);
    if (progID == NULL)
        ::MessageBoxA(NULL, editordoc::LoadText(IDS_EXTRACT_BAD_EXTENSION), caption, MB_OK | MB_ICONEXCLAMATION);
    IK63FLTExtract filter;
    if (progID == NULL || !filter.CreateDispatch(progID)) {
        ::MessageBoxA(NULL, editordoc::LoadText(IDS_EXTRACT_NO_FILTER), caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    g_mbcp = 1252;
    editordoc::CWaitScope wait(*this);
    filter.Extract(dialog.m_strSource, dialog.m_strOtf, dialog.m_strSkl, dialog.m_strEncoding, dialog.m_strLocale);
}

void CSubstDoc::OnOpentagMerge()
{
    CMerge dialog;
    dialog.SetFocusPtrs();
    if (dialog.DoModal() != IDOK || dialog.m_strOtf.IsEmpty() || dialog.m_strSkl.IsEmpty() ||
        dialog.m_strTran.IsEmpty())
        return;
    // Without the filter host nothing can merge: say so rather than end
    // silently.
    if (!m_pFilterHost) {
        AfxMessageBox(IDS_FILTER_LOAD_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString charset = m_nTargetCP != 0 ? OpenTagCharsetName(m_nTargetCP) : CString();
    editordoc::CWaitScope wait(*this);
    m_pFilterHost->Merge(dialog.m_strTran, dialog.m_strOtf, dialog.m_strSkl, charset, m_strDataType);
}

void CSubstDoc::OnReplaceSource()
{
    CString filter;
    filter.LoadString(IDS_DUV_FILTER);
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, PickerOwner());
    if (dialog.DoModal() != IDOK)
        return;
    CString error;
    if (!DoReplaceSource(dialog.GetPathName(), error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
}
