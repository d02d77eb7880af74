// CMainFrame: creation of the bars and panes, the orientation commands,
// the WorkFlow menu, and closing with the window's placement kept.
#include "mainframe.h"

#include <exception>
#include <iterator>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/commdlg.h"
#include "afxui/winiconmsg.h"
#include "afxui/wininput.h"
#include "afxui/winmenu.h"
#include "document/k63substdoc.h"
#include "panes.h"
#include "helppage.h"
#include "placement.h"
#include "recentfiles.h"
#include "resource.h"
#include "splitview.h"
#include "textcore/cmnsettings.h"

IMPLEMENT_DYNCREATE(CMainFrame, CExtFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CExtFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_DROPFILES()
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPane)
    ON_COMMAND(ID_TM_WINDOW_HORZ, OnTMWindowHorz)
    ON_COMMAND(ID_TM_WINDOW_VERT, OnTMWindowVert)
    ON_COMMAND(ID_DOC_WINDOWS_HORZ, OnDocWindowsHorz)
    ON_COMMAND(ID_DOC_WINDOWS_VERT, OnDocWindowsVert)
    ON_UPDATE_COMMAND_UI(ID_TM_WINDOW_HORZ, OnUpdateTMWindowHorz)
    ON_UPDATE_COMMAND_UI(ID_TM_WINDOW_VERT, OnUpdateTMWindowVert)
    ON_UPDATE_COMMAND_UI(ID_DOC_WINDOWS_HORZ, OnUpdateDocWindowsHorz)
    ON_UPDATE_COMMAND_UI(ID_DOC_WINDOWS_VERT, OnUpdateDocWindowsVert)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFiles)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE10, OnOpenRecentFile)
    ON_COMMAND(ID_VIEW_SRC_DIFF, OnViewSrcDiff)
    ON_COMMAND(ID_WINDOW_SPLIT, OnWindowSplit)
    ON_COMMAND(ID_HELP_FINDER, OnHelpCommand)
    ON_COMMAND(ID_HELP, OnHelpCommand)
    ON_COMMAND(ID_CONTEXT_HELP, OnHelpCommand)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelpCommand)
END_MESSAGE_MAP()

namespace {

// The toolbar hands out the bitmap's images in order to the entries that are not separators. A
// button added or moved here needs the same change in the bitmap.
const UINT kToolbarButtons[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_SEPARATOR,
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FMT_PAINT_MODE, ID_PREV_FMT_PAINT, ID_NEXT_FMT_PAINT,
    ID_SEPARATOR, ID_VIEW_SCROLL_TOGETHER, ID_SEPARATOR, ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE,
    ID_SEPARATOR, ID_PREVIEW_TRANSLATION, ID_CHECK_SPELLING, ID_SEPARATOR, ID_APP_ABOUT, ID_CONTEXT_HELP};

// The memory bar's places; the first holds the memory combo box.
const UINT kTMBarButtons[] = {ID_SEPARATOR, ID_SEPARATOR, ID_OPEN_TM, ID_CLOSE_TM, ID_SEPARATOR, ID_NEW_TM,
                              ID_UPDATE_TM, ID_SEPARATOR, ID_APPLY_TM, ID_TM_LOOKUP, ID_VIEW_SRC_DIFF};

// The leading separator is the stretching pane for messages; the others are sized by their
// indicator texts.
const UINT kIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_LANG, ID_INDICATOR_CAPS,
                            ID_INDICATOR_NUM, ID_INDICATOR_OVR,  ID_INDICATOR_KANA};

constexpr int kSizeOf(const UINT* begin, const UINT* end) { return static_cast<int>(end - begin); }

// The first item of a top-level popup, or 0.
UINT FirstItemOf(CMenu* pMenu, int nPos)
{
    CMenu* pPopup = pMenu->GetSubMenu(nPos);
    // 0 covers a plain item and an empty popup alike, so callers can compare the result with a
    // command id without further checks.
    return pPopup != NULL && pPopup->GetMenuItemCount() > 0 ? pPopup->GetMenuItemID(0) : 0;
}

// The program's name: the first line of the template's texts.
CString ProgramTitle()
{
    CString texts;
    texts.LoadString(IDR_MAINFRAME);
    const int lineEnd = texts.Find('\n');
    return lineEnd < 0 ? texts : texts.Left(lineEnd);
}

// Gives a general sentence when the exception has no text of its own. The exception still belongs
// to the caller, who deletes it.
CString ErrorText(CException* e)
{
    char text[512] = "";
    if (!e->GetErrorMessage(text, sizeof text))
        return CString("An unexpected error occurred.");
    return CString(text);
}

} // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

// The base class comes first and runs OnCreateClient, so the panes exist before the bars are
// added. Returning -1 at any step abandons the window.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CExtFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kToolbarButtons, kSizeOf(std::begin(kToolbarButtons), std::end(kToolbarButtons))))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, kSizeOf(std::begin(kIndicators), std::end(kIndicators))))
        return -1;
    // Both the toolbar and the frame must allow docking before DockControlBar is called, as
    // docking needs the dock areas the frame's call creates.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    if (!CreateTMBar())
        return -1;
    // The creation parameters carry the context with the document; each bar puts its own panes on
    // that document.
    if (!CreateConcordanceBar(static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)) ||
        !CreateSrcDiffBar(static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    // The Debug popup never shows; the WorkFlow popup shows for workflow
    // containers only.
    if (CMenu* pMenu = GetMenu()) {
        // Counts down because removing an item moves the later ones up by one; counting up would
        // skip the item after each removal. SetWorkFlowMenu builds a new WorkFlow popup when one
        // is wanted.
        for (int i = static_cast<int>(pMenu->GetMenuItemCount()) - 1; i >= 0; --i) {
            const UINT first = FirstItemOf(pMenu, i);
            if (first == ID_DEBUG_SHOW_FORMAT || first == ID_WF_OPEN_SUBDOC)
                pMenu->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
        }
        DrawMenuBar();
    }
    SendMessage(WM_SETICON, ICON_BIG,
                reinterpret_cast<LPARAM>(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))));
    return 0;
}

// Adds " - " and the program's name to a title. An empty text, the bare name and a title that
// already ends that way pass unchanged, so setting the same title again does not make it grow.
LRESULT CMainFrame::OnSetText(WPARAM, LPARAM lParam)
{
    CString text = reinterpret_cast<LPCSTR>(lParam) != NULL ? reinterpret_cast<LPCSTR>(lParam) : "";
    const CString program = ProgramTitle();
    const CString suffix = " - " + program;
    if (!text.IsEmpty() && text != program && text.Right(suffix.GetLength()) != suffix)
        text += suffix;
    // Goes straight to the default handling: SetWindowText would send WM_SETTEXT again and come
    // back into this handler.
    return DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
}

BOOL CMainFrame::LoadTMBitmap()
{
    return m_wndTMBar.LoadBitmap(IDB_TMBAR);
}

BOOL CMainFrame::LoadTMButtons()
{
    return m_wndTMBar.SetButtons(kTMBarButtons, kSizeOf(std::begin(kTMBarButtons), std::end(kTMBarButtons)));
}

// Builds the outer splitter with the document panes above and the memory pane below, then the
// inner splitter inside CSplitView. The stored orientations are applied last, by the same handlers
// the menu uses, because those rearrange a finished layout.
BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.Create(this, 2, 2, CSize(1, 1), pContext, WS_CHILD | WS_VISIBLE, IDW_MAIN_SPLITTER))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The document panes get two thirds of the height: 400 of 600.
    const int docHeight = client.Height() * 2 / 3;
    m_wndSplitter.SetActivePane(0, 0);
    // The splitter gets its size before the split, since SplitRow divides the height it has at
    // that moment.
    m_wndSplitter.MoveWindow(0, 0, client.Width(), client.Height());
    if (!m_wndSplitter.SplitRow(docHeight))
        return FALSE;
    const CSize size(client.Width(), docHeight);
    m_wndSplitter.ReplaceView(0, 0, RUNTIME_CLASS(CSplitView), size);
    m_wndSplitter.ReplaceView(1, 0, EditorPaneClasses().pMemory, size);
    // Has to describe the rows just made before OnTMWindowVert runs below, as that handler returns
    // at once when the flag is already set.
    m_bTMPaneVert = 0;
    m_bGlossaryMode = 0;
    CSplitView* pSplitView = GetSplitView();
    if (pSplitView == NULL)
        return FALSE;
    CCreateContext inner;
    inner.m_pNewViewClass = EditorPaneClasses().pSource;
    inner.m_pCurrentDoc = pContext != NULL ? pContext->m_pCurrentDoc : NULL;
    inner.m_pCurrentFrame = this;
    if (!pSplitView->CreateSplitter(&inner))
        return FALSE;
    // Without stored settings the memory pane stays below the document and the two document panes
    // stand side by side.
    if (GetCmnSettingsInt("ZozerWndVert", 0) != 0)
        OnTMWindowVert();
    if (GetCmnSettingsInt("DocWndVert", 1) != 0)
        OnDocWindowsVert();
    ActivateDocumentPane(TRUE);
    return TRUE;
}

// NULL before the outer splitter has a window, and when its first pane is of another class.
// Callers test for this.
CSplitView* CMainFrame::GetSplitView() const
{
    if (m_wndSplitter.m_hWnd == NULL)
        return NULL;
    return dynamic_cast<CSplitView*>(m_wndSplitter.GetPane(0, 0));
}

CView* CMainFrame::GetLowerPane() const
{
    if (m_wndSplitter.m_hWnd == NULL)
        return NULL;
    // The second outer pane is at row 0, column 1 when it stands beside the document and at row 1,
    // column 0 when it lies below. The flag must match the real split, or a pane that does not
    // exist is asked for.
    return dynamic_cast<CView*>(m_bTMPaneVert ? m_wndSplitter.GetPane(0, 1) : m_wndSplitter.GetPane(1, 0));
}

void CMainFrame::ActivateDocumentPane(BOOL bTranslation)
{
    CSplitView* pSplitView = GetSplitView();
    if (pSplitView == NULL)
        return;
    CView* pPane = bTranslation ? pSplitView->GetTranslationPane() : pSplitView->GetSourcePane();
    if (pPane != NULL)
        SetActiveView(pPane);
}

// Replaces the second outer pane with a glossary or memory view, as m_bGlossaryMode says. The
// split must already exist and m_bTMPaneVert must agree with it, because the flag picks the cell.
void CMainFrame::PlaceLowerPane(const CRect& client)
{
    CRuntimeClass* pClass = m_bGlossaryMode ? EditorPaneClasses().pGlossary : EditorPaneClasses().pMemory;
    const CSize size(client.Width(), client.Height() * 2 / 3);
    if (m_bTMPaneVert)
        m_wndSplitter.ReplaceView(0, 1, pClass, size);
    else
        m_wndSplitter.ReplaceView(1, 0, pClass, size);
}

void CMainFrame::SetGlossaryMode(int bOn)
{
    if (m_bGlossaryMode == bOn)
        return;
    // Set before PlaceLowerPane, which chooses the view class by it.
    m_bGlossaryMode = bOn;
    CRect client;
    GetClientRect(&client);
    PlaceLowerPane(client);
}

// Turns the outer split from columns into rows. The order matters: the old column goes, the row is
// split, the flag changes, and only then does PlaceLowerPane fill the new cell. The lower view is
// made anew, not moved.
void CMainFrame::OnTMWindowHorz()
{
    if (!m_bTMPaneVert)
        return;
    CRect client;
    m_wndSplitter.GetClientRect(&client);
    while (m_wndSplitter.GetColumnCount() > 1) {
        // The first pane is made active before the deletion, so that the active view is not the
        // one being destroyed.
        m_wndSplitter.SetActivePane(0, 0);
        m_wndSplitter.DeleteColumn(1);
    }
    m_wndSplitter.SetActivePane(0, 0);
    m_wndSplitter.SplitRow(client.Height() * 2 / 3);
    m_bTMPaneVert = 0;
    PlaceLowerPane(client);
    m_wndSplitter.m_nLastWidth = client.Width();
    m_wndSplitter.m_nLastHeight = client.Height();
    if (auto* pDoc = dynamic_cast<CK63SubstDoc*>(GetActiveDocument()))
        pDoc->ResetFontSettings();
}

// The mirror of OnTMWindowHorz: the second row goes and a column takes its place, with two thirds
// of the width for the document, so 600 of 900.
void CMainFrame::OnTMWindowVert()
{
    if (m_bTMPaneVert)
        return;
    CRect client;
    m_wndSplitter.GetClientRect(&client);
    while (m_wndSplitter.GetRowCount() > 1) {
        m_wndSplitter.SetActivePane(0, 0);
        m_wndSplitter.DeleteRow(1);
    }
    m_wndSplitter.SetActivePane(0, 0);
    m_wndSplitter.SplitColumn(client.Width() * 2 / 3);
    m_bTMPaneVert = 1;
    PlaceLowerPane(client);
    m_wndSplitter.m_nLastWidth = client.Width();
    m_wndSplitter.m_nLastHeight = client.Height();
    if (auto* pDoc = dynamic_cast<CK63SubstDoc*>(GetActiveDocument()))
        pDoc->ResetFontSettings();
}

void CMainFrame::OnDocWindowsHorz()
{
    if (CSplitView* pSplitView = GetSplitView()) {
        // Choosing the present orientation again changes nothing and leaves the font settings
        // alone.
        if (pSplitView->GetOrientation() == CSplitView::kStacked)
            return;
        pSplitView->SetOrientation(CSplitView::kStacked);
        if (auto* pDoc = dynamic_cast<CK63SubstDoc*>(GetActiveDocument()))
            pDoc->ResetFontSettings();
    }
}

void CMainFrame::OnDocWindowsVert()
{
    if (CSplitView* pSplitView = GetSplitView()) {
        if (pSplitView->GetOrientation() == CSplitView::kSideBySide)
            return;
        pSplitView->SetOrientation(CSplitView::kSideBySide);
        if (auto* pDoc = dynamic_cast<CK63SubstDoc*>(GetActiveDocument()))
            pDoc->ResetFontSettings();
    }
}

void CMainFrame::OnUpdateTMWindowHorz(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // This item and its vertical partner read the same flag with opposite sense, so exactly one of
    // them is checked.
    pCmdUI->SetCheck(!m_bTMPaneVert);
}

void CMainFrame::OnUpdateTMWindowVert(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bTMPaneVert);
}

void CMainFrame::OnUpdateDocWindowsHorz(CCmdUI* pCmdUI)
{
    CSplitView* pSplitView = GetSplitView();
    pCmdUI->Enable(TRUE);
    // Without a split view neither this item nor its partner is checked.
    pCmdUI->SetCheck(pSplitView != NULL && pSplitView->GetOrientation() == CSplitView::kStacked);
}

void CMainFrame::OnUpdateDocWindowsVert(CCmdUI* pCmdUI)
{
    CSplitView* pSplitView = GetSplitView();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pSplitView != NULL && pSplitView->GetOrientation() == CSplitView::kSideBySide);
}

void CMainFrame::OnUpdateRecentFiles(CCmdUI* pCmdUI)
{
    EditorRecentFiles().UpdateMenu(pCmdUI);
}

void CMainFrame::OnOpenRecentFile(UINT nID)
{
    // Command ids map to list positions, ID_FILE_MRU_FILE1 being 0. The id range is fixed while
    // the list may be shorter, hence the check against its count.
    const int n = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    CRecentFileList& files = EditorRecentFiles();
    if (n < 0 || n >= files.GetCount())
        return;
    // A copy, so the path stays valid whatever opening the file does to the list.
    const CString path = files[n];
    // A file that cannot be opened any more leaves the list.
    if (OpenDocumentFile(path) == NULL)
        files.Remove(n);
}

// Opens the file through the active document's template. The result is NULL when there is no
// active document or the template returns none.
CDocument* CMainFrame::OpenDocumentFile(const char* pszPath)
{
    CDocument* pDoc = GetActiveDocument();
    CDocTemplate* pTemplate = pDoc != NULL ? pDoc->GetDocTemplate() : NULL;
    return pTemplate != NULL ? pTemplate->OpenDocumentFile(pszPath) : NULL;
}

void CMainFrame::OnAppExit()
{
    // As closing the window: a modified document is offered for saving.
    SendMessage(WM_CLOSE);
}

void CMainFrame::OnHelpCommand()
{
    editorhelp::ShowHelp();
}

void CMainFrame::OnWindowSplit()
{
    // The bars go back to where the first start puts them, which brings
    // back a pane that was dragged to nothing.
    CRect area;
    m_wndSplitter.GetClientRect(&area);
    // Both orientations are kept and only the bars move: the outer one to two thirds, the inner
    // one to the middle. A width of 900 gives the first outer column 600.
    if (m_bTMPaneVert)
        m_wndSplitter.SetColumnInfo(0, area.Width() * 2 / 3, 1);
    else
        m_wndSplitter.SetRowInfo(0, area.Height() * 2 / 3, 1);
    m_wndSplitter.RecalcLayout();
    if (CSplitView* pSplitView = GetSplitView()) {
        CPaneSplitterWnd& inner = pSplitView->m_wndSplitter;
        inner.GetClientRect(&area);
        if (pSplitView->GetOrientation() == CSplitView::kSideBySide)
            inner.SetColumnInfo(0, area.Width() / 2, 1);
        else
            inner.SetRowInfo(0, area.Height() / 2, 1);
        inner.RecalcLayout();
    }
}

void CMainFrame::OnFilePrintSetup()
{
    // TRUE asks for the setup dialog alone, without the choices for a print run.
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
}

void CMainFrame::OnNextPane(UINT nID)
{
    CSplitView* pSplitView = GetSplitView();
    if (pSplitView == NULL)
        return;
    // The order of this array is the order in which the panes are visited.
    CView* panes[] = {pSplitView->GetSourcePane(), pSplitView->GetTranslationPane(), GetLowerPane()};
    const int count = static_cast<int>(std::size(panes));
    // When the active view is none of the three, the walk starts from the source pane, so the next
    // pane is the translation.
    int current = 0;
    for (int i = 0; i < count; ++i)
        if (panes[i] == GetActiveView())
            current = i;
    // Going back one is going forward count - 1, which keeps the index from turning negative. From
    // pane 0, (0 + 2) % 3 gives 2, the lower pane.
    const int step = nID == ID_PREV_PANE ? count - 1 : 1;
    // Tries the two other panes at most and passes over one that is missing; with neither present
    // the active view stays.
    for (int tried = 1; tried < count; ++tried) {
        CView* pNext = panes[(current + tried * step) % count];
        if (pNext != NULL) {
            SetActiveView(pNext);
            return;
        }
    }
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    char path[4096] = "";
    // Takes only the first of the dropped files. Its path is copied into the buffer, so the drop
    // handle can be released before the document opens.
    const BOOL bHaveFile = ::DragQueryFileA(hDropInfo, 0, path, sizeof path) > 0;
    ::DragFinish(hDropInfo);
    if (bHaveFile)
        OpenDocumentFile(path);
}

void CMainFrame::EnableFrameUI(int bEnable)
{
    m_wndToolBar.EnableWindow(bEnable);
    m_wndTMBar.EnableWindow(bEnable);
    if (CMenu* pMenu = GetMenu()) {
        const UINT count = pMenu->GetMenuItemCount();
        // Works on the top-level items by position, since popups have no command id. The menu bar
        // shows the new state only after DrawMenuBar.
        for (UINT i = 0; i < count; ++i)
            pMenu->EnableMenuItem(i, MF_BYPOSITION | (bEnable ? MF_ENABLED : MF_DISABLED));
        DrawMenuBar();
    }
}

// Shows or removes the WorkFlow popup. 0 means that building the popup failed; having no menu, or
// nothing to change, returns 1.
int CMainFrame::SetWorkFlowMenu(int bShow)
{
    CMenu* pMenu = GetMenu();
    if (pMenu == NULL)
        return 1;
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    if (bShow) {
        for (int i = 0; i < count; ++i) {
            const UINT first = FirstItemOf(pMenu, i);
            // The popup is inserted in front of the one starting with ID_OPEN_GLOS, so an existing
            // one is met first and a second call adds no duplicate.
            if (first == ID_WF_OPEN_SUBDOC)
                break;
            if (first == ID_OPEN_GLOS) {
                CMenu popup;
                CString title, open, save, comment;
                title.LoadString(IDS_WORKFLOW_MENU);
                open.LoadString(IDS_WF_OPEN_SUBDOC);
                save.LoadString(IDS_WF_SAVE_SUBDOC);
                comment.LoadString(IDS_WF_COMMENT);
                // The chain stops at the first failure, and the local CMenu then destroys the
                // partly built popup on the way out.
                if (!popup.CreatePopupMenu() || !popup.AppendMenu(MF_STRING, ID_WF_OPEN_SUBDOC, open) ||
                    !popup.AppendMenu(MF_STRING, ID_WF_SAVE_SUBDOC, save) || !popup.AppendMenu(MF_SEPARATOR) ||
                    !popup.AppendMenu(MF_STRING, ID_WF_COMMENT, comment)) {
                    AfxMessageBox(IDS_WORKFLOW_MENU_FAILED);
                    return 0;
                }
                // Detach passes the popup to the menu bar. If the local object kept the handle,
                // its destructor would destroy the popup just inserted.
                pMenu->InsertMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP, (UINT_PTR)popup.Detach(), title);
                break;
            }
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            if (FirstItemOf(pMenu, i) == ID_WF_OPEN_SUBDOC) {
                // DeleteMenu destroys the popup as well as taking out the item, which suits a
                // popup the menu bar owns.
                pMenu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
                break;
            }
        }
    }
    DrawMenuBar();
    return 1;
}

// A focused concordance pane is asked before the frame's usual route. Only a command that is
// really being carried out goes through RouteGuarded; state updates and handler lookups pass
// directly, so they never raise its message box.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode != CN_COMMAND || pHandlerInfo != NULL)
        return RouteToConcordancePane(nID, nCode, pExtra, pHandlerInfo) ||
               CExtFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return RouteGuarded(nID, nCode, pExtra, pHandlerInfo);
}

// Carries out a command and turns an exception into a message, so that one failed command does not
// end the program. It returns TRUE after a failure too: the command counts as handled and no
// further target is tried.
BOOL CMainFrame::RouteGuarded(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CString failure;
    try {
        return RouteToConcordancePane(nID, nCode, pExtra, pHandlerInfo) ||
               CExtFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer and must be deleted by whoever catches them; the
        // text is taken first, while the object still exists.
        failure = ErrorText(e);
        e->Delete();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    CString text;
    text.FormatMessage(IDS_COMMAND_FAILED, static_cast<LPCSTR>(failure));
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    return TRUE;
}

void CMainFrame::OnClose()
{
    // Stored before the base class runs, because closing may destroy the window and its placement
    // with it. A close that the user then cancels has stored it as well.
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement requires the structure's length to be filled in beforehand.
    wp.length = sizeof wp;
    if (GetWindowPlacement(&wp))
        WriteCmnSettingsString("WindowPlacement", FormatWindowPlacement(wp));
    CExtFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // The orientations are written while the panes still exist; child windows are destroyed after
    // their parent gets this message. OnCreateClient reads both values at the next start and tests
    // them for non-zero.
    WriteCmnSettingsInt("ZozerWndVert", m_bTMPaneVert);
    if (CSplitView* pSplitView = GetSplitView())
        WriteCmnSettingsInt("DocWndVert", pSplitView->GetOrientation());
    CExtFrameWnd::OnDestroy();
}
