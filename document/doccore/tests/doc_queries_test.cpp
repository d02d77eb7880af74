// A segment's lock, language codes and the context label of text.
#include <gtest/gtest.h>

#include "../../substdoc/tests/test_doc.h"

namespace {

// Size 3 gives records 0 to 2, so segment 2 has a record without the lock flag, while 3 lies past
// both the source count and the array.
TEST(DocumentQueries, ALockCountsOnlyForASegmentWithARecord)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    doc.m_nSourceSegs = 2;
    doc.m_SegDataArr.SetSize(3);
    CSegData locked;
    locked.m_nFlags = SD_LOCKED | SD_ACCEPTED;
    doc.m_SegDataArr.SetAt(1, locked);
    EXPECT_TRUE(doc.IsTranslationLocked(1));
    EXPECT_FALSE(doc.IsTranslationLocked(2));
    EXPECT_FALSE(doc.IsTranslationLocked(3));
    EXPECT_FALSE(doc.IsTranslationLocked(-1));
    // More source segments than records: nothing is known to be locked.
    doc.m_nSourceSegs = 5;
    // Record 1 still carries SD_LOCKED, but 5 source segments against 3 records makes the query
    // refuse every segment.
    EXPECT_FALSE(doc.IsTranslationLocked(1));
}

// The comparison is case-sensitive and takes whole codes, so "en-us" fails although "EN-US" is in
// the table.
TEST(DocumentQueries, LanguageCodesMatchTheCatalogueExactly)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    EXPECT_TRUE(doc.IsValidLangCode("EN-US"));
    EXPECT_TRUE(doc.IsValidLangCode("DE"));
    EXPECT_FALSE(doc.IsValidLangCode("en-us"));
    EXPECT_FALSE(doc.IsValidLangCode("XX"));
    EXPECT_FALSE(doc.IsValidLangCode(""));
}

// The search goes forward to the visible text, then backwards to the nearest opening that is still
// open. Each case's opening lies closer than the "Closed" and "Outer" paragraphs, so neither title
// may show up as the label.
TEST(DocumentQueries, TextContextIsTheTitleOfTheEnclosingParagraphOrSentence)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    struct Case {
        const char* opening;
        DWORD flags;
        const char* label;
    };
    // A title ends at ":&quot;" if there is one, else at "&quot;"; with neither, as in "Open", the
    // label falls back to TEXT. A ts value without a title is returned whole, as "size=12" is.
    const Case cases[] = {
        {"<p ts=\"title=&quot;Heading 1:&quot; size=12\">", SEG_PARA, "Heading 1"},
        {"<p ts=\"title=&quot;Body&quot;\">", SEG_PARA, "Body"},
        {"<p ts=\"K63QXML cell\">", SEG_PARA, "K63QXML cell"},
        {"<p ts=\"size=12\">", SEG_PARA, "size=12"},
        {"<p ts=\"title=&quot;Open\">", SEG_PARA, "TEXT"},
        {"<p>", SEG_PARA, "TEXT"},
        {"<s ts=\"title=&quot;Caption&quot;\">", SEG_SEGMENT, "Caption"},
    };
    for (const Case& c : cases) {
        CUndoSegList list;
        AddItem(list, 0, "<p ts=\"title=&quot;Outer&quot;\">", SEG_PARA);
        AddItem(list, 0, "<p ts=\"title=&quot;Closed&quot;\">", SEG_PARA);
        AddItem(list, 0, "earlier", SEG_TEXT);
        AddItem(list, 0, "</p>", SEG_PARA | SEG_CLOSING);
        AddItem(list, 1, c.opening, c.flags);
        // Starting on the tag instead of the text makes the forward step part of the test.
        const POSITION tag = AddItem(list, 1, "<b>", 0);
        AddItem(list, 1, "text", SEG_TEXT);
        EXPECT_EQ(CString(c.label), doc.GetTextContext(list, tag)) << c.opening;
    }
    CUndoSegList empty;
    EXPECT_EQ(CString("TEXT"), doc.GetTextContext(empty, NULL));
}

} // namespace
