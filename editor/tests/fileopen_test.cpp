// File > Open: the dialog's title and filter, the document it opens, and
// the folder it leaves as the default for the next one.
#include <unistd.h>

#include <QDialog>
#include <QFileDialog>

#include <filesystem>
#include <memory>

#include "afxui/afxwin.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "resource.h"
#include "substapp.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "ui_environment.h"

using editortest::Path;

namespace {

// Runs CSubstApp::PromptAndOpen against a document in its frame, with the modal file dialog
// answered by a callback that has to be set beforehand. SetUp makes two folders and enters
// "start", so the tests can tell the current folder from the chosen one, "other". One test cancels
// the dialog, the other accepts a file, and both then look at the folder the document remembers.
// TearDown closes the frame through m_pDoc, so a test that has closed it already must set that
// pointer to null.
class EditorFileOpen : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The current folder belongs to the whole process, so it is kept here and put back for the
        // tests that follow.
        m_previous = std::filesystem::current_path();
        m_start = Path("start");
        m_other = Path("other");
        std::filesystem::create_directories(m_start);
        std::filesystem::create_directories(m_other);
        std::filesystem::current_path(m_start);
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CSubstDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CK63SubstView));
        // A NULL path makes a new, untitled document instead of loading one.
        m_pDoc = dynamic_cast<CSubstDoc*>(m_template->OpenDocumentFile(NULL));
        ASSERT_NE(m_pDoc, nullptr);
        // Emptied so that a folder found here after the prompt was put there by the prompt.
        m_pDoc->m_strDocDir.Empty();
    }
    void TearDown() override
    {
        if (m_pDoc != nullptr && m_pDoc->GetMainFrame() != nullptr)
            m_pDoc->GetMainFrame()->SendMessage(WM_CLOSE);
        // Lets the closing run to its end while the template still exists.
        uitest::ProcessEvents(0);
        m_template.reset();
        std::filesystem::current_path(m_previous);
        EditorTest::TearDown();
    }

    std::filesystem::path m_previous;
    std::string m_start;
    std::string m_other;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CSubstDoc* m_pDoc = nullptr;
};

TEST_F(EditorFileOpen, CancellingStillStoresTheCurrentFolderAsTheDefault)
{
    bool shown = false;
    uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        shown = true;
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Open");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"Zef Edit Files (*.duv)", "Zef Work flow (*.ttd)", "All Files (*.*)"}));
        dialog->reject();
    });
    CSubstApp::PromptAndOpen(m_template.get(), m_pDoc);
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::string(m_pDoc->m_strDocDir), m_start);
    // The setting follows when the document goes, at the program's end.
    m_pDoc->GetMainFrame()->SendMessage(WM_CLOSE);
    uitest::ProcessEvents(0);
    // The document went with its frame; the null keeps TearDown from using the dead pointer.
    m_pDoc = nullptr;
    EXPECT_EQ(std::string(GetCmnSettingsString("DefIntEditDir", "")), m_start);
}

TEST_F(EditorFileOpen, TheChosenDocumentOpensAndItsFolderIsTheNextDefault)
{
    // Saved outside the current folder, so the last check cannot pass with the folder the dialog
    // started in.
    const std::string path = m_other + "/chosen.duv";
    {
        CSubstDoc doc;
        // The document is on the stack, and OnCloseDocument would otherwise delete it.
        doc.m_bAutoDelete = FALSE;
        // Marks the file: finding IT in the frame's document later shows that its contents were
        // loaded, not just its path taken over.
        doc.m_strSourceLang = "IT";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        doc.OnCloseDocument();
    }
    uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(QString::fromStdString(path));
        // QFileDialog declares accept as protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    CSubstApp::PromptAndOpen(m_template.get(), m_pDoc);
    // A CSingleDocTemplate reuses its one document for the next file, so m_pDoc still points to
    // the open one.
    EXPECT_EQ(std::string(m_pDoc->GetPathName()), path);
    EXPECT_EQ(std::string(m_pDoc->m_strSourceLang), "IT");
    EXPECT_EQ(std::string(m_pDoc->m_strDocDir), m_other);
}

} // namespace
