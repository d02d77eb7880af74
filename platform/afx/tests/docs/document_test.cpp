// Documents without a display: a single-document template makes, opens,
// saves and reuses its one document; a modified document asks to be saved
// and can veto closing.
#include "afx/app.h"
#include "afx/archive.h"
#include "afx/document.h"
#include "afx/file.h"
#include "afx/msgbox_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class NoteDoc : public CDocument {
    DECLARE_DYNCREATE(NoteDoc)
public:
    CString m_text;
    static int s_constructed;

    NoteDoc() { s_constructed++; }
    void DeleteContents() override { m_text.Empty(); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
};

int NoteDoc::s_constructed = 0;
IMPLEMENT_DYNCREATE(NoteDoc, CDocument)

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        NoteDoc::s_constructed = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("k63_docs_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // No frame or view class: the document lives without a display.
        m_app.AddDocTemplate(new CSingleDocTemplate(0, RUNTIME_CLASS(NoteDoc), NULL, NULL));
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    CString Path(const char* name) const { return (m_folder / name).string().c_str(); }
    NoteDoc* NewDoc() { return static_cast<NoteDoc*>(m_pTemplate()->OpenDocumentFile(NULL)); }
    CDocTemplate* m_pTemplate()
    {
        POSITION pos = m_app.m_pDocManager->GetFirstDocTemplatePosition();
        return m_app.m_pDocManager->GetNextDocTemplate(pos);
    }
    NoteDoc* Saved(const char* name, const char* text)
    {
        NoteDoc* pDoc = NewDoc();
        pDoc->m_text = text;
        pDoc->SetModifiedFlag();
        EXPECT_TRUE(pDoc->DoSave(Path(name)));
        return pDoc;
    }

    CWinApp m_app{"Document Tests"};
    std::filesystem::path m_folder;
};

TEST_F(DocumentTest, OneDocumentObjectServesEveryFile)
{
    NoteDoc* pDoc = Saved("a.note", "first");
    EXPECT_EQ("a.note", std::string(pDoc->GetTitle()));
    EXPECT_FALSE(pDoc->IsModified());
    pDoc->m_text = "second";
    pDoc->SetModifiedFlag();
    EXPECT_TRUE(pDoc->DoSave(Path("b.note")));

    EXPECT_EQ(pDoc, m_app.OpenDocumentFile(Path("a.note")));
    EXPECT_EQ("first", std::string(pDoc->m_text));
    EXPECT_EQ(1, NoteDoc::s_constructed);
    EXPECT_EQ(1, m_app.m_pDocManager->GetOpenDocumentCount());
    // The open file again: the document as it is.
    pDoc->m_text = "unsaved edit";
    EXPECT_EQ(pDoc, m_app.OpenDocumentFile(Path("a.note")));
    EXPECT_EQ("unsaved edit", std::string(pDoc->m_text));

    m_app.OnFileNew();
    EXPECT_TRUE(pDoc->m_text.IsEmpty());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_EQ("Untitled", std::string(pDoc->GetTitle()));
}

TEST_F(DocumentTest, SaveModifiedAsksAndCancelVetoes)
{
    CMessageBoxCapture capture;
    NoteDoc* pDoc = Saved("a.note", "kept");
    EXPECT_TRUE(pDoc->SaveModified()); // unmodified: no question
    EXPECT_TRUE(capture.Boxes().empty());

    pDoc->m_text = "changed";
    pDoc->SetModifiedFlag();
    capture.QueueAnswer(IDCANCEL);
    capture.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(pDoc->SaveModified());
    EXPECT_FALSE(pDoc->CanCloseFrame(NULL));
    ASSERT_EQ(2u, capture.Boxes().size());
    EXPECT_EQ("Save changes to a.note?", capture.Boxes()[0].text);
    EXPECT_EQ((UINT)MB_YESNOCANCEL, capture.Boxes()[0].type & 0xF);
    // Opening another file while the user cancels keeps the document as it is.
    capture.QueueAnswer(IDCANCEL);
    EXPECT_EQ(nullptr, m_app.OpenDocumentFile(Path("other.note")));
    EXPECT_EQ("changed", std::string(pDoc->m_text));

    capture.QueueAnswer(IDNO);
    EXPECT_TRUE(pDoc->SaveModified());
    capture.QueueAnswer(IDYES);
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_FALSE(pDoc->IsModified());
    pDoc->m_text.Empty();
    EXPECT_TRUE(pDoc->OnOpenDocument(Path("a.note")));
    EXPECT_EQ("changed", std::string(pDoc->m_text));
}

TEST_F(DocumentTest, SavingWithoutANameNeedsAPrompt)
{
    // Without a display nobody can pick a name: nothing is saved and the
    // changes stay marked.
    NoteDoc* pDoc = NewDoc();
    pDoc->m_text = "text";
    pDoc->SetModifiedFlag();
    EXPECT_FALSE(pDoc->DoFileSave());
    EXPECT_TRUE(pDoc->IsModified());
    CMessageBoxCapture capture;
    capture.QueueAnswer(IDYES);
    EXPECT_FALSE(pDoc->SaveModified());
}

TEST_F(DocumentTest, FailedLoadLeavesAnUntitledDocumentNotTheOldName)
{
    NoteDoc* pDoc = Saved("a.note", "good");
    {
        std::ofstream broken((m_folder / "broken.note").string(), std::ios::binary);
        broken << '\xff'; // a string length with its bytes missing
    }
    CMessageBoxCapture capture;
    EXPECT_EQ(nullptr, m_app.OpenDocumentFile(Path("broken.note")));
    EXPECT_FALSE(capture.Boxes().empty());
    // Saving now must not write the emptied contents over a.note.
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_EQ("Untitled", std::string(pDoc->GetTitle()));
    EXPECT_FALSE(pDoc->IsModified());

    // A file that is not there leaves the document untouched.
    EXPECT_EQ(pDoc, m_app.OpenDocumentFile(Path("a.note")));
    EXPECT_EQ(nullptr, m_app.OpenDocumentFile(Path("missing.note")));
    EXPECT_EQ("good", std::string(pDoc->m_text));
}

} // namespace
