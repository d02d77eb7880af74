// The MultiTerm backup import sheet and the Legacy language dialog, driven
// as a user would: typing, clicking list items and buttons, answering the
// questions; the import then runs on a fresh termbase.
#include "convert_pages.h"
#include "tbconvert_ids.h"
#include "tbx_fixture.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"
#include "afxui/controls.h"
#include "termbase/exchange/importrow.h"
#include "termbase/exchange/termbaseconvert.h"
#include "termbase/tblanguages.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each driver is registered under this caption, so it has to equal the sheet's title to the letter
// for the callback to run.
const char* const kCaption = "Import Trados file Wizard";

// FromHandlePermanent looks only at windows that already have a lasting C++ object and makes no
// temporary wrapper, so the result is the very sheet that runs. The cast gives null for another
// kind of window.
CPropertySheet* Sheet(HWND hSheet)
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
}

// Looks on the active page, not on the sheet, so the same call finds different controls before and
// after a page turn. An id that belongs to another page is not found.
HWND Item(HWND hSheet, int id)
{
    return ::GetDlgItem(Sheet(hSheet)->GetActivePage()->m_hWnd, id);
}

// Sends a real mouse click to the widget behind the window. Handling the events before returning
// lets the next check see the click's effects.
void Click(HWND hWnd)
{
    QTest::mouseClick(uitest::Widget(hWnd), Qt::LeftButton);
    uitest::ProcessEvents();
}

// For Next, Back, Finish and Cancel, which are children of the sheet itself and would not be found
// by Item.
void Press(HWND hSheet, int id)
{
    Click(::GetDlgItem(hSheet, id));
}

bool Enabled(HWND hWnd)
{
    return ::IsWindowEnabled(hWnd) != FALSE;
}

// IsWindowVisible also asks the parents: a button counts as shown only while the sheet around it
// is visible too.
bool Shown(HWND hSheet, int id)
{
    return ::IsWindowVisible(::GetDlgItem(hSheet, id)) != FALSE;
}

// Replaces the whole text by key strokes, so the page gets the same change notices as from a user.
// A failed ASSERT leaves only this helper; the calling test goes on.
void Type(HWND hSheet, int id, const std::string& text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::Widget(Item(hSheet, id)));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    // Selecting all and deleting first makes the result independent of what the box held; with an
    // empty text the box ends up empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
    uitest::ProcessEvents();
}

// Gives null when the id is not a list box of the active page. The callers use the result
// unchecked, so the right page has to be up before they are called.
QListWidget* ListWidget(HWND hSheet, int id)
{
    return qobject_cast<QListWidget*>(uitest::Widget(Item(hSheet, id)));
}

// Returns the lines from top to bottom. The tests compare the whole vector, so they check the
// order as well as the content.
std::vector<std::string> Lines(HWND hSheet, int id)
{
    std::vector<std::string> lines;
    QListWidget* list = ListWidget(hSheet, id);
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

// Clicks the line with that text; fails the test when there is none.
void ClickLine(HWND hSheet, int id, const std::string& text)
{
    QListWidget* list = ListWidget(hSheet, id);
    // The match is on the whole text: asking for "Note" must not find "Notes on usage".
    const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    // The rectangle below is in viewport coordinates. For a line scrolled out of sight it would
    // lie outside the viewport, and the click would miss.
    list->scrollToItem(found[0]);
    // An item view takes its mouse events on the viewport, not on the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    uitest::ProcessEvents();
}

// Qt keeps the current item apart from the selection, so a current line that is not highlighted
// counts as none. An empty string therefore means that no line is current or that the current one
// is not selected.
std::string Selected(HWND hSheet, int id)
{
    QListWidgetItem* item = ListWidget(hSheet, id)->currentItem();
    return item != nullptr && item->isSelected() ? item->text().toStdString() : "";
}

// Joins the fresh termbase of the base fixture, reached through Db(), with the capture of message
// boxes. Questions are answered from a queue, and their texts are kept for the checks.
class BackupImportWizardTest : public tbx_test::ExchangeTest {
protected:
    std::string WriteBackup(const std::string& text)
    {
        const std::string path = tbx_test::FreshPath("backup.txt");
        tbx_test::WriteFile(path, text);
        return path;
    }

    // Types the path, analyses, and answers Yes to the question of Next.
    void AnalyseAndGoOn(HWND hSheet, const std::string& path)
    {
        Type(hSheet, IDC_TRADOS_PATH, path);
        Click(Item(hSheet, IDC_TRADOS_ANALYSE));
        // The answer has to wait in the queue before Next is pressed, because the question comes
        // up while the click is being handled.
        m_boxes.QueueAnswer(IDYES);
        Press(hSheet, ID_WIZNEXT);
    }

    // Boxes() holds the boxes in the order they came up, so an index or back() picks out one
    // question.
    CMessageBoxCapture m_boxes;
};

// The leading "**" closes an entry with nothing in it, so the file holds one empty and two real
// entries. Subject stands above the first language and belongs to the whole entry; "Notes on
// usage" follows English and Note follows German, so they belong to those languages. The Note of
// the first real entry is empty on purpose, to give the substitution rule something to fill.
const char kBackup[] = "**\r\n"
                       "<Entry Number>1\r\n"
                       "<Subject>Law\r\n"
                       "<English>court\r\n"
                       "<Notes on usage>formal\r\n"
                       "<German>Gericht\r\n"
                       "<Note>\r\n"
                       "**\r\n"
                       "<English>house\r\n"
                       "<German>Haus\r\n"
                       "<Note>a building\r\n";

} // namespace

// Goes through both pages in one run: names and types on page 0, a substitution rule on page 1,
// then Finish. The choices made on the way are afterwards read back from the termbase tables.
TEST_F(BackupImportWizardTest, UserClassesNamesSetsARuleAndImports)
{
    const std::string path = WriteBackup(kBackup);
    int result = 0;
    // The driver is registered before the import is called, because that call returns only when
    // the sheet has closed. The lambda runs while the sheet is open.
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        // Nothing to do before a path is given; Finish is never usable here.
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_TRADOS_ANALYSE)));
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_TRADOS_FIELDS_FOUND)));
        EXPECT_TRUE(Shown(hSheet, ID_WIZNEXT) && Shown(hSheet, ID_WIZFINISH));
        // Next is shown but locked until an analysis has found something to go on with.
        EXPECT_FALSE(Enabled(::GetDlgItem(hSheet, ID_WIZNEXT)));
        EXPECT_FALSE(Enabled(::GetDlgItem(hSheet, ID_WIZFINISH)));
        Type(hSheet, IDC_TRADOS_PATH, path);
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_TRADOS_ANALYSE)));
        // A typed path unlocks only the Analyse button; the lists stay locked until the file has
        // been analysed.
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_TRADOS_LANGUAGES_FOUND)));
        Click(Item(hSheet, IDC_TRADOS_ANALYSE));

        // "Notes on usage" reads as a language (its word "on" is in
        // Lebanon); the user moves it back to the fields.
        EXPECT_EQ((std::vector<std::string>{"Subject", "Note"}), Lines(hSheet, IDC_TRADOS_FIELDS_FOUND));
        // Names come in the order of their first appearance in the file and once each, though
        // English and German occur in two entries. Entry Number is in neither list.
        EXPECT_EQ((std::vector<std::string>{"English", "Notes on usage", "German"}),
            Lines(hSheet, IDC_TRADOS_LANGUAGES_FOUND));
        EXPECT_TRUE(Enabled(::GetDlgItem(hSheet, ID_WIZNEXT)));
        EXPECT_FALSE(Enabled(::GetDlgItem(hSheet, ID_WIZFINISH)));
        // Moving needs a chosen line, and the analysis leaves none chosen among the languages.
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_TRADOS_LANGUAGE_TO_FIELD)));
        ClickLine(hSheet, IDC_TRADOS_LANGUAGES_FOUND, "Notes on usage");
        EXPECT_EQ("Arabic (Lebanon)", Selected(hSheet, IDC_TRADOS_MATCHING_LANGUAGE));
        Click(Item(hSheet, IDC_TRADOS_LANGUAGE_TO_FIELD));
        // The moved name goes to the end of the fields, not to its place in the file.
        EXPECT_EQ(
            (std::vector<std::string>{"Subject", "Note", "Notes on usage"}), Lines(hSheet, IDC_TRADOS_FIELDS_FOUND));
        // The moved line is selected in its new list and starts as a text field, while the
        // language list moves on to the line that followed it, here German.
        EXPECT_EQ("Notes on usage", Selected(hSheet, IDC_TRADOS_FIELDS_FOUND));
        EXPECT_EQ("Text Field", Selected(hSheet, IDC_TRADOS_FIELD_TYPE));
        EXPECT_EQ("German", Selected(hSheet, IDC_TRADOS_LANGUAGES_FOUND));
        EXPECT_EQ("German (Germany)", Selected(hSheet, IDC_TRADOS_MATCHING_LANGUAGE));

        // Subject becomes a pick list; English stays English (United States).
        ClickLine(hSheet, IDC_TRADOS_FIELDS_FOUND, "Subject");
        // The type goes to the field selected at that moment, so Subject has to be clicked first.
        // This choice comes back below as FieldType 1.
        ClickLine(hSheet, IDC_TRADOS_FIELD_TYPE, "Attribute Field");
        ClickLine(hSheet, IDC_TRADOS_LANGUAGES_FOUND, "English");
        // A bare "English" in the file is matched to one regional language, LCID 1033 in the
        // tables below.
        EXPECT_EQ("English (United States)", Selected(hSheet, IDC_TRADOS_MATCHING_LANGUAGE));
        uitest::SaveScreenshot(hSheet, "backup_import_names");

        // Saying No to the question keeps the page and creates nothing.
        m_boxes.QueueAnswer(IDNO);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(0, Sheet(hSheet)->GetActiveIndex());
        // Read while the sheet is still open: the fields must not be written before the question
        // has been answered with Yes.
        EXPECT_TRUE(tbx_test::Query(Db(), "SELECT FieldName FROM GDFields").empty());
        m_boxes.QueueAnswer(IDYES);
        Press(hSheet, ID_WIZNEXT);
        ASSERT_EQ(1, Sheet(hSheet)->GetActiveIndex());
        // One question for each press of Next, the refused one and the accepted one, and no other
        // box in between.
        ASSERT_EQ(2u, m_boxes.Boxes().size());
        EXPECT_EQ("This will permanently create the fields in the database, do you want to continue?",
            m_boxes.Boxes()[1].text);

        // Substitutions: a replacement for German notes left empty.
        EXPECT_EQ((std::vector<std::string>{"English (United States) Term", "English (United States) Subject",
                      "English (United States) Note", "English (United States) Notes on usage", "German (Germany) Term",
                      "German (Germany) Subject", "German (Germany) Note", "German (Germany) Notes on usage"}),
            Lines(hSheet, IDC_SUBS_IMPORT_FIELDS));
        // Finish is usable as soon as the second page is up; rules are optional.
        EXPECT_TRUE(Enabled(::GetDlgItem(hSheet, ID_WIZFINISH)));
        ClickLine(hSheet, IDC_SUBS_IMPORT_FIELDS, "German (Germany) Note");
        Click(Item(hSheet, IDC_SUBS_WHEN_EMPTY));
        // A column and the kind of rule are chosen, but Add still waits for the replacement text.
        // The compare box stays locked, since a rule for empty values has nothing to compare with.
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_SUBS_ADD)));
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_SUBS_COMPARE)));
        Type(hSheet, IDC_SUBS_REPLACE, "none given");
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_SUBS_ADD)));
        Click(Item(hSheet, IDC_SUBS_ADD));
        EXPECT_EQ((std::vector<std::string>{"When German (Germany) Note Is Empty Substitute none given"}),
            Lines(hSheet, IDC_SUBS_LIST));
        // Two languages with a term and three fields each make 2 x 4 = 8 columns. The one that got
        // the rule leaves this list, so 7 remain and a column cannot be given a second rule.
        EXPECT_EQ(7u, Lines(hSheet, IDC_SUBS_IMPORT_FIELDS).size());
        EXPECT_EQ("", Selected(hSheet, IDC_SUBS_IMPORT_FIELDS));
        // Without a selected column Add is locked again.
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_SUBS_ADD)));
        uitest::SaveScreenshot(hSheet, "backup_import_substitutions");
        Press(hSheet, ID_WIZFINISH);
    });
    // Returns the id of the button that closed the sheet, after the driver above has run to its
    // end.
    result = DoMultiTermBackupImport(NULL);
    EXPECT_EQ(ID_WIZFINISH, result);

    using tbx_test::Rows;
    // Type 1 is the attribute field chosen for Subject; the other two kept the text type 0. The
    // ids follow the order of the field list, with the moved name last.
    EXPECT_EQ((Rows{{"Subject", "1"}, {"Note", "0"}, {"Notes on usage", "0"}}),
        tbx_test::Query(Db(), "SELECT FieldName, FieldType FROM GDFields ORDER BY FieldID"));
    // Each language is stored with the name it has in the file. "Notes on usage" is missing here
    // because it was moved to the fields before Next.
    EXPECT_EQ((Rows{{"1033", "English"}, {"1031", "German"}}),
        tbx_test::Query(Db(), "SELECT LCID, ImportLang FROM GDTradosImportLangs"));
    // The file's first, empty entry takes no concept.
    EXPECT_EQ((Rows{{"1", "1031", "Gericht"}, {"1", "1033", "court"}, {"2", "1031", "Haus"}, {"2", "1033", "house"}}),
        tbx_test::Query(Db(), "SELECT ConceptID, LCID, GDString FROM GDMain ORDER BY ConceptID, LCID"));
    // The rule fills only the empty German note of concept 1. The note "a building" of concept 2
    // is kept, and English gets no Note row, because the rule belongs to the German column alone.
    EXPECT_EQ((Rows{{"1", "1031", "Note", "none given"}, {"1", "1033", "Notes on usage", "formal"},
                  {"2", "1031", "Note", "a building"}}),
        tbx_test::Query(Db(),
            "SELECT t.ConceptID, t.LCID, f.FieldName, t.TextValue FROM GDTextValues t "
            "INNER JOIN GDFields f ON f.FieldID = t.FieldID ORDER BY t.ConceptID, t.LCID"));
    // Subject stood above the languages, so "Law" is stored for both languages of concept 1.
    // Concept 2 has no subject and no row. The value is kept as an id, which takes the field and
    // value ids together to look up.
    EXPECT_EQ((Rows{{"1", "1031", "Law"}, {"1", "1033", "Law"}}),
        tbx_test::Query(Db(),
            "SELECT v.ConceptID, v.LCID, a.AttributeValue FROM GDAttributeValues v INNER JOIN "
            "GDAttributes a ON a.FieldID = v.FieldID AND a.ValueID = v.ValueID "
            "ORDER BY v.ConceptID, v.LCID"));
}

// Follows one rule from being added to being removed, in the lists and in the column object behind
// them, and then checks that going back and forward starts without rules.
TEST_F(BackupImportWizardTest, RulesNeedTheirTextsAndARemovedOneGoesToTheEnd)
{
    const std::string path = WriteBackup("<English>court\r\n<Note>x\r\n");
    // Set by the driver and used only inside it, while the sheet exists; the sheet is gone when
    // the import call returns.
    CTradosImportDlg* pSheet = nullptr;
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        pSheet = dynamic_cast<CTradosImportDlg*>(Sheet(hSheet));
        AnalyseAndGoOn(hSheet, path);
        ASSERT_EQ(1, pSheet->GetActiveIndex());
        ClickLine(hSheet, IDC_SUBS_IMPORT_FIELDS, "English (United States) Term");
        Click(Item(hSheet, IDC_SUBS_WHEN_EQUAL));
        EXPECT_TRUE(Enabled(Item(hSheet, IDC_SUBS_COMPARE)));
        Type(hSheet, IDC_SUBS_REPLACE, "tribunal");
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_SUBS_ADD))) << "an equal rule needs its compare text";
        Type(hSheet, IDC_SUBS_COMPARE, "court");
        Click(Item(hSheet, IDC_SUBS_ADD));
        // The column is owned by the sheet's backup object and this is only a borrowed pointer.
        // Next builds new columns, so it must not be used after the Back and Next further down.
        // Index 0 is the term, as in the list.
        CImportColumn* pTerm = pSheet->m_Backup.m_Columns[0].get();
        EXPECT_EQ(IMPORT_RULE_WHEN_EQUAL, pTerm->m_nRuleKind);
        EXPECT_EQ(0, pTerm->m_strCompare.Compare(u"court"));
        EXPECT_EQ((std::vector<std::string>{"When English (United States) Term Equals court Substitute tribunal"}),
            Lines(hSheet, IDC_SUBS_LIST));
        // A new rule is not selected by itself, so Remove stays locked until its line is clicked.
        EXPECT_FALSE(Enabled(Item(hSheet, IDC_SUBS_REMOVE)));

        // Removed: the rule is gone and the column's line is last.
        ClickLine(hSheet, IDC_SUBS_LIST, "When English (United States) Term Equals court Substitute tribunal");
        Click(Item(hSheet, IDC_SUBS_REMOVE));
        // Removing has to clear the rule in the column itself, not only its line in the list, or
        // the import would still apply it.
        EXPECT_EQ(IMPORT_RULE_NONE, pTerm->m_nRuleKind);
        EXPECT_TRUE(pTerm->m_strReplacement.IsEmpty());
        // Term was the first line before its rule was added; now it comes after Note.
        EXPECT_EQ((std::vector<std::string>{"English (United States) Note", "English (United States) Term"}),
            Lines(hSheet, IDC_SUBS_IMPORT_FIELDS));

        // A rule set, then Back and Next: new columns, no rules listed.
        ClickLine(hSheet, IDC_SUBS_IMPORT_FIELDS, "English (United States) Note");
        // Add works here without typing again: the kind of rule and the texts are still set on the
        // page.
        Click(Item(hSheet, IDC_SUBS_ADD));
        EXPECT_EQ(1u, Lines(hSheet, IDC_SUBS_LIST).size());
        Press(hSheet, ID_WIZBACK);
        // The question comes with every Next from the first page, so a second answer is needed.
        m_boxes.QueueAnswer(IDYES);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_TRUE(Lines(hSheet, IDC_SUBS_LIST).empty());
        // Both columns are offered again, including Note, which had a rule before Back.
        EXPECT_EQ(2u, Lines(hSheet, IDC_SUBS_IMPORT_FIELDS).size());
        for (const auto& column : pSheet->m_Backup.m_Columns)
            EXPECT_EQ(IMPORT_RULE_NONE, column->m_nRuleKind);
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, DoMultiTermBackupImport(NULL));
    // Cancel imports nothing; the fields that Next made stay.
    EXPECT_TRUE(tbx_test::Query(Db(), "SELECT ConceptID FROM GDMain").empty());
    // Next was accepted twice in this run, yet there is one row: a field that exists already is
    // not created again.
    EXPECT_EQ((tbx_test::Rows{{"Note"}}), tbx_test::Query(Db(), "SELECT FieldName FROM GDFields"));
}

// Entry Number and Created By are not offered as fields, so the analysis of this file finds
// nothing to import and the sheet stays on its first page.
TEST_F(BackupImportWizardTest, AFileOfSystemFieldsOnlyNeverReachesTheImport)
{
    const std::string path = WriteBackup("**\r\n<Entry Number>1\r\n<Created By>anna\r\n**\r\n");
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        AnalyseAndGoOn(hSheet, path);
        EXPECT_TRUE(Lines(hSheet, IDC_TRADOS_FIELDS_FOUND).empty());
        EXPECT_TRUE(Lines(hSheet, IDC_TRADOS_LANGUAGES_FOUND).empty());
        // The Yes queued by the helper does not help: without a language the second page is not
        // reached.
        EXPECT_EQ(0, Sheet(hSheet)->GetActiveIndex());
        // A missing file is reported and changes nothing.
        Type(hSheet, IDC_TRADOS_PATH, path + ".gone");
        Click(Item(hSheet, IDC_TRADOS_ANALYSE));
        // The last box is the report about the missing file, and it names the path.
        EXPECT_NE(std::string::npos, m_boxes.Boxes().back().text.find(".gone"));
        EXPECT_FALSE(Enabled(::GetDlgItem(hSheet, ID_WIZNEXT)));
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, DoMultiTermBackupImport(NULL));
    EXPECT_TRUE(tbx_test::Query(Db(), "SELECT LCID FROM GDTradosImportLangs").empty());
}

// The dialog gets a source and a target LCID; -1 as the target means that there is no proposal.
TEST_F(BackupImportWizardTest, LegacyLanguageDialogProposesThePairAndGivesTheChoice)
{
    CLegacyLanguageDlg dialog(1031, -1, NULL);
    uitest::WhenWindowShows("Confirm Languages in Legacy Terminology Database", [&](HWND hDialog) {
        char text[256] = "";
        ::GetWindowTextA(::GetDlgItem(hDialog, IDC_LEGACY_SOURCE), text, sizeof text);
        EXPECT_STREQ("German (Germany)", text);
        ::GetWindowTextA(::GetDlgItem(hDialog, IDC_LEGACY_TARGET), text, sizeof text);
        EXPECT_STREQ("Afrikaans", text) << "no proposal shows the first language";
        ::SendMessageA(::GetDlgItem(hDialog, IDC_LEGACY_TARGET), CB_SETCURSEL, 1, 0);
        uitest::SaveScreenshot(hDialog, "legacy_languages");
        // CB_SETCURSEL sends no selection notice to the parent, so the dialog has to read the box
        // itself for the new choice to count.
        Click(::GetDlgItem(hDialog, IDOK));
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(1031, dialog.m_nSourceLCID);
    // 1052 belongs to the second line, index 1; the line at index 0 was Afrikaans, shown before
    // the change.
    EXPECT_EQ(1052, dialog.m_nTargetLCID);
}

// The counterpart of the first test: a name is moved from the fields to the languages, where no
// language matches its text.
TEST_F(BackupImportWizardTest, AFieldMovedToTheLanguagesTakesTheFirstMatchingLanguageUntilAnalysedAgain)
{
    const std::string path = WriteBackup("<English>court\r\n<Glossary>g\r\n<Source>s\r\n");
    std::string firstLanguage;
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Type(hSheet, IDC_TRADOS_PATH, path);
        Click(Item(hSheet, IDC_TRADOS_ANALYSE));
        // Read from the list instead of written into the test, so that the test does not depend on
        // which language comes first.
        firstLanguage = ListWidget(hSheet, IDC_TRADOS_MATCHING_LANGUAGE)->item(0)->text().toStdString();
        // Kept as a lambda because the move is made twice: the second analysis undoes the first
        // one.
        auto moveGlossary = [&] {
            ClickLine(hSheet, IDC_TRADOS_FIELDS_FOUND, "Glossary");
            Click(Item(hSheet, IDC_TRADOS_FIELD_TO_LANGUAGE));
        };
        moveGlossary();
        EXPECT_EQ((std::vector<std::string>{"English", "Glossary"}), Lines(hSheet, IDC_TRADOS_LANGUAGES_FOUND));
        EXPECT_EQ("Glossary", Selected(hSheet, IDC_TRADOS_LANGUAGES_FOUND));
        EXPECT_EQ(firstLanguage, Selected(hSheet, IDC_TRADOS_MATCHING_LANGUAGE));
        EXPECT_EQ("Source", Selected(hSheet, IDC_TRADOS_FIELDS_FOUND)) << "the following field is chosen";

        // Analysing again shows what the analyses found; the move is gone.
        Click(Item(hSheet, IDC_TRADOS_ANALYSE));
        // Both lists are filled anew in the order of the file, so Glossary is back before Source.
        EXPECT_EQ((std::vector<std::string>{"Glossary", "Source"}), Lines(hSheet, IDC_TRADOS_FIELDS_FOUND));
        EXPECT_EQ((std::vector<std::string>{"English"}), Lines(hSheet, IDC_TRADOS_LANGUAGES_FOUND));

        moveGlossary();
        m_boxes.QueueAnswer(IDYES);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(1, Sheet(hSheet)->GetActiveIndex());
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, DoMultiTermBackupImport(NULL));
    // Turns the remembered name into the LCID that the table should hold.
    const std::string firstLCID = std::to_string(GetLCIDFromLanguageName(firstLanguage.c_str(), TRUE));
    EXPECT_EQ((tbx_test::Rows{{"1033", "English"}, {firstLCID, "Glossary"}}),
        tbx_test::Query(Db(), "SELECT LCID, ImportLang FROM GDTradosImportLangs"));
    // Glossary was created as a language only; Source is the one name left among the fields.
    EXPECT_EQ((tbx_test::Rows{{"Source"}}), tbx_test::Query(Db(), "SELECT FieldName FROM GDFields"));
}

// Runs the import class directly, without the sheet, so that the bar can be read when the run has
// ended.
TEST_F(BackupImportWizardTest, ProgressWindowFollowsTheImportThroughTheFile)
{
    CMultiTermBackup backup;
    ASSERT_EQ(BACKUP_MAP_DONE, backup.BuildLanguageMap(&Db(), {{"English", 1033}}, {}));
    std::string file;
    // Entries 0 to 9 take 21 bytes each and 10 to 49 take 22, separator included: 210 + 880 = 1090
    // bytes in all.
    for (int i = 0; i < 50; ++i)
        file += "<English>term " + std::to_string(i) + "\r\n**\r\n";
    backup.m_strPath = WriteBackup(file).c_str();
    CBackupProgressDlg progress;
    // The window is created without a modal loop, because the import has to run on this same
    // thread while it is open.
    ASSERT_TRUE(progress.Create(NULL));
    char caption[64] = "";
    ::GetWindowTextA(progress.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ("Importing", caption);
    ASSERT_EQ(1, backup.RunImport(&Db(), &progress));
    HWND bar = ::GetDlgItem(progress.m_hWnd, IDC_TBC_IMPORT_PROGRESS);
    // The last line is "**" with its line end, 4 bytes long. The bar stands at the start of that
    // line: 1090 - 4 = 1086.
    EXPECT_EQ(static_cast<LRESULT>(file.size()) - 4, ::SendMessageA(bar, PBM_GETPOS, 0, 0))
        << "at the last entry's line";
    uitest::ProcessEvents();
    uitest::SaveScreenshot(progress.m_hWnd, "backup_import_progress");
    // One row for each term; the separator at the very end of the file adds no further entry.
    EXPECT_EQ((tbx_test::Rows{{"50"}}), tbx_test::Query(Db(), "SELECT COUNT(*) FROM GDMain"));
}

TEST_F(BackupImportWizardTest, WithoutAnOpenTermbaseTheSheetIsNotShown)
{
    // The session has to be closed before the call. No driver is registered, since a refusal must
    // come before any sheet opens.
    m_session.Close();
    EXPECT_EQ(IDCANCEL, DoMultiTermBackupImport(NULL));
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("Please open a terminology database", m_boxes.Boxes()[0].text);
}
