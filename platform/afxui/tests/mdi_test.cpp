// A frame of several documents: the active child frame decides the active
// document and where commands go; closing it activates the next one.
#include "ui_environment.h"

#include <gtest/gtest.h>

namespace {

// The fixture opens a main frame, and OpenChild adds child frames to it, each with a document of
// its own and a view that can name it. Ask sends this command to the main frame and returns the
// title given by the view it was routed to, so a test learns which child is active from the path
// the command took. Documents stay in m_docs in the order they were opened, which lets tests
// compare them by index after children are activated or closed.
constexpr UINT kCmdWhoAmI = 0x8101;

// Kept by the test after its views are gone.
class NamedDoc : public CDocument {
    DECLARE_DYNCREATE(NamedDoc)
public:
    // With the default setting a document deletes itself when its last view goes, and the delete
    // in TearDown would then free it a second time.
    NamedDoc() { m_bAutoDelete = FALSE; }
};
IMPLEMENT_DYNCREATE(NamedDoc, CDocument)

// Answers a command with its document's title, so a test sees which
// view the frame sent it to.
class TitleView : public CView {
    DECLARE_DYNCREATE(TitleView)
public:
    // Static, so that Ask can read the answer without knowing which view gave it, even if that
    // view is destroyed later.
    static CString s_lastAnswer;
    void OnDraw(CDC* pDC) override { pDC->TextOut(4, 4, GetDocument()->GetTitle()); }

protected:
    void OnWhoAmI() { s_lastAnswer = GetDocument()->GetTitle(); }
    DECLARE_MESSAGE_MAP()
};
CString TitleView::s_lastAnswer;
IMPLEMENT_DYNCREATE(TitleView, CView)
BEGIN_MESSAGE_MAP(TitleView, CView)
    ON_COMMAND(kCmdWhoAmI, OnWhoAmI)
END_MESSAGE_MAP()

class MdiTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = new CMDIFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(NULL, "Documents", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        uitest::ProcessEvents(10);
    }
    void TearDown() override
    {
        m_pFrame->DestroyWindow();
        // The documents go after the frame, because the views use them until their windows are
        // destroyed.
        for (NamedDoc* pDoc : m_docs)
            delete pDoc;
    }

    CMDIChildWnd* OpenChild(LPCSTR title)
    {
        auto* pDoc = new NamedDoc;
        pDoc->SetTitle(title);
        m_docs.push_back(pDoc);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(TitleView);
        context.m_pCurrentDoc = pDoc;
        auto* pChild = new CMDIChildWnd;
        // Creating the child also creates its view from the class in the context and ties it to
        // the document given there.
        EXPECT_TRUE(pChild->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                   m_pFrame, &context));
        pChild->InitialUpdateFrame(pDoc, TRUE);
        return pChild;
    }

    CString Ask()
    {
        // Cleared first, so an empty result means that no view answered and not that an old answer
        // was left over.
        TitleView::s_lastAnswer.Empty();
        // Sent and not posted, so the command has been handled by the time the answer is read.
        m_pFrame->SendMessage(WM_COMMAND, kCmdWhoAmI);
        return TitleView::s_lastAnswer;
    }

    CMDIFrameWnd* m_pFrame = nullptr;
    std::vector<NamedDoc*> m_docs;
};

TEST_F(MdiTest, TheActiveChildHasTheDocumentAndTheCommands)
{
    EXPECT_EQ(nullptr, m_pFrame->GetActiveDocument());
    // With no child open the main frame counts as the active frame itself.
    EXPECT_EQ(m_pFrame, m_pFrame->GetActiveFrame());
    CMDIChildWnd* pFirst = OpenChild("first");
    CMDIChildWnd* pSecond = OpenChild("second");
    EXPECT_EQ(pSecond, m_pFrame->MDIGetActive());
    EXPECT_EQ(m_docs[1], m_pFrame->GetActiveDocument());
    EXPECT_STREQ("second", (LPCSTR)Ask());

    m_pFrame->MDIActivate(pFirst);
    EXPECT_EQ(pFirst, m_pFrame->GetActiveFrame());
    EXPECT_EQ(m_docs[0], m_pFrame->GetActiveDocument());
    EXPECT_STREQ("first", (LPCSTR)Ask());
    // The child that is no longer active still belongs to the main frame.
    EXPECT_EQ(m_pFrame, pSecond->GetParentFrame());
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "mdi_two_children");
}

TEST_F(MdiTest, ClosingTheActiveChildActivatesTheOneBefore)
{
    OpenChild("first");
    CMDIChildWnd* pSecond = OpenChild("second");
    OpenChild("third");
    // The order of use is now second, third, first. Closing the second must bring up the third,
    // and closing that one the first.
    m_pFrame->MDIActivate(pSecond);
    pSecond->MDIDestroy();
    EXPECT_STREQ("third", (LPCSTR)Ask());
    m_pFrame->MDIGetActive()->MDIDestroy();
    EXPECT_STREQ("first", (LPCSTR)Ask());
    m_pFrame->MDIGetActive()->MDIDestroy();
    EXPECT_EQ(nullptr, m_pFrame->MDIGetActive());
    // With the last child gone there is no view for the command to reach, so the cleared answer
    // stays empty.
    EXPECT_TRUE(Ask().IsEmpty());
}

} // namespace
