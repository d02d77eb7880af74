// Workflow containers: a sub-document opened, chosen and saved through the
// workflow component (a stand-in and the suite's own), and the WorkFlow
// menu of a document loaded from a container: which entries the container
// allows, what Save Sub-Document leaves for the next save, and the segment
// comment.
#include <fstream>

#include "../../views/editordlg/tests/dialog_driver.h"
#include "docframe_fixture.h"
#include "dockind.h"
#include "editor_options.h"
#include "exchange/ttdcontainer.h"
#include "fake_workflow.h"
#include "regsvr_run.h"
#include "textcore/docfile.h"
#include "textcore/segnav.h"
#include "textcore/segflags.h"

using editortest::DocFrameTest;
using editortest::FakeWorkflow;
using editortest::Path;

namespace {

constexpr const char* kChooseCaption = "Select sub document to open";

std::unique_ptr<CSubstDoc> NewWorkflowDoc()
{
    auto doc = std::make_unique<CSubstDoc>();
    // With automatic deletion on, OnCloseDocument would delete the document, and the unique_ptr
    // would then delete it a second time.
    doc->m_bAutoDelete = FALSE;
    return doc;
}

// A translation document of the pairs saved at path.
void SaveTranslationDocument(const std::string& path, const std::vector<SegPair>& pairs)
{
    // The document is only a means to write the file: filled, saved, closed and dropped. A failed
    // save ends this helper but not its caller.
    auto doc = NewWorkflowDoc();
    FillPairs(*doc, pairs);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    doc->OnCloseDocument();
}

// Picks the entry with that name in the choice of sub-documents, or cancels.
void AnswerChoice(const char* name, int* shown)
{
    // Captures by value, since the handler runs later. What it copies are pointers, so the counter
    // behind shown must still exist when the dialog comes up.
    uitest::WhenWindowShows(kChooseCaption, [=](HWND hDlg) {
        // Counted before the branch, so a cancelled dialog counts as shown too.
        ++*shown;
        if (name == nullptr) {
            dialogtest::Click(hDlg, IDCANCEL);
            return;
        }
        // A start of -1 searches the list from its top for the whole string. If the name is not
        // there the result is -1 as well, and LB_SETCURSEL then clears the selection.
        const LRESULT index = SendDlgItemMessageA(hDlg, IDC_SUBDOC_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(name));
        SendDlgItemMessageA(hDlg, IDC_SUBDOC_LIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        uitest::SaveScreenshot(hDlg, "editor_select_subdocument");
        dialogtest::Click(hDlg, IDOK);
    });
}

class WorkFlowContainers : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_container = Path("job.ttd");
        std::ofstream(m_container) << "container";
        m_document = Path("sub.duv");
        SaveTranslationDocument(m_document, {{"One.", "Eins."}, {"Two.", "Zwei."}});
        // The stand-in is served once OLE runs on the thread.
        m_com = CoInitialize(NULL);
        m_pWorkflow = std::make_unique<FakeWorkflow>();
        m_pWorkflow->m_documentFile = m_document;
    }
    void TearDown() override
    {
        m_pWorkflow.reset();
        // Each successful CoInitialize needs one CoUninitialize, also when it reports that COM was
        // already running. A failed one must not be balanced.
        if (SUCCEEDED(m_com))
            CoUninitialize();
        EditorTest::TearDown();
    }

    std::string m_container, m_document;
    HRESULT m_com = E_FAIL;
    std::unique_ptr<FakeWorkflow> m_pWorkflow;
};

TEST_F(WorkFlowContainers, OneSubDocumentOpensWithoutAskingSeveralAskWhichAndCancelLeavesTheOpenDocument)
{
    auto doc = NewWorkflowDoc();
    int shown = 0;
    m_pWorkflow->m_names = {"only"};
    ASSERT_TRUE(doc->OnOpenDocument(m_container.c_str())) << AllBoxes();
    // OnOpenDocument is called directly here, so the path is set by hand. FALSE keeps it off the
    // list of recent files.
    doc->SetPathName(m_container.c_str(), FALSE);
    EXPECT_EQ(0, shown);
    EXPECT_EQ(0, doc->m_nSubDocIndex);
    EXPECT_EQ("Eins.", TranslationOf(*doc, 1));
    EXPECT_NE(0u, doc->m_dwFileType & DOCF_WF_LOADED);
    // With a single name the component is asked for stream 0 straight after opening, with no
    // dialog between.
    EXPECT_EQ((std::vector<std::string>{"open " + m_container, "get 0"}), m_pWorkflow->m_calls);

    m_pWorkflow->m_names = {"first", "second", "third"};
    m_pWorkflow->m_calls.clear();
    // "second" is the middle of three names, so index 1 can be neither a default of 0 nor the last
    // entry.
    AnswerChoice("second", &shown);
    ASSERT_TRUE(doc->OnOpenDocument(m_container.c_str())) << AllBoxes();
    EXPECT_EQ(1, shown);
    EXPECT_EQ(1, doc->m_nSubDocIndex);
    EXPECT_EQ(3, doc->m_nSubDocCount);
    EXPECT_EQ((std::vector<std::string>{"open " + m_container, "get 1"}), m_pWorkflow->m_calls);

    // Cancel fails the open; what was open stays.
    AnswerChoice(nullptr, &shown);
    EXPECT_FALSE(doc->OnOpenDocument(m_container.c_str()));
    EXPECT_EQ(2, shown);
    EXPECT_EQ("Zwei.", TranslationOf(*doc, 2));
    EXPECT_EQ(1, doc->m_nSubDocIndex);
    doc->OnCloseDocument();
}

TEST_F(WorkFlowContainers, SaveSubDocumentHandsTheStreamBackAndSavesTheContainer)
{
    auto doc = NewWorkflowDoc();
    m_pWorkflow->m_names = {"only"};
    ASSERT_TRUE(doc->OnOpenDocument(m_container.c_str()));
    doc->SetPathName(m_container.c_str(), FALSE);
    // Forgets the calls made by opening, so that the list below is the save alone.
    m_pWorkflow->m_calls.clear();
    doc->SetModifiedFlag(TRUE);
    doc->OnCmdMsg(ID_WF_SAVE_SUBDOC, CN_COMMAND, NULL, NULL);
    EXPECT_FALSE(doc->IsModified());
    // The order matters: the stream is fetched again, the document is put back into it, and only
    // then is the container saved.
    EXPECT_EQ((std::vector<std::string>{"get 0", "put 0", "save " + m_container}), m_pWorkflow->m_calls);
    // What went back is a translation document with the segments.
    const std::string copy = Path("put-back.duv");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Binary mode keeps the bytes unchanged.
    std::ofstream(copy, std::ios::binary) << m_pWorkflow->m_putBack;
    auto reread = NewWorkflowDoc();
    ASSERT_TRUE(reread->OnOpenDocument(copy.c_str()));
    EXPECT_EQ("Zwei.", TranslationOf(*reread, 2));
    reread->OnCloseDocument();
    doc->OnCloseDocument();
}

// Empty switches register the component and "/u" removes it again. SetUp takes 0 as success.
int RegisterWorkflowServer(const char* switches)
{
    return RunRegsvr(K63_REGSVR, K63WORKFLOW_LIBRARY, switches);
}

// The bytes of a sub-document's document stream.
std::string StoredDocument(const std::string& container, const char* name)
{
    CDocFile file("-", static_cast<const char*>(nullptr));
    // The marker sets a stream that cannot be opened apart from an empty one, which gives an empty
    // string.
    if (!file.Open(container.c_str(), name, CFile::modeRead))
        return "<none>";
    std::string bytes;
    char block[4096];
    // Reads until a block comes back empty. A stream of 10000 bytes arrives as 4096, 4096 and
    // 1808, and the fourth read ends the loop.
    for (UINT n; (n = file.Read(block, sizeof block)) > 0;)
        bytes.append(block, n);
    file.Close();
    return bytes;
}

// Runs documents against the suite's own component, which is registered before each test and
// removed after it.
class SuiteWorkflow : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(0, RegisterWorkflowServer(""));
        m_com = CoInitialize(NULL);
    }
    void TearDown() override
    {
        // Lets COM unload component libraries that are no longer used, which has to happen before
        // COM is shut down.
        CoFreeUnusedLibraries();
        if (SUCCEEDED(m_com))
            CoUninitialize();
        // TearDown also runs when SetUp failed, so a registration never outlasts its test unless
        // removing it fails.
        RegisterWorkflowServer("/u");
        EditorTest::TearDown();
    }
    // Starts as a failure code: if registering fails, SetUp ends before CoInitialize and TearDown
    // must not call CoUninitialize.
    HRESULT m_com = E_FAIL;
};

TEST_F(SuiteWorkflow, ASubDocumentChangedAndSavedIsThereOnReopeningAndTheOtherStaysByteForByte)
{
    const std::string container = Path("real.ttd");
    SaveTranslationDocument(Path("a.duv"), {{"Alpha.", "Alpha-de."}});
    SaveTranslationDocument(Path("b.duv"), {{"One.", "Eins."}, {"Two.", "Zwei."}});
    {
        // The block ends the container object's life before the file is read through other
        // objects.
        CTTDContainer ttd;
        ASSERT_EQ(1, ttd.AddTTDSubDocument("first", Path("a.duv").c_str(), container.c_str()));
        ASSERT_EQ(1, ttd.AddTTDSubDocument("second", Path("b.duv").c_str(), container.c_str()));
    }
    const std::string firstBefore = StoredDocument(container, "first");
    // Without this check two failed reads would both give the marker and pass as equal at the
    // comparison below.
    ASSERT_NE("<none>", firstBefore);

    int shown = 0;
    {
        auto doc = NewWorkflowDoc();
        AnswerChoice("second", &shown);
        ASSERT_TRUE(doc->OnOpenDocument(container.c_str()));
        doc->SetPathName(container.c_str(), FALSE);
        ASSERT_EQ("Zwei.", TranslationOf(*doc, 2));
        FillPairs(*doc, {{"One.", "Eins."}, {"Two.", "Zwei, geaendert."}});
        doc->SetModifiedFlag(TRUE);
        doc->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, NULL, NULL);
        EXPECT_FALSE(doc->IsModified());
        doc->OnCloseDocument();
    }
    // Still 1 after the save, so a plain save went to the chosen sub-document without asking
    // again.
    EXPECT_EQ(1, shown);
    EXPECT_EQ(firstBefore, StoredDocument(container, "first"));

    // A fresh document, so the changed text can only come from the container.
    auto again = NewWorkflowDoc();
    AnswerChoice("second", &shown);
    ASSERT_TRUE(again->OnOpenDocument(container.c_str()));
    EXPECT_EQ("Zwei, geaendert.", TranslationOf(*again, 2));
    again->OnCloseDocument();
}

TEST_F(SuiteWorkflow, AContainerThatCannotBeOpenedIsReportedWithItsName)
{
    const std::string plain = Path("broken.ttd");
    std::ofstream(plain) << "not a container";
    auto doc = NewWorkflowDoc();
    m_boxes.Clear();
    EXPECT_FALSE(doc->OnOpenDocument(plain.c_str()));
    // The message has to name the file, not merely report a failure.
    EXPECT_TRUE(SawBox("broken.ttd"));
}

class WorkFlowCommands : public DocFrameTest {
protected:
    void OpenLoadedSubDocument(int nSubDocs)
    {
        Open([](CSubstDoc& doc) { FillPairs(doc, {{"One.", "Eins."}, {"Two.", "Zwei."}}); }, "workflow.duv");
        // The file opened is a plain translation document. The flags and the count are set by hand
        // to make it look loaded from a container.
        m_pDoc->m_dwFileType = DOCTYPE_WORKFLOW | DOCF_WF_LOADED;
        m_pDoc->m_nSubDocCount = nSubDocs;
    }
};

TEST_F(WorkFlowCommands, TheEntriesNeedALoadedSubDocumentAndOpenNeedsASecondOne)
{
    // Open needs the workflow type, the loaded flag and at least two sub-documents. Save and
    // Comment need only the first two, so with one sub-document they stay on while Open goes off.
    // The last row shows that the loaded flag counts for nothing on another document type.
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
    // The document really came from a plain file, so its type is put back before the test ends.
    m_pDoc->m_dwFileType = DOCTYPE_TRANSLATION;
}

TEST_F(WorkFlowCommands, SaveSubDocumentKeepsTheContainerOpenAndAPlainSaveDoesNotAskAgain)
{
    OpenLoadedSubDocument(2);
    // Both flags are set beforehand, so that finding them cleared shows the work of Save
    // Sub-Document.
    m_pDoc->m_dwFileType |= DOCF_WF_OPEN_CONTAINER | DOCF_WF_CHOOSE_SUBDOC;
    m_pDoc->SetModifiedFlag(TRUE);
    Command(ID_WF_SAVE_SUBDOC);
    EXPECT_EQ(0u, m_pDoc->m_dwFileType & (DOCF_WF_OPEN_CONTAINER | DOCF_WF_CHOOSE_SUBDOC));
    // The save leaves this flag for the next one, which is to fetch the stream again from the
    // container still open.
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
    // Cleared, so that the flag shows whether the command changed the document.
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
    // Puts the caret at the start of segment 2, which is what the command lacked the first time.
    m_pTran->m_posCaret = FindSegment(m_pDoc->m_TranSegList, NULL, 2);
    m_pTran->m_nCaretOffset = 0;
    m_pDoc->OnCmdMsg(ID_WF_COMMENT, CN_COMMAND, NULL, NULL);
    // The handler was registered only after the first command, so this count belongs to the
    // second.
    EXPECT_EQ(1, shown);
    EXPECT_TRUE(m_pDoc->IsModified());
    m_pDoc->m_dwFileType = DOCTYPE_TRANSLATION;
}

} // namespace
