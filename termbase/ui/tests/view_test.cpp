// The main window on a termbase: opening it as the right user, showing the
// first concept's languages, walking the concepts, and refusing files it
// cannot use.
#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "afxui/menu.h"
#include "afxui/commctrls.h"
#include "dao/dao.h"
#include "resource.h"
#include "structure_dialogs_ids.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "tblayoutctrl.h"
#include "tblanguagedlgs.h"
#include "tbsettings.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

// Works through a database object of its own, not the session's. A test can therefore shape a file
// before the view opens it, or change it behind an open view and then have the view reload.
void Execute(const std::string& path, const char* sql)
{
    CDaoDatabase db;
    db.Open(path.c_str());
    db.Execute(sql);
    db.Close();
}

// The first column of every row, each followed by ";" (defined below).
std::string QueryOne(CDaoDatabase& db, const char* sql);

// What an update handler decided for an item.
struct RecordedState : CCmdUI {
    // Starts as TRUE, so a FALSE seen later proves that an update handler ran and disabled the
    // item.
    BOOL m_bOn = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bOn = bOn;
        // This override doesn't call the base version, so the flag that says a handler made a
        // decision is set here by hand.
        m_bEnableChanged = TRUE;
    }
};

// Gives each test its own frame, session and message box recorder. The view works on m_session
// through a pointer, so a test can drive the window by commands and then read the same database
// the view wrote to.
class TermBaseWindow : public testing::Test {
protected:
    void SetUp() override { MakeFrame(); }
    // Kept apart from SetUp so that a test can destroy the frame and build a second one under
    // different settings. A failed assertion here leaves just this function; the caller goes on.
    void MakeFrame()
    {
        m_pFrame = new CMainFrame;
        // The session is set before LoadFrame creates the windows, so the view has it from its
        // first message on. The fixture owns the session, and the view merely points to it.
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
    }
    void TearDown() override
    {
        // The termbase is closed while the frame, its view and the session all still exist; after
        // DestroyWindow there is no view left to close it through.
        m_pFrame->m_wndView.CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        // m_pFrame dangles after this call and must not be used until MakeFrame has assigned a new
        // frame.
        m_pFrame->DestroyWindow();
    }

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    std::string Title()
    {
        CString title;
        m_pFrame->GetWindowText(title);
        return std::string(title);
    }
    // Puts a "|" after each block's term, in block order, so one string checks both the texts and
    // the number of blocks. Two blocks with an empty first term give "|Drucker|", two empty ones
    // "||", and no blocks at all "".
    std::string Terms()
    {
        std::string shown;
        for (int i = 0; i < View().BlockCount(); ++i)
            shown += std::string(View().BlockTermText(i)) + "|";
        return shown;
    }
    // SendMessage returns after the handler has finished, so the effects can be checked on the
    // next line. The high word of the parameter is 0, as it is for a menu choice.
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }

    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr; // the window deletes itself
    CMessageBoxCapture m_boxes;
};

// Walks the sample's concepts 1, 3 and 4 in both directions and checks that the walk stops at its
// end. Both the block order and the skipping of concepts depend on the languages stored for the
// logged-in user.
TEST_F(TermBaseWindow, OpensAsTheLoggedInUserAndWalksTheConceptsOfItsLanguages)
{
    const std::string path = TestPath("walk.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Title(), "Zef TermBase - " + path);
    EXPECT_EQ(m_session.m_nUserID, 1);
    ASSERT_EQ(View().BlockCount(), 2);
    EXPECT_EQ(View().Block(0).m_nLCID, 1033);
    EXPECT_EQ(View().Block(1).m_nLCID, 1031);
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");
    // Lets pending paint messages run first, so the screenshot shows the drawn blocks.
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_first_concept");

    // Concept 2 has only French, which this user does not show.
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(Terms(), "screen|Bildschirm|");
    Command(ID_TB_LAST_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 4);
    // Concept 4 has no English term. One term in a shown language is enough to keep a concept in
    // the walk, and the block without a term stays in place, empty.
    EXPECT_EQ(Terms(), "|Drucker|");
    Command(ID_TB_NEXT_CONCEPT); // nothing follows: stays
    EXPECT_EQ(View().CurrentConcept(), 4);
    Command(ID_TB_PREV_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3);
    Command(ID_TB_FIRST_CONCEPT);
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");

    Command(ID_FILE_CLOSE);
    EXPECT_EQ(View().BlockCount(), 0);
    EXPECT_EQ(Title(), "Zef TermBase");
}

// Builds the frame twice, because the menu is put together while the frame is being made: six
// entries without the setting, seven with it.
TEST_F(TermBaseWindow, TheDebugMenuIsShownOnlyWhenTheSettingAsksForIt)
{
    ASSERT_NE(m_pFrame->GetMenu(), nullptr);
    EXPECT_EQ(m_pFrame->GetMenu()->GetMenuItemCount(), 6u);
    // Not the main window while it goes, or the run would end with it.
    uitest::App().m_pMainWnd = NULL;
    m_pFrame->DestroyWindow();
    WriteTermBaseSetting("ShowDebugMenu", 1);
    MakeFrame();
    // The setting is needed just while MakeFrame runs. It goes back to 0 before the next assertion
    // that could end the test, so later tests get the six-entry menu again.
    WriteTermBaseSetting("ShowDebugMenu", 0);
    ASSERT_NE(m_pFrame->GetMenu(), nullptr);
    EXPECT_EQ(m_pFrame->GetMenu()->GetMenuItemCount(), 7u);
    CString title;
    // Positions count from 0, so 6 is the last of the seven entries.
    m_pFrame->GetMenu()->GetMenuString(6, title, MF_BYPOSITION);
    EXPECT_EQ(std::string(title), "&Debug");
    // Without the wizards their commands stay greyed.
    ASSERT_TRUE(View().OpenFromCommandLine([] {
        // The returned string is a temporary that lives until the whole expression ends, so the
        // pointer from c_str() stays valid throughout OpenFromCommandLine.
        const std::string path = TestPath("menu.tdb");
        MakeSampleTermBase(path, LoginName().c_str());
        return path;
    }().c_str()));
    RecordedState import;
    import.m_nID = ID_TB_IMPORT_WIZARD;
    // TRUE from OnCmdMsg means that a handler was found for the command; whether the item is
    // enabled is a separate answer, kept in m_bOn.
    EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_TB_IMPORT_WIZARD, CN_UPDATE_COMMAND_UI, &import, NULL));
    EXPECT_FALSE(import.m_bOn);
    // An empty function is enough, since the handler's answer turns on whether a wizard is set.
    // The record is still FALSE from the first pass, so the TRUE below must come from a new call
    // to Enable.
    View().m_importWizard = [](CTermBaseView*) {};
    EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_TB_IMPORT_WIZARD, CN_UPDATE_COMMAND_UI, &import, NULL));
    EXPECT_TRUE(import.m_bOn);
}

// Starts from a sample file that belongs to "someone", so the empty concept table and the proposed
// login name show that the old content was replaced and not reused.
TEST_F(TermBaseWindow, ANewTermBaseReplacesTheFileAndAsksForItsFirstUser)
{
    const std::string path = TestPath("new.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, "someone"));
    std::string proposed;
    // Both dialog answers are registered before CreateTermBase, which returns after the dialogs
    // have been dealt with. The lambdas may use local variables by reference because they run
    // inside that call.
    uitest::WhenWindowShows("New user name", [&](HWND hDlg) {
        char text[256] = "";
        ::GetDlgItemTextA(hDlg, IDC_TB_INPUT_EDIT, text, sizeof text);
        proposed = text;
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    // The field manager follows at once with two new fields, sorted.
    std::string offered;
    uitest::WhenWindowShows("Define Structure", [&](HWND hDlg) {
        CTreeCtrl* pTree = static_cast<CTreeCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_TB_FIELD_TREE)));
        // Visits the top level of the tree alone, following siblings from the root item, and
        // collects the field names in the order shown.
        for (HTREEITEM h = pTree->GetRootItem(); h != NULL; h = pTree->GetNextSiblingItem(h))
            offered += std::string(pTree->GetItemText(h)) + "|";
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(View().CreateTermBase(path.c_str()));
    EXPECT_EQ(offered, "Definition|Source|");
    EXPECT_EQ(QueryOne(m_session.m_DB, "SELECT FieldName FROM GDFields ORDER BY FieldType"), "Definition;Source;");
    EXPECT_EQ(proposed, LoginName());
    // The new file's first user gets identifier 1 and is the one the session is logged in as.
    EXPECT_EQ(m_session.m_nUserID, 1);
    EXPECT_EQ(View().BlockCount(), 0); // no language until one is added
    EXPECT_EQ(QueryOne(m_session.m_DB, "SELECT COUNT(*) FROM GDMain"), "0;");
    EXPECT_EQ(Title(), "Zef TermBase - " + path);
    ASSERT_EQ(m_pFrame->m_RecentFiles.GetCount(), 1); // it heads the recent-file list
    EXPECT_EQ(std::string(m_pFrame->m_RecentFiles[0]), path);
}

// File > New answered with path; the question about replacing a file, when
// one is expected, is answered Yes and noted. The first user and fields
// are taken as offered.
void AnswerNewTermBase(const std::string& path, std::string* asked = nullptr)
{
    // path and asked are captured by value because the handler runs after this function has
    // returned. The string that asked points to must outlive the File > New command that follows.
    uitest::WhenDisplayDialogShows("QFileDialog", [path, asked](QWidget* widget) {
        // Registered before the file dialog is accepted, since accepting it leads to the question.
        // Without asked, nothing is set up to answer a replace question, so pass it whenever the
        // file already exists.
        if (asked != nullptr)
            uitest::WhenDisplayDialogShows("QMessageBox", [asked](QWidget* box) {
                *asked = static_cast<QMessageBox*>(box)->text().toStdString();
                static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
        // Each handler registers the next one before it closes its own dialog, so the answer for
        // "Define Structure" is waiting by the time that window appears.
        uitest::WhenWindowShows("New user name", [](HWND hDlg) {
            uitest::WhenWindowShows("Define Structure", [](HWND hFields) { ::SendMessage(hFields, WM_COMMAND, IDOK, 0); });
            ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(QString::fromStdString(path));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Covers three typed names: "t" gets the extension added, "u.TDB" keeps its own spelling, and in
// "my.folder/v" the dot belongs to the folder, so v still counts as having no extension.
TEST_F(TermBaseWindow, ANewTermBaseNamedWithoutAnExtensionGetsTdb)
{
    const std::string folder = TestPath("typed");
    // The folders have to exist beforehand, as the rows just name files to be created inside them.
    std::filesystem::create_directories(folder + "/my.folder");
    struct Row {
        const char* typed;
        const char* written;
    };
    for (const Row& row : {Row{"t", "t.tdb"}, Row{"u.TDB", "u.TDB"}, Row{"my.folder/v", "my.folder/v.tdb"}}) {
        const std::string written = folder + "/" + row.written;
        AnswerNewTermBase(folder + "/" + row.typed);
        Command(ID_FILE_NEW);
        EXPECT_TRUE(std::filesystem::exists(written)) << row.typed;
        EXPECT_EQ(Title(), "Zef TermBase - " + written);
    }

    // Replacing a termbase asks about the file that is written.
    std::string asked;
    // Types "t" again, which now stands for the t.tdb written by the first row. The question has
    // to name the completed file, not the text as typed.
    AnswerNewTermBase(folder + "/t", &asked);
    Command(ID_FILE_NEW);
    // A find result of 0 means that the message begins with this text; what follows it is left
    // open.
    EXPECT_EQ(0u, asked.find("t.tdb already exists")) << asked;
    EXPECT_EQ(Title(), "Zef TermBase - " + folder + "/t.tdb");
}

TEST_F(TermBaseWindow, AFilterWithoutConditionsIsRefusedAndNoFiltersStays)
{
    const std::string path = TestPath("filters.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    // Adds a filter with a name but no rows in GDFiltersDef, which is what makes it a filter
    // without conditions.
    Execute(path, "INSERT INTO GDFilters (FilterID, FilterName) VALUES (1, 'Empty')");
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    CComboBox& combo = m_pFrame->m_wndFilterCombo;
    // Two entries: the fixed "No Filters" at index 0 and the stored filter after it.
    ASSERT_EQ(combo.GetCount(), 2);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(std::string(text), "No Filters");
    EXPECT_EQ(combo.GetCurSel(), 0);

    // Setting the selection from code sends no CBN_SELCHANGE, so the notification has to be sent
    // separately for the frame to react.
    combo.SetCurSel(1);
    // As the combo box tells its toolbar, which passes it on.
    m_pFrame->m_wndToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_FILTER_COMBO, CBN_SELCHANGE),
                                       reinterpret_cast<LPARAM>(combo.m_hWnd));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "The selected filter does not have conditions defined. Please edit the filter before applying it.");
    // A refused filter puts the combo box back on "No Filters", so the box and the view's current
    // filter agree, and the concept shown doesn't change.
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(View().CurrentFilter(), nullptr);
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");

    View().CloseTermBase();
    // Closing removes the "No Filters" entry too, not just the stored filters.
    EXPECT_EQ(combo.GetCount(), 0);
}

// Follows one filter through being chosen, refreshed and cleared. The set of matching concepts is
// read when the filter is chosen and again on Refresh: it begins as concept 3 and becomes 3 and 6.
TEST_F(TermBaseWindow, AChosenFilterLimitsTheWalkAndNoFiltersRestoresIt)
{
    const std::string path = TestPath("filtered.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    // English terms beginning with "scr": only "screen" (concept 3).
    Execute(path, "INSERT INTO GDFilters (FilterID, FilterName) VALUES (1, 'Screens')");
    Execute(path, "INSERT INTO GDFiltersDef (FilterID, FilterDefID, FieldID, LCID, OperatorID, TFieldVal, Indent, "
                  "ConditionOrder, bAnd) VALUES (1, 1, 0, 1033, 4, 'scr*', 0, 1, 1)");
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    CComboBox& combo = m_pFrame->m_wndFilterCombo;
    // Selects an entry and sends the notification a user's choice would cause. Entry 0 is "No
    // Filters" and entry 1 the stored filter.
    auto choose = [&](int entry) {
        combo.SetCurSel(entry);
        m_pFrame->m_wndToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_FILTER_COMBO, CBN_SELCHANGE),
                                           reinterpret_cast<LPARAM>(combo.m_hWnd));
    };
    choose(1);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // box, so index 0 exists.
    EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes()[0].text;
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(Terms(), "screen|Bildschirm|");
    EXPECT_TRUE(View().IsInFilter(3));
    EXPECT_FALSE(View().IsInFilter(1));
    // Concept 3 is the sole match, so there is nothing to move on to and Next must be disabled.
    RecordedState next;
    next.m_nID = ID_TB_NEXT_CONCEPT;
    m_pFrame->OnCmdMsg(ID_TB_NEXT_CONCEPT, CN_UPDATE_COMMAND_UI, &next, NULL);
    EXPECT_FALSE(next.m_bOn);
    RecordedState add;
    add.m_nID = ID_TB_ADD_CONCEPT;
    m_pFrame->OnCmdMsg(ID_TB_ADD_CONCEPT, CN_UPDATE_COMMAND_UI, &add, NULL);
    EXPECT_FALSE(add.m_bOn); // no new concepts while a filter is chosen
    // Refresh takes in a concept that now matches and keeps the one shown.
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                           "VALUES (6, 1033, 1, 'scroll', 'scroll')");
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3); // the result is not read again until Refresh
    Command(ID_TB_REFRESH_FILTER);
    EXPECT_TRUE(View().IsInFilter(6));
    EXPECT_EQ(View().CurrentConcept(), 3);
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 6);
    // Goes back to concept 3. The jump that follows asks for concept 1, which exists and has an
    // English term but does not match the filter.
    Command(ID_TB_PREV_CONCEPT);
    // A jump outside the filter is refused.
    EXPECT_FALSE(View().GoToConcept(1033, 1, 1));
    EXPECT_EQ(m_boxes.Boxes().back().text, "The related item is outside the filter boundaries. Unable to continue");

    choose(0);
    EXPECT_EQ(View().CurrentFilter(), nullptr);
    // Clearing the filter starts again at the first concept; it does not stay on concept 3.
    EXPECT_EQ(View().CurrentConcept(), 1);
}

TEST_F(TermBaseWindow, BlocksKeepTheirSmallestWidthAndAShortStackDoesNotPageScroll)
{
    const std::string path = TestPath("layout.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    // Removing German leaves the user one language and so one block, the short stack this test
    // needs.
    Execute(path, "DELETE FROM GDLanguages WHERE LCID = 1031");
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    ASSERT_EQ(View().BlockCount(), 1);
    // The window is 300 pixels wide, narrower than the smallest block width, so a block that
    // merely followed the window would come out under 450.
    m_pFrame->MoveWindow(0, 0, 300, 300);
    CRect block;
    View().Block(0).m_pCtrl->GetWindowRect(&block);
    EXPECT_EQ(block.Width(), 450);
    // One block is shorter than 100 pixels: its page is 0.
    View().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(View().GetScrollPos(SB_VERT), 0);
}

// A term of millions of characters, with entity references, is read, laid
// out in wrapped lines and painted in time that grows with its length:
// walking to such a concept once stopped the window for most of an hour.
TEST_F(TermBaseWindow, ATermOfMillionsOfCharactersShowsWhenItsConceptIsWalkedTo)
{
    const std::string path = TestPath("long.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    constexpr int kWords = 400000;
    // "valve&amp; " kWords times, made by the database itself.
    CString sql;
    // hex() of kWords zero bytes gives kWords pairs "00", and replace() turns each pair into one
    // word. At 11 stored characters a word, 400000 words make 4.4 million characters without
    // passing a huge literal.
    sql.Format("UPDATE GDMain SET GDString = replace(hex(zeroblob(%d)), '00', 'valve&amp; ') "
               "WHERE ConceptID = 3 AND LCID = 1033",
               kWords);
    Execute(path, sql);
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    Command(ID_TB_NEXT_CONCEPT);
    ASSERT_EQ(View().CurrentConcept(), 3);
    // Paints at once, so drawing the long term is part of what the test exercises, along with
    // reading it and laying it out.
    m_pFrame->UpdateWindow();
    uitest::ProcessEvents(50);

    // The renderer belongs to the block's control, so this reference is good while the block stays
    // in place.
    const CUniscribeText& shown = *View().Block(0).m_pCtrl->TermEdit().GetRenderer();
    int characters = 0;
    for (POSITION pos = shown.GetRuns().GetHeadPosition(); pos != nullptr;)
        characters += shown.GetRuns().GetNext(pos).m_Text.GetLength();
    // Each "valve&amp; " is stored as 11 characters but shown as the 7 of "valve& ", so the runs
    // must add up to 2.8 million. A lost piece or an entity left undecoded would change the sum.
    EXPECT_EQ(characters, kWords * 7);
    const std::string term(View().BlockTermText(0));
    EXPECT_EQ(term.substr(0, 14), "valve& valve& ");
    // Wrapped between the words, each line full.
    ASSERT_GT(shown.GetLines().size(), 1000u);
    const CTextLine& line = *shown.GetLines()[1];
    // Words start at multiples of 7. A second line starting at such a position shows that the
    // break came after a space and not inside a word.
    EXPECT_EQ(line.m_CharStart % 7, 0);
    EXPECT_EQ(View().Block(1).m_nLCID, 1031);
    EXPECT_EQ(std::string(View().BlockTermText(1)), "Bildschirm");
}

TEST_F(TermBaseWindow, FilesItCannotUseAreRefusedAndLeaveNothingOpen)
{
    const std::string good = TestPath("good.tdb");
    ASSERT_TRUE(MakeSampleTermBase(good, LoginName().c_str()));
    const std::string newer = TestPath("newer.tdb");
    ASSERT_TRUE(MakeSampleTermBase(newer, LoginName().c_str()));
    // The version number is the one difference between the two files, so it alone accounts for the
    // refusal.
    Execute(newer, "UPDATE GDSettings SET GDVersion = 2");

    ASSERT_TRUE(View().OpenFromCommandLine(good.c_str()));
    // The open termbase is closed before the next one is tried.
    EXPECT_FALSE(View().OpenFromCommandLine(newer.c_str()));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Uknown Version of TermBase.  Cannot continue");
    // After the refusal the view does not go back to the termbase that was open before: session,
    // blocks and title are all in the closed state.
    EXPECT_FALSE(m_session.IsOpen());
    EXPECT_EQ(View().BlockCount(), 0);
    EXPECT_EQ(Title(), "Zef TermBase");
}

TEST_F(TermBaseWindow, AUserWithoutLanguagesOrConceptsSeesAnEmptyOrNewConcept)
{
    const std::string path = TestPath("nolang.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    // Leaves just the French terms. The concepts that remain have no term in a language this user
    // shows, so the walk is empty although the table is not.
    Execute(path, "DELETE FROM GDMain WHERE LCID <> 1036");
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    // No concept in English or German: empty blocks waiting for a new one.
    EXPECT_EQ(Terms(), "||");
    EXPECT_TRUE(View().m_bNewConcept);
    // A new concept has no identifier until it is saved, and -1 stands for that.
    EXPECT_EQ(View().CurrentConcept(), -1);

    Execute(path, "DELETE FROM GDLanguages"); // while open: reloaded below
    View().LoadLanguages();
    // Without languages there is no block to type into, so the view also leaves the new-concept
    // state instead of waiting for input.
    EXPECT_EQ(View().BlockCount(), 0);
    EXPECT_FALSE(View().m_bNewConcept);
}

// The first column of every row, each followed by ";".
std::string QueryOne(CDaoDatabase& db, const char* sql)
{
    CDaoRecordset set(&db);
    set.Open(dbOpenSnapshot, sql);
    std::string value;
    // Two rows 1036 and 1031 give "1036;1031;", and a query without rows gives "". Comparing the
    // whole string therefore checks the number and the order of rows as well as their values.
    for (; !set.IsEOF(); set.MoveNext()) {
        COleVariant v = set.GetFieldValue(0);
        // The text is held as single-byte characters inside the BSTR, so its length is taken in
        // bytes; SysStringLen would count two of them as one.
        if (v.vt == VT_BSTR)
            value += std::string(V_BSTRT(&v), SysStringByteLen(v.bstrVal));
        else if (v.vt == VT_I4)
            value += std::to_string(v.lVal);
        else if (v.vt == VT_I2)
            value += std::to_string(v.iVal);
        else
            value += "?";
        value += ";";
    }
    set.Close();
    return value;
}

// Adds an open sample termbase to the window, so each test starts on concept 1 with English in
// block 0 and German in block 1.
class ConceptEditing : public TermBaseWindow {
protected:
    void SetUp() override
    {
        TermBaseWindow::SetUp();
        m_path = TestPath("edit.tdb");
        ASSERT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
        ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
    }
    void Type(int block, const char* text)
    {
        // Puts the text straight into the block's control under that block's language. The
        // database is unchanged until a later command, such as Save or Next, stores it.
        View().Block(block).Term().SetText(CUString(text), View().Block(block).m_nLCID);
    }
    // Reads through the session's own database, the one the view writes to, so a check sees what
    // the last command stored.
    std::string Rows(const char* sql) { return QueryOne(m_session.m_DB, sql); }

    std::string m_path;
};

// The sample's next identifier is 5. Saving gives that number to the new concept, stores the
// German term as its first one and raises the counter to 6; the empty English block causes a
// message but does not stop the German term from being saved.
TEST_F(ConceptEditing, ANewConceptSavesOnlyItsFilledLanguagesUnderTheNextIdentifier)
{
    Command(ID_TB_ADD_CONCEPT);
    EXPECT_TRUE(View().m_bNewConcept);
    EXPECT_EQ(Terms(), "||");
    Type(1, "Maus");
    Command(ID_TB_SAVE_CONCEPT);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "English (United States) has an empty term and cannot be saved");
    EXPECT_EQ(Rows("SELECT LCID FROM GDMain WHERE ConceptID = 5"), "1031;");
    EXPECT_EQ(Rows("SELECT LangIndex FROM GDMain WHERE ConceptID = 5"), "1;");
    EXPECT_EQ(Rows("SELECT NextConceptID FROM GDSettings"), "6;");
    EXPECT_FALSE(View().m_bNewConcept);
    EXPECT_EQ(View().CurrentConcept(), 5);
}

TEST_F(ConceptEditing, AnAbandonedEmptyNewConceptSavesNothingAndPreviousShowsTheLast)
{
    Command(ID_TB_ADD_CONCEPT);
    Command(ID_TB_NEXT_CONCEPT); // does nothing while adding
    EXPECT_TRUE(View().m_bNewConcept);
    // Unlike Next, Previous leaves the new concept. The place for adding lies after the last
    // concept, so one step back shows concept 4.
    Command(ID_TB_PREV_CONCEPT);
    EXPECT_FALSE(View().m_bNewConcept);
    EXPECT_EQ(View().CurrentConcept(), 4);
    EXPECT_EQ(Terms(), "|Drucker|");
    // The counter is still 5: a new concept abandoned while empty uses up no identifier.
    EXPECT_EQ(Rows("SELECT NextConceptID FROM GDSettings"), "5;");
}

TEST_F(ConceptEditing, MovingOnSavesAChangedTermAndAnErasedTermIsDeleted)
{
    Type(0, "keyboard (PC)");
    Type(1, "");
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_TRUE(m_boxes.Boxes().empty()); // an existing concept: no empty-term message
    // A single value means a single row: the changed English term was updated, and the German row
    // was deleted rather than stored as an empty string.
    EXPECT_EQ(Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 ORDER BY LCID"), "keyboard (PC);");
    EXPECT_EQ(View().CurrentConcept(), 3);
}

TEST_F(ConceptEditing, AnUnchangedTermKeepsItsFormattingWhenSaved)
{
    // Fault pinned: the plain controls show the text without its tags, and
    // saving that text would drop the term's bold markup.
    m_session.m_DB.Execute("UPDATE GDMain SET GDString = '<b>key</b>board' WHERE ConceptID = 1 AND LCID = 1033");
    // The row was changed behind the view, so the concepts must be read again before Save;
    // otherwise the control would still hold the term as first loaded.
    View().RefreshConcepts();
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");
    Command(ID_TB_SAVE_CONCEPT);
    EXPECT_EQ(Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 AND LCID = 1033"), "<b>key</b>board;");
}

TEST_F(ConceptEditing, DeletingAConceptAsksFirstAndShowsTheNext)
{
    // Answers are queued before the command, because the question is asked and answered while
    // Command is still running.
    m_boxes.QueueAnswer(IDNO);
    Command(ID_TB_DELETE_CONCEPT);
    // Concept 1 has an English and a German row. Both must survive a No, and both must be gone
    // after a Yes.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 1"), "2;");
    m_boxes.QueueAnswer(IDYES);
    Command(ID_TB_DELETE_CONCEPT);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text, "You are about to delete a concept.  Are you sure?");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 1"), "0;");
    // Concept 2 is passed over here as in the walk, since its one language is not shown.
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(Terms(), "screen|Bildschirm|");

    // While adding, Delete abandons the new concept without asking.
    Command(ID_TB_ADD_CONCEPT);
    Command(ID_TB_DELETE_CONCEPT);
    // The count is still the two boxes from the deletions above, so no further question was asked.
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(View().CurrentConcept(), 4);
}

TEST_F(ConceptEditing, JumpsShowTheTermAskedForAndRefuseConceptsNotShown)
{
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                           "VALUES (3, 1031, 2, 'Monitor', 'monitor')");
    // The arguments are language, concept and term index. Concept 3 now has two German terms, and
    // asking for index 2 must show "Monitor" in place of "Bildschirm", while the English block
    // keeps its own term.
    EXPECT_TRUE(View().GoToConcept(1031, 3, 2));
    EXPECT_EQ(Terms(), "screen|Monitor|");
    // Existence does not depend on the user's languages: concept 2 is found although a jump to it
    // is refused below.
    EXPECT_TRUE(View().ConceptExists(2));
    EXPECT_FALSE(View().ConceptExists(99));
    EXPECT_FALSE(View().GoToConcept(1036, 2, 1)); // French is not shown
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Unable to find Related Item : it may have been removed");
    EXPECT_EQ(Terms(), "screen|Monitor|");
}

std::vector<std::string> ComboEntries(HWND hCombo)
{
    std::vector<std::string> entries;
    const int count = static_cast<int>(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so the buffer must be large enough for the longest
        // language name and its terminator.
        char text[256] = "";
        ::SendMessage(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// Adds French through the dialog. It is listed first and starred because the termbase already has
// a French term, while English and German are left out because they are already shown.
TEST_F(ConceptEditing, SelectLanguageOffersTheTermBasesOwnLanguagesFirstAndNoShownOne)
{
    std::vector<std::string> entries;
    uitest::WhenWindowShows("Select language", [&](HWND hDlg) {
        HWND hCombo = ::GetDlgItem(hDlg, IDC_TB_LANGUAGE_COMBO);
        // The entries are copied while the dialog is open, since the combo box is gone once OK
        // closes it.
        entries = ComboEntries(hCombo);
        ::SendMessage(hCombo, CB_SETCURSEL, 0, 0);
        uitest::SaveScreenshot(hDlg, "select_language_dialog");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    bool layoutShown = false;
    uitest::WhenWindowShows("Edit Layout", [&](HWND hDlg) {
        layoutShown = true;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TB_ADD_LANGUAGE);
    EXPECT_TRUE(layoutShown); // the new language's layout is asked for at once
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], "* French (France)");
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const std::string& e) { return e[0] == '*'; }), 1);
    for (const auto& e : entries)
        EXPECT_TRUE(e.find("English (United States)") == std::string::npos && e.find("German (Germany)") == std::string::npos)
            << e;
    // French is shown now, third, and stored in the user's order.
    ASSERT_EQ(View().BlockCount(), 3);
    EXPECT_EQ(View().Block(2).m_nLCID, 1036);
    EXPECT_EQ(Rows("SELECT LanguageOrder FROM GDLanguages WHERE UserID = 1 AND LCID = 1036"), "3;");
}

// Follows the order English, German, French through the dialog: two moves up give French, English,
// German, and removing the second entry leaves French, German. Closing with Cancel must not undo
// any of it.
TEST_F(ConceptEditing, ManageLanguagesRenumbersAtOnceAndARemovalOutlivesEscape)
{
    m_session.m_DB.Execute("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (1, 1036, 3)");
    View().LoadLanguages();
    ASSERT_EQ(View().BlockCount(), 3);
    uitest::WhenWindowShows("Manage Languages", [&](HWND hDlg) {
        HWND hList = ::GetDlgItem(hDlg, IDC_TB_LANGUAGE_LIST);
        auto click = [&](int id) { ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
        // LB_SETCURSEL sends no LBN_SELCHANGE by itself, so the notification is sent too; the
        // dialog needs it to bring its buttons in line with the selection.
        auto select = [&](int i) {
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_LANGUAGE_LIST, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(hList));
        };
        select(2);
        // French is the last entry, so there is nowhere further down for it to go.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_TB_LANGUAGE_DOWN)));
        // The selection moves along with the entry, so the second click moves French again, from
        // index 2 to 1 and then to 0.
        click(IDC_TB_LANGUAGE_UP);
        click(IDC_TB_LANGUAGE_UP); // French is first now
        uitest::SaveScreenshot(hDlg, "manage_languages_dialog");
        select(1);
        click(IDC_TB_LANGUAGE_REMOVE); // English
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TB_LANGUAGE_MANAGER);
    EXPECT_EQ(Rows("SELECT LCID FROM GDLanguages WHERE UserID = 1 ORDER BY LanguageOrder"), "1036;1031;");
    ASSERT_EQ(View().BlockCount(), 2);
    EXPECT_EQ(View().Block(0).m_nLCID, 1036);
    EXPECT_EQ(View().Block(1).m_nLCID, 1031);
    // The terms of a language no longer shown stay in the termbase.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE LCID = 1033"), "2;");
}

} // namespace
