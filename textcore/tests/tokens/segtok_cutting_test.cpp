// Cutting text into tokens with the suite's sets (white space delimits,
// punctuation stays in the token it touches), the statistics of the cutting,
// and the single-character words of Chinese, Japanese and Korean text.
#include "token_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct CutCase {
    const char16_t* text;
    const char* tokens;
    long count;
    long punctuation;
    long digits;
};

TEST(SegTokCuttingTest, CutsLatinTextAndCountsPunctuationAndDigits)
{
    const CutCase cases[] = {
        {u"Hello, world.", "Hello,|world.", 2, 2, 0},
        {u"end.Start", "end.|Start", 2, 2, 0},
        {u"3.5", "3.|5", 2, 2, 1},
        {u"U.S.A.", "U.|S.|A.", 3, 5, 0},
        {u"(see", "(see", 1, 0, 0},
        {u"e-mail", "e-mail", 1, 0, 0},
        {u"don't", "don't", 1, 0, 0},
        {u"a-b", "a-b", 1, 0, 0},
        {u"a - b", "a|-|b", 3, 0, 0},
        {u"Page 12 of 30", "Page|12|of|30", 4, 0, 2},
        {u"x99 12ab 7", "x99|12ab|7", 3, 0, 3},
        {u"a1b.c2", "a1b.|c2", 2, 2, 2},
        // The digit that causes a split counts for the token it closes; the
        // token it begins has no digit of its own.
        {u"(3.5)", "(3.|5)", 2, 3, 1},
        {u"\u201Cquoted\u201D", "\u201Cquoted\u201D", 1, 1, 0},
        {u"x\u2013y  z", "x\u2013y|z", 2, 0, 0},
        {u"one\u2028two\u00A0three\r\n\tfour", "one|two|three|four", 4, 0, 0},
        {u"", "", 0, 0, 0},
        {u" \t\u2028\u00A0\r\n", "", 0, 0, 0},
    };
    for (const CutCase& c : cases) {
        StringList strings{c.text};
        std::unique_ptr<CSegTok> tok(NewStream(strings));
        EXPECT_EQ(tok->m_nTokens, c.count) << c.tokens;
        EXPECT_EQ(tok->m_nPunctuation, c.punctuation) << c.tokens;
        EXPECT_EQ(tok->m_nDigits, c.digits) << c.tokens;
        EXPECT_EQ(TakeTokens(*tok), c.tokens);
    }
}

struct CjkCase {
    const char16_t* text;
    long codePage;
    const char* language;
    const char16_t* tokens;
};

// Each ideograph, hiragana and katakana is a word of its own, decided by the
// class of each UTF-16 unit of the text itself: classes read one per byte of
// the double-byte conversion slid off the units after the first double-byte
// character, and a unit outside the code page (a surrogate pair) shortened
// the class array below the text.
TEST(SegTokCuttingTest, SingleCharacterWordsFollowTheClassOfEachUnit)
{
    const CjkCase cases[] = {
        {u"日本語のテキストabc", 932, "JA", u"日|本|語|の|テ|キ|ス|ト|abc"},
        {u"abc日本 def", 932, "JA", u"abc|日|本|def"},
        {u"日\U0001F600本", 932, "JA", u"日|\U0001F600|本"},
        {u"中文abc字", 936, "ZH-CN", u"中|文|abc|字"},
        {u"中文abc字", 950, "ZH-TW", u"中|文|abc|字"},
        {u"한국어 漢字", 949, "KO", u"한국어|漢|字"},
        // No classes: an empty or unknown language, or a code page that is
        // not double-byte.
        {u"日本語のテキストabc", 932, "", u"日本語のテキストabc"},
        {u"日本語のテキストabc", 932, "XX", u"日本語のテキストabc"},
        {u"日本語のテキストabc", 1252, "JA", u"日本語のテキストabc"},
    };
    for (const CjkCase& c : cases) {
        StringList strings{c.text};
        std::unique_ptr<CSegTok> tok(NewStream(strings, c.codePage, c.language));
        EXPECT_EQ(TakeTokens(*tok), Utf8Literal(c.tokens))
            << c.codePage << " " << c.language;
    }
}

TEST(SegTokCuttingTest, ClassesAreTakenPerItemOfASegment)
{
    // The character-type index starts at each item's own text.
    SegmentList list{{1, kText, u"abc日"}, {1, kBold, u"<b>"}, {1, kText, u"本def"}};
    CSegTok tok(&list, g_szSeps, g_szPunct, 932, CString("JA"), NULL);
    EXPECT_EQ(TakeTokens(tok), Utf8Literal(u"abc|日|本|def"));
}

// Units that end right before an inaccessible page: reading one unit too
// many faults.
class GuardedUnits {
public:
    explicit GuardedUnits(std::u16string_view units)
    {
        m_page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_block = mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        mprotect(static_cast<char*>(m_block) + m_page, m_page, PROT_NONE);
        m_units = reinterpret_cast<char16_t*>(static_cast<char*>(m_block) + m_page) - units.size();
        units.copy(m_units, units.size());
    }
    ~GuardedUnits() { munmap(m_block, 2 * m_page); }
    const char16_t* data() const { return m_units; }

private:
    size_t m_page;
    void* m_block;
    char16_t* m_units;
};

// An item of a segment item list need not end with a zero unit: its classes
// must come from its own units only, and nothing may read beyond them.
TEST(SegTokCuttingTest, ItemsWithoutTerminatorGetTheirOwnClasses)
{
    GuardedUnits exact(u"日本"); // no terminator: the next unit faults
    std::u16string sentence = u"漢字<b>かな</b>";
    CSegItemList items;
    CSegItem first = {exact.data(), 2};
    CSegItem second = {sentence.data(), 2};
    CSegItem third = {sentence.data() + 5, 2};
    items.AddTail(first);
    items.AddTail(second);
    items.AddTail(third);
    CSegTok tok(&items, g_szSeps, g_szPunct, 932, CString("JA"));
    EXPECT_EQ(TakeTokens(tok), Utf8Literal(u"日|本|漢|字|か|な"));
}

} // namespace
