// The inline codes of FrameMaker documents: switches, numbered font
// changes, names, markers, nests of bold and italic, and numbering in
// source order.
#include <gtest/gtest.h>

#include "exchange/mifcodes.h"
#include "exchange/t4winstyles.h"
#include "otfdoc.h"

namespace {

// Paragraph 1 is the default because codes are paired and numbered within a paragraph, so items
// built without a number belong together.
CSegment Item(DWORD flags, const char16_t* text = u"", LONG tag = 0, LONG para = 1)
{
    CSegment seg;
    seg.m_dwFlags = flags;
    seg.m_strText = text;
    seg.m_nTagId = tag;
    seg.m_nPara = para;
    return seg;
}

class MifCodes : public testing::Test {
protected:
    // The codes of the items in turn, without the style groups.
    std::string Codes(std::initializer_list<CSegment> items, UINT cp = 1252)
    {
        // One string collects the codes of the whole list. The codes object belongs to the
        // fixture, so a second call within the same test goes on with the numbers given so far,
        // while the next test starts with a new object.
        CString out;
        for (const CSegment& item : items)
            codes.ParseMIFSegment(item, nullptr, 0, cp, &out);
        return std::string(out);
    }
    CT4WinStyles styles;
    // Built from styles, so it must stay declared after it: members are initialised in the order
    // of declaration.
    CMifCodes codes{styles};
};

const char16_t kFont[] = u"<bpt title=&quot;FONT CHANGE:&quot; Tag=&quot;Emph&quot;>";

TEST_F(MifCodes, SwitchesAndFontChanges)
{
    // The cases share one codes object, so their order matters. Underline alone takes number 1,
    // and bold with underline, a new combination, takes 2. Bold and italic without underline are
    // plain switches, and a closing font change carries no number. SEG_TEXT suppresses the code
    // even though the bold flag is set.
    const struct {
        DWORD flags;
        const char* expected;
    } cases[] = {
        {SEG_BOLD, "<:b>"},
        {SEG_BOLD | SEG_CLOSING, "<:/b>"},
        {SEG_BOLD | SEG_ITALIC, "<:bi>"},
        {SEG_BOLD | SEG_ITALIC | SEG_CLOSING, "<:/bi>"},
        {SEG_ITALIC, "<:i>"},
        {SEG_UNDERLINE, "<:fc 1>"},
        {SEG_BOLD | SEG_UNDERLINE, "<:fc 2>"},
        {SEG_ITALIC | SEG_UNDERLINE | SEG_CLOSING, "<:/fc>"},
        {SEG_TEXT | SEG_BOLD, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codes({Item(c.flags)}), c.expected) << std::hex << c.flags;
    codes.ResetParagraph();
    EXPECT_EQ(Codes({Item(SEG_UNDERLINE)}), "<:fc 1>");
}

// In the second group the tag number is the key: tag 9 gets 1, tag 8 gets 2, and tag 9 again gets
// 1. Five closings follow three openings, and the two surplus ones still write <:/fc>.
TEST_F(MifCodes, PairedTagsByNameAndNumber)
{
    const char16_t kIndexed[] = u"<bpt title=&quot;FONT CHANGE:&quot; Tag=&quot;Emph&quot; FntIdx=&quot;3&quot;>";
    const char16_t kCond[] = u"<bpt title=&quot;CONDITIONAL:&quot; InCondition=&quot;Print&quot;>";
    // Tags 4 and 5 share number 1 because a named tag is keyed by its name, not its tag number.
    // The same name with FntIdx 3 counts as another font and gets 2, and the conditional name is
    // counted separately from 1. The closings carry no text, so their kind comes from the tags
    // still open: first <:/cns>, then <:/cs> twice.
    EXPECT_EQ(Codes({Item(SEG_GROUP, kFont, 4), Item(SEG_GROUP | SEG_CLOSING), Item(SEG_GROUP, kFont, 5),
                     Item(SEG_GROUP, kIndexed, 6), Item(SEG_GROUP, kCond, 7), Item(SEG_GROUP | SEG_CLOSING),
                     Item(SEG_GROUP | SEG_CLOSING), Item(SEG_GROUP | SEG_CLOSING)}),
              "<:cs \"Emph\" 1><:/cs><:cs \"Emph\" 1><:cs \"Emph\" 2><:cns \"Print\" 1><:/cns><:/cs><:/cs>");
    // Unnamed paired tags by their tag numbers; an unbalanced closing.
    EXPECT_EQ(Codes({Item(SEG_GROUP, u"<bpt>", 9), Item(SEG_GROUP, u"<bpt>", 8), Item(SEG_GROUP, u"<bpt>", 9),
                     Item(SEG_GROUP | SEG_CLOSING), Item(SEG_GROUP | SEG_CLOSING), Item(SEG_GROUP | SEG_CLOSING),
                     Item(SEG_GROUP | SEG_CLOSING), Item(SEG_GROUP | SEG_CLOSING)}),
              "<:fc 1><:fc 2><:fc 1><:/fc><:/fc><:/fc><:/fc><:/fc>");
}

TEST_F(MifCodes, MarkersNumberedAcrossTheDocument)
{
    const char16_t kTwoIndex[] = u"<ph>title=&quot;INDEX MARKER:&quot; x title=&quot;INDEX MARKER:&quot;</ph>";
    // Two index titles in one item give two codes. Each kind of marker has its own counter, while
    // the footnote writes its tag number, 12, instead of a counted one.
    EXPECT_EQ(Codes({Item(0, kTwoIndex), Item(0, u"title=&quot;HYPERTEXT MARKER:&quot;"),
                     Item(0, u"title=&quot;CROSS REFERENCE MARKER:&quot; title=&quot;HIDDEN CONDITIONAL TEXT:&quot;"),
                     Item(0, u"title=&quot;FOOTNOTE MARKER:&quot;", 12)}),
              "<:imk 1><:imk 2><:hmk 1><:crmk 1><:cnmk 1><:fn 12>");
    codes.ResetParagraph();
    // After the paragraph reset the index markers go on with 3 and 4, but hidden conditional text
    // starts again at 1.
    EXPECT_EQ(Codes({Item(0, kTwoIndex), Item(0, u"title=&quot;HIDDEN CONDITIONAL TEXT:&quot;")}),
              "<:imk 3><:imk 4><:cnmk 1>");
    // A value without its closing quote writes nothing.
    EXPECT_EQ(Codes({Item(0, u"title=&quot;VARIABLE:&quot; Value=&quot;open")}), "");
}

TEST_F(MifCodes, CrossReferenceValueKeepsTheProcessCodePage)
{
    // The global code page differs on purpose from the 1252 passed to Codes. The euro sign must
    // come out as the byte 0x80 of 1252, and the global must still be 932 afterwards.
    g_mbcp = 932;
    const char16_t kXRef[] = u"title=&quot;CROSS REFERENCE:&quot; XRefString=&quot;\u20ac {1}&quot;";
    // The repeated cross reference keeps number 1, and the variable is counted separately. Braces
    // in a value get a backslash, and the angle bracket becomes <:lt>.
    EXPECT_EQ(Codes({Item(0, kXRef), Item(0, u"title=&quot;VARIABLE:&quot; Value=&quot;Ver<3&quot;"), Item(0, kXRef)}),
              "<:xr \"\x80 \\{1\\}\" 1><:v \"Ver<:lt>3\" 1><:xr \"\x80 \\{1\\}\" 1>");
    EXPECT_EQ(g_mbcp, 932u);
    // The global outlives the fixture, so it is cleared for the tests that follow. The EXPECT
    // checks above do not leave the test when they fail, so this line is still reached.
    g_mbcp = 0;
}

TEST_F(MifCodes, SourceOrderNumbersNamesOnBothSides)
{
    TestDoc doc;
    const char16_t kOther[] = u"<bpt title=&quot;FONT CHANGE:&quot; Tag=&quot;Code&quot;>";
    const char16_t kNew[] = u"<bpt title=&quot;FONT CHANGE:&quot; Tag=&quot;New&quot;>";
    // Items of an initializer list are const, but AddTail takes a non-const reference, hence the
    // const_cast.
    for (const CSegment& item : {Item(SEG_GROUP, kFont, 1), Item(SEG_TEXT, u"x"), Item(SEG_GROUP, kOther, 2)})
        static_cast<CUndoSegList::CBaseList&>(doc.source).AddTail(const_cast<CSegment&>(item));
    // The pass over the source gives Emph 1 and Code 2. Code therefore keeps 2 below although it
    // is rendered first, and New, which the source lacks, takes the next number, 3.
    EXPECT_EQ(codes.DoFileProcessSource(doc.view), 1);
    EXPECT_EQ(Codes({Item(SEG_GROUP, kOther, 2), Item(SEG_GROUP, kNew, 3)}),
              "<:cs \"Code\" 2><:cs \"New\" 3>");
    doc.openedFromOTF = 0;
    EXPECT_EQ(codes.DoFileProcessSource(doc.view), 0);
}

TEST_F(MifCodes, RelocatedRunIsNumberedInPlace)
{
    const DWORD run = SEG_FNPARA | (1u << 21);
    const char16_t kOther[] = u"<bpt title=&quot;FONT CHANGE:&quot; Tag=&quot;Code&quot;>";
    CList<CSegment, CSegment&> list;
    // The anchor at the head and the run further down share tag 4, which ties them together. The
    // loop variable is a copy, so AddTail can bind to it.
    for (CSegment item : {Item(SEG_ANCHOR | SEG_FNPARA, u"", 4), Item(SEG_TEXT, u"x"), Item(run, u"<fn>", 4),
                          Item(SEG_GROUP | (1u << 21), kOther, 9), Item(SEG_GROUP | (1u << 21) | SEG_CLOSING),
                          Item(run | SEG_CLOSING, u"</fn>", 4), Item(SEG_GROUP, kFont, 2)})
        list.AddTail(item);
    POSITION marker = list.GetHeadPosition();
    // Starting from the anchor, the pass numbers the run's font change Code as 1, although the run
    // stands later in the list. Emph is rendered first below and still gets 2.
    EXPECT_EQ(codes.ProcessMovedSegs(list, marker, 1), 0);
    EXPECT_EQ(Codes({Item(SEG_GROUP, kFont, 2), Item(SEG_GROUP, kOther, 9)}), "<:cs \"Emph\" 2><:cs \"Code\" 1>");
}

TEST_F(MifCodes, NumberingPassVariants)
{
    CMifCodes::CStringNumbers map{{"a", 4}};
    int counter = 7;
    // In pass 0 a new key gets one more than the number in the map, so "b" becomes 5 and the
    // counter stays at 7. In pass 1 new keys draw on the counter: "c" gets 7 and "d" gets 8. There
    // a known key gives 0 with closing 0 and its number with closing -1. An unknown key with
    // closing 1 gives 0 and is not entered, so "c" is still new in the next case.
    const struct {
        const char* key;
        int pass;
        int closing;
        int expected;
    } cases[] = {
        {"", 0, 0, 0},  {"a", 0, 0, 4},  {"b", 0, 0, 5},  {"a", 1, 0, 0},
        {"a", 1, -1, 4}, {"c", 1, 1, 0}, {"c", 1, 0, 7},  {"d", 1, -1, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMifCodes::GetMIFStringGNum(c.key, map, counter, c.pass, c.closing), c.expected) << c.key;
    CMifCodes::CTagNumbers tags;
    int tagCounter = 1;
    // Unlike the string variant, closing -1 does not number an unknown tag: tag 5 gives 0 until
    // the call with closing 0 has assigned it 1.
    EXPECT_EQ(CMifCodes::GetMIFGNum(5, tags, tagCounter, 1, -1), 0);
    EXPECT_EQ(CMifCodes::GetMIFGNum(5, tags, tagCounter, 1, 0), 1);
    EXPECT_EQ(CMifCodes::GetMIFGNum(5, tags, tagCounter, 1, -1), 1);
}

TEST(MifBold, NestOfBoldAndItalicIsOneCodeAtTheOuterPair)
{
    CList<CSegment, CSegment&> list;
    for (CSegment item : {Item(SEG_BOLD), Item(SEG_ITALIC), Item(SEG_TEXT, u"x"), Item(SEG_ITALIC | SEG_CLOSING),
                          Item(SEG_BOLD | SEG_CLOSING), Item(SEG_UNDERLINE), Item(SEG_UNDERLINE | SEG_CLOSING)})
        list.AddTail(item);
    // Positions by index: 0 and 4 are the bold pair, 1 and 3 the italic pair inside it, 2 the
    // text, and 5 and 6 the underline pair.
    std::vector<POSITION> at;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos))
        at.push_back(pos);
    EXPECT_EQ(CMifCodes::GetMIFBoldPair(at[0], list), at[4]);
    // The search also runs backwards, from a closing item to its opening one.
    EXPECT_EQ(CMifCodes::GetMIFBoldPair(at[3], list), at[1]);
    CSegment combined;
    EXPECT_EQ(CMifCodes::GetMIFBold(at[0], list, combined), 1);
    EXPECT_EQ(combined.m_dwFlags, SEG_BOLD | SEG_ITALIC);
    EXPECT_EQ(CMifCodes::GetMIFBold(at[4], list, combined), 1);
    EXPECT_EQ(combined.m_dwFlags, SEG_BOLD | SEG_ITALIC | SEG_CLOSING);
    // The inner item is handled too, but with empty flags, because the outer pair already carries
    // both styles.
    EXPECT_EQ(CMifCodes::GetMIFBold(at[1], list, combined), 1);
    EXPECT_EQ(combined.m_dwFlags, 0u);
    // Underline takes no part in the nest: the result is 0 and the item's own flags come through.
    EXPECT_EQ(CMifCodes::GetMIFBold(at[5], list, combined), 0);
    EXPECT_EQ(combined.m_dwFlags, SEG_UNDERLINE);
    // An item of another paragraph ends the search for a partner.
    list.GetAt(at[4]).m_nPara = 2;
    EXPECT_EQ(CMifCodes::GetMIFBoldPair(at[0], list), nullptr);
}

} // namespace
