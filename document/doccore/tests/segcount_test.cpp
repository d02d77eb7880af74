// Counting segments, finding segment text and types, and deleting content.
#include <gtest/gtest.h>

#include "../../substdoc/tests/test_doc.h"

namespace {

// The text items form three runs, 0, 1 and 2. The paragraph tag and the hidden text in segment 3
// add nothing.
TEST(SegmentCounting, CountsChangesOfSegmentNumberAmongTextItems)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    CUndoSegList list;
    EXPECT_EQ(0, doc.CalcNumSegments(list, NULL));
    AddItem(list, 0, "<p>", SEG_PARA);
    for (long seg : {0, 0, 1, 1, 2})
        AddItem(list, seg, "x");
    AddItem(list, 3, "hidden", SEG_TEXT | SEG_HIDDEN);
    // Starts at a value no count can have, so the check below shows that it was written.
    long count = -1;
    EXPECT_EQ(3, doc.CalcNumSegments(list, &count));
    EXPECT_EQ(3, count);
}

// From the header, numbered 0, the search settles on segment 1, whose only text is empty; the
// tag's string does not count as text. It stops at segment 2 without looking at the text there.
TEST(SegmentCounting, HasSegmentTextLooksAtTheNextNumberedSegment)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    CUndoSegList list;
    const POSITION header = AddItem(list, 0, "<file>", SEG_FILE);
    const POSITION empty = AddItem(list, 1, "");
    AddItem(list, 1, "<b>", 0);
    const POSITION full = AddItem(list, 2, "text");
    EXPECT_EQ(0, doc.HasSegmentText(list, header));
    EXPECT_EQ(0, doc.HasSegmentText(list, empty));
    EXPECT_EQ(1, doc.HasSegmentText(list, full));
    EXPECT_EQ(0, doc.HasSegmentText(list, NULL));
}

// Segment 2 takes its type from segment 1, a mark followed by "K". Segment 4 gets none because "K
// " is not an exact match, and segment 3 gets none because segment 2 has no mark.
TEST(SegmentCounting, SegmentTypeIsTheMarkInThePreviousSegment)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    AddItem(doc.m_SourceSegList, 1, "<mark>", 0x10000);
    AddItem(doc.m_SourceSegList, 1, "K");
    AddItem(doc.m_SourceSegList, 2, "Body.");
    AddItem(doc.m_SourceSegList, 3, "<mark>", 0x10000);
    AddItem(doc.m_SourceSegList, 3, "K ");
    AddItem(doc.m_SourceSegList, 4, "Body.");
    CUString type;
    EXPECT_EQ(1, doc.GetSegmentType(2, NULL, type));
    EXPECT_EQ("K", Text(type));
    EXPECT_EQ(0, doc.GetSegmentType(4, NULL, type));
    // The "K" from the first call must be gone, since a failed lookup empties the type too.
    EXPECT_TRUE(type.IsEmpty());
    EXPECT_EQ(0, doc.GetSegmentType(3, NULL, type));
}

// With the fixed flag set, the items, records and font are reset but "DE" and 1252 stay; the
// second call, with the flag at 0, clears those as well.
TEST(DeletingContent, TranslationOfAFixedLanguageKeepsLanguageAndCodePage)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    FillDocument(doc);
    doc.m_lfTran.lfHeight = -12;
    doc.m_dwTargetLangFixed = 1;
    doc.OnDeleteTran();
    EXPECT_TRUE(doc.m_TranSegList.IsEmpty());
    EXPECT_EQ(0, doc.m_SegDataArr.GetSize());
    EXPECT_STREQ("DE", doc.m_strTargetLang);
    EXPECT_EQ(1252, doc.m_nTargetCP);
    EXPECT_EQ(0, doc.m_lfTran.lfHeight);
    doc.m_dwTargetLangFixed = 0;
    doc.OnDeleteTran();
    EXPECT_TRUE(doc.m_strTargetLang.IsEmpty());
    EXPECT_EQ(0, doc.m_nTargetCP);
}

// 0x23 has 3 in its low four bits. The check against 2 must fail although that bit is set in 3, so
// the bits are compared as a value, not as a mask.
TEST(DeletingContent, FileTypeCheckUsesTheLowFourBits)
{
    EXPECT_EQ(1, CHK_FILE_TYPE(0x23, 3));
    EXPECT_EQ(0, CHK_FILE_TYPE(0x23, 2));
}

} // namespace
