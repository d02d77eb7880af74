// A small document/view program driven as a user would: notes of lines in
// a frame with a menu bar, accelerators, a toolbar with a combo box, a
// status bar, a dialog bar and a splitter with two views of the document.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Differs from the 0 that a view's initial update carries, so the logs can tell an append from a
// plain refresh.
constexpr LPARAM kHintAppended = 0x22;

// The hint object: the line that was appended.
class LineHint : public CObject {
public:
    explicit LineHint(int nLine) : m_nLine(nLine) {}
    int m_nLine;
};

// The document owns the lines and is the one place that changes them. Menu, accelerator, toolbar
// and dialog bar all end in OnAppend, which reports the change to the views, while the update
// handlers set the state of whatever shows the command or the line count.
class NoteDoc : public CDocument {
    DECLARE_DYNCREATE(NoteDoc)
public:
    std::vector<CString> m_lines;
    // Counts constructor calls, so a test can tell a reused document from a new one. SetUp puts it
    // back to 0.
    static int s_created;
    NoteDoc() { s_created++; }

    // File > New and Open reuse the same document object, so the old lines have to go here and not
    // in the constructor.
    void DeleteContents() override { m_lines.clear(); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << (DWORD)m_lines.size();
            for (const CString& line : m_lines)
                ar << line;
        } else {
            DWORD count = 0;
            ar >> count;
            // Resizing first gives the loop existing strings to read into.
            m_lines.resize(count);
            for (CString& line : m_lines)
                ar >> line;
        }
    }

protected:
    void OnAppend()
    {
        CString line;
        line.Format("Line %d", (int)m_lines.size() + 1);
        m_lines.push_back(line);
        // The modified flag is what makes closing the frame ask about saving.
        SetModifiedFlag();
        // The hint lives on the stack and is valid only during UpdateAllViews, so a view must copy
        // the index and not keep the pointer. The line is already in m_lines by then, and a NULL
        // sender means that no view is skipped.
        LineHint hint((int)m_lines.size() - 1);
        UpdateAllViews(NULL, kHintAppended, &hint);
    }
    // No more than four lines.
    void OnUpdateAppend(CCmdUI* pCmdUI) { pCmdUI->Enable(m_lines.size() < 4); }
    // Writes the count into the status bar pane with this id. It runs when the bars are updated,
    // not when a line is added, so the pane lags until the next idle step.
    void OnUpdateLines(CCmdUI* pCmdUI)
    {
        CString text;
        text.Format("Lines: %d", (int)m_lines.size());
        pCmdUI->SetText(text);
        pCmdUI->Enable(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};

int NoteDoc::s_created = 0;
IMPLEMENT_DYNCREATE(NoteDoc, CDocument)

BEGIN_MESSAGE_MAP(NoteDoc, CDocument)
    ON_COMMAND(IDM_APPEND, OnAppend)
    ON_UPDATE_COMMAND_UI(IDM_APPEND, OnUpdateAppend)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINES, OnUpdateLines)
END_MESSAGE_MAP()

// Both views keep the hints they heard.
class HintLog : public CView {
public:
    // Hint word and line index in order of arrival; the index is -1 when no LineHint came with the
    // update.
    std::vector<std::pair<LPARAM, int>> m_hints;
    NoteDoc* Doc() const { return static_cast<NoteDoc*>(GetDocument()); }

protected:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        // A NULL hint casts to NULL, so updates without an object take the -1 path.
        auto* pLine = dynamic_cast<LineHint*>(pHint);
        m_hints.emplace_back(lHint, pLine != NULL ? pLine->m_nLine : -1);
        // The base class invalidates the view, which brings the repaint through OnDraw.
        CView::OnUpdate(pSender, lHint, pHint);
    }
};

class LinesView : public HintLog {
    DECLARE_DYNCREATE(LinesView)
protected:
    void OnDraw(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        // The whole client area is filled first, so lines drawn earlier do not remain after the
        // document is emptied.
        pDC->FillSolidRect(&rect, RGB(255, 255, 255));
        int y = 4;
        for (const CString& line : Doc()->m_lines) {
            pDC->TextOut(6, y, line);
            y += 18;
        }
    }
};
// Names CView as the base because HintLog declares no runtime class of its own.
IMPLEMENT_DYNCREATE(LinesView, CView)

class CountView : public HintLog {
    DECLARE_DYNCREATE(CountView)
protected:
    void OnDraw(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, RGB(240, 240, 255));
        CString text;
        // The title is cast to LPCSTR because %s in a variable argument list needs a character
        // pointer, not a CString object.
        text.Format("%d lines in %s", (int)Doc()->m_lines.size(), (LPCSTR)Doc()->GetTitle());
        pDC->TextOut(6, 4, text);
    }
};
IMPLEMENT_DYNCREATE(CountView, CView)

// The program's document manager; its application object would route
// File > New and Open to it.
CDocManager* g_pManager = NULL;

// The frame holds the splitter and the bars as members, so they last as long as the frame object.
// It handles the zoom box and File > New and Open itself; the append command has no entry in its
// map and is routed on to the document.
class NoteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(NoteFrame)
public:
    CToolBar m_wndToolBar;
    CComboBox m_wndZoom;
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDialogBar;
    CSplitterWnd m_wndSplitter;
    int m_nZoomChanges = 0;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // The context carries the document, which is how both views get attached to it. The top
        // row is 150 high and the lower one takes the rest; the first failure stops the chain and
        // makes frame creation fail.
        return m_wndSplitter.CreateStatic(this, 2, 1) &&
               m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(LinesView), CSize(0, 150), pContext) &&
               m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CountView), CSize(0, 0), pContext);
    }

    int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The base call comes first because it creates the client area, and with it the splitter
        // and both views. Returning -1 here or below abandons the frame.
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // Positions matter to the tests: 0 is the place for the combo box, 2 is Save and 4 is
        // Append. The bitmap's images go to the non-separator entries in order.
        static const UINT buttons[] = {ID_SEPARATOR, ID_FILE_NEW, ID_FILE_SAVE, ID_SEPARATOR, IDM_APPEND};
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                                   CRect(1, 1, 1, 1)) ||
            !m_wndToolBar.LoadBitmap(IDB_NOTES_TOOLBAR) || !m_wndToolBar.SetButtons(buttons, 5))
            return -1;
        // The first button's place holds a combo box.
        m_wndToolBar.SetButtonInfo(0, IDC_ZOOM, TBBS_SEPARATOR, 120);
        CRect rect;
        // Read after the width of 120 has been set, so the combo box gets the size of the space
        // reserved for it.
        m_wndToolBar.GetItemRect(0, &rect);
        // For a drop-down combo box the height includes the opened list, not just the closed
        // field.
        rect.bottom = rect.top + 100;
        if (!m_wndZoom.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, &m_wndToolBar, IDC_ZOOM))
            return -1;
        m_wndZoom.AddString("100%");
        m_wndZoom.AddString("200%");
        // Setting the selection from code sends no CBN_SELCHANGE, so m_nZoomChanges is still 0
        // when the frame appears.
        m_wndZoom.SetCurSel(0);

        // Pane 0 takes the frame's messages such as "Ready", and pane 1 shows the line count.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_LINES, ID_INDICATOR_OVR};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3))
            return -1;
        if (!m_wndDialogBar.Create(this, IDD_NOTES_BAR, CBRS_BOTTOM | WS_VISIBLE, AFX_IDW_CONTROLBAR_FIRST + 5))
            return -1;
        // The frame has to accept docking before DockControlBar can place the toolbar, and the
        // toolbar has to allow it as well.
        EnableDocking(CBRS_ALIGN_ANY);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        DockControlBar(&m_wndToolBar);
        return 0;
    }

    void OnFileNew() { g_pManager->OnFileNew(); }
    void OnFileOpen() { g_pManager->OnFileOpen(); }

    void OnZoomChange()
    {
        m_nZoomChanges++;
        CString text;
        // The text is looked up by the current selection, so index 1 puts "Zoom 200%" into the
        // message pane.
        m_wndZoom.GetLBText(m_wndZoom.GetCurSel(), text);
        SetMessageText("Zoom " + text);
    }

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NoteFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(NoteFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_CBN_SELCHANGE(IDC_ZOOM, OnZoomChange)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

class DocViewProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        NoteDoc::s_created = 0;
        // The process id in the name keeps test programs running at the same time out of each
        // other's folders.
        m_folder = std::filesystem::temp_directory_path() / ("k63_notes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        g_pManager = &m_manager;
        // The manager takes over the template and deletes it. NoteFrame picks its view classes in
        // OnCreateClient, so the view class given here does not decide what its panes show.
        m_manager.AddDocTemplate(
            new CSingleDocTemplate(IDR_NOTES, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteFrame), RUNTIME_CLASS(LinesView)));
    }
    void TearDown() override
    {
        // A test may already have closed the frame, so the handle is checked before it is
        // destroyed.
        if (m_hFrame != NULL && IsWindow(m_hFrame))
            DestroyWindow(m_hFrame);
        std::filesystem::remove_all(m_folder);
    }

    // Looks the document up afresh through the template on each call and gives NULL when none is
    // open, as after the frame has closed.
    NoteDoc* Doc()
    {
        POSITION pos = m_manager.GetFirstDocTemplatePosition();
        CDocTemplate* pTemplate = m_manager.GetNextDocTemplate(pos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        return docPos != NULL ? static_cast<NoteDoc*>(pTemplate->GetNextDoc(docPos)) : NULL;
    }
    NoteFrame* Frame() { return static_cast<NoteFrame*>(CWnd::FromHandlePermanent(m_hFrame)); }

    void NewDocument()
    {
        m_manager.OnFileNew();
        ASSERT_NE(nullptr, Doc());
        POSITION pos = Doc()->GetFirstViewPosition();
        // The handle is stored and not a pointer, because the frame object deletes itself with its
        // window, while IsWindow can still be asked about the handle.
        m_hFrame = Doc()->GetNextView(pos)->GetParentFrame()->m_hWnd;
        uitest::ProcessEvents(20);
    }

    // As the user picks File > Save and so on from the menu bar.
    void ChooseMenu(const QString& menuTitle, const QString& itemText)
    {
        auto* bar = uitest::Widget(m_hFrame)->findChild<QMenuBar*>();
        ASSERT_NE(nullptr, bar);
        for (QAction* title : bar->actions()) {
            if (title->text() != menuTitle)
                continue;
            QMenu* menu = title->menu();
            // The menu is not really opened, so the signal is sent by hand. It lets the program
            // bring the items up to date before their text and enabled state are read.
            emit menu->aboutToShow();
            for (QAction* item : menu->actions()) {
                // The part after the tab is the shortcut, so "Add &Line\tCtrl+L" is found as "Add
                // &Line".
                if (item->text().section('\t', 0, 0) == itemText) {
                    ASSERT_TRUE(item->isEnabled()) << itemText.toStdString();
                    item->trigger();
                    return;
                }
            }
        }
        FAIL() << "no menu item " << itemText.toStdString();
    }

    void TypeInActiveView(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        CView* pView = Frame()->GetActiveView();
        // Keys reach the focus of the active window only.
        QWidget* frame = uitest::Widget(m_hFrame);
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
        pView->SetFocus();
        uitest::ProcessEvents(20);
        QTest::keyClick(uitest::Widget(pView->m_hWnd), key, modifiers);
    }

    void Idle()
    {
        // The tests run no message loop of the program, so the idle step that updates toolbar,
        // status bar and dialog bar is called directly.
        AfxGetThread()->OnIdle(0);
        uitest::ProcessEvents(10);
    }

    void ClickToolbarButton(int index)
    {
        CRect rect;
        // The rectangle is relative to the toolbar, which is also what the mouse click expects.
        Frame()->m_wndToolBar.GetItemRect(index, &rect);
        QTest::mouseClick(uitest::Widget(Frame()->m_wndToolBar.m_hWnd), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
    }

    // The save dialog gets the name typed in and OK.
    void WhenSaveDialogShows(const std::string& name)
    {
        uitest::WhenDisplayDialogShows("QFileDialog", [name](QWidget* widget) {
            auto* dialog = static_cast<QFileDialog*>(widget);
            EXPECT_EQ(QFileDialog::AcceptSave, dialog->acceptMode());
            EXPECT_EQ("Note Files (*.note)", dialog->nameFilters().value(0).toStdString());
            dialog->selectFile(QString::fromStdString(name));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast to the
            // base class.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    CDocManager m_manager;
    std::filesystem::path m_folder;
    HWND m_hFrame = NULL;
};

TEST_F(DocViewProgramTest, EditSaveReopenAndCloseThroughMenusKeysAndToolbar)
{
    NewDocument();
    NoteFrame* pFrame = Frame();
    ASSERT_TRUE(pFrame->IsWindowVisible());
    EXPECT_EQ("Note", std::string(Doc()->GetTitle()));
    auto* pLines = static_cast<LinesView*>(pFrame->m_wndSplitter.GetPane(0, 0));
    auto* pCount = static_cast<CountView*>(pFrame->m_wndSplitter.GetPane(1, 0));
    EXPECT_EQ(pLines, pFrame->GetActiveView());

    // A line by menu, one by accelerator, one by toolbar button: every
    // view hears of each with the hint word and the line.
    pLines->m_hints.clear();
    // Creating the views has already logged an initial update, which would otherwise come before
    // the expected entries.
    pCount->m_hints.clear();
    ChooseMenu("&Edit", "&Append Line");
    TypeInActiveView(Qt::Key_L, Qt::ControlModifier);
    ClickToolbarButton(4);
    ASSERT_EQ(3u, Doc()->m_lines.size());
    const std::vector<std::pair<LPARAM, int>> expected{{kHintAppended, 0}, {kHintAppended, 1}, {kHintAppended, 2}};
    EXPECT_EQ(expected, pLines->m_hints);
    EXPECT_EQ(expected, pCount->m_hints);

    // Idle time brings the bars up to date.
    Idle();
    EXPECT_EQ("Lines: 3", std::string(pFrame->m_wndStatusBar.GetPaneText(1)));
    EXPECT_EQ("Ready", std::string(pFrame->m_wndStatusBar.GetPaneText(0)));
    // The fourth line reaches the limit, but the button turns grey only at the idle step that
    // follows.
    ClickToolbarButton(4);
    Idle();
    EXPECT_TRUE(pFrame->m_wndToolBar.GetButtonStyle(4) & TBBS_DISABLED); // four lines at most
    EXPECT_FALSE(pFrame->m_wndToolBar.GetButtonStyle(2) & TBBS_DISABLED);
    // The accelerator has to respect the disabled state too: the count stays at 4.
    TypeInActiveView(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(4u, Doc()->m_lines.size());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pFrame->m_wndDialogBar.m_hWnd, IDM_APPEND)));

    // Resting the mouse on a button shows its tip.
    {
        CRect rect;
        pFrame->m_wndToolBar.GetItemRect(4, &rect);
        QWidget* bar = uitest::Widget(pFrame->m_wndToolBar.m_hWnd);
        const QPoint at(rect.CenterPoint().x, rect.CenterPoint().y);
        QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &help);
        EXPECT_EQ("Append Line", QToolTip::text().toStdString());
        QToolTip::hideText();
    }

    // The toolbar's combo box reports to the frame.
    auto* combo = static_cast<QComboBox*>(uitest::Widget(pFrame->m_wndZoom.m_hWnd));
    combo->setCurrentIndex(1);
    // Qt emits activated only when a user chooses an item, so setCurrentIndex alone would not look
    // like a choice.
    combo->activated(1);
    EXPECT_EQ(1, pFrame->m_nZoomChanges);
    EXPECT_EQ("Zoom 200%", std::string(pFrame->m_wndStatusBar.GetPaneText(0)));
    uitest::SaveScreenshot(m_hFrame, "docview_program");

    // File > Save asks for a name the first time.
    const std::string path = (m_folder / "first.note").string();
    // Set up before the menu command, since the dialog is shown while that command is still
    // running.
    WhenSaveDialogShows(path);
    ChooseMenu("&File", "&Save");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(path, std::string(Doc()->GetPathName()));
    EXPECT_TRUE(std::filesystem::exists(path));

    // File > New reuses the one document and its frame.
    NoteDoc* pDoc = Doc();
    // The document was saved just before, so no question about changes gets in the way.
    ChooseMenu("&File", "&New");
    EXPECT_EQ(pDoc, Doc());
    // The counter backs up the pointer comparison, because a new object could happen to have the
    // old address.
    EXPECT_EQ(1, NoteDoc::s_created);
    EXPECT_TRUE(Doc()->m_lines.empty());
    EXPECT_EQ(pFrame, Frame());

    // File > Open brings the saved lines back.
    uitest::WhenDisplayDialogShows("QFileDialog", [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        EXPECT_EQ(QFileDialog::AcceptOpen, dialog->acceptMode());
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();
    });
    ChooseMenu("&File", "&Open...");
    // File > New had emptied the document, so these four lines can only have come from the file.
    ASSERT_EQ(4u, Doc()->m_lines.size());
    EXPECT_EQ("Line 4", std::string(Doc()->m_lines[3]));
    EXPECT_EQ("first.note", std::string(Doc()->GetTitle()));
}

TEST_F(DocViewProgramTest, CancellingTheSavePromptKeepsTheFrameOpen)
{
    NewDocument();
    TypeInActiveView(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->IsModified());
    CMessageBoxCapture capture;
    // The answer is queued first because the message box opens and closes inside the SendMessage
    // call.
    capture.QueueAnswer(IDCANCEL);
    SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(m_hFrame));
    ASSERT_EQ(1u, capture.Boxes().size());
    EXPECT_EQ("Save changes to Note?", capture.Boxes()[0].text);
    EXPECT_EQ(1u, Doc()->m_lines.size());

    capture.QueueAnswer(IDNO);
    SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hFrame));
    EXPECT_EQ(nullptr, Doc()); // the document went with its frame
}

TEST_F(DocViewProgramTest, MenusChangedAtRunTimeAndBarsShownFromTheViewMenu)
{
    NewDocument();
    NoteFrame* pFrame = Frame();
    // An item added by id at run time shows the next time the menu opens.
    CMenu* pMenu = pFrame->GetMenu();
    ASSERT_NE(nullptr, pMenu);
    // Submenus count from 0, so 1 is Edit and 2, used further down, is View.
    CMenu* pEdit = pMenu->GetSubMenu(1);
    // The item keeps its command id, so the document's handlers still serve it under the new text.
    ASSERT_TRUE(pEdit->ModifyMenu(IDM_APPEND, MF_BYCOMMAND | MF_STRING, IDM_APPEND, "Add &Line\tCtrl+L"));
    ChooseMenu("&Edit", "Add &Line");
    EXPECT_EQ(1u, Doc()->m_lines.size());

    // View > Toolbar hides the toolbar, and the menu shows it unchecked.
    ASSERT_TRUE(pFrame->m_wndToolBar.IsVisible());
    CRect before;
    pFrame->m_wndSplitter.GetWindowRect(&before);
    ChooseMenu("&View", "&Toolbar");
    EXPECT_FALSE(pFrame->m_wndToolBar.IsVisible());
    CRect after;
    pFrame->m_wndSplitter.GetWindowRect(&after);
    EXPECT_LT(after.top, before.top); // the views took the toolbar's place

    // Sends the message that opening the View menu would send. The check marks are refreshed in
    // answer to it, so the states below are read afterwards.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pMenu->GetSubMenu(2)->m_hMenu), 2);
    EXPECT_EQ(0u, pMenu->GetMenuState(ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ((UINT)MF_CHECKED, pMenu->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(DocViewProgramTest, DialogBarFloatsAndDocksAgain)
{
    NewDocument();
    NoteFrame* pFrame = Frame();
    CDialogBar& bar = pFrame->m_wndDialogBar;
    CRect docked;
    pFrame->m_wndSplitter.GetWindowRect(&docked);
    pFrame->FloatControlBar(&bar, CPoint(40, 40));
    EXPECT_TRUE(bar.IsFloating());
    ASSERT_NE(pFrame, bar.GetParent());
    EXPECT_EQ(0u, bar.GetParent()->GetStyle() & WS_CHILD); // a window of its own
    CRect floating;
    pFrame->m_wndSplitter.GetWindowRect(&floating);
    // The floating bar no longer takes a strip at the bottom of the frame, and the splitter grows
    // into it.
    EXPECT_GT(floating.Height(), docked.Height());

    // Its button still reaches the document.
    SendMessageA(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_APPEND, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(bar.m_hWnd, IDM_APPEND)));
    EXPECT_EQ(1u, Doc()->m_lines.size());

    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(pFrame, bar.GetParent());
    CRect again;
    pFrame->m_wndSplitter.GetWindowRect(&again);
    EXPECT_EQ(docked.Height(), again.Height());
}

TEST_F(DocViewProgramTest, SplitterBarDragsWithTheMouse)
{
    NewDocument();
    CSplitterWnd& splitter = Frame()->m_wndSplitter;
    int cyTop = 0;
    int cyMin = 0;
    splitter.GetRowInfo(0, cyTop, cyMin);
    ASSERT_EQ(150, cyTop);
    QWidget* widget = uitest::Widget(splitter.m_hWnd);
    // The top row is 150 high, so y = 153 falls on the bar below it. Moving from 153 to 103 is 50
    // up and leaves a row of 100.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 153));
    QTest::mouseMove(widget, QPoint(50, 103));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 103));
    splitter.GetRowInfo(0, cyTop, cyMin);
    EXPECT_EQ(100, cyTop);
    CRect pane;
    splitter.GetPane(1, 0)->GetWindowRect(&pane);
    splitter.ScreenToClient(&pane);
    // The lower pane starts right after the bar, so its top is the new row height plus the bar's
    // thickness.
    EXPECT_EQ(100 + splitter.m_cySplitter, pane.top);
}

// A frame whose views split while the program runs.
class SplitFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SplitFrame)
public:
    CSplitterWnd m_wndSplitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // A dynamic splitter of at most two by two panes, none smaller than 10 by 10. It starts
        // with one pane, and new panes get the view class named in the context, here LinesView
        // from the template.
        return m_wndSplitter.Create(this, 2, 2, CSize(10, 10), pContext);
    }
};
IMPLEMENT_DYNCREATE(SplitFrame, CFrameWnd)

TEST(DynamicSplitterTest, NewPanesShowTheSameDocumentAndPanesAreReplaced)
{
    CSingleDocTemplate* pTemplate =
        new CSingleDocTemplate(IDR_NOTES, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(SplitFrame), RUNTIME_CLASS(LinesView));
    CDocManager manager;
    manager.AddDocTemplate(pTemplate);
    manager.OnFileNew();
    POSITION pos = pTemplate->GetFirstDocPosition();
    auto* pDoc = static_cast<NoteDoc*>(pTemplate->GetNextDoc(pos));
    ASSERT_NE(nullptr, pDoc);
    POSITION viewPos = pDoc->GetFirstViewPosition();
    auto* pFrame = static_cast<SplitFrame*>(pDoc->GetNextView(viewPos)->GetParentFrame());
    const HWND hFrame = pFrame->m_hWnd;
    CSplitterWnd& splitter = pFrame->m_wndSplitter;

    ASSERT_TRUE(splitter.SplitRow(80));
    EXPECT_EQ(2, splitter.GetRowCount());
    EXPECT_FALSE(splitter.SplitRow(40)); // two rows at most
    auto* pLower = dynamic_cast<LinesView*>(splitter.GetPane(1, 0));
    ASSERT_NE(nullptr, pLower);
    EXPECT_EQ(pDoc, pLower->GetDocument());
    int views = 0;
    // GetNextView is called just to move the position on; the view it returns is not needed for
    // counting.
    for (viewPos = pDoc->GetFirstViewPosition(); viewPos != NULL; pDoc->GetNextView(viewPos))
        views++;
    EXPECT_EQ(2, views);

    // The lower pane becomes another kind of view of the same document;
    // the document must not go with the pane it loses.
    pFrame->SetActiveView(pLower);
    pDoc->m_bAutoDelete = FALSE;
    splitter.DeleteView(1, 0);
    // Switched back on so that the document is deleted with its last view when the frame is
    // destroyed.
    pDoc->m_bAutoDelete = TRUE;
    CCreateContext context;
    // The document is enough here, because CreateView is given the view class directly.
    context.m_pCurrentDoc = pDoc;
    ASSERT_TRUE(splitter.CreateView(1, 0, RUNTIME_CLASS(CountView), CSize(0, 0), &context));
    EXPECT_NE(nullptr, dynamic_cast<CountView*>(splitter.GetPane(1, 0)));
    EXPECT_EQ(splitter.GetPane(0, 0), pFrame->GetActiveView());

    // Removing the row destroys its CountView, which also leaves the document's list, so one view
    // remains.
    splitter.DeleteRow(1);
    EXPECT_EQ(1, splitter.GetRowCount());
    int remaining = 0;
    for (viewPos = pDoc->GetFirstViewPosition(); viewPos != NULL; pDoc->GetNextView(viewPos))
        remaining++;
    EXPECT_EQ(1, remaining);
    DestroyWindow(hFrame);
}

} // namespace
