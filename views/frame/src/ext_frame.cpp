// The main frame base: the colour table and palette, the auto-save
// timer, the translation-memory toolbar and the status-bar indicators.
#include "views/extframe.h"

#include "dialogs_editor.h"
#include "document/k63substdoc.h"
#include "document/tmclient.h"
#include "document/transmemlist.h"
#include "textcore/languages.h"
#include "views/dialog_strings.h"
#include "views/sourceview.h"
#include "views/tranview.h"

#include <cstring>

namespace {

// The frame base behind both the single-document frame and the frame of several documents.
// Handlers look the active document up again at each call, so they follow whichever document is
// active and do little or nothing without one. CreateTMBar builds the toolbar and has
// UpdateRecentTMList fill its combo box; a pick goes through OnSelChangeTM to the document and
// back to UpdateRecentTMList, so the box shows what the document ended up with. Palette changes
// meet in OnQueryNewPalette, and each timer tick is passed on to the document.
constexpr UINT kAutoSaveTimer = 1;
constexpr UINT kAutoSavePeriod = 15000;
constexpr int kComboWidth = 350;
constexpr int kComboGap = 12;
constexpr int kComboDropHeight = 151;

// Null both when no document is active and when the active one is of another class, so callers
// need a single test.
CK63SubstDoc* SubstDocOf(CFrameWnd* pFrame)
{
    return dynamic_cast<CK63SubstDoc*>(pFrame->GetActiveDocument());
}

// The active child's view in a frame of several documents.
CView* ActiveViewOf(CFrameWnd* pFrame)
{
    // GetActiveFrame gives the frame itself when it has no active child, so only the view can be
    // null here.
    return pFrame->GetActiveFrame()->GetActiveView();
}

bool IsMemoryOpen(CK63SubstDoc& doc)
{
    return doc.m_pTMObj != NULL && doc.m_pTMObj->IsOpen() != 0;
}

} // namespace

template <class TFrame>
CExtFrameBase<TFrame>::CExtFrameBase() : m_pAppPalette(NULL), m_nTimer(0), m_bTMOpen(FALSE), m_pPalette(NULL)
{
    m_appColours.GetPaletteColours();
}

template <class TFrame>
CExtFrameBase<TFrame>::~CExtFrameBase()
{
    // Only the palette made by SetAppPalette is owned; m_pPalette is borrowed and may point to the
    // same object.
    delete m_pAppPalette;
}

template <class TFrame>
int CExtFrameBase<TFrame>::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (TFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nTimer = this->SetTimer(kAutoSaveTimer, kAutoSavePeriod, NULL);
    m_pPalette = NULL;
    return 0;
}

// The defaults refuse, so CreateTMBar fails unless a derived frame overrides both loaders.
template <class TFrame>
BOOL CExtFrameBase<TFrame>::LoadTMBitmap()
{
    return FALSE;
}

template <class TFrame>
BOOL CExtFrameBase<TFrame>::LoadTMButtons()
{
    return FALSE;
}

// Builds the bar in a fixed order: the window, the buttons, the widths of the places, then the
// combo box over the first place. LoadTMButtons must supply at least two buttons, and the frame
// needs EnableDocking before the bar can be docked.
template <class TFrame>
BOOL CExtFrameBase<TFrame>::CreateTMBar()
{
    if (!m_wndTMBar.CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY |
                                 CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                             CRect(1, 1, 1, 1), ID_VIEW_TM_TOOLBAR) ||
        !LoadTMBitmap() || !LoadTMButtons())
        return FALSE;
    // The first two buttons are places: the combo box and a gap.
    m_wndTMBar.SetButtonInfo(0, IDC_TM_COMBO, TBBS_SEPARATOR, kComboWidth);
    // For a separator the last argument is a width in pixels, not an image index.
    m_wndTMBar.SetButtonInfo(1, 0, TBBS_SEPARATOR, kComboGap);
    CRect rect;
    // Read only after the widths are set, so that the rectangle spans the widened place.
    m_wndTMBar.GetItemRect(0, &rect);
    rect.left += 2;
    rect.top = 1;
    // The height of a drop-down combo box includes its opened list: from 1 to 151 leaves 150 for
    // both together.
    rect.bottom = kComboDropHeight;
    if (!m_wndTMCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, &m_wndTMBar,
                             IDC_TM_COMBO))
        return FALSE;
    // Must follow Create, since the update returns at once while the combo box has no window.
    UpdateRecentTMList();
    if (!::GetSystemMetrics(SM_DBCSENABLED)) {
        LOGFONT logFont{};
        logFont.lfHeight = -12;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        const CString face = LoadDialogString(IDS_TM_COMBO_FONT);
        // The structure starts zeroed and at most size minus one characters are copied, so a long
        // face name is cut but still terminated.
        std::strncpy(logFont.lfFaceName, face, sizeof logFont.lfFaceName - 1);
        if (m_fontTMCombo.CreateFontIndirect(&logFont))
            m_wndTMCombo.SetFont(&m_fontTMCombo);
    } else {
        m_fontTMCombo.Attach(::GetStockObject(DEFAULT_GUI_FONT));
        m_wndTMCombo.SetFont(&m_fontTMCombo);
    }
    m_wndTMBar.SetWindowText(LoadDialogString(IDS_TM_BAR_CAPTION));
    m_wndTMBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    this->DockControlBar(&m_wndTMBar);
    return TRUE;
}

// Takes no ownership: the caller keeps the palette alive while it is set and gets the earlier one
// back.
template <class TFrame>
CPalette* CExtFrameBase<TFrame>::SetPalette(CPalette* pPalette)
{
    CPalette* pPrevious = m_pPalette;
    m_pPalette = pPalette;
    OnQueryNewPalette();
    return pPrevious;
}

template <class TFrame>
void CExtFrameBase<TFrame>::SetAppPalette()
{
    delete m_pAppPalette;
    m_pAppPalette = new CPalette;
    m_appColours.LoadPalette(m_pAppPalette);
    // The returned pointer may be the palette deleted above, so it is dropped.
    SetPalette(m_pAppPalette);
    this->Invalidate(TRUE);
}

template <class TFrame>
BOOL CExtFrameBase<TFrame>::OnQueryNewPalette()
{
    if (m_pPalette == NULL)
        return FALSE;
    CClientDC dc(this);
    const MSG* pMsg = this->GetCurrentMessage();
    // This also runs for WM_PALETTECHANGED, by way of OnPaletteChanged; the palette is then
    // realized in the background so that it does not compete with the active window's.
    const BOOL bBackground = pMsg != NULL && pMsg->message == WM_PALETTECHANGED;
    CPalette* pOld = dc.SelectPalette(m_pPalette, bBackground);
    const UINT nChanged = dc.RealizePalette();
    dc.SelectPalette(pOld, TRUE);
    // Zero means no entry changed and -1 is the error value; neither calls for a repaint.
    if (nChanged == 0 || nChanged == (UINT)-1)
        return FALSE;
    this->Invalidate(TRUE);
    if (CDocument* pDoc = this->GetActiveDocument())
        pDoc->UpdateAllViews(NULL, 0, NULL);
    return TRUE;
}

template <class TFrame>
void CExtFrameBase<TFrame>::OnPaletteChanged(CWnd* pFocusWnd)
{
    // Answering a change this frame or its child caused would realize the palette again and could
    // go round without end.
    if (pFocusWnd != this && !this->IsChild(pFocusWnd))
        OnQueryNewPalette();
}

template <class TFrame>
void CExtFrameBase<TFrame>::OnViewTmToolbar()
{
    m_wndTMBar.ShowWindow((m_wndTMBar.GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOWNA);
    this->RecalcLayout();
}

template <class TFrame>
void CExtFrameBase<TFrame>::OnUpdateTmToolbar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_wndTMBar.GetStyle() & WS_VISIBLE) != 0);
}

template <class TFrame>
void CExtFrameBase<TFrame>::OnTimer(UINT nIDEvent)
{
    TFrame::OnTimer(nIDEvent);
    // Whatever the timer: the document itself decides whether a copy is due.
    if (CK63SubstDoc* pDoc = SubstDocOf(this))
        pDoc->CheckAutoSave();
}

template <class TFrame>
void CExtFrameBase<TFrame>::UpdateRecentTMList()
{
    CK63SubstDoc* pDoc = SubstDocOf(this);
    if (pDoc == NULL || m_wndTMCombo.m_hWnd == NULL)
        return;
    const bool bOpen = IsMemoryOpen(*pDoc);
    m_wndTMCombo.ResetContent();
    m_wndTMCombo.AddString(LoadDialogString(IDS_TM_NONE));
    // The document's memory commands move the memory they open to the
    // front, so item 1 is the open memory.
    if (CTransMemList* pList = pDoc->m_pTransMemList.get()) {
        for (int i = 0; i < pList->GetSize(); i++) {
            // Stops rather than skips, because OnSelChangeTM turns item n into list entry n - 1; a
            // skipped gap would shift the later ones.
            if (pList->GetName(i).IsEmpty())
                break;
            m_wndTMCombo.AddString(pList->GetAbbreviatedName(i));
        }
    }
    // The flag doubles as the item to select: 0 is the "none" entry, 1 the first memory.
    m_bTMOpen = bOpen ? 1 : 0;
    m_wndTMCombo.SetCurSel(m_bTMOpen);
}

// Refilling the box from here cannot re-enter the handler, since SetCurSel sends no CBN_SELCHANGE.
template <class TFrame>
void CExtFrameBase<TFrame>::OnSelChangeTM()
{
    CK63SubstDoc* pDoc = SubstDocOf(this);
    const int nIndex = m_wndTMCombo.m_hWnd != NULL ? m_wndTMCombo.GetCurSel() : CB_ERR;
    if (pDoc == NULL || nIndex == CB_ERR)
        return;
    if (nIndex >= 1 && pDoc->OpenRecentlyUsedTM(nIndex - 1)) {
        m_bTMOpen = 1;
    } else {
        // "<none>", or a memory that would not open: nothing stays open.
        pDoc->OnCloseTm();
        m_bTMOpen = 0;
    }
    UpdateRecentTMList();
}

template <class TFrame>
void CExtFrameBase<TFrame>::OnUpdateLangIndicator(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = SubstDocOf(this);
    if (pDoc == NULL) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CString text;
    auto* pView = dynamic_cast<CSourceView*>(ActiveViewOf(this));
    // A single character selected in the source view takes precedence over the languages; 0xE9 is
    // shown as U+00E9.
    const WORD ch = pView != NULL ? pView->GetSingleSelChar() : 0;
    if (ch != 0) {
        text.Format("U+%04X", static_cast<unsigned>(ch));
    } else {
        text = GetLangDescription(pDoc->m_strSourceLang) + " -> " + GetLangDescription(pDoc->m_strTargetLang);
        // Only the arrow is left when neither language has a description, and the pane is then
        // blank but still enabled.
        if (text == " -> ")
            text.Empty();
    }
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}

template <class TFrame>
void CExtFrameBase<TFrame>::OnUpdateOvrIndicator(CCmdUI* pCmdUI)
{
    auto* pView = dynamic_cast<CTranView*>(ActiveViewOf(this));
    pCmdUI->Enable(SubstDocOf(this) != NULL && pView != NULL && pView->m_bOverwrite);
}

// The member definitions are in this source file, so a further base class needs its own
// instantiation here to link.
template class CExtFrameBase<CFrameWnd>;
template class CExtFrameBase<CMDIFrameWnd>;

// Both frames answer the same messages with the same code.
#define EXT_FRAME_MESSAGES()                                                   \
    ON_WM_QUERYNEWPALETTE()                                                    \
    ON_WM_PALETTECHANGED()                                                     \
    ON_WM_TIMER()                                                              \
    ON_WM_CREATE()                                                             \
    ON_COMMAND(ID_VIEW_TM_TOOLBAR, OnViewTmToolbar)                            \
    ON_UPDATE_COMMAND_UI(ID_VIEW_TM_TOOLBAR, OnUpdateTmToolbar)                \
    ON_CBN_SELCHANGE(IDC_TM_COMBO, OnSelChangeTM)                              \
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LANG, OnUpdateLangIndicator)             \
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateOvrIndicator)

// The maps belong to the concrete classes, so a new message handler in the template is reached
// only once it is listed in the macro above.
IMPLEMENT_DYNCREATE(CExtFrameWnd, CFrameWnd)
BEGIN_MESSAGE_MAP(CExtFrameWnd, CFrameWnd)
    EXT_FRAME_MESSAGES()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CExtMDIFrameWnd, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CExtMDIFrameWnd, CMDIFrameWnd)
    EXT_FRAME_MESSAGES()
END_MESSAGE_MAP()
