// Command routing: a menu command reaches the active view first, then its
// document, then the frame, then the application; update handlers disable
// and check menu items and keep disabled commands from running, from the
// menu and from the keys.
#include "ui_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixed type UINT matches the ids that WM_COMMAND handlers and menu calls take. The range
// covers four ids, 0x8010 to 0x8013, both ends included.
enum : UINT {
    ID_VIEW_CMD = 0x8001,
    ID_DOC_CMD = 0x8002,
    ID_FRAME_CMD = 0x8003,
    ID_SHARED_CMD = 0x8004,  // the view passes it on (ON_COMMAND_EX)
    ID_DISABLED_CMD = 0x8005,
    ID_NOBODY_CMD = 0x8006,
    ID_SWITCHED_CMD = 0x8007, // enabled while g_switchedOn
    ID_RANGE_FIRST = 0x8010,
    ID_RANGE_LAST = 0x8013,
    ID_APP_CMD = 0x9001,
};

// Every handler in this file appends here, so one vector shows who ran and in what order. The view
// is made by the framework from its runtime class and gets no pointer to the test, hence a global.
std::vector<std::string> g_log;
// Read by OnUpdateSwitched whenever the command's state is asked for. SetUp does not reset it, so
// the test that changes it sets it back to false at its end.
bool g_switchedOn = false;

class RoutingDoc : public CDocument {
    DECLARE_DYNCREATE(RoutingDoc)
public:
    // TearDown also closes the frame, so this entry can arrive after a test's last check; the
    // clear in the next SetUp drops it.
    ~RoutingDoc() override { g_log.push_back("doc deleted"); }

protected:
    void OnDocCommand() { g_log.push_back("doc"); }
    void OnShared() { g_log.push_back("doc shared"); }
    // The document disables a command whose handler sits in the view. The state is thus looked up
    // along the route on its own, not just in the class that runs the command.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Only sets the check mark; the item stays enabled because an update handler that never calls
    // Enable leaves it so.
    void OnUpdateDocCommand(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnSwitched() { g_log.push_back("switched"); }
    void OnUpdateSwitched(CCmdUI* pCmdUI) { pCmdUI->Enable(g_switchedOn); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingDoc, CDocument)

BEGIN_MESSAGE_MAP(RoutingDoc, CDocument)
    ON_COMMAND(ID_DOC_CMD, OnDocCommand)
    ON_COMMAND(ID_SHARED_CMD, OnShared)
    ON_UPDATE_COMMAND_UI(ID_DISABLED_CMD, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_DOC_CMD, OnUpdateDocCommand)
    ON_COMMAND(ID_SWITCHED_CMD, OnSwitched)
    ON_UPDATE_COMMAND_UI(ID_SWITCHED_CMD, OnUpdateSwitched)
END_MESSAGE_MAP()

class RoutingView : public CView {
    DECLARE_DYNCREATE(RoutingView)
protected:
    void OnDraw(CDC*) override {}
    void OnViewCommand() { g_log.push_back("view"); }
    // An ON_COMMAND_EX handler takes the id and says by its result whether the command is done.
    // TRUE here would keep the document's OnShared from running.
    BOOL OnSharedFirst(UINT)
    {
        g_log.push_back("view shared");
        return FALSE; // let the route go on
    }
    // This entry must never show up in the log: the command is refused by its state before the
    // handler is called.
    void OnDisabled() { g_log.push_back("disabled ran"); }
    // Logs the offset within the range, so 0x8012 gives 0x8012 - 0x8010 = "range 2".
    void OnRange(UINT nID) { g_log.push_back("range " + std::to_string(nID - ID_RANGE_FIRST)); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingView, CView)

BEGIN_MESSAGE_MAP(RoutingView, CView)
    ON_COMMAND(ID_VIEW_CMD, OnViewCommand)
    ON_COMMAND_EX(ID_SHARED_CMD, OnSharedFirst)
    ON_COMMAND(ID_DISABLED_CMD, OnDisabled)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
END_MESSAGE_MAP()

class RoutingFrame : public CFrameWnd {
protected:
    void OnFrameCommand() { g_log.push_back("frame"); }
    // Competes with the view for ID_VIEW_CMD; its entry would show that the frame was asked before
    // the view.
    void OnViewCommandToo() { g_log.push_back("frame took the view's command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutingFrame, CFrameWnd)
    ON_COMMAND(ID_FRAME_CMD, OnFrameCommand)
    ON_COMMAND(ID_VIEW_CMD, OnViewCommandToo)
END_MESSAGE_MAP()

class CommandRoutingTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        uitest::App().commands.clear();
        // The fixture does not own the document. It is deleted when its frame closes, so no test
        // may delete it.
        m_doc = new RoutingDoc;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(RoutingView);
        context.m_pCurrentDoc = m_doc;
        m_frame = new RoutingFrame;
        // The context tells the frame which view class to create and which document to attach. If
        // creation fails, SetUp returns here with m_hFrame still null, and TearDown then has
        // nothing to destroy.
        ASSERT_TRUE(m_frame->Create(NULL, "Routing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), NULL, NULL, 0,
                                    &context));
        // Makes the new view the active one; the route starts at the active view.
        m_frame->InitialUpdateFrame(m_doc, TRUE);
        // The frame object deletes itself with its window, so tests ask the handle, not m_frame,
        // whether the frame is still there.
        m_hFrame = m_frame->m_hWnd;
    }

    void TearDown() override
    {
        // A test may have closed the frame itself, and then m_frame no longer points to a live
        // object.
        if (IsWindow(m_hFrame))
            m_frame->DestroyWindow();
    }

    // As a menu sends it.
    void Command(UINT nID) { SendMessageA(m_hFrame, WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    RoutingDoc* m_doc = nullptr;
    RoutingFrame* m_frame = nullptr;
    HWND m_hFrame = nullptr;
};

TEST_F(CommandRoutingTest, EachCommandReachesTheFirstTargetAlongTheRoute)
{
    ASSERT_NE(nullptr, m_frame->GetActiveView());
    EXPECT_EQ(m_doc, m_frame->GetActiveDocument());
    struct Case {
        UINT id;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {ID_VIEW_CMD, {"view"}}, // before the frame's handler of the same command
        {ID_DOC_CMD, {"doc"}},
        {ID_FRAME_CMD, {"frame"}},
        {ID_SHARED_CMD, {"view shared", "doc shared"}},
        {ID_RANGE_FIRST + 2, {"range 2"}},
        {ID_DISABLED_CMD, {}}, // its update handler disables it
        {ID_NOBODY_CMD, {}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        Command(c.id);
        EXPECT_EQ(c.log, g_log) << std::hex << c.id;
    }
    // The application keeps its own list instead of writing to g_log. The list must hold this one
    // id, so none of the commands sent above was recorded there.
    Command(ID_APP_CMD);
    EXPECT_EQ(std::vector<UINT>{ID_APP_CMD}, uitest::App().commands);
}

TEST_F(CommandRoutingTest, MenuItemsTakeTheirStateFromTheUpdateHandlers)
{
    HMENU menu = CreatePopupMenu();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (UINT id : {(UINT)ID_DOC_CMD, (UINT)ID_DISABLED_CMD, (UINT)ID_NOBODY_CMD, (UINT)ID_VIEW_CMD, (UINT)ID_APP_CMD})
        AppendMenuA(menu, MF_STRING, id, "item");
    // The frame runs the update handlers for the items of a popup that is about to open. The menu
    // need not be attached to the frame, as its handle travels in the message.
    SendMessageA(m_hFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    auto state = [&](UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); };
    // Masking with both flags checks two things at once: the item is checked and it is not grayed.
    EXPECT_EQ((UINT)MF_CHECKED, state(ID_DOC_CMD) & (MF_GRAYED | MF_CHECKED));
    EXPECT_TRUE(state(ID_DISABLED_CMD) & MF_GRAYED);
    EXPECT_TRUE(state(ID_NOBODY_CMD) & MF_GRAYED); // no handler anywhere
    EXPECT_FALSE(state(ID_VIEW_CMD) & MF_GRAYED);
    EXPECT_FALSE(state(ID_APP_CMD) & MF_GRAYED);
    DestroyMenu(menu);
}

// A key's command is refused by its state now, not by the state its menu
// item got when the menu last opened.
TEST_F(CommandRoutingTest, AKeyRunsItsCommandByTheStateTheCommandHasNow)
{
    // Commands > More > Switched; the frame's own command is on no menu.
    HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, ID_SWITCHED_CMD, "Switched");
    HMENU commands = CreatePopupMenu();
    AppendMenuA(commands, MF_STRING, ID_VIEW_CMD, "View");
    AppendMenuA(commands, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(commands), "Commands");
    // Cleans up on every way out, also when an ASSERT returns early, and before TearDown destroys
    // the frame. The menu is detached first because a window destroys the menu it still holds;
    // destroying the bar then takes both popups along.
    struct FrameMenu {
        HWND hFrame;
        HMENU hMenu;
        ~FrameMenu()
        {
            SetMenu(hFrame, NULL);
            DestroyMenu(hMenu);
        }
    } frameMenu{m_hFrame, bar};
    ASSERT_TRUE(SetMenu(m_hFrame, bar));
    ACCEL keys[] = {{FVIRTKEY, VK_F8, ID_SWITCHED_CMD}, {FVIRTKEY, VK_F9, ID_FRAME_CMD}};
    // The frame looks keys up in this table before they are dispatched as ordinary input.
    m_frame->m_hAccelTable = CreateAcceleratorTableA(keys, 2);
    // The keys go to the window with the focus.
    CView* pView = m_frame->GetActiveView();
    pView->SetFocus();
    ASSERT_TRUE(uitest::FocusComesTo(pView->m_hWnd, "the view"));
    QWidget* view = uitest::Widget(pView->m_hWnd);

    struct Case {
        bool onWhenOpened;
        bool onNow;
        std::vector<std::string> log;
    };
    // In the first two rows the state changes after the menu was opened, and the log has to follow
    // onNow. The last two rows are the plain cases where both agree.
    const Case cases[] = {
        {false, true, {"switched"}},
        {true, false, {}},
        {true, true, {"switched"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        // The user opens the menu and its submenu, as the menu bar does.
        g_switchedOn = c.onWhenOpened;
        // The low word is the popup's position in its parent menu: "Commands" is item 0 of the
        // bar, "More" is item 1 of "Commands", after "View".
        SendMessageA(m_hFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(commands), MAKELPARAM(0, FALSE));
        SendMessageA(m_hFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(more), MAKELPARAM(1, FALSE));
        // Makes sure the menu item really holds the earlier state before the key is tried. The
        // lookup by command id starts at the bar and goes down into the submenus.
        ASSERT_EQ(c.onWhenOpened, !(GetMenuState(bar, ID_SWITCHED_CMD, MF_BYCOMMAND) & MF_GRAYED));
        // Changed without another WM_INITMENUPOPUP, so the menu item keeps its outdated state
        // while the key is pressed.
        g_switchedOn = c.onNow;
        g_log.clear();
        QTest::keyClick(view, Qt::Key_F8);
        EXPECT_EQ(c.log, g_log) << "enabled when opened " << c.onWhenOpened << ", now " << c.onNow;
    }
    // F9 runs a command that no menu item carries, so its state cannot depend on one.
    g_log.clear();
    QTest::keyClick(view, Qt::Key_F9);
    EXPECT_EQ(std::vector<std::string>{"frame"}, g_log);
    g_switchedOn = false;
}

TEST_F(CommandRoutingTest, ClosingTheFrameTakesViewAndDocumentAlong)
{
    // SendMessage returns only after the close is handled. From here on m_frame and m_doc point to
    // deleted objects, and only the handle may be used.
    SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hFrame));
    EXPECT_EQ(std::vector<std::string>{"doc deleted"}, g_log);
}

} // namespace
