// Pasting a hit or copying the source into one segment of the translation:
// the document's insertion gives what the exchange code's gives over the
// same lists, the format-paint marks of the paragraph included.
#include <gtest/gtest.h>

#include <string>

#include "../../substdoc/tests/test_doc.h"
#include "document/tmsegdata.h"
#include "exchange/fmtinsert.h"
#include "exchange/otfdocument.h"

namespace {

// Runs the document's InsertIntoTranslation and the exchange function of the same name on two
// identically filled documents, then compares the items, the format-paint flags and the stored
// positions. Fill builds both sides afresh for each case, so no case sees what another one
// inserted. Items flattens a list into one string, so that a mismatch shows order, segment number
// and text at once. The second test covers calls that must return false and leave the translation
// as it was.
const DWORD T = SEG_TEXT;
const DWORD B = SEG_BOLD;
const DWORD G = SEG_GROUP;
const DWORD C = SEG_CLOSING;

// The defaults suit plain text in paragraph 1; the file tag passes 0 for segment and paragraph,
// which keeps it outside the numbered segments.
void Add(CUndoSegList& list, long seg, DWORD flags, const char* text, long tag = 0, long para = 1)
{
    CSegment item;
    item.m_nSegNum = seg;
    item.m_nPara = para;
    item.m_dwFlags = flags;
    item.m_nTagId = tag;
    item.m_strText = CUString(text);
    list.AddTail(item);
}

// One paragraph of three segments. The source has a bold word in segment 1;
// the translation has none, and a group that opens in segment 2 and closes
// in segment 3.
void Fill(CK63SubstDoc& doc)
{
    // Undo is off while the lists are filled by hand and goes on again as the last step, so the
    // insertion under test runs with it enabled.
    doc.EnableUndo(FALSE);
    CUndoSegList& s = doc.m_SourceSegList;
    Add(s, 0, SEG_FILE, "<file>", 0, 0);
    Add(s, 1, T, "Press ");
    Add(s, 1, B, "<b>", 1);
    Add(s, 1, T | B, "Start");
    Add(s, 1, B | C, "</b>", 1);
    Add(s, 1, T, ".");
    Add(s, 2, T, "Then wait.");
    Add(s, 3, T, "Done.");
    CUndoSegList& t = doc.m_TranSegList;
    Add(t, 0, SEG_FILE, "<file>", 0, 0);
    Add(t, 1, T, "Druecken Sie Start.");
    Add(t, 2, G, "<g>", 2);
    Add(t, 2, T, "Dann warten.");
    Add(t, 3, T, "Fertig.");
    Add(t, 3, G | C, "</g>", 2);
    // Add writes straight to the lists, so the counts are set by hand; the file item in segment 0
    // is not counted.
    doc.m_nSourceSegs = doc.m_nTranSegs = 3;
    // Segment numbers index this array directly. Size 5 gives indexes 0 to 4, so segments 1 to 3
    // have a record and segment 9 of the second test has none.
    doc.m_SegDataArr.SetSize(5, -1);
    doc.m_strSourceLang = "EN-US";
    doc.m_strTargetLang = "DE";
    doc.m_nSourceCP = doc.m_nTargetCP = 1252;
    doc.m_bAutoMatch = 0;
    // Must come after both lists are filled, since the positions it stores point into them.
    doc.BuidSegPositions();
    doc.EnableUndo(TRUE);
}

// "segment:text" per item.
std::string Items(CUndoSegList& list)
{
    std::string out;
    for (POSITION p = list.GetHeadPosition(); p != NULL;) {
        const CSegment& c = list.GetNext(p);
        // The separator goes before each item but the first. "Press " keeps its own trailing
        // blank, so two blanks follow it in the expected strings.
        out += (out.empty() ? "" : " ") + std::to_string(c.m_nSegNum) + ":" + Text(c.m_strText);
    }
    return out;
}

bool NeedsFormatPaint(CK63SubstDoc& doc, int seg)
{
    return (doc.m_SegDataArr.ElementAt(seg).m_nFlags & SD_FMTPAINT) != 0;
}

TEST(SubstDocInsert, TheDocumentInsertsAsTheExchangeCodeDoes)
{
    CUndoSegList hitList;
    Add(hitList, 1, T, "Druecken Sie ");
    Add(hitList, 1, B, "<b>", 1);
    Add(hitList, 1, T | B, "Start");
    Add(hitList, 1, B | C, "</b>", 1);
    Add(hitList, 1, T, ".");
    const struct {
        const char* name;
        bool fromHit;
        int bNotFromTM;
        long nSeg;
        int bKeepTranslated;
        // The whole translation after the insertion, in the form Items gives. In the last case the
        // closing tag of segment 3 turns up in segment 2 right after its opening tag, so the pair
        // survives although segment 3's items were replaced.
        const char* expected;
    } cases[] = {
        {"a hit brings its bold pair", true, 0, 1, 1,
         "0:<file> 1:Druecken Sie  1:<b> 1:Start 1:</b> 1:. 2:<g> 2:Dann warten. 3:Fertig. 3:</g>"},
        {"the source's formatting around the translation's own text", false, 1, 1, 1,
         "0:<file> 1:Druecken Sie Start. 1:<b> 1: 1:</b> 1: 2:<g> 2:Dann warten. 3:Fertig. 3:</g>"},
        {"the source's text and formatting", false, 1, 1, 0,
         "0:<file> 1:Press  1:<b> 1:Start 1:</b> 1:. 2:<g> 2:Dann warten. 3:Fertig. 3:</g>"},
        {"a group split across segments keeps its half that was replaced", false, 1, 3, 0,
         "0:<file> 1:Druecken Sie Start. 2:<g> 2:</g> 2:Dann warten. 3:Done."},
    };
    for (const auto& c : cases) {
        CMessageBoxCapture boxes;
        CArray<CTMSegData, CTMSegData&> hits;
        CTMSegData hit;
        hit.m_dScore = 90.0;
        // Two hits are needed because the hit case passes 1 as nOther, which also serves as an
        // index into this array; with a single hit, index 1 would lie beyond it.
        hits.Add(hit);
        hits.Add(hit);

        CTestDoc doc;
        Fill(doc);
        CUndoSegList& items = c.fromHit ? hitList : doc.m_SourceSegList;
        const long nOther = c.fromHit ? 1 : c.nSeg;
        ASSERT_TRUE(doc.InsertIntoTranslation(items, hits, c.bNotFromTM, c.nSeg, nOther, c.bKeepTranslated))
            << c.name;

        // A second document filled the same way, so that the exchange code starts from the lists
        // the document's method started from.
        CTestDoc reference;
        Fill(reference);
        COTFDocument view = reference.OTFView();
        POSITION firstText = NULL;
        CUndoSegList& referenceItems = c.fromHit ? hitList : reference.m_SourceSegList;
        ASSERT_TRUE(::InsertIntoTranslation(view, referenceItems, c.bNotFromTM, c.nSeg, nOther, c.bKeepTranslated,
                                            firstText))
            << c.name;
        // Asked after the insertion, as the document's method does. The result stands for the
        // segment itself, and the loop below compares the flags of the other two.
        const int fp = ::IsParaFmtPaintRequired(view, static_cast<int>(c.nSeg), NULL);

        EXPECT_EQ(Items(doc.m_TranSegList), c.expected) << c.name;
        EXPECT_EQ(Items(doc.m_TranSegList), Items(reference.m_TranSegList)) << c.name;
        EXPECT_EQ(NeedsFormatPaint(doc, static_cast<int>(c.nSeg)), fp != 0) << c.name;
        for (int seg = 1; seg <= 3; ++seg) {
            if (seg != c.nSeg) {
                EXPECT_EQ(NeedsFormatPaint(doc, seg), NeedsFormatPaint(reference, seg)) << c.name << ", segment " << seg;
            }
        }
        // The positions the document keeps follow the new items.
        for (int seg = 1; seg <= 3; ++seg) {
            const POSITION first = doc.m_SegDataArr.ElementAt(seg).m_posTrans;
            ASSERT_NE(first, nullptr) << c.name;
            EXPECT_EQ(doc.m_TranSegList.GetAt(first).m_nSegNum, seg) << c.name;
            // A stored position must be the first item of its segment, so the item before it is
            // either missing or of another segment. For segment 1 it is the file item, with number
            // 0.
            POSITION before = first;
            doc.m_TranSegList.GetPrev(before);
            EXPECT_TRUE(before == NULL || doc.m_TranSegList.GetAt(before).m_nSegNum != seg) << c.name;
        }
    }
}

TEST(SubstDocInsert, ASegmentTheItemsLackIsRefusedAndChangesNothing)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    Fill(doc);
    // Taken before both calls and compared once after them, so a partial change by either one
    // would show.
    const std::string before = Items(doc.m_TranSegList);
    CArray<CTMSegData, CTMSegData&> hits;
    EXPECT_FALSE(doc.InsertIntoTranslation(doc.m_SourceSegList, hits, 1, 2, 9, 0)); // no segment 9 to copy
    EXPECT_FALSE(doc.InsertIntoTranslation(doc.m_SourceSegList, hits, 1, 9, 2, 0)); // no translation segment 9
    EXPECT_EQ(Items(doc.m_TranSegList), before);
}

} // namespace
