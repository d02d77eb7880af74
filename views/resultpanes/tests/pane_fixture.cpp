/*
 * Builds the frame, panes, difference bar and memory database that the pane tests work on, and
 * drives them as a user would. SetUp makes them around an empty document; Fill must come next,
 * since Store takes its languages from the document and Lookup its segments. Lookup then fills the
 * hit list and sets the caret, which selects a hit and leads through GenerateDiff to the
 * difference lists. Paint brings the windows up to date, because some state, such as the number of
 * lines in a pane, is only worked out while drawing.
 */
#include "pane_fixture.h"

#include "document/tmmatch.h"
#include "resultpanes_ids.h"
#include "textcore/delimsets.h"
#include "textcore/segflags.h"
#include "textcore/segtok.h"
#include "ui_environment.h"
#include "views/extframe.h"
#include "views/tmhits.h"

#include <cstring>

// Reached from CTMView::OnSetCaret when the current hit changes; the count lets a test see how
// often that happened.
void CPaneDoc::GenerateDiff()
{
    ++m_nDiffs;
    FillSourceDifference(*this);
}

namespace {

constexpr int kPaneWidth = 420;
constexpr int kPaneHeight = 200;
// Not the frame's first pane: the frame would stretch it over the others.
constexpr UINT kTMPaneId = AFX_IDW_PANE_FIRST + 1;
constexpr UINT kGlossaryPaneId = AFX_IDW_PANE_FIRST + 2;

void SetFace(LOGFONTA& lf, const char* face)
{
    // Zeroing the whole structure leaves the last byte of the face name as its terminator, since
    // strncpy below adds none to a name that fills its limit.
    lf = LOGFONTA{};
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    // A negative height asks for the character height, here 15, instead of the cell height.
    lf.lfHeight = -15;
    lf.lfWeight = FW_NORMAL;
}

// Made by runtime class, as the frame makes its panes.
template <class V>
V* MakePane(CRuntimeClass* pClass, CFrameWnd* pFrame, CDocument* pDoc, const CRect& rect, UINT id)
{
    // The context ties the view to the document while its window is being created.
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    auto* pView = static_cast<V*>(pClass->CreateObject());
    pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, rect, pFrame, id, &context);
    return pView;
}

} // namespace

void PaneTest::SetUp()
{
    ASSERT_EQ(0, RegisterMemoryServer());
    m_com = CoInitialize(NULL);
    m_doc = std::make_unique<CPaneDoc>();
    // The unique_ptr owns the document; with automatic deletion the closing of its last view would
    // delete it too.
    m_doc->m_bAutoDelete = FALSE;
    ASSERT_NE(nullptr, m_doc->m_pTMObj);
    m_doc->m_pTMObj->SetOptions(m_doc->m_pTMObj->GetOptions() | TMOPTION_NO_MESSAGES);
    const std::string path = TestDir() + "/panes.mdb";
    // A database left by an earlier test would bring its stored pairs into this one.
    std::remove(path.c_str());
    CBstrHolder file{CString(path.c_str())};
    ASSERT_EQ(0, m_doc->m_pTMObj->Create(&file));

    m_pFrame = new CExtFrameWnd;
    m_pFrame->Create(NULL, "Result panes", WS_OVERLAPPEDWINDOW, CRect(0, 0, 2 * kPaneWidth + 12, kPaneHeight + 220));
    uitest::App().m_pMainWnd = m_pFrame;
    m_pTM = MakePane<CTMView>(RUNTIME_CLASS(CTMView), m_pFrame, m_doc.get(), CRect(0, 0, kPaneWidth, kPaneHeight), kTMPaneId);
    // Starts 4 to the right of the memory pane: 424 to 844, inside the frame's 852.
    m_pGlossary = MakePane<CGlossaryView>(RUNTIME_CLASS(CGlossaryView), m_pFrame, m_doc.get(), CRect(kPaneWidth + 4, 0, 2 * kPaneWidth + 4, kPaneHeight),
                                          kGlossaryPaneId);
    CCreateContext context;
    context.m_pCurrentDoc = m_doc.get();
    m_pBar = new CSrcDiffDlgBar;
    // FALSE for bChangeDockedSize: resizing the bar leaves its docked height as it was set.
    ASSERT_TRUE(m_pBar->Create(m_pFrame, IDD_SRC_DIFF_BAR, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_SRC_DIFF_BAR, FALSE,
                               &context));
    // From here the bar deletes itself with its window, so TearDown has no delete for it.
    m_pBar->m_bAutoDelete = TRUE;
    m_pFrame->RecalcLayout();
}

void PaneTest::TearDown()
{
    uitest::App().m_pMainWnd = NULL;
    // NULL when a test has destroyed the frame itself.
    if (m_pFrame != NULL)
        m_pFrame->DestroyWindow();
    uitest::ProcessEvents(0);
    // The document goes after the frame, whose views still refer to it, and before CoUninitialize,
    // because it holds the memory object.
    m_doc.reset();
    if (SUCCEEDED(m_com))
        CoUninitialize();
}

void PaneTest::Fill(const std::vector<SegPair>& pairs, const char* sourceLang, const char* targetLang, long codePage,
                    const char* face)
{
    FillPairs(*m_doc, pairs);
    m_doc->m_strSourceLang = sourceLang;
    m_doc->m_strTargetLang = targetLang;
    m_doc->m_nSourceCP = codePage;
    m_doc->m_nTargetCP = codePage;
    SetFace(m_doc->m_lfSource, face);
    SetFace(m_doc->m_lfTran, face);
    // Needed before the first drawing: CZoomSourceView::OnDraw does not count lines while the
    // document is not ready.
    m_doc->m_bDocReady = 1;
    m_doc->m_bExtraView = 1;
    m_pTM->OnInitialUpdate();
    m_pGlossary->OnInitialUpdate();
    m_pFrame->ShowWindow(SW_SHOW);
    Paint();
}

long PaneTest::Store(const char* source, const char* translation)
{
    CBstrHolder src{CUString(source)}, srcLang{m_doc->m_strSourceLang};
    CBstrHolder trn{CUString(translation)}, trnLang{m_doc->m_strTargetLang};
    CBstrHolder file{CString("")}, project{CString("")};
    return m_doc->m_pTMObj->Update(&src, &srcLang, &trn, &trnLang, &file, &project, 0, 0);
}

int PaneTest::Lookup(long nSeg, double minScore)
{
    CK63SubstDoc& doc = *m_doc;
    ClearTMHits(doc);
    doc.m_nTMHitSeg = nSeg;
    // Fills the positions that m_SegDataArr is asked for on the next line.
    doc.BuidSegPositions();
    const POSITION pos = doc.m_SegDataArr.ElementAt((int)nSeg).m_posSource;
    CSegTok tok(&doc.m_SourceSegList, g_szSeps, g_szPunct, doc.m_nSourceCP, doc.m_strSourceLang, pos);
    CString message;
    const int usable = doc.DoesTMSupportCurrentLangs(1, message);
    CTMMatch match(&doc);
    int stored = 0;
    if (match.FindClosestMatches((int)nSeg, doc.m_SourceSegList, pos, &tok, minScore, 0, usable, 1))
        stored = StoreTMHits(doc, match);
    // The caret comes before the update, in the order CTMView::OnSetCaret expects: it drops
    // positions of the old hits and selects the new one. Without a match this still runs, on an
    // empty list.
    m_pTM->OnSetCaret(0);
    doc.UpdateAllViews(NULL, VIEW_TMHITS, NULL);
    Paint();
    return stored;
}

void PaneTest::Paint()
{
    m_pFrame->UpdateWindow();
    m_pTM->UpdateWindow();
    m_pGlossary->UpdateWindow();
    // The two difference panes are updated one by one, as updating the frame does not paint its
    // children.
    for (int row = 0; row < 2; row++)
        if (CWnd* pPane = m_pBar->GetPane(row))
            pPane->UpdateWindow();
    uitest::ProcessEvents(0);
}

CPoint PaneTest::HitPoint(int nHit)
{
    CUndoSegList& list = m_doc->m_TMHitList;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos)) {
        const CSegment& item = list.GetAt(pos);
        // The point is taken at offset 1, after the first character, so the item must have more
        // than one.
        if (item.m_nSegNum == nHit && IsVisibleText(item.m_dwFlags) && item.m_strText.GetLength() > 1)
            return m_pTM->GetTextPos(pos, 1, 0) + CPoint(0, 4);
    }
    // Stands for a hit without such a text; ClickHit does not test for it.
    return CPoint(-1, -1);
}

void PaneTest::ClickHit(int nHit)
{
    const CPoint pt = HitPoint(nHit);
    m_pTM->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_pTM->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Paint();
}

void PaneTest::Save(const char* name)
{
    Paint();
    uitest::SaveScreenshot(m_pFrame->m_hWnd, name);
}

std::string PaneTest::Marked(CUndoSegList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        // Whatever is neither text nor a closing marker is written as an opening one: marker 1,
        // "open" and closing marker 1 give "[1open1]".
        if (item.m_dwFlags & SEG_TEXT)
            out += Text(item.m_strText);
        else if (item.m_dwFlags & SEG_CLOSING)
            out += std::to_string(item.m_nTagId) + "]";
        else
            out += "[" + std::to_string(item.m_nTagId);
    }
    return out;
}
