// CDialog: modal and modeless dialogs from templates.
#include "afx/exceptions.h"
#include "afx/resdata.h"
#include "afx/winthread.h"
#include "afxui/afxgdi.h"
#include "afxui/afxmsg.h"
#include "afxui/dialog.h"
#include "afxui/modalfocus.h"
#include "afxui/qt.h"

#include <string>

// Runs dialogs built from templates, both modeless through Create and modal through DoModal, on
// one shared creation path, CreateDlgIndirect. During creation WM_INITDIALOG reaches
// HandleInitDialog, then AfxDlgProc, then OnInitDialog, which fills the controls. OK and Cancel
// end in EndDialog, whose result DoModal returns from m_nModalResult. The WF_CONTINUEMODAL flag
// ties these together: it is set before the window exists, so that a dialog ended while it
// initializes does not enter its loop.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // Only initialization is handled here; other messages return 0, which leaves them to the
    // dialog manager's default handling.
    if (message != WM_INITDIALOG)
        return 0;
    // The permanent map knows the window by now because CreateDlgIndirect hooks its creation. The
    // result tells the dialog manager whether to set the initial focus itself.
    CDialog* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return pDlg != NULL ? pDlg->OnInitDialog() : TRUE;
}

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_lpDialogTemplate(NULL), m_pParentWnd(NULL), m_hWndTop(NULL)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    // An integer resource travels as a pointer whose value fits in 16 bits: template 130 gives
    // m_nIDHelp 130. A template named by a string leaves it 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(nIDTemplate), pParentWnd) {}

CDialog::~CDialog()
{
    // The derived part of the object is already gone here, so overrides in a derived class do not
    // run for this destruction.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help ID that is already set is kept.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == NULL)
        return FALSE;
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(hInst, hResource)));
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (lpDialogTemplate == NULL)
        return FALSE;
    // The parent is the argument, else the one given at construction, else the main window.
    if (pParentWnd == NULL)
        pParentWnd = m_pParentWnd != NULL ? m_pParentWnd : AfxGetMainWnd();
    // Result and flag are set before creation because OnInitDialog runs inside it and may already
    // call EndDialog; setting them later would overwrite its answer.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, AfxGetSafeHwnd(pParentWnd), &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd == NULL || m_hWnd != hWnd) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    // Only the pointer is kept, so the template must stay valid until DoModal has used it.
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

HWND CDialog::PreModal()
{
    return AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop));
}

void CDialog::PostModal()
{
    // PreModal passes m_hWndTop to be filled in; a handle left there is enabled again and then
    // forgotten, so the next run starts clear.
    if (m_hWndTop != NULL)
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = NULL;
}

int CDialog::DoModal()
{
    LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
    HINSTANCE hInst = AfxGetResourceHandle();
    // A named template wins over one given to InitModalIndirect, which is used only if the
    // resource is not found.
    if (m_lpszTemplateName != NULL) {
        hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
        if (hResource != NULL)
            lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(hInst, hResource)));
    }
    if (lpDialogTemplate == NULL)
        return -1;

    // The owner is disabled while the dialog runs; what had the focus
    // gets it back after.
    HWND hWndParent = PreModal();
    // Built before the owner is disabled and destroyed as DoModal returns, by which time the owner
    // is enabled and the dialog gone.
    const CModalFocusReturn focusReturn(AfxWidgetFromHandle(hWndParent));
    BOOL bEnableParent = FALSE;
    // An owner that was already disabled, say by another modal dialog, is not noted in
    // bEnableParent and so stays disabled afterwards.
    if (hWndParent != NULL && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    try {
        if (CreateDlgIndirect(lpDialogTemplate, CWnd::FromHandle(hWndParent), hInst)) {
            // The flag is tested again because initialization may have ended the dialog already.
            if (m_nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            if (m_hWnd != NULL)
                SetWindowPos(NULL, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        // An exception from creation or from the loop becomes the result -1, and the cleanup below
        // still runs.
        e->Delete();
        m_nModalResult = -1;
    }
    // The owner must be enabled before the dialog is destroyed; the system cannot activate a
    // disabled window and would turn to another program's.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    DestroyWindow();
    PostModal();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // The members go into the controls; a failure ends the dialog.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::PreInitDialog() {}

void CDialog::OnSetFont(CFont*) {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // PreInitDialog comes before Default, which leads to OnInitDialog, so a derived class can
    // prepare before the controls are filled.
    PreInitDialog();
    CRect before;
    GetWindowRect(&before);
    // The handlers run in here may move or even destroy the window, hence the handle checks and
    // the second measurement after it.
    const LRESULT result = Default();
    // A top-level dialog that did not place itself opens centred over its
    // owner, not where its template's origin happens to fall.
    if (m_hWnd == NULL || !::IsWindow(m_hWnd) || (GetStyle() & (WS_CHILD | DS_ABSALIGN | DS_CENTER)))
        return result;
    CRect after;
    GetWindowRect(&after);
    // Only the corner is compared: a dialog that just changed its size is still centred, while one
    // moved from (0, 0) to (40, 60) stays there.
    if (after.TopLeft() == before.TopLeft())
        CenterWindow();
    return result;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

void CDialog::OnOK()
{
    // When the controls' contents do not pass into the members, the dialog stays open. OnCancel
    // skips this step, so bad input never blocks cancelling.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Escape in a multi-line edit still cancels the dialog.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
        (::GetWindowLongA(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
        // The ES_MULTILINE bit means something else in other window classes, so the class name has
        // to confirm an edit control.
        char className[16] = "";
        ::GetClassNameA(pMsg->hwnd, className, sizeof className);
        // A dialog without a Cancel button can still be cancelled this way; one whose Cancel
        // button is disabled cannot.
        HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (std::string(className) == WC_EDIT && (hItem == NULL || ::IsWindowEnabled(hItem))) {
            SendMessage(WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
    }
    return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the dialog leaves go to its owner (not a frame: frames
    // route to the application themselves), then to the application.
    if ((nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || !IS_COMMAND_ID(nID) || nID >= 0xF000)
        return FALSE;
    // For a top-level dialog GetParent returns the owner window.
    CWnd* pOwner = GetParent();
    if (pOwner != NULL && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDialog::NextDlgCtrl() const
{
    ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE));
}

void CDialog::PrevDlgCtrl() const
{
    ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE));
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl == NULL)
        return;
    ::SetFocus(pWndCtrl->m_hWnd);
    // Controls that accept EM_SETSEL say so in their dialog code; 0 to -1 selects the whole text,
    // so typing replaces it.
    if (::SendMessageA(pWndCtrl->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageA(pWndCtrl->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::SetDefID(UINT nID)
{
    SendMessage(DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    // The high word holds DC_HASDEFID when there is a default button, so the ID itself is the low
    // word; without one the result is 0.
    return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0);
}
