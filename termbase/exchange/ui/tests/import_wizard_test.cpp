// The import wizard driven as a user would: a file chosen in the file
// dialog, the pages walked with Back, Next and Finish, and the termbase
// read afterwards.
#include "import_pages.h"
#include "duplicate_entry_ids.h"
#include "import_wizard_ids.h"
#include "tbx_fixture.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"
#include "afxui/controls.h"
#include "termbase/exchange/importobject.h"
#include "termbase/tbtext.h"

#include <QFileDialog>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using tbx_test::Query;
using tbx_test::Rows;

namespace {

// The hooks wait for a window with this title. A test registers its hook before it calls DoModal,
// because DoModal returns only after the hook has walked the wizard to its end and closed it.
const char* const kCaption = "Quon TermBase Import Wizard!";

// FromHandlePermanent finds just the object the program itself attached to the handle and makes no
// temporary wrapper, so the cast sees the real sheet. Callers use the result unchecked, so the
// handle has to be that of a live property sheet.
CPropertySheet* Sheet(HWND hSheet)
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
}

// Asks the sheet anew at each call, because Back and Next change the active page. A handle kept
// from before such a press belongs to the page that was left.
HWND Page(HWND hSheet)
{
    return Sheet(hSheet)->GetActivePage()->m_hWnd;
}

// Looks among the children of the shown page. Back, Next, Finish and Cancel are children of the
// sheet itself and are reached through Press and SheetButton instead.
HWND Item(HWND hSheet, int id)
{
    return ::GetDlgItem(Page(hSheet), id);
}

// The click lands in the middle of the widget, and pending events are handled before the return,
// so a check on the next line sees what the click caused. A click that opens a modal dialog
// returns after that dialog has closed, which is why its hook must be registered first.
void Click(HWND hWnd)
{
    QTest::mouseClick(uitest::Widget(hWnd), Qt::LeftButton);
    uitest::ProcessEvents();
}

void Press(HWND hSheet, int id)
{
    Click(::GetDlgItem(hSheet, id));
}

// Messages the wizard posted to itself, which the sheet's own loop would
// handle once the test's action has returned.
void PumpPosted()
{
    // The null window and the 0 to 0 range let through messages for any window of this thread.
    // PeekMessage does not wait, so the loop ends as soon as the queue is empty.
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool Enabled(HWND hWnd)
{
    return ::IsWindowEnabled(hWnd) != FALSE;
}

bool SheetButton(HWND hSheet, int id)
{
    return Enabled(::GetDlgItem(hSheet, id));
}

std::string Text(HWND hWnd)
{
    // The buffer starts empty, so a read that yields nothing gives "". Longer text is cut at 8191
    // bytes; the size leaves room for the import summary, which is the longest text read here.
    char text[8192] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Selects the item with this text in a combo box of the shown page, as
// the user's choice tells the page.
void Choose(HWND hSheet, int id, const char* text)
{
    HWND combo = Item(hSheet, id);
    // The start index of -1 searches the list from its first item, and the whole item has to
    // match, not just its beginning. No match gives a negative index.
    const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the old
    // selection. The macro also needs the function to return void.
    ASSERT_GE(index, 0) << text;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(Page(hSheet), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    // CB_SETCURSEL sends no notification of its own, so the page learns of the choice from the
    // CBN_SELCHANGE sent above. Without it the combo box would show the new text while the page
    // kept its old state.
    uitest::ProcessEvents();
}

void ChooseInList(HWND hSheet, int id, const char* text)
{
    HWND list = Item(hSheet, id);
    const LRESULT index = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
    // Fails with the item's text when the name is not in this list, for instance because it has
    // been moved to the other list of the page.
    ASSERT_GE(index, 0) << text;
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(Page(hSheet), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    // As with the combo box, LB_SETCURSEL is silent, and the LBN_SELCHANGE sent by hand is what
    // makes the page show the data of the selected item.
    uitest::ProcessEvents();
}

// "a;b;" for the items of a list box.
std::string ListText(HWND hSheet, int id)
{
    HWND list = Item(hSheet, id);
    std::string text;
    const LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT takes no length, so the buffer has to be larger than the longest item. The
        // field names in these tests are a few letters long.
        char item[256] = "";
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        text += std::string(item) + ";";
    }
    return text;
}

// The file dialog of Browse answers with the path.
void Browse(HWND hSheet, const std::string& path)
{
    // Registered before the click, since the click runs the dialog modally and returns after it
    // has closed. The path is captured by value, so the hook holds its own copy.
    uitest::WhenDisplayDialogShows("QFileDialog", [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(QString::fromStdString(path));
        // QFileDialog declares accept as protected while QDialog has it public. The call through
        // the base class still reaches the file dialog's own override, as the method is virtual.
        static_cast<QDialog*>(dialog)->accept();
    });
    Click(Item(hSheet, IDC_WZD_IMPORT_BROWSE));
}

// "Field1:Term:EN-US;..." for the sheet's columns.
std::string ColumnsText(CWzdImportSheet& sheet)
{
    std::string text;
    // A column reads as label, start and width: "German:8+8;" is eight characters from position 8.
    // The order is that of the vector, which need not run from left to right, as the fixed-width
    // test shows.
    for (const CTabDelimColumn& column : sheet.Settings().m_Columns) {
        CString label;
        UnicodeToMbcs(1252, column.m_strLabel, label);
        text += std::string(label) + ":" + std::to_string(column.m_nStart) + "+" + std::to_string(column.m_nWidth) +
                ";";
    }
    return text;
}

// The raw, delimiter, break and field-options pages use the same id for their grid, so the result
// is the grid of the shown page and has to be fetched again after a page change. The cast is
// unchecked: call it just on a page that has this grid.
CTabDelimGridCtrl& GridOf(CWzdImportSheet& sheet)
{
    return static_cast<CTabDelimGridCtrl&>(*CWnd::FromHandlePermanent(Item(sheet.m_hWnd, IDC_WZD_IMPORT_GRID)));
}

// A click on the grid at a text position (character, line) of the body.
void ClickGrid(CTabDelimGridCtrl& grid, int character, int line = 0)
{
    const QPoint at(character * grid.CharWidth() + grid.CharWidth() / 2, 32 + line * (grid.CharHeight() + 4) + 6);
    QTest::mouseClick(uitest::Widget(grid.m_hWnd), Qt::LeftButton, {}, at);
    uitest::ProcessEvents();
}

// Sets the shown column's type and language on the field-options page.
void SetColumn(HWND hSheet, CWzdImportSheet& sheet, int character, const char* type, const char* language)
{
    // The click has to come first: it makes the column under that character the shown one, and the
    // two choices then apply to it. Any character inside the column will do.
    ClickGrid(GridOf(sheet), character);
    Choose(hSheet, IDC_WZD_IMPORT_FIELD_TYPE, type);
    Choose(hSheet, IDC_WZD_IMPORT_LANGUAGE, language);
}

// Gives the tests the termbase of the base fixture, files with exact bytes and a capture of
// message boxes, so that a box raised by the wizard is recorded and answered without a user.
class ImportWizardTest : public tbx_test::ExchangeTest {
protected:
    std::string File(const char* name, const std::string& bytes)
    {
        // The bytes are written as given, with no conversion, so a test decides the code page and
        // the line ends of its file.
        const std::string path = tbx_test::FreshPath(name);
        tbx_test::WriteFile(path, bytes);
        return path;
    }
    // Sorting by concept and then by language makes the result independent of the order of
    // writing. German (1031) therefore stands before English (1033) in the expected rows.
    Rows Terms() { return Query(Db(), "SELECT ConceptID, LCID, GDString FROM GDMain ORDER BY ConceptID, LCID"); }
    // Boxes are kept in the order shown and add up over a test until Clear is called, so a later
    // check may expect a count of 2 or look at the last one. Answers are queued before the action
    // that raises the box.
    CMessageBoxCapture m_boxes;
};

// Walks pages 0, 1, 2, 4, 6 and 7. Page 3 sets breaks for fixed-width text and page 5 sorts
// MultiTerm names, so this kind of file passes over both.
TEST_F(ImportWizardTest, DelimitedTextWithFieldNamesBecomesTermsAndValuesReadInEachLanguagesCodePage)
{
    // Code page 1252: "Gebühr" holds one byte above 127.
    const std::string path = File("terms.txt", "English\tGerman\tNote\r\n"
                                               "court\tGericht\tof law\r\n"
                                               "fee\tGeb\xFChr\tmoney\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        // Nothing chosen yet: no way on.
        EXPECT_FALSE(SheetButton(hSheet, ID_WIZNEXT));
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        Browse(hSheet, path);
        EXPECT_EQ("File Analysed Successfully...", Text(Item(hSheet, IDC_WZD_IMPORT_LOAD_STATUS)));
        EXPECT_TRUE(SheetButton(hSheet, ID_WIZNEXT));
        // The two data lines and the line of field names.
        EXPECT_EQ(3, sheet.m_LoadPage.m_nPreviewLines);
        uitest::SaveScreenshot(hSheet, "import_wizard_load");
        Press(hSheet, ID_WIZNEXT);

        // The raw lines, numbered.
        EXPECT_EQ(1, sheet.GetActiveIndex());
        uitest::SaveScreenshot(hSheet, "import_wizard_layout");
        Press(hSheet, ID_WIZNEXT);

        // Tab is the delimiter; the first row names the columns.
        EXPECT_EQ(2, sheet.GetActiveIndex());
        // A column is as wide as its longest cell plus one. "English" has 7 characters and gives
        // 8, "Gericht" gives 8 again, and "of law" has 6 and gives 7, which puts the starts at 0,
        // 8 and 16.
        EXPECT_EQ("Field1:0+8;Field2:8+8;Field3:16+7;", ColumnsText(sheet));
        Click(Item(hSheet, IDC_WZD_IMPORT_FIRST_ROW));
        // Taking the first row as names changes the labels but not the starts and widths, since
        // that row was measured before as well.
        EXPECT_EQ("English:0+8;German:8+8;Note:16+7;", ColumnsText(sheet));
        uitest::SaveScreenshot(hSheet, "import_wizard_delimiter");
        Press(hSheet, ID_WIZNEXT);

        // Every column starts as text in English: no term keeps the page.
        EXPECT_EQ(4, sheet.GetActiveIndex());
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(4, sheet.GetActiveIndex());
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        // Position 0 means that the box begins with this sentence; what follows it is left open.
        EXPECT_EQ(0u, m_boxes.Boxes()[0].text.find("You have not selected a Term for any of the Fields shown.\n"));
        // Characters 1, 9 and 17 lie inside the columns that start at 0, 8 and 16.
        SetColumn(hSheet, sheet, 1, "Term", "English (United States)");
        SetColumn(hSheet, sheet, 9, "Term", "German (Germany)");
        // The note stays an English text field under the name of its column.
        ClickGrid(GridOf(sheet), 17);
        EXPECT_EQ("Note", Text(Item(hSheet, IDC_WZD_IMPORT_FIELD_NAME)));
        EXPECT_EQ("Text", Text(Item(hSheet, IDC_WZD_IMPORT_FIELD_TYPE)));
        // A column shown for the first time reads its language's code page,
        // not the first of the list (an EBCDIC one, which garbles every text).
        EXPECT_EQ("Latin 1 - Windows", Text(Item(hSheet, IDC_WZD_IMPORT_ENCODING)));
        // German shares code page 1252 with English, so one value is expected for the three
        // columns. It is what turns the single byte FC into the right letter.
        for (const CTabDelimColumn& column : sheet.Settings().m_Columns)
            EXPECT_EQ(1252u, column.m_nCodePage);
        uitest::SaveScreenshot(hSheet, "import_wizard_field_options");
        Press(hSheet, ID_WIZNEXT);

        EXPECT_EQ(6, sheet.GetActiveIndex());
        uitest::SaveScreenshot(hSheet, "import_wizard_duplicates");
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(7, sheet.GetActiveIndex());
        EXPECT_EQ("Click the \"Finish\" button to start importing.", Text(Item(hSheet, IDC_WZD_IMPORT_STATUS)));
        Press(hSheet, ID_WIZFINISH);
        // Finish runs the import and stays on the page. The same button, under the same id, then
        // reads "Close", so a second press of ID_WIZFINISH ends the wizard and DoModal returns
        // that id.
        EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
        EXPECT_FALSE(SheetButton(hSheet, IDCANCEL));
        EXPECT_NE(std::string::npos, Text(Item(hSheet, IDC_WZD_IMPORT_SUMMARY)).find("Imported Successfully Completed"));
        EXPECT_EQ("Click the \"Close\" button to exit the Zef TermBase import wizard.",
                  Text(Item(hSheet, IDC_WZD_IMPORT_STATUS)));
        uitest::SaveScreenshot(hSheet, "import_wizard_done");
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());

    // The byte FC was read through code page 1252 and comes back as the UTF-8 pair C3 BC. No row
    // holds "English" or "German": the line of names was not imported as data.
    EXPECT_EQ((Rows{{"1", "1031", "Gericht"}, {"1", "1033", "court"}, {"2", "1031", "Geb\xC3\xBChr"}, {"2", "1033", "fee"}}),
              Terms());
    // Only the text column creates a field, with type 0; the term columns create none. The
    // MultiTerm test gets type 1 for a pick list.
    EXPECT_EQ((Rows{{"Note", "0"}}), Query(Db(), "SELECT FieldName, FieldType FROM GDFields"));
    // The notes are stored under 1033 because the column kept the English it started with.
    EXPECT_EQ((Rows{{"1", "1033", "of law"}, {"2", "1033", "money"}}),
              Query(Db(), "SELECT ConceptID, LCID, TextValue FROM GDTextValues ORDER BY ConceptID"));
}

TEST_F(ImportWizardTest, FixedWidthBreaksAreSetWithTheMouseAndCutEveryLine)
{
    // The cells are padded to start at 0, 10 and 20. The first line has 23 characters and the
    // second 25, so the longest line gives the width of 25 expected below.
    const std::string path = File("fixed.txt", "court     Gericht   law\r\n"
                                               "fee       Gebuehr   money\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        Browse(hSheet, path);
        Press(hSheet, ID_WIZNEXT);
        Click(Item(hSheet, IDC_WZD_IMPORT_FIXED));
        Press(hSheet, ID_WIZNEXT);

        // The break page starts with the one column up to the longest line.
        EXPECT_EQ(3, sheet.GetActiveIndex());
        EXPECT_EQ("Field1:0+25;", ColumnsText(sheet));
        CTabDelimGridCtrl& grid = GridOf(sheet);
        // A break splits the column it falls in: the old column keeps the right part, and a new
        // one for the left part is added at the end. 10 gives Field2 0+10, 20 gives Field3 10+10,
        // and 15 cuts Field3 to 15+5 and adds Field4 10+5. Field1 is left with the tail from 20.
        ClickGrid(grid, 10);
        ClickGrid(grid, 20);
        ClickGrid(grid, 15);
        // A click in the cell that starts at a break adds none.
        ClickGrid(grid, 10);
        EXPECT_EQ("Field1:20+5;Field2:0+10;Field3:15+5;Field4:10+5;", ColumnsText(sheet));
        // A right double-click on a break takes it away; its right
        // neighbour reaches back to the break before.
        QTest::mouseDClick(uitest::Widget(grid.m_hWnd), Qt::RightButton, {},
                           QPoint(15 * grid.CharWidth(), 40));
        uitest::ProcessEvents();
        // Removing the break at 15 drops Field4, which ended there, and Field3 grows from 15+5 to
        // 10+10.
        EXPECT_EQ("Field1:20+5;Field2:0+10;Field3:10+10;", ColumnsText(sheet));
        uitest::SaveScreenshot(hSheet, "import_wizard_field_breaks");
        Press(hSheet, ID_WIZNEXT);

        // Renumbered in the order they were made; the end column is first.
        EXPECT_EQ(4, sheet.GetActiveIndex());
        EXPECT_EQ("Field1:20+5;Field2:0+10;Field3:10+10;", ColumnsText(sheet));
        // Characters 1, 11 and 21 pick the columns by position, whatever their place in the
        // vector: Field2, Field3 and then Field1.
        SetColumn(hSheet, sheet, 1, "Term", "English (United States)");
        SetColumn(hSheet, sheet, 11, "Term", "German (Germany)");
        ClickGrid(GridOf(sheet), 21);
        // Leaves out the last column, the one with "law" and "money". That is why no field exists
        // after the import.
        Click(Item(hSheet, IDC_WZD_IMPORT_SKIP));
        uitest::SaveScreenshot(hSheet, "import_wizard_fixed_options");
        // The two presses of Next pass the duplicate page and reach the last one. The first Finish
        // then imports and the second closes.
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZFINISH);
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ((Rows{{"1", "1031", "Gericht"}, {"1", "1033", "court"}, {"2", "1031", "Gebuehr"}, {"2", "1033", "fee"}}),
              Terms());
    EXPECT_TRUE(Query(Db(), "SELECT * FROM GDFields").empty());
}

TEST_F(ImportWizardTest, MultiTermNamesAreSortedIntoLanguagesAndFields)
{
    // A line of two asterisks opens a concept. Only the first concept has a note, so a single
    // attribute value is expected at the end.
    const std::string path = File("mt.txt", "**\r\n<English>court\r\n<Note>of law\r\n<German>Gericht\r\n"
                                            "**\r\n<English>fee\r\n<German>Geb\xFChr\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Trados MultiTerm Terminology File Format (*.TXT)");
        Browse(hSheet, path);
        Press(hSheet, ID_WIZNEXT);
        // This kind of file goes from page 0 straight to page 5, past the four pages that deal
        // with text columns.
        EXPECT_EQ(5, sheet.GetActiveIndex());
        // The names are listed alphabetically, not in the order of the file, where Note comes
        // before German. They start out as fields, and the list of languages is empty.
        EXPECT_EQ("English;German;Note;", ListText(hSheet, IDC_WZD_IMPORT_MT_FIELDS));
        EXPECT_EQ("", ListText(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES));

        // No language: Next says so and stays.
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(5, sheet.GetActiveIndex());
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        EXPECT_EQ("You have not inserted a language from the fields found.\n\n"
                  "Please correct this then Click next to continue.",
                  m_boxes.Boxes()[0].text);

        // Both moved over: each takes the first matching language, so the
        // two are the same and Next refuses.
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_FIELDS, "English");
        Click(Item(hSheet, IDC_WZD_IMPORT_MT_TO_LANGUAGE));
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_FIELDS, "German");
        Click(Item(hSheet, IDC_WZD_IMPORT_MT_TO_LANGUAGE));
        EXPECT_EQ("Note;", ListText(hSheet, IDC_WZD_IMPORT_MT_FIELDS));
        EXPECT_EQ("English;German;", ListText(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES));
        EXPECT_EQ("Afrikaans", Text(Item(hSheet, IDC_WZD_IMPORT_MT_MATCHING)));
        Press(hSheet, ID_WIZNEXT);
        // The count includes the box from the first refusal, as the capture has not been cleared.
        ASSERT_EQ(2u, m_boxes.Boxes().size());
        EXPECT_EQ(0u, m_boxes.Boxes()[1].text.find("You have more than one languages with the same language mapping."));

        // The matching box belongs to the selected language, so the language has to be selected
        // before its match is chosen. Two different matches are what lets Next go on later.
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES, "English");
        Choose(hSheet, IDC_WZD_IMPORT_MT_MATCHING, "English (United States)");
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES, "German");
        Choose(hSheet, IDC_WZD_IMPORT_MT_MATCHING, "German (Germany)");
        // Selecting a language again shows its match.
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES, "English");
        EXPECT_EQ("English (United States)", Text(Item(hSheet, IDC_WZD_IMPORT_MT_MATCHING)));
        // A name moved to the languages and back starts again as text.
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_FIELDS, "Note");
        // The type is changed before the move on purpose: "Text" after the way back then shows
        // that the choice was dropped and not simply kept.
        Choose(hSheet, IDC_WZD_IMPORT_MT_FIELD_TYPE, "PickList");
        Click(Item(hSheet, IDC_WZD_IMPORT_MT_TO_LANGUAGE));
        EXPECT_EQ("English;German;Note;", ListText(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES));
        Click(Item(hSheet, IDC_WZD_IMPORT_MT_TO_FIELD));
        ChooseInList(hSheet, IDC_WZD_IMPORT_MT_FIELDS, "Note");
        EXPECT_EQ("Text", Text(Item(hSheet, IDC_WZD_IMPORT_MT_FIELD_TYPE)));
        // The note becomes a pick list.
        Choose(hSheet, IDC_WZD_IMPORT_MT_FIELD_TYPE, "PickList");
        uitest::SaveScreenshot(hSheet, "import_wizard_multiterm");

        // Back to the first page and on again keeps the lists.
        Press(hSheet, ID_WIZBACK);
        EXPECT_EQ(0, sheet.GetActiveIndex());
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ("English;German;", ListText(hSheet, IDC_WZD_IMPORT_MT_LANGUAGES));
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(6, sheet.GetActiveIndex());
        // Back from the duplicate page returns to the page this kind of file came from, which is 5
        // here and 0 for the own XML.
        Press(hSheet, ID_WIZBACK);
        EXPECT_EQ(5, sheet.GetActiveIndex());
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZFINISH);
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ((Rows{{"1", "1031", "Gericht"}, {"1", "1033", "court"}, {"2", "1031", "Geb\xC3\xBChr"}, {"2", "1033", "fee"}}),
              Terms());
    // Type 1 is the pick list chosen above, and its one value is stored in GDAttributes, not in
    // GDTextValues.
    EXPECT_EQ((Rows{{"Note", "1"}}), Query(Db(), "SELECT FieldName, FieldType FROM GDFields"));
    EXPECT_EQ((Rows{{"of law"}}), Query(Db(), "SELECT AttributeValue FROM GDAttributes"));
}

// No file type is chosen, because the wizard opens with the own format selected. The file already
// states its languages and fields, so pages 1 to 5 have nothing to ask.
TEST_F(ImportWizardTest, OwnXmlGoesStraightToTheDuplicatePageAndBackToTheFile)
{
    // The concept has the id 7 in the file but is expected as concept 1 in the empty termbase: the
    // import gives out its own numbers.
    const std::string path = File("own.ZTX", "<?xml version = \"1.0\"?>\r\n<termbase>\r\n<configuration>\r\n"
                                             "<fields>\r\n</fields>\r\n</configuration>\r\n"
                                             "<concept id =\"7\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n"
                                             "<term>court</term>\r\n</entry>\r\n</lang>\r\n</concept>\r\n"
                                             "</termbase>\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Browse(hSheet, path);
        EXPECT_EQ(IMPORT_FORMAT_ZTX, sheet.m_LoadPage.m_nFormat);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(6, sheet.GetActiveIndex());
        Press(hSheet, ID_WIZBACK);
        EXPECT_EQ(0, sheet.GetActiveIndex());
        // From page 0 again, the two presses lead to the duplicate page and the last page.
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZFINISH);
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ((Rows{{"1", "1033", "court"}}), Terms());
}

TEST_F(ImportWizardTest, FilesOfNoKnownKindOrGoneBeforeNextLeaveNoWayOnAndWriteNothing)
{
    // A format of -1 means that the file was not recognised, and Next then stays disabled.
    struct Case {
        const char* type;
        const char* name;
        int format;
        bool next;
    };
    // Both the chosen type and the file's extension have to fit. "c.TxT" shows that upper and
    // lower case in the extension make no difference.
    const Case cases[] = {
        // A text file while the own format is chosen says nothing of its kind.
        {"Zef Terminology Export File Format (*.ZTX)", "a.txt", -1, false},
        {"Text Delimited File Format (*.TXT)", "b.doc", -1, false},
        {"Text Delimited File Format (*.TXT)", "c.TxT", IMPORT_FORMAT_TEXT, true},
    };
    for (const Case& c : cases) {
        const std::string path = File(c.name, "x\ty\r\n");
        CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
        sheet.m_pDatabase = &Db();
        uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
            Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, c.type);
            Browse(hSheet, path);
            EXPECT_EQ(c.format, sheet.m_LoadPage.m_nFormat) << c.name;
            EXPECT_EQ(c.next, SheetButton(hSheet, ID_WIZNEXT)) << c.name;
            // Another file may always be chosen.
            EXPECT_TRUE(Enabled(Item(hSheet, IDC_WZD_IMPORT_BROWSE))) << c.name;
            // Next can be pressed just in the case that was recognised. The analysis has read the
            // file by then, so this checks that leaving the page opens it once more.
            if (c.next) {
                // Gone before Next: the system's reason, and the page stays.
                std::filesystem::remove(path);
                m_boxes.Clear();
                Press(hSheet, ID_WIZNEXT);
                EXPECT_EQ(0, sheet.GetActiveIndex());
                EXPECT_EQ(1u, m_boxes.Boxes().size());
            }
            Press(hSheet, IDCANCEL);
        });
        // No answer was queued: with nothing running, Cancel closes the wizard without a question.
        EXPECT_EQ(IDCANCEL, sheet.DoModal()) << c.name;
    }
    EXPECT_TRUE(Terms().empty());
}

TEST_F(ImportWizardTest, ALexiconFileLeavesOnlyCancelWhichAsksFirst)
{
    const std::string path = File("lexicon.xml", "<lexicon/>");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Browse(hSheet, path);
        // The file is recognised as this format although the own format is still the chosen type.
        EXPECT_EQ(IMPORT_FORMAT_DXLT, sheet.m_LoadPage.m_nFormat);
        // The wizard stays in its analysing state: Next, Browse and the file type are all disabled
        // until Cancel ends it.
        EXPECT_FALSE(SheetButton(hSheet, ID_WIZNEXT));
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_WZD_IMPORT_BROWSE)));
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_WZD_IMPORT_FILE_TYPE)));
        // Cancel first asks whether to stop; Yes gives the choice back.
        m_boxes.QueueAnswer(IDYES);
        Press(hSheet, IDCANCEL);
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        EXPECT_EQ("Do you wish to stop Analysing?", m_boxes.Boxes()[0].text);
        EXPECT_EQ("User Aborted Analysing!...", Text(Item(hSheet, IDC_WZD_IMPORT_LOAD_STATUS)));
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_WZD_IMPORT_BROWSE)));
        // The first Cancel ended the analysis and left the wizard open. This second one finds it
        // idle and closes it.
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(Terms().empty());
}

TEST_F(ImportWizardTest, CancelOnTheLastPageBeforeFinishAsksAndImportsNothing)
{
    const std::string path = File("t.txt", "court\tGericht\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        Browse(hSheet, path);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        SetColumn(hSheet, sheet, 1, "Term", "English (United States)");
        // "court" and its extra character take positions 0 to 5, so character 7 lies in the second
        // column.
        SetColumn(hSheet, sheet, 7, "Term", "German (Germany)");
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(7, sheet.GetActiveIndex());
        m_boxes.QueueAnswer(IDNO);
        Press(hSheet, IDCANCEL);
        // The sheet handles part of the Cancel through a message posted to itself, so the queue
        // has to be emptied before the result is checked.
        PumpPosted();
        EXPECT_EQ("Do you wish to stop importing?", m_boxes.Boxes().back().text);
        EXPECT_EQ(7, sheet.GetActiveIndex());
        m_boxes.QueueAnswer(IDYES);
        Press(hSheet, IDCANCEL);
        PumpPosted();
        // After Yes the page is in the same end state as after an import: the button reads
        // "Close", and DoModal returns ID_WIZFINISH although nothing was written.
        EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_TRUE(Terms().empty());
}

// A line of megabytes is drawn only where the grids show it: every paint of
// every page once measured and drew it whole, seconds a time.
TEST_F(ImportWizardTest, ALineOfMegabytesPagesThroughTheGridsAndScrollsAlongThem)
{
    // No time is measured. Painting the whole line at each step would show as a very slow run, not
    // as a failed check.
    constexpr int kLong = 4'000'000;
    const std::string path = File("long.txt", "English\tGerman\r\n" + std::string(kLong, 'x') + "\tHaus\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    // Scrolls the shown page's grid along the line, repainting each step.
    auto scrollAlong = [&](HWND hSheet) {
        CTabDelimGridCtrl& grid = GridOf(sheet);
        // Goes two pages right, to the end, one page back and to the start again, so painting is
        // tried at both ends and in between. It ends at the left, where later clicks by character
        // position are right.
        for (int code : {SB_PAGEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_PAGEUP, SB_TOP}) {
            grid.SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
            // Paints now. Otherwise the invalid areas of several scroll steps could be merged into
            // a single paint.
            grid.UpdateWindow();
        }
        uitest::ProcessEvents();
    };
    // Dark pixels of the raw grid's second line between two x positions.
    auto inkOfLongLine = [&](double from, double to) {
        CTabDelimGridCtrl& grid = GridOf(sheet);
        const QImage shot = uitest::Widget(grid.m_hWnd)->grab().toImage();
        // In the raw grid the second line starts one line height, CharHeight plus 4, below the top
        // edge. The offset of 32 that ClickGrid uses for its clicks does not come in here.
        const int top = grid.CharHeight() + 4;
        int ink = 0;
        // Stops at the lower edge of the picture or of the line, whichever comes first, so no
        // pixel outside the picture is read. The range in x is given as fractions of the width.
        for (int y = top; y < std::min(shot.height(), top + grid.CharHeight() + 4); ++y)
            for (int x = static_cast<int>(from * shot.width()); x < static_cast<int>(to * shot.width()); ++x)
                ink += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        Browse(hSheet, path);
        ASSERT_EQ("File Analysed Successfully...", Text(Item(hSheet, IDC_WZD_IMPORT_LOAD_STATUS)));
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(1, sheet.GetActiveIndex());
        scrollAlong(hSheet);
        // The part of the line in the window is drawn, in its middle and at its end.
        CTabDelimGridCtrl& raw = GridOf(sheet);
        // Looks at the middle half of the window. A paint that clipped the line away wrongly would
        // leave that part blank, while a row of x gives far more than 50 dark pixels.
        for (int code : {SB_PAGEDOWN, SB_BOTTOM}) {
            raw.SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
            EXPECT_GT(inkOfLongLine(0.25, 0.75), 50) << code;
        }
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(2, sheet.GetActiveIndex());
        Click(Item(hSheet, IDC_WZD_IMPORT_FIRST_ROW));
        // The same rule as for short cells, longest plus one: 4000000 gives 4000001, which is also
        // the start of the second column, and "German" gives 7.
        EXPECT_EQ("English:0+" + std::to_string(kLong + 1) + ";German:" + std::to_string(kLong + 1) + "+7;",
                  ColumnsText(sheet));
        scrollAlong(hSheet);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(4, sheet.GetActiveIndex());
        scrollAlong(hSheet);
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(Terms().empty());
}

// Both answers are tried on the same three lines. Yes keeps what was stored before the question,
// and No lets the import run on to its end.
TEST_F(ImportWizardTest, CancelWhileImportingPausesAndYesStopsAfterTheLineInHand)
{
    struct Case {
        int answer;
        const char* terms; // English terms stored afterwards
        const char* logged;
        bool done;
    };
    // The terms are joined in alphabetical order, so "three" stands before "two" although it comes
    // later in the file.
    const Case cases[] = {
        {IDYES, "one;", "Paused: ", false},
        {IDNO, "one;three;two;", "UnPaused: ", true},
    };
    for (const Case& c : cases) {
        // Without a fresh termbase the second case would also find the terms of the first.
        SwitchToFreshTermBase();
        const std::string path = File("lines.txt", "one\tein\r\ntwo\tzwei\r\nthree\tdrei\r\n");
        CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
        sheet.m_pDatabase = &Db();
        // Kept outside the hook because the summary control is gone once DoModal has returned.
        std::string log;
        uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
            Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
            Browse(hSheet, path);
            Press(hSheet, ID_WIZNEXT);
            Press(hSheet, ID_WIZNEXT);
            Press(hSheet, ID_WIZNEXT);
            SetColumn(hSheet, sheet, 1, "Term", "English (United States)");
            SetColumn(hSheet, sheet, 7, "Term", "German (Germany)");
            Press(hSheet, ID_WIZNEXT);
            Press(hSheet, ID_WIZNEXT);
            // The user's Cancel waits in the queue until the import lets
            // messages through after its first line.
            m_boxes.Clear();
            m_boxes.QueueAnswer(c.answer);
            ::PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0);
            // The whole import runs inside this press. The Cancel posted before it is handled on
            // the way, so the box and the summary can be checked straight after.
            Press(hSheet, ID_WIZFINISH);
            ASSERT_EQ(1u, m_boxes.Boxes().size());
            EXPECT_EQ("Do you wish to stop importing?", m_boxes.Boxes()[0].text);
            log = Text(Item(hSheet, IDC_WZD_IMPORT_SUMMARY));
            EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
            Press(hSheet, ID_WIZFINISH);
        });
        EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
        std::string terms;
        for (const auto& row : Query(Db(), "SELECT GDString FROM GDMain WHERE LCID = 1033 ORDER BY GDString"))
            terms += row[0] + ";";
        EXPECT_EQ(c.terms, terms);
        EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        // The success line has to be there after No and missing after Yes.
        EXPECT_EQ(c.done, log.find("Imported Successfully Completed") != std::string::npos) << log;
    }
}

TEST_F(ImportWizardTest, CancelWhileAnalysingAsksAndYesGivesTheFileChoiceBack)
{
    const std::string path = File("long.txt", "a\tb\r\nc\td\r\ne\tf\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        m_boxes.QueueAnswer(IDYES);
        // The Browse helper is not used, because the Cancel has to be posted while the file dialog
        // is still open, just before it is accepted.
        uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
            static_cast<QFileDialog*>(widget)->selectFile(QString::fromStdString(path));
            // Waits in the queue until the analysis lets messages through.
            ::PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0);
            static_cast<QDialog*>(widget)->accept();
        });
        // The click covers both the dialog and the analysis that follows, so the question has been
        // asked and answered when it returns.
        Click(Item(hSheet, IDC_WZD_IMPORT_BROWSE));
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        EXPECT_EQ("Do you wish to stop Analysing?", m_boxes.Boxes()[0].text);
        EXPECT_EQ("User Aborted Analysing!...", Text(Item(hSheet, IDC_WZD_IMPORT_LOAD_STATUS)));
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_WZD_IMPORT_BROWSE)));
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_WZD_IMPORT_FILE_TYPE)));
        EXPECT_FALSE(SheetButton(hSheet, ID_WIZNEXT));
        uitest::SaveScreenshot(hSheet, "import_wizard_analysis_stopped");
        // Idle again: Cancel now closes at once.
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // Still the one box from the analysis: the closing Cancel asked nothing.
    EXPECT_EQ(1u, m_boxes.Boxes().size());
}

TEST_F(ImportWizardTest, EveryDelimiterAndQualifierChoiceCutsTheColumnsAgain)
{
    const std::string path = File("cut.txt", "x;y,z;\"p;q\"\r\n1;2\r\n");
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    // Gives the labels alone. With the first row as names they are the cut pieces of the first
    // line, which is what the choices below change.
    const auto labels = [&sheet] {
        std::string text;
        for (const CTabDelimColumn& column : sheet.Settings().m_Columns) {
            CString label;
            UnicodeToMbcs(1252, column.m_strLabel, label);
            text += std::string(label) + "|";
        }
        return text;
    };
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        Browse(hSheet, path);
        // Another kind of file forgets the one chosen.
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Trados MultiTerm Terminology File Format (*.TXT)");
        // The path is cleared along with the format, so the file has to be browsed for again even
        // when the first type is chosen once more.
        EXPECT_EQ("", Text(Item(hSheet, IDC_WZD_IMPORT_PATH)));
        EXPECT_FALSE(SheetButton(hSheet, ID_WIZNEXT));
        Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
        Browse(hSheet, path);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        ASSERT_EQ(2, sheet.GetActiveIndex());
        // With the first row as names, the labels show how it was cut.
        Click(Item(hSheet, IDC_WZD_IMPORT_FIRST_ROW));
        // The line holds no tab, the delimiter at the start, so it stays one column.
        EXPECT_EQ("x;y,z;\"p;q\"|", labels());
        Click(Item(hSheet, IDC_WZD_IMPORT_SEMICOLON));
        // Without a qualifier the semicolon between the quotes cuts too, and the quotes stay in
        // the text.
        EXPECT_EQ("x|y,z|\"p|q\"|", labels());
        Choose(hSheet, IDC_WZD_IMPORT_QUALIFIER, "\"");
        // With the quote as qualifier, "p;q" is one cell, and the quotes themselves are taken off.
        EXPECT_EQ("x|y,z|p;q|", labels());
        Click(Item(hSheet, IDC_WZD_IMPORT_COMMA));
        // The comma replaces the semicolon as delimiter. One comma gives two cells, and the quotes
        // are removed although they stand in the middle of the second.
        EXPECT_EQ("x;y|z;p;q|", labels());
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_WZD_IMPORT_OTHER)));
        Click(Item(hSheet, IDC_WZD_IMPORT_OTHER_RADIO));
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_WZD_IMPORT_OTHER)));
        QTest::keyClicks(uitest::Widget(Item(hSheet, IDC_WZD_IMPORT_OTHER)), "zz");
        uitest::ProcessEvents();
        EXPECT_EQ("z", Text(Item(hSheet, IDC_WZD_IMPORT_OTHER))); // one character only
        // With z as delimiter the comma before it is ordinary text and ends the first cell.
        EXPECT_EQ("x;y,|;p;q|", labels());
        Click(Item(hSheet, IDC_WZD_IMPORT_FIRST_ROW));
        // The labels go back to numbered names while the cut into two columns remains.
        EXPECT_EQ("Field1|Field2|", labels());
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(Terms().empty());
}

TEST_F(ImportWizardTest, ABrokenOrVanishedFileIsReportedAndNothingIsWritten)
{
    // The first case fails while the file is being analysed. The second passes the analysis, and
    // its file disappears when the last page is already shown.
    struct Case {
        const char* name;
        std::string bytes;
        bool brokenAtAnalysis; // else the file goes before Finish
    };
    const Case cases[] = {
        // Cut off in the middle of a concept.
        {"cut.ZTX",
         "<?xml version = \"1.0\"?>\r\n<termbase>\r\n<configuration>\r\n<fields>\r\n</fields>\r\n"
         "</configuration>\r\n<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>court</term>\r\n",
         true},
        {"gone.ZTX",
         "<?xml version = \"1.0\"?>\r\n<termbase>\r\n<concept id =\"1\">\r\n<lang id=\"1033\">\r\n"
         "<entry id=\"1\">\r\n<term>court</term>\r\n</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n",
         false},
    };
    for (const Case& c : cases) {
        const std::string path = File(c.name, c.bytes);
        CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
        sheet.m_pDatabase = &Db();
        // The hook records which button it closed the wizard with, since the two cases end
        // differently.
        int result = 0;
        uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
            Browse(hSheet, path);
            if (c.brokenAtAnalysis) {
                // No way on; another file may be chosen.
                EXPECT_FALSE(SheetButton(hSheet, ID_WIZNEXT)) << c.name;
                EXPECT_TRUE(Enabled(Item(hSheet, IDC_WZD_IMPORT_BROWSE))) << c.name;
                EXPECT_EQ("INTERNAL ERROR OCCURED - IMPORT ABORTED", Text(Item(hSheet, IDC_WZD_IMPORT_LOAD_STATUS)));
                Press(hSheet, IDCANCEL);
                result = IDCANCEL;
                return;
            }
            Press(hSheet, ID_WIZNEXT);
            Press(hSheet, ID_WIZNEXT);
            // The path of this case leads from page 0 over the duplicate page to the last one.
            // Finish then has to read the file itself, as the import does not work from what the
            // analysis read.
            std::filesystem::remove(path);
            Press(hSheet, ID_WIZFINISH);
            EXPECT_NE(std::string::npos,
                      Text(Item(hSheet, IDC_WZD_IMPORT_SUMMARY)).find("INTERNAL ERROR OCCURED - IMPORT ABORTED"))
                << c.name;
            EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
            Press(hSheet, ID_WIZFINISH);
            result = ID_WIZFINISH;
        });
        // EXPECT_EQ takes its arguments by reference, so the comparison sees the value the hook
        // stored in result while DoModal was running.
        EXPECT_EQ(result, sheet.DoModal()) << c.name;
        EXPECT_TRUE(Terms().empty()) << c.name;
        // The next concept number is still 1: the failed import has not used one up.
        EXPECT_EQ("1", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]) << c.name;
    }
}

TEST_F(ImportWizardTest, TheDuplicateChoiceDecidesWhetherAStoredTermIsOverwritten)
{
    struct Case {
        int radio;
        int answer; // of the question, 0 when none is asked
        const char* stored;
    };
    // The stored "Court" and the imported "court" differ in case alone and still count as
    // duplicates, so the spelling found afterwards tells which of the two won.
    const Case cases[] = {
        {IDC_WZD_IMPORT_PROMPT, IDC_DUPLICATE_OVERWRITE, "court"},
        {IDC_WZD_IMPORT_PROMPT, IDC_DUPLICATE_PRESERVE, "Court"},
        {IDC_WZD_IMPORT_OVERWRITE, 0, "court"},
        {IDC_WZD_IMPORT_PRESERVE, 0, "Court"},
    };
    for (const Case& c : cases) {
        SwitchToFreshTermBase();
        AddTerm(1, 1033, 1, "Court");
        // The term was put in directly as concept 1, so the counter is moved past it to keep the
        // import from giving out that number again.
        Exec("UPDATE GDSettings SET NextConceptID = 2");
        const std::string text = File("dup.txt", "court\r\n");
        CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION);
        sheet.m_pDatabase = &Db();
        bool asked = false;
        uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
            Choose(hSheet, IDC_WZD_IMPORT_FILE_TYPE, "Text Delimited File Format (*.TXT)");
            Browse(hSheet, text);
            Press(hSheet, ID_WIZNEXT);
            Press(hSheet, ID_WIZNEXT);
            Press(hSheet, ID_WIZNEXT);
            SetColumn(hSheet, sheet, 1, "Term", "English (United States)");
            Press(hSheet, ID_WIZNEXT);
            Click(Item(hSheet, c.radio));
            Press(hSheet, ID_WIZNEXT);
            // Registered before Finish, because the question is asked in the middle of the import.
            // In the cases with a fixed choice no hook waits, as no question is expected.
            if (c.answer != 0)
                uitest::WhenWindowShows("Duplicate Response", [&](HWND hDlg) {
                    asked = true;
                    Click(::GetDlgItem(hDlg, c.answer));
                });
            Press(hSheet, ID_WIZFINISH);
            Press(hSheet, ID_WIZFINISH);
        });
        EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
        // Fails both when an expected question did not come and when the flag was set in a case
        // without one.
        EXPECT_EQ(c.answer != 0, asked) << c.radio;
        // A single row means that the duplicate was merged into the stored concept: overwriting
        // changes its text, and no second concept is added.
        EXPECT_EQ((Rows{{"1", "1033", c.stored}}), Terms()) << c.radio;
    }
}

} // namespace
