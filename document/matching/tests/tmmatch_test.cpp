// The closest-match list of the matcher: its admission rules, identical
// translations, local candidates from the document's confirmed segments,
// and the score of type marks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../substdoc/tests/test_doc.h"
#include "afx/archive.h"
#include "afx/file.h"
#include "document/tmformat.h"
#include "document/tmmatch.h"
#include "textcore/delimsets.h"
#include "textcore/segtok.h"

namespace {

// Exercises the matcher's list of closest matches from both ends. The fixture feeds records with
// chosen scores straight into the list and reads back their order, the admission bound and the
// rebuilt items; its setup search has to run first, because the records are built on the segment
// it leaves behind. The LocalMatches tests instead build small documents, confirm one segment and
// let a real search fill the list. The last test sends a single record through an archive and a
// copy.
class MatchListTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillDocument(m_doc);
        m_doc.BuidSegPositions();
        m_match = std::make_unique<CTMMatch>(&m_doc);
        // An empty search leaves the segment's items for the records.
        m_match->FindClosestMatches(1, m_doc.m_SourceSegList, SourcePos(1), nullptr, 50.0, 0, 0, 0);
        // Four records fill the list, so the fifth distinct one is the first that can push another
        // out.
        m_match->SetNoOfClosestMatches(4);
    }
    POSITION SourcePos(int n) { return m_doc.m_SegDataArr.ElementAt(n).m_posSource; }
    // The source text is fixed, so records added here differ only in score and translation. All
    // calls share m_best, which therefore carries the best score from one to the next.
    void Add(double score, const char* translation, int bestOnly = 0)
    {
        CUString source("One source.");
        CUString tran(translation);
        m_match->AddToClosestMatches(source, tran, score, 1, bestOnly, 0, m_best);
    }
    // Reads from head to tail without sorting, so comparing the result checks the order of the
    // records as well as their scores.
    std::vector<double> Scores()
    {
        std::vector<double> scores;
        for (POSITION pos = m_match->m_ClosestMatches.GetHeadPosition(); pos != NULL;)
            scores.push_back(m_match->m_ClosestMatches.GetNext(pos).m_dScore);
        return scores;
    }

    CMessageBoxCapture m_boxes;
    CTestDoc m_doc;
    // Declared after m_doc and so destroyed before it: the matcher is built on the document's
    // address.
    std::unique_ptr<CTMMatch> m_match;
    double m_best = 0.0;
};

TEST_F(MatchListTest, AdmissionTableOfAFullList)
{
    Add(90, "a");
    Add(85, "b");
    Add(80, "c");
    Add(75, "d");
    EXPECT_EQ((std::vector<double>{90, 85, 80, 75}), Scores());
    // On a list that has just become full, the bound is its lowest score.
    EXPECT_EQ(75.0, m_match->GetAdmissionBound());
    Add(76, "e");
    EXPECT_EQ((std::vector<double>{90, 85, 80, 76}), Scores());
    // The 76 pushed out the 75, and the bound is the score that was pushed out, not the 76 that is
    // now lowest.
    EXPECT_EQ(75.0, m_match->GetAdmissionBound());
    Add(75.5, "f");
    EXPECT_EQ((std::vector<double>{90, 85, 80, 76}), Scores());
    // 75.5 beats the bound of 75 but not the listed 76, so it falls off the end at once. The list
    // is unchanged, yet the bound rises to 75.5.
    EXPECT_EQ(75.5, m_match->GetAdmissionBound());
    Add(75.5, "g"); // not above the bound: dropped before it is placed
    EXPECT_EQ((std::vector<double>{90, 85, 80, 76}), Scores());
    Add(95, "h");
    EXPECT_EQ((std::vector<double>{95, 90, 85, 80}), Scores());
    // The 95 goes in at the head and the 76 drops off the tail, which makes 76 the new bound
    // although 80 is now the lowest score listed.
    EXPECT_EQ(76.0, m_match->GetAdmissionBound());
    EXPECT_EQ(95.0, m_match->GetHighestScore());
    // The best score handed from call to call has to agree with the one the matcher reports.
    EXPECT_EQ(95.0, m_best);
}

TEST_F(MatchListTest, EqualScoresGoBeforeExistingOnes)
{
    Add(90, "a");
    Add(80, "b");
    Add(85, "c");
    // Comes after "c" with the same 85 and has to be placed ahead of it, between the 90 and the
    // older 85.
    Add(85, "d");
    std::vector<std::string> order;
    for (POSITION pos = m_match->m_ClosestMatches.GetHeadPosition(); pos != NULL;)
        order.push_back(Text(m_match->m_ClosestMatches.GetNext(pos).m_strTranslation));
    EXPECT_EQ((std::vector<std::string>{"a", "d", "c", "b"}), order);
}

TEST_F(MatchListTest, IdenticalTranslationsKeepTheBetterScore)
{
    Add(80, "same");
    Add(80, "same"); // a tie keeps the first
    EXPECT_EQ((std::vector<double>{80}), Scores());
    // A better score for a translation already listed takes the place of the 80 instead of adding
    // a second record; the 70 that follows changes nothing.
    Add(88, "same");
    EXPECT_EQ((std::vector<double>{88}), Scores());
    Add(70, "same");
    EXPECT_EQ((std::vector<double>{88}), Scores());
}

// The hit's items are those the record was admitted with: the same as a
// fresh rebuild of its strings on the segment.
TEST_F(MatchListTest, HitItemsAreTheRebuildOfTheRecordsStrings)
{
    // The pairs cover plain text, a tag pair around a word, numbered tags whose order differs
    // between source and translation, and a type mark with entities.
    const char* const pairs[][2] = {
        {"One source.", "Eins."},
        {"<B>One</B> source.", "<B>Eins</B> Quelle."},
        {"One <1/>source<2>x</2>.", "Eins <2>x</2> <1/>Quelle."},
        {"K One source.", "&lt;Eins&gt; &amp; Quelle"},
    };
    // Falling scores of 90, 89, 88 and 87 keep the records in the order of the pairs, and all four
    // fit the list.
    double score = 90.0;
    for (const auto& pair : pairs) {
        CUString source(pair[0]);
        CUString tran(pair[1]);
        // A copy is passed so that the call cannot change score, from which the next record's
        // score is derived.
        double s = score;
        m_match->AddToClosestMatches(source, tran, s, 1, 0, 0, m_best);
        score -= 1.0;
    }
    ASSERT_EQ(4, m_match->m_ClosestMatches.GetCount());
    for (POSITION rec = m_match->m_ClosestMatches.GetHeadPosition(); rec != NULL;
         m_match->m_ClosestMatches.GetNext(rec)) {
        CClosestMatch& record = m_match->m_ClosestMatches.GetAt(rec);
        CSegmentList fresh;
        CTMFormat format(0);
        format.BuildTranslationSegList(m_doc.m_SourceSegList, SourcePos(1), fresh, record.m_strSource,
                                       record.m_strTranslation, 0);
        // Each call fills the one m_MatchSegList, so a record's items have to be compared before
        // the next record is built.
        m_match->BuildFuzMatchSegList(rec);
        // Has to stop the test on a mismatch: the loop below ends on the fresh list alone and
        // would run off a shorter match list.
        ASSERT_EQ(fresh.GetCount(), m_match->m_MatchSegList.GetCount()) << Text(record.m_strSource);
        for (POSITION a = fresh.GetHeadPosition(), b = m_match->m_MatchSegList.GetHeadPosition(); a != NULL;) {
            const CSegment& expected = fresh.GetNext(a);
            const CSegment& actual = m_match->m_MatchSegList.GetNext(b);
            EXPECT_TRUE(expected == actual) << Text(record.m_strSource) << ": " << Text(actual.m_strText);
            EXPECT_EQ(expected.m_nSegNum, actual.m_nSegNum);
        }
    }
}

// English to German on code page 1252; segment accepted is confirmed.
void FinishLocalDocument(CTestDoc& doc, int segments, int accepted)
{
    // Three segments give five entries, 0 to 4: index 0 matches the file item, which is numbered
    // 0, 1 to 3 the segments, and one entry follows the last.
    doc.m_SegDataArr.SetSize(segments + 2, -1);
    doc.m_nSourceSegs = segments;
    doc.m_strSourceLang = "EN-US";
    doc.m_strTargetLang = "DE";
    doc.m_nSourceCP = 1252;
    // Runs after the items were added and the array sized; the lookup then takes its source
    // position from that array.
    doc.BuidSegPositions();
    // Replaces all the flags of that one segment; the other segments are left unconfirmed.
    const_cast<CSegData&>(doc.m_SegDataArr.ElementAt(accepted)).m_nFlags = SD_ACCEPTED;
}

// Segment 1 looked up among the document's own confirmed segments; the
// matcher goes on using the segment's tokens, which tok keeps.
int LookUpSegmentOne(CTestDoc& doc, CTMMatch& match, std::unique_ptr<CSegTok>& tok, double minScore)
{
    POSITION pos = doc.m_SegDataArr.ElementAt(1).m_posSource;
    tok = std::make_unique<CSegTok>(&doc.m_SourceSegList, g_szSeps, g_szPunct, 1252, "EN-US", pos);
    return match.FindClosestMatches(1, doc.m_SourceSegList, pos, tok.get(), minScore, 0, 0, 1);
}

// All three segments have the same source, so only their state can decide. Segment 1 is the one
// looked up, 2 has a translation but is not confirmed, and 3 is confirmed.
TEST(LocalMatches, OnlyConfirmedSegmentsAreOfferedAndTypeMarksLowerExactScores)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    doc.EnableUndo(FALSE);
    AddItem(doc.m_SourceSegList, 0, "<file>", SEG_FILE);
    AddItem(doc.m_SourceSegList, 1, "Switch the unit off first.");
    AddItem(doc.m_SourceSegList, 2, "Switch the unit off first.");
    AddItem(doc.m_SourceSegList, 3, "Switch the unit off first.");
    AddItem(doc.m_TranSegList, 0, "<file>", SEG_FILE);
    AddItem(doc.m_TranSegList, 2, "Zuerst ausschalten.");
    AddItem(doc.m_TranSegList, 3, "Erst ausschalten.");
    FinishLocalDocument(doc, 3, 3);

    CTMMatch match(&doc);
    std::unique_ptr<CSegTok> tok;
    ASSERT_EQ(1, LookUpSegmentOne(doc, match, tok, 75.0));
    ASSERT_EQ(1, match.m_ClosestMatches.GetCount());
    const CClosestMatch& hit = match.m_ClosestMatches.GetHead();
    EXPECT_EQ(100.0, hit.m_dScore);
    // The translations of segments 2 and 3 differ, so the text shows which of them was offered.
    EXPECT_EQ("Erst ausschalten.", Text(hit.m_strTranslation));
    EXPECT_EQ(0u, hit.m_bMemoryStyle);
    EXPECT_EQ(100.0, match.m_dBestScore);

    CUString typed("K Switch the unit off first.");
    // The words are the same and only the type mark "K " is added, which takes the score from 100
    // to 99. This compares with the tokens of the lookup, so tok must still be alive.
    EXPECT_EQ(99.0, match.CompareSegments(typed, 75.0));
}

// AutoMatch rewrites a fuzzy candidate's number into the segment's, and only
// when it is switched on (the segment is asked about its items only then).
TEST(LocalMatches, AutoMatchAdaptsTheNumberOfAFuzzyCandidate)
{
    // Each setting gets a new document and matcher, so nothing adapted in the first run can reach
    // the second.
    for (const int autoMatch : {1, 0}) {
        SCOPED_TRACE(autoMatch);
        CMessageBoxCapture boxes;
        CTestDoc doc;
        doc.EnableUndo(FALSE);
        AddItem(doc.m_SourceSegList, 0, "<file>", SEG_FILE);
        AddItem(doc.m_SourceSegList, 1, "Set the heater to 25 degrees before use.");
        AddItem(doc.m_SourceSegList, 2, "Set the heater to 40 degrees before use.");
        AddItem(doc.m_TranSegList, 0, "<file>", SEG_FILE);
        AddItem(doc.m_TranSegList, 2, "Heizung vor Gebrauch auf 40 Grad stellen.");
        FinishLocalDocument(doc, 2, 2);
        doc.m_bAutoMatch = autoMatch;
        // On in both runs, so that m_bAutoMatch alone decides whether 40 becomes 25.
        doc.m_bTMUseAMNumeric = 1;

        CTMMatch match(&doc);
        std::unique_ptr<CSegTok> tok;
        // Seven of the eight words agree; the minimum of 50 leaves room for a fuzzy hit.
        ASSERT_EQ(1, LookUpSegmentOne(doc, match, tok, 50.0));
        ASSERT_EQ(1, match.m_ClosestMatches.GetCount());
        const CClosestMatch& hit = match.m_ClosestMatches.GetHead();
        EXPECT_EQ(autoMatch ? "Heizung vor Gebrauch auf 25 Grad stellen." : "Heizung vor Gebrauch auf 40 Grad stellen.",
                  Text(hit.m_strTranslation));
        // Holds in both runs: adapting the number in the translation does not turn the hit into an
        // exact one.
        EXPECT_LT(hit.m_dScore, 100.0);
    }
}

TEST(ClosestMatchRecord, ArchiveKeepsEveryFieldButTheList)
{
    CClosestMatch record;
    record.m_strSource = CUString("src");
    record.m_strTranslation = CUString("tran");
    record.m_dScore = 87.5;
    record.m_bMemoryStyle = 1;
    record.m_nTID = 42;
    record.m_strLanguage = "DE";
    record.m_bIdentified = 1;
    CSegment item;
    item.m_strText = CUString("x");
    record.m_TranList.AddTail(item);
    CMemFile file;
    {
        // The inner block ends the archive before the file is rewound, because a CArchive flushes
        // its buffer when it closes.
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
    }
    file.SeekToBegin();
    CClosestMatch back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ("tran", Text(back.m_strTranslation));
    EXPECT_EQ(87.5, back.m_dScore);
    EXPECT_EQ(42, back.m_nTID);
    EXPECT_EQ("DE", std::string(back.m_strLanguage));
    EXPECT_EQ(1, back.m_bIdentified);
    // The stored record had one item, so an empty list here shows that the items are not archived.
    // The copy below does keep them.
    EXPECT_TRUE(back.m_TranList.IsEmpty());
    CClosestMatch copy(record);
    EXPECT_EQ(1, copy.m_TranList.GetCount());
}

} // namespace
