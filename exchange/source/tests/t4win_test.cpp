// Pairing Workbench source copies with their translations, renumbering,
// and replacing a document's source.
#include <gtest/gtest.h>

#include "exchange/sourceproc.h"
#include "otfdoc.h"
#include "otftest.h"

namespace {

// Segments of one item each: S a source copy, T a translation, - unmarked.
void Fill(CList<CSegment, CSegment&>& list, const std::string& kinds)
{
    // Numbers restart at 1 in each call. The tag item and the text item made for one letter share
    // a number, so "ST" gives four items numbered 1, 1, 2, 2.
    LONG n = 0;
    for (char kind : kinds) {
        CSegment seg;
        seg.m_nSegNum = ++n;
        seg.m_dwFlags = SEG_STANDALONE | SEG_PLACEHOLDER;
        seg.m_strText = kind == 'S' ? "<x ts=\"T4WIN=&quot;Source&quot;\"/>"
                        : kind == 'T' ? "<x ts=\"T4WIN=&quot;Tran&quot;\"/>"
                                      : "<x/>";
        list.AddTail(seg);
        seg.m_dwFlags = SEG_TEXT;
        seg.m_strText = "t";
        list.AddTail(seg);
    }
}

// Returns the segment numbers of each reported source and translation, in the order of the
// callbacks.
std::vector<std::pair<LONG, LONG>> Pairs(const std::string& kinds)
{
    CList<CSegment, CSegment&> list;
    Fill(list, kinds);
    std::vector<std::pair<LONG, LONG>> pairs;
    PairT4WinCopies(list, [&](POSITION s, POSITION t) {
        pairs.emplace_back(list.GetAt(s).m_nSegNum, list.GetAt(t).m_nSegNum);
    });
    return pairs;
}

TEST(T4Win, Pairing)
{
    typedef std::vector<std::pair<LONG, LONG>> P;
    // Two sources followed by two translations pair by position, 1 with 3 and 2 with 4, not by
    // nearness.
    EXPECT_EQ(Pairs("SSTT"), (P{{1, 3}, {2, 4}}));
    EXPECT_EQ(Pairs("SSTS"), P{});
    // The unmarked segment 4 still counts as the translation of 2, while a source copy in that
    // place, as one line above, leaves nothing paired.
    EXPECT_EQ(Pairs("SST-"), (P{{1, 3}, {2, 4}}));
    EXPECT_EQ(Pairs("TST"), (P{{2, 3}}));
    // Segments 1 to 4 stay unpaired here, and one more translation at 7 does not change the
    // result.
    EXPECT_EQ(Pairs("SSTSST"), (P{{5, 6}}));
    EXPECT_EQ(Pairs("SSTSSTT"), (P{{5, 6}}));
}

TEST(T4Win, RenumberHidesCopiesAndNumbersWithoutGaps)
{
    TestDoc doc;
    CList<CSegment, CSegment&>& list = doc.tran;
    Fill(list, "STST");
    doc.data.SetSize(6);
    RenumT4SourceSegs(doc.view, list);
    std::vector<std::string> texts;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = list.GetNext(pos);
        if (seg.m_dwFlags & SEG_TEXT)
            texts.push_back(Describe(seg));
    }
    // The fields are flags, paragraph, tag and segment number. Source copies gain bit 0x20000000
    // and carry the number of the translation before them, or 0 at the start.
    EXPECT_EQ(texts, (std::vector<std::string>{"20000020 0 0 0 t", "00000020 0 0 1 t", "20000020 0 0 1 t",
                                               "00000020 0 0 2 t"}));
}

TEST(ReplaceSource, RefusedWhenSegmentsDoNotCorrespond)
{
    TestDoc doc;
    // Only the source list is filled, so its three segments are what the two new ones are measured
    // against.
    Fill(doc.source, "---");
    CList<CSegment, CSegment&> shorter;
    Fill(shorter, "--");
    CString error;
    EXPECT_FALSE(ReplaceSource(doc.view, shorter, error));
    EXPECT_EQ(std::string(error),
              "The new source has 2 segments where the translation has 3: the source was not replaced.");
    // Three segments of two items each: a refusal must leave them as they were.
    EXPECT_EQ(doc.source.GetCount(), 6);
    EXPECT_EQ(doc.ops.positionsForgotten, 0);
}

TEST(ReplaceSource, ReplacesAndLeavesNoStalePositions)
{
    TestDoc doc;
    doc.source.EnableUndo(TRUE);
    doc.data.EnableUndo(TRUE);
    Fill(doc.source, "---");
    doc.source.MarkUndoLevel();
    CList<CSegment, CSegment&> replacement;
    Fill(replacement, "---");
    replacement.GetTail().m_strText = "new";
    CString error;
    EXPECT_TRUE(ReplaceSource(doc.view, replacement, error));
    EXPECT_EQ(Shown(doc.source.GetTail().m_strText), "new");
    // The old undo steps must be gone, yet recording has to be still enabled, which the last check
    // covers.
    EXPECT_FALSE(doc.source.CanUndo());
    EXPECT_EQ(doc.ops.positionsForgotten, 1);
    EXPECT_EQ(doc.ops.positionsBuilt, 1);
    EXPECT_EQ(doc.data.GetSize(), 5);
    EXPECT_TRUE(doc.source.IsUndoEnabled());
}

} // namespace
