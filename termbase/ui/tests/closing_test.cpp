// Every way of leaving the open termbase (Close, Exit, Open, New, a recent
// file, the window's own close) first saves the concept being edited, as a
// move to another concept does. A save that fails keeps the termbase and
// the window open, with what was typed, and tells the user why.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <QDialog>
#include <QFileDialog>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "dao/engine.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "termbase/tbsession.h"
#include "termbase/tbwritelock.h"
#include "termbase/ui/ueditctrl.h"
#include "ui_environment.h"

namespace {

std::string TestPath(const char* name)
{
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

std::string LoginName()
{
    return ::getpwuid(::geteuid())->pw_name;
}

// Another program's unit of work on the termbase: it holds the file's
// writer lock, so a save waits for it, meanwhile only briefly, and fails.
class AnotherWriter {
public:
    explicit AnotherWriter(const std::string& path) : m_wait(DaoGetLockTimeout()), m_db(&m_workspace)
    {
        DaoSetLockTimeout(50);
        // A workspace of its own: the program's units of work stay apart.
        m_workspace.Create("another program", "admin", "");
        m_db.Open(path.c_str());
        m_unit.emplace(&m_db);
    }
    ~AnotherWriter()
    {
        m_unit.reset();
        m_db.Close();
        DaoSetLockTimeout(m_wait);
    }
    AnotherWriter(const AnotherWriter&) = delete;
    AnotherWriter& operator=(const AnotherWriter&) = delete;

private:
    int m_wait;
    CDaoWorkspace m_workspace;
    CDaoDatabase m_db;
    std::optional<CTermBaseWriteLock> m_unit;
};

class ClosingTheTermBase : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestPath("edited.tdb");
        m_other = TestPath("other.tdb");
        m_new = TestPath("made.tdb");
        ASSERT_TRUE(MakeSampleTermBase(m_other, LoginName().c_str()));
        MakeFrame();
    }
    void TearDown() override
    {
        if (!FrameShown())
            return;
        View().CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
    }

    void MakeFrame()
    {
        m_pFrame = new CMainFrame;
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
    }
    // The window closed takes the frame with it (it deletes itself).
    bool FrameShown() const { return ::IsWindow(m_hFrame) != FALSE; }
    void FrameAgain()
    {
        uitest::TakeBackQuit();
        MakeFrame();
    }

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    std::string Title()
    {
        CString title;
        m_pFrame->GetWindowText(title);
        return std::string(title);
    }
    std::string TermText() { return View().BlockCount() > 0 ? std::string(View().BlockTermText(0)) : "(no block)"; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    // The sample opened afresh, its first term clicked and a letter typed.
    std::string EditATerm()
    {
        EXPECT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
        EXPECT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        const std::string before = TermText();
        QWidget* term = uitest::Widget(View().Block(0).Term().m_hWnd);
        QTest::mouseClick(term, Qt::LeftButton, {}, QPoint(4, 8));
        uitest::ProcessEvents();
        QTest::keyClick(term, Qt::Key_Q);
        const std::string typed = TermText();
        EXPECT_EQ(typed.size(), before.size() + 1) << typed;
        return typed;
    }
    // The file dialog answered with path; when an open follows, the new
    // termbase's first user and fields are taken as offered.
    void AnswerFileDialog(const std::string& path, bool opens, bool isNew)
    {
        uitest::WhenDisplayDialogShows("QFileDialog", [path, opens, isNew](QWidget* widget) {
            if (opens && isNew)
                uitest::WhenWindowShows("New user name", [](HWND hDlg) {
                    uitest::WhenWindowShows("Define Structure",
                                            [](HWND hFields) { ::SendMessage(hFields, WM_COMMAND, IDOK, 0); });
                    ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
                });
            auto* dialog = static_cast<QFileDialog*>(widget);
            dialog->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // What a running program's loop does meanwhile (Exit's posted close).
    void Pause()
    {
        uitest::ProcessEvents();
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    std::string m_path, m_other, m_new;
    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = NULL;
    CMessageBoxCapture m_boxes;
};

TEST_F(ClosingTheTermBase, EveryWayOfLeavingItSavesTheTypedTermOrStaysOpenWhenTheSaveFails)
{
    struct Row {
        const char* way;
        // Leaves the termbase so; opens tells whether the save will let it.
        std::function<void(bool opens)> leave;
        // The title once the way went on; empty for the rows that close
        // the window.
        std::string titleAfter;
        // The window those rows could not close is saved under this name,
        // to be looked at.
        const char* refusedShot;
    };
    const std::string app = "Zef TermBase";
    const Row rows[] = {
        {"Close", [this](bool) { Command(ID_FILE_CLOSE); }, app, nullptr},
        {"Exit",
         [this](bool) {
             Command(ID_APP_EXIT);
             Pause();
         },
         "", "close_refused_exit"},
        {"Open another",
         [this](bool opens) {
             AnswerFileDialog(m_other, opens, false);
             Command(ID_FILE_OPEN);
         },
         app + " - " + m_other, nullptr},
        {"New",
         [this](bool opens) {
             AnswerFileDialog(m_new, opens, true);
             Command(ID_FILE_NEW);
         },
         app + " - " + m_new, nullptr},
        // The termbase opened last heads the list: it is opened again.
        {"a recent file", [this](bool) { Command(ID_FILE_MRU_FILE1); }, app + " - " + m_path, nullptr},
        {"the window closed",
         [this](bool) {
             uitest::Widget(m_hFrame)->close();
             Pause();
         },
         "", "close_refused_window_closed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        std::filesystem::remove(m_new);
        const std::string typed = EditATerm();
        const std::string title = Title();

        // Another program holds the file: the save fails and nothing closes.
        m_boxes.Clear();
        {
            AnotherWriter writer(m_path);
            row.leave(false);
        }
        if (!FrameShown()) {
            ADD_FAILURE() << "the window closed although the concept was not saved";
            FrameAgain();
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{"Could not update; currently locked."});
        EXPECT_TRUE(m_session.IsOpen());
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(TermText(), typed);
        EXPECT_FALSE(std::filesystem::exists(m_new));
        if (row.refusedShot != nullptr)
            uitest::SaveScreenshot(m_hFrame, row.refusedShot);

        // The file free again: the same way saves the term and goes on.
        m_boxes.Clear();
        row.leave(true);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(FrameShown(), !row.titleAfter.empty());
        if (FrameShown()) {
            EXPECT_EQ(Title(), row.titleAfter);
        } else {
            FrameAgain();
        }
        ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        EXPECT_EQ(TermText(), typed);
        View().CloseTermBase();
    }
}

} // namespace
