// Find and replace on a small termbase, driven as a user would: the
// conditions of the Find dialog, the hits of the results dialog, replacing
// in one hit and in all, and going to a hit in the main view.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>


#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "dao/dao.h"
#include "find_ids.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "tbsearchdlg.h"
#include "tbsearchresultdlg.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbfilters.h"
#include "termbase/tblanguages.h"
#include "termbase/ui/ueditctrl.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

// The language IDs as the tables store them, used both in the SQL and as the item data of the
// language drop-down.
constexpr long kEnglish = 1033;
constexpr long kGerman = 1031;
// Stands for the sample's text field "Note" in tables of conditions.
constexpr long kNote = -100;

// Keeps only the low byte of each UTF-16 unit, which is right for the plain ASCII texts it is used
// on. The test with accented letters reads the wide text itself.
std::string Narrow(const CUString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

std::string DlgText(HWND hDlg, int id)
{
    char text[512] = "";
    ::GetDlgItemTextA(hDlg, id, text, sizeof text);
    return text;
}

bool ItemEnabled(HWND hDlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE;
}

// The message goes straight to the dialog, so the handler runs even when the button is disabled.
// Whether a user could click it has to be checked with ItemEnabled.
void Click(HWND hDlg, int id)
{
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

// Sends EN_CHANGE after setting the text, so the dialog learns of it and updates the buttons that
// depend on it, such as Find and Replace All.
void Type(HWND hDlg, int id, const std::string& text)
{
    ::SetDlgItemTextA(hDlg, id, text.c_str());
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

// Chooses the drop-down entry whose item data is data.
void Choose(HWND hDlg, int id, long data)
{
    // Goes by item data, since the position of an entry depends on the languages and fields of the
    // termbase. CB_SETCURSEL does not notify the dialog, so CBN_SELCHANGE is sent as well.
    HWND combo = ::GetDlgItem(hDlg, id);
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (static_cast<long>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            return;
        }
    // Not fatal: the test goes on with the old selection, so later failures may only be a
    // consequence of this one.
    ADD_FAILURE() << "no entry " << data << " in " << id;
}

// Setting the selection alone would leave the dialog unaware of it; the LBN_SELCHANGE makes it
// react as to a click.
void SelectLine(HWND hDlg, int id, int line)
{
    HWND list = ::GetDlgItem(hDlg, id);
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// LB_GETTEXT is not told the size of the buffer, so the lines in these tests have to stay below
// 512 bytes.
std::vector<std::string> Lines(HWND hDlg, int id)
{
    HWND list = ::GetDlgItem(hDlg, id);
    std::vector<std::string> lines;
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = "";
        ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// A condition of a search, as the dialog's Add makes it.
struct Condition {
    long fieldID; // 0 the term
    // The language whose terms or field values are searched.
    long lcid;
    // Joins the condition to the ones before it by And, or by Or when false; on the first one it
    // has no effect.
    bool bAnd;
    // Neighbouring conditions at a deeper level are combined among themselves before they are
    // joined to the rest.
    long indent;
};

// Tables of test cases are built before a termbase exists, so they say kNote and the real field ID
// is put in here. The operator is Like throughout, and the text to find is not part of a
// condition, as it is typed into the dialog.
std::unique_ptr<CFilterObj> MakeConditions(const std::vector<Condition>& conditions, long noteID)
{
    auto filter = std::make_unique<CFilterObj>();
    for (const Condition& c : conditions) {
        auto condition = std::make_unique<CFilterConditionObj>();
        condition->m_nFieldID = c.fieldID == kNote ? noteID : c.fieldID;
        condition->m_nOperatorID = FILTER_OP_LIKE;
        condition->m_nLCID = c.lcid;
        condition->m_bAnd = c.bAnd ? 1 : 0;
        condition->m_nIndent = c.indent;
        // Read before the push, so the conditions are numbered 0, 1, 2 in their order.
        condition->m_nConditionOrder = static_cast<long>(filter->m_Conditions.size());
        filter->m_Conditions.push_back(std::move(condition));
    }
    return filter;
}

// Each test gets a termbase file made afresh, a main window showing it, and a capture of the
// message boxes. Search runs the Find dialog from start to end; Hits, HitLine, Rows and Terms then
// read the results window, the tables and the shown concept.
class FindAndReplace : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestPath("find.tdb");
        ASSERT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
        // Has to come before the main window opens the file: it writes through a session of its
        // own and closes it again, so the view finds the added rows when it loads.
        AddSearchSample();
        m_pFrame = new CMainFrame;
        // The view works on the fixture's session, which therefore has to outlive the window;
        // TearDown destroys the window while the members still exist.
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
        ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
    }
    void TearDown() override
    {
        // The termbase is closed while window and session are both still there. The application's
        // pointer is cleared before DestroyWindow, because the frame deletes itself and the
        // pointer would dangle.
        m_pFrame->m_wndView.CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
        // The field definitions belong to the class and not to one cache object, so they would
        // still be there for the next test's termbase.
        CFieldsDBCache::FreeFieldDefs();
    }

    // Beside the sample's concepts 1 to 4 (one term each, number 1): a
    // concept with two English terms and a German one, and a text field
    // "Note" with values on English terms.
    void AddSearchSample()
    {
        CTermBaseSession session;
        ASSERT_TRUE(session.Open(m_path.c_str()));
        CFieldsDBCache cache(&session.m_DB);
        CField* note = cache.NewField(FIELD_TEXT, "Note");
        // Gives the termbase a pick-list field, so that a test can see the Find dialog leave it
        // out of its fields.
        cache.NewField(FIELD_PICKLIST, "Domain");
        cache.SaveFieldDefs();
        // note points to a cached definition, so its ID is copied after saving and before the
        // definitions are freed on the next line.
        m_noteID = note->m_nFieldID;
        CFieldsDBCache::FreeFieldDefs();
        // The index strings are the lower-case forms that the search looks in. Terms are numbered
        // per language, so "key map" is English term 2 and has no German counterpart, while
        // "Keyboard layout" and "Tastaturbelegung" are both number 1.
        const struct {
            long conceptID, lcid, langIndex;
            const char* text;
            const char* index;
        } terms[] = {{5, kEnglish, 1, "Keyboard layout", "keyboard layout"},
                     {5, kEnglish, 2, "key map", "key map"},
                     {5, kGerman, 1, "Tastaturbelegung", "tastaturbelegung"}};
        CString sql;
        for (const auto& t : terms) {
            sql.Format("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                       "VALUES (%ld, %ld, %ld, '%s', '%s')",
                       t.conceptID, t.lcid, t.langIndex, t.text, t.index);
            session.m_DB.Execute(sql, dbFailOnError);
        }
        // One value belongs to English term 1 of concept 3 (screen), the other to English term 2
        // of concept 5 (key map). Neither term holds "panel" itself, so a hit for that word can
        // come only from the field.
        const struct {
            long conceptID, langIndex;
            const char* text;
            const char* index;
        } notes[] = {{3, 1, "Flat Panel display", "flat panel display"}, {5, 2, "panel of keys", "panel of keys"}};
        for (const auto& n : notes) {
            sql.Format("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, IndexString) "
                       "VALUES (%ld, %ld, %ld, %ld, '%s', '%s')",
                       n.conceptID, kEnglish, n.langIndex, m_noteID, n.text, n.index);
            session.m_DB.Execute(sql, dbFailOnError);
        }
        // Concept 5 was written directly, so the counter is moved on by hand; otherwise the next
        // new concept would be given a number already in use.
        session.m_DB.Execute("UPDATE GDSettings SET NextConceptID = 6", dbFailOnError);
        session.Close();
    }

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    CTermSearchResultDlg& Results() { return *View().SearchResults(); }
    HWND ResultsWnd() { return Results().m_hWnd; }

    // Runs the Find dialog on the conditions with the search text; the
    // dialog is closed when Find leaves it open.
    void Search(std::unique_ptr<CFilterObj> conditions, const std::string& text)
    {
        uitest::WhenWindowShows("Find/Replace", [&](HWND hDlg) {
            Type(hDlg, IDC_TB_FIND_TEXT, text);
            Click(hDlg, IDC_TB_FIND_FIND);
            // Find closes the dialog only when there are hits. After a refused text or a search
            // without hits it is still open, and DoModal would not return without this.
            Click(hDlg, IDOK);
        });
        CTermSearchDlg dlg(&View());
        dlg.SetView(&View());
        // The conditions are handed over with move, so the caller has none left; they must be set
        // before DoModal, as the dialog lists them when it opens.
        dlg.SetConditions(std::move(conditions));
        dlg.DoModal();
    }

    // "concept/language/term number:line" of every hit, sorted.
    std::vector<std::string> Hits()
    {
        std::vector<std::string> hits;
        for (int i = 0; i < Results().HitCount(); ++i) {
            const CSearchHit& hit = Results().Hit(i);
            hits.push_back(std::to_string(hit.ConceptID) + "/" + std::to_string(hit.LCID) + "/" +
                           std::to_string(hit.LangIndex) + ":" + Narrow(hit.Text));
        }
        // The tests do not rely on the order of the hits. Sorting goes by text, so
        // "1/1031/1:Tastatur" comes before "1/1033/1:keyboard".
        std::sort(hits.begin(), hits.end());
        return hits;
    }
    // Asks the list itself through the item data, because a line's number need not be the index of
    // the hit. The language is not compared: when a concept has hits in two languages under one
    // term number, the first line is returned. -1 means no such hit.
    int HitLine(long conceptID, long langIndex)
    {
        for (int i = 0; i < Results().List().GetCount(); ++i) {
            auto* hit = static_cast<CSearchHit*>(Results().List().GetItemDataPtr(i));
            if (hit->ConceptID == conceptID && hit->LangIndex == langIndex)
                return i;
        }
        return -1;
    }
    // The text and index string of every row the query selects, as
    // "text|index;".
    std::string Rows(const char* sql)
    {
        // Reads through the database that is open in the application, so changes are seen as soon
        // as they are written.
        CDaoRecordset set(TermBaseGetDatabase());
        set.Open(dbOpenSnapshot, sql);
        std::string rows;
        for (; !set.IsEOF(); set.MoveNext()) {
            // The query must select exactly these two columns: the first is followed by a bar and
            // the second by a semicolon, as in "keyboard|keyboard;".
            for (int column = 0; column < 2; ++column) {
                COleVariant v = set.GetFieldValue(column);
                // The string holds single-byte text in a BSTR, so its length is taken in bytes. A
                // value that is not a string, such as a null, shows up as "?".
                rows += v.vt == VT_BSTR ? std::string(V_BSTRT(&v), SysStringByteLen(v.bstrVal)) : "?";
                rows += column == 0 ? "|" : ";";
            }
        }
        set.Close();
        return rows;
    }
    // The terms of the concept on screen, including edits not yet saved, each followed by a bar.
    std::string Terms()
    {
        std::string shown;
        for (int i = 0; i < View().BlockCount(); ++i)
            shown += std::string(View().BlockTermText(i)) + "|";
        return shown;
    }

    std::string m_path;
    // Set by AddSearchSample; before SetUp it is 0, which as a field ID would mean the term.
    long m_noteID = 0;
    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr; // the window deletes itself
    // Catches the message boxes, so that none waits for an answer and the tests can compare their
    // texts.
    CMessageBoxCapture m_boxes;
};

} // namespace

namespace {

struct SearchCase {
    const char* name;
    std::vector<Condition> conditions;
    std::string text;
    std::vector<std::string> hits; // empty: "There are no terms ..." and no results shown
};

// GoogleTest finds this overload by the argument's namespace and prints the name of a failing case
// instead of its bytes.
void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds the parameter to the ordinary fixture, so the table-driven searches and the single tests
// share the same termbase and helpers.
class FindSearches : public FindAndReplace, public testing::WithParamInterface<SearchCase> {};

TEST_P(FindSearches, FindsTheTermsWhoseIndexStringsHoldTheText)
{
    const SearchCase& c = GetParam();
    Search(MakeConditions(c.conditions, m_noteID), c.text);
    if (c.hits.empty()) {
        // No hits means exactly one message and a results window that stays hidden. A text refused
        // for its length would give another message, so the 240-character case also shows that
        // this length is still accepted.
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, "There are no terms that match the search criteria");
        EXPECT_FALSE(::IsWindowVisible(ResultsWnd()));
        return;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(::IsWindowVisible(ResultsWnd()));
    EXPECT_EQ(Hits(), c.hits);
    EXPECT_EQ(Results().List().GetCount(), static_cast<int>(c.hits.size()));
}


// In TermAndField only "key map" has both "key" in the term and a note with it, "panel of keys".
// In TwoLanguagesAnd "key map" drops out, as there is no German term 2 to match. In IndentGroups
// it returns through its note, while "screen" holds no "a" and keeps concept 3 out in spite of its
// note. The names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, FindSearches,
    testing::Values(
        // Anywhere inside the index string, whatever the case typed.
        SearchCase{"TermInsideLongerWords", {{0, kEnglish, true, 0}}, "BOARD",
                   {"1/1033/1:keyboard", "5/1033/1:Keyboard layout"}},
        // Only the conditions' languages; only the matching term of a concept.
        SearchCase{"OneLanguageOneTerm", {{0, kGerman, true, 0}}, "tastatur",
                   {"1/1031/1:Tastatur", "5/1031/1:Tastaturbelegung"}},
        SearchCase{"OtherTermOfAConcept", {{0, kEnglish, true, 0}}, "map", {"5/1033/2:key map"}},
        // A text field finds the term its value belongs to.
        SearchCase{"TextField", {{kNote, kEnglish, true, 0}}, "panel",
                   {"3/1033/1:screen", "5/1033/2:key map"}},
        SearchCase{"TermOrField", {{0, kEnglish, true, 0}, {kNote, kEnglish, false, 0}}, "key",
                   {"1/1033/1:keyboard", "5/1033/1:Keyboard layout", "5/1033/2:key map"}},
        SearchCase{"TermAndField", {{0, kEnglish, true, 0}, {kNote, kEnglish, true, 0}}, "key",
                   {"5/1033/2:key map"}},
        // Both languages' terms numbered alike in a concept where both match.
        SearchCase{"TwoLanguagesAnd", {{0, kEnglish, true, 0}, {0, kGerman, true, 0}}, "a",
                   {"1/1031/1:Tastatur", "1/1033/1:keyboard", "5/1031/1:Tastaturbelegung",
                    "5/1033/1:Keyboard layout"}},
        // Indented runs combine first: English AND (German OR note); read
        // left to right the notes of concept 3 would count.
        SearchCase{"IndentGroups", {{0, kEnglish, true, 0}, {0, kGerman, true, 1}, {kNote, kEnglish, false, 1}},
                   "a",
                   {"1/1031/1:Tastatur", "1/1033/1:keyboard", "5/1031/1:Tastaturbelegung",
                    "5/1033/1:Keyboard layout", "5/1033/2:key map"}},
        SearchCase{"NoMatch", {{0, kEnglish, true, 0}}, "zebra", {}},
        SearchCase{"OnlyPunctuation", {{0, kEnglish, true, 0}}, "'\"|", {}},
        SearchCase{"MaximumLength", {{0, kEnglish, true, 0}}, std::string(240, 'k'), {}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(FindAndReplace, CtrlFInAConceptsTermOpensTheFindDialog)
{
    CUEditCtrl& term = View().Block(0).Term();
    // Keys reach the focus of the active window only.
    QWidget* frame = uitest::Widget(m_pFrame->m_hWnd);
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    term.SetFocus();
    uitest::ProcessEvents(20);
    bool shown = false;
    // The dialog is cancelled at once; only its opening matters here.
    uitest::WhenWindowShows("Find/Replace", [&](HWND hDlg) {
        shown = true;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    QTest::keyClick(uitest::Widget(term.m_hWnd), Qt::Key_F, Qt::ControlModifier);
    // Gives the dialog time to open from the event loop before shown is looked at.
    uitest::ProcessEvents(50);
    EXPECT_TRUE(shown);
}

// Find ends once it has shown its hits: the results window keeps the keys,
// with the focus in the hit list, not the main window it was opened from.
TEST_F(FindAndReplace, AfterFindWithHitsTheResultsWindowIsActiveWithTheFocusInTheHitList)
{
    CUEditCtrl& term = View().Block(0).Term();
    term.SetFocus();
    // The focus must first really be in the main window, or the checks at the end would not show
    // that it has moved.
    ASSERT_TRUE(uitest::FocusComesTo(term.m_hWnd, "the focus in the concept's term"));
    Search(MakeConditions({{0, kEnglish, true, 0}}, m_noteID), "key");
    // Every activation asked for so far has reached the display and come back.
    QGuiApplication::sync();
    ASSERT_TRUE(::IsWindowVisible(ResultsWnd()));
    EXPECT_TRUE(uitest::FocusComesTo(Results().List().m_hWnd, "the focus in the hit list"));
    // The focus alone is not enough: keys go to the active window, so that has to be the results
    // window as well.
    EXPECT_EQ(QApplication::activeWindow(), uitest::Widget(ResultsWnd()));
}

// One character more than the MaximumLength case above, which is searched for normally.
TEST_F(FindAndReplace, ASearchTextLongerThan240BytesIsRefused)
{
    Search(MakeConditions({{0, kEnglish, true, 0}}, m_noteID), std::string(241, 'k'));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "The search string  is too long (Text length must be less 240  characters)");
}

} // namespace

namespace {

TEST_F(FindAndReplace, TheFindCommandBuildsTheConditionsSearchesAndKeepsThemForTheNextFind)
{
    const std::string english = std::string(GetLanguageName(kEnglish));
    const std::string german = std::string(GetLanguageName(kGerman));
    std::vector<std::string> firstLanguages, fields, lines;
    // Each flag starts as the opposite of what is expected, so the checks fail if the dialog never
    // opens and the handler does not run.
    bool findAtStart = true, findWithoutText = true, findReady = false, addReady = false;
    bool indentOnFirst = true, modifyOnSecond = false;
    uitest::WhenWindowShows("Find/Replace", [&](HWND hDlg) {
        HWND languages = ::GetDlgItem(hDlg, IDC_TB_FIND_LANGUAGE);
        // The item data of a language entry is its ID, so the order can be checked without relying
        // on the names.
        for (int i = 0; i < 3; ++i)
            firstLanguages.push_back(
                std::to_string(::SendMessage(languages, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        HWND fieldList = ::GetDlgItem(hDlg, IDC_TB_FIND_FIELD);
        for (int i = 0; i < static_cast<int>(::SendMessage(fieldList, CB_GETCOUNT, 0, 0)); ++i) {
            char text[128] = "";
            ::SendMessage(fieldList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            fields.push_back(text);
        }
        findAtStart = ItemEnabled(hDlg, IDC_TB_FIND_FIND);
        // English term; German note joined by Or and indented.
        Choose(hDlg, IDC_TB_FIND_LANGUAGE, kEnglish);
        // Item data 0 stands for the term; the other entries carry their field's ID.
        Choose(hDlg, IDC_TB_FIND_FIELD, 0);
        addReady = ItemEnabled(hDlg, IDC_TB_FIND_ADD);
        Click(hDlg, IDC_TB_FIND_ADD);
        indentOnFirst = ItemEnabled(hDlg, IDC_TB_FIND_INDENT);
        // There is a condition by now, but Find also needs a text.
        findWithoutText = ItemEnabled(hDlg, IDC_TB_FIND_FIND);
        Choose(hDlg, IDC_TB_FIND_LANGUAGE, kGerman);
        Choose(hDlg, IDC_TB_FIND_FIELD, m_noteID);
        ::CheckRadioButton(hDlg, IDC_TB_FIND_AND, IDC_TB_FIND_OR, IDC_TB_FIND_OR);
        Click(hDlg, IDC_TB_FIND_ADD);
        // The level goes from 0 to 1, to 2 and back to 1, which is the single tab in front of "OR"
        // in the expected lines.
        Click(hDlg, IDC_TB_FIND_INDENT);
        Click(hDlg, IDC_TB_FIND_INDENT);
        Click(hDlg, IDC_TB_FIND_OUTDENT);
        modifyOnSecond = ItemEnabled(hDlg, IDC_TB_FIND_MODIFY);
        // A third line, then modified to the English term with And, then removed.
        Click(hDlg, IDC_TB_FIND_ADD);
        // Modify takes the field and the joining word from the controls, while the language is
        // still German, so the third line becomes "AND", German, "Term".
        Choose(hDlg, IDC_TB_FIND_FIELD, 0);
        ::CheckRadioButton(hDlg, IDC_TB_FIND_AND, IDC_TB_FIND_OR, IDC_TB_FIND_AND);
        Click(hDlg, IDC_TB_FIND_MODIFY);
        // Taken before the removal, so the modified third line can be checked too.
        lines = Lines(hDlg, IDC_TB_FIND_CONDITIONS);
        Click(hDlg, IDC_TB_FIND_REMOVE);
        Type(hDlg, IDC_TB_FIND_TEXT, "key");
        findReady = ItemEnabled(hDlg, IDC_TB_FIND_FIND);
        SelectLine(hDlg, IDC_TB_FIND_CONDITIONS, 1);
        uitest::SaveScreenshot(hDlg, "find_dialog");
        Click(hDlg, IDC_TB_FIND_FIND);
    });
    View().SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
    // English terms holding "key", with the German terms numbered alike.
    EXPECT_TRUE(::IsWindowVisible(ResultsWnd()));
    // "Tastatur" does not hold "key" itself; it comes with English term 1 of the same concept.
    // "key map" is term 2 and brings nothing along. The German note adds no hits, as both notes
    // are English.
    EXPECT_EQ(Hits(), (std::vector<std::string>{"1/1031/1:Tastatur", "1/1033/1:keyboard", "5/1031/1:Tastaturbelegung",
                                                "5/1033/1:Keyboard layout", "5/1033/2:key map"}));

    // The shown languages first, in their order, then the others.
    ASSERT_EQ(firstLanguages.size(), 3u);
    EXPECT_EQ(firstLanguages[0], "1033");
    EXPECT_EQ(firstLanguages[1], "1031");
    EXPECT_NE(firstLanguages[2], "1033");
    EXPECT_EQ(fields, (std::vector<std::string>{"Term", "Note"})); // no pick list
    EXPECT_FALSE(findAtStart);
    EXPECT_TRUE(addReady);
    EXPECT_FALSE(indentOnFirst);
    EXPECT_FALSE(findWithoutText);
    EXPECT_TRUE(modifyOnSecond);
    EXPECT_TRUE(findReady);
    EXPECT_EQ(lines, (std::vector<std::string>{english + " Term", "\tOR " + german + " Note", "AND " + german + " Term"}));

    // The next Find starts with the same conditions and an empty search text.
    std::vector<std::string> again;
    // Starts as something other than empty, so the empty text checked below must really have come
    // from the dialog.
    std::string textAgain = "?";
    uitest::WhenWindowShows("Find/Replace", [&](HWND hDlg) {
        again = Lines(hDlg, IDC_TB_FIND_CONDITIONS);
        textAgain = DlgText(hDlg, IDC_TB_FIND_TEXT);
        Click(hDlg, IDOK);
    });
    View().SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
    EXPECT_EQ(again, (std::vector<std::string>{english + " Term", "\tOR " + german + " Note"}));
    EXPECT_EQ(textAgain, "");
    // The view keeps the conditions after the dialog is gone, with their levels, and this is what
    // the next Find starts from.
    ASSERT_NE(View().SearchConditions(), nullptr);
    EXPECT_EQ(View().SearchConditions()->m_Conditions[1]->m_nIndent, 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(FindAndReplace, ReplaceChangesTheSelectedHitAndReplaceAllEveryHit)
{
    // The three hits are "keyboard", "Keyboard layout" and "key map"; the last matches by its term
    // and by its note.
    Search(MakeConditions({{0, kEnglish, true, 0}, {kNote, kEnglish, false, 0}}, m_noteID), "key");
    ASSERT_EQ(Results().HitCount(), 3);
    HWND hDlg = ResultsWnd();
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_TB_FIND_REPLACE));
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_TB_FIND_REPLACE_ALL));
    Type(hDlg, IDC_TB_FIND_REPLACE_TEXT, "Clef");
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_TB_FIND_REPLACE)); // no hit chosen
    EXPECT_TRUE(ItemEnabled(hDlg, IDC_TB_FIND_REPLACE_ALL));
    // Replace acts on the selected line only, so it becomes available with the selection, while
    // Replace All needs just a text.
    SelectLine(hDlg, IDC_TB_FIND_HITS, HitLine(5, 1));
    EXPECT_TRUE(ItemEnabled(hDlg, IDC_TB_FIND_REPLACE));
    uitest::ProcessEvents(30);
    uitest::SaveScreenshot(hDlg, "find_results_dialog");

    // One hit: its term, in any case, with its index string.
    Click(hDlg, IDC_TB_FIND_REPLACE);
    // "Key" is found whatever its case and replaced by the text as typed, and the index string is
    // made again in lower case. Ordering by LCID downwards puts English (1033) before German
    // (1031).
    EXPECT_EQ(Rows("SELECT GDString, IndexString FROM GDMain WHERE ConceptID = 5 ORDER BY LCID DESC, LangIndex"),
              "Clefboard layout|clefboard layout;key map|key map;Tastaturbelegung|tastaturbelegung;");
    EXPECT_EQ(Rows("SELECT GDString, IndexString FROM GDMain WHERE ConceptID = 1 AND LCID = 1033"),
              "keyboard|keyboard;");

    // All hits, also their text-field values; the line keeps its text.
    Click(hDlg, IDC_TB_FIND_REPLACE_ALL);
    // "Clefboard layout" no longer holds "key", so the second round leaves it as it is; "screen"
    // was never a hit.
    EXPECT_EQ(Rows("SELECT GDString, IndexString FROM GDMain WHERE LCID = 1033 ORDER BY ConceptID, LangIndex"),
              "Clefboard|clefboard;screen|screen;Clefboard layout|clefboard layout;Clef map|clef map;");
    EXPECT_EQ(Rows("SELECT TextValue, IndexString FROM GDTextValues ORDER BY ConceptID"),
              "Flat Panel display|flat panel display;panel of Clefs|panel of clefs;");
    // The capital in this index string comes from the sample; a replacement would have written it
    // in lower case, so the row was not touched.
    EXPECT_EQ(Rows("SELECT GDString, IndexString FROM GDMain WHERE LCID = 1031 AND ConceptID = 1"),
              "Tastatur|Tastatur;");
    EXPECT_EQ(Results().HitCount(), 3);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(FindAndReplace, ReplacingInTheShownConceptShowsItAgainWithoutLosingTheUsersEdit)
{
    ASSERT_EQ(View().CurrentConcept(), 1);
    ASSERT_EQ(Terms(), "keyboard|Tastatur|");
    // Typed on screen, not yet saved.
    View().Block(1).Term().SetText(u"Tastatur neu", 1031);
    // "board" is in the English term of the shown concept, so the replacement has to work on rows
    // that are also open for editing.
    Search(MakeConditions({{0, kEnglish, true, 0}}, m_noteID), "board");
    HWND hDlg = ResultsWnd();
    Type(hDlg, IDC_TB_FIND_REPLACE_TEXT, "pad");
    SelectLine(hDlg, IDC_TB_FIND_HITS, HitLine(1, 1));
    Click(hDlg, IDC_TB_FIND_REPLACE);
    // The concept is read again and shows the new English term, and the German edit is still
    // there.
    EXPECT_EQ(Terms(), "keypad|Tastatur neu|");
    // The edit has been written to the table as well, with an index string of its own, although
    // nobody saved it by hand.
    EXPECT_EQ(Rows("SELECT GDString, IndexString FROM GDMain WHERE ConceptID = 1 ORDER BY LCID DESC"),
              "keypad|keypad;Tastatur neu|tastatur neu;");
}

TEST_F(FindAndReplace, ADoubleClickShowsTheHitAndCloseHidesTheEmptiedResults)
{
    // Both "screen" and "Bildschirm" hold an "s", so concept 3 has two hits numbered 1. HitLine
    // returns the first of them, and either leads to the same concept.
    Search(MakeConditions({{0, kEnglish, true, 0}, {0, kGerman, false, 0}}, m_noteID), "s");
    HWND hDlg = ResultsWnd();
    const int line = HitLine(3, 1);
    ASSERT_GE(line, 0);
    SelectLine(hDlg, IDC_TB_FIND_HITS, line);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_FIND_HITS, LBN_DBLCLK),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_TB_FIND_HITS)));
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(Terms(), "screen|Bildschirm|");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    Click(hDlg, IDC_TB_FIND_RESULTS_CLOSE);
    EXPECT_FALSE(::IsWindowVisible(hDlg));
    // Closing only hides the window, so the hits have to be emptied with it or the next search
    // would start with old ones.
    EXPECT_EQ(Results().HitCount(), 0);
    EXPECT_EQ(Results().List().GetCount(), 0);
}

} // namespace

namespace {

TEST_F(FindAndReplace, HitsOutsideTheChosenFilterAreMarkedReplacedByReplaceAllButNotShown)
{
    // English terms beginning with "scr": only concept 3.
    m_session.m_DB.Execute("INSERT INTO GDFilters (FilterID, FilterName) VALUES (1, 'Screens')");
    m_session.m_DB.Execute("INSERT INTO GDFiltersDef (FilterID, FilterDefID, FieldID, LCID, OperatorID, TFieldVal, "
                           "Indent, ConditionOrder, bAnd) VALUES (1, 1, 0, 1033, 4, 'scr*', 0, 1, 1)");
    // The filter was written straight into the tables, so the view has to load it before the combo
    // box can offer it as entry 1.
    View().LoadFilters();
    View().FillFilterCombo(-1);
    CComboBox& combo = m_pFrame->m_wndFilterCombo;
    combo.SetCurSel(1);
    m_pFrame->m_wndToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_FILTER_COMBO, CBN_SELCHANGE),
                                       reinterpret_cast<LPARAM>(combo.m_hWnd));
    ASSERT_EQ(View().CurrentConcept(), 3);

    Search(MakeConditions({{0, kEnglish, true, 0}}, m_noteID), "e");
    // The search itself goes past the filter: concepts 1 and 5 are found too, and the mark "(*) "
    // in front of the text tells that they lie outside it.
    EXPECT_EQ(Hits(), (std::vector<std::string>{"1/1033/1:(*) keyboard", "3/1033/1:screen",
                                                "5/1033/1:(*) Keyboard layout", "5/1033/2:(*) key map"}));
    HWND hDlg = ResultsWnd();
    Type(hDlg, IDC_TB_FIND_REPLACE_TEXT, "3");
    Click(hDlg, IDC_TB_FIND_REPLACE_ALL);
    // Every occurrence in a term is replaced, so "screen" becomes "scr33n" with both letters
    // changed, and the marked hits are changed like the others.
    EXPECT_EQ(Rows("SELECT GDString, IndexString FROM GDMain WHERE LCID = 1033 ORDER BY ConceptID, LangIndex"),
              "k3yboard|k3yboard;scr33n|scr33n;K3yboard layout|k3yboard layout;k3y map|k3y map;");
    // Concept 3 still begins with "scr" and is shown again with its new term.
    EXPECT_EQ(Terms(), "scr33n|Bildschirm|");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Going to a marked hit is refused; the view stays within the filter.
    SelectLine(hDlg, IDC_TB_FIND_HITS, HitLine(1, 1));
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_FIND_HITS, LBN_DBLCLK),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_TB_FIND_HITS)));
    EXPECT_EQ(View().CurrentConcept(), 3);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "The related item is outside the filter boundaries. Unable to continue");
}

TEST_F(FindAndReplace, ClosingTheTermBaseForgetsTheSearch)
{
    Search(MakeConditions({{0, kEnglish, true, 0}}, m_noteID), "key");
    // The window has to be visible first, or finding it hidden after closing would prove nothing.
    ASSERT_TRUE(::IsWindowVisible(ResultsWnd()));
    // TearDown calls this a second time, so closing must also work when no termbase is open.
    View().CloseTermBase();
    EXPECT_FALSE(::IsWindowVisible(ResultsWnd()));
    EXPECT_EQ(Results().HitCount(), 0);
    EXPECT_EQ(View().SearchConditions(), nullptr);
}

} // namespace

namespace {

TEST_F(FindAndReplace, HitLinesShowTheTermsTextWithoutTagsAndEntitiesInTheirLanguagesCodePage)
{
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES "
                           "(11, 1033, 1, '<B>Tab</B> pad', 'tab pad')",
                           dbFailOnError);
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES "
                           "(12, 1033, 1, 'R&amp;D pad', 'r&d pad')",
                           dbFailOnError);
    // The row is found by its index string, but its text is empty, so the hit shows "Cannot
    // retrieve Term" instead.
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES "
                           "(13, 1033, 1, '', 'padless')",
                           dbFailOnError);
    // The letters are stored as UTF-8, two bytes each. The literal is split before the "e" because
    // a hexadecimal escape takes every hex digit that follows, and "e" is one.
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES "
                           "(14, 1031, 1, 'Gr\xC3\xB6\xC3\x9F" "e pad', 'gr\xC3\xB6\xC3\x9F" "e pad')",
                           dbFailOnError);
    Search(MakeConditions({{0, kEnglish, true, 0}, {0, kGerman, false, 0}}, m_noteID), "pad");
    ASSERT_EQ(Results().HitCount(), 4);
    std::vector<std::u16string> texts;
    for (int i = 0; i < Results().HitCount(); ++i) {
        const CUString& text = Results().Hit(i).Text;
        // Both are 16-bit units, so the text can be compared with u"" literals. The length is
        // passed along, so the copy does not depend on a terminating zero.
        texts.emplace_back(reinterpret_cast<const char16_t*>(static_cast<const WCHAR*>(text)),
                           static_cast<size_t>(text.GetLength()));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Cannot retrieve Term", u"Gr\u00F6\u00DFe pad", u"R&D pad",
                                                  u"Tab pad"}));
    // The list keeps each line in its language's Windows code page.
    CString line;
    // The same hit as the list shows it: one byte per letter, F6 and DF, where the table has two
    // each.
    Results().List().GetText(HitLine(14, 1), line);
    EXPECT_EQ(std::string(line), "Gr\xF6\xDF" "e pad");
}

} // namespace

namespace {

TEST_F(FindAndReplace, AConditionOnAFieldNoLongerDefinedIsSaidAndShownEmpty)
{
    std::vector<std::string> lines;
    uitest::WhenWindowShows("Find/Replace", [&](HWND hDlg) {
        lines = Lines(hDlg, IDC_TB_FIND_CONDITIONS);
        Click(hDlg, IDOK);
    });
    CTermSearchDlg dlg(&View());
    dlg.SetView(&View());
    // 999 is the ID of no field in this termbase. The dialog is run directly and not through
    // Search, because its lines have to be read while it is open.
    dlg.SetConditions(MakeConditions({{0, kEnglish, true, 0}, {999, kEnglish, true, 0}}, m_noteID));
    dlg.DoModal();
    // The condition keeps its place as an empty line, so the lines still match the conditions one
    // to one.
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(GetLanguageName(kEnglish)) + " Term", ""}));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "The field in the filter is not defined in the database.  It may have been removed");
}

} // namespace
