// After a dialog, a box or any other modal window over the editor closes,
// the keyboard works again at once: the focus is back in the pane that had
// it, so the program's keys (Ctrl+G here) reach it without a click into
// the document. No window manager runs here: the editor alone gives the
// activation back.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>

#include "afx/msgbox.h"
#include "afxui/display.h"
#include "afxui/qt.h"
#include "docframe_fixture.h"
#include "fake_termbase.h"
#include "substapp.h"
#include "substcmdline.h"

using editortest::DocFrameTest;

namespace {

class FocusReturn : public DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        // Served under the termbase server's name before the document asks.
        m_termbase = std::make_unique<FakeTermBase>();
        m_folder = std::filesystem::current_path();
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_folder);
        DocFrameTest::TearDown();
        m_termbase.reset();
    }

    // Ctrl+G as the user types it into whatever has the focus; true when
    // the Go To dialog came (it is closed again).
    static bool CtrlGOpensGoTo()
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            return false;
        bool shown = false;
        uitest::WhenWindowShows("Go To...", [&shown](HWND hDlg) {
            shown = true;
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier);
        QApplication::sendEvent(focus, &release);
        uitest::WaitUntil([&shown] { return shown; }, "the Go To dialog");
        return shown;
    }

    // The key reaches the pane, and the pane keeps the focus after it.
    static void ExpectTheKeysReach(CView* pPane)
    {
        ASSERT_TRUE(uitest::FocusComesTo(pPane->m_hWnd, "the focus back in the pane"));
        EXPECT_TRUE(CtrlGOpensGoTo());
        EXPECT_TRUE(uitest::FocusComesTo(pPane->m_hWnd, "the focus back in the pane after Go To"));
    }

    std::unique_ptr<FakeTermBase> m_termbase;

private:
    std::filesystem::path m_folder;
};

// How the user answers each window.
void AnswerBox(QMessageBox::StandardButton button)
{
    uitest::WhenDisplayDialogShows("QMessageBox",
                                   [button](QWidget* box) { static_cast<QMessageBox*>(box)->button(button)->click(); });
}

void AnswerDialog(const char* caption, int nID)
{
    uitest::WhenWindowShows(caption, [nID](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, nID, 0); });
}

// A name chosen and accepted; none: cancelled.
void AnswerFileDialog(const std::string& path)
{
    uitest::WhenDisplayDialogShows("QFileDialog", [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        if (path.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();
    });
}

// What a window is opened over: the frame, its document's file, the
// termbase server.
struct Editor {
    CMainFrame* pFrame;
    std::string document;
    FakeTermBase& termbase;
};

void PromptAndOpen(const Editor& editor)
{
    CDocument* pDoc = editor.pFrame->GetActiveDocument();
    CSubstApp::PromptAndOpen(pDoc->GetDocTemplate(), dynamic_cast<CSubstDoc*>(pDoc));
}

// Each box that shows from now on is answered and counted.
void AnswerEveryBox(const std::shared_ptr<int>& count)
{
    uitest::WhenDisplayDialogShows("QMessageBox", [count](QWidget* box) {
        ++*count;
        AnswerEveryBox(count);
        static_cast<QDialog*>(box)->accept();
    });
}

struct ModalWindow {
    const char* name;
    std::function<void(const Editor&)> openAndAnswer;
};

const ModalWindow kModalWindows[] = {
    {"message box, OK",
     [](const Editor&) {
         const uitest::BoxesOnDisplay display;
         AnswerBox(QMessageBox::Ok);
         AfxMessageBox("A message.", MB_OKCANCEL);
     }},
    {"message box, Cancel",
     [](const Editor&) {
         const uitest::BoxesOnDisplay display;
         AnswerBox(QMessageBox::Cancel);
         AfxMessageBox("A question.", MB_OKCANCEL);
     }},
    {"dialog, OK",
     [](const Editor& editor) {
         AnswerDialog("Word Count", IDOK);
         editor.pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATISTICS);
     }},
    {"dialog, Cancel",
     [](const Editor& editor) {
         AnswerDialog("Word Count", IDCANCEL);
         editor.pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATISTICS);
     }},
    {"property sheet",
     [](const Editor& editor) {
         AnswerDialog("Options", IDCANCEL);
         editor.pFrame->SendMessage(WM_COMMAND, ID_TOOLS_OPTIONS);
     }},
    {"File > Open, answered",
     [](const Editor& editor) {
         AnswerFileDialog(editor.document);
         PromptAndOpen(editor);
     }},
    {"File > Open, cancelled",
     [](const Editor& editor) {
         AnswerFileDialog("");
         PromptAndOpen(editor);
     }},
    {"Save As, answered",
     [](const Editor& editor) {
         // A new name each time: saving over a file would ask first.
         static int saves = 0;
         const std::string name = "focus_saved_" + std::to_string(++saves) + ".duv";
         AnswerFileDialog(editortest::Path(name.c_str()));
         editor.pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
     }},
    {"Save As, cancelled",
     [](const Editor& editor) {
         AnswerFileDialog("");
         editor.pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
     }},
    {"File > Print, cancelled",
     [](const Editor& editor) {
         uitest::WhenDisplayDialogShows("QPrintDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
         editor.pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
     }},
    {"Mini Browser",
     [](const Editor& editor) {
         // The server's browser is a modal window of its own.
         editor.termbase.m_showBrowser = [] {
             QDialog browser;
             browser.setWindowTitle("Mini Browser");
             uitest::WhenDisplayDialogShows("QDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
             browser.exec();
         };
         editor.pFrame->SendMessage(WM_COMMAND, ID_MINI_BROWSER);
     }},
};

TEST_F(FocusReturn, TheKeysReachThePaneThatHadTheFocusAfterEachModalWindow)
{
    Open([](CSubstDoc& doc) { FillPairs(doc, {{"Good morning.", "Guten Morgen."}, {"Thank you.", "Danke."}}); });
    ASSERT_FALSE(HasFatalFailure());
    for (const ModalWindow& window : kModalWindows) {
        for (CView* pPane : {static_cast<CView*>(m_pSource), static_cast<CView*>(m_pTran)}) {
            SCOPED_TRACE(std::string(window.name) + (pPane == m_pTran ? ", translation" : ", source"));
            pPane->SetFocus();
            ASSERT_TRUE(uitest::FocusComesTo(pPane->m_hWnd, "the focus in the pane"));
            window.openAndAnswer(Editor{m_pFrame, m_path, *m_termbase});
            ExpectTheKeysReach(pPane);
        }
    }
}

TEST_F(FocusReturn, TheKeysReachThePaneAfterADialogOpenedByAKey)
{
    Open([](CSubstDoc& doc) { FillPairs(doc, {{"Good morning.", "Guten Morgen."}}); });
    ASSERT_FALSE(HasFatalFailure());
    for (CView* pPane : {static_cast<CView*>(m_pSource), static_cast<CView*>(m_pTran)}) {
        pPane->SetFocus();
        ASSERT_TRUE(uitest::FocusComesTo(pPane->m_hWnd, "the focus in the pane"));
        EXPECT_TRUE(CtrlGOpensGoTo());
        ExpectTheKeysReach(pPane);
    }
}

// The start tells in boxes which outside components it did not find; the
// editor's window has the keys once they are answered.
TEST_F(FocusReturn, TheKeysReachTheActivePaneAfterTheStartUpBoxes)
{
    // The document of the start, then the frame that opens it as the start does.
    Open([](CSubstDoc& doc) { FillPairs(doc, {{"Good morning.", "Guten Morgen."}}); });
    ASSERT_FALSE(HasFatalFailure());
    CloseFrame();
    m_pFrame = nullptr;
    m_termbase.reset(); // not found, as on a machine without it

    auto boxes = std::make_shared<int>(0);
    AnswerEveryBox(boxes);
    const uitest::BoxesOnDisplay display;
    std::string document = m_path;
    char* argv[] = {const_cast<char*>("K63Subst"), document.data()};
    CSubstCommandLineInfo info;
    AfxParseCommandLine(info, 2, argv);
    m_pDoc = CSubstApp::StartEditor(m_template.get(), info);
    ASSERT_NE(m_pDoc, nullptr);
    m_pFrame = m_pDoc->GetMainFrame();
    ASSERT_NE(m_pFrame, nullptr);
    EXPECT_GE(*boxes, 2);
    CView* pPane = m_pFrame->GetActiveView();
    ASSERT_NE(pPane, nullptr);
    ExpectTheKeysReach(pPane);
}

} // namespace
