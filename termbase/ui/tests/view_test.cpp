// The main window on a termbase: opening it as the right user, showing the
// first concept's languages, walking the concepts, and refusing files it
// cannot use.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

std::string LoginName()
{
    return ::getpwuid(::geteuid())->pw_name;
}

std::string TestPath(const char* name)
{
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

void Execute(const std::string& path, const char* sql)
{
    CDaoDatabase db;
    db.Open(path.c_str());
    db.Execute(sql);
    db.Close();
}

class TermBaseWindow : public testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = new CMainFrame;
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
    }
    void TearDown() override
    {
        m_pFrame->m_wndView.CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
    }

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    std::string Title()
    {
        CString title;
        m_pFrame->GetWindowText(title);
        return std::string(title);
    }
    std::string Terms()
    {
        std::string shown;
        for (int i = 0; i < View().BlockCount(); ++i)
            shown += std::string(View().BlockTermText(i)) + "|";
        return shown;
    }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }

    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr; // the window deletes itself
    CMessageBoxCapture m_boxes;
};

TEST_F(TermBaseWindow, OpensAsTheLoggedInUserAndWalksTheConceptsOfItsLanguages)
{
    const std::string path = TestPath("walk.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Title(), "Zef TermBase - " + path);
    EXPECT_EQ(m_session.m_nUserID, 1);
    ASSERT_EQ(View().BlockCount(), 2);
    EXPECT_EQ(View().Block(0).m_nLCID, 1033);
    EXPECT_EQ(View().Block(1).m_nLCID, 1031);
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_first_concept");

    // Concept 2 has only French, which this user does not show.
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3);
    EXPECT_EQ(Terms(), "screen|Bildschirm|");
    Command(ID_TB_LAST_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 4);
    EXPECT_EQ(Terms(), "|Drucker|");
    Command(ID_TB_NEXT_CONCEPT); // nothing follows: stays
    EXPECT_EQ(View().CurrentConcept(), 4);
    Command(ID_TB_PREV_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3);
    Command(ID_TB_FIRST_CONCEPT);
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");

    Command(ID_FILE_CLOSE);
    EXPECT_EQ(View().BlockCount(), 0);
    EXPECT_EQ(Title(), "Zef TermBase");
}

TEST_F(TermBaseWindow, FilesItCannotUseAreRefusedAndLeaveNothingOpen)
{
    const std::string good = TestPath("good.tdb");
    ASSERT_TRUE(MakeSampleTermBase(good, LoginName().c_str()));
    const std::string newer = TestPath("newer.tdb");
    ASSERT_TRUE(MakeSampleTermBase(newer, LoginName().c_str()));
    Execute(newer, "UPDATE GDSettings SET GDVersion = 2");

    ASSERT_TRUE(View().OpenFromCommandLine(good.c_str()));
    // The open termbase is closed before the next one is tried.
    EXPECT_FALSE(View().OpenFromCommandLine(newer.c_str()));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Uknown Version of TermBase.  Cannot continue");
    EXPECT_FALSE(m_session.IsOpen());
    EXPECT_EQ(View().BlockCount(), 0);
    EXPECT_EQ(Title(), "Zef TermBase");
}

TEST_F(TermBaseWindow, AUserWithoutLanguagesOrConceptsSeesAnEmptyOrNewConcept)
{
    const std::string path = TestPath("nolang.tdb");
    ASSERT_TRUE(MakeSampleTermBase(path, LoginName().c_str()));
    Execute(path, "DELETE FROM GDMain WHERE LCID <> 1036");
    ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    // No concept in English or German: empty blocks waiting for a new one.
    EXPECT_EQ(Terms(), "||");
    EXPECT_TRUE(View().m_bNewConcept);
    EXPECT_EQ(View().CurrentConcept(), -1);

    Execute(path, "DELETE FROM GDLanguages"); // while open: reloaded below
    View().LoadLanguages();
    EXPECT_EQ(View().BlockCount(), 0);
    EXPECT_FALSE(View().m_bNewConcept);
}

} // namespace
