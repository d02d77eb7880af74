// Bold, italic and underline of the selection: tags wrapped around it or
// taken away, and which of the three commands the selection allows.
#include "tran_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Items(CUndoSegList& list)
{
    std::string s;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        if (!s.empty())
            s += '|';
        for (char16_t c : U16(list.GetNext(pos).m_strText))
            s += (char)c;
    }
    return s;
}

// Whether the format command may run, by the document's rule on the mask
// the view wrote (the document adds its own editing check).
bool Changeable(CK63SubstDoc& doc, DWORD bit, int state)
{
    return !(doc.m_dwSelFormat & bit) || (state == 0 && !(doc.m_dwSelFormat & 0x100));
}

TEST(TranViewFormat, BoldOnSplitsTheTextAndOffMergesItBackEachOneUndoStep)
{
    TranViewFixture f{380, 120};
    f.Add(1, u"source", false);
    POSITION text = f.Add(1, u"aabbccdd", true);
    f.Open();
    CTranView* v = f.m_pTran;
    v->SetSelection(text, text, 4, 6);
    f.m_doc->m_bBold = 1; // the command flips the state first
    v->FormatSelection(SEG_BOLD);
    EXPECT_EQ("aabb|<g type=\"bold\">|cc|</g>|dd", Items(f.m_doc->m_TranSegList));
    f.Paint();
    f.Save("tranview_bold_selection");

    // The whole bold text selected: the range takes in the tags beside it.
    f.m_doc->m_bBold = 0;
    v->FormatSelection(SEG_BOLD);
    EXPECT_EQ("aabbccdd", Items(f.m_doc->m_TranSegList));

    f.m_doc->Undo();
    EXPECT_EQ("aabb|<g type=\"bold\">|cc|</g>|dd", Items(f.m_doc->m_TranSegList));
    f.m_doc->Undo();
    EXPECT_EQ("aabbccdd", Items(f.m_doc->m_TranSegList));

    // Other values change nothing.
    v->SetSelection(text, text, 0, 2);
    v->FormatSelection(0x80);
    EXPECT_EQ("aabbccdd", Items(f.m_doc->m_TranSegList));
}

TEST(TranViewFormat, BoldOffInsideALongerBoldRunSplitsTheRunAroundTheSelection)
{
    TranViewFixture f{380, 120};
    f.Add(1, u"source", false);
    f.Add(1, u"<b>", true, SEG_BOLD);
    POSITION text = f.Add(1, u"aabbcc", true, SEG_TEXT | SEG_BOLD);
    f.Add(1, u"</b>", true, SEG_BOLD | SEG_CLOSING);
    f.Open();
    f.m_pTran->SetSelection(text, text, 2, 4);
    f.m_doc->m_bBold = 0;
    f.m_pTran->FormatSelection(SEG_BOLD);
    EXPECT_EQ("<b>|aa|</g>|bb|<g type=\"bold\">|cc|</b>", Items(f.m_doc->m_TranSegList));
    f.m_doc->Undo();
    EXPECT_EQ("<b>|aabbcc|</b>", Items(f.m_doc->m_TranSegList));
}

TEST(TranViewFormat, TheSelectionDecidesWhichFormatsCanBeAddedOrTakenAway)
{
    TranViewFixture f{380, 120};
    f.Add(1, u"source", false);
    f.Add(2, u"more", false);
    POSITION aa = f.Add(1, u"aa", true);
    f.Add(1, u"<b>", true, SEG_BOLD);
    POSITION bold = f.Add(1, u"bold", true, SEG_TEXT | SEG_BOLD);
    f.Add(1, u"</b>", true, SEG_BOLD | SEG_CLOSING);
    POSITION other = f.Add(2, u"other", true);
    f.Open();
    struct Case {
        const char* what;
        POSITION a, b;
        int ai, bi;
        int checked;
        BOOL boldEnabled, italicEnabled;
    } cases[] = {
        {"the whole bold text", bold, bold, 0, 4, 1, TRUE, TRUE},
        {"part of the bold text", bold, bold, 1, 3, 1, FALSE, TRUE},
        {"plain text", aa, aa, 0, 2, 0, TRUE, TRUE},
        {"across two segments", aa, other, 1, 2, 0, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        f.m_pTran->SetSelection(c.a, c.b, c.ai, c.bi);
        f.m_pTran->SetFormatButtons();
        CK63SubstDoc& doc = *f.m_doc;
        EXPECT_EQ(c.checked, doc.m_bBold) << c.what;
        EXPECT_EQ(c.boldEnabled != 0, Changeable(doc, SEG_BOLD, doc.m_bBold)) << c.what;
        EXPECT_EQ(c.italicEnabled != 0, Changeable(doc, SEG_ITALIC, doc.m_bItalic)) << c.what;
    }

    // Without a selection the caret's item shows its formats and nothing
    // can be changed.
    f.m_pTran->SetSelection(NULL, NULL, 0, 0);
    f.PlaceCaret(bold, 2);
    EXPECT_EQ(1, f.m_doc->m_bBold);
    EXPECT_FALSE(Changeable(*f.m_doc, SEG_ITALIC, f.m_doc->m_bItalic));
    EXPECT_FALSE(Changeable(*f.m_doc, SEG_BOLD, f.m_doc->m_bBold));
}

} // namespace
