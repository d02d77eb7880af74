// Where a stream's tokens come from (one segment of a segment list, a string
// list, a segment item list), and moving along it: joins, their undo, the
// end of the stream and copies that share the tokens.
#include "token_lists.h"

#include "textcore/segdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct SegmentCase {
    const char* name;
    SegmentList list;
    const char* tokens;
};

TEST(SegTokSourceTest, ReadsTheVisibleTextOfOneSegment)
{
    const DWORD hidden = SEG_TEXT | SEG_HIDDEN;
    SegmentCase cases[] = {
        {"tags inside a word", {{1, kText, u"wo"}, {1, kBold, u"<b>"}, {1, kText, u"rd"}}, "word"},
        {"empty item splits", {{1, kText, u"wo"}, {1, kText, u""}, {1, kText, u"rd"}}, "wo|rd"},
        {"delimiter starts item", {{1, kText, u"wo"}, {1, kBoldEnd, u"</b>"}, {1, kText, u" rd"}}, "wo|rd"},
        {"punctuation starts item", {{1, kText, u"Hello"}, {1, kText, u", world"}}, "Hello,|world"},
        {"hidden text skipped", {{1, kText, u"wo"}, {1, hidden, u"XX"}, {1, kText, u"rd"}}, "word"},
        {"next segment ends it", {{1, kText, u"one two"}, {2, kText, u"three"}, {1, kText, u"four"}}, "one|two"},
        {"tags only", {{1, kBold, u"<b>"}, {1, kBoldEnd, u"</b>"}}, ""},
        {"white space only", {{1, kText, u" \t "}, {1, kText, u"\u2028"}}, ""},
        {"empty list", {}, ""},
    };
    for (SegmentCase& c : cases) {
        CSegTok tok(&c.list, g_szSeps, g_szPunct, 0, CString(), NULL);
        EXPECT_EQ(TakeTokens(tok), c.tokens) << c.name;
        EXPECT_EQ(tok.IsEOF(), 1) << c.name;
        EXPECT_TRUE(tok.m_strToken.IsEmpty()) << c.name;
    }
}

TEST(SegTokSourceTest, NothingToReadIsAtItsEndAtOnce)
{
    SegmentList list{{1, kBold, u"<b>"}, {1, kText, u"  "}};
    CSegTok tok(&list, g_szSeps, g_szPunct, 0, CString(), NULL);
    EXPECT_EQ(tok.IsEOF(), 1);
    EXPECT_TRUE(tok.m_strToken.IsEmpty());
    EXPECT_EQ(tok.m_nTokens, 0);
    tok.Next();
    EXPECT_EQ(tok.IsEOF(), 1);
}

TEST(SegTokSourceTest, StartsAtTheGivenSegment)
{
    SegmentList list{{1, kText, u"one"}, {2, kText, u"two "}, {2, kBold, u"<b>"}, {2, kText, u"three"},
                     {3, kText, u"four"}};
    POSITION second = list.FindIndex(1);
    CSegTok tok(&list, g_szSeps, g_szPunct, 0, CString(), second);
    EXPECT_EQ(tok.m_nSegNum, 2);
    EXPECT_EQ(tok.m_nTokens, 2);
    EXPECT_EQ(TakeTokens(tok), "two|three");
}

TEST(SegTokSourceTest, EveryStringAndItemIsARunOfItsOwn)
{
    StringList strings{u"wo", u"rd", u"", u"two words"};
    std::unique_ptr<CSegTok> fromStrings(NewStream(strings));
    EXPECT_EQ(fromStrings->m_nTokens, 4);
    EXPECT_EQ(TakeTokens(*fromStrings), "wo|rd|two|words");

    // A string ends at its first zero unit.
    StringList zeroInside{};
    CUString withZero(u"ab\0cd", 5);
    zeroInside.AddTail(withZero);
    std::unique_ptr<CSegTok> cut(NewStream(zeroInside));
    EXPECT_EQ(TakeTokens(*cut), "ab");

    // Items point into a memory string between its tags; an item ends at its
    // length or its first zero unit.
    const char16_t* tm = u"Hello<1>world</1> again\0tail";
    CSegItemList items;
    CSegItem parts[] = {{tm, 5}, {tm + 8, 5}, {tm + 17, 20}, {tm, -3}, {nullptr, 4}};
    for (CSegItem& part : parts)
        items.AddTail(part);
    CSegTok fromItems(&items, g_szSeps, g_szPunct, 0, CString());
    EXPECT_EQ(fromItems.m_nTokens, 3);
    EXPECT_EQ(TakeTokens(fromItems), "Hello|world|again");
}

TEST(SegTokMoveTest, JoinAndUndo)
{
    StringList strings{u"data base"};
    std::unique_ptr<CSegTok> tok(NewStream(strings));
    ASSERT_EQ(Utf8(tok->m_strToken), "data");

    tok->AddNext();
    EXPECT_EQ(Utf8(tok->m_strToken), "database");
    EXPECT_EQ(tok->m_nTokens, 1);

    tok->UndoAddNext();
    EXPECT_EQ(Utf8(tok->m_strToken), "data");
    EXPECT_EQ(tok->m_nTokens, 2);
    tok->Next();
    EXPECT_EQ(Utf8(tok->m_strToken), "base");
}

TEST(SegTokMoveTest, JoiningOntoTheLastTokenEndsTheStream)
{
    StringList strings{u"one two"};
    std::unique_ptr<CSegTok> tok(NewStream(strings));
    tok->Next();
    tok->AddNext();
    EXPECT_EQ(Utf8(tok->m_strToken), "two");
    EXPECT_EQ(tok->IsEOF(), 1);
    EXPECT_EQ(tok->m_nTokens, 1);

    // At the end there is no join to take back.
    tok->UndoAddNext();
    EXPECT_EQ(Utf8(tok->m_strToken), "two");
    EXPECT_EQ(tok->m_nTokens, 1);

    // A single token's count stays at 1.
    StringList single{u"one"};
    std::unique_ptr<CSegTok> one(NewStream(single));
    one->AddNext();
    EXPECT_EQ(one->m_nTokens, 1);
    EXPECT_EQ(one->IsEOF(), 1);
}

TEST(SegTokMoveTest, CopiesShareTokensButNotPositions)
{
    StringList strings{u"alpha beta gamma"};
    auto original = std::unique_ptr<CSegTok>(NewStream(strings));
    original->Next();

    auto copy = std::make_unique<CSegTok>(*original);
    EXPECT_EQ(copy->m_pShared, original->m_pShared);
    EXPECT_EQ(original->m_pShared->m_nRefs, 2);
    EXPECT_EQ(*copy == *original, 1);

    // A join in the copy changes neither the original nor the shared text.
    copy->AddNext();
    EXPECT_EQ(Utf8(copy->m_strToken), "betagamma");
    EXPECT_EQ(*copy == *original, 0);
    EXPECT_EQ(Utf8(original->m_strToken), "beta");
    EXPECT_EQ(original->m_nTokens, 3);

    auto fresh = std::make_unique<CSegTok>(*original);
    original.reset();
    EXPECT_EQ(fresh->m_pShared->m_nRefs, 2);
    EXPECT_EQ(TakeTokens(*fresh), "beta|gamma");
    copy.reset();
    EXPECT_EQ(fresh->m_pShared->m_nRefs, 1);
}

// The document caches a stream in the segment's record and compares copies.
TEST(SegTokMoveTest, RecordOwnsItsCachedStream)
{
    SegmentList list{{1, kText, u"cached text"}};
    auto data = std::make_unique<CSegData>();
    data->m_pTok = new CSegTok(&list, g_szSeps, g_szPunct, 0, CString(), NULL);
    CSegTok copy(*data->m_pTok);
    data.reset();
    EXPECT_EQ(TakeTokens(copy), "cached|text");
}

} // namespace
