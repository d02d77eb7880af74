// The automatic lookup when the caret enters a segment, over a real memory
// built for the test, and the colours of the number cells.
#include "fake_dispatch.h"
#include "tran_fixture.h"

#include "com/com.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "document/tmsegdata.h"
#include "views/appcolours.h"

#include "ui_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

int RegisterMemoryServer()
{
    const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TestDir()
{
    const char* dir = std::getenv("K63_TEST_DIR");
    return dir != nullptr ? dir : "/tmp";
}

// A memory pane stand-in: notes the hints meant for it.
class CMemoryPaneProbe : public CView {
public:
    std::vector<LPARAM> m_hints;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { m_hints.push_back(lHint); }
};

class AutoLookupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, RegisterMemoryServer());
        m_com = CoInitialize(NULL);
        m_f = std::make_unique<TranViewFixture>(380, 240);
        CK63SubstDoc& doc = *m_f->m_doc;
        ASSERT_NE(nullptr, doc.m_pTMObj);
        doc.m_pTMObj->SetOptions(doc.m_pTMObj->GetOptions() | TMOPTION_NO_MESSAGES);
        const std::string path = TestDir() + "/transview_memory.mdb";
        std::remove(path.c_str());
        CBstrHolder file{CString(path.c_str())};
        ASSERT_EQ(0, doc.m_pTMObj->Create(&file));
        Store("The printer is out of paper.", "Der Drucker hat kein Papier.");
        Store("The printer is out of toner.", "Der Drucker hat keinen Toner.");
        Store("The printer is out of order.", "Der Drucker ist defekt.");
        Store("A completely different sentence here.", "Ein ganz anderer Satz.");

        m_f->Add(1, u"Good morning.", false);
        m_f->Add(2, u"The printer is out of ink.", false);
        m_f->Add(3, u"Thank you.", false);
        one = m_f->Add(1, u"Guten Morgen.", true);
        two = m_f->Add(2, u"Der Drucker", true);
        twoB = m_f->Add(2, u" hat keine Tinte.", true);
        three = m_f->Add(3, u"Danke.", true);
        doc.m_SegDataArr.SetSize(4);
        doc.m_dDefAccept = 50.0;
        doc.m_nDefClosestMatches = 5;
        doc.m_nAutoTMLookupDelay = 0;
        m_f->Open();
        m_f->Record(1).m_nFlags = SD_ACCEPTED;
        m_f->Record(3).m_nFlags = SD_MATCHED;
        m_f->Record(3).m_dScore = 100.0;
        doc.m_bAutoTMLookupEnabled = 1;
    }

    void TearDown() override
    {
        m_f.reset();
        if (SUCCEEDED(m_com))
            CoUninitialize();
    }

    void Store(const char* source, const char* translation)
    {
        CBstrHolder src{CUString(source)}, srcLang{CString("EN-US")};
        CBstrHolder trn{CUString(translation)}, trnLang{CString("DE")};
        CBstrHolder file{CString("")}, project{CString("")};
        m_f->m_doc->m_pTMObj->Update(&src, &srcLang, &trn, &trnLang, &file, &project, 0, 0);
    }

    std::vector<double> HitScores()
    {
        std::vector<double> scores;
        CK63SubstDoc& doc = *m_f->m_doc;
        for (int n = 1; n <= doc.m_TMHitArr.GetUpperBound(); n++)
            scores.push_back(doc.m_TMHitArr[n].m_dScore);
        return scores;
    }

    HRESULT m_com = E_FAIL;
    std::unique_ptr<TranViewFixture> m_f;
    POSITION one = NULL, two = NULL, twoB = NULL, three = NULL;
};

TEST_F(AutoLookupTest, EnteringASegmentFillsTheHitsBestFirstOncePerArrival)
{
    CLookupDoc& doc = *m_f->m_doc;
    CMemoryPaneProbe* pane = new CMemoryPaneProbe;
    doc.AddView(pane);
    m_f->PlaceCaret(two, 0);
    ASSERT_EQ(std::vector<long>{2}, doc.m_looked);
    EXPECT_EQ(std::vector<LPARAM>{0x40}, pane->m_hints); // the pane shows the new hits
    EXPECT_EQ(2, doc.m_nTMHitSeg);
    const std::vector<double> scores = HitScores();
    ASSERT_GE(scores.size(), 3u); // the three printer sentences, not the other one
    EXPECT_LE(scores.size(), 4u);
    for (size_t i = 1; i < scores.size(); i++)
        EXPECT_GE(scores[i - 1], scores[i]);
    EXPECT_LT(scores[0], 100.0);
    EXPECT_GE(scores.back(), 50.0);
    // The hit list holds each hit's translation, numbered by hit.
    int lastNumber = 0;
    for (POSITION pos = doc.m_TMHitList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = doc.m_TMHitList.GetNext(pos);
        EXPECT_GE(item.m_nSegNum, lastNumber);
        lastNumber = item.m_nSegNum;
    }
    EXPECT_EQ((int)scores.size(), lastNumber);
    EXPECT_EQ(0, doc.m_nGlossaryLookups);

    // Moving inside the segment does not look it up again.
    m_f->PlaceCaret(twoB, 4);
    m_f->Key(VK_LEFT);
    EXPECT_EQ(std::vector<long>{2}, doc.m_looked);

    // A segment with a 100% translation is not looked up; leaving the
    // segment empties the hits and tells the memory pane.
    pane->m_hints.clear();
    m_f->PlaceCaret(three, 0);
    EXPECT_EQ(std::vector<long>{2}, doc.m_looked);
    EXPECT_EQ(-1, doc.m_nTMHitSeg);
    EXPECT_TRUE(doc.m_TMHitList.IsEmpty());
    EXPECT_EQ(std::vector<LPARAM>{0x40}, pane->m_hints);
    doc.RemoveView(pane);
    delete pane;

    // Re-entering looks it up again; a confirmed segment never.
    m_f->PlaceCaret(two, 1);
    m_f->PlaceCaret(one, 1);
    EXPECT_EQ((std::vector<long>{2, 2}), doc.m_looked);
    // The first segment entered in a document opened afresh is looked up,
    // whatever segment the view looked up last.
    m_f->PlaceCaret(two, 1);
    m_f->m_pTran->OnDelete();
    m_f->PlaceCaret(two, 1);
    EXPECT_EQ((std::vector<long>{2, 2, 2, 2}), doc.m_looked);
    // A segment the lists do not hold is not looked up and changes nothing.
    ASSERT_EQ(2, doc.m_nTMHitSeg);
    const int hits = doc.m_TMHitArr.GetUpperBound();
    EXPECT_EQ(0, doc.LookupTMSegment(9));
    EXPECT_EQ(2, doc.m_nTMHitSeg);
    EXPECT_EQ(hits, doc.m_TMHitArr.GetUpperBound());
}

TEST_F(AutoLookupTest, ASegmentWithoutHitsGoesToTheTermbase)
{
    CLookupDoc& doc = *m_f->m_doc;
    m_f->Record(3).m_dScore = 0.0;
    m_f->PlaceCaret(three, 0);
    EXPECT_EQ(std::vector<long>{3}, doc.m_looked);
    EXPECT_EQ(1, doc.m_nGlossaryLookups);
    EXPECT_TRUE(doc.m_TMHitList.IsEmpty());
}

TEST_F(AutoLookupTest, WithAutomaticApplyABetterHitIsPasted)
{
    CLookupDoc& doc = *m_f->m_doc;
    doc.m_bAutoTMLookupApplyEnabled = 1;
    m_f->Record(2).m_nFlags = SD_MATCHED;
    m_f->Record(2).m_dScore = 99.0; // better than any hit: kept
    m_f->PlaceCaret(two, 0);
    EXPECT_TRUE(doc.m_pasted.empty());
    m_f->PlaceCaret(one, 0);
    m_f->Record(2).m_dScore = 10.0;
    m_f->PlaceCaret(two, 0);
    EXPECT_EQ(std::vector<int>{1}, doc.m_pasted);
}

TEST_F(AutoLookupTest, ADelayedLookupRunsWhenItsTimerFiresAndNotWithASelection)
{
    CLookupDoc& doc = *m_f->m_doc;
    doc.m_nAutoTMLookupDelay = 500;
    m_f->PlaceCaret(two, 0);
    EXPECT_TRUE(doc.m_looked.empty());
    ASSERT_NE(0u, m_f->m_pTran->GetLookupTimer());
    m_f->m_pTran->SendMessage(WM_TIMER, CTranView::LOOKUP_TIMER, 0);
    EXPECT_EQ(std::vector<long>{2}, doc.m_looked);
    EXPECT_EQ(0u, m_f->m_pTran->GetLookupTimer());

    // The view's own timer runs it too, once, for the segment entered last.
    m_f->PlaceCaret(one, 0);
    doc.m_nAutoTMLookupDelay = 20;
    m_f->PlaceCaret(two, 0);
    for (int waited = 0; doc.m_looked.size() < 2 && waited < 5000; waited += 20)
        uitest::ProcessEvents(20);
    EXPECT_EQ((std::vector<long>{2, 2}), doc.m_looked);
    uitest::ProcessEvents(60);
    EXPECT_EQ(2u, doc.m_looked.size());

    // With a selection no lookup starts.
    doc.m_nAutoTMLookupDelay = 0;
    CTranView* v = m_f->m_pTran;
    v->m_posSelStart = three;
    v->m_nSelStart = 0;
    v->m_posSelEnd = three;
    v->m_nSelEnd = 3;
    m_f->Record(3).m_dScore = 0.0;
    m_f->PlaceCaret(three, 3);
    EXPECT_EQ((std::vector<long>{2, 2}), doc.m_looked);
}

// A memory that fails every call, as a server that went away does.
class CBrokenMemory : public CFakeDispatch {
public:
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_EXCEPTION;
    }
};

TEST_F(AutoLookupTest, AFailingMemoryNeitherBreaksTheCaretNorLeavesStaleHits)
{
    CLookupDoc& doc = *m_f->m_doc;
    m_f->PlaceCaret(two, 0);
    ASSERT_FALSE(doc.m_TMHitList.IsEmpty());
    m_f->Record(3).m_dScore = 0.0;
    CBrokenMemory broken;
    LPDISPATCH server = doc.m_pTMObj->DetachDispatch();
    doc.m_pTMObj->AttachDispatch(&broken, FALSE);
    m_f->PlaceCaret(three, 2);
    EXPECT_EQ(three, m_f->m_pTran->m_posCaret);
    EXPECT_EQ((std::vector<long>{2, 3}), doc.m_looked);
    EXPECT_TRUE(doc.m_TMHitList.IsEmpty());
    EXPECT_EQ(0, doc.m_TMHitArr.GetUpperBound());
    EXPECT_EQ(1, doc.m_nGlossaryLookups);
    doc.m_pTMObj->DetachDispatch();
    doc.m_pTMObj->AttachDispatch(server, TRUE);
}

// What the server said of the memory is kept between look-ups, but a
// memory this client closes, creates or stores into is asked about again.
TEST_F(AutoLookupTest, TheNextLookupSeesTheMemoryThisClientChanged)
{
    CLookupDoc& doc = *m_f->m_doc;
    EXPECT_EQ(1, doc.LookupTMSegment(2));
    doc.m_pTMObj->Close();
    EXPECT_EQ(0, doc.LookupTMSegment(2));
    const std::string path = TestDir() + "/transview_empty.mdb";
    std::remove(path.c_str());
    CBstrHolder file{CString(path.c_str())};
    ASSERT_EQ(0, doc.m_pTMObj->Create(&file));
    EXPECT_EQ(0, doc.LookupTMSegment(2));
    Store("The printer is out of paper.", "Der Drucker hat kein Papier.");
    EXPECT_EQ(1, doc.LookupTMSegment(2));
    doc.m_pTMObj->Close();
    std::remove(path.c_str());
}

TEST_F(AutoLookupTest, ConfirmingWithMemoryUpdateStoresTheSegmentPair)
{
    CLookupDoc& doc = *m_f->m_doc;
    doc.m_bAutoTMUpdate = 1;
    m_f->PlaceCaret(twoB, 17);
    m_f->Type("!");
    m_f->Char(13);
    ASSERT_TRUE(m_f->Record(2).m_nFlags & SD_ACCEPTED);
    ASSERT_EQ(1, doc.LookupTMSegment(2));
    EXPECT_EQ(100.0, doc.m_TMHitArr[1].m_dScore);
    std::u16string best;
    for (POSITION pos = doc.m_TMHitList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = doc.m_TMHitList.GetNext(pos);
        if (item.m_nSegNum == 1 && IsVisibleText(item.m_dwFlags))
            best += U16(item.m_strText);
    }
    EXPECT_EQ(u"Der Drucker hat keine Tinte.!", best);
}

} // namespace
