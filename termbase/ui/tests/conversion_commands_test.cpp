// The commands that hand other termbases' contents to the converters: the
// files they ask for, and what the view does with the result.
#include <gtest/gtest.h>

#include <QFileDialog>

#include "resource.h"
#include "structure_fixture.h"
#include "ui_environment.h"

using namespace structure_test;

namespace {

// Runs the view's legacy conversion and backup import commands through the main window. Each
// command is backed by a callback on the view, which the tests fill with a lambda. The command is
// off while the callback is unset, and choosing it calls the lambda. A recording command state,
// sent through the frame's command routing, tells whether a command is on. File dialogs are
// answered by handlers that must be registered before the command that opens them.
struct RecordedState : CCmdUI {
    BOOL m_bOn = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bOn = bOn;
        // The override does not call the base class, so it has to set this flag itself.
        m_bEnableChanged = TRUE;
    }
};

class ConversionCommands : public MainWindow {
protected:
    bool IsOn(UINT id)
    {
        // The recorder starts as on and the routing result is ignored, so a command whose update
        // handler never calls Enable also counts as on.
        RecordedState state;
        state.m_nID = id;
        m_pFrame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, NULL);
        return state.m_bOn != FALSE;
    }
};

// Answers a file dialog with path (or cancels it for an empty path), after
// noting its title and filters.
void AnswerFileDialog(const std::string& path, std::string& seen, std::function<void()> then = {})
{
    // The handler runs after this function has returned. It copies path and then but refers to
    // seen, so the caller's string must outlive the command.
    uitest::WhenDisplayDialogShows("QFileDialog", [&seen, path, then](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        seen = dialog->windowTitle().toStdString() + ": " + dialog->nameFilters().join(";").toStdString();
        // This runs before the dialog closes, so the answer to a second dialog is already
        // registered when the command opens it.
        if (then)
            then();
        if (path.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(path));
        // QFileDialog declares accept as protected; through QDialog it is public, and the virtual
        // call still reaches QFileDialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(ConversionCommands, LegacyConversionAsksForBothFilesAndReportsAFailure)
{
    EXPECT_FALSE(IsOn(ID_TB_CONVERT_LEGACY)); // no converter in this program
    std::vector<std::string> converted;
    BOOL result = FALSE;
    // result is captured by reference, so setting it to TRUE further down makes the same lambda
    // report success.
    View().m_legacyConversion = [&](CTermBaseView*, LPCSTR source, LPCSTR target) {
        converted = {source, target};
        return result;
    };
    EXPECT_TRUE(IsOn(ID_TB_CONVERT_LEGACY));

    const std::string dir = std::getenv("K63_TEST_DIR");
    std::string first, second;
    AnswerFileDialog(m_path, first, [&] { AnswerFileDialog(dir + "/converted.tdb", second); });
    Command(ID_TB_CONVERT_LEGACY);
    EXPECT_EQ(first, "Select Legacy File: Legacy databases (*.tdb);All files (*.*)");
    EXPECT_EQ(second, "New terminology database: Terminology databases (*.tdb);All files (*.*)");
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0], m_path);
    EXPECT_EQ(converted[1], dir + "/converted.tdb");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error while Importing Legacy File"});

    // Cancelled at the first file, nothing is converted; a success is quiet.
    converted.clear();
    AnswerFileDialog("", first);
    Command(ID_TB_CONVERT_LEGACY);
    EXPECT_TRUE(converted.empty());
    result = TRUE;
    AnswerFileDialog(m_path, first, [&] { AnswerFileDialog(dir + "/converted.tdb", second); });
    Command(ID_TB_CONVERT_LEGACY);
    EXPECT_EQ(converted.size(), 2u);
    // The messages add up over the test: the one counted here is from the failed first run.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ConversionCommands, TheWalkStartsAgainAfterABackupImport)
{
    EXPECT_FALSE(IsOn(ID_TB_IMPORT));
    View().m_backupImport = [&](CTermBaseView*) {
        // The import adds concept 0. The walk stood at 3, so ending at 0 shows that it went back
        // to the start and found the new row.
        m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                               "VALUES (0, 1033, 1, 'abacus', 'abacus')");
    };
    EXPECT_TRUE(IsOn(ID_TB_IMPORT));
    Command(ID_TB_NEXT_CONCEPT);
    EXPECT_EQ(View().CurrentConcept(), 3);
    Command(ID_TB_IMPORT);
    EXPECT_EQ(View().CurrentConcept(), 0);
    View().CloseTermBase();
    // The callback is still set here; without an open termbase the command is off all the same.
    EXPECT_FALSE(IsOn(ID_TB_IMPORT));
}

} // namespace
