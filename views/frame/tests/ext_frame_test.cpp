// The frame base over an editor document: the memory combo box of recently
// used memories, the auto-save timer and the two status-bar indicators.
#include "fake_dispatch.h"

#include "views/extframe.h"
#include "views/sourceview.h"
#include "views/tranview.h"

#include "afx/msgbox_capture.h"
#include "com/variant.h"
#include "dialogs_editor.h"
#include "document/k63substdoc.h"
#include "document/tmclient.h"
#include "document/transmemlist.h"
#include "textcore/segflags.h"

#include "ui_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the frame base through window messages and command updates, then reads the result from
// the combo box, a probe or the document. The fixture joins a real document holding one segment to
// a fake memory server and a frame with a source and a translation view. A pick in the combo box
// travels from the frame to the document and on to the fake, whose open flag then decides what the
// refilled box selects. Because the document is found through the active view, tests clear that
// view to get the case without a document.
constexpr time_t kNow = 1000000;

// A fixed clock lets the timer test compare the stamp exactly.
class CClockDoc : public CK63SubstDoc {
public:
    time_t Now() const override { return kNow; }
};

// A memory server that opens whatever it is given unless told to refuse.
class CFakeMemory : public CFakeDispatch {
public:
    bool m_bOpen = false;
    bool m_bRefuse = false;
    int m_nOpens = 0;
    int m_nCloses = 0;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Every call answers integer 0 unless a case below sets something else.
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case 1: // Open
            ++m_nOpens;
            m_bOpen = !m_bRefuse;
            // Zero reports success; a refusal returns 1 and also leaves the memory closed.
            result->lVal = m_bRefuse ? 1 : 0;
            return S_OK;
        case 3: // Close
            ++m_nCloses;
            m_bOpen = false;
            return S_OK;
        case 8: // IsOpen
            result->lVal = m_bOpen ? 1 : 0;
            return S_OK;
        default:
            return S_OK;
        }
    }
};

// The editor's frame supplies the bar's places; the combo box takes the first.
template <class Frame>
class CBarSlotsFrame : public Frame {
public:
    // Both loaders must return success, as the base versions make CreateTMBar fail.
    BOOL LoadTMBitmap() override { return TRUE; }
    BOOL LoadTMButtons() override
    {
        // Two separators are the least CreateTMBar needs: place 0 for the combo box and place 1
        // for the gap.
        static const UINT buttons[] = {ID_SEPARATOR, ID_SEPARATOR};
        return this->m_wndTMBar.SetButtons(buttons, 2);
    }
};
using CTestFrame = CBarSlotsFrame<CExtFrameWnd>;
using CTestMDIFrame = CBarSlotsFrame<CExtMDIFrameWnd>;

// Records what a handler does to the indicator. The starting values differ from any real answer,
// so -1 means Enable was never called, as opposed to 0 for disabled.
struct Probe : CCmdUI {
    int enabled = -1;
    std::string text = "<unset>";
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    void SetText(LPCSTR lpszText) override { text = lpszText; }
};

// Creates a view attached to the document through the create context. No document template is
// involved, so the caller has to run OnInitialUpdate itself.
template <class View>
View* MakePane(CFrameWnd* pFrame, CDocument* pDoc, const CRect& rect, UINT id)
{
    View* pView = new View;
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, rect, pFrame, id, &context);
    return pView;
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_doc = std::make_unique<CClockDoc>();
        // The fixture owns the document; with auto-delete on, MFC would delete it when its last
        // view goes.
        m_doc->m_bAutoDelete = FALSE;
        delete m_doc->m_pTMObj;
        m_doc->m_pTMObj = new IK63TMObj;
        // FALSE leaves the fake unreleased when the wrapper goes, since it is a member of the
        // fixture.
        m_doc->m_pTMObj->AttachDispatch(&m_memory, FALSE);
        m_doc->m_pTransMemList = std::make_unique<CTransMemList>(4, 0, 60);
        m_doc->m_strSourceLang = "EN-US";
        m_doc->m_strTargetLang = "DE";
        CSegment item;
        item.m_nSegNum = 1;
        item.m_dwFlags = SEG_TEXT;
        // Four characters with the accented one at offset 3, which the language indicator test
        // selects.
        item.m_strText = CUString(reinterpret_cast<const WCHAR*>(u"caf\u00e9"));
        m_text = m_doc->m_SourceSegList.AddTail(item);
        m_doc->m_TranSegList.AddTail(item);
        // The counts come from the lists filled above and size the array below, so these steps
        // keep their order.
        m_doc->m_nSourceSegs = m_doc->CalcNumSegments(m_doc->m_SourceSegList, NULL);
        m_doc->m_nTranSegs = m_doc->CalcNumSegments(m_doc->m_TranSegList, NULL);
        m_doc->m_SegDataArr.SetSize(m_doc->m_nSourceSegs + 1);
        m_doc->BuidSegPositions();
        m_doc->m_bDocReady = 1;

        m_pFrame = new CTestFrame;
        m_pFrame->Create(NULL, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 300));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        // The views' colour table is the main frame's.
        AfxGetApp()->m_pMainWnd = m_pFrame;
        // Side by side below the bar: neither is the pane the layout stretches.
        m_pSource = MakePane<CSourceView>(m_pFrame, m_doc.get(), CRect(0, 40, 310, 260), AFX_IDW_PANE_FIRST + 1);
        m_pTran = MakePane<CTranView>(m_pFrame, m_doc.get(), CRect(320, 40, 630, 260), AFX_IDW_PANE_FIRST + 2);
        m_pSource->OnInitialUpdate();
        m_pTran->OnInitialUpdate();
        // Without an active view the frame finds no document, and most handlers would have nothing
        // to act on.
        m_pFrame->SetActiveView(m_pTran);
    }

    // The frame goes first and takes its views with it, while the document they point to still
    // exists; the document is released last.
    void TearDown() override
    {
        // In MFC, destroying the application's main window also asks the program to quit, so the
        // frame gives up that role first.
        if (AfxGetApp()->m_pMainWnd == m_pFrame)
            AfxGetApp()->m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
        uitest::ProcessEvents(0);
        m_doc.reset();
    }

    // Overwrites every slot of the list: with two paths, slots 0 and 1 are set and the rest become
    // empty, which ends the list for the combo box.
    void Remember(std::vector<const char*> paths)
    {
        CTransMemList& list = *m_doc->m_pTransMemList;
        for (int i = 0; i < list.GetSize(); i++)
            list[i] = i < (int)paths.size() ? CString(paths[i]) : CString();
    }

    CComboBox& Combo() { return m_pFrame->m_wndTMCombo; }

    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Combo().GetCount(); i++) {
            CString text;
            Combo().GetLBText(i, text);
            items.emplace_back(static_cast<const char*>(text));
        }
        return items;
    }

    // The user picks an item: the notification comes up through the bar.
    void Pick(int index)
    {
        // Setting the selection from code sends no notification, so the message a user's click
        // would cause is sent by hand.
        Combo().SetCurSel(index);
        m_pFrame->m_wndTMBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TM_COMBO, CBN_SELCHANGE),
                                         reinterpret_cast<LPARAM>(Combo().m_hWnd));
    }

    // The qualified call skips the frame's usual routing through view and document, so only the
    // frame's own message map answers.
    Probe Update(UINT nID)
    {
        Probe probe;
        probe.m_nID = nID;
        m_pFrame->CCmdTarget::OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, NULL);
        return probe;
    }

    CMessageBoxCapture m_boxes;
    CFakeMemory m_memory;
    std::unique_ptr<CClockDoc> m_doc;
    POSITION m_text = NULL;
    // Frame and views delete themselves when their windows are destroyed, so these plain pointers
    // are never deleted here.
    CTestFrame* m_pFrame = NULL;
    CSourceView* m_pSource = NULL;
    CTranView* m_pTran = NULL;
};

TEST(FrameBase, WithoutTheBarSlotsThereIsNoMemoryToolbar)
{
    CExtFrameWnd* pFrame = new CExtFrameWnd;
    pFrame->Create(NULL, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    // The stock frame class keeps the refusing loaders, and that alone is enough to make this
    // fail.
    EXPECT_FALSE(pFrame->CreateTMBar());
    pFrame->DestroyWindow();
    uitest::ProcessEvents(0);
}

TEST_F(FrameTest, TheComboListsTheRecentMemoriesUpToTheFirstEmptyName)
{
    // The gap in slot 2 hides the path in slot 3 as well.
    Remember({"/data/tm/legal.mdb", "/data/tm/manuals.mdb", "", "/data/tm/hidden.mdb"});
    ASSERT_TRUE(m_pFrame->CreateTMBar());
    EXPECT_EQ((std::vector<std::string>{"<none>", "/data/tm/legal.mdb", "/data/tm/manuals.mdb"}), Items());
    EXPECT_EQ(0, Combo().GetCurSel());
    EXPECT_EQ(FALSE, m_pFrame->m_bTMOpen);

    // Set directly on the fake, without an open call, to show that the update asks the server for
    // its state.
    m_memory.m_bOpen = true;
    m_pFrame->UpdateRecentTMList();
    EXPECT_EQ(1, Combo().GetCurSel()); // the open memory heads the list
    EXPECT_EQ(TRUE, m_pFrame->m_bTMOpen);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->RecalcLayout();
    m_pFrame->UpdateWindow();
    uitest::ProcessEvents(0);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "frame_memory_bar");

    // Without a document the combo box keeps what it shows.
    m_pFrame->SetActiveView(NULL);
    Remember({});
    m_pFrame->UpdateRecentTMList();
    // The list is now empty, yet the three earlier items remain because the update returned before
    // clearing the box.
    EXPECT_EQ(3u, Items().size());
}

TEST_F(FrameTest, PickingAMemoryOpensItAndNoneClosesIt)
{
    Remember({"/data/tm/legal.mdb", "/data/tm/manuals.mdb"});
    ASSERT_TRUE(m_pFrame->CreateTMBar());
    // Item 2 is list entry 1, the manuals memory; opening it moves it to entry 0, hence item 1
    // after the refill.
    Pick(2);
    EXPECT_EQ(1, m_memory.m_nOpens);
    EXPECT_TRUE(m_memory.m_bOpen);
    EXPECT_EQ(TRUE, m_pFrame->m_bTMOpen);
    // The memory picked moved to the front and is shown selected.
    EXPECT_EQ((std::vector<std::string>{"<none>", "/data/tm/manuals.mdb", "/data/tm/legal.mdb"}), Items());
    EXPECT_EQ(1, Combo().GetCurSel());

    Pick(0);
    EXPECT_FALSE(m_memory.m_bOpen);
    EXPECT_EQ(1, m_memory.m_nCloses);
    EXPECT_EQ(FALSE, m_pFrame->m_bTMOpen);
    EXPECT_EQ(0, Combo().GetCurSel());
    EXPECT_EQ(3u, Items().size()); // closing forgets nothing
}

TEST_F(FrameTest, AMemoryThatWillNotOpenLeavesNoneSelected)
{
    Remember({"/data/tm/legal.mdb", "/data/tm/gone.mdb"});
    ASSERT_TRUE(m_pFrame->CreateTMBar());
    m_memory.m_bRefuse = true;
    Pick(2);
    EXPECT_EQ(1, m_memory.m_nOpens);
    // The frame closes after a failed open too, so one close is counted although nothing was open.
    EXPECT_EQ(1, m_memory.m_nCloses);
    EXPECT_EQ(FALSE, m_pFrame->m_bTMOpen);
    EXPECT_EQ(0, Combo().GetCurSel());
    // The path that failed has also left the document's list.
    EXPECT_EQ((std::vector<std::string>{"<none>", "/data/tm/legal.mdb"}), Items());
}

TEST_F(FrameTest, EveryTimerMessageRunsTheAutoSaveCheck)
{
    m_doc->m_bAutoSaveEnabled = 0; // the check then only restarts its clock
    // 1 is the frame's own timer and 7 is one it never sets; both must reach the document.
    for (UINT id : {1u, 7u}) {
        // Reset for each id, so a stamp left by the first message cannot pass for the second.
        m_doc->m_tLastAutoSave = 0;
        m_pFrame->SendMessage(WM_TIMER, id, 0);
        EXPECT_EQ(kNow, m_doc->m_tLastAutoSave) << "timer " << id;
    }
}

TEST_F(FrameTest, LanguageIndicatorShowsThePairOrTheSelectedCharacter)
{
    const struct {
        const char* source;
        const char* target;
        bool select;
        const char* text;
    } cases[] = {
        {"EN-US", "DE", false, "English (United States) -> German (Germany)"},
        {"", "", false, ""},
        {"EN-US", "DE", true, "U+00E9"},
    };
    for (const auto& c : cases) {
        m_doc->m_strSourceLang = c.source;
        m_doc->m_strTargetLang = c.target;
        // Offsets 3 to 4 cover just the accented character; 0 to 0 selects nothing, so the
        // language pair is shown.
        m_pSource->SetSelection(m_text, m_text, c.select ? 3 : 0, c.select ? 4 : 0);
        m_pFrame->SetActiveView(m_pSource);
        const Probe probe = Update(ID_INDICATOR_LANG);
        EXPECT_EQ(1, probe.enabled);
        EXPECT_EQ(c.text, probe.text) << c.source << " " << c.target;
    }
    m_pFrame->SetActiveView(NULL);
    EXPECT_EQ(0, Update(ID_INDICATOR_LANG).enabled);
}

TEST_F(FrameTest, OverwriteIndicatorFollowsTheTranslationViewOnly)
{
    m_pTran->m_bOverwrite = TRUE;
    // Stays on throughout, so the last checks show that a source view's flag does not light the
    // indicator.
    m_pSource->m_bOverwrite = TRUE;
    m_pFrame->SetActiveView(m_pTran);
    EXPECT_EQ(1, Update(ID_INDICATOR_OVR).enabled);
    m_pTran->m_bOverwrite = FALSE;
    EXPECT_EQ(0, Update(ID_INDICATOR_OVR).enabled);
    m_pFrame->SetActiveView(m_pSource);
    EXPECT_EQ(0, Update(ID_INDICATOR_OVR).enabled);
    m_pFrame->SetActiveView(NULL);
    EXPECT_EQ(0, Update(ID_INDICATOR_OVR).enabled);
}

// The same document gets a further view inside a child frame. The outer frame has no view of its
// own, so everything it shows must come through the active child.
TEST_F(FrameTest, AFrameOfSeveralDocumentsActsOnTheActiveChildsDocument)
{
    Remember({"/data/tm/legal.mdb"});
    auto* pMdi = new CTestMDIFrame;
    ASSERT_TRUE(pMdi->Create(NULL, "Documents", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 300)));
    pMdi->EnableDocking(CBRS_ALIGN_ANY);
    auto* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->Create(NULL, "child", WS_CHILD | WS_VISIBLE, CFrameWnd::rectDefault, pMdi));
    auto* pTran = MakePane<CTranView>(pChild, m_doc.get(), CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST);
    pTran->OnInitialUpdate();
    pChild->SetActiveView(pTran);

    ASSERT_TRUE(pMdi->CreateTMBar());
    EXPECT_EQ(2, pMdi->m_wndTMCombo.GetCount()); // "<none>" and the child's document's memory
    pTran->m_bOverwrite = TRUE;
    Probe probe;
    probe.m_nID = ID_INDICATOR_OVR;
    // Update serves only the fixture's frame, so the same qualified call is written out here.
    pMdi->CCmdTarget::OnCmdMsg(ID_INDICATOR_OVR, CN_UPDATE_COMMAND_UI, &probe, NULL);
    EXPECT_EQ(1, probe.enabled);
    // The palette of a view in a child frame is the main frame's.
    EXPECT_EQ(static_cast<CExtPaletteOwner*>(pMdi), ExtFrameOf(pTran));
    // Takes the child and its view along; the document stays with the fixture and its other two
    // views.
    pMdi->DestroyWindow();
    uitest::ProcessEvents(0);
}

} // namespace
