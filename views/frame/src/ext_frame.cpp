// The main frame base: the colour table and palette, the auto-save
// timer and the translation-memory toolbar.
#include "views/extframe.h"

#include "dialogs_editor.h"
#include "views/dialog_strings.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CExtFrameWnd, CFrameWnd)
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_CREATE()
    ON_COMMAND(ID_VIEW_TM_TOOLBAR, OnViewTmToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TM_TOOLBAR, OnUpdateTmToolbar)
END_MESSAGE_MAP()

namespace {

constexpr UINT kAutoSaveTimer = 1;
constexpr UINT kAutoSavePeriod = 15000;
constexpr int kComboWidth = 350;
constexpr int kComboGap = 12;
constexpr int kComboDropHeight = 151;

} // namespace

CExtFrameWnd::CExtFrameWnd() : m_pAppPalette(NULL), m_nTimer(0), m_bTMOpen(FALSE), m_pPalette(NULL)
{
    m_appColours.GetPaletteColours();
}

CExtFrameWnd::~CExtFrameWnd()
{
    delete m_pAppPalette;
}

int CExtFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nTimer = SetTimer(kAutoSaveTimer, kAutoSavePeriod, NULL);
    m_pPalette = NULL;
    return 0;
}

BOOL CExtFrameWnd::LoadTMBitmap()
{
    return FALSE;
}

BOOL CExtFrameWnd::LoadTMButtons()
{
    return FALSE;
}

BOOL CExtFrameWnd::CreateTMBar()
{
    if (!m_wndTMBar.CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY |
                                 CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                             CRect(1, 1, 1, 1), ID_VIEW_TM_TOOLBAR) ||
        !LoadTMBitmap() || !LoadTMButtons())
        return FALSE;
    // The first two buttons are places: the combo box and a gap.
    m_wndTMBar.SetButtonInfo(0, IDC_TM_COMBO, TBBS_SEPARATOR, kComboWidth);
    m_wndTMBar.SetButtonInfo(1, 0, TBBS_SEPARATOR, kComboGap);
    CRect rect;
    m_wndTMBar.GetItemRect(0, &rect);
    rect.left += 2;
    rect.top = 1;
    rect.bottom = kComboDropHeight;
    if (!m_wndTMCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, &m_wndTMBar,
                             IDC_TM_COMBO))
        return FALSE;
    if (!::GetSystemMetrics(SM_DBCSENABLED)) {
        LOGFONT logFont{};
        logFont.lfHeight = -12;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        const CString face = LoadDialogString(IDS_TM_COMBO_FONT);
        std::strncpy(logFont.lfFaceName, face, sizeof logFont.lfFaceName - 1);
        if (m_fontTMCombo.CreateFontIndirect(&logFont))
            m_wndTMCombo.SetFont(&m_fontTMCombo);
    } else {
        m_fontTMCombo.Attach(::GetStockObject(DEFAULT_GUI_FONT));
        m_wndTMCombo.SetFont(&m_fontTMCombo);
    }
    m_wndTMBar.SetWindowText("Quon Translation Memory");
    m_wndTMBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    DockControlBar(&m_wndTMBar);
    return TRUE;
}

CPalette* CExtFrameWnd::SetPalette(CPalette* pPalette)
{
    CPalette* pPrevious = m_pPalette;
    m_pPalette = pPalette;
    OnQueryNewPalette();
    return pPrevious;
}

void CExtFrameWnd::SetAppPalette()
{
    delete m_pAppPalette;
    m_pAppPalette = new CPalette;
    m_appColours.LoadPalette(m_pAppPalette);
    SetPalette(m_pAppPalette);
    Invalidate(TRUE);
}

BOOL CExtFrameWnd::OnQueryNewPalette()
{
    if (m_pPalette == NULL)
        return FALSE;
    CClientDC dc(this);
    const MSG* pMsg = GetCurrentMessage();
    const BOOL bBackground = pMsg != NULL && pMsg->message == WM_PALETTECHANGED;
    CPalette* pOld = dc.SelectPalette(m_pPalette, bBackground);
    const UINT nChanged = dc.RealizePalette();
    dc.SelectPalette(pOld, TRUE);
    if (nChanged == 0 || nChanged == (UINT)-1)
        return FALSE;
    Invalidate(TRUE);
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->UpdateAllViews(NULL, 0, NULL);
    return TRUE;
}

void CExtFrameWnd::OnPaletteChanged(CWnd* pFocusWnd)
{
    if (pFocusWnd != this && !IsChild(pFocusWnd))
        OnQueryNewPalette();
}

void CExtFrameWnd::OnViewTmToolbar()
{
    m_wndTMBar.ShowWindow((m_wndTMBar.GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOWNA);
    RecalcLayout();
}

void CExtFrameWnd::OnUpdateTmToolbar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_wndTMBar.GetStyle() & WS_VISIBLE) != 0);
}
