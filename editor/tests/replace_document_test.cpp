// File > New Translation and File > Open over the open document: the
// translator's typed work is saved or given up only after the one question,
// and a file that is refused leaves the open document exactly as it was.
#include <fstream>

#include "docframe_fixture.h"
#include "recentfiles.h"

using editortest::DocFrameTest;
using editortest::Path;

namespace {

// Segment 1 is the one that Type() overwrites and that the checks read back. The two pairs are
// also why a document left alone must still count 2 source segments.
const std::vector<SegPair> kOpenDoc = {{"Good morning.", "Guten Morgen."}, {"Thank you.", "Danke."}};
const char kTyped[] = "Typed by hand.";

enum class Way { New, OpenGood, OpenRefused, OpenEmpty };

const char* Name(Way how)
{
    switch (how) {
    case Way::New:
        return "New";
    case Way::OpenGood:
        return "Open good";
    case Way::OpenRefused:
        return "Open refused";
    default:
        return "Open empty";
    }
}

// The files made in SetUp() serve every pass of the test, while the window and its document are
// opened afresh for each pass and closed by TearDownFrame().
class ReplaceDocument : public DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        {
            CSubstDoc doc;
            // The document lives on the stack, so OnCloseDocument() must not delete it, as it
            // would with m_bAutoDelete set.
            doc.m_bAutoDelete = FALSE;
            FillPairs(doc, {{"Other.", "Anderes."}});
            ASSERT_TRUE(doc.OnSaveDocument(Path("other.duv").c_str()));
            doc.OnCloseDocument();
        }
        // A text file under the document's extension, and a file of no bytes.
        std::ofstream(Path("notes.duv")) << "Just some notes, not a translation.\n";
        // Opening for output and closing at once creates the file with length zero.
        std::ofstream(Path("nothing.duv"), std::ios::binary).close();
    }

    // The document's text as the translator typed it, not yet saved.
    void Type()
    {
        // GetNext() moves pos on to the following item, so "here" keeps the position of the one
        // just read, which WriteGetAt() needs. Only the first item numbered 1 is overwritten.
        for (POSITION pos = m_pDoc->m_TranSegList.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            if (m_pDoc->m_TranSegList.GetNext(pos).m_nSegNum == 1) {
                m_pDoc->m_TranSegList.WriteGetAt(here).m_strText = CUString(kTyped);
                break;
            }
        }
        // The list was written to directly and not through an editing command, so the undo level
        // and the modified flag are set by hand. Without the flag there would be no unsaved work
        // to ask about.
        m_pDoc->MarkUndoLevel();
        m_pDoc->SetModifiedFlag(TRUE);
        Paint();
    }

    void ReplaceBy(Way how)
    {
        if (how == Way::New) {
            Command(ID_FILE_NEW);
            return;
        }
        // The value New has already returned above, so whatever is neither OpenGood nor
        // OpenRefused here is OpenEmpty.
        const char* name = how == Way::OpenGood ? "other.duv" : how == Way::OpenRefused ? "notes.duv" : "nothing.duv";
        // What File > Open does with the chosen path.
        m_template->OpenDocumentFile(Path(name).c_str());
        Paint();
    }

    // Closes the window of one pass so that the next can open its own. The modified flag is
    // cleared first, because WM_CLOSE on a modified document would raise the save question again
    // with no answer queued for it. The pointers are dropped once the close has been processed,
    // and the template goes last.
    void TearDownFrame()
    {
        if (m_pFrame != nullptr) {
            m_pDoc->SetModifiedFlag(FALSE);
            m_pFrame->SendMessage(WM_CLOSE);
            uitest::ProcessEvents(0);
        }
        m_pFrame = nullptr;
        m_pDoc = nullptr;
        m_template.reset();
    }

    // The document's part of the window's title.
    std::string FrameTitle()
    {
        CString text;
        m_pFrame->GetWindowText(text);
        const std::string title(text);
        // A title such as "docframe.duv - Program" gives "docframe.duv". With no separator find()
        // returns npos, and substr() then gives the whole title.
        return title.substr(0, title.find(" - "));
    }

    // The comparison is by exact text, so the path must be spelt the way the list stores it.
    bool InRecentFiles(const std::string& path)
    {
        for (int i = 0; i < EditorRecentFiles().GetCount(); ++i)
            if (std::string(EditorRecentFiles()[i]) == path)
                return true;
        return false;
    }
};

TEST_F(ReplaceDocument, AsksOnceForTypedWorkAndARefusedFileLeavesTheDocumentAsItWas)
{
    // Four ways, two states and three answers make 24 passes. For an unmodified document the
    // answer is not queued, so its three passes differ in the trace only.
    for (Way how : {Way::New, Way::OpenGood, Way::OpenRefused, Way::OpenEmpty})
        for (bool bModified : {true, false})
            for (int answer : {IDYES, IDNO, IDCANCEL}) {
                SCOPED_TRACE(testing::Message() << Name(how) << (bModified ? ", modified" : ", unmodified")
                                                << ", answer " << answer);
                Open([](CSubstDoc& doc) { FillPairs(doc, kOpenDoc); });
                ASSERT_FALSE(HasFatalFailure());
                if (bModified) {
                    Type();
                    // An answer is queued just where a question is expected, so none is left over
                    // for another box.
                    m_boxes.QueueAnswer(answer);
                }
                // Taken before the replacement: kTyped after Type(), otherwise "Guten Morgen."
                // from kOpenDoc.
                const std::string typedText = TranslationOf(*m_pDoc, 1);
                ReplaceBy(how);

                // The question: asked of a modified document only.
                int asked = 0;
                // Only boxes with exactly this text count, so the message about a refused file
                // does not disturb the sum.
                for (const auto& box : m_boxes.Boxes())
                    asked += box.text == "Save changes to docframe.duv?";
                EXPECT_EQ(bModified ? 1 : 0, asked) << AllBoxes();
                const bool bCancelled = bModified && answer == IDCANCEL;
                const bool bSaved = bModified && answer == IDYES;
                const bool bRefused = how == Way::OpenRefused || how == Way::OpenEmpty;

                // Cancelling and being refused must look alike from the open document's side,
                // whichever file was chosen.
                if (bCancelled || bRefused) {
                    // The open document, its flag and its title as they were.
                    EXPECT_EQ(typedText, TranslationOf(*m_pDoc, 1));
                    EXPECT_EQ(2, m_pDoc->m_nSourceSegs);
                    // Yes has saved the text before the file was refused, so the flag is down; No
                    // and Cancel leave it up. An unmodified document stays unmodified.
                    EXPECT_EQ(bModified && answer != IDYES, m_pDoc->IsModified() != FALSE);
                    EXPECT_EQ("docframe.duv", std::string(m_pDoc->GetTitle()));
                    EXPECT_EQ(m_path, std::string(m_pDoc->GetPathName()));
                    EXPECT_EQ("docframe.duv", FrameTitle());
                    // After Cancel the chosen file is not expected to be tried, so its message is
                    // looked for only when the question did not stop the command.
                    if (bRefused && !bCancelled) {
                        const std::string refused = Path(how == Way::OpenRefused ? "notes.duv" : "nothing.duv");
                        EXPECT_TRUE(SawBox(refused.c_str())) << AllBoxes();
                        EXPECT_FALSE(InRecentFiles(refused));
                    }
                } else if (how == Way::New) {
                    // The checks still go through the same m_pDoc, because a single-document
                    // template reuses its document object for the next file.
                    EXPECT_TRUE(m_pDoc->m_SourceSegList.IsEmpty());
                    EXPECT_TRUE(m_pDoc->m_TranSegList.IsEmpty());
                    EXPECT_FALSE(m_pDoc->IsModified());
                    EXPECT_EQ("Untitled", std::string(m_pDoc->GetTitle()));
                    EXPECT_TRUE(m_pDoc->GetPathName().IsEmpty());
                    EXPECT_EQ("Untitled", FrameTitle());
                } else {
                    EXPECT_EQ("Anderes.", TranslationOf(*m_pDoc, 1));
                    EXPECT_FALSE(m_pDoc->IsModified());
                    EXPECT_EQ("other.duv", std::string(m_pDoc->GetTitle()));
                    EXPECT_EQ("other.duv", FrameTitle());
                }
                m_boxes.Clear();
                TearDownFrame();
                // A saved answer is on disk, whatever came after.
                if (bSaved) {
                    // The window is closed by now, so a second document reading m_path shows what
                    // really reached the disk. This holds for a refused file too: the save came
                    // before the refusal.
                    CSubstDoc onDisk;
                    onDisk.m_bAutoDelete = FALSE;
                    ASSERT_TRUE(onDisk.OnOpenDocument(m_path.c_str())) << AllBoxes();
                    EXPECT_EQ(kTyped, TranslationOf(onDisk, 1));
                    onDisk.OnCloseDocument();
                }
            }
}

} // namespace
