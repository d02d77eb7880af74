// The main frame: its first-start layout, the layout kept between runs, the
// splitters' ratio on resizing, replacing the lower pane, the WorkFlow
// menu, the window placement, and commands that fail.
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "afx/exceptions.h"
#include "afxui/afxwin.h"
#include "afxui/winiconmsg.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "placement.h"
#include "recentfiles.h"
#include "resource.h"
#include "splitview.h"
#include "views/sourceview.h"
#include "substapp.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "ui_environment.h"
#include "views/resultpanes.h"

using editortest::Path;

namespace {

// Ids that CFailingPane alone maps in this file. The test sends them to the frame as WM_COMMAND,
// and command routing brings them to the active view.
constexpr UINT kThrowFileError = 0x9F00;
constexpr UINT kThrowStdError = 0x9F01;

// A translation pane whose commands fail, as a call into an outside
// component or file may.
class CFailingPane : public CView {
    // Needed because EditorPaneClasses holds runtime classes, not objects: the frame creates the
    // pane itself through this class information.
    DECLARE_DYNCREATE(CFailingPane)
protected:
    void OnDraw(CDC*) override {}
    void OnFileError()
    {
        // Marked before the throw, so that the test can check that the change outlives the failed
        // command.
        GetDocument()->SetModifiedFlag(TRUE);
        // The file name travels in the exception, and the test looks for it in the box that
        // reports the error.
        AfxThrowFileException(CFileException::accessDenied, -1, "memory.mdb");
    }
    // Not an MFC exception, so a handler that catches only CException pointers would let it pass.
    void OnStdError() { throw std::runtime_error("the component gave up"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingPane, CView)
BEGIN_MESSAGE_MAP(CFailingPane, CView)
    ON_COMMAND(kThrowFileError, OnFileError)
    ON_COMMAND(kThrowStdError, OnStdError)
END_MESSAGE_MAP()

// A translation pane that counts how often it was told to forget the
// document it showed.
class CCountingPane : public CSourceView {
    DECLARE_DYNCREATE(CCountingPane)
public:
    // Static because the framework creates the pane and the test holds no pointer to it. The count
    // runs on between documents, so a test sets it to 0 just before the step it measures.
    static int s_forgotten;
    void OnDelete() override
    {
        ++s_forgotten;
        // The base still does its own work, so the pane behaves like an ordinary source pane apart
        // from the counting.
        CSourceView::OnDelete();
    }
};
int CCountingPane::s_forgotten = 0;
IMPLEMENT_DYNCREATE(CCountingPane, CSourceView)

class EditorFrame : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Tests put their own pane classes into this shared set before Open. The copy lets
        // TearDown put the old ones back, or the next test would get a failing or counting pane.
        m_savedClasses = EditorPaneClasses();
        // Read again for each test, since the list is not part of the fixture. The recent-files
        // test relies on the count being exactly two after two documents were opened.
        EditorRecentFiles().Load();
    }
    void TearDown() override
    {
        // The frame goes first, while the settings it writes on closing can still be stored. Close
        // does nothing to a frame pointer that is already null, so a test may have closed the
        // window itself.
        Close();
        EditorPaneClasses() = m_savedClasses;
        EditorTest::TearDown();
    }

    // Opens a small document in a new frame of the given client size.
    void Open(int width = 900, int height = 600)
    {
        // The document is first written to disk by a temporary CSubstDoc and then opened through
        // the template, as a user's file would be. Settings and pane classes that shape the frame
        // must be set before this call. A failed ASSERT leaves only Open, not the test that called
        // it.
        const std::string path = Path("frame.duv");
        {
            CSubstDoc doc;
            // The document lives on the stack, and OnCloseDocument deletes a document whose
            // m_bAutoDelete is set.
            doc.m_bAutoDelete = FALSE;
            CString error;
            ASSERT_EQ(doc.OpenOTFSourceFile(K63_SAMPLE_SOURCE, NULL, 0, error), 1) << static_cast<LPCSTR>(error);
            doc.m_strTargetLang = "DE";
            ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
            // Closed before the template opens the same path below.
            doc.OnCloseDocument();
        }
        // A single-document template reuses its one document: opening a second file through it
        // returns the same CSubstDoc with new contents. Several tests compare the result with
        // m_pDoc for that reason.
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CSubstDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CK63SubstView));
        // The cast gives null both when opening failed and when the document is of another class,
        // so one check covers the two.
        m_pDoc = dynamic_cast<CSubstDoc*>(m_template->OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = m_pDoc->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        // MoveWindow sets the outer rectangle, and the menu and bars take their share of it. Tests
        // therefore measure the splitter's client area instead of working from these numbers.
        m_pFrame->MoveWindow(0, 0, width, height);
        uitest::ProcessEvents(0);
    }

    // Sends WM_CLOSE as the user's click would, so the frame stores its layout on the way out. A
    // modified document would ask about saving here, which is why tests clear the flag or queue an
    // answer. The template goes last because the document refers to it until it is closed.
    void Close()
    {
        if (m_pFrame != nullptr) {
            m_pFrame->SendMessage(WM_CLOSE);
            uitest::ProcessEvents(0);
            m_pFrame = nullptr;
        }
        m_template.reset();
    }

    // Height of the top pane in pixels. GetRowInfo also hands back the row's minimum, which the
    // tests do not use.
    int FirstRow(CSplitterWnd& splitter)
    {
        int cur = 0, min = 0;
        splitter.GetRowInfo(0, cur, min);
        return cur;
    }

    CPaneClasses m_savedClasses{};
    std::unique_ptr<CSingleDocTemplate> m_template;
    // Neither pointer is owned: the framework deletes document and frame when the window closes.
    // Close clears m_pFrame but not m_pDoc, so m_pDoc must not be used after it.
    CSubstDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(EditorFrame, FirstStartShowsDocumentPanesSideBySideAboveTheMemoryPane)
{
    Open();
    // The outer splitter has the document panes, themselves a split view, in row 0 and the memory
    // pane in row 1.
    CRatioSplitterWnd& main = m_pFrame->m_wndSplitter;
    ASSERT_EQ(main.GetRowCount(), 2);
    ASSERT_EQ(main.GetColumnCount(), 1);
    CSplitView* pSplit = m_pFrame->GetSplitView();
    ASSERT_NE(pSplit, nullptr);
    EXPECT_EQ(pSplit->GetOrientation(), CSplitView::kSideBySide);
    EXPECT_EQ(pSplit->m_wndSplitter.GetColumnCount(), 2);
    EXPECT_TRUE(main.GetPane(1, 0)->IsKindOf(RUNTIME_CLASS(CTMView)));
    // The document has no translation yet: its source pane is the active one.
    EXPECT_EQ(m_pFrame->GetActiveView(), pSplit->GetSourcePane());
    CRect client;
    main.GetClientRect(&client);
    // The tolerance of 8 pixels leaves room for the bar and borders: with a client height of 540
    // the row may be 352 to 368 high.
    EXPECT_NEAR(FirstRow(main), client.Height() * 2 / 3, 8);
    CString title;
    m_pFrame->GetWindowText(title);
    EXPECT_EQ(std::string(title), "frame.duv - Zef Edit");
    // Painted at once, so the screenshot shows the panes' contents.
    m_pFrame->UpdateWindow();
    uitest::ProcessEvents(0);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_first_start");
}

TEST_F(EditorFrame, TheMainWindowShowsTheProgramsIcon)
{
    Open();
    // LoadIcon returns a shared handle for the same resource, so equal handles mean the same icon.
    const HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(m_pFrame->SendMessage(WM_GETICON, ICON_BIG)), icon);
    // The answer to WM_GETICON and the icon of the Qt widget are checked apart, since a window
    // could answer the message and still display none.
    const QIcon shown = uitest::Widget(m_pFrame->m_hWnd)->windowIcon();
    ASSERT_FALSE(shown.isNull());
    // Saved for looking at only; the test does not depend on whether the file could be written.
    shown.pixmap(64, 64).save(QCoreApplication::applicationDirPath() + "/screenshots/editor_icon.png");
}

TEST_F(EditorFrame, LayoutComesBackFromTheSettingsAndIsWrittenOnClose)
{
    // Both must be stored before Open, because the frame takes its layout from them while it is
    // created. They are the opposite of the first start: memory pane beside the documents,
    // documents stacked.
    WriteCmnSettingsInt("ZozerWndVert", 1);
    WriteCmnSettingsInt("DocWndVert", 0);
    Open();
    CRatioSplitterWnd& main = m_pFrame->m_wndSplitter;
    EXPECT_EQ(main.GetColumnCount(), 2);
    EXPECT_EQ(m_pFrame->GetSplitView()->GetOrientation(), CSplitView::kStacked);
    // Glossary hits take the memory pane's place, beside the documents.
    m_pFrame->SetGlossaryMode(1);
    EXPECT_TRUE(main.GetPane(0, 1)->IsKindOf(RUNTIME_CLASS(CGlossaryView)));
    m_pFrame->UpdateWindow();
    uitest::ProcessEvents(0);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_glossary_beside");
    // Vertical again changes nothing; Horizontal moves the pane below.
    m_pFrame->SendMessage(WM_COMMAND, ID_TM_WINDOW_VERT);
    EXPECT_EQ(main.GetColumnCount(), 2);
    m_pFrame->SendMessage(WM_COMMAND, ID_TM_WINDOW_HORZ);
    EXPECT_EQ(main.GetColumnCount(), 1);
    EXPECT_TRUE(main.GetPane(1, 0)->IsKindOf(RUNTIME_CLASS(CGlossaryView)));
    Close();
    // The default 7 is a value that the frame is not expected to store, so a missing entry fails
    // instead of passing as 0. ZozerWndVert went from 1 to 0 through the Horizontal command above.
    EXPECT_EQ(GetCmnSettingsInt("ZozerWndVert", 7), 0u);
    EXPECT_EQ(GetCmnSettingsInt("DocWndVert", 7), 0u);
    WINDOWPLACEMENT wp{};
    EXPECT_TRUE(ParseWindowPlacement(GetCmnSettingsString("WindowPlacement", ""), wp));
}

TEST(SplitterRatio, FirstPaneKeepsItsShareWithinFiftyPixelsOfTheEdges)
{
    // The size is cur * newTotal / oldTotal, then held between 50 and newTotal - 50. So 280 of 300
    // stays 280 and is cut to 250, and 10 of 300 becomes 20 in 600 and is raised to 50. In the
    // last case 200 * 90 / 300 is 60 and the far limit is 40, but the near limit of 50 wins.
    struct Case {
        int cur, oldTotal, newTotal, expected;
    } cases[] = {
        {200, 300, 600, 400}, // the share kept
        {200, 300, 450, 300},
        {201, 300, 200, 134}, // truncated toward zero
        {280, 300, 300, 250}, // no closer than 50 to the far edge
        {10, 300, 600, 50},   // nor to the near one
        {200, 300, 90, 50},   // a window below 100 pixels keeps 50
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRatioSplitterWnd::ScaledFirstSize(c.cur, c.oldTotal, c.newTotal), c.expected)
            << c.cur << " of " << c.oldTotal << " -> " << c.newTotal;
}

TEST_F(EditorFrame, ResizingTheFrameScalesTheFirstRow)
{
    Open(900, 600);
    CRatioSplitterWnd& main = m_pFrame->m_wndSplitter;
    CRect before;
    main.GetClientRect(&before);
    // Measured after Open instead of written as a number, so the test does not depend on how high
    // the bars are.
    const int row = FirstRow(main);
    m_pFrame->MoveWindow(0, 0, 900, 900);
    uitest::ProcessEvents(0);
    CRect after;
    main.GetClientRect(&after);
    // The same integer arithmetic as ScaledFirstSize, without its limits, because the row is far
    // from both edges here.
    EXPECT_EQ(FirstRow(main), row * after.Height() / before.Height());
    m_pFrame->MoveWindow(0, 0, 900, 150);
    uitest::ProcessEvents(0);
    main.GetClientRect(&after);
    // Guards the next line: below 100 pixels the two limits overlap and the result is 50 whatever
    // the old share was.
    ASSERT_LT(after.Height(), 100);
    EXPECT_EQ(FirstRow(main), 50);
}

TEST_F(EditorFrame, ReplaceViewSwitchesTheLowerPaneAndKeepsItActive)
{
    Open();
    CRatioSplitterWnd& main = m_pFrame->m_wndSplitter;
    // The pane about to be replaced is made active, so the test can see the activation pass to its
    // successor.
    m_pFrame->SetActiveView(static_cast<CView*>(main.GetPane(1, 0)));
    EXPECT_TRUE(main.ReplaceView(1, 0, RUNTIME_CLASS(CGlossaryStandInView), CSize(100, 100)));
    CWnd* pNew = main.GetPane(1, 0);
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->IsKindOf(RUNTIME_CLASS(CGlossaryStandInView)));
    EXPECT_EQ(m_pFrame->GetActiveView(), pNew);
    // The new view must be attached to the same document, or it would have nothing to show.
    EXPECT_EQ(static_cast<CView*>(pNew)->GetDocument(), m_pDoc);
    // The same class again changes nothing.
    EXPECT_FALSE(main.ReplaceView(1, 0, RUNTIME_CLASS(CGlossaryStandInView), CSize(100, 100)));
    EXPECT_EQ(main.GetPane(1, 0), pNew);
    EXPECT_TRUE(main.ReplaceView(1, 0, RUNTIME_CLASS(CTMHitsStandInView), CSize(100, 100)));
    EXPECT_TRUE(main.GetPane(1, 0)->IsKindOf(RUNTIME_CLASS(CTMHitsStandInView)));
}

TEST_F(EditorFrame, DraggingABarToTheEdgeLeavesAnEmptyPaneThatCanBeDraggedBack)
{
    Open();
    CPaneSplitterWnd& inner = m_pFrame->GetSplitView()->m_wndSplitter;
    ASSERT_EQ(inner.GetColumnCount(), 2);
    int width = 0, min = 0;
    inner.GetColumnInfo(0, width, min);
    // Plays a whole drag by sending the mouse messages straight to the splitter. The points are in
    // its client coordinates, and 20 is merely a height at which the bar can be hit. The release
    // carries no MK_LBUTTON because the button is up by then.
    auto drag = [&](int fromX, int toX) {
        inner.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, 20));
        inner.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, 20));
        inner.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toX, 20));
        uitest::ProcessEvents(0);
    };
    // The bar begins where the first column ends, so half its thickness further on is its middle.
    // With a column of 400 and a bar of 6 the press lands at 403.
    drag(width + inner.m_cxSplitter / 2, 0);
    EXPECT_EQ(inner.GetColumnCount(), 2);
    inner.GetColumnInfo(0, width, min);
    // The column is squeezed to nothing but still exists: the count stays 2 and its pane can still
    // be fetched, which is what lets the bar be pulled back.
    EXPECT_EQ(width, 0);
    ASSERT_NE(inner.GetPane(0, 0), nullptr);
    // With the first column at width 0 the bar starts at the left edge, so its middle is at half
    // its thickness.
    drag(inner.m_cxSplitter / 2, 200);
    inner.GetColumnInfo(0, width, min);
    // Where in the bar it was grabbed may shift the result, hence a tolerance of one bar's
    // thickness.
    EXPECT_NEAR(width, 200, inner.m_cxSplitter);
}

TEST_F(EditorFrame, LongRunsDisableTheMenusAndToolbarsUntilTheyEnd)
{
    Open();
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    m_pFrame->EnableFrameUI(FALSE);
    EXPECT_FALSE(m_pFrame->m_wndToolBar.IsWindowEnabled());
    EXPECT_FALSE(m_pFrame->m_wndTMBar.IsWindowEnabled());
    // The items of the menu bar are popups without command ids, so they are addressed by position.
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        EXPECT_TRUE(pMenu->GetMenuState(i, MF_BYPOSITION) & MF_DISABLED) << i;
    m_pFrame->EnableFrameUI(TRUE);
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsWindowEnabled());
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        EXPECT_FALSE(pMenu->GetMenuState(i, MF_BYPOSITION) & MF_DISABLED) << i;
}

TEST_F(EditorFrame, RecentFilesAreListedNewestFirstAndOpenedFromTheFileMenu)
{
    Open();
    const std::string first = Path("frame.duv");
    const std::string second = Path("second.duv");
    {
        CSubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnSaveDocument(second.c_str()));
        doc.OnCloseDocument();
    }
    // Opening the second file reuses the document and puts its path in front of the one that Open
    // added.
    ASSERT_EQ(m_template->OpenDocumentFile(second.c_str()), m_pDoc);
    CRecentFileList& files = EditorRecentFiles();
    ASSERT_EQ(files.GetCount(), 2);
    EXPECT_EQ(std::string(files[0]), second);

    CMenu* pFile = m_pFrame->GetMenu()->GetSubMenu(0);
    const UINT before = pFile->GetMenuItemCount();
    // The message a menu sends just before it drops down; the frame fills in the recent files in
    // answer to it, so the items are not current before this line.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)pFile->GetSafeHmenu(), 0);
    // Two files add only one item, so the first entry takes a place that the menu already had.
    EXPECT_EQ(pFile->GetMenuItemCount(), before + 1);
    CString text;
    pFile->GetMenuString(ID_FILE_MRU_FILE1, text, MF_BYCOMMAND);
    // The ampersand makes the digit the entry's access key.
    EXPECT_EQ(std::string(text).substr(0, 3), "&1 ");
    EXPECT_NE(std::string(text).find("second.duv"), std::string::npos);
    EXPECT_FALSE(pFile->GetMenuState(ID_FILE_MRU_FILE2, MF_BYCOMMAND) & MF_GRAYED);

    // The second entry opens the first document again, which moves it up.
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2);
    EXPECT_EQ(std::string(m_pDoc->GetPathName()), first);
    EXPECT_EQ(std::string(files[0]), first);

    // A file that is gone leaves the list when chosen.
    std::remove(second.c_str());
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2);
    EXPECT_EQ(files.GetCount(), 1);
    // A second list read from the settings shows that the removal was stored and not just made in
    // memory.
    CRecentFileList stored;
    stored.Load();
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(std::string(stored[0]), first);
}

TEST_F(EditorFrame, ADocumentDroppedFromTheFileManagerIsOpened)
{
    Open();
    const std::string dropped = Path("dropped.duv");
    {
        CSubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        // A language of its own, so the last check proves that the contents were loaded and not
        // only the path changed.
        doc.m_strSourceLang = "FR";
        ASSERT_TRUE(doc.OnSaveDocument(dropped.c_str()));
        doc.OnCloseDocument();
    }
    m_pFrame->DragAcceptFiles(); // as the start-up does
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    QWidget* widget = uitest::Widget(m_pFrame->m_hWnd);
    // The drag must be accepted on entering before a drop makes sense. Both events only point to
    // the mime data, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    // The file may be opened after the drop event has returned, so events are processed until the
    // path changes. After 20 rounds the loop gives up and the check below fails instead of the
    // test hanging.
    for (int i = 0; i < 20 && std::string(m_pDoc->GetPathName()) != dropped; ++i)
        uitest::ProcessEvents(10);
    EXPECT_EQ(std::string(m_pDoc->GetPathName()), dropped);
    EXPECT_EQ(std::string(m_pDoc->m_strSourceLang), "FR");
}

TEST_F(EditorFrame, OpeningAnotherDocumentMakesTheSegmentViewsForgetTheOldOne)
{
    // Set before Open, because the frame creates its panes from the classes it finds then.
    EditorPaneClasses().pTranslation = RUNTIME_CLASS(CCountingPane);
    Open();
    m_pFrame->UpdateWindow();
    const std::string other = Path("other.duv");
    {
        CSubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnSaveDocument(other.c_str()));
        doc.OnCloseDocument();
    }
    // Opening the first document may have counted already; only the change of document matters
    // here.
    CCountingPane::s_forgotten = 0;
    ASSERT_EQ(m_template->OpenDocumentFile(other.c_str()), m_pDoc);
    // Their positions pointed into lists that are gone.
    EXPECT_GE(CCountingPane::s_forgotten, 1);
    // Painting after the change would go through any position still kept from the old document.
    m_pFrame->UpdateWindow();
    uitest::ProcessEvents(0);
}

TEST_F(EditorFrame, F6AndShiftF6MoveThroughTheThreePanes)
{
    Open();
    CSplitView* pSplit = m_pFrame->GetSplitView();
    CView* source = pSplit->GetSourcePane();
    CView* tran = pSplit->GetTranslationPane();
    CView* lower = m_pFrame->GetLowerPane();
    m_pFrame->SetActiveView(source);
    // Each step starts from the pane the last one reached. The order is source, translation, lower
    // pane; the third step wraps forward to the source and the fourth wraps back to the lower
    // pane.
    const struct {
        UINT command;
        CView* expected;
    } steps[] = {{ID_NEXT_PANE, tran}, {ID_NEXT_PANE, lower}, {ID_NEXT_PANE, source}, {ID_PREV_PANE, lower},
                 {ID_PREV_PANE, tran}};
    for (const auto& step : steps) {
        m_pFrame->SendMessage(WM_COMMAND, step.command);
        EXPECT_EQ(m_pFrame->GetActiveView(), step.expected);
    }
}

TEST_F(EditorFrame, FileExitClosesTheWindowAfterOfferingToSave)
{
    Open();
    m_pDoc->SetModifiedFlag(TRUE);
    // Answers are queued before the command, since the box is shown and answered while SendMessage
    // is still running.
    m_boxes.QueueAnswer(IDCANCEL);
    m_pFrame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd)) << "Cancel keeps the program running";
    m_boxes.QueueAnswer(IDNO);
    // Copied because the frame object may be gone once the window has closed, and m_pFrame could
    // not be read then.
    const HWND hWnd = m_pFrame->m_hWnd;
    m_pFrame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    uitest::ProcessEvents(0);
    EXPECT_FALSE(::IsWindow(hWnd));
    // Keeps TearDown from sending WM_CLOSE through a pointer to the closed frame.
    m_pFrame = nullptr;
}

TEST_F(EditorFrame, WorkFlowMenuIsInsertedOnceBeforeTermBaseAndRemoved)
{
    Open();
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    // Popups have no command id of their own, so one is recognised by the id of its first item.
    // The result is its place in the menu bar, or -1 when it is not there.
    auto positionOf = [&](UINT firstItem) {
        for (int i = 0; i < (int)pMenu->GetMenuItemCount(); ++i) {
            CMenu* pPopup = pMenu->GetSubMenu(i);
            if (pPopup != nullptr && pPopup->GetMenuItemID(0) == firstItem)
                return i;
        }
        return -1;
    };
    // Made without the WorkFlow popup and Show Format.
    EXPECT_EQ(pMenu->GetMenuState(ID_DEBUG_SHOW_FORMAT, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(positionOf(ID_WF_OPEN_SUBDOC), -1);
    const UINT count = pMenu->GetMenuItemCount();
    const int termBase = positionOf(ID_OPEN_GLOS);
    EXPECT_EQ(m_pFrame->SetWorkFlowMenu(TRUE), 1);
    // The second call reports success as well but must not insert another popup, which the count
    // below checks.
    EXPECT_EQ(m_pFrame->SetWorkFlowMenu(TRUE), 1);
    EXPECT_EQ(pMenu->GetMenuItemCount(), count + 1);
    // WorkFlow now stands where TermBase was, and TermBase has moved one place to the right.
    EXPECT_EQ(positionOf(ID_WF_OPEN_SUBDOC), termBase);
    EXPECT_EQ(m_pFrame->SetWorkFlowMenu(FALSE), 1);
    EXPECT_EQ(pMenu->GetMenuItemCount(), count);
}

TEST_F(EditorFrame, CommandErrorIsReportedAndTheDocumentStaysOpenWithItsChanges)
{
    EditorPaneClasses().pTranslation = RUNTIME_CLASS(CFailingPane);
    Open();
    // Makes the translation pane, here CFailingPane, the active view, so that the commands are
    // routed to it.
    m_pFrame->ActivateDocumentPane(TRUE);
    ASSERT_TRUE(m_pFrame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CFailingPane)));
    // Boxes from opening the document must not be mistaken for the error reports.
    m_boxes.Clear();
    m_pFrame->SendMessage(WM_COMMAND, kThrowFileError);
    // Sent after the first failure, so it also shows that the frame goes on handling commands.
    m_pFrame->SendMessage(WM_COMMAND, kThrowStdError);
    uitest::ProcessEvents(0);
    EXPECT_TRUE(SawBox("memory.mdb"));
    EXPECT_TRUE(SawBox("the component gave up"));
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_TRUE(m_pDoc->IsModified());
    // Otherwise closing the frame in TearDown would ask whether to save.
    m_pDoc->SetModifiedFlag(FALSE);
}

TEST(WindowPlacement, StoredTextIsReadAsElevenNumbersAndNeverMinimised)
{
    WINDOWPLACEMENT wp{};
    // The numbers follow the fields of WINDOWPLACEMENT: length, flags, showCmd, two points and the
    // normal rectangle. The third is 2, minimised, and is read as SW_SHOWNORMAL; 3, maximised, is
    // kept below.
    ASSERT_TRUE(ParseWindowPlacement("44,0,2,-1,-1,-1,-1,10,20,810,620", wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWNORMAL);
    EXPECT_EQ(wp.rcNormalPosition.right, 810);
    ASSERT_TRUE(ParseWindowPlacement("44,0,3,-1,-1,-1,-1,10,20,810,620", wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWMAXIMIZED);
    EXPECT_EQ(std::string(FormatWindowPlacement(wp)), "44,0,3,-1,-1,-1,-1,10,20,810,620");
    // In turn: no text, ten numbers, twelve numbers, and a last field that is no number.
    for (const char* bad : {"", "44,0,1,-1,-1,-1,-1,10,20,810", "44,0,1,-1,-1,-1,-1,10,20,810,620,5",
                            "44,0,1,-1,-1,-1,-1,10,20,810,x"})
        EXPECT_FALSE(ParseWindowPlacement(bad, wp)) << bad;
}

TEST_F(EditorFrame, MinimisedPlacementRestoresAsNormalWindow)
{
    Open();
    // Stored after Open, so it is the explicit restore below that applies it.
    WriteCmnSettingsString("WindowPlacement", "44,0,2,-1,-1,-1,-1,30,40,830,640");
    CSubstApp::RestoreWindowPlacement(m_pFrame);
    uitest::ProcessEvents(0);
    EXPECT_FALSE(m_pFrame->IsIconic());
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement expects the caller to fill in the structure's length first.
    wp.length = sizeof wp;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWNORMAL);
    // The width of the stored rectangle, 830 - 30.
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 800);
}

} // namespace

TEST_F(EditorFrame, ToolsOptionsShowsTheOptionsSheetAndCancelKeepsTheSettings)
{
    Open();
    const double accept = m_pDoc->m_dDefAccept;
    bool shown = false;
    // The callback may capture locals by reference because it runs inside the SendMessage below,
    // which returns only after the sheet has closed.
    uitest::WhenWindowShows("Options", [&](HWND hSheet) {
        shown = true;
        QTest::mouseClick(uitest::Widget(::GetDlgItem(hSheet, IDCANCEL)), Qt::LeftButton);
        uitest::ProcessEvents();
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_TOOLS_OPTIONS);
    EXPECT_TRUE(shown);
    // Compared exactly, since a cancelled sheet must leave the value untouched and no arithmetic
    // is involved.
    EXPECT_EQ(accept, m_pDoc->m_dDefAccept);
}
