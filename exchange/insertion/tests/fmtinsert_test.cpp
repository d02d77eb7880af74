// Inserting a segment's items into the translation with its tags kept
// paired, and the checks for formatting the translation still lacks.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/fmtinsert.h"
#include "otfdoc.h"
#include "otftest.h"

namespace {

typedef CList<CSegment, CSegment&> SegList;

// Builds items directly on the base list. Tag 0 means an unnumbered tag, and everything lies in
// paragraph 1 unless told otherwise.
void Add(SegList& list, DWORD flags, LONG seg, const char16_t* text, LONG tag = 0, LONG para = 1)
{
    CSegment item;
    item.m_dwFlags = flags;
    item.m_nSegNum = seg;
    item.m_nPara = para;
    item.m_nTagId = tag;
    item.m_strText = text;
    static_cast<CUndoSegList::CBaseList&>(list).AddTail(item);
}

// "segment:text" per item.
std::string Items(SegList& list)
{
    std::string out;
    for (POSITION p = list.GetHeadPosition(); p != NULL;) {
        const CSegment& c = list.GetNext(p);
        // A text that ends in a space shows two spaces before the next item, as in "1:A  1:<b>".
        out += (out.empty() ? "" : " ") + std::to_string(c.m_nSegNum) + ":" + Shown(c.m_strText);
    }
    return out;
}

const DWORD T = SEG_TEXT;
const DWORD B = SEG_BOLD;
const DWORD G = SEG_GROUP;
const DWORD C = SEG_CLOSING;

TEST(InsertIntoTranslation, TagSituations)
{
    // Each case fills both lists, replaces tranSegment by the single segment in items, and
    // compares the whole translation, so changes to neighbouring segments show as well.
    const struct {
        const char* name;
        std::function<void(SegList& tran, SegList& items)> build;
        int keepText, noAdapt;
        long tranSegment;
        const char* expected;
    } cases[] = {
        {"a bold pair comes with the hit and the old items go",
         [](SegList& tran, SegList& items) {
             // Nothing numbered is involved here: the bold tags have number 0 and simply come in
             // with the text.
             Add(tran, T, 1, u"old");
             Add(items, T, 7, u"A ");
             Add(items, B, 7, u"<b>");
             Add(items, T | B, 7, u"b");
             Add(items, B | C, 7, u"</b>");
         },
         0, 1, 1, "1:A  1:<b> 1:b 1:</b>"},
        {"keeping the text: the old text in the first text item, later ones empty",
         [](SegList& tran, SegList& items) {
             // "x" and "y" are joined in the place of "S1", and "S2" stays as an empty text item
             // between its tags.
             Add(tran, T, 1, u"x");
             Add(tran, T, 1, u"y");
             Add(items, T, 3, u"S1");
             Add(items, G, 3, u"<g id=\"2\">", 2);
             Add(items, T, 3, u"S2");
             Add(items, G | C, 3, u"</g>", 2);
         },
         1, 1, 1, "1:xy 1:<g id=\"2\"> 1: 1:</g>"},
        {"a closing tag whose opening lies in an earlier segment goes back beside it",
         [](SegList& tran, SegList& items) {
             // Segment 2 is replaced by "B", which brings no tags. Its "</g>" 5 is kept and put
             // directly after "<g>" 5, so it stands before "a" in segment 1.
             Add(tran, G, 1, u"<g id=\"5\">", 5);
             Add(tran, T, 1, u"a");
             Add(tran, T, 2, u"b");
             Add(tran, G | C, 2, u"</g>", 5);
             Add(items, T, 9, u"B");
         },
         0, 1, 2, "1:<g id=\"5\"> 1:</g> 1:a 2:B"},
        {"a tag the new items bring is removed from the rest of the paragraph",
         [](SegList& tran, SegList& items) {
             // The pair with number 3 in segment 1 equals the incoming one although that has
             // segment number 4, so it goes and the pair exists once.
             Add(tran, T, 1, u"a");
             Add(tran, G, 1, u"<g id=\"3\">", 3);
             Add(tran, G | C, 1, u"</g>", 3);
             Add(tran, T, 2, u"b");
             Add(items, G, 4, u"<g id=\"3\">", 3);
             Add(items, T, 4, u"c");
             Add(items, G | C, 4, u"</g>", 3);
         },
         0, 1, 2, "1:a 2:<g id=\"3\"> 2:c 2:</g>"},
        {"the text is adapted unless told not to",
         [](SegList& tran, SegList& items) {
             // noAdapt is 0 only in this case, so AutoMatch runs and turns "1.5" into "1,5".
             Add(tran, T, 1, u"old");
             Add(items, T, 2, u"1.5");
         },
         0, 0, 1, "1:1,5"},
    };
    for (const auto& c : cases) {
        TestDoc doc;
        doc.ops.autoMatch = true;
        SegList items;
        c.build(doc.tran, items);
        POSITION firstText = NULL;
        // The new segment's number is read from the first item, so a case must put all its items
        // into one segment.
        ASSERT_TRUE(InsertIntoTranslation(doc.view, items, c.keepText, c.tranSegment, items.GetHead().m_nSegNum,
                                          c.noAdapt, firstText))
            << c.name;
        EXPECT_EQ(Items(doc.tran), c.expected) << c.name;
        ASSERT_NE(firstText, nullptr) << c.name;
        EXPECT_TRUE(IsVisibleText(doc.tran.GetAt(firstText).m_dwFlags)) << c.name;
    }
}

TEST(InsertIntoTranslation, MissingSegmentsChangeNothing)
{
    TestDoc doc;
    Add(doc.tran, T, 1, u"old");
    SegList items;
    Add(items, T, 2, u"new");
    POSITION firstText = NULL;
    // Segment 3 is not among the items, then segment 4 is not in the translation, then the item
    // list is empty. Each refusal must leave both the translation and firstText untouched.
    EXPECT_FALSE(InsertIntoTranslation(doc.view, items, 0, 1, 3, 1, firstText));
    EXPECT_FALSE(InsertIntoTranslation(doc.view, items, 0, 4, 2, 1, firstText));
    SegList none;
    EXPECT_FALSE(InsertIntoTranslation(doc.view, none, 0, 1, 2, 1, firstText));
    EXPECT_EQ(Items(doc.tran), "1:old");
    EXPECT_EQ(firstText, nullptr);
}

// The source is "a " followed by a numbered bold pair around "bold"; the tests vary the
// translation against it.
class FormatChecks : public testing::Test {
protected:
    void SetUp() override
    {
        Add(doc.source, T, 1, u"a ");
        Add(doc.source, B, 1, u"<b>", 1);
        Add(doc.source, T | B, 1, u"bold");
        Add(doc.source, B | C, 1, u"</b>", 1);
    }
    // The opening bold tag is the second item, which depends on the order in SetUp.
    POSITION SourceBold()
    {
        POSITION p = doc.source.GetHeadPosition();
        doc.source.GetNext(p);
        return p;
    }
    TestDoc doc;
};

TEST_F(FormatChecks, BoldPairMustEncloseText)
{
    // A null inside means a pair with nothing between its tags. The rows show the limit at the
    // caret: one character there is still no text, two are.
    const struct {
        const char16_t* inside;
        bool atCaret;
        int expected;
    } cases[] = {
        {nullptr, false, TRUE},
        {u"y", true, TRUE},
        {u"y", false, FALSE},
        {u"yz", true, FALSE},
    };
    for (const auto& c : cases) {
        TestDoc& d = doc;
        d.tran.RemoveAll();
        Add(d.tran, T, 1, u"x ");
        Add(d.tran, B, 1, u"<b>", 1);
        POSITION inside = NULL;
        if (c.inside != nullptr) {
            Add(d.tran, T | B, 1, c.inside);
            inside = d.tran.GetTailPosition();
        }
        Add(d.tran, B | C, 1, u"</b>", 1);
        // With no hint the search begins at the first item of the paragraph, here "x ".
        EXPECT_EQ(IsSegFmtRequired(d.view, SourceBold(), NULL, c.atCaret ? inside : NULL), c.expected)
            << (c.inside ? std::string(CString(c.inside)) : "empty") << c.atCaret;
    }
}

TEST_F(FormatChecks, MissingTagNeedsFormatPaint)
{
    // The translated words are there but the bold pair is not, so formatting is required; once the
    // pair encloses "fett" it no longer is.
    Add(doc.tran, T, 1, u"x bold");
    EXPECT_TRUE(IsFmtPaintRequired(doc.view, 1, NULL, NULL, NULL));
    doc.tran.RemoveAll();
    Add(doc.tran, T, 1, u"x ");
    Add(doc.tran, B, 1, u"<b>", 1);
    Add(doc.tran, T | B, 1, u"fett");
    Add(doc.tran, B | C, 1, u"</b>", 1);
    EXPECT_FALSE(IsFmtPaintRequired(doc.view, 1, NULL, NULL, NULL));
}

TEST_F(FormatChecks, ParagraphNeighbourIsMarked)
{
    // Segment 2 of the same paragraph has a numbered group in the source that the translation
    // lacks, while segment 1 is complete.
    Add(doc.source, G, 2, u"<g id=\"7\">", 7);
    Add(doc.source, T, 2, u"next");
    Add(doc.source, G | C, 2, u"</g>", 7);
    Add(doc.tran, T, 1, u"x ");
    Add(doc.tran, B, 1, u"<b>", 1);
    Add(doc.tran, T | B, 1, u"fett");
    Add(doc.tran, B | C, 1, u"</b>", 1);
    Add(doc.tran, T, 2, u"weiter");
    doc.Data(1, 0, 0);
    // Asked about segment 1 the answer is FALSE, yet the call marks segment 2 on the way.
    EXPECT_FALSE(IsParaFmtPaintRequired(doc.view, 1, NULL));
    // The record for segment 2 has to exist before it can be read below.
    ASSERT_GT(doc.data.GetSize(), 2);
    EXPECT_EQ(doc.data.ElementAt(2).m_nFlags & (SD_FMTPAINT | SD_FMTPAINTSEEN), SD_FMTPAINT | SD_FMTPAINTSEEN);
    // The asked segment is reported through the result and gets no mark.
    EXPECT_EQ(doc.data.ElementAt(1).m_nFlags, 0);
    EXPECT_TRUE(IsParaFmtPaintRequired(doc.view, 2, NULL));
}

} // namespace
