// The WorkFlow menu of a document loaded from a workflow container: which
// entries the container allows, what Save Sub-Document leaves for the
// next save, and the segment comment.
#include "../../views/editordlg/tests/dialog_driver.h"
#include "docframe_fixture.h"
#include "dockind.h"
#include "editor_options.h"
#include "textcore/segnav.h"
#include "textcore/segflags.h"

using editortest::DocFrameTest;

namespace {

class WorkFlowCommands : public DocFrameTest {
protected:
    void OpenLoadedSubDocument(int nSubDocs)
    {
        Open([](CSubstDoc& doc) { FillPairs(doc, {{"One.", "Eins."}, {"Two.", "Zwei."}}); }, "workflow.duv");
        m_pDoc->m_dwFileType = DOCTYPE_WORKFLOW | DOCF_WF_LOADED;
        m_pDoc->m_nSubDocCount = nSubDocs;
    }
};

TEST_F(WorkFlowCommands, TheEntriesNeedALoadedSubDocumentAndOpenNeedsASecondOne)
{
    struct Case {
        DWORD flags;
        int subDocs;
        BOOL open, save;
    } cases[] = {
        {DOCTYPE_WORKFLOW | DOCF_WF_LOADED, 2, TRUE, TRUE},
        {DOCTYPE_WORKFLOW | DOCF_WF_LOADED, 1, FALSE, TRUE},
        {DOCTYPE_WORKFLOW, 2, FALSE, FALSE},
        {DOCTYPE_TRANSLATION | DOCF_WF_LOADED, 2, FALSE, FALSE},
    };
    OpenLoadedSubDocument(2);
    for (const Case& c : cases) {
        m_pDoc->m_dwFileType = c.flags;
        m_pDoc->m_nSubDocCount = c.subDocs;
        EXPECT_EQ(c.open, State(ID_WF_OPEN_SUBDOC).m_bOn) << c.flags << "/" << c.subDocs;
        EXPECT_EQ(c.save, State(ID_WF_SAVE_SUBDOC).m_bOn) << c.flags << "/" << c.subDocs;
        EXPECT_EQ(c.save, State(ID_WF_COMMENT).m_bOn) << c.flags << "/" << c.subDocs;
    }
    m_pDoc->m_dwFileType = DOCTYPE_TRANSLATION;
}

TEST_F(WorkFlowCommands, SaveSubDocumentKeepsTheContainerOpenAndAPlainSaveDoesNotAskAgain)
{
    OpenLoadedSubDocument(2);
    m_pDoc->m_dwFileType |= DOCF_WF_OPEN_CONTAINER | DOCF_WF_CHOOSE_SUBDOC;
    m_pDoc->SetModifiedFlag(TRUE);
    Command(ID_WF_SAVE_SUBDOC);
    EXPECT_EQ(0u, m_pDoc->m_dwFileType & (DOCF_WF_OPEN_CONTAINER | DOCF_WF_CHOOSE_SUBDOC));
    EXPECT_NE(0u, m_pDoc->m_dwFileType & DOCF_WF_FETCH_STREAM);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(0u, m_pDoc->m_dwFileType & DOCF_WF_CHOOSE_SUBDOC);
    m_pDoc->m_dwFileType = DOCTYPE_TRANSLATION;
}

TEST_F(WorkFlowCommands, CommentShowsTheDialogOnlyWithTheCaretInASegment)
{
    OpenLoadedSubDocument(2);
    // Without a caret the command ends before any dialog; one shown
    // would hold the test in its modal loop.
    m_pTran->m_posCaret = NULL;
    m_pDoc->SetModifiedFlag(FALSE);
    m_pDoc->OnCmdMsg(ID_WF_COMMENT, CN_COMMAND, NULL, NULL);
    EXPECT_FALSE(m_pDoc->IsModified());

    int shown = 0;
    uitest::WhenWindowShows("Segment Comment", [&](HWND hDlg) {
        shown++;
        SetDlgItemTextA(hDlg, IDC_SEG_COMMENT, "Check the term.");
        uitest::SaveScreenshot(hDlg, "editor_segment_comment");
        dialogtest::Click(hDlg, IDOK);
    });
    m_pTran->m_posCaret = FindSegment(m_pDoc->m_TranSegList, NULL, 2);
    m_pTran->m_nCaretOffset = 0;
    m_pDoc->OnCmdMsg(ID_WF_COMMENT, CN_COMMAND, NULL, NULL);
    EXPECT_EQ(1, shown);
    EXPECT_TRUE(m_pDoc->IsModified());
    m_pDoc->m_dwFileType = DOCTYPE_TRANSLATION;
}

} // namespace
