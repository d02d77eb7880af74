// The Import/Export menu's wizards started from the termbase window, and
// the window showing what an import brought in.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <QFileDialog>
#include <QTest>

#include "afx/msgbox_capture.h"
#include "afxui/propsheet.h"
#include "import_wizard_ids.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "tbwizards.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

// What an update handler decided for an item.
struct RecordedState : CCmdUI {
    // Starts TRUE, so an item counts as enabled unless its handler calls Enable(FALSE); a handler
    // that decides nothing leaves it enabled.
    BOOL m_bOn = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bOn = bOn;
        m_bEnableChanged = TRUE;
    }
};

void Press(HWND hWnd)
{
    QTest::mouseClick(uitest::Widget(hWnd), Qt::LeftButton);
    uitest::ProcessEvents();
}

class WizardCommands : public testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = new CMainFrame;
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
        InstallExchangeWizards(m_pFrame->m_wndView);
        m_folder = std::getenv("K63_TEST_DIR");
        const std::string path = m_folder + "/wizards.tdb";
        ASSERT_TRUE(MakeSampleTermBase(path, ::getpwuid(::geteuid())->pw_name));
        ASSERT_TRUE(View().OpenFromCommandLine(path.c_str()));
    }
    void TearDown() override
    {
        View().CloseTermBase();
        // The frame deletes itself in DestroyWindow, so the application has to let go of its
        // pointer first.
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
    }
    CTermBaseView& View() { return m_pFrame->m_wndView; }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // Sends the update request a menu would send for the item, without opening a menu; the
    // handler's verdict lands in state.
    bool Enabled(UINT nID)
    {
        RecordedState state;
        state.m_nID = nID;
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, NULL);
        return state.m_bOn;
    }
    // A bar follows each block's term, the last one too: blocks court and Gericht give
    // "court|Gericht|", and no blocks give an empty string.
    std::string Terms()
    {
        std::string shown;
        for (int i = 0; i < View().BlockCount(); ++i)
            shown += std::string(View().BlockTermText(i)) + "|";
        return shown;
    }

    std::string m_folder;
    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr; // the window deletes itself
    CMessageBoxCapture m_boxes;
};

TEST_F(WizardCommands, ImportWizardBringsInAFileAndTheWindowShowsItsConcept)
{
    ASSERT_TRUE(Enabled(ID_TB_IMPORT_WIZARD));
    const std::string file = m_folder + "/new.ZTX";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the wizard reads it.
    std::ofstream(file, std::ios::binary)
        << "<?xml version = \"1.0\"?>\r\n<termbase>\r\n<configuration>\r\n<fields>\r\n"
           "<field name =\"Note\" type = \"0\" length = \"250\" allowmultiple = \"0\">\r\n</field>\r\n</fields>\r\n"
           "</configuration>\r\n<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>court</term>\r\n"
           "</entry>\r\n</lang>\r\n<lang id=\"1031\">\r\n<entry id=\"1\">\r\n<term>Gericht</term>\r\n</entry>\r\n"
           "</lang>\r\n</concept>\r\n</termbase>\r\n";
    bool shown = false;
    // Has to be set before the command is sent: the check of shown right after Command relies on
    // the whole walk through the wizard having run inside it.
    uitest::WhenWindowShows("Quon TermBase Import Wizard!", [&](HWND hSheet) {
        shown = true;
        auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
        // Set before Browse is pressed, as the file dialog opens during that press and has to be
        // answered there.
        uitest::WhenDisplayDialogShows("QFileDialog", [file](QWidget* widget) {
            static_cast<QFileDialog*>(widget)->selectFile(QString::fromStdString(file));
            static_cast<QDialog*>(widget)->accept();
        });
        Press(::GetDlgItem(sheet->GetActivePage()->m_hWnd, IDC_WZD_IMPORT_BROWSE));
        for (int id : {ID_WIZNEXT, ID_WIZNEXT, ID_WIZFINISH, ID_WIZFINISH})
            Press(::GetDlgItem(hSheet, id));
    });
    // Made and asked before the import: the same object must find Note afterwards, so a cache left
    // stale by the import fails the test, which a new one could hide.
    CFieldsDBCache fields(&m_session.m_DB);
    ASSERT_EQ(nullptr, fields.GetFieldByName("Note"));
    Command(ID_TB_IMPORT_WIZARD);
    EXPECT_TRUE(shown);
    // The field the file brought is known at once.
    EXPECT_NE(nullptr, fields.GetFieldByName("Note"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    Command(ID_TB_LAST_CONCEPT);
    // The file numbers its concept 1, but the view reports 5 for it: the id in the file does not
    // carry over.
    EXPECT_EQ(View().CurrentConcept(), 5);
    EXPECT_EQ(Terms(), "court|Gericht|");
    uitest::ProcessEvents(50);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "termbase_after_import");
}

TEST_F(WizardCommands, ExportWizardStartsOnTheOpenTermBaseAndCancelChangesNothing)
{
    ASSERT_TRUE(Enabled(ID_TB_EXPORT_WIZARD));
    // Without this flag a command that opened no wizard would pass, since the terms would be
    // unchanged then as well.
    bool shown = false;
    uitest::WhenWindowShows("Quon TermBase Export Wizard!", [&](HWND hSheet) {
        shown = true;
        Press(::GetDlgItem(hSheet, IDCANCEL));
    });
    Command(ID_TB_EXPORT_WIZARD);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Terms(), "keyboard|Tastatur|");
}

} // namespace
