// The main window's toolbar and recent-file list: buttons that run their
// commands and grey with them, the filter combo in its slot, and the
// termbases opened last under the TermBase menu.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>


#include <cstdio>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "afxui/menu.h"
#include "afxui/mrulist.h"
#include "bar_drag.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "tblayoutctrl.h"
#include "tbsettings.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

// Shows the main window without a termbase; tests that need one make the file and open it
// themselves. That lets them check the window's empty state first.
class MainWindowBars : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame deletes itself with its window, so it must come from new and is never deleted
        // here.
        m_pFrame = new CMainFrame;
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_pFrame->MoveWindow(0, 0, 760, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
    }
    void TearDown() override
    {
        // The termbase is closed while the view is still there, and the application's pointer is
        // cleared before the frame goes.
        m_pFrame->m_wndView.CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
    }

    CToolBar& Bar() { return m_pFrame->m_wndToolBar; }
    CTermBaseView& View() { return m_pFrame->m_wndView; }
    std::string Title()
    {
        CString title;
        m_pFrame->GetWindowText(title);
        return std::string(title);
    }
    // A click on the button of the command, as a user makes it.
    void Press(UINT nID)
    {
        // A command that is not on the bar gives -1. The assertion then leaves Press only, so the
        // calling test continues with the failure recorded.
        const int index = Bar().CommandToIndex(nID);
        ASSERT_GE(index, 0);
        CRect rect;
        Bar().GetItemRect(index, &rect);
        const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        // Both halves of the click go to the centre of the button, in the bar's own coordinates.
        // They pass through the bar's own mouse handling, so a greyed button ignores them, which
        // sending WM_COMMAND directly would not show.
        Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Bar().SendMessage(WM_LBUTTONUP, 0, at);
    }
    bool Greyed(UINT nID)
    {
        // Runs the update handlers at once. They normally run when the program is idle, which a
        // test never waits for, so the button's style could otherwise be out of date.
        Bar().OnUpdateCmdUI(m_pFrame, TRUE);
        return (Bar().GetButtonStyle(Bar().CommandToIndex(nID)) & TBBS_DISABLED) != 0;
    }
    std::vector<std::string> RecentFiles()
    {
        std::vector<std::string> files;
        for (int i = 0; i < m_pFrame->m_RecentFiles.GetCount(); ++i)
            files.emplace_back(m_pFrame->m_RecentFiles[i]);
        return files;
    }
    // Sends the frame the message that comes before a popup opens, so that the menu's entries are
    // brought up to date. Call it again after each change to the recent files; a menu fetched
    // earlier may show the old ones.
    CMenu* TermBaseMenu()
    {
        CMenu* pMenu = m_pFrame->GetMenu()->GetSubMenu(0);
        m_pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)pMenu->GetSafeHmenu(), 0);
        return pMenu;
    }

    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr; // the window deletes itself
    CMessageBoxCapture m_boxes;
};

TEST_F(MainWindowBars, TheToolbarHoldsItsCommandsInOrderWithTheFilterComboInTheFifthSlot)
{
    // Separators count as positions, so the combo's slot, the fifth entry here, has index 4.
    const std::vector<UINT> expected = {
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_SEPARATOR, ID_TB_FILTER_COMBO, ID_TB_REFRESH_FILTER,
        ID_SEPARATOR, ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_TB_EDIT_DELETE,
        ID_SEPARATOR, ID_EDIT_FIND, ID_TB_ADD_CONCEPT, ID_TB_SAVE_CONCEPT, ID_TB_DELETE_CONCEPT, ID_SEPARATOR,
        ID_TB_ADD_LANGUAGE, ID_SEPARATOR, ID_TB_CREATE_LINK, ID_SEPARATOR, ID_TB_FIRST_CONCEPT, ID_TB_PREV_CONCEPT,
        ID_TB_NEXT_CONCEPT, ID_TB_LAST_CONCEPT, ID_SEPARATOR, ID_APP_ABOUT};
    ASSERT_EQ(Bar().GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < Bar().GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bar().GetItemID(i), expected[static_cast<size_t>(i)]);
        if (Bar().GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        // Every button has its status prompt and, after the line break, its tip.
        CString prompt;
        ASSERT_TRUE(prompt.LoadString(Bar().GetItemID(i)));
        // Greater than 0 rather than not -1: the break must exist and have some prompt text before
        // it.
        EXPECT_GT(prompt.Find('\n'), 0) << std::string(prompt);
    }

    UINT nID = 0, nStyle = 0;
    int width = 0;
    // For a separator the last value is its width in pixels rather than an image number. The
    // combo's slot is such a separator, made wide enough to lay the combo over it.
    Bar().GetButtonInfo(4, nID, nStyle, width);
    EXPECT_EQ(nID, static_cast<UINT>(ID_TB_FILTER_COMBO));
    EXPECT_TRUE(nStyle & TBBS_SEPARATOR);
    EXPECT_EQ(width, 150);
    CRect slot, combo;
    Bar().GetItemRect(4, &slot);
    m_pFrame->m_wndFilterCombo.GetWindowRect(&combo);
    // The combo's rectangle is in screen coordinates and the slot's in the bar's, so one must be
    // converted before they are compared.
    Bar().ScreenToClient(&combo);
    EXPECT_EQ(combo.left, slot.left);
    EXPECT_EQ(combo.Width(), 150);
    EXPECT_EQ(m_pFrame->m_wndFilterCombo.GetParent(), &Bar());
}

TEST_F(MainWindowBars, TheToolbarFloatsByItsGripperAndDocksAtEverySide)
{
    using uitest::FrameSide;
    // Each round starts with the bar docked where the last one left it and floats it before
    // docking again. Top comes last, so the bar ends where it began and every side is a real move.
    for (FrameSide side : {FrameSide::Left, FrameSide::Bottom, FrameSide::Right, FrameSide::Top}) {
        SCOPED_TRACE(uitest::NameOf(side));
        uitest::DragMouse(uitest::Widget(Bar().m_hWnd), uitest::GripperPoint(Bar()),
                          uitest::PointNear(*m_pFrame, FrameSide::Middle));
        ASSERT_TRUE(Bar().IsFloating());
        QWidget* floating = uitest::FloatingFrameOf(Bar());
        ASSERT_NE(nullptr, floating);
        EXPECT_TRUE(floating->isVisible());
        if (side == FrameSide::Left)
            uitest::SaveScreenshot(Bar().GetParent()->m_hWnd, "termbase_toolbar_floating");

        // The drag now starts at the floating frame's caption, as the gripper serves only while
        // the bar is docked.
        uitest::DragMouse(floating, uitest::CaptionPoint(), uitest::PointNear(*m_pFrame, side));
        ASSERT_FALSE(Bar().IsFloating());
        EXPECT_EQ(uitest::AlignOf(side), Bar().GetBarStyle() & CBRS_ALIGN_ANY);
        // The view gives the bar its room at that side.
        CRect bar, view;
        Bar().GetWindowRect(&bar);
        View().GetWindowRect(&view);
        // IntersectRect gives FALSE when the rectangles share no area, so this fails if the bar
        // covers any part of the view.
        EXPECT_FALSE(CRect().IntersectRect(&bar, &view));
        uitest::SaveScreenshot(m_pFrame->m_hWnd, (std::string("termbase_toolbar_docked_") + uitest::NameOf(side)).c_str());
    }
    // The last drop took it back to where it started.
    EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, Bar().GetBarStyle() & CBRS_ALIGN_ANY);
}

TEST_F(MainWindowBars, ADoubleClickTogglesTheToolbarAndItsCloseBoxHidesItUntilTheViewMenuShowsIt)
{
    uitest::DoubleClickMouse(uitest::Widget(Bar().m_hWnd), uitest::GripperPoint(Bar()));
    ASSERT_TRUE(Bar().IsFloating());
    QWidget* floating = uitest::FloatingFrameOf(Bar());
    // The window type is only some of the flag bits, so the others are masked off before
    // comparing.
    EXPECT_EQ(Qt::Tool, floating->windowFlags() & Qt::WindowType_Mask);
    // Double-clicking the caption sends the bar back to the side it floated from, here the top.
    uitest::DoubleClickMouse(floating, uitest::CaptionPoint());
    ASSERT_FALSE(Bar().IsFloating());
    EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, Bar().GetBarStyle() & CBRS_ALIGN_ANY);

    uitest::DoubleClickMouse(uitest::Widget(Bar().m_hWnd), uitest::GripperPoint(Bar()));
    ASSERT_TRUE(Bar().IsFloating());
    // Fetched again, because the bar has been docked since and the earlier frame may not be the
    // one in use now.
    floating = uitest::FloatingFrameOf(Bar());
    QTest::mouseClick(floating, Qt::LeftButton, Qt::NoModifier, uitest::CloseBoxPoint(floating));
    uitest::ProcessEvents();
    EXPECT_FALSE(Bar().IsVisible());
    EXPECT_FALSE(floating->isVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(Bar().IsVisible());
    // The bar comes back still floating, not docked: hiding it keeps its state.
    EXPECT_TRUE(uitest::FloatingFrameOf(Bar())->isVisible());
}

TEST_F(MainWindowBars, TheStatusBarShowsThePromptOfTheButtonUnderTheMouse)
{
    // Moves the mouse over the button's centre and returns the first pane's text. The prompt is
    // the part of the command's string before the line break; the rest is the tip.
    auto moveTo = [&](int index) {
        CRect rect;
        Bar().GetItemRect(index, &rect);
        Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
        return std::string(m_pFrame->m_wndStatusBar.GetPaneText(0));
    };
    EXPECT_EQ(moveTo(Bar().CommandToIndex(ID_TB_NEXT_CONCEPT)), "Move to the next concept");
    EXPECT_EQ(moveTo(Bar().CommandToIndex(ID_FILE_OPEN)), "Open an existing terminology database");
    EXPECT_EQ(moveTo(3), "Ready"); // a separator
}

TEST_F(MainWindowBars, PressedButtonsRunTheirCommandsAndGreyWithThemCloseIncluded)
{
    const std::string path = TestPath("toolbar.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    // Without a termbase only what needs none is offered.
    EXPECT_TRUE(Greyed(ID_FILE_CLOSE));
    EXPECT_TRUE(Greyed(ID_TB_ADD_CONCEPT));
    EXPECT_TRUE(Greyed(ID_TB_NEXT_CONCEPT));
    EXPECT_FALSE(Greyed(ID_FILE_OPEN));

    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    EXPECT_EQ(View().CurrentConcept(), 1);
    EXPECT_TRUE(Greyed(ID_TB_FIRST_CONCEPT));
    EXPECT_TRUE(Greyed(ID_TB_PREV_CONCEPT));
    EXPECT_TRUE(Greyed(ID_TB_REFRESH_FILTER)); // no filter chosen
    EXPECT_FALSE(Greyed(ID_TB_NEXT_CONCEPT));
    EXPECT_FALSE(Greyed(ID_TB_ADD_CONCEPT));
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_toolbar");

    // Goes from 1 to 3, because concept 2 has only a French term and the user shows English and
    // German.
    Press(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_FALSE(Greyed(ID_TB_PREV_CONCEPT));
    Press(ID_TB_LAST_CONCEPT);
    // Concept 4 has a term only in German, the user's second language, and is still reached.
    EXPECT_EQ(View().CurrentConcept(), 4);
    EXPECT_TRUE(Greyed(ID_TB_NEXT_CONCEPT));
    Press(ID_TB_NEXT_CONCEPT); // greyed: nothing happens
    EXPECT_EQ(View().CurrentConcept(), 4);
    Press(ID_TB_FIRST_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 1);

    Press(ID_FILE_CLOSE);
    EXPECT_FALSE(m_session.IsOpen());
    EXPECT_EQ(Title(), "Zef TermBase");
    EXPECT_TRUE(Greyed(ID_TB_FIRST_CONCEPT));
    // Covers the whole run, the press on the greyed button included: none of these commands may
    // raise a box.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MainWindowBars, RecentTermBasesReopenFromTheMenuAndAMissingOneLeavesTheList)
{
    const std::string first = TestPath("recent_first.tdb");
    const std::string second = TestPath("recent_second.tdb");
    ASSERT_TRUE(MakeSampleTermBase(first, LoginName().c_str()));
    ASSERT_TRUE(MakeSampleTermBase(second, LoginName().c_str()));

    // No termbase opened yet: one greyed placeholder.
    CMenu* pMenu = TermBaseMenu();
    EXPECT_TRUE(pMenu->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);

    ASSERT_TRUE(View().OpenFromCommandLine(first.c_str()));
    ASSERT_TRUE(View().OpenFromCommandLine(second.c_str()));
    // Opening the first file again moves it to the top instead of adding it twice, so the list is
    // first, second and not three entries long.
    ASSERT_TRUE(View().OpenFromCommandLine(first.c_str()));
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{first, second}));

    pMenu = TermBaseMenu();
    CString text;
    pMenu->GetMenuString(ID_FILE_MRU_FILE2, text, MF_BYCOMMAND);
    // A long path (a long temporary folder) shows as the menu shortens it.
    EXPECT_EQ(std::string(text), "&2 " + std::string(CMruFileList::ShownName(second.c_str())));
    // The same command that stood for the greyed placeholder is now a real entry.
    EXPECT_FALSE(pMenu->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);

    // The entry opens its termbase with its first concept and stays where it is.
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2, 0);
    EXPECT_EQ(Title(), "Zef TermBase - " + second);
    EXPECT_EQ(View().CurrentConcept(), 1);
    // One block for each term of concept 1, the English and the German one.
    EXPECT_EQ(View().BlockCount(), 2);
    // Opening from the menu keeps the order, whereas OpenFromCommandLine above moved the file to
    // the top.
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{first, second}));

    // A termbase deleted since: its open fails, says why, and the entry goes.
    std::remove(first.c_str());
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    // The second termbase was open until now. The failed open leaves nothing open rather than
    // going back to it.
    EXPECT_FALSE(m_session.IsOpen());
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{second}));
    pMenu = TermBaseMenu();
    // GetMenuState gives -1 for an item that does not exist. With one file left, the second entry
    // must be gone from the menu, not just greyed.
    EXPECT_EQ(pMenu->GetMenuState(ID_FILE_MRU_FILE2, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MainWindowBars, TheListKeepsTheFourTermBasesOpenedLast)
{
    std::vector<std::string> paths;
    for (const char* name : {"r1.tdb", "r2.tdb", "r3.tdb", "r4.tdb", "r5.tdb"}) {
        paths.push_back(TestPath(name));
        ASSERT_TRUE(MakeSampleTermBase(paths.back(), LoginName().c_str()));
        ASSERT_TRUE(View().OpenFromCommandLine(paths.back().c_str()));
    }
    // Newest first: r5, r4, r3, r2. The fifth file pushed out r1, the oldest.
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{paths[4], paths[3], paths[2], paths[1]}));
}

// What an update handler decided for a command nothing in the window shows.
struct RecordedState : CCmdUI {
    // These starting values stand if a handler never calls Enable or SetCheck: enabled, and -1 for
    // a check mark that was not set, which differs from 0 for one turned off.
    BOOL m_bOn = TRUE;
    int m_nCheck = -1;
    void Enable(BOOL bOn) override { m_bOn = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
};

// Asks the frame to route an update request for the command and returns what its handler decided.
// OnCmdMsg gives FALSE when nothing handles the command; the check then names the id and the
// untouched state is returned.
RecordedState Update(CMainFrame* pFrame, UINT nID)
{
    RecordedState state;
    state.m_nID = nID;
    EXPECT_TRUE(pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, NULL)) << nID;
    return state;
}

TEST_F(MainWindowBars, CommandsNoUserReachesAnswerCallersAsBefore)
{
    struct Case {
        UINT nID;
        bool enabledWhenOpen;
        const char* box; // the message the command shows, or none
    };
    const Case cases[] = {
        {ID_FILE_PRINT, true, "Not implemented"}, {ID_TB_NOT_IMPLEMENTED, true, "Not implemented"},
        {ID_TB_SPARE_1, true, nullptr},           {ID_TB_SPARE_2, true, nullptr},
        {ID_TB_SPARE_3, true, nullptr},           {ID_EDIT_REPLACE, false, nullptr},
        {ID_TB_SPARE_SELECTION, false, nullptr}, // no edit with a selection has the focus
    };
    // With no termbase open, all of them are disabled, even those that are enabled once one is
    // open.
    for (const Case& c : cases)
        EXPECT_FALSE(Update(m_pFrame, c.nID).m_bOn) << c.nID;

    const std::string path = TestPath("spare.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        EXPECT_EQ(Update(m_pFrame, c.nID).m_bOn, c.enabledWhenOpen);
        // The boxes build up over the loop, so they are cleared to make each count belong to one
        // command.
        m_boxes.Clear();
        // Sent straight to the frame, also for the commands that are disabled, which must then do
        // nothing and show no box.
        m_pFrame->SendMessage(WM_COMMAND, c.nID, 0);
        if (c.box == nullptr) {
            EXPECT_TRUE(m_boxes.Boxes().empty());
        } else {
            ASSERT_EQ(m_boxes.Boxes().size(), 1u);
            EXPECT_EQ(m_boxes.Boxes()[0].text, c.box);
        }
    }
    EXPECT_EQ(View().CurrentConcept(), 1);
}

TEST_F(MainWindowBars, TheShowCommandsTurnTheSwitchesOverAndStoreThem)
{
    // Both switches are written first, so the test doesn't depend on defaults or on values stored
    // earlier.
    WriteTermBaseSetting("ShowSynonyms", 1);
    WriteTermBaseSetting("ShowRels", 1);
    // Checked only while a termbase is open.
    EXPECT_EQ(Update(m_pFrame, ID_TB_SHOW_SYNONYMS).m_nCheck, 0);
    const std::string path = TestPath("switches.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    EXPECT_EQ(Update(m_pFrame, ID_TB_SHOW_SYNONYMS).m_nCheck, 1);
    // The two parts add to the height only while the block's details are shown, so these must be
    // open before it is measured.
    if (!View().Block(0).m_pCtrl->DetailsShown())
        View().Block(0).m_pCtrl->ToggleDetails();
    const int tall = View().Block(0).m_pCtrl->Height();

    m_pFrame->SendMessage(WM_COMMAND, ID_TB_SHOW_SYNONYMS, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_SHOW_RELS, 0);
    // The default passed is the opposite of the value expected, so a setting that was never stored
    // fails the check instead of passing by its default. The checks further down pass 0 for the
    // same reason.
    EXPECT_EQ(GetTermBaseSetting("ShowSynonyms", 1), 0);
    EXPECT_EQ(GetTermBaseSetting("ShowRels", 1), 0);
    EXPECT_EQ(Update(m_pFrame, ID_TB_SHOW_RELS).m_nCheck, 0);
    // The blocks are measured again without the two parts.
    EXPECT_LT(View().Block(0).m_pCtrl->Height(), tall);

    m_pFrame->SendMessage(WM_COMMAND, ID_TB_SHOW_SYNONYMS, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_SHOW_RELS, 0);
    EXPECT_EQ(GetTermBaseSetting("ShowSynonyms", 0), 1);
    EXPECT_EQ(GetTermBaseSetting("ShowRels", 0), 1);
    // Turning both on again must bring back exactly the first height. The control is looked up
    // anew through Block(0) each time, so the test doesn't rely on the command keeping the same
    // one.
    EXPECT_EQ(View().Block(0).m_pCtrl->Height(), tall);
}

} // namespace
