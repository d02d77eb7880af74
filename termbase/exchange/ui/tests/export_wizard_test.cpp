// The export wizard driven as a user would: through its pages with Back,
// Next and Finish, running the real export on a small termbase.
#include "export_pages.h"
#include "export_wizard_ids.h"
#include "tbx_fixture.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"
#include "afxui/controls.h"
#include "afxui/commctrls.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/tbfilters.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* const kCaption = "Quon TermBase Export Wizard!";

// Casts the lasting object of the window, so page indexes are read from the running sheet; another
// kind of window gives null.
CPropertySheet* Sheet(HWND hSheet)
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
}

// Searches the page that is up at the moment of the call. A handle needed across a page turn has
// to be fetched while its own page is active.
HWND Item(HWND hSheet, int id)
{
    return ::GetDlgItem(Sheet(hSheet)->GetActivePage()->m_hWnd, id);
}

// The events are handled before returning, so a page turn caused by the click is complete when the
// next line runs.
void Click(HWND hWnd)
{
    QTest::mouseClick(uitest::Widget(hWnd), Qt::LeftButton);
    uitest::ProcessEvents();
}

void Press(HWND hSheet, int id)
{
    Click(::GetDlgItem(hSheet, id));
}

// Takes an id on the sheet, so it serves the wizard buttons and not the controls of a page.
bool Enabled(HWND hSheet, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(hSheet, id)) != FALSE;
}

// The buffer is large because the log box is read through this too; text beyond 4095 bytes would
// be cut.
std::string Text(HWND hWnd)
{
    char text[4096] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Clears the box with a key stroke before typing, so a path left there from an earlier visit does
// not mix with the new one.
void Type(HWND hSheet, int id, const std::string& text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::Widget(Item(hSheet, id)));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
    uitest::ProcessEvents();
}

// The tree belongs to the languages page, so this may be called only while that page is active.
CTreeCtrl* Tree(HWND hSheet)
{
    return static_cast<CTreeCtrl*>(CWnd::FromHandle(Item(hSheet, IDC_WZD_EXPORT_LANG_TREE)));
}

// "English: Term, Note, Domain; German: ..." with "*" before marked items.
std::string TreeText(CTreeCtrl* tree)
{
    // Fields are set apart by blanks. With English, its Note and its Term marked, the first part
    // reads "*English (United States): *Note Domain *Term;".
    std::string text;
    for (HTREEITEM lang = tree->GetRootItem(); lang != NULL; lang = tree->GetNextSiblingItem(lang)) {
        text += std::string(tree->GetCheck(lang) ? "*" : "") + static_cast<LPCSTR>(tree->GetItemText(lang)) + ":";
        for (HTREEITEM field = tree->GetChildItem(lang); field != NULL; field = tree->GetNextSiblingItem(field))
            text += std::string(" ") + (tree->GetCheck(field) ? "*" : "") +
                    static_cast<LPCSTR>(tree->GetItemText(field));
        text += ";";
    }
    return text;
}

// The worker's posted messages wait in the window queue, which the
// sheet's own loop would empty.
void PumpMessages()
{
    // PeekMessage does not wait: the loop ends as soon as the queue is empty, so this can be
    // called again and again while a worker runs.
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A result of -2 means that the run has not ended yet. After 1000 rounds the wait gives up, so a
// worker that hangs makes the following checks fail instead of blocking the test.
void WaitForEnd(CWzdExportFinishedPage& page)
{
    for (int i = 0; i < 1000 && page.m_nResult == -2; ++i) {
        // Both queues have to be served: Qt's events here, and the worker's posted messages in the
        // line below.
        uitest::ProcessEvents(10);
        PumpMessages();
    }
}

class ExportWizardTest : public tbx_test::ExchangeTest {
protected:
    // The stem has no extension, because adding one is the wizard's own job and part of what is
    // tested.
    std::string OutputStem(const char* name) { return tbx_test::FreshPath(name); }
    CMessageBoxCapture m_boxes;
};

// The full walk with the default format. Only what is marked in the tree may reach the file, and
// the same sheet button first starts the run and then closes the wizard.
TEST_F(ExportWizardTest, WalksAllPagesAndExportsTheMarkedLanguagesToOwnXml)
{
    FillSample();
    const std::string stem = OutputStem("walk");
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION);
    // The pages read languages and fields from this termbase, so it is set before DoModal opens
    // the sheet.
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        // Format page: own XML chosen, the termbase named, no way back.
        EXPECT_EQ(BST_CHECKED, ::SendMessageA(Item(hSheet, IDC_WZD_EXPORT_ZTX), BM_GETCHECK, 0, 0));
        EXPECT_EQ(m_path, Text(Item(hSheet, IDC_WZD_EXPORT_TERMBASE)));
        EXPECT_FALSE(Enabled(hSheet, ID_WIZBACK));
        uitest::SaveScreenshot(hSheet, "export_wizard_format");
        Press(hSheet, ID_WIZNEXT);

        // File page: Next only with a path; the extension is added, and the
        // probe file does not stay behind.
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_FALSE(Enabled(hSheet, ID_WIZNEXT));
        Type(hSheet, IDC_WZD_EXPORT_PATH, stem);
        EXPECT_TRUE(Enabled(hSheet, ID_WIZNEXT));
        uitest::SaveScreenshot(hSheet, "export_wizard_file");
        Press(hSheet, ID_WIZNEXT);
        // The path was completed when the page was left; the extension belongs to the format
        // chosen on the first page.
        EXPECT_EQ(stem + ".ZTX", std::string(sheet.m_SavePage.m_strPath));
        EXPECT_FALSE(std::filesystem::exists(stem + ".ZTX"));

        // Filter page.
        EXPECT_EQ(2, sheet.GetActiveIndex());
        HWND combo = Item(hSheet, IDC_WZD_EXPORT_FILTERS);
        // No view is given to this sheet, so there are no saved filters and the box has just its
        // fixed first line.
        EXPECT_EQ(1, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ("NO FILTER", Text(combo));
        uitest::SaveScreenshot(hSheet, "export_wizard_filter");
        Press(hSheet, ID_WIZNEXT);

        // Languages page: languages in reverse query order, "Term" last;
        // nothing marked keeps the user here.
        EXPECT_EQ(3, sheet.GetActiveIndex());
        CTreeCtrl* tree = Tree(hSheet);
        EXPECT_EQ("English (United States): Note Domain Term;German (Germany): Note Domain Term;", TreeText(tree));
        Press(hSheet, ID_WIZNEXT);
        // With nothing marked, the page refuses Next and says why, in the only box of this walk.
        EXPECT_EQ(3, sheet.GetActiveIndex());
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        EXPECT_EQ("You have not selected any languages, Please do so to continue", m_boxes.Boxes()[0].text);
        // Select All twice clears everything again.
        Click(Item(hSheet, IDC_WZD_EXPORT_SELECT_ALL));
        // The button works as a switch: the first click marks everything, the second takes all
        // marks away.
        Click(Item(hSheet, IDC_WZD_EXPORT_SELECT_ALL));
        EXPECT_EQ("English (United States): Note Domain Term;German (Germany): Note Domain Term;", TreeText(tree));
        // English with its term and note; German's marked field alone exports nothing.
        HTREEITEM english = tree->GetRootItem();
        HTREEITEM german = tree->GetNextSiblingItem(english);
        // Marking a language here does not stand for its fields, so each field wanted is marked on
        // its own.
        tree->SetCheck(english);
        tree->SetCheck(tree->GetChildItem(english)); // Note
        // The fields are Note, Domain and Term, so Term is two siblings after the first child;
        // Domain stays unmarked.
        tree->SetCheck(tree->GetNextSiblingItem(tree->GetNextSiblingItem(tree->GetChildItem(english)))); // Term
        tree->SetCheck(tree->GetChildItem(german));
        uitest::SaveScreenshot(hSheet, "export_wizard_languages");
        Press(hSheet, ID_WIZNEXT);

        // Own XML skips the text options, both ways.
        EXPECT_EQ(5, sheet.GetActiveIndex());
        // Index 4 is the page with the text options. It has to be left out on the way back as
        // well, or the user would land on options that do not apply to this format.
        Press(hSheet, ID_WIZBACK);
        EXPECT_EQ(3, sheet.GetActiveIndex());
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(5, sheet.GetActiveIndex());
        EXPECT_EQ("Click the \"Finish\" button to start exporting.", Text(Item(hSheet, IDC_WZD_EXPORT_STATUS)));
        EXPECT_TRUE(::IsWindowVisible(Item(hSheet, IDC_WZD_EXPORT_NOTE)));

        Press(hSheet, ID_WIZFINISH);
        // Finish only starts the worker and returns; result, button text and log are settled when
        // its end message has been handled.
        WaitForEnd(sheet.m_FinishedPage);
        EXPECT_EQ(EXPORT_DONE, sheet.m_FinishedPage.m_nResult);
        // The button keeps the id ID_WIZFINISH and changes only its text, which is why the last
        // press below uses the same id.
        EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
        // The run is over: the closing text, and no note about Cancel.
        EXPECT_EQ("Click the \"Close\" button to exit the Zef TermBase export wizard.",
                  Text(Item(hSheet, IDC_WZD_EXPORT_STATUS)));
        EXPECT_FALSE(::IsWindowVisible(Item(hSheet, IDC_WZD_EXPORT_NOTE)));
        EXPECT_TRUE(Enabled(hSheet, ID_WIZFINISH));
        // There is nothing left to cancel, so Close is the one way out.
        EXPECT_FALSE(Enabled(hSheet, IDCANCEL));
        EXPECT_NE(std::string::npos, Text(Item(hSheet, IDC_WZD_EXPORT_LOG)).find("Exporting Successfully Completed"));
        uitest::SaveScreenshot(hSheet, "export_wizard_done");
        Press(hSheet, ID_WIZFINISH);
    });
    // The first press of Finish kept the sheet open; this value comes from the second press, on
    // Close.
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());

    const std::string xml = tbx_test::ReadFile(stem + ".ZTX");
    EXPECT_NE(std::string::npos, xml.find("court"));
    // The ampersand of the sample text must be escaped, or the file would not be well-formed XML.
    EXPECT_NE(std::string::npos, xml.find("a &amp; b"));
    // German had a marked field but was not marked itself, so its term must not appear.
    EXPECT_EQ(std::string::npos, xml.find("Gericht"));
}

// Two things about the path are checked, the added extension and its swap when the format changes,
// and then the route through the page with the text options.
TEST_F(ExportWizardTest, TabTextShowsItsOptionsAndTheExtensionIsSwappedButNeverCutsADottedFolder)
{
    FillSample();
    // The file name has no dot but its folder has: the folder must stay.
    const std::string folder = OutputStem("dir.x");
    std::filesystem::create_directories(folder);
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Press(hSheet, ID_WIZNEXT);
        Type(hSheet, IDC_WZD_EXPORT_PATH, folder + "/out");
        Press(hSheet, ID_WIZNEXT);
        // The only dot in the typed path is in the folder "dir.x". Taken for the start of an
        // extension, it would have cut the path down to "dir.ZTX".
        EXPECT_EQ(folder + "/out.ZTX", std::string(sheet.m_SavePage.m_strPath));
        Press(hSheet, ID_WIZBACK);
        Press(hSheet, ID_WIZBACK);
        // Two steps back from the filter page lead to the format page, where the format is changed
        // after a path has already been accepted.
        Click(Item(hSheet, IDC_WZD_EXPORT_TAB));
        Press(hSheet, ID_WIZNEXT);
        // Coming forward again, the old extension is replaced, not followed by a second one:
        // "out.ZTX" becomes "out.TXT".
        EXPECT_EQ(folder + "/out.TXT", Text(Item(hSheet, IDC_WZD_EXPORT_PATH)));
        Type(hSheet, IDC_WZD_EXPORT_PATH, folder + "/tab");
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Click(Item(hSheet, IDC_WZD_EXPORT_SELECT_ALL));
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(4, sheet.GetActiveIndex());
        Click(Item(hSheet, IDC_WZD_EXPORT_FIELD_NAMES));
        // The member follows the click at once, before Next is pressed.
        EXPECT_TRUE(sheet.m_TextPage.m_bFieldNames);
        uitest::SaveScreenshot(hSheet, "export_wizard_text_options");
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZBACK);
        // For tab text Back stops at the options page, which the own XML format passes over.
        EXPECT_EQ(4, sheet.GetActiveIndex());
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZFINISH);
        WaitForEnd(sheet.m_FinishedPage);
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ(EXPORT_DONE, sheet.m_FinishedPage.m_nResult);
    const std::string text = tbx_test::ReadFile(folder + "/tab.TXT");
    EXPECT_NE(std::string::npos, text.find("tribunal"));
}

// Cancel has to arrive after Finish has started the run but before the worker's messages are
// handled, so these two buttons are not pressed with the usual helper.
TEST_F(ExportWizardTest, CancelRightAfterFinishAsksAndYesStopsTheExportBeforeTheWorkerStarts)
{
    FillSample();
    // Adds 297 more terms, so that the export has more to do than the sample alone would give it.
    for (long id = 3; id < 300; ++id)
        AddTerm(id, 1033, 1, ("term " + std::to_string(id)).c_str());
    const std::string stem = OutputStem("stopped");
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        // Cancel before Finish would close at once; here it comes after.
        Press(hSheet, ID_WIZNEXT);
        Type(hSheet, IDC_WZD_EXPORT_PATH, stem);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Click(Item(hSheet, IDC_WZD_EXPORT_SELECT_ALL));
        Press(hSheet, ID_WIZNEXT);
        // Queued for the question that Cancel asks further down; Finish itself asks nothing.
        m_boxes.QueueAnswer(IDYES);
        CWnd* finish = sheet.GetDlgItem(ID_WIZFINISH);
        // SendMessage runs the button's handler and returns without handling other events, as
        // Press would do. That keeps any message from the worker waiting until Cancel has been
        // clicked.
        finish->SendMessage(BM_CLICK, 0, 0);
        // While the run is on, it can be neither started again nor left by going back.
        EXPECT_FALSE(Enabled(hSheet, ID_WIZFINISH));
        EXPECT_FALSE(Enabled(hSheet, ID_WIZBACK));
        sheet.GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK, 0, 0);
        ASSERT_EQ(1u, m_boxes.Boxes().size());
        EXPECT_EQ("Do you wish to stop exporting?", m_boxes.Boxes()[0].text);
        // Yes stops the export but does not close the sheet, so the user can still read the log.
        EXPECT_TRUE(::IsWindowVisible(hSheet));
        EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
        EXPECT_EQ("Click the Close button to Exit Quon Termbase Export Wizard.",
                  Text(Item(hSheet, IDC_WZD_EXPORT_STATUS)));
        // The button already reads Close, but the worker's end is still to come, and the result
        // below is valid only after it.
        WaitForEnd(sheet.m_FinishedPage);
        uitest::SaveScreenshot(hSheet, "export_wizard_stopped");
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ(EXPORT_STOPPED, sheet.m_FinishedPage.m_nResult);
    const std::string log = static_cast<LPCSTR>(sheet.m_FinishedPage.GetEngine()->GetLog());
    // The abort line has to be the last one: nothing may be logged after it.
    EXPECT_TRUE(log.ends_with("USER BREAKED - EXPORT ABORTED")) << log;
}

// Reads UTF-16, so Greek and Polish letters are compared without passing through a code page.
std::u16string WideText(HWND hWnd)
{
    WCHAR text[1024] = u"";
    ::GetWindowTextW(hWnd, text, 1024);
    return text;
}

// An export to a code page can drop letters and still count as done. The finished page then has to
// say so instead of reporting plain success.
TEST_F(ExportWizardTest, TheEndOfATabExportNamesTheTermsThatLostLettersToTheCodePage)
{
    AddTerm(1, 1031, 1, "Αλφάβητο Łódź");
    // A term that the code page holds completely, so the count must come to 1 and not 2.
    AddTerm(2, 1031, 1, "Haus");
    const std::string stem = OutputStem("lost");
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Click(Item(hSheet, IDC_WZD_EXPORT_TAB));
        Press(hSheet, ID_WIZNEXT);
        Type(hSheet, IDC_WZD_EXPORT_PATH, stem);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Click(Item(hSheet, IDC_WZD_EXPORT_SELECT_ALL));
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZFINISH);
        WaitForEnd(sheet.m_FinishedPage);
        // Lost letters are not a failure: the result is the same as for a complete export, and
        // only the note and the log differ.
        EXPECT_EQ(EXPORT_DONE, sheet.m_FinishedPage.m_nResult);
        EXPECT_EQ("Close", Text(::GetDlgItem(hSheet, ID_WIZFINISH)));
        // In place of the note about Cancel: how many terms lost letters, and the first.
        HWND note = Item(hSheet, IDC_WZD_EXPORT_NOTE);
        EXPECT_TRUE(::IsWindowVisible(note));
        // Terms are counted, not letters, though this one lost ten. The term is quoted in its
        // original spelling, not as it was written to the file.
        EXPECT_EQ(u"1 term lost letters that its code page lacks: \"Αλφάβητο Łódź\".", WideText(note));
        const std::string log = Text(Item(hSheet, IDC_WZD_EXPORT_LOG));
        EXPECT_EQ(std::string::npos, log.find("Exporting Successfully Completed")) << log;
        EXPECT_NE(std::string::npos, log.find("Exporting completed: ")) << log;
        uitest::SaveScreenshot(hSheet, "export_wizard_lost_letters");
        Press(hSheet, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    // German text goes out in code page 1252. The eight Greek letters become eight question marks;
    // in the Polish word only the second letter exists there, as byte F3, and "d" is plain ASCII.
    // The literal is split after F3 because "d" is a hex digit and would be read as part of the
    // escape.
    EXPECT_EQ("???????? ?\xF3" "d?\t\r\nHaus\t\r\n\r\n", tbx_test::ReadFile(stem + ".TXT"));
}

// Nothing is added to the termbase here. The lack of languages shows only when the filter page is
// left for the languages page.
TEST_F(ExportWizardTest, AnEmptyTermbaseClosesTheWizardWithItsMessage)
{
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Press(hSheet, ID_WIZNEXT);
        Type(hSheet, IDC_WZD_EXPORT_PATH, OutputStem("empty"));
        Press(hSheet, ID_WIZNEXT);
        Press(hSheet, ID_WIZNEXT);
    });
    // The driver never presses Cancel: the wizard closes itself and gives the same result as if it
    // had been cancelled.
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("Unable to export : there are no languages in the database", m_boxes.Boxes()[0].text);
}

} // namespace

namespace {

// Stands in for the application's view: it offers one filter and counts how often the filter
// editor was asked for.
class FilterView : public IExportWizardView {
public:
    // Hands out the address of its own member, so the view has to live as long as a sheet that may
    // hold this pointer.
    std::vector<CFilterObj*> GetSavedFilters() override { return {&m_filter}; }
    void ModifyFilters() override { ++m_nModified; }
    CFilterObj m_filter;
    int m_nModified = 0;
};

// CB_GETLBTEXT is not told the size of the buffer, so this is only for lines shorter than 256
// bytes.
std::string ComboItem(HWND combo, int index)
{
    char text[256] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Checks the box before and after the filters are edited, and that the sheet's filter follows the
// selected line.
TEST_F(ExportWizardTest, TheFilterPageOffersTheViewsFiltersAndModifyFilterRefillsThem)
{
    FillSample();
    // Declared before the sheet, so it is destroyed after it and the sheet's pointers to it stay
    // valid.
    FilterView view;
    view.m_filter.m_strFilterName = "Legal";
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION);
    sheet.m_pDatabase = &Db();
    sheet.m_pView = &view;
    uitest::WhenWindowShows(kCaption, [&](HWND hSheet) {
        Press(hSheet, ID_WIZNEXT);
        Type(hSheet, IDC_WZD_EXPORT_PATH, OutputStem("filtered"));
        Press(hSheet, ID_WIZNEXT);
        HWND combo = Item(hSheet, IDC_WZD_EXPORT_FILTERS);
        // The fixed first line plus the one filter of the view.
        ASSERT_EQ(2, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ("NO FILTER", ComboItem(combo, 0));
        EXPECT_EQ("Legal", ComboItem(combo, 1));
        Click(Item(hSheet, IDC_WZD_EXPORT_MODIFY_FILTER));
        EXPECT_EQ(1, view.m_nModified);
        // After a refill the first line reads "NO FILTERS", no longer "NO FILTER", and it is
        // selected again.
        EXPECT_EQ("NO FILTERS", ComboItem(combo, 0));
        EXPECT_EQ(0, ::SendMessageA(combo, CB_GETCURSEL, 0, 0));
        ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(&view.m_filter, sheet.m_pFilter);
        // Back and "NO FILTERS": no filter again.
        Press(hSheet, ID_WIZBACK);
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
        Press(hSheet, ID_WIZNEXT);
        EXPECT_EQ(nullptr, sheet.m_pFilter);
        Press(hSheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

} // namespace
