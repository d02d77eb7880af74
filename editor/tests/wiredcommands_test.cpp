// The editor's dialogs behind Translation Memory > Open and New, the
// language, colour and OpenTag commands, and the help commands, driven as
// a user would: OK and Cancel, with what the document gets.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "../../views/editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "afxui/qt.h"
#include "docframe_fixture.h"
#include "document/transmemlist.h"
#include "helppage.h"
#include "textcore/cmnsettings.h"
#include "views/appcolours.h"

using editortest::Path;

namespace {

// Picks an entry the way a user's click does, for the encoding and locale lists of the Extract
// dialog. The ASSERT checks return from this helper only, so a missing entry fails the test while
// the calling dialog handler goes on to its closing click.
void Choose(HWND hDlg, int id, const char* text)
{
    // The cast gives null both when the dialog has no such item and when the item is not a combo
    // box.
    auto* combo = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, id));
    ASSERT_NE(nullptr, combo);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // raised by hand for whatever listens to it.
    combo->activated(index);
}

// Gives each test a memories folder and a document to run commands on. Command returns only after
// the dialog it shows has ended, so a test first registers the handler that will answer the dialog
// and then sends the command. What the handler noted can be checked as soon as Command is back.
class WiredCommands : public editortest::DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        // The working directory belongs to the whole process, and the test of Open moves it, so
        // the one found here is kept for TearDown.
        m_previous = std::filesystem::current_path();
        m_folder = Path("memories");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Put back here rather than in the test, so it also happens when an ASSERT ends the test
        // early.
        std::filesystem::current_path(m_previous);
        DocFrameTest::TearDown();
    }

    // The second pair has no translation. A fatal failure in here returns to the test instead of
    // ending it, which is why callers check HasFatalFailure next.
    void OpenDocument()
    {
        Open([](CSubstDoc& doc) { FillPairs(doc, {{"The cat sits.", "Die Katze sitzt."}, {"A red car.", ""}}); },
             "wired.duv");
    }

    // The file dialog the command shows: its title and accept button, then
    // the name typed (NULL: Cancel).
    void AnswerFileDialog(const char* name, std::string& title, std::string& acceptText)
    {
        // The handler runs after this function has returned. The name pointer is therefore copied,
        // while title and acceptText refer to the caller's strings, which must live until the
        // command is done.
        uitest::WhenDisplayDialogShows("QFileDialog", [&, name](QWidget* widget) {
            auto* dialog = static_cast<QFileDialog*>(widget);
            title = dialog->windowTitle().toStdString();
            // Without a button box, or without a button in the accept role, acceptText keeps what
            // it held before.
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        acceptText = button->text().toStdString();
            uitest::SaveScreenshot(AfxHandleFromWidget(widget), "editor_tm_file_dialog");
            if (name == nullptr) {
                // Cancel too has to end the dialog, since the command is waiting for it.
                dialog->reject();
                return;
            }
            // The name is taken relative to the memories folder and may hold a subfolder, as in
            // "replaced/same.mdb".
            dialog->selectFile(QString::fromStdString(m_folder + "/" + name));
            // QFileDialog declares accept as protected. Called through QDialog it is public, and
            // being virtual it still runs the file dialog's own version with its checks of the
            // name.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    std::filesystem::path m_previous;
    std::string m_folder;
};

TEST_F(WiredCommands, NewMemoryIsCreatedWithItsExtensionOpenedAndHeadsTheRecentList)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    std::string title, acceptText;
    AnswerFileDialog("fresh", title, acceptText);
    Command(ID_NEW_TM);
    EXPECT_EQ("New Translation Memory", title);
    EXPECT_EQ("Create", acceptText);
    // Only "fresh" was typed, so the extension in this path has to come from the command.
    const std::string created = m_folder + "/fresh.mdb";
    EXPECT_TRUE(std::filesystem::exists(created)) << AllBoxes();
    EXPECT_TRUE(m_pDoc->m_pTMObj->IsOpen());
    // Entry 0 is the head of the recent list.
    EXPECT_EQ(created, std::string(m_pDoc->m_pTransMemList->GetName(0)));
    // The folder the dialog ended in is the memory folder from now on.
    EXPECT_EQ(m_folder, std::string(m_pDoc->m_strTMDir));
}

// Fault: each replacement left the journal of the memory made under another
// name beside the memory, one more file each time.
TEST_F(WiredCommands, NewMemoryOverAnExistingOneLeavesTheMemoryAloneInItsFolder)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // A folder of its own, so that the listing at the end shows nothing but what these commands
    // wrote.
    const std::string folder = m_folder + "/replaced";
    std::filesystem::create_directories(folder);
    std::string title, acceptText;
    // Round 0 creates the memory, rounds 1 and 2 replace it. Two replacements also show whether
    // files pile up from one to the next.
    for (int replacement = 0; replacement <= 2; ++replacement) {
        // In the first round there is no file yet and so no question to answer.
        if (replacement > 0)
            m_boxes.QueueAnswer(IDYES); // overwrite the existing memory
        AnswerFileDialog("replaced/same.mdb", title, acceptText);
        Command(ID_NEW_TM);
        ASSERT_TRUE(m_pDoc->m_pTMObj->IsOpen()) << replacement << " " << AllBoxes();
    }
    // The whole listing is compared, so one extra file of whatever name fails the test.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"same.mdb"}, left);
}

TEST_F(WiredCommands, OpenMemoryOpensTheChosenFileAndCancelStillKeepsTheFolder)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    CreateMemoryWith(*m_pDoc->m_pTMObj, m_folder + "/kept.mdb", {{"A red car.", "Ein rotes Auto."}});
    ASSERT_FALSE(HasFatalFailure());
    // Closed again so that an open memory after the command can only be the command's doing.
    m_pDoc->m_pTMObj->Close();

    std::string title, acceptText;
    AnswerFileDialog("kept.mdb", title, acceptText);
    Command(ID_OPEN_TM);
    EXPECT_TRUE(m_pDoc->m_pTMObj->IsOpen());
    EXPECT_EQ(m_folder + "/kept.mdb", std::string(m_pDoc->m_pTransMemList->GetName(0)));

    // Closed once more, so that the check after Cancel shows that nothing was opened.
    m_pDoc->m_pTMObj->Close();
    // Moves away from the memories folder. The folder noted after Cancel can then be told apart
    // from the one the previous Open used.
    const std::string elsewhere = Path("");
    std::filesystem::current_path(elsewhere);
    AnswerFileDialog(nullptr, title, acceptText);
    Command(ID_OPEN_TM);
    EXPECT_FALSE(m_pDoc->m_pTMObj->IsOpen());
    // Cancel is expected to record the working directory as the memory folder. It is compared with
    // current_path and not with elsewhere, because the two may spell the same folder differently.
    EXPECT_EQ(std::filesystem::current_path().string(), std::string(m_pDoc->m_strTMDir));
}

TEST_F(WiredCommands, SetLanguageTakesTheChosenCodeAndCancelChangesNothing)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // Cleared first, so that a set flag afterwards comes from the command.
    m_pDoc->SetModifiedFlag(FALSE);
    uitest::WhenWindowShows("Select Language", [](HWND hDlg) {
        auto* combo = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, IDC_LANGUAGE_LIST));
        // A missing combo box and a missing entry both give -1, which leads to the one failing
        // check below and to Cancel.
        const int italian = combo != nullptr ? combo->findText("Italian") : -1;
        EXPECT_GE(italian, 0);
        if (italian >= 0) {
            combo->setCurrentIndex(italian);
            combo->activated(italian);
        }
        uitest::SaveScreenshot(hDlg, "editor_select_language");
        // The dialog always ends, or the test would wait in its loop for ever.
        dialogtest::Click(hDlg, italian >= 0 ? IDOK : IDCANCEL);
    });
    Command(ID_SET_TRANS_LANG);
    // The list shows the language's name, but the document stores its code: "Italian" becomes
    // "IT".
    EXPECT_EQ("IT", std::string(m_pDoc->m_strTargetLang));
    EXPECT_TRUE(m_pDoc->IsModified());

    // Cleared again, because the first half left the document modified and Cancel must be seen not
    // to set the flag.
    m_pDoc->SetModifiedFlag(FALSE);
    uitest::WhenWindowShows("Select Language", [](HWND hDlg) { dialogtest::Click(hDlg, IDCANCEL); });
    Command(ID_SET_SOURCE_LANG);
    EXPECT_EQ("EN-US", std::string(m_pDoc->m_strSourceLang));
    EXPECT_FALSE(m_pDoc->IsModified());
}

// Not yet passing: the colour chosen does not reach the frame's table here.
TEST_F(WiredCommands, SetColoursOkTakesTheNewColoursAndCancelKeepsThem)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // The dialog edits the colours of the program's main window.
    struct MainWindow {
        // The member initialiser runs before the constructor's body, so the old main window is
        // saved before it is replaced. The destructor puts it back however the test ends.
        CWnd* previous = AfxGetThread()->m_pMainWnd;
        explicit MainWindow(CWnd* pWnd) { AfxGetThread()->m_pMainWnd = pWnd; }
        ~MainWindow() { AfxGetThread()->m_pMainWnd = previous; }
    } mainWindow(m_pFrame);
    CAppColours& colours = m_pFrame->m_appColours;
    const int kFirstListed = 3; // the selection with the focus
    const COLORREF stored = colours.GetRegColour(kFirstListed, 0);
    // RGB keeps red in the lowest byte: 255 is 0xFF and 200 is 0xC8, which gives 0x00C8FF, and
    // with the high byte the value compared is 0x0200C8FF.
    const COLORREF orange = 0x02000000 | RGB(255, 200, 0);
    // Makes a handler that picks orange and then presses nButton, so that Cancel and OK follow
    // exactly the same steps up to the last click. The button is copied into the inner lambda,
    // which outlives this call.
    auto chooseOrangeThen = [](UINT nButton) {
        return [nButton](HWND hDlg) {
            // Registered before the click on the sample, because that click opens the colour
            // dialog, which has to be answered before the click returns.
            uitest::WhenDisplayDialogShows("QColorDialog", [](QWidget* widget) {
                // The colour is set by property name, so the widget need not be cast to its dialog
                // class.
                widget->setProperty("currentColor", QColor(255, 200, 0));
                static_cast<QDialog*>(widget)->accept();
            });
            dialogtest::Click(hDlg, IDC_COLOUR_SAMPLE);
            uitest::SaveScreenshot(hDlg, "editor_select_colours");
            dialogtest::Click(hDlg, nButton);
        };
    };
    uitest::WhenWindowShows("Select Colours", chooseOrangeThen(IDCANCEL));
    Command(ID_SET_COLOURS);
    EXPECT_EQ(stored, colours.GetRegColour(kFirstListed, 0)) << "Cancel stores nothing";

    uitest::WhenWindowShows("Select Colours", chooseOrangeThen(IDOK));
    Command(ID_SET_COLOURS);
    EXPECT_EQ(orange, colours.m_aColours[kFirstListed]);
    EXPECT_EQ(orange, colours.GetRegColour(kFirstListed, 0)) << "OK stores the colours";
    // Opening it again starts from the stored colours.
    uitest::WhenWindowShows("Select Colours", [](HWND hDlg) { dialogtest::Click(hDlg, IDCANCEL); });
    Command(ID_SET_COLOURS);
    EXPECT_EQ(orange, colours.m_aColours[kFirstListed]);
}

TEST_F(WiredCommands, ExtractTellsOfAnUnknownExtensionAndMergeOfAMissingFilterHost)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // An extension that Extract is expected not to know. The file does exist, so the message is
    // about the extension and not about a missing file.
    const std::string source = m_folder + "/manual.doc";
    { std::ofstream(source) << "a word-processor file"; }
    // The path is captured by reference, which holds because Command returns before the test and
    // its string end.
    uitest::WhenWindowShows("Extract OpenTag File", [&source](HWND hDlg) {
        uitest::SaveScreenshot(hDlg, "editor_extract_opentag");
        dialogtest::Type(hDlg, IDC_SOURCE_NAME, source.c_str());
        dialogtest::Type(hDlg, IDC_SKL_NAME, (source + ".skl").c_str());
        dialogtest::Type(hDlg, IDC_OTF_NAME, (source + ".otf").c_str());
        Choose(hDlg, IDC_EXTRACT_ENCODING, "Latin 1 - Windows");
        Choose(hDlg, IDC_EXTRACT_LOCALE, "German (Germany)");
        dialogtest::Click(hDlg, IDOK);
    });
    Command(ID_OPENTAG_EXTRACT);
    // An ASSERT, since the next lines index both boxes. The order counts as well: first the
    // extension is refused, then the filter fails to load.
    ASSERT_EQ(2u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ("Invalid file extension", m_boxes.Boxes()[0].text);
    EXPECT_EQ("Failed to load filter DLL.", m_boxes.Boxes()[1].text);
    EXPECT_EQ("Extract OpenTag File", m_boxes.Boxes()[1].caption);

    // Empties the list so that the boxes seen from here on belong to Merge alone.
    m_boxes.Clear();
    uitest::WhenWindowShows("Merge OpenTag File", [&source](HWND hDlg) {
        uitest::SaveScreenshot(hDlg, "editor_merge_opentag");
        dialogtest::Type(hDlg, IDC_OTF_NAME, (source + ".otf").c_str());
        dialogtest::Type(hDlg, IDC_SKL_NAME, (source + ".skl").c_str());
        dialogtest::Type(hDlg, IDC_TRAN_NAME, (source + ".de.doc").c_str());
        dialogtest::Click(hDlg, IDOK);
    });
    Command(ID_OPENTAG_MERGE);
    EXPECT_TRUE(SawBox("Unable to load Filter control module!")) << AllBoxes();
}

TEST_F(WiredCommands, TheWindowTitleFollowsSaveAs)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    const std::string renamed = m_folder + "/renamed.duv";
    uitest::WhenDisplayDialogShows("QFileDialog", [&renamed](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(QString::fromStdString(renamed));
        static_cast<QDialog*>(dialog)->accept();
    });
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(renamed)) << AllBoxes();
    // Starts empty, so a title that could not be read fails the check below instead of comparing
    // stray bytes.
    char title[256] = "";
    m_pFrame->GetWindowText(title, sizeof title);
    // Position 0 means that the title begins with the new name. A title without the name gives
    // npos and fails too.
    EXPECT_EQ(0u, std::string(title).find("renamed.duv")) << title;
}

// File > Save As answered with name in the memory folder; the question
// about replacing a file, when one is expected, is answered Yes and noted.
void SaveAs(const std::string& name, std::string* asked = nullptr)
{
    // Runs after SaveAs has returned, so name is copied. The string behind asked belongs to the
    // caller and must live until the command is done.
    uitest::WhenDisplayDialogShows("QFileDialog", [name, asked](QWidget* widget) {
        // The question comes up during accept() below, while the file dialog is still running, so
        // its handler has to be in place before that call. Without asked no handler is set, and
        // the caller must expect no question.
        if (asked != nullptr)
            uitest::WhenDisplayDialogShows("QMessageBox", [asked](QWidget* box) {
                *asked = static_cast<QMessageBox*>(box)->text().toStdString();
                static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
        // The display's own dialog has no window handle: grabbed directly.
        widget->grab().save(QCoreApplication::applicationDirPath() + "/screenshots/editor_save_as_dialog.png");
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(QString::fromStdString(name));
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(WiredCommands, SaveAsGivesANameTypedWithoutAnExtensionTheDocumentsOwn)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // Holds a dot in the folder's name, to show that only the last part of the path is searched
    // for an extension.
    std::filesystem::create_directories(m_folder + "/my.folder");
    struct Row {
        const char* typed;
        const char* written;
    };
    // A bare name gets .duv. An extension that was typed stays as it is, in capitals (c.DUV) or of
    // another kind (d.txt). The last row follows d.txt and still gets .duv, so the extension added
    // is not copied from the name saved before.
    for (const Row& row : {Row{"a", "a.duv"}, Row{"b.duv", "b.duv"}, Row{"c.DUV", "c.DUV"}, Row{"d.txt", "d.txt"},
                           Row{"my.folder/e", "my.folder/e.duv"}}) {
        const std::string written = m_folder + "/" + row.written;
        SaveAs(m_folder + "/" + row.typed);
        Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(std::filesystem::exists(written)) << row.typed << " " << AllBoxes();
        EXPECT_EQ(written, std::string(m_pDoc->GetPathName())) << row.typed;
    }

    // Saving over a file asks about the file that is written.
    std::string asked;
    // The first row already wrote a.duv. Typing "a" must therefore ask about a.duv, although no
    // file called "a" exists.
    SaveAs(m_folder + "/a", &asked);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(0u, asked.find("a.duv already exists")) << asked;
    EXPECT_EQ(m_folder + "/a.duv", std::string(m_pDoc->GetPathName()));
    // The bare name must not have been written beside the real file.
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/a"));
}

TEST_F(WiredCommands, NewMemoryGivesANameTypedWithoutAnExtensionMdb)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // The folder with a dot again: m3 inside it has no extension of its own and gets .mdb.
    std::filesystem::create_directories(m_folder + "/my.folder");
    struct Row {
        const char* typed;
        const char* written;
    };
    std::string title, acceptText;
    // The capitals of m2.MDB are kept, with no second extension added.
    for (const Row& row : {Row{"m1", "m1.mdb"}, Row{"m2.MDB", "m2.MDB"}, Row{"my.folder/m3", "my.folder/m3.mdb"}}) {
        const std::string written = m_folder + "/" + row.written;
        AnswerFileDialog(row.typed, title, acceptText);
        Command(ID_NEW_TM);
        EXPECT_TRUE(std::filesystem::exists(written)) << row.typed << " " << AllBoxes();
        // Each new memory moves to the head of the recent list, so entry 0 is the one just made.
        EXPECT_EQ(written, std::string(m_pDoc->m_pTransMemList->GetName(0))) << row.typed;
    }
}

TEST_F(WiredCommands, HelpOpensTheInstalledPageOrSaysThatThereIsNone)
{
    OpenDocument();
    ASSERT_FALSE(HasFatalFailure());
    // This folder is never created, so no page can be found in it. The variable is global and is
    // emptied again further down.
    editorhelp::g_helpFolder = CString(Path("nohelp").c_str());
    Command(ID_HELP_FINDER);
    EXPECT_TRUE(SawBox("No help is installed for Zef Edit.")) << AllBoxes();

    const std::string folder = Path("help");
    std::filesystem::create_directories(folder);
    { std::ofstream(folder + "/index.html") << "<html></html>"; }
    editorhelp::g_helpFolder = CString(folder.c_str());
    std::vector<std::string> opened;
    // Opening a page goes through a replaceable function. The test's version only notes the page,
    // so no viewer starts, and it returns TRUE as if the page had opened.
    const auto previous = editorhelp::g_openPage;
    editorhelp::g_openPage = [&opened](const CString& page) {
        opened.push_back(std::string(page));
        return TRUE;
    };
    // Drops the message of the first half, so that the last check covers only the three commands
    // below.
    m_boxes.Clear();
    for (UINT id : {ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP})
        Command(id);
    // Restored before the checks, because the replacement refers to the local list opened and must
    // not outlast it.
    editorhelp::g_openPage = previous;
    editorhelp::g_helpFolder.Empty();
    // Three different commands lead to the same index page, hence three equal entries.
    EXPECT_EQ(std::vector<std::string>(3, folder + "/index.html"), opened);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
}

} // namespace
