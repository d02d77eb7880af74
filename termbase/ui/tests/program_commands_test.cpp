// Every command of the main window's menus, toolbar and keys, with a
// termbase open and the first block's term focused: each is on and does
// what it says, or is off for a stated reason. Also the concept a deletion
// leaves on screen, the block commands' focus rule and the help commands.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "afxui/menu.h"
#include "afxui/winiconmsg.h"
#include "afxui/wininput.h"
#include "resource.h"
#include "structure_fixture.h"
#include "tblayoutctrl.h"
#include "termbase/ui/ueditctrl.h"
#include "ui_environment.h"

using namespace structure_test;

namespace {

// What the update route decides for a command, as menus and buttons ask it.
struct Probe : CCmdUI {
    // Starts on, so the probe reads off just when the route calls Enable(FALSE).
    BOOL m_bOn = TRUE;
    // Stays -1 when no handler calls SetCheck, which tells a command without a check mark from one
    // that is unchecked (0) or checked (1).
    int m_nCheck = -1;
    void Enable(BOOL bOn) override
    {
        m_bOn = bOn;
        // Marks the command as decided. As in MFC, DoUpdate otherwise takes it that no handler
        // spoke and sets the state itself, from whether a command handler exists.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
};

// Walks the menu depth first and adds the ids of its leaf items. The set makes a command that
// stands in several menus, or again in the toolbar or the key table, count once.
void CollectMenuCommands(CMenu* pMenu, std::set<UINT>& ids)
{
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
        // The submenu is asked for first because a popup item has no command id of its own:
        // GetMenuItemID gives -1 for it, which would pass the tests below and land in the set as a
        // false command.
        if (CMenu* pSub = pMenu->GetSubMenu(static_cast<int>(i)))
            CollectMenuCommands(pSub, ids);
        else if (const UINT id = pMenu->GetMenuItemID(static_cast<int>(i)); id != 0 && id != ID_SEPARATOR)
            ids.insert(id);
    }
}

// Runs the commands against the real frame and view. A test may change or delete anything in the
// termbase, since Reset puts back the file copied in SetUp. Parts of the program that would open
// further windows are replaced by hooks that note their command id in m_hooked, so a test can see
// that a command arrived there.
class ProgramCommands : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // lines below would go on with a termbase or a view that may not be there.
        if (HasFatalFailure())
            return;
        m_pristine = m_path + ".pristine";
        // Has to be taken before a test changes the termbase, since Reset restores from it. A copy
        // left by an earlier run is overwritten.
        std::filesystem::copy_file(m_path, m_pristine, std::filesystem::copy_options::overwrite_existing);
        View().m_importWizard = [this](CTermBaseView*) { m_hooked = ID_TB_IMPORT_WIZARD; };
        View().m_exportWizard = [this](CTermBaseView*) { m_hooked = ID_TB_EXPORT_WIZARD; };
        View().m_backupImport = [this](CTermBaseView*) { m_hooked = ID_TB_IMPORT; };
        // Does nothing and reports failure. It notes no id, because the table's row for this
        // command looks for the file dialog and rejects it.
        View().m_legacyConversion = [](CTermBaseView*, LPCSTR, LPCSTR) { return FALSE; };
        View().m_selectRelated = [this](CLayoutCtrl*) { m_hooked = ID_TB_ADD_RELATED; };
        View().m_removeRelated = [this](CLayoutCtrl*) { m_hooked = ID_TB_DELETE_RELATED; };
        // With no page set, the help commands answer with the message box the tests look for; the
        // test of the installed page sets a path of its own.
        m_pFrame->m_strHelpPage.Empty(); // no help is installed here
    }
    void TearDown() override
    {
        // The base goes first, so the window is taken down before the copy is removed.
        MainWindow::TearDown();
        std::filesystem::remove(m_pristine);
    }

    // The termbase as it was made, opened again with the term focused.
    void Reset()
    {
        // Closed before the copy, so that the file is not replaced under an open termbase.
        View().CloseTermBase();
        std::filesystem::copy_file(m_pristine, m_path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        // The toolbar and status bar commands hide these bars, and reopening the termbase is not
        // relied on to bring them back for the next case.
        m_pFrame->ShowControlBar(&m_pFrame->m_wndToolBar, TRUE, FALSE);
        m_pFrame->ShowControlBar(&m_pFrame->m_wndStatusBar, TRUE, FALSE);
        m_hooked = 0;
        // Cleared after the opening, so that Boxes()[0] is the first message since this Reset and
        // not one shown while the file was opened.
        m_boxes.Clear();
        FocusTerm();
    }
    void FocusTerm()
    {
        // A real mouse click through the display, so the focus moves the way it does for a user.
        // The click also sets the caret, which is why tests that type search for their letters
        // anywhere in the term.
        QTest::mouseClick(uitest::Widget(Term().m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
        Pause();
    }
    CUEditCtrl& Term() { return View().Block(0).Term(); }
    std::string TermText() { return std::string(View().BlockTermText(0)); }
    // Sends the characters straight to the term's edit control, whatever has the keyboard focus.
    // The cast keeps bytes above 127 from being sign-extended on their way into the message
    // parameter.
    void Type(const char* text)
    {
        for (const char* p = text; *p != '\0'; ++p)
            Term().SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 1);
    }
    // Asks the frame's command route for the state without running the command. The TRUE makes a
    // command without a handler come out as off, so a menu entry that nothing handles shows up in
    // the tests.
    Probe Update(UINT id)
    {
        Probe probe;
        probe.m_nID = id;
        probe.DoUpdate(m_pFrame, TRUE);
        return probe;
    }
    // Every command the menu bar (with its Debug menu), the accelerator
    // table and the toolbar of the program offer.
    std::set<UINT> OfferedCommands()
    {
        std::set<UINT> ids;
        CMenu menu;
        // Loaded from the resource and not read from the frame, so the result does not depend on
        // which menus the running window shows.
        EXPECT_TRUE(menu.LoadMenu(IDR_TB_MAINFRAME));
        CollectMenuCommands(&menu, ids);
        HACCEL hAccel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TB_MAINFRAME));
        // With no buffer the call returns the number of entries; the second call then fills the
        // table sized by it.
        std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTable(hAccel, nullptr, 0)));
        ::CopyAcceleratorTable(hAccel, keys.data(), static_cast<int>(keys.size()));
        for (const ACCEL& key : keys)
            ids.insert(key.cmd);
        CToolBar& bar = m_pFrame->m_wndToolBar;
        for (int i = 0; i < bar.GetCount(); ++i)
            if (const UINT id = bar.GetItemID(i); id != ID_SEPARATOR)
                ids.insert(id);
        return ids;
    }
    std::string Clipboard()
    {
        std::string text;
        if (::OpenClipboard(NULL)) {
            // Null when the clipboard holds no text, and the result is then an empty string.
            // Otherwise the text is copied into the string before the memory is unlocked.
            if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
                text = static_cast<const char*>(::GlobalLock(data));
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        return text;
    }

    void SetClipboard(const std::string& text)
    {
        ASSERT_TRUE(::OpenClipboard(NULL));
        ::EmptyClipboard();
        // SetClipboardData needs movable memory and takes it over, so it is not freed here.
        // CF_TEXT ends with a zero byte, hence the one extra: "pasted" takes 7 bytes.
        HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(::GlobalLock(data), text.c_str(), text.size() + 1);
        ::GlobalUnlock(data);
        ::SetClipboardData(CF_TEXT, data);
        ::CloseClipboard();
    }

    std::string m_pristine;
    UINT m_hooked = 0; // the program part a command handed over to
};

TEST_F(ProgramCommands, EveryOfferedCommandActsOnTheOpenTermBaseOrIsOffForAReason)
{
    using Step = std::function<void()>;
    using Check = std::function<bool()>;
    // One row of the table. A null or empty member means that nothing of that kind is looked for;
    // prepare runs after Reset and before the command's state is asked.
    struct Case {
        UINT id;
        const char* offBecause; // off with a termbase open and the term focused
        Step prepare;
        const char* window;        // a window of ours that must show; closed with Cancel
        const char* displayDialog; // a dialog of the display's that must show; rejected
        const char* box;           // a message that must show
        Check done;
    };
    // The first concept's term as the untouched file has it; the Undo, Cut and Copy rows compare
    // with it.
    const std::string term = [this] {
        Reset();
        return TermText();
    }();
    auto selectAll = [this] { Term().OnEditSelectAll(); };
    // Moves from concept 1 to 3, since 2 is not shown, and focuses the term again so that the
    // command is still tried under the table's condition.
    auto next = [this] {
        m_pFrame->SendMessage(WM_COMMAND, ID_TB_NEXT_CONCEPT);
        FocusTerm();
    };
    // Declared outside the rows because one step writes it and a later check reads it: the details
    // command is a toggle, so it is judged by the change and not by a fixed state.
    bool detailsBefore = false;
    // The rows for the recent file and for the first and previous concept move on to concept 3
    // beforehand. They expect concept 1, which is also where Reset leaves the view, so without the
    // move they would pass even if the command did nothing.
    const Case cases[] = {
        {ID_FILE_NEW, nullptr, {}, nullptr, "QFileDialog", nullptr, {}},
        {ID_FILE_OPEN, nullptr, {}, nullptr, "QFileDialog", nullptr, {}},
        {ID_FILE_CLOSE, nullptr, {}, nullptr, nullptr, nullptr, [this] { return View().BlockCount() == 0; }},
        {ID_TB_IMPORT_WIZARD, nullptr, {}, nullptr, nullptr, nullptr, [this] { return m_hooked == ID_TB_IMPORT_WIZARD; }},
        {ID_TB_EXPORT_WIZARD, nullptr, {}, nullptr, nullptr, nullptr, [this] { return m_hooked == ID_TB_EXPORT_WIZARD; }},
        {ID_TB_CONVERT_LEGACY, nullptr, {}, nullptr, "QFileDialog", nullptr, {}},
        {ID_TB_FIELD_MANAGER, nullptr, {}, "Define Structure", nullptr, nullptr, {}},
        {ID_TB_LANGUAGE_MANAGER, nullptr, {}, "Manage Languages", nullptr, nullptr,
         [this] { return View().BlockCount() == 2; }},
        {ID_FILE_MRU_FILE1, nullptr, next, nullptr, nullptr, nullptr, [this] { return View().CurrentConcept() == 1; }},
        {ID_APP_EXIT, nullptr, {}, nullptr, nullptr, nullptr,
         [this] {
             MSG msg;
             // Exit is seen by the close request it posts. Taking the request out of the queue
             // keeps the main window alive for the rows that follow.
             return ::PeekMessage(&msg, m_pFrame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
         }},
        {ID_EDIT_UNDO, nullptr, [&] { Type("xy"); }, nullptr, nullptr, nullptr, [&] { return TermText() == term; }},
        {ID_EDIT_CUT, nullptr, selectAll, nullptr, nullptr, nullptr,
         [&] { return TermText().empty() && Clipboard() == term; }},
        // The row before left the term on the clipboard: Copy must put it there again.
        {ID_EDIT_COPY, nullptr,
         [&] {
             SetClipboard("elsewhere");
             selectAll();
         },
         nullptr, nullptr, nullptr, [&] { return TermText() == term && Clipboard() == term; }},
        {ID_EDIT_PASTE, nullptr,
         [&] {
             SetClipboard("pasted");
             // With the whole term selected the paste replaces it, so the term must equal "pasted"
             // exactly; otherwise the old text would remain around it.
             selectAll();
         },
         nullptr, nullptr, nullptr, [&] { return TermText() == "pasted"; }},
        {ID_TB_EDIT_DELETE, nullptr, selectAll, nullptr, nullptr, nullptr, [&] { return TermText().empty(); }},
        {ID_TB_SELECT_ALL, nullptr, {}, nullptr, nullptr, nullptr, [this] { return Term().HasTextSelected() != FALSE; }},
        {ID_TB_CREATE_LINK, nullptr, selectAll, "Select related term", nullptr, nullptr, {}},
        {ID_EDIT_FIND, nullptr, {}, "Find/Replace", nullptr, nullptr, {}},
        {ID_TB_ADD_CONCEPT, nullptr, {}, nullptr, nullptr, nullptr,
         [this] { return View().m_bNewConcept && TermText().empty(); }},
        {ID_TB_DELETE_CONCEPT, nullptr, [this] { m_boxes.QueueAnswer(IDYES); }, nullptr, nullptr,
         "You are about to delete a concept.  Are you sure?",
         [this] { return View().CurrentConcept() == 3 && Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 1") == "0;"; }},
        {ID_TB_SAVE_CONCEPT, nullptr, [&] { Type("xy"); }, nullptr, nullptr, nullptr,
         [this] {
             // Read from the database and not from the screen, since the typed letters stand in
             // the edit control even if nothing was saved.
             return Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 AND LCID = 1033").find("xy") !=
                    std::string::npos;
         }},
        {ID_TB_ADD_LANGUAGE, nullptr, {}, "Select language", nullptr, nullptr, {}},
        {ID_TB_ADD_SYNONYM, nullptr, {}, nullptr, nullptr, nullptr, [this] { return TermText().empty(); }},
        {ID_TB_DELETE_TERM, nullptr, {}, nullptr, nullptr, nullptr,
         [this] { return Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 1 AND LCID = 1033") == "0;"; }},
        {ID_TB_ADD_RELATED, nullptr, {}, nullptr, nullptr, nullptr, [this] { return m_hooked == ID_TB_ADD_RELATED; }},
        {ID_TB_DELETE_RELATED, nullptr, {}, nullptr, nullptr, nullptr,
         [this] { return m_hooked == ID_TB_DELETE_RELATED; }},
        {ID_TB_FILTERS, nullptr, {}, "Filter Conditions", nullptr, nullptr, {}},
        {ID_TB_REFRESH_FILTER, "it refreshes the chosen filter, and no filter is chosen", {}, nullptr, nullptr,
         nullptr, {}},
        {ID_TB_TERM_INFO, nullptr, {}, "Concept Information", nullptr, nullptr, {}},
        {ID_TB_TERM_LAYOUT, nullptr, {}, "Edit Layout", nullptr, nullptr, {}},
        {ID_TB_TERM_DETAILS, nullptr, [&] { detailsBefore = View().Block(0).m_pCtrl->DetailsShown() != FALSE; },
         nullptr, nullptr, nullptr, [&] { return (View().Block(0).m_pCtrl->DetailsShown() != FALSE) != detailsBefore; }},
        {ID_VIEW_TOOLBAR, nullptr, {}, nullptr, nullptr, nullptr,
         [this] { return !m_pFrame->m_wndToolBar.IsWindowVisible(); }},
        {ID_VIEW_STATUS_BAR, nullptr, {}, nullptr, nullptr, nullptr,
         [this] { return !m_pFrame->m_wndStatusBar.IsWindowVisible(); }},
        {ID_TB_OPTIONS, nullptr, {}, "Options", nullptr, nullptr, {}},
        {ID_HELP, nullptr, {}, nullptr, nullptr, "No help is installed for Zef TermBase.", {}},
        {ID_CONTEXT_HELP, nullptr, {}, nullptr, nullptr, "No help is installed for Zef TermBase.", {}},
        {ID_APP_ABOUT, nullptr, {}, "About Zef TermBase", nullptr, nullptr, {}},
        {ID_TB_IMPORT, nullptr, {}, nullptr, nullptr, nullptr, [this] { return m_hooked == ID_TB_IMPORT; }},
        {ID_TB_NEXT_CONCEPT, nullptr, {}, nullptr, nullptr, nullptr, [this] { return View().CurrentConcept() == 3; }},
        {ID_TB_LAST_CONCEPT, nullptr, {}, nullptr, nullptr, nullptr, [this] { return View().CurrentConcept() == 4; }},
        {ID_TB_FIRST_CONCEPT, nullptr, next, nullptr, nullptr, nullptr, [this] { return View().CurrentConcept() == 1; }},
        {ID_TB_PREV_CONCEPT, nullptr, next, nullptr, nullptr, nullptr, [this] { return View().CurrentConcept() == 1; }},
        {ID_TB_FILTER_COMBO, "the filter combo box stands in its toolbar slot: a control, not a command", {}, nullptr,
         nullptr, nullptr, {}},
    };

    // The rows overwrite the clipboard, which other programs may share; its text is put back at
    // the end.
    const std::string clipboardBefore = Clipboard();
    std::set<UINT> listed;
    for (const Case& c : cases)
        listed.insert(c.id);
    // The sets must match both ways: a row whose command is no longer offered fails here just as a
    // command without a row does.
    EXPECT_EQ(listed, OfferedCommands()); // a new command joins this table

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id);
        Reset();
        if (c.prepare)
            c.prepare();
        // Left before the state is asked, as the slot's id stands for a control; the row is there
        // so that the two sets above match.
        if (c.id == ID_TB_FILTER_COMBO)
            continue;
        // Asked after prepare, because the state may depend on what it set up, such as typed text
        // for Undo or a selection for Cut.
        const Probe state = Update(c.id);
        // Both sides must agree: a row with a reason must be off, and a row without one must be
        // on. Commands that are off are not sent.
        EXPECT_EQ(state.m_bOn == FALSE, c.offBecause != nullptr) << (c.offBecause ? c.offBecause : "on");
        if (c.offBecause != nullptr)
            continue;
        bool windowShown = false;
        // The watcher is set before the command is sent, since a modal dialog holds SendMessage
        // until it is closed. It writes to a local variable, which lives on until after the Pause
        // below.
        if (c.window != nullptr)
            uitest::WhenWindowShows(c.window, [&](HWND hWnd) {
                windowShown = true;
                // The field manager has no Cancel: its Close is OK.
                const bool closeOnly = std::string(c.window) == "Define Structure";
                ::SendMessage(hWnd, WM_COMMAND, closeOnly ? IDOK : IDCANCEL, 0);
            });
        bool displayDialogShown = false;
        if (c.displayDialog != nullptr)
            uitest::WhenDisplayDialogShows(c.displayDialog, [&](QWidget* widget) {
                displayDialogShown = true;
                // Rejected, so no file is chosen and the open termbase stays as it is.
                static_cast<QDialog*>(widget)->reject();
            });
        m_pFrame->SendMessage(WM_COMMAND, c.id);
        // Checked before the display runs on: Exit's close request waits in the queue.
        if (c.done) {
            EXPECT_TRUE(c.done());
        }
        Pause();
        EXPECT_EQ(windowShown, c.window != nullptr);
        EXPECT_EQ(displayDialogShown, c.displayDialog != nullptr);
        if (c.box != nullptr) {
            // Stops the test here, because the next line reads the first box and would reach past
            // the end of an empty list.
            ASSERT_FALSE(m_boxes.Boxes().empty());
            EXPECT_EQ(m_boxes.Boxes()[0].text, c.box);
        }
    }
    SetClipboard(clipboardBefore);
}

TEST_F(ProgramCommands, BlockCommandsFollowTheFocusedBlockAndAreOffWithoutOne)
{
    const UINT blockCommands[] = {ID_TB_ADD_SYNONYM, ID_TB_ADD_RELATED, ID_TB_DELETE_RELATED, ID_TB_TERM_INFO,
                                  ID_TB_DELETE_TERM, ID_TB_TERM_LAYOUT, ID_TB_TERM_DETAILS};
    // The focus goes to the view itself, outside the blocks, so no block is the current one and
    // its commands have nothing to act on.
    View().SetFocus();
    Pause();
    for (UINT id : blockCommands)
        EXPECT_FALSE(Update(id).m_bOn) << id;

    // The focus in the second block's term: the commands act there.
    CLayoutCtrl& german = *View().Block(1).m_pCtrl;
    QTest::mouseClick(uitest::Widget(german.TermEdit().m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
    Pause();
    for (UINT id : blockCommands)
        EXPECT_TRUE(Update(id).m_bOn) << id;
    // Noted before the toggle, to show that the command changes the German block and leaves the
    // English one as it was.
    const BOOL englishDetails = View().Block(0).m_pCtrl->DetailsShown();
    EXPECT_EQ(Update(ID_TB_TERM_DETAILS).m_nCheck, german.DetailsShown() ? 1 : 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_TERM_DETAILS);
    EXPECT_EQ(View().Block(0).m_pCtrl->DetailsShown(), englishDetails);
    // DetailsShown is read anew, so the check mark has to follow the toggle and not keep its
    // earlier value.
    EXPECT_EQ(Update(ID_TB_TERM_DETAILS).m_nCheck, german.DetailsShown() ? 1 : 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_DELETE_TERM);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 1 AND LCID = 1031"), "0;");
    // The same concept keeps its English row (1033) while the German one (1031) is gone: the term
    // was deleted, not the concept.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 1 AND LCID = 1033"), "1;");
}

TEST_F(ProgramCommands, ADeletedConceptGivesWayToTheNextOrAtTheEndToThePrevious)
{
    // The sample shows concepts 1, 3 and 4 (2 has only French).
    struct Case {
        const char* which;
        // Each entry is also the concept that Next must reach: {3, 4} means two moves, from 1 to 3
        // and from 3 to 4.
        std::vector<long> walk; // moves before the deletion: Next for each entry
        const char* before;     // rows removed first, to leave one concept
        long shownAfter;
    };
    // Of the shown 1, 3 and 4, deleting 1 leads to 3 and deleting 3 leads to 4. After 4 there is
    // no next one, so 3 is shown. With no concept left the view reports -1.
    const Case cases[] = {
        {"first", {}, nullptr, 3},
        {"middle", {3}, nullptr, 4},
        {"last", {3, 4}, nullptr, 3},
        {"only", {}, "DELETE FROM GDMain WHERE ConceptID IN (2, 3, 4)", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        Reset();
        if (c.before != nullptr) {
            m_session.m_DB.Execute(c.before);
            // The rows were removed behind the view's back; opening the termbase again makes it
            // work from the one concept that is left.
            View().CloseTermBase();
            ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        }
        for (long expected : c.walk) {
            m_pFrame->SendMessage(WM_COMMAND, ID_TB_NEXT_CONCEPT);
            ASSERT_EQ(View().CurrentConcept(), expected);
        }
        // Read before the command, since the view has moved to another concept afterwards.
        const long deleted = View().CurrentConcept();
        // Queued ahead, because the question comes up and is answered while the command is still
        // running.
        m_boxes.QueueAnswer(IDYES);
        m_pFrame->SendMessage(WM_COMMAND, ID_TB_DELETE_CONCEPT);
        EXPECT_EQ(Rows(("SELECT COUNT(*) FROM GDMain WHERE ConceptID = " + std::to_string(deleted)).c_str()), "0;");
        EXPECT_EQ(View().CurrentConcept(), c.shownAfter);
        if (c.shownAfter == -1) {
            EXPECT_EQ(TermText(), "");
        }
    }
}

TEST_F(ProgramCommands, FunctionKeysTypedInTheTermReachTheirCommands)
{
    Reset();
    QWidget* term = uitest::Widget(Term().m_hWnd);
    bool filters = false;
    uitest::WhenWindowShows("Filter Conditions", [&](HWND hDlg) {
        filters = true;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    QTest::keyClick(term, Qt::Key_F2);
    Pause();
    EXPECT_TRUE(filters);

    const BOOL details = View().Block(0).m_pCtrl->DetailsShown();
    // The filter dialog had the focus in between, so the term is focused again before the next
    // key.
    FocusTerm();
    QTest::keyClick(uitest::Widget(Term().m_hWnd), Qt::Key_F8);
    EXPECT_NE(View().Block(0).m_pCtrl->DetailsShown(), details);

    FocusTerm();
    QTest::keyClick(uitest::Widget(Term().m_hWnd), Qt::Key_F1);
    // Exactly one box since Reset: F2 and F8 must not have brought up a message either.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "No help is installed for Zef TermBase.");
}

TEST_F(ProgramCommands, AltKeysSentToTheTermReachTheMainWindowsCommands)
{
    struct Case {
        UINT key;
        long shownAfter; // from concept 3
    };
    // Concept 3 lies between 1 and 4, so from there both directions have a concept to go to and
    // each key must cause a move.
    const Case cases[] = {{VK_HOME, 1}, {VK_PRIOR, 1}, {VK_END, 4}, {VK_NEXT, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        Reset();
        m_pFrame->SendMessage(WM_COMMAND, ID_TB_NEXT_CONCEPT);
        ASSERT_EQ(View().CurrentConcept(), 3);
        // As the system delivers a key pressed with Alt: bit 29 set.
        Term().SendMessage(WM_SYSKEYDOWN, c.key, 1 | (1 << 29));
        EXPECT_EQ(View().CurrentConcept(), c.shownAfter);
    }
}

TEST_F(ProgramCommands, CommandsThatNeedBlocksAreOffWhileTheOpenTermBaseShowsNone)
{
    const UINT needBlocks[] = {ID_EDIT_FIND, ID_TB_SAVE_CONCEPT, ID_TB_LANGUAGE_MANAGER, ID_TB_ADD_CONCEPT,
                               ID_TB_DELETE_CONCEPT};
    Reset();
    // Checked first with blocks present, so that the off state below comes from the missing blocks
    // and not from something else.
    for (UINT id : needBlocks)
        EXPECT_TRUE(Update(id).m_bOn) << id;
    // The user has no languages laid out: the termbase is open without blocks.
    m_session.m_DB.Execute("DELETE FROM GDLanguages");
    View().LoadLanguages();
    ASSERT_EQ(View().BlockCount(), 0);
    // Adding a language needs no block, so it stays on where the others go off.
    EXPECT_TRUE(Update(ID_TB_ADD_LANGUAGE).m_bOn);
    for (UINT id : needBlocks)
        EXPECT_FALSE(Update(id).m_bOn) << id;
}

TEST_F(ProgramCommands, ChangingTheLayoutKeepsWhatWasTyped)
{
    auto editLayout = [this] {
        // Answered with OK and not with Cancel as in the command table, so that the dialog's
        // result is taken over and the typed text is put to the test.
        uitest::WhenWindowShows("Edit Layout", [](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDOK, 0); });
        m_pFrame->SendMessage(WM_COMMAND, ID_TB_TERM_LAYOUT);
        Pause();
    };
    // A concept being added exists only in what was typed.
    Reset();
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_ADD_CONCEPT);
    FocusTerm();
    Type("fresh");
    editLayout();
    EXPECT_EQ(TermText(), "fresh");
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_SAVE_CONCEPT);
    // Exactly one row: the new concept was stored once, with the text that went through the layout
    // change.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE GDString = 'fresh'"), "1;");

    // A stored concept is saved first.
    Reset();
    const std::string before = TermText();
    Type("xy");
    editLayout();
    EXPECT_NE(TermText(), before);
    // No save command was sent here, so the letters can have reached the database just through the
    // layout change.
    EXPECT_NE(Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 AND LCID = 1033").find("xy"), std::string::npos);
}

TEST_F(ProgramCommands, TheViewKeepsItsTextsWhileTheFindDialogIsOpen)
{
    Reset();
    const std::string term = TermText();
    std::string shownMeanwhile;
    uitest::WhenWindowShows("Find/Replace", [&](HWND hDlg) {
        // Gives the view 50 ms of event handling behind the open dialog, so that a repaint or a
        // focus change that would clear its texts has happened before they are read.
        uitest::ProcessEvents(50);
        shownMeanwhile = std::string(View().BlockTermText(0));
        uitest::SaveScreenshot(m_pFrame->m_hWnd, "find_dialog_over_the_view");
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    EXPECT_EQ(shownMeanwhile, term);
    EXPECT_EQ(TermText(), term);
}

TEST_F(ProgramCommands, HelpOpensTheInstalledPageOrSaysThatNoneIsInstalled)
{
    std::vector<std::string> opened;
    // Stands in for the viewer: it notes the page it was given and reports that it started.
    m_pFrame->m_openHelp = [&](const CString& page) {
        opened.emplace_back(page);
        return TRUE;
    };
    const std::string page = m_path + ".html";
    // An empty file is enough, as the viewer is replaced and nobody reads the page.
    std::FILE* file = std::fopen(page.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    m_pFrame->m_strHelpPage = page.c_str();
    for (UINT id : {ID_HELP, ID_CONTEXT_HELP, ID_HELP_FINDER, ID_DEFAULT_HELP})
        m_pFrame->SendMessage(WM_COMMAND, id);
    // All four commands, two of which are not in the command table, must hand over the same page,
    // once each and in place of a message.
    EXPECT_EQ(opened, std::vector<std::string>(4, page));
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // The viewer did not start: the user is told which page could not be shown.
    m_pFrame->m_openHelp = [](const CString&) { return FALSE; };
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find(page), std::string::npos);

    // The frame still holds the path, but the file is gone: this must count as no help installed,
    // not as a viewer that failed to start.
    std::filesystem::remove(page);
    m_boxes.Clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "No help is installed for Zef TermBase.");
    EXPECT_EQ(opened.size(), 4u);
}

TEST_F(ProgramCommands, TheMainWindowShowsTheProgramsIcon)
{
    const HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TB_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    // LoadIcon gives the same shared handle for the same resource, so comparing handles is enough.
    EXPECT_EQ(reinterpret_cast<HICON>(m_pFrame->SendMessage(WM_GETICON, ICON_BIG)), icon);
    // The window message answers from the frame; this looks at the icon the display's own window
    // carries.
    EXPECT_FALSE(uitest::Widget(m_pFrame->m_hWnd)->windowIcon().isNull());
}

} // namespace
