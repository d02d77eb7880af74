// The new memory file dialog: an existing name is confirmed, never
// deleted before the new memory exists.
#include "views/newtmfiledlg.h"

#include "afx/msgbox_capture.h"
#include "ui_environment.h"

#include <QFileDialog>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Folder()
{
    // K63_TEST_DIR must be set, since a std::string cannot be built from NULL. An existing folder
    // is no error, so both tests can call this.
    const std::string folder = std::string(std::getenv("K63_TEST_DIR")) + "/memories";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string Contents(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a lost memory fails the
    // comparisons below.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void NameInDialog(const std::string& path)
{
    // Must be called before DoModal, which blocks until the dialog closes; the steps run once the
    // dialog shows. The casts to QDialog are needed because QFileDialog makes its own accept
    // protected. Without the reject, a refused name would leave DoModal waiting.
    uitest::WhenDisplayDialogShows("QFileDialog", [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();
        if (dialog->isVisible()) // refused: the user gives up
            static_cast<QDialog*>(dialog)->reject();
    });
}

TEST(NewTMFileDlgTest, ExistingMemoryIsKeptUntilTheNewOneIsMadeFaultPin)
{
    const std::string folder = Folder();
    const std::string existing = folder + "/terms.mdb";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // dialog looks for the file.
    std::ofstream(existing) << "old memory";
    CMessageBoxCapture capture;
    // The answer is queued first because the question comes up inside DoModal.
    capture.QueueAnswer(IDYES);
    CNewTMFileDlg dialog(FALSE, "mdb", NULL, 0, "Memories (*.mdb)|*.mdb||", "New Translation Memory");
    NameInDialog(folder + "/terms"); // checked with ".mdb" added
    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(1u, capture.Boxes().size());
    EXPECT_EQ("Overwrite existing file? ", capture.Boxes()[0].text);
    EXPECT_EQ("New Translation Memory", capture.Boxes()[0].caption);
    EXPECT_TRUE(dialog.ReplacesExistingFile());
    // Not deleted: a creation that fails leaves it as it was.
    EXPECT_EQ("old memory", Contents(existing));
    // For an existing name the dialog hands out another path to create the memory at.
    // CommitCreation succeeds only once a file is there; it then takes the place of the old one
    // and the pending path is gone.
    const CString pending = dialog.GetCreationPath();
    EXPECT_NE(existing, std::string(pending));
    EXPECT_FALSE(dialog.CommitCreation()); // nothing was made
    EXPECT_EQ("old memory", Contents(existing));
    std::ofstream(std::string(pending)) << "new memory";
    EXPECT_TRUE(dialog.CommitCreation());
    EXPECT_EQ("new memory", Contents(existing));
    EXPECT_FALSE(std::filesystem::exists(std::string(pending)));
}

TEST(NewTMFileDlgTest, NoToTheQuestionKeepsTheDialogOpenAndANewNameNeedsNoQuestion)
{
    const std::string folder = Folder();
    std::ofstream(folder + "/kept.mdb") << "kept";
    CMessageBoxCapture capture;
    capture.QueueAnswer(IDNO);
    CNewTMFileDlg refused(FALSE, "mdb", NULL, 0, "Memories (*.mdb)|*.mdb||", "New Translation Memory");
    NameInDialog(folder + "/kept.mdb");
    // After IDNO the file dialog is still visible, so NameInDialog rejects it, and that gives
    // IDCANCEL.
    EXPECT_EQ(IDCANCEL, refused.DoModal());
    EXPECT_EQ(1u, capture.Boxes().size());

    // Without clearing, the box from the first dialog would still be counted below.
    capture.Clear();
    CNewTMFileDlg fresh(FALSE, "mdb", NULL, 0, "Memories (*.mdb)|*.mdb||", "New Translation Memory");
    NameInDialog(folder + "/fresh.mdb");
    ASSERT_EQ(IDOK, fresh.DoModal());
    EXPECT_TRUE(capture.Boxes().empty());
    EXPECT_FALSE(fresh.ReplacesExistingFile());
    // For a new name there is nothing to protect, so the creation path is the chosen name itself.
    EXPECT_EQ(folder + "/fresh.mdb", std::string(fresh.GetCreationPath()));
}

} // namespace
