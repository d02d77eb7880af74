// The main frame: its first-start layout, the layout kept between runs, the
// splitters' ratio on resizing, replacing the lower pane, the WorkFlow
// menu, the window placement, and commands that fail.
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "afx/exceptions.h"
#include "afxui/afxwin.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "placement.h"
#include "resource.h"
#include "splitview.h"
#include "substapp.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "ui_environment.h"
#include "views/resultpanes.h"

using editortest::Path;

namespace {

constexpr UINT kThrowFileError = 0x9F00;
constexpr UINT kThrowStdError = 0x9F01;

// A translation pane whose commands fail, as a call into an outside
// component or file may.
class CFailingPane : public CView {
    DECLARE_DYNCREATE(CFailingPane)
protected:
    void OnDraw(CDC*) override {}
    void OnFileError()
    {
        GetDocument()->SetModifiedFlag(TRUE);
        AfxThrowFileException(CFileException::accessDenied, -1, "memory.mdb");
    }
    void OnStdError() { throw std::runtime_error("the component gave up"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingPane, CView)
BEGIN_MESSAGE_MAP(CFailingPane, CView)
    ON_COMMAND(kThrowFileError, OnFileError)
    ON_COMMAND(kThrowStdError, OnStdError)
END_MESSAGE_MAP()

class EditorFrame : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_savedClasses = EditorPaneClasses();
    }
    void TearDown() override
    {
        Close();
        EditorPaneClasses() = m_savedClasses;
        EditorTest::TearDown();
    }

    // Opens a small document in a new frame of the given client size.
    void Open(int width = 900, int height = 600)
    {
        const std::string path = Path("frame.duv");
        {
            CSubstDoc doc;
            doc.m_bAutoDelete = FALSE;
            CString error;
            ASSERT_EQ(doc.OpenOTFSourceFile(K63_SAMPLE_SOURCE, NULL, 0, error), 1) << static_cast<LPCSTR>(error);
            doc.m_strTargetLang = "DE";
            ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
            doc.OnCloseDocument();
        }
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CSubstDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CK63SubstView));
        m_pDoc = dynamic_cast<CSubstDoc*>(m_template->OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = m_pDoc->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->MoveWindow(0, 0, width, height);
        uitest::ProcessEvents(0);
    }

    void Close()
    {
        if (m_pFrame != nullptr) {
            m_pFrame->SendMessage(WM_CLOSE);
            uitest::ProcessEvents(0);
            m_pFrame = nullptr;
        }
        m_template.reset();
    }

    int FirstRow(CSplitterWnd& splitter)
    {
        int cur = 0, min = 0;
        splitter.GetRowInfo(0, cur, min);
        return cur;
    }

    CPaneClasses m_savedClasses{};
    std::unique_ptr<CSingleDocTemplate> m_template;
    CSubstDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(EditorFrame, FirstStartShowsDocumentPanesSideBySideAboveTheMemoryPane)
{
    Open();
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
    EXPECT_NEAR(FirstRow(main), client.Height() * 2 / 3, 8);
    m_pFrame->UpdateWindow();
    uitest::ProcessEvents(0);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_first_start");
}

TEST_F(EditorFrame, LayoutComesBackFromTheSettingsAndIsWrittenOnClose)
{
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
    EXPECT_EQ(GetCmnSettingsInt("ZozerWndVert", 7), 0u);
    EXPECT_EQ(GetCmnSettingsInt("DocWndVert", 7), 0u);
    WINDOWPLACEMENT wp{};
    EXPECT_TRUE(ParseWindowPlacement(GetCmnSettingsString("WindowPlacement", ""), wp));
}

TEST(SplitterRatio, FirstPaneKeepsItsShareWithinFiftyPixelsOfTheEdges)
{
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
    const int row = FirstRow(main);
    m_pFrame->MoveWindow(0, 0, 900, 900);
    uitest::ProcessEvents(0);
    CRect after;
    main.GetClientRect(&after);
    EXPECT_EQ(FirstRow(main), row * after.Height() / before.Height());
    m_pFrame->MoveWindow(0, 0, 900, 150);
    uitest::ProcessEvents(0);
    main.GetClientRect(&after);
    ASSERT_LT(after.Height(), 100);
    EXPECT_EQ(FirstRow(main), 50);
}

TEST_F(EditorFrame, ReplaceViewSwitchesTheLowerPaneAndKeepsItActive)
{
    Open();
    CRatioSplitterWnd& main = m_pFrame->m_wndSplitter;
    m_pFrame->SetActiveView(static_cast<CView*>(main.GetPane(1, 0)));
    EXPECT_TRUE(main.ReplaceView(1, 0, RUNTIME_CLASS(CGlossaryStandInView), CSize(100, 100)));
    CWnd* pNew = main.GetPane(1, 0);
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->IsKindOf(RUNTIME_CLASS(CGlossaryStandInView)));
    EXPECT_EQ(m_pFrame->GetActiveView(), pNew);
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
    auto drag = [&](int fromX, int toX) {
        inner.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, 20));
        inner.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, 20));
        inner.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toX, 20));
        uitest::ProcessEvents(0);
    };
    drag(width + inner.m_cxSplitter / 2, 0);
    EXPECT_EQ(inner.GetColumnCount(), 2);
    inner.GetColumnInfo(0, width, min);
    EXPECT_EQ(width, 0);
    ASSERT_NE(inner.GetPane(0, 0), nullptr);
    drag(inner.m_cxSplitter / 2, 200);
    inner.GetColumnInfo(0, width, min);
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
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        EXPECT_TRUE(pMenu->GetMenuState(i, MF_BYPOSITION) & MF_DISABLED) << i;
    m_pFrame->EnableFrameUI(TRUE);
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsWindowEnabled());
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        EXPECT_FALSE(pMenu->GetMenuState(i, MF_BYPOSITION) & MF_DISABLED) << i;
}

TEST_F(EditorFrame, WorkFlowMenuIsInsertedOnceBeforeTermBaseAndRemoved)
{
    Open();
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    auto positionOf = [&](UINT firstItem) {
        for (int i = 0; i < (int)pMenu->GetMenuItemCount(); ++i) {
            CMenu* pPopup = pMenu->GetSubMenu(i);
            if (pPopup != nullptr && pPopup->GetMenuItemID(0) == firstItem)
                return i;
        }
        return -1;
    };
    // Made without the Debug and WorkFlow popups.
    EXPECT_EQ(positionOf(ID_DEBUG_SHOW_FORMAT), -1);
    EXPECT_EQ(positionOf(ID_WF_OPEN_SUBDOC), -1);
    const UINT count = pMenu->GetMenuItemCount();
    const int termBase = positionOf(ID_OPEN_GLOS);
    EXPECT_EQ(m_pFrame->SetWorkFlowMenu(TRUE), 1);
    EXPECT_EQ(m_pFrame->SetWorkFlowMenu(TRUE), 1);
    EXPECT_EQ(pMenu->GetMenuItemCount(), count + 1);
    EXPECT_EQ(positionOf(ID_WF_OPEN_SUBDOC), termBase);
    EXPECT_EQ(m_pFrame->SetWorkFlowMenu(FALSE), 1);
    EXPECT_EQ(pMenu->GetMenuItemCount(), count);
}

TEST_F(EditorFrame, CommandErrorIsReportedAndTheDocumentStaysOpenWithItsChanges)
{
    EditorPaneClasses().pTranslation = RUNTIME_CLASS(CFailingPane);
    Open();
    m_pFrame->ActivateDocumentPane(TRUE);
    ASSERT_TRUE(m_pFrame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CFailingPane)));
    m_boxes.Clear();
    m_pFrame->SendMessage(WM_COMMAND, kThrowFileError);
    m_pFrame->SendMessage(WM_COMMAND, kThrowStdError);
    uitest::ProcessEvents(0);
    EXPECT_TRUE(SawBox("memory.mdb"));
    EXPECT_TRUE(SawBox("the component gave up"));
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_TRUE(m_pDoc->IsModified());
    m_pDoc->SetModifiedFlag(FALSE);
}

TEST(WindowPlacement, StoredTextIsReadAsElevenNumbersAndNeverMinimised)
{
    WINDOWPLACEMENT wp{};
    ASSERT_TRUE(ParseWindowPlacement("44,0,2,-1,-1,-1,-1,10,20,810,620", wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWNORMAL);
    EXPECT_EQ(wp.rcNormalPosition.right, 810);
    ASSERT_TRUE(ParseWindowPlacement("44,0,3,-1,-1,-1,-1,10,20,810,620", wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWMAXIMIZED);
    EXPECT_EQ(std::string(FormatWindowPlacement(wp)), "44,0,3,-1,-1,-1,-1,10,20,810,620");
    for (const char* bad : {"", "44,0,1,-1,-1,-1,-1,10,20,810", "44,0,1,-1,-1,-1,-1,10,20,810,620,5",
                            "44,0,1,-1,-1,-1,-1,10,20,810,x"})
        EXPECT_FALSE(ParseWindowPlacement(bad, wp)) << bad;
}

TEST_F(EditorFrame, MinimisedPlacementRestoresAsNormalWindow)
{
    Open();
    WriteCmnSettingsString("WindowPlacement", "44,0,2,-1,-1,-1,-1,30,40,830,640");
    CSubstApp::RestoreWindowPlacement(m_pFrame);
    uitest::ProcessEvents(0);
    EXPECT_FALSE(m_pFrame->IsIconic());
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWNORMAL);
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 800);
}

} // namespace
