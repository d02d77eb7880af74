// The display's own dialogs: message boxes shown on the display answer
// with the button chosen, the file dialog gives the path (and lets the
// program refuse a name), the font and folder dialogs give their choice.
#include "fixtures/name_dialog.h"
#include "ui_environment.h"

#include "afxui/modalfocus.h"
#include "afxui/qt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string TestFolder()
{
    return std::getenv("K63_TEST_DIR");
}

TEST(DisplayMessageBox, ShowsTextCaptionAndButtonsAndAnswersWithTheChoice)
{
    IMessageBoxSink* previous = AfxGetMessageBoxSink();
    AfxShowMessageBoxesOnDisplay();
    uitest::WhenDisplayDialogShows("QMessageBox", [](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        EXPECT_EQ("Save the memory?", box->text().toStdString());
        EXPECT_EQ("Window Tests", box->windowTitle().toStdString()); // the application's name
        EXPECT_EQ(QMessageBox::Question, box->icon());
        EXPECT_EQ(3, box->buttons().size());
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No)); // MB_DEFBUTTON2
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(IDCANCEL, AfxMessageBox("Save the memory?", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
    AfxSetMessageBoxSink(previous);
}

// A save dialog that refuses names with a blank, as a program's check would.
class NoBlanksDialog : public CFileDialog {
public:
    NoBlanksDialog()
        : CFileDialog(FALSE, "mdb", "memory", OFN_HIDEREADONLY, "Memories (*.mdb)|*.mdb|All Files (*.*)|*.*||")
    {
    }
    int refusals = 0;

protected:
    BOOL OnFileNameOK() override
    {
        if (GetFileName().Find(' ') < 0)
            return FALSE;
        refusals++;
        return TRUE;
    }
};

TEST(FileDialog, SaveAddsTheDefaultExtensionAndTheProgramMayRefuseAName)
{
    NoBlanksDialog dialog;
    const std::string folder = TestFolder();
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    uitest::WhenDisplayDialogShows("QFileDialog", [folder](QWidget* widget) {
        auto* fileDialog = static_cast<QFileDialog*>(widget);
        EXPECT_EQ(QFileDialog::AcceptSave, fileDialog->acceptMode());
        EXPECT_EQ((QStringList{"Memories (*.mdb)", "All Files (*.*)"}), fileDialog->nameFilters());
        fileDialog->selectFile(QString::fromStdString(folder + "/my memory"));
        static_cast<QDialog*>(fileDialog)->accept(); // refused: the dialog stays
        EXPECT_TRUE(fileDialog->isVisible());
        fileDialog->selectFile(QString::fromStdString(folder + "/terms"));
        static_cast<QDialog*>(fileDialog)->accept();
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(1, dialog.refusals);
    EXPECT_STREQ((folder + "/terms.mdb").c_str(), dialog.GetPathName());
    EXPECT_STREQ("terms.mdb", dialog.GetFileName());
    EXPECT_STREQ("mdb", dialog.GetFileExt());
    EXPECT_STREQ("terms", dialog.GetFileTitle());
}

// A save dialog for termbases answered with name, typed into its name box
// or chosen as a path in folder; the path it gives (empty when cancelled).
std::string SaveAnswered(const char* defaultExtension, const std::string& folder, const std::string& name, bool typed)
{
    CFileDialog dialog(FALSE, defaultExtension, NULL, OFN_HIDEREADONLY, "Termbases (*.tdb)|*.tdb||");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
        auto* fileDialog = static_cast<QFileDialog*>(widget);
        if (typed)
            fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
        else
            fileDialog->selectFile(QString::fromStdString(folder + "/" + name));
        static_cast<QDialog*>(fileDialog)->accept();
    });
    return dialog.DoModal() == IDOK ? std::string(dialog.GetPathName()) : std::string();
}

TEST(FileDialog, ANameWithoutAnExtensionGetsTheDefaultOneAndOthersAreKeptAsTyped)
{
    const std::string folder = TestFolder() + "/typed";
    std::filesystem::create_directories(folder + "/my.folder");
    struct Row {
        const char* name;
        const char* written;
    };
    // Trailing dots are no part of a name: without them it may lack an extension.
    const Row rows[] = {{"x", "x.tdb"},          {"x.tdb", "x.tdb"},   {"x.TDB", "x.TDB"},
                        {"x.txt", "x.txt"},      {"my.folder/x", "my.folder/x.tdb"},
                        {"x.", "x.tdb"},         {"x..", "x.tdb"},     {"x.tdb.", "x.tdb"},
                        {"x.txt.", "x.txt"},     {"my.folder/x.", "my.folder/x.tdb"}};
    for (const char* extension : {"tdb", ".tdb", "*.tdb"})
        for (const Row& row : rows)
            for (const bool typed : {true, false})
                EXPECT_EQ(folder + "/" + row.written, SaveAnswered(extension, folder, row.name, typed))
                    << extension << ", " << row.name << (typed ? " typed" : " chosen");
}

TEST(FileDialog, TheOverwriteQuestionNamesTheFileWithItsDefaultExtension)
{
    const std::string folder = TestFolder() + "/overwrite";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/x.tdb") << "x";
    for (const char* name : {"x", "x.", "x.tdb."})
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(testing::Message() << name << (typed ? " typed" : " chosen"));
            CFileDialog dialog(FALSE, "*.tdb", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               "Termbases (*.tdb)|*.tdb||");
            dialog.m_ofn.lpstrInitialDir = folder.c_str();
            std::string asked;
            uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
                uitest::WhenDisplayDialogShows("QMessageBox", [&asked](QWidget* box) {
                    asked = static_cast<QMessageBox*>(box)->text().toStdString();
                    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                });
                auto* fileDialog = static_cast<QFileDialog*>(widget);
                if (typed)
                    fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
                else
                    fileDialog->selectFile(QString::fromStdString(folder + "/" + name));
                static_cast<QDialog*>(fileDialog)->accept();
            });
            ASSERT_EQ(IDOK, dialog.DoModal());
            EXPECT_EQ(0u, asked.find("x.tdb already exists")) << asked;
            EXPECT_STREQ((folder + "/x.tdb").c_str(), dialog.GetPathName());
        }
}

// Answers the display's message boxes shown while it lives with their
// default button, keeping the last one's text.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        QObject::connect(&m_look, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text().toStdString();
                box->done(QMessageBox::Ok);
            }
        });
        m_look.start(5);
    }
    std::string text;

private:
    QTimer m_look;
};

// What a termbase file dialog in folder does with a name typed into its
// name box or chosen as a path: the path it gives (from the folder),
// "entered <folder>" when it went into a folder, "refused: <message>".
std::string Outcome(bool open, const std::string& folder, const std::string& name, bool typed)
{
    CFileDialog dialog(open, "tdb", NULL, OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : 0), "Termbases (*.tdb)|*.tdb||");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    std::string outcome;
    uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
        auto* fileDialog = static_cast<QFileDialog*>(widget);
        if (typed)
            fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
        else
            fileDialog->selectFile(QString::fromStdString(folder + "/" + name));
        const BoxAnswerer boxes;
        static_cast<QDialog*>(fileDialog)->accept();
        if (!fileDialog->isVisible())
            return;
        const QDir from(QDir(QString::fromStdString(folder)).canonicalPath());
        const QString shown = from.relativeFilePath(fileDialog->directory().canonicalPath());
        outcome = boxes.text.empty() ? "entered " + shown.toStdString() : "refused: " + boxes.text;
        fileDialog->reject();
    });
    if (dialog.DoModal() != IDOK)
        return outcome;
    const std::string path(dialog.GetPathName());
    return path.compare(0, folder.size() + 1, folder + "/") == 0 ? path.substr(folder.size() + 1) : path;
}

TEST(FileDialog, ANameThatIsThereIsTakenAsItIsAndOnlyANewNameToSaveUnderIsMended)
{
    const std::string folder = TestFolder() + "/there";
    for (const char* file : {"notes.", "notes.tdb", "only.", "bare"}) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + file) << "x";
    }
    for (const char* subfolder : {"sub.", "plain"})
        std::filesystem::create_directories(folder + "/" + subfolder);
    struct Row {
        bool open;
        const char* name;
        const char* outcome;
    };
    const Row rows[] = {
        // A file that is there opens, however its name ends; a name that
        // is not there is looked for with the default extension.
        {true, "notes.", "notes."},
        {true, "only.", "only."},
        {true, "bare", "bare"},
        {true, "notes", "notes.tdb"},
        // A folder is entered, in Open and in Save.
        {true, "sub.", "entered sub."},
        {true, "plain", "entered plain"},
        {false, "sub.", "entered sub."},
        {false, "plain", "entered plain"},
        // Saving over a file that is there keeps its name.
        {false, "notes.", "notes."},
        {false, "bare", "bare"},
        // A new name loses its trailing dots and gains the extension.
        {false, "new.", "new.tdb"},
        {false, "only", "only.tdb"},
        {false, "plain/x.", "plain/x.tdb"},
    };
    for (const Row& row : rows)
        for (const bool typed : {true, false})
            EXPECT_EQ(row.outcome, Outcome(row.open, folder, row.name, typed))
                << (row.open ? "open " : "save ") << row.name << (typed ? " typed" : " chosen");
}

// Alt with a letter chooses a control by its mnemonic ("File &name:" the
// name box); one that marks none types nothing, in the name box nor in
// the completion list over it.
TEST(FileDialog, AltWithALetterChoosesByMnemonicAndNeverTypes)
{
    const std::string folder = TestFolder() + "/alt";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/manifest.duv") << "x"; // completes "ma"
    CFileDialog dialog(FALSE, "duv", "manual", OFN_HIDEREADONLY, "Documents (*.duv)|*.duv||");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    uitest::WhenDisplayDialogShows("QFileDialog", [](QWidget* widget) {
        auto* nameBox = widget->findChild<QLineEdit*>("fileNameEdit");
        QAbstractItemView* list = nullptr; // the files, as a list or in detail
        for (auto* view : widget->findChildren<QAbstractItemView*>())
            if (view->isVisible() && (view->objectName() == "listView" || view->objectName() == "treeView"))
                list = view;
        ASSERT_TRUE(nameBox != nullptr && list != nullptr);
        list->setFocus();
        ASSERT_TRUE(uitest::WaitUntil([list] { return list->hasFocus(); }, "the focus in the file list"));
        QTest::keyClick(list, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(nameBox->hasFocus());
        nameBox->clear();
        QTest::keyClicks(nameBox, "ma");
        // The keys go to the completion list while it is shown.
        for (const Qt::Key key : {Qt::Key_F, Qt::Key_A, Qt::Key_Q}) {
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup != nullptr ? popup : nameBox, key, Qt::AltModifier);
        }
        EXPECT_EQ("ma", nameBox->text().toStdString());
        static_cast<QDialog*>(widget)->accept();
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ((folder + "/ma.duv").c_str(), dialog.GetPathName());
}

// A folder's name typed into the name box, where the completion list
// offers it, and entered there: the dialog goes into the folder, and no
// list is left over the dialog.
TEST(FileDialog, AFolderEnteredFromTheNameBoxLeavesNoCompletionListOverTheDialog)
{
    const std::string folder = TestFolder() + "/complete";
    std::filesystem::create_directories(folder + "/plain");
    CFileDialog dialog(FALSE, "duv", NULL, OFN_HIDEREADONLY, "Documents (*.duv)|*.duv||");
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    std::string entered;
    bool listLeft = true;
    uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
        auto* fileDialog = static_cast<QFileDialog*>(widget);
        auto* nameBox = widget->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameBox != nullptr);
        ASSERT_TRUE(uitest::WaitUntil([nameBox] { return nameBox->hasFocus(); }, "the focus in the name box"));
        // The list offers what the dialog has read of the folder.
        auto* list = widget->findChild<QAbstractItemView*>("listView");
        ASSERT_TRUE(list != nullptr);
        ASSERT_TRUE(uitest::WaitUntil([list] { return list->model()->rowCount(list->rootIndex()) > 0; },
                                      "the folder read"));
        QTest::keyClicks(nameBox, "plain");
        ASSERT_TRUE(uitest::WaitUntil([] { return QApplication::activePopupWidget() != nullptr; },
                                      "the completion list offering the folder"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        ASSERT_TRUE(uitest::WaitUntil([fileDialog] { return fileDialog->directory().dirName() == "plain"; },
                                      "the dialog in the folder"));
        uitest::ProcessEvents();
        entered = fileDialog->directory().dirName().toStdString();
        listLeft = QApplication::activePopupWidget() != nullptr;
        fileDialog->reject();
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("plain", entered);
    EXPECT_FALSE(listLeft);
}

TEST(FileDialog, OpenWithSeveralFilesListsThemAllAndCancelGivesIdCancel)
{
    const std::string folder = TestFolder();
    for (const char* name : {"a.txt", "b.txt"})
        std::ofstream(folder + "/" + name) << "x";
    CFileDialog dialog(TRUE, NULL, NULL, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    uitest::WhenDisplayDialogShows("QFileDialog", [folder](QWidget* widget) {
        auto* fileDialog = static_cast<QFileDialog*>(widget);
        EXPECT_EQ(QFileDialog::ExistingFiles, fileDialog->fileMode());
        fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.txt\" \"b.txt\"");
        static_cast<QDialog*>(fileDialog)->accept();
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    POSITION pos = dialog.GetStartPosition();
    std::vector<std::string> paths;
    while (pos != NULL)
        paths.push_back((LPCSTR)dialog.GetNextPathName(pos));
    EXPECT_EQ((std::vector<std::string>{folder + "/a.txt", folder + "/b.txt"}), paths);

    CFileDialog cancelled(TRUE);
    uitest::WhenDisplayDialogShows("QFileDialog", [](QWidget* widget) { static_cast<QFileDialog*>(widget)->reject(); });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
}

int CALLBACK SelectStartFolder(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    if (uMsg == BFFM_INITIALIZED)
        SendMessageA(hwnd, BFFM_SETSELECTION, TRUE, lpData);
    return 0;
}

// Opens a display dialog on F2 from its own handler, as a menu command
// does, and keeps the characters that reach the window itself.
class DialogOpenerWnd : public CWnd {
public:
    explicit DialogOpenerWnd(std::function<std::string(CWnd*)> open) : m_open(std::move(open)) {}

    std::function<std::string(CWnd*)> m_open;
    bool m_opened = false;
    std::string m_chosen; // empty: cancelled
    std::string m_typed;
    UINT m_command = 0; // the last menu command chosen

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_command = LOWORD(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT)
    {
        if (nChar != VK_F2 || m_opened)
            return;
        m_opened = true;
        m_chosen = m_open(this);
    }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { m_typed += (char)nChar; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DialogOpenerWnd, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

Qt::Key KeyOf(char letter)
{
    return letter == '.' ? Qt::Key_Period : Qt::Key(Qt::Key_A + (letter - 'a'));
}

// Queued as the display queues a typist's keys, all for the window that
// has the focus when they are typed: F2, the letters, Enter.
void QueueKeys(QWidget* widget, const std::string& letters)
{
    std::vector<std::pair<Qt::Key, QString>> keys{{Qt::Key_F2, QString()}};
    for (const char letter : letters)
        keys.emplace_back(KeyOf(letter), QString(QChar(letter)));
    keys.emplace_back(Qt::Key_Return, "\r");
    for (const auto& [key, text] : keys) {
        QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
}

// Then Alt with a letter, and a letter alone.
void QueueMenuKeys(QWidget* widget, char menu, char item)
{
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, KeyOf(menu), Qt::AltModifier, QString(QChar(menu))));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, KeyOf(menu), Qt::AltModifier, QString(QChar(menu))));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, KeyOf(item), Qt::NoModifier, QString(QChar(item))));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, KeyOf(item), Qt::NoModifier, QString(QChar(item))));
}

// A name typed at once after the key that opens a file or folder dialog,
// before the display has made it active, reaches its name box in order,
// after the default name that it replaces; Enter chooses it there. The
// window behind gets none of the keys.
TEST(DisplayDialogTypeAhead, ANameTypedRightAfterTheKeyThatOpensTheDialogReplacesItsDefaultName)
{
    const std::string folder = TestFolder() + "/ahead";
    std::filesystem::create_directories(folder + "/chosen");
    std::ofstream(folder + "/there.duv") << "x";
    const auto save = [folder](CWnd* pOwner) {
        CFileDialog dialog(FALSE, "duv", "manual", OFN_HIDEREADONLY, "Documents (*.duv)|*.duv||", pOwner);
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        return dialog.DoModal() == IDOK ? std::string(dialog.GetPathName()) : std::string();
    };
    const auto open = [folder](CWnd* pOwner) {
        CFileDialog dialog(TRUE, "duv", "manual.duv", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Documents (*.duv)|*.duv||",
                           pOwner);
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        return dialog.DoModal() == IDOK ? std::string(dialog.GetPathName()) : std::string();
    };
    const auto browse = [folder](CWnd* pOwner) {
        BROWSEINFO info{};
        info.hwndOwner = pOwner->m_hWnd;
        info.lpfn = &SelectStartFolder;
        info.lParam = reinterpret_cast<LPARAM>(folder.c_str());
        LPITEMIDLIST list = SHBrowseForFolderA(&info);
        char path[MAX_PATH] = "";
        if (list != nullptr)
            SHGetPathFromIDListA(list, path);
        std::free(list);
        return std::string(path);
    };
    struct Case {
        const char* dialog;
        std::function<std::string(CWnd*)> run;
        const char* typed;
        std::string chosen;
    };
    const Case cases[] = {{"save", save, "new", folder + "/new.duv"},
                          {"open", open, "there.duv", folder + "/there.duv"},
                          {"folder", browse, "chosen", folder + "/chosen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        DialogOpenerWnd opener(c.run);
        ASSERT_TRUE(opener.CreateEx(0, AfxRegisterWndClass(0), "Opener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                    300, 200, NULL, NULL));
        opener.SetFocus();
        ASSERT_TRUE(uitest::FocusComesTo(opener.m_hWnd, "the focus in the opening window"));
        QueueKeys(uitest::Widget(opener.m_hWnd), c.typed);
        EXPECT_TRUE(uitest::WaitUntil([&opener] { return opener.m_opened && !opener.m_chosen.empty(); },
                                      "the dialog ended by the Enter typed after the name"));
        EXPECT_EQ(c.chosen, opener.m_chosen);
        EXPECT_EQ("", opener.m_typed);
        opener.DestroyWindow();
    }
}

// Keys typed right after the Enter that ends a dialog go to the window
// behind it as the display's keys do: Alt with a menu's letter opens that
// menu of its menu bar, and the letter after it chooses the item.
TEST(DisplayDialogTypeAhead, AltWithAMenusLetterTypedAfterTheDialogsEnterOpensThatMenu)
{
    const std::string folder = TestFolder() + "/ahead-menu";
    std::filesystem::create_directories(folder);
    const auto save = [folder](CWnd* pOwner) {
        CFileDialog dialog(FALSE, "duv", "manual", OFN_HIDEREADONLY, "Documents (*.duv)|*.duv||", pOwner);
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        return dialog.DoModal() == IDOK ? std::string(dialog.GetPathName()) : std::string();
    };
    const UINT saveAll = 0x4A01;
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, saveAll, "Save A&ll");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    DialogOpenerWnd opener(save);
    ASSERT_TRUE(opener.CreateEx(0, AfxRegisterWndClass(0), "Opener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                200, NULL, bar));
    opener.SetFocus();
    ASSERT_TRUE(uitest::FocusComesTo(opener.m_hWnd, "the focus in the opening window"));
    QWidget* widget = uitest::Widget(opener.m_hWnd);
    QueueKeys(widget, "new");
    QueueMenuKeys(widget, 'f', 'l');
    EXPECT_TRUE(uitest::WaitUntil([&opener] { return opener.m_command == saveAll; },
                                  "the menu's item chosen by the keys typed after the dialog's Enter"));
    EXPECT_EQ(folder + "/new.duv", opener.m_chosen);
    EXPECT_EQ("", opener.m_typed);
    opener.DestroyWindow();
}

// A save dialog that asks for a password in a dialog of the program's
// own before it takes a name, as a new memory made over a locked one
// does; the password dialog's owner is the window behind.
class PasswordFirstDialog : public CFileDialog {
public:
    PasswordFirstDialog(const std::string& folder, CWnd* pOwner)
        : CFileDialog(FALSE, "mdb", NULL, OFN_HIDEREADONLY, "Memories (*.mdb)|*.mdb||", pOwner), m_pOwner(pOwner),
          m_folder(folder)
    {
        m_ofn.lpstrInitialDir = m_folder.c_str();
    }
    std::string password;

protected:
    BOOL OnFileNameOK() override
    {
        NameDialog passwordDialog(m_pOwner);
        if (passwordDialog.DoModal() != IDOK)
            return TRUE;
        password = (LPCSTR)passwordDialog.m_strName;
        return FALSE;
    }

private:
    CWnd* m_pOwner;
    std::string m_folder;
};

// The password typed right after the Enter that a name box's completion
// list passed on reaches the password dialog that the Enter shows, not
// the list still over the name box.
TEST(DisplayDialogTypeAhead, APasswordTypedAfterTheEnterInTheCompletionListReachesThePasswordDialog)
{
    const std::string folder = TestFolder() + "/locked";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/locked.mdb") << "x"; // the list offers it for "lo"
    std::string password;
    DialogOpenerWnd opener([folder, &password](CWnd* pOwner) {
        PasswordFirstDialog dialog(folder, pOwner);
        const bool chosen = dialog.DoModal() == IDOK;
        password = dialog.password;
        return chosen ? std::string(dialog.GetPathName()) : std::string();
    });
    ASSERT_TRUE(opener.CreateEx(0, AfxRegisterWndClass(0), "Opener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                200, NULL, NULL));
    opener.SetFocus();
    ASSERT_TRUE(uitest::FocusComesTo(opener.m_hWnd, "the focus in the opening window"));
    uitest::WhenDisplayDialogShows("QFileDialog", [](QWidget* widget) {
        auto* nameBox = widget->findChild<QLineEdit*>("fileNameEdit");
        auto* list = widget->findChild<QAbstractItemView*>("listView");
        ASSERT_TRUE(nameBox != nullptr && list != nullptr);
        ASSERT_TRUE(uitest::WaitUntil([list] { return list->model()->rowCount(list->rootIndex()) > 0; },
                                      "the folder read"));
        QTest::keyClicks(nameBox, "locked.mdb");
        ASSERT_TRUE(uitest::WaitUntil([] { return QApplication::activePopupWidget() != nullptr; },
                                      "the completion list offering the memory"));
        // The list has the display's keys while it is up. The first letter
        // is down before Enter is up, as a fast typist's often is.
        QWidget* popup = QApplication::activePopupWidget();
        const std::pair<QEvent::Type, Qt::Key> keys[] = {
            {QEvent::KeyPress, Qt::Key_Return}, {QEvent::KeyPress, Qt::Key_S},   {QEvent::KeyRelease, Qt::Key_Return},
            {QEvent::KeyRelease, Qt::Key_S},    {QEvent::KeyPress, Qt::Key_E},   {QEvent::KeyRelease, Qt::Key_E},
            {QEvent::KeyPress, Qt::Key_C},      {QEvent::KeyRelease, Qt::Key_C}, {QEvent::KeyPress, Qt::Key_Return},
            {QEvent::KeyRelease, Qt::Key_Return}};
        for (const auto& [type, key] : keys) {
            const QString text = key == Qt::Key_Return ? QString("\r") : QString(QChar('a' + (key - Qt::Key_A)));
            QApplication::postEvent(popup, new QKeyEvent(type, key, Qt::NoModifier, text));
        }
    });
    QWidget* widget = uitest::Widget(opener.m_hWnd);
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier));
    EXPECT_TRUE(uitest::WaitUntil([&opener] { return opener.m_opened && !opener.m_chosen.empty(); },
                                  "the dialog ended by the password's Enter"));
    EXPECT_EQ(folder + "/locked.mdb", opener.m_chosen);
    EXPECT_EQ("sec", password);
    opener.DestroyWindow();
}

TEST(FontDialog, GivesTheChosenFontAsALogFont)
{
    LOGFONT initial{};
    initial.lfHeight = -16;
    std::strcpy(initial.lfFaceName, "Liberation Sans");
    CFontDialog dialog(&initial, CF_SCREENFONTS);
    uitest::WhenDisplayDialogShows("QFontDialog", [](QWidget* widget) {
        auto* fontDialog = static_cast<QFontDialog*>(widget);
        EXPECT_EQ(12, fontDialog->currentFont().pointSize()); // 16 pixels at 96 dots per inch
        QFont bold("Liberation Sans", 18);
        bold.setBold(true);
        fontDialog->setCurrentFont(bold);
        fontDialog->accept();
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Liberation Sans", dialog.GetFaceName());
    EXPECT_EQ(180, dialog.GetSize());
    EXPECT_TRUE(dialog.IsBold());
    EXPECT_EQ(-24, dialog.m_lf.lfHeight);
}

TEST(FolderBrowser, StartsInTheCallbacksFolderAndGivesTheChoice)
{
    const std::string folder = TestFolder();
    QDir(QString::fromStdString(folder)).mkpath("chosen");
    char name[MAX_PATH] = "";
    BROWSEINFO info{};
    info.pszDisplayName = name;
    info.lpszTitle = "Wildcard Search Folder:";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = &SelectStartFolder;
    const std::string start = folder + "/chosen";
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    uitest::WhenDisplayDialogShows("QFileDialog", [start](QWidget* widget) {
        auto* fileDialog = static_cast<QFileDialog*>(widget);
        EXPECT_EQ(QString::fromStdString(start), fileDialog->directory().absolutePath());
        fileDialog->selectFile(QString::fromStdString(start));
        static_cast<QDialog*>(fileDialog)->accept();
    });
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    ASSERT_NE(nullptr, list);
    char path[MAX_PATH] = "";
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    EXPECT_STREQ(start.c_str(), path);
    EXPECT_STREQ("chosen", name);
    std::free(list);
}

} // namespace

// A box over a display dialog (a name not found, a file to be replaced)
// leaves the name it was about selected as it closes, the caret wherever
// the box found it: the name typed next replaces it instead of being
// joined to it.
TEST(DisplayDialogTypeAhead, TheNameABoxWasAboutIsSelectedWhenTheBoxCloses)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                               200, NULL, NULL));
    QDialog dialog(AfxWidgetFromHandle(owner.m_hWnd));
    auto* name = new QLineEdit("exists.duv", &dialog);
    QString selected = "(the box never closed)";
    QTimer::singleShot(0, &dialog, [&] {
        name->setFocus();
        name->deselect();
        name->end(false);
        QMessageBox box(QMessageBox::Warning, "Save As", "exists.duv already exists.", QMessageBox::Ok, &dialog);
        box.setWindowModality(Qt::NonModal);
        box.show();
        uitest::ProcessEvents(0);
        box.hide();
        selected = name->selectedText();
        dialog.done(QDialog::Rejected);
    });
    AfxExecModal(dialog);
    EXPECT_EQ(selected.toStdString(), "exists.duv");
    owner.DestroyWindow();
}
