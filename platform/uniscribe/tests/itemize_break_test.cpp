// Items and break attributes.
#include "usp_fixture.h"

#include <gtest/gtest.h>

namespace {

// The script number is the index into the table that ScriptGetProperties hands out. An index at or
// past count gives null, so a number outside the table is not read.
const SCRIPT_PROPERTIES* PropertiesOf(WORD eScript)
{
    const SCRIPT_PROPERTIES** table = nullptr;
    int count = 0;
    EXPECT_EQ(ScriptGetProperties(&table, &count), S_OK);
    return eScript < count ? table[eScript] : nullptr;
}

TEST(ScriptItemize, MixedDirectionsSplitByLevelAndScript)
{
    // Latin, Hebrew with a number, Latin again, in a left-to-right paragraph.
    const std::u16string text = u"abc \u05E9\u05DC\u05D5\u05DD 123 def";
    // The Hebrew letters are at 4 to 7, the digits at 9 to 11 and "def" at 13 to 15, in 16 units.
    const auto items = Itemize(text, 0);
    ASSERT_EQ(items.size(), 5u); // four items and the end
    EXPECT_EQ(items[0].iCharPos, 0);
    EXPECT_EQ(items[0].a.s.uBidiLevel, 0);
    EXPECT_EQ(items[1].iCharPos, 4);
    EXPECT_EQ(items[1].a.s.uBidiLevel, 1);
    EXPECT_TRUE(items[1].a.fRTL);
    // Digits still read left to right within right-to-left text, so they go one level up, from 1
    // to 2, and become an item of their own.
    EXPECT_EQ(items[2].a.s.uBidiLevel, 2); // the number inside the Hebrew
    EXPECT_EQ(items[3].a.s.uBidiLevel, 0);
    EXPECT_EQ(items[4].iCharPos, (int)text.size());
    EXPECT_EQ(items[0].a.eScript, items[3].a.eScript);
    EXPECT_NE(items[0].a.eScript, items[1].a.eScript);
    EXPECT_TRUE(PropertiesOf(items[1].a.eScript)->fComplex);
    EXPECT_FALSE(PropertiesOf(items[0].a.eScript)->fComplex);
}

TEST(ScriptItemize, ScriptsOfOneLevelAreSeparateItems)
{
    // Everything here is at level 0, so the script alone makes the cuts. A space stays with the
    // item before it: "Tokyo " takes 0 to 5, the ideographs and their space 6 to 8, and Thai
    // starts at 9.
    const auto items = Itemize(u"Tokyo \u6771\u4EAC \u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", 0);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].iCharPos, 6);
    EXPECT_EQ(items[2].iCharPos, 9);
    EXPECT_FALSE(PropertiesOf(items[1].a.eScript)->fComplex); // ideographs need no shaping
    EXPECT_TRUE(PropertiesOf(items[2].a.eScript)->fComplex);
    EXPECT_TRUE(PropertiesOf(items[2].a.eScript)->fNeedsWordBreaking);
}

TEST(ScriptItemize, RightToLeftParagraphAndTooFewItems)
{
    const std::u16string text = u"\u0645\u0631\u062D\u0628\u0627 abc";
    // In a right-to-left paragraph the Arabic takes the paragraph's level 1 and the Latin word the
    // next even level, 2.
    const auto items = Itemize(text, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].a.s.uBidiLevel, 1);
    EXPECT_EQ(items[1].a.s.uBidiLevel, 2);

    SCRIPT_ITEM two[2];
    int count = 0;
    SCRIPT_STATE state{};
    // The text has two items, but the end entry needs a place too, so an array of two is one
    // short.
    EXPECT_EQ(ScriptItemize(text.data(), (int)text.size(), 2, nullptr, &state, two, &count), E_OUTOFMEMORY);
    EXPECT_EQ(ScriptItemize(text.data(), 0, 2, nullptr, &state, two, &count), E_INVALIDARG);
}

// Gives one attribute entry for each UTF-16 unit. The first item's analysis serves for the whole
// text, so the text should be of one script, and it must not be empty, as items[0] has to exist.
std::vector<SCRIPT_LOGATTR> Break(const std::u16string& text)
{
    const auto items = Itemize(text, 0);
    std::vector<SCRIPT_LOGATTR> attrs(text.size());
    EXPECT_EQ(ScriptBreak(text.data(), (int)text.size(), &items[0].a, attrs.data()), S_OK);
    return attrs;
}

TEST(ScriptBreak, Attributes)
{
    struct Case {
        const char* name;
        std::u16string text;
        // The index of a character that a new line may start with. In "hello world, again" these
        // are 6, the w, and 13, the second a; the comma at 11 stays with its word.
        std::vector<int> softBreaks;
    };
    const Case cases[] = {
        {"latin words", u"hello world, again", {6, 13}},
        {"ideographs each", u"\u6771\u4EAC\u90FD", {1, 2}},
        {"thai words", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", {4}},
        {"no break before punctuation", u"a, b", {3}},
    };
    for (const Case& c : cases) {
        const auto attrs = Break(c.text);
        std::vector<int> breaks;
        for (size_t i = 0; i < attrs.size(); i++)
            if (attrs[i].fSoftBreak)
                breaks.push_back((int)i);
        EXPECT_EQ(breaks, c.softBreaks) << c.name;
    }
    const auto attrs = Break(u"hello world");
    EXPECT_TRUE(attrs[5].fWhiteSpace);
    // The space at 5 ends a word but starts none; the stop is at 6, where "world" begins.
    EXPECT_FALSE(attrs[5].fWordStop);
    EXPECT_TRUE(attrs[6].fWordStop);
    EXPECT_TRUE(attrs[0].fWordStop);
    for (const SCRIPT_LOGATTR& a : attrs)
        EXPECT_TRUE(a.fCharStop);
    // A combining mark is no character stop.
    const auto marked = Break(u"e\u0301x");
    EXPECT_FALSE(marked[1].fCharStop);
    EXPECT_TRUE(marked[2].fCharStop);
    // A no-break space is no white space to break at.
    EXPECT_FALSE(Break(u"a\u00A0b")[1].fWhiteSpace);
}

TEST(ScriptLayout, VisualOrderOfMixedLevels)
{
    // Runs are reversed from the highest level down. Level 2 is a single entry and stays, then
    // entries 1 to 3 turn round, which gives 0, 3, 2, 1, 4. That order is its own inverse, so both
    // arrays hold the same numbers.
    const BYTE levels[] = {0, 1, 2, 1, 0};
    int visualToLogical[5];
    int logicalToVisual[5];
    ASSERT_EQ(ScriptLayout(5, levels, visualToLogical, logicalToVisual), S_OK);
    EXPECT_EQ(std::vector<int>(visualToLogical, visualToLogical + 5), (std::vector<int>{0, 3, 2, 1, 4}));
    EXPECT_EQ(std::vector<int>(logicalToVisual, logicalToVisual + 5), (std::vector<int>{0, 3, 2, 1, 4}));
    // The level 2 entry is reversed alone, then the three together, giving 2, 1, 0. The null shows
    // that one of the two results may be left out.
    const BYTE rtl[] = {1, 1, 2};
    ASSERT_EQ(ScriptLayout(3, rtl, visualToLogical, nullptr), S_OK);
    EXPECT_EQ(std::vector<int>(visualToLogical, visualToLogical + 3), (std::vector<int>{2, 1, 0}));
}

} // namespace
