// The language blocks of the main window as a user works with them: the
// term and its field values on screen, typing into a value, choosing
// pick-list values in the picker, following a synonym link, and changing
// the layout in the Edit Layout dialog.
#include <QFont>
#include <QFontDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "language_block_ids.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbattributedlg.h"
#include "tbeditlayoutdlg.h"
#include "tbframe.h"
#include "tbsettings.h"
#include "related_ids.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "tbrelatedhooks.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"
#include "termbase/ui/ueditctrl.h"
#include "ui_environment.h"

namespace {

// Goes through a CString because UnicodeToUtf8 writes into one; the std::string result can be
// compared with literals and is printed readably when an expectation fails.
std::string Utf8(const CUString& text)
{
    CString out;
    UnicodeToUtf8(text, out);
    return std::string(out);
}

// Reads a list box purely by messages, so it works on any dialog's list given its window handle.
// LB_GETTEXT takes no buffer size, so entries must stay shorter than 256 bytes. An empty list, or
// LB_ERR (-1) as the count, gives an empty vector.
std::vector<std::string> ListEntries(HWND hList)
{
    std::vector<std::string> entries;
    const int count = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        ::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// Each test gets a term base file of its own, opened in a real frame window on concept 1, with
// block 0 the English term (LCID 1033) and block 1 the German one (LCID 1031). The fixture owns
// the session; the view merely points to it. Tests drive the window by messages and then check
// both the controls and the rows in the file.
class LanguageBlocks : public testing::Test {
protected:
    void SetUp() override
    {
        // K63_TEST_DIR must be set, since a std::string cannot be built from a null pointer. The
        // test's own name in the path keeps tests from sharing a file.
        m_path = std::string(std::getenv("K63_TEST_DIR")) + "/blocks_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".tdb";
        // The login name given here is also the one the term information test expects as the last
        // modifier after a save.
        ASSERT_TRUE(MakeSampleTermBase(m_path, ::getpwuid(::geteuid())->pw_name));
        ASSERT_TRUE(AddSampleFields(m_path));
        CDaoDatabase db;
        db.Open(m_path.c_str());
        // Gives concept 1 a second English term, so there is a synonym to show and link to.
        // GDString carries the markup while IndexString holds the same term as plain text.
        db.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                   "VALUES (1, 1033, 2, 'key<I>pad</I>', 'keypad')");
        // Together with the next row this relates the English side of concept 1 to term 1 of
        // concept 3, "screen". That pair comes back later as the link target 3:1.
        db.Execute("INSERT INTO GDRelations (RelationID, ConceptID, LCID) VALUES (1, 1, 1033)");
        db.Execute("INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) VALUES (1, 3, 1)");
        db.Close();
        // The field definitions sit in a static cache that outlives a test. Dropping them here
        // makes the view read those of the file just built, not those of an earlier one.
        CFieldsDBCache::FreeFieldDefs();
        m_pFrame = new CMainFrame;
        // The view needs its session before OpenFromCommandLine opens the file through it.
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        // A fixed size keeps line wrapping and layout the same from run to run. The scrolling test
        // later cuts the height to 240 on purpose.
        m_pFrame->MoveWindow(0, 0, 760, 520);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
        ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        ASSERT_EQ(View().BlockCount(), 2);
        // The block commands act on the block the user is in: the English term.
        QTest::mouseClick(uitest::Widget(English().TermEdit().m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
        uitest::ProcessEvents(20);
    }
    void TearDown() override
    {
        // The term base is closed while the window and the session both still exist, and the
        // application's main window pointer is cleared before the frame it points to is destroyed.
        m_pFrame->m_wndView.CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
        CFieldsDBCache::FreeFieldDefs();
    }

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    // Block 0 is looked up afresh on each call, so a test can go on using English() after a
    // command has changed the concept shown.
    CLayoutCtrl& English() { return *View().Block(0).m_pCtrl; }
    CLayoutLanguage& EnglishData() { return *View().Block(0).m_pLanguage; }
    // SendMessage returns after the command's handler has finished, including any modal dialog it
    // runs. A test must therefore register its WhenWindowShows handler before calling this, or
    // nothing would answer the dialog.
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // Joins the first column of the result into one string, with a semicolon after each row: the
    // ids 1 and 2 give "1;2;", and no rows give an empty string. Values that are neither strings
    // nor 32-bit integers, null among them, leave just their semicolon. It reads through the
    // session's own connection.
    std::string Rows(const char* sql)
    {
        CDaoRecordset set(&m_session.m_DB);
        set.Open(dbOpenSnapshot, sql);
        std::string rows;
        for (; !set.IsEOF(); set.MoveNext()) {
            COleVariant v = set.GetFieldValue(0);
            // The BSTR holds single-byte text here, so its length is taken in bytes and its
            // contents are read as char rather than as wide characters.
            if (v.vt == VT_BSTR)
                rows += std::string(V_BSTRT(&v), SysStringByteLen(v.bstrVal));
            else if (v.vt == VT_I4)
                rows += std::to_string(v.lVal);
            rows += ";";
        }
        set.Close();
        return rows;
    }
    // ToggleDetails flips the state, so the check makes this safe to call when the details are
    // already open; without it a second call would hide them again.
    void ShowDetails()
    {
        if (!English().DetailsShown())
            English().ToggleDetails();
        uitest::ProcessEvents(20);
    }
    // A user's click into a field's value.
    void ClickValue(int row)
    {
        // The rectangle is in the client coordinates of the fields container, which is also the
        // window that gets the mouse messages. Two pixels inside the corner is enough to hit the
        // value.
        const CRect value = English().Fields().ValueRect(row);
        English().Fields().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(value.left + 2, value.top + 2));
        English().Fields().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(value.left + 2, value.top + 2));
    }
    // Sends one WM_CHAR per byte, so it suits ASCII text. The cast to unsigned char keeps a byte
    // above 127 from being sign-extended into a huge character code.
    void TypeChars(CWnd& wnd, const char* text)
    {
        for (const char* p = text; *p != '\0'; ++p)
            wnd.SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 1);
    }

    std::string m_path;
    // The view keeps a pointer to this session, so it has to live until TearDown has closed the
    // term base and destroyed the frame. Members are destroyed after TearDown, which guarantees
    // that.
    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr;
    // Message boxes raised during a test end up here. An empty list is how tests check that a
    // command ran without complaint, and the texts are compared where one is expected.
    CMessageBoxCapture m_boxes;
};

TEST_F(LanguageBlocks, ABlockShowsTheTermItsValuesAndLinksAndSavesWhatIsTyped)
{
    // Blocks start with their details hidden: only the header.
    CRect header;
    // With the details hidden the block must be exactly as high as its header, so this height is
    // the baseline for the check after they are opened.
    English().Header().GetWindowRect(&header);
    EXPECT_EQ(English().Height(), header.Height());
    ShowDetails();
    EXPECT_GT(English().Height(), header.Height());
    ASSERT_EQ(English().Fields().RowCount(), 3);
    // m_Layout holds the fields without the term, so index 1 is Domain. Pick-list values are
    // joined by a comma and a space, and the text ends in one more space, which the expected
    // strings have to include.
    EXPECT_EQ(Utf8(EnglishData().m_Layout[1]->m_Value.GetTaggedText(1033)), "Computing, Hardware ");
    EXPECT_EQ(Utf8(English().Synonyms().m_Links.GetPlainText(1033)), "keypad");
    // A link target is written as concept:LangIndex, so 1:2 means the second English term of
    // concept 1. The plain text checked above drops both the link and the italics.
    EXPECT_NE(Utf8(English().Synonyms().m_Links.GetRenderer()->GetTaggedText(1033)).find("<A=1:2>"), std::string::npos);
    // The related list encloses its link in dashes, and the target 3:1 comes from the relation
    // rows inserted in SetUp.
    EXPECT_EQ(Utf8(English().Related().m_Links.GetRenderer()->GetTaggedText(1033)), "-<A=3:1>screen</A>-");
    // Rows do not overlap, and the German block starts below the English one.
    EXPECT_LE(English().Fields().CaptionRect(0).bottom, English().Fields().CaptionRect(1).top);
    CRect german;
    View().Block(1).m_pCtrl->GetWindowRect(&german);
    CRect english;
    English().GetWindowRect(&english);
    EXPECT_EQ(german.top, english.bottom);
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_blocks_with_fields");

    // The user adds to the definition and renames the term.
    ClickValue(0);
    EXPECT_EQ(English().Fields().ActiveRow(), 0);
    // The End key puts the caret behind the existing text, so the typed characters are appended
    // wherever the click landed. The saved value shows that the bold markup on the first word
    // survives and does not spread to the new text.
    English().Fields().Edit().SendMessage(WM_KEYDOWN, VK_END, 1);
    TypeChars(English().Fields().Edit(), " (PC)");
    // The term is replaced through its control instead of by keystrokes; the save has to notice
    // this change just as it notices the typed one.
    View().Block(0).Term().SetText(CUString("keyboard (PC)"), 1033);
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_block_editing_a_value");
    Command(ID_TB_SAVE_CONCEPT);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 AND LCID = 1033 AND LangIndex = 1"),
              "keyboard (PC);");
    EXPECT_EQ(Rows("SELECT TextValue FROM GDTextValues WHERE ConceptID = 1 AND FieldID = 1"),
              "<B>Input</B> device with keys (PC);");
    // The other term of the language is a row of its own and stays.
    EXPECT_EQ(Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 AND LangIndex = 2"), "key<I>pad</I>;");
}

TEST_F(LanguageBlocks, TypingIntoAPickListValueOpensThePickerWhoseChoiceIsSaved)
{
    ShowDetails();
    std::vector<std::string> entries;
    std::vector<int> preselected;
    // The picker is modal and opens inside the WM_CHAR sent by TypeChars below. The handler
    // therefore runs, and fills the variables captured by reference, before TypeChars returns.
    uitest::WhenWindowShows("Values for attribute field", [&](HWND hDlg) {
        HWND hList = ::GetDlgItem(hDlg, IDC_TB_ATTRIBUTE_LIST);
        entries = ListEntries(hList);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i)
            if (::SendMessage(hList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                preselected.push_back(i);
        // Hardware off, Office & Home on.
        ::SendMessage(hList, LB_SETSEL, FALSE, 2);
        ::SendMessage(hList, LB_SETSEL, TRUE, 1);
        uitest::SaveScreenshot(hDlg, "attribute_value_picker");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ClickValue(1);
    TypeChars(English().Fields().Edit(), "x");
    // List rows follow the order of the value ids, not the alphabet. Rows 0 and 2 were
    // preselected, which matches the stored "Computing, Hardware".
    EXPECT_EQ(entries, (std::vector<std::string>{"Computing", "Office & Home", "Hardware"}));
    EXPECT_EQ(preselected, (std::vector<int>{0, 2}));
    // The typed "x" does not end up in the value: the key merely opens the picker. The ampersand
    // is escaped in tagged text, though the list shows it plain.
    EXPECT_EQ(Utf8(EnglishData().m_Layout[1]->m_Value.GetTaggedText(1033)), "Computing, Office &amp; Home ");

    // A single-choice field without a value gets the one chosen.
    uitest::WhenWindowShows("Values for attribute field", [&](HWND hDlg) {
        entries = ListEntries(::GetDlgItem(hDlg, IDC_TB_ATTRIBUTE_LIST));
        ::SendMessage(::GetDlgItem(hDlg, IDC_TB_ATTRIBUTE_LIST), LB_SETCURSEL, 1, 0);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    // Row 2 is Status, field 4, which has no value yet. Its list takes a single choice, so the
    // handler uses LB_SETCURSEL where the Domain list needed LB_SETSEL.
    ClickValue(2);
    TypeChars(English().Fields().Edit(), "d");
    EXPECT_EQ(entries, (std::vector<std::string>{"approved", "draft"}));
    Command(ID_TB_SAVE_CONCEPT);
    // Value 1 (Computing) was kept and value 2 (Office & Home) added, while the row of the
    // deselected Hardware is gone. Field 4 below holds "draft", the second entry, as value 2.
    EXPECT_EQ(Rows("SELECT ValueID FROM GDAttributeValues WHERE ConceptID = 1 AND FieldID = 2 ORDER BY ValueID"),
              "1;2;");
    EXPECT_EQ(Rows("SELECT ValueID FROM GDAttributeValues WHERE ConceptID = 1 AND FieldID = 4"), "2;");

    // Cancel leaves the term's values alone.
    uitest::WhenWindowShows("Values for attribute field",
                            [&](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    ClickValue(2);
    TypeChars(English().Fields().Edit(), "d");
    EXPECT_EQ(Utf8(EnglishData().m_Layout[2]->m_Value.GetTaggedText(1033)), "draft ");
}

TEST_F(LanguageBlocks, ASynonymLinkMakesThatTermTheMainOneAndABadLinkIsReported)
{
    // The two terms trade places: "keypad" becomes the block's term, and "keyboard" moves into the
    // synonym list under its own target 1:1.
    View().OnSynonymLink(&English(), CUString("1:2"));
    EXPECT_EQ(std::string(View().BlockTermText(0)), "keypad");
    EXPECT_EQ(Utf8(English().Synonyms().m_Links.GetRenderer()->GetTaggedText(1033)), "-<A=1:1>keyboard</A>-");
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Without a colon there is no term index to read, so the link is refused with a single
    // message.
    View().OnSynonymLink(&English(), CUString("2"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Error! Unable to parse synonym link string");
}

TEST_F(LanguageBlocks, ARelatedItemLinkShowsThatConceptAndANewConceptHasNoRelatedItems)
{
    View().OnRelatedLink(&English(), CUString("3:1"));
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(std::string(View().BlockTermText(0)), "screen");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // A concept just added has not been saved yet, so there is nothing a relation could refer to,
    // and the command answers with a message instead of a dialog.
    Command(ID_TB_ADD_CONCEPT);
    Command(ID_TB_ADD_RELATED);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please save the concept before adding related items.");
}

TEST_F(LanguageBlocks, TheRelatedCommandsOpenTheRelatedTermDialogsOnTheBlocksTerm)
{
    InstallRelatedTermDialogs(View());
    // Counts the dialogs that came up. Without the check for 2 at the end, a command that opened
    // nothing would go unnoticed, because its handler would simply never run.
    int shown = 0;
    uitest::WhenWindowShows("Select related term", [&](HWND hDialog) {
        ++shown;
        ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TB_ADD_RELATED);
    // The English term of concept 1 lists the one related item it has.
    LRESULT members = -1;
    uitest::WhenWindowShows("Remove related items", [&](HWND hDialog) {
        ++shown;
        members = ::SendDlgItemMessage(hDialog, IDC_TB_RELATED_LIST, LB_GETCOUNT, 0, 0);
        ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Back in the English term, as the user is after closing the dialog.
    QTest::mouseClick(uitest::Widget(English().TermEdit().m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
    uitest::ProcessEvents(20);
    Command(ID_TB_DELETE_RELATED);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(members, 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LanguageBlocks, CreateLinkMakesTheSelectedTextALinkToThePickedTerm)
{
    // "screen" is already a related item of the concept and is not offered.
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                           "VALUES (2, 1033, 1, 'scroll wheel', 'scroll wheel')");
    // The whole term is selected before the command, so the link has to enclose all of "keyboard".
    CUEditCtrl& term = View().Block(0).Term();
    QTest::mouseClick(uitest::Widget(term.m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
    uitest::ProcessEvents(20);
    Command(ID_TB_SELECT_ALL);
    // The prefix "scr" fits both "screen" and "scroll wheel". Since "screen" is left out, row 0 is
    // "scroll wheel", term 1 of concept 2, and the link becomes 2:1.
    uitest::WhenWindowShows("Select related term", [](HWND hDialog) {
        ::SetDlgItemTextA(hDialog, IDC_TB_RELATED_PREFIX, "scr");
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(IDC_TB_RELATED_FILTERED, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDC_TB_RELATED_FILTERED)));
        ::SendDlgItemMessage(hDialog, IDC_TB_RELATED_LIST, LB_SETCURSEL, 0, 0);
        ::SendMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TB_CREATE_LINK);
    EXPECT_EQ(std::string(CString(term.GetTaggedText(1033))), "<A=2:1>keyboard</A>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LanguageBlocks, AddSynonymNeedsATermAndThenOffersAnEmptyOne)
{
    // An empty term cannot be stored, so the German block must refuse a synonym and name its
    // language in the message.
    View().Block(1).Term().SetText(CUString(), 1031);
    View().Block(1).m_pCtrl->AddSynonym();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "German (Germany) has an empty term and can't be saved.  Unable to add a synonym");

    // The block now shows an empty term whose m_nLangIndex is -1 until it is saved. The save gives
    // it the next free index: the concept already has English terms 1 and 2, so "keyset" becomes
    // 3.
    English().AddSynonym();
    EXPECT_EQ(std::string(View().BlockTermText(0)), "");
    EXPECT_EQ(EnglishData().m_nLangIndex, -1);
    View().Block(0).Term().SetText(CUString("keyset"), 1033);
    Command(ID_TB_SAVE_CONCEPT);
    EXPECT_EQ(Rows("SELECT LangIndex FROM GDMain WHERE ConceptID = 1 AND GDString = 'keyset'"), "3;");
}

TEST_F(LanguageBlocks, DeletingTheOnlyTermOfAConceptMovesToTheNextConcept)
{
    // The concepts are visited in the order 1, 3, 4, so one step from concept 1 leads to 3.
    Command(ID_TB_NEXT_CONCEPT);
    ASSERT_EQ(View().CurrentConcept(), 3);
    // Concept 4 has only German.
    Command(ID_TB_LAST_CONCEPT);
    ASSERT_EQ(View().CurrentConcept(), 4);
    Command(ID_TB_PREV_CONCEPT);
    View().Block(1).m_pCtrl->DeleteTerm(); // Bildschirm
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(std::string(View().BlockTermText(0)), "screen");
    // The German term went first and the concept stayed, because "screen" was left. Now its last
    // term goes too, so no row of concept 3 remains and the view moves on to 4, whose term shows
    // in the German block.
    English().DeleteTerm(); // screen: the concept is gone
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 3"), "0;");
    EXPECT_EQ(View().CurrentConcept(), 4);
    EXPECT_EQ(std::string(View().BlockTermText(1)), "Drucker");
}

// Trace of the selected list: Term, Definition, Domain, Status; adding Note puts it last at row 4;
// Up moves it to row 3; Up on Definition changes nothing; removing row 2 takes Domain out. That
// leaves Term, Definition, Note, Status, stored as field ids 1, 3 and 4.
TEST_F(LanguageBlocks, EditLayoutAddsMovesAndRemovesFieldsAndOKStoresTheirOrder)
{
    ShowDetails();
    std::vector<std::string> available, selected, after;
    bool termLocked = false;
    uitest::WhenWindowShows("Edit Layout", [&](HWND hDlg) {
        HWND hAvailable = ::GetDlgItem(hDlg, IDC_TB_LAYOUT_AVAILABLE);
        HWND hSelected = ::GetDlgItem(hDlg, IDC_TB_LAYOUT_SELECTED);
        // LB_SETCURSEL does not notify the parent window, unlike a user's click. The LBN_SELCHANGE
        // is sent by hand so that the dialog learns of the selection and updates its buttons.
        auto select = [&](HWND hList, int id, int row) {
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
        };
        auto click = [&](int id) { ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
        available = ListEntries(hAvailable);
        selected = ListEntries(hSelected);
        // Row 0 is the term itself, which has to stay first: it can be neither removed nor moved,
        // and its caption style cannot be edited.
        select(hSelected, IDC_TB_LAYOUT_SELECTED, 0);
        termLocked = !::IsWindowEnabled(::GetDlgItem(hDlg, IDC_TB_LAYOUT_REMOVE)) &&
                     !::IsWindowEnabled(::GetDlgItem(hDlg, IDC_TB_LAYOUT_UP)) &&
                     !::IsWindowEnabled(::GetDlgItem(hDlg, IDC_TB_LAYOUT_DOWN));
        auto* pDlg = static_cast<CEditLayoutDlg*>(CWnd::FromHandle(hDlg));
        termLocked = termLocked && !pDlg->CanEditCaptionStyle();
        select(hAvailable, IDC_TB_LAYOUT_AVAILABLE, 0); // Note
        click(IDC_TB_LAYOUT_ADD);
        select(hSelected, IDC_TB_LAYOUT_SELECTED, 4);
        click(IDC_TB_LAYOUT_UP); // Note above Status
        select(hSelected, IDC_TB_LAYOUT_SELECTED, 1);
        click(IDC_TB_LAYOUT_UP); // no field goes above Term
        select(hSelected, IDC_TB_LAYOUT_SELECTED, 2);
        click(IDC_TB_LAYOUT_REMOVE); // Domain
        after = ListEntries(hSelected);
        uitest::SaveScreenshot(hDlg, "edit_layout_dialog");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TB_TERM_LAYOUT);
    EXPECT_EQ(available, (std::vector<std::string>{"Note"}));
    EXPECT_EQ(selected, (std::vector<std::string>{"Term", "Definition", "Domain", "Status"}));
    EXPECT_TRUE(termLocked);
    EXPECT_EQ(after, (std::vector<std::string>{"Term", "Definition", "Note", "Status"}));
    // Rows with FieldID 0 hold the term's style and not a field, so they are filtered out here and
    // counted separately below.
    EXPECT_EQ(Rows("SELECT FieldID FROM GDUserLanguageFields WHERE LCID = 1033 AND FieldID <> 0 ORDER BY FieldOrder"),
              "1;3;4;");
    // The order is numbered anew from 1 without a gap, although Domain was taken from the middle.
    EXPECT_EQ(Rows("SELECT FieldOrder FROM GDUserLanguageFields WHERE LCID = 1033 AND FieldID <> 0 ORDER BY FieldOrder"),
              "1;2;3;");
    // The term's style row is written with the layout.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDUserLanguageFields WHERE LCID = 1033 AND FieldID = 0"), "1;");
    ASSERT_EQ(English().Fields().RowCount(), 3);
    // The block itself follows the dialog: m_Layout leaves out the term, so index 1 is Note, in
    // the place Domain had.
    EXPECT_EQ(Utf8(EnglishData().m_Layout[1]->m_Caption.GetPlainText(1033)), "note");
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_blocks_after_layout");
}

TEST_F(LanguageBlocks, AFieldRemovedAndCancelledIsGoneFromTheLayoutAsFromTheFile)
{
    ShowDetails();
    uitest::WhenWindowShows("Edit Layout", [&](HWND hDlg) {
        HWND hSelected = ::GetDlgItem(hDlg, IDC_TB_LAYOUT_SELECTED);
        ::SendMessage(hSelected, LB_SETCURSEL, 1, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_LAYOUT_SELECTED, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hSelected));
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_LAYOUT_REMOVE, BN_CLICKED), 0);
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    // Removing a field is not undone by Cancel. Row 1 was Definition (field 1), so fields 2 and 4
    // are left, and the layout in memory must agree with the rows in the file.
    Command(ID_TB_TERM_LAYOUT);
    EXPECT_EQ(Rows("SELECT FieldID FROM GDUserLanguageFields WHERE LCID = 1033 AND FieldID <> 0 ORDER BY FieldOrder"),
              "2;4;");
    ASSERT_EQ(EnglishData().m_Layout.size(), 2u);
    EXPECT_EQ(EnglishData().m_Layout[0]->m_pField->m_nFieldID, 2);
}

TEST_F(LanguageBlocks, TheKeyboardWalksFromTheTermThroughTheFieldsToTheNextBlockAndBack)
{
    ShowDetails();
    CUEditCtrl& englishTerm = View().Block(0).Term();
    CUEditCtrl& germanTerm = View().Block(1).Term();
    // One edit control serves whichever row is active, so the same reference stays valid while the
    // keys move from row to row; ActiveRow tells where it is.
    CFieldEditCtrl& field = English().Fields().Edit();
    English().FocusTerm();
    englishTerm.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(English().Fields().ActiveRow(), 0);
    field.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(English().Fields().ActiveRow(), 1);
    field.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(English().Fields().ActiveRow(), 2);
    // A null run means that the control has no caret. Checking this before the next key proves
    // that it is the Down key that brings the caret into the German term.
    EXPECT_EQ(germanTerm.GetCaret().run, nullptr);
    field.SendMessage(WM_KEYDOWN, VK_DOWN, 1); // past the last field
    EXPECT_NE(germanTerm.GetCaret().run, nullptr);
    // Up from the next block's term lands in this block's last field.
    English().Fields().DeactivateField();
    germanTerm.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(English().Fields().ActiveRow(), 2);
    field.SendMessage(WM_KEYDOWN, VK_UP, 1);
    field.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(English().Fields().ActiveRow(), 0);
    // FocusTerm left a caret in the English term at the start. It is cleared here, as the last
    // check would otherwise pass without the Up key doing anything.
    englishTerm.ResetPositions();
    field.SendMessage(WM_KEYDOWN, VK_UP, 1); // above the first field: the term
    EXPECT_NE(englishTerm.GetCaret().run, nullptr);
    // Enter never closes a block.
    EXPECT_TRUE(::IsWindow(English().m_hWnd) && English().IsWindowVisible());
}

TEST_F(LanguageBlocks, AClickOnACaptionEditsItsValueAndAGrowingValuePushesTheRowsBelow)
{
    ShowDetails();
    CFieldsContainerCtrl& fields = English().Fields();
    const CRect caption = fields.CaptionRect(2);
    fields.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.left + 2, caption.top + 2));
    fields.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(caption.left + 2, caption.top + 2));
    EXPECT_EQ(fields.ActiveRow(), 2);
    // Between the rows, in the gap: nothing changes.
    const int gap = fields.ValueRect(1).bottom + 1;
    // The click below is meaningless unless there really is space between the two rows, so the
    // test stops here if they touch.
    ASSERT_LT(gap, fields.CaptionRect(2).top);
    fields.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, gap));
    EXPECT_EQ(fields.ActiveRow(), 2);

    ClickValue(0);
    // The positions are measured after the click that opens the value, so the differences below
    // come from the typing alone.
    const int domainTop = fields.ValueRect(1).top;
    const int statusTop = fields.ValueRect(2).top;
    const int statusCaptionTop = EnglishData().m_Layout[2]->m_Caption.GetRect().top;
    CRect before;
    fields.GetWindowRect(&before);
    fields.Edit().SendMessage(WM_KEYDOWN, VK_END, 1);
    for (int i = 0; i < 20; ++i)
        TypeChars(fields.Edit(), " and more keys");
    // Twenty times 14 characters make the first value wrap onto more lines. As no other row
    // changes its height, whatever Domain moves down, Status, its caption and the bottom of the
    // container must move by as well.
    const int grown = fields.ValueRect(1).top - domainTop;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(fields.ValueRect(2).top - statusTop, grown);
    // Fault pinned: the captions below stayed where they were drawn before.
    EXPECT_EQ(EnglishData().m_Layout[2]->m_Caption.GetRect().top - statusCaptionTop, grown);
    CRect after;
    fields.GetWindowRect(&after);
    EXPECT_EQ(after.Height() - before.Height(), grown);
    CRect synonyms;
    English().Synonyms().GetWindowRect(&synonyms);
    // The synonyms part lies directly below the fields and has to follow the new bottom edge
    // without gap or overlap.
    EXPECT_EQ(synonyms.top, after.bottom);
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_block_growing_value");
}

TEST_F(LanguageBlocks, AStackTallerThanTheWindowScrollsByLinesAndKeepsItsPlaceOnRelayout)
{
    ShowDetails();
    // The German details start hidden as well; opening them makes the stack higher than the
    // shortened window, which the assertion below makes sure of.
    View().Block(1).m_pCtrl->ToggleDetails();
    m_pFrame->MoveWindow(0, 0, 760, 240);
    CRect client;
    View().GetClientRect(&client);
    ASSERT_GT(English().Height() + View().Block(1).m_pCtrl->Height(), client.Height());
    View().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // One line is a tenth of the visible height, rounded down: a client area of 205 pixels would
    // scroll by 20. The English block then starts at -20, just above the visible area.
    const int line = client.Height() / 10;
    EXPECT_EQ(View().GetScrollPos(SB_VERT), line);
    CRect english;
    English().GetWindowRect(&english);
    View().ScreenToClient(&english);
    EXPECT_EQ(english.top, -line);
    // A block that changes its height restacks the others where the user scrolled to.
    English().ToggleDetails();
    English().GetWindowRect(&english);
    View().ScreenToClient(&english);
    CRect german;
    View().Block(1).m_pCtrl->GetWindowRect(&german);
    View().ScreenToClient(&german);
    EXPECT_EQ(german.top, english.bottom);
    // Compares with the current scroll position and not with the earlier step, since a shorter
    // stack may leave less room to scroll.
    EXPECT_EQ(english.top, -View().GetScrollPos(SB_VERT));
}

TEST_F(LanguageBlocks, PartsSwitchedOffLeaveNoGapAndALongTermGrowsTheHeader)
{
    // The setting lasts beyond this test, so it is put back right after the details were built.
    // The synonyms staying hidden after that shows that the value is read when the details are
    // opened.
    WriteTermBaseSetting("ShowSynonyms", 0);
    ShowDetails();
    WriteTermBaseSetting("ShowSynonyms", 1);
    EXPECT_FALSE(English().Synonyms().IsWindowVisible());
    CRect fields, related;
    English().Fields().GetWindowRect(&fields);
    English().Related().GetWindowRect(&related);
    // The related part moves up against the fields, so the hidden synonyms take no height.
    EXPECT_EQ(related.top, fields.bottom);

    CRect header;
    English().Header().GetWindowRect(&header);
    // The height with a short term is the baseline. Thirty times " keyboard" adds 270 characters,
    // more than the header can show on the lines it has.
    const int templateHeight = header.Height();
    CUEditCtrl& term = View().Block(0).Term();
    English().FocusTerm();
    for (int i = 0; i < 30; ++i)
        TypeChars(term, " keyboard");
    English().Header().GetWindowRect(&header);
    EXPECT_GT(header.Height(), templateHeight);
    CRect below;
    English().Fields().GetWindowRect(&below);
    EXPECT_EQ(below.top, header.bottom);
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_block_long_term");
}

TEST_F(LanguageBlocks, TheStyleMenuOffersTheTermOnlyItsValueStyleWhichTheFontDialogChanges)
{
    ShowDetails();
    QStringList items;
    std::vector<bool> enabled;
    uitest::WhenWindowShows("Edit Layout", [&](HWND hDlg) {
        HWND hSelected = ::GetDlgItem(hDlg, IDC_TB_LAYOUT_SELECTED);
        // The popup menu runs its own loop inside WM_RBUTTONDOWN, so the hook has to be in place
        // before the click is sent. It must also close the menu, or that message would not return.
        uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* w) {
            auto* menu = static_cast<QMenu*>(w);
            for (QAction* action : menu->actions()) {
                items << action->text();
                enabled.push_back(action->isEnabled());
            }
            menu->close();
        });
        ::SendMessage(hSelected, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)); // on "Term"
        // Registered before the style command for the same reason: the font dialog is modal. The
        // command is sent directly, since the menu was closed without a choice.
        uitest::WhenDisplayDialogShows("QFontDialog", [](QWidget* widget) {
            auto* fontDialog = static_cast<QFontDialog*>(widget);
            QFont bold("Liberation Sans", 14);
            bold.setBold(true);
            fontDialog->setCurrentFont(bold);
            fontDialog->accept();
        });
        ::SendMessage(hDlg, WM_COMMAND, ID_TB_EDIT_FIELD_STYLE, 0);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TB_TERM_LAYOUT);
    EXPECT_EQ(items, (QStringList{"Edit Caption Style", "Edit Field Style"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    // The term's style is kept in the row with FieldID 0. In the stored text 700 is the usual
    // weight for bold, so the check covers both the weight and the font name chosen in the dialog.
    const std::string style = Rows("SELECT FieldStyle FROM GDUserLanguageFields WHERE LCID = 1033 AND FieldID = 0");
    EXPECT_NE(style.find(",700,"), std::string::npos) << style;
    EXPECT_NE(style.find("Liberation Sans"), std::string::npos) << style;
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_block_term_style");
}

TEST_F(LanguageBlocks, TermInformationNamesWhoCreatedAndChangedTheTerm)
{
    // The term has to change, or the save would have no reason to record who modified it.
    View().Block(0).Term().SetText(CUString("keyboard (PC)"), 1033);
    Command(ID_TB_SAVE_CONCEPT);
    std::string createdBy, modifiedBy;
    uitest::WhenWindowShows("Concept Information", [&](HWND hDlg) {
        char text[256] = "";
        ::GetDlgItemTextA(hDlg, IDC_TB_CREATED_BY, text, sizeof text);
        createdBy = text;
        ::GetDlgItemTextA(hDlg, IDC_TB_MODIFIED_BY, text, sizeof text);
        modifiedBy = text;
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TB_TERM_INFO);
    EXPECT_EQ(createdBy, "Unknown User"); // the sample's rows name no user
    EXPECT_EQ(modifiedBy, ::getpwuid(::geteuid())->pw_name);
}

TEST_F(LanguageBlocks, ALanguageWithoutFieldsOffersThemAllAndOKStoresItsTermStyle)
{
    std::vector<std::string> available, selected;
    uitest::WhenWindowShows("Edit Layout", [&](HWND hDlg) {
        available = ListEntries(::GetDlgItem(hDlg, IDC_TB_LAYOUT_AVAILABLE));
        selected = ListEntries(::GetDlgItem(hDlg, IDC_TB_LAYOUT_SELECTED));
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    // Called on the German block directly, because the menu command would act on the English one
    // that has the focus.
    View().Block(1).m_pCtrl->EditLayout();
    EXPECT_EQ(available, (std::vector<std::string>{"Definition", "Domain", "Note", "Status"}));
    EXPECT_EQ(selected, (std::vector<std::string>{"Term"}));
    // OK with no fields selected still writes one row, the term's style with FieldID 0, and
    // nothing else.
    EXPECT_EQ(Rows("SELECT FieldID FROM GDUserLanguageFields WHERE LCID = 1031"), "0;");
}

TEST_F(LanguageBlocks, AddSynonymOnANewConceptTakesItsIdentifierAtOnce)
{
    Command(ID_TB_ADD_CONCEPT);
    View().Block(0).Term().SetText(CUString("mouse"), 1033);
    // A synonym needs a stored concept to belong to, so the new concept is saved on the spot as
    // number 5 and the counter goes to 6. "mouse" becomes its term 1 and appears as the synonym
    // 5:1, beside a new empty term.
    English().AddSynonym();
    EXPECT_EQ(Rows("SELECT NextConceptID FROM GDSettings"), "6;");
    EXPECT_EQ(Rows("SELECT LangIndex FROM GDMain WHERE ConceptID = 5 AND GDString = 'mouse'"), "1;");
    EXPECT_EQ(std::string(View().BlockTermText(0)), "");
    EXPECT_NE(Utf8(English().Synonyms().m_Links.GetRenderer()->GetTaggedText(1033)).find("<A=5:1>"),
              std::string::npos);
    EXPECT_EQ(View().CurrentConcept(), 5);
    // The concept now counts as existing, so a later save must not take another identifier.
    EXPECT_FALSE(View().m_bNewConcept);
}

// What OK of the value picker does to a term's value record.
TEST(AttributeValuePicker, OKAddsRemovesAndRestoresTheTermsValues)
{
    CPickField field;
    field.m_nFieldID = 2;
    // Ids 1 to 3 are added in order, so list row n stands for id n + 1. The expected values in the
    // table rely on this.
    for (long id = 1; id <= 3; ++id)
        field.m_Attributes.push_back(std::make_unique<CAttribute>(id, CUString(("value " + std::to_string(id)).c_str())));
    // The two id lists run in parallel, one slot per value: -1 in the current list marks a value
    // taken away, -1 in the stored list one not yet in the file. In the second case ids 1 and 3
    // are stored and row 1 (id 2) is chosen, giving current -1, -1, 2 and stored 1, 3, -1. With a
    // single choice the slot is reused: current 3 over stored 1.
    const struct {
        const char* name;
        long allowMultiple;
        std::vector<long> current, stored;
        std::vector<int> chosen; // list rows
        std::vector<long> wantCurrent, wantStored;
    } cases[] = {
        {"a value taken away and chosen again is restored", 1, {1, -1}, {1, 3}, {0, 2}, {1, 3}, {1, 3}},
        {"values not chosen are removed, new ones added", 1, {1, 3}, {1, 3}, {1}, {-1, -1, 2}, {1, 3, -1}},
        {"the first value of a new term", 0, {}, {}, {1}, {2}, {-1}},
        {"nothing chosen adds nothing", 0, {}, {}, {}, {}, {}},
        {"nothing chosen removes the value", 0, {1}, {1}, {}, {-1}, {1}},
        {"another value replaces the one stored", 0, {1}, {1}, {2}, {3}, {1}},
    };
    for (const auto& c : cases) {
        field.m_nAllowMultiple = c.allowMultiple;
        CAttrFieldVal value;
        value.m_CurrentIDs = c.current;
        value.m_StoredIDs = c.stored;
        std::vector<int> preselected;
        uitest::WhenWindowShows("Values for attribute field", [&](HWND hDlg) {
            HWND hList = ::GetDlgItem(hDlg, IDC_TB_ATTRIBUTE_LIST);
            for (int i = 0; i < 3; ++i)
                if (::SendMessage(hList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                    preselected.push_back(i);
            // A multiple-selection list takes LB_SETSEL, where index -1 addresses all rows, so the
            // preselection is cleared first. A single-selection list takes LB_SETCURSEL, where -1
            // clears the choice.
            if (c.allowMultiple != 0) {
                ::SendMessage(hList, LB_SETSEL, FALSE, -1);
                for (int row : c.chosen)
                    ::SendMessage(hList, LB_SETSEL, TRUE, row);
            } else {
                ::SendMessage(hList, LB_SETCURSEL, c.chosen.empty() ? -1 : c.chosen[0], 0);
            }
            ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        CAttributeValueDlg picker;
        // The picker gets pointers to the field and the value record and changes the record in
        // place, so both have to outlive DoModal.
        picker.Init(&field, &value);
        ASSERT_EQ(picker.DoModal(), IDOK) << c.name;
        EXPECT_EQ(value.m_CurrentIDs, c.wantCurrent) << c.name;
        EXPECT_EQ(value.m_StoredIDs, c.wantStored) << c.name;
        // What the term has is what the picker shows chosen.
        std::vector<int> expected;
        // Works out the preselection from the current ids: a slot of -1 matches no row, so the
        // first case expects row 0 alone. For a single choice just the first slot counts.
        for (int row = 0; row < 3; ++row)
            if (std::find(c.current.begin(), c.current.end(), row + 1) != c.current.end() &&
                (c.allowMultiple != 0 || (!c.current.empty() && c.current[0] == row + 1)))
                expected.push_back(row);
        EXPECT_EQ(preselected, expected) << c.name;
    }
}

TEST(ProgressBarDialog, ShowsItsCaptionAndKeepsThePositionWithinTheRange)
{
    CProgressBarDlg progress;
    ASSERT_TRUE(progress.Create("Importing", 10));
    CString caption;
    progress.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Importing");
    // Each Advance is one step from 0, so two of them give position 2.
    progress.Advance();
    progress.Advance();
    EXPECT_EQ(progress.m_Progress.GetPos(), 2);
    progress.SetPos(7);
    progress.ShowWindow(SW_SHOW);
    uitest::ProcessEvents(30);
    uitest::SaveScreenshot(progress.m_hWnd, "progress_dialog");
    // A position beyond the range of 10 given to Create must stop at the end of the bar.
    progress.SetPos(25);
    EXPECT_EQ(progress.m_Progress.GetPos(), 10);
}

// A save cut short between two languages (the program killed, a fault
// raised) leaves none of the concept's rows changed.
TEST_F(LanguageBlocks, ConceptSaveCutShortChangesNoRow)
{
    // A type of its own, so that EXPECT_THROW cannot be satisfied by some other exception raised
    // during the save.
    struct CutShort {};
    // Takes the place of the fixture's message box capture on construction and puts it back on
    // destruction. Show throws instead of returning, which breaks off the save at the moment it
    // wants to report the German term.
    struct CutAtFirstBox : IMessageBoxSink {
        IMessageBoxSink* m_pPrevious = AfxSetMessageBoxSink(this);
        ~CutAtFirstBox() override { AfxSetMessageBoxSink(m_pPrevious); }
        int Show(const char*, const char*, UINT) override { throw CutShort{}; }
    };
    // The German row goes behind the window's back: its save stops with a
    // message, after the English row was written.
    m_session.m_DB.Execute("DELETE FROM GDMain WHERE ConceptID = 1 AND LCID = 1031");
    // Run after the German row was deleted, so the rows to compare with are the two English ones.
    // The fixed sort order makes the joined strings comparable.
    const char* terms = "SELECT GDString FROM GDMain WHERE ConceptID = 1 ORDER BY LCID, LangIndex";
    const std::string before = Rows(terms);
    View().Block(0).Term().SetText(CUString("keyboard (PC)"), 1033);
    View().Block(1).Term().SetText(CUString("Tastatur (PC)"), 1031);
    {
        CutAtFirstBox cut;
        // SaveConcept is called directly and not through a window command, so the exception
        // reaches the test without crossing message dispatch.
        EXPECT_THROW(View().SaveConcept(), CutShort);
    }
    EXPECT_EQ(Rows(terms), before);
}

// A save that fails at one language undoes the rows written before it, and
// the next save writes them again: they are not taken as stored.
TEST_F(LanguageBlocks, AFailedConceptSaveIsWrittenWholeByTheNextOne)
{
    // With its row gone, the German term cannot be updated, so the save fails after the English
    // term was already written.
    m_session.m_DB.Execute("DELETE FROM GDMain WHERE ConceptID = 1 AND LCID = 1031");
    const char* terms = "SELECT GDString FROM GDMain WHERE ConceptID = 1 ORDER BY LCID, LangIndex";
    const std::string before = Rows(terms);
    View().Block(0).Term().SetText(CUString("keyboard (PC)"), 1033);
    View().Block(1).Term().SetText(CUString("Tastatur (PC)"), 1031);
    // Empties the capture, so the size check below counts the messages of this save alone.
    m_boxes.Clear();
    EXPECT_FALSE(View().SaveConcept());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Unable to update the term : the concept may have been removed");
    // The English row is back at its old text: the save stores the whole concept or nothing.
    EXPECT_EQ(Rows(terms), before);

    // The German typing taken back: only the English term is to be saved.
    View().Block(1).Term().SetText(CUString("Tastatur"), 1031);
    m_boxes.Clear();
    // "Tastatur" is the stored text again, so the German block has nothing to save and its deleted
    // row no longer matters. The English term must still count as changed; had the failed save
    // marked it as stored, this one would succeed without writing it.
    EXPECT_TRUE(View().SaveConcept());
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Rows(terms), "keyboard (PC);key<I>pad</I>;");
}

} // namespace
