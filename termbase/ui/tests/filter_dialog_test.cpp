// The Filter Conditions dialog driven as a user would, and the filters it
// saves narrowing the concepts the main window walks.
#include <gtest/gtest.h>

#include <functional>

#include "afxui/controls.h"
#include "resource.h"
#include "structure_dialogs_ids.h"
#include "structure_fixture.h"
#include "tbinputdlg.h"
#include "ui_environment.h"

using namespace structure_test;

namespace {

// The drop-down is searched by text, so these must match its entries letter for letter. In the
// conditions stored directly by StoreFilter the same languages are 1033 and 1031.
const char* const kEnglish = "English (United States)";
const char* const kGerman = "German (Germany)";

class FilterDialog : public MainWindow {
protected:
    // Runs the dialog through the Filters command; it ends with endID.
    void RunFilters(std::function<void(HWND)> steps, int endID = IDOK)
    {
        bool shown = false;
        uitest::WhenWindowShows("Filter Conditions", [&, endID](HWND hDlg) {
            shown = true;
            Pause();
            steps(hDlg);
            ::SendMessage(hDlg, WM_COMMAND, endID, 0);
        });
        Command(ID_TB_FILTERS);
        EXPECT_TRUE(shown);
    }
    // Entry 0 is "No Filters", so the first stored filter is entry 1. SetCurSel sends no
    // notification, hence the CBN_SELCHANGE sent to the toolbar as the combo box would send it.
    void ChooseFilter(int entry)
    {
        CComboBox& combo = m_pFrame->m_wndFilterCombo;
        combo.SetCurSel(entry);
        m_pFrame->m_wndToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_FILTER_COMBO, CBN_SELCHANGE),
                                           reinterpret_cast<LPARAM>(combo.m_hWnd));
    }
    // Each string in conditions holds the column values after FilterID, ready for SQL and with
    // text in quotes. "1, 0, 1033, 4, 'a*', -1, 1, 0, 1" is definition 1 on the term (field 0),
    // English, operator Like (4), text a*, no pick-list value (-1), indent 1, first in order,
    // joined by And.
    void StoreFilter(long filterID, const char* name, std::vector<std::string> conditions)
    {
        CString sql;
        sql.Format("INSERT INTO GDFilters (FilterID, FilterName) VALUES (%ld, '%s')", filterID, name);
        m_session.m_DB.Execute(sql);
        for (const std::string& values : conditions) {
            sql.Format("INSERT INTO GDFiltersDef (FilterID, FilterDefID, FieldID, LCID, OperatorID, TFieldVal, pFieldVal, "
                       "Indent, ConditionOrder, bAnd) VALUES (%ld, %s)",
                       filterID, values.c_str());
            m_session.m_DB.Execute(sql);
        }
        // The rows went into the tables past the view, so it has to read its filters again and
        // refill the combo box before ChooseFilter can pick one.
        View().LoadFilters();
        View().FillFilterCombo(-1);
    }
};

void NewFilter(HWND hDlg, const char* name)
{
    // The name dialog opens while the click on New is being handled, so its handler is set up
    // first. An empty name is passed on as it is, which one test uses to get the refusal.
    uitest::WhenWindowShows("Enter Filter Name", [name](HWND hInput) {
        ::SetDlgItemTextA(hInput, IDC_TB_INPUT_EDIT, name);
        ::SendMessage(hInput, WM_COMMAND, IDOK, 0);
    });
    Click(hDlg, IDC_TB_FILTER_NEW);
}

// CheckDlgButton does not clear the other button of the pair, so both are set by hand before the
// click tells the dialog which one counts.
void Combine(HWND hDlg, bool bAnd)
{
    ::CheckDlgButton(hDlg, IDC_TB_FILTER_AND, bAnd ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(hDlg, IDC_TB_FILTER_OR, bAnd ? BST_UNCHECKED : BST_CHECKED);
    Click(hDlg, bAnd ? IDC_TB_FILTER_AND : IDC_TB_FILTER_OR);
}

// Fills the New Condition controls; a pick-list field's value is chosen
// from its list, any other typed.
void Describe(HWND hDlg, const char* language, const char* field, const char* op, const std::string& value,
              bool bAnd = true)
{
    // The order matters: the field decides which operations are offered and whether the pick list
    // or the edit box is visible, and the pick list is enabled only once an operation is chosen.
    // Nothing enters the condition list until Add or Modify is clicked.
    SelectComboEntry(hDlg, IDC_TB_FILTER_LANGUAGE, language);
    SelectListEntry(hDlg, IDC_TB_FILTER_FIELDS, field);
    SelectListEntry(hDlg, IDC_TB_FILTER_OPERATIONS, op);
    if (Visible(hDlg, IDC_TB_FILTER_PICK_VALUE))
        SelectComboEntry(hDlg, IDC_TB_FILTER_PICK_VALUE, value.c_str());
    else
        ::SetDlgItemTextA(hDlg, IDC_TB_FILTER_VALUE, value.c_str());
    Combine(hDlg, bAnd);
}

std::vector<std::string> Lines(HWND hDlg)
{
    return ListEntries(::GetDlgItem(hDlg, IDC_TB_FILTER_CONDITIONS));
}

// LB_SETCURSEL moves the selection silently; the LBN_SELCHANGE after it makes the dialog show the
// line's condition and update its buttons.
void SelectLine(HWND hDlg, int line)
{
    HWND hList = ::GetDlgItem(hDlg, IDC_TB_FILTER_CONDITIONS);
    ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_FILTER_CONDITIONS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

TEST_F(FilterDialog, ABuiltAndSavedFilterNarrowsTheConceptsTheViewWalks)
{
    RunFilters([&](HWND hDlg) {
        const auto languages = ComboEntries(::GetDlgItem(hDlg, IDC_TB_FILTER_LANGUAGE));
        // The list offers far more languages than the termbase shows. Being an assertion, it also
        // guards the two indexed reads below; a failure leaves only the steps, and RunFilters
        // still ends the dialog.
        ASSERT_GT(languages.size(), 100u);
        EXPECT_EQ(languages[0], kEnglish); // the shown languages first
        EXPECT_EQ(languages[1], kGerman);
        EXPECT_EQ(ListEntries(::GetDlgItem(hDlg, IDC_TB_FILTER_FIELDS)),
                  (std::vector<std::string>{"Term", "Note", "Status"}));
        EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_TB_FILTER_AND), BST_CHECKED);
        EXPECT_FALSE(Visible(hDlg, IDC_TB_FILTER_SQL));
        // With no filter chosen there is nothing to save, delete or add to.
        for (int id : {IDC_TB_FILTER_SAVE, IDC_TB_FILTER_DELETE, IDC_TB_FILTER_ADD, IDC_TB_FILTER_MODIFY,
                       IDC_TB_FILTER_CLEAR})
            EXPECT_FALSE(Enabled(hDlg, id)) << id;

        NewFilter(hDlg, "Screens or printers");
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_FILTER_SAVE));
        Describe(hDlg, kEnglish, "Term", "Like", "scr*");
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_FILTER_ADD));
        Click(hDlg, IDC_TB_FILTER_ADD);
        Describe(hDlg, kGerman, "Term", "Equals", "Drucker", false);
        Click(hDlg, IDC_TB_FILTER_ADD);
        // The first line has no joining word, as there is nothing before it to join; its And is
        // still stored, as the query on bAnd shows.
        EXPECT_EQ(Lines(hDlg), (std::vector<std::string>{"English (United States) Term Like 'scr*'",
                                                         "OR German (Germany) Term Equals 'Drucker'"}));
        Click(hDlg, IDC_TB_FILTER_SAVE);
        uitest::SaveScreenshot(hDlg, "filter_conditions_dialog");
        // The hidden button's handler shows the one query the filter makes.
        std::string sql;
        // The output window opens while the click on the SQL button is being handled, so the
        // handler has to be ready before it. Cancel closes the window once its text has been
        // copied.
        uitest::WhenWindowShows("SQL Output", [&](HWND hOutput) {
            char text[2048] = "";
            ::GetDlgItemTextA(hOutput, IDC_TB_INPUT_EDIT, text, sizeof text);
            sql = text;
            ::SendMessage(hOutput, WM_COMMAND, IDCANCEL, 0);
        });
        // The command message reaches the handler although the button is not visible.
        Click(hDlg, IDC_TB_FILTER_SQL);
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(sql.rfind("PARAMETERS ", 0), 0u) << sql;
        EXPECT_NE(sql.find("SELECT DISTINCT A.[ConceptID] from "), std::string::npos) << sql;
        EXPECT_NE(sql.find(" WHERE ("), std::string::npos) << sql;
    });
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
    EXPECT_EQ(Rows("SELECT FilterName FROM GDFilters"), "Screens or printers;");
    EXPECT_EQ(Rows("SELECT TFieldVal FROM GDFiltersDef ORDER BY ConditionOrder"), "scr*;Drucker;");
    EXPECT_EQ(Rows("SELECT bAnd FROM GDFiltersDef ORDER BY ConditionOrder"), "1;0;");

    EXPECT_EQ(ComboEntries(m_pFrame->m_wndFilterCombo.m_hWnd),
              (std::vector<std::string>{"No Filters", "Screens or printers"}));
    ChooseFilter(1);
    // The two conditions are joined by Or, so a concept needs to meet only one of them. The walk
    // goes from 3 to 4 and ends there, skipping the concepts that meet neither.
    EXPECT_EQ(View().CurrentConcept(), 3);
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 4);
    EXPECT_TRUE(View().IsLastConcept());

    // The filter chosen before the dialog is chosen again after it.
    RunFilters([](HWND) {}, IDCANCEL);
    EXPECT_NE(View().CurrentFilter(), nullptr);
    EXPECT_EQ(m_pFrame->m_wndFilterCombo.GetCurSel(), 1);

    // Without an open termbase the handler only shows a message, so no handler for a dialog window
    // is set up here.
    View().CloseTermBase();
    View().OnFilters();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please open a terminology database"});
}

TEST_F(FilterDialog, IndentsRiseOneLevelAtATimeAndOutdentTakesTheNestedLinesAlong)
{
    // The first line is stored indented: it is never shown so.
    StoreFilter(1, "Nested", {"1, 0, 1033, 4, 'a*', -1, 1, 0, 1", "2, 0, 1033, 4, 'b*', -1, 0, 1, 1",
                              "3, 0, 1033, 4, 'c*', -1, 0, 2, 0", "4, 0, 1033, 4, 'd*', -1, 0, 3, 1"});
    RunFilters([&](HWND hDlg) {
        // Choosing a filter fills the list with its conditions in their stored order and selects
        // the first of them.
        SelectComboEntry(hDlg, IDC_TB_FILTER_NAMES, "Nested");
        const std::string a = "English (United States) Term Like 'a*'";
        const std::string b = "English (United States) Term Like 'b*'";
        const std::string c = "English (United States) Term Like 'c*'";
        const std::string d = "English (United States) Term Like 'd*'";
        EXPECT_EQ(Lines(hDlg), (std::vector<std::string>{a, "AND " + b, "OR " + c, "AND " + d}));
        // The first line is chosen and shown in the New Condition controls.
        char value[64] = "";
        ::GetDlgItemTextA(hDlg, IDC_TB_FILTER_VALUE, value, sizeof value);
        EXPECT_STREQ(value, "a*");
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_FILTER_MODIFY));
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_FILTER_CLEAR));
        // The first line has nothing above it to be nested under, so it can move neither way.
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_INDENT));
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_OUTDENT));

        SelectLine(hDlg, 1);
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_FILTER_INDENT));
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_OUTDENT));
        Click(hDlg, IDC_TB_FILTER_INDENT);
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_INDENT)); // already deeper than the line above
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_FILTER_OUTDENT));
        // Line b is now at level 1, so c may go one deeper, to 2, which takes two clicks.
        SelectLine(hDlg, 2);
        Click(hDlg, IDC_TB_FILTER_INDENT);
        Click(hDlg, IDC_TB_FILTER_INDENT);
        SelectLine(hDlg, 3);
        Click(hDlg, IDC_TB_FILTER_INDENT);
        // Each tab stands for one level, so the lines are at 0, 1, 2 and 1.
        EXPECT_EQ(Lines(hDlg), (std::vector<std::string>{a, "\tAND " + b, "\t\tOR " + c, "\tAND " + d}));
        uitest::SaveScreenshot(hDlg, "filter_conditions_nested");

        SelectLine(hDlg, 1);
        Click(hDlg, IDC_TB_FILTER_OUTDENT);
        // b goes from 1 to 0 and the lines below follow by one level: c from 2 to 1, and d, which
        // stood level with b, from 1 to 0.
        EXPECT_EQ(Lines(hDlg), (std::vector<std::string>{a, "AND " + b, "\tOR " + c, "AND " + d}));
        EXPECT_EQ(::SendDlgItemMessage(hDlg, IDC_TB_FILTER_CONDITIONS, LB_GETCURSEL, 0, 0), 1);
        Click(hDlg, IDC_TB_FILTER_SAVE);
    });
    // The indent 1 the first line was stored with has become 0 by saving.
    EXPECT_EQ(Rows("SELECT Indent FROM GDFiltersDef ORDER BY ConditionOrder"), "0;0;1;0;");
}

TEST_F(FilterDialog, ConditionsAreCheckedAndPickListFieldsOfferTheirOwnValues)
{
    RunFilters([&](HWND hDlg) {
        // No filter is chosen yet, so Add is refused; the empty name on the next line is refused
        // as well. The messages are compared in order at the end.
        Click(hDlg, IDC_TB_FILTER_ADD);
        NewFilter(hDlg, "");
        NewFilter(hDlg, "Checked");
        // There is a filter now, but no field has been chosen for the condition.
        Click(hDlg, IDC_TB_FILTER_ADD);

        // Text values: at most 240 characters when added, not when modified.
        Describe(hDlg, kEnglish, "Note", "Not Like", std::string(241, 'x'));
        Click(hDlg, IDC_TB_FILTER_ADD);
        EXPECT_TRUE(Lines(hDlg).empty());
        // 240 characters is the longest text Add accepts; the 241 before it were refused and left
        // the list empty.
        Describe(hDlg, kEnglish, "Note", "Not Like", std::string(240, 'x'));
        Click(hDlg, IDC_TB_FILTER_ADD);
        ::SetDlgItemTextA(hDlg, IDC_TB_FILTER_VALUE, std::string(241, 'y').c_str());
        Click(hDlg, IDC_TB_FILTER_MODIFY);
        ASSERT_EQ(Lines(hDlg).size(), 1u);
        EXPECT_EQ(Lines(hDlg)[0], "English (United States) Note Not Like '" + std::string(241, 'y') + "'");

        SelectListEntry(hDlg, IDC_TB_FILTER_FIELDS, "Status");
        // A pick-list value can only be the same or not, so Like and Not Like are missing here.
        EXPECT_EQ(ListEntries(::GetDlgItem(hDlg, IDC_TB_FILTER_OPERATIONS)),
                  (std::vector<std::string>{"Equals", "Not Equal"}));
        EXPECT_TRUE(Visible(hDlg, IDC_TB_FILTER_PICK_VALUE));
        EXPECT_FALSE(Visible(hDlg, IDC_TB_FILTER_VALUE));
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_PICK_VALUE)); // no operation yet
        SelectListEntry(hDlg, IDC_TB_FILTER_OPERATIONS, "Equals");
        EXPECT_EQ(ComboEntries(::GetDlgItem(hDlg, IDC_TB_FILTER_PICK_VALUE)),
                  (std::vector<std::string>{"approved", "R&D"}));
        // An operation is chosen but no value, which gives the last of the five messages and adds
        // no line.
        Click(hDlg, IDC_TB_FILTER_ADD);
        SelectComboEntry(hDlg, IDC_TB_FILTER_PICK_VALUE, "R&D");
        Combine(hDlg, false);
        Click(hDlg, IDC_TB_FILTER_ADD);
        EXPECT_EQ(Lines(hDlg).back(), "OR English (United States) Status Equals 'R&D'");
        uitest::SaveScreenshot(hDlg, "filter_conditions_pick_list");
        // The long text condition goes again; the pick-list one alone is saved.
        SelectLine(hDlg, 0);
        Click(hDlg, IDC_TB_FILTER_REMOVE);
        // The pick-list condition has moved up to be the first line and loses its "OR ".
        EXPECT_EQ(Lines(hDlg), std::vector<std::string>{"English (United States) Status Equals 'R&D'"});
        Click(hDlg, IDC_TB_FILTER_SAVE);
    });
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "You must select a filter or create a new one",
                              "Please enter a filter name",
                              "You must select a field to define the condition",
                              "The Filter  condition value is too long (Text length must be less than 240 characters)",
                              "You must choose an attribute value before you add a new condition",
                          }));
    // A pick-list condition stores the ID of the value, here 2 for R&D, and not its text. It is
    // the only row, so the removed text condition was not saved.
    EXPECT_EQ(Rows("SELECT pFieldVal FROM GDFiltersDef"), "2;");
    ChooseFilter(1);
    EXPECT_EQ(View().CurrentConcept(), 3); // its English term has the value R&D
    EXPECT_TRUE(View().IsLastConcept());
}

TEST_F(FilterDialog, OnlyRemovalsClearingAndDeletionsOutliveCancel)
{
    StoreFilter(1, "Stored", {"1, 0, 1033, 0, 'keyboard', -1, 0, 0, 1", "2, 0, 1031, 0, 'Drucker', -1, 0, 1, 0"});
    StoreFilter(2, "Other", {"1, 0, 1033, 0, 'screen', -1, 0, 0, 1", "2, 0, 1031, 0, 'Drucker', -1, 0, 1, 0"});
    StoreFilter(3, "Gone", {"1, 0, 1033, 0, 'screen', -1, 0, 0, 1"});
    StoreFilter(4, "Orphan", {"1, 9, 1033, 0, 'x', -1, 0, 0, 1"}); // field 9 was removed
    RunFilters(
        [&](HWND hDlg) {
            // This filter and its condition live only in the dialog: the name list shows it, but
            // after Cancel it is in neither the table nor the main window's combo box.
            NewFilter(hDlg, "Unsaved");
            Describe(hDlg, kEnglish, "Term", "Equals", "mouse");
            Click(hDlg, IDC_TB_FILTER_ADD);
            NewFilter(hDlg, "Never stored");
            Click(hDlg, IDC_TB_FILTER_DELETE);
            // The dialog lists the names alphabetically, whereas the main window's combo box has
            // them by ID: Stored, Other, Orphan.
            EXPECT_EQ(ComboEntries(::GetDlgItem(hDlg, IDC_TB_FILTER_NAMES)),
                      (std::vector<std::string>{"Gone", "Orphan", "Other", "Stored", "Unsaved"}));
            EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_SAVE));

            SelectComboEntry(hDlg, IDC_TB_FILTER_NAMES, "Stored");
            Click(hDlg, IDC_TB_FILTER_REMOVE); // the first line
            EXPECT_EQ(Lines(hDlg), std::vector<std::string>{"German (Germany) Term Equals 'Drucker'"});
            SelectComboEntry(hDlg, IDC_TB_FILTER_NAMES, "Other");
            // Clear takes away the conditions but leaves the filter, so Other is still in
            // GDFilters without any row in GDFiltersDef.
            Click(hDlg, IDC_TB_FILTER_CLEAR);
            EXPECT_FALSE(Enabled(hDlg, IDC_TB_FILTER_CLEAR));
            SelectComboEntry(hDlg, IDC_TB_FILTER_NAMES, "Gone");
            Click(hDlg, IDC_TB_FILTER_DELETE);
            SelectComboEntry(hDlg, IDC_TB_FILTER_NAMES, "Orphan");
            // The condition keeps its line although no text can be made for it, so line numbers
            // and conditions still agree.
            EXPECT_EQ(Lines(hDlg), std::vector<std::string>{""});
        },
        IDCANCEL);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The field in the filter is not defined in the database.  It may have been removed"});
    EXPECT_EQ(Rows("SELECT FilterName FROM GDFilters ORDER BY FilterID"), "Stored;Other;Orphan;");
    // What is left is one row of Stored and the untouched one of Orphan; the rows of Gone went
    // with the filter in spite of Cancel.
    EXPECT_EQ(Rows("SELECT TFieldVal FROM GDFiltersDef ORDER BY FilterID"), "Drucker;x;");
    EXPECT_EQ(ComboEntries(m_pFrame->m_wndFilterCombo.m_hWnd),
              (std::vector<std::string>{"No Filters", "Stored", "Other", "Orphan"}));
}

} // namespace
