// How far the caret jumps: by character stops, and by words with Ctrl,
// where a jump from just before a space skips the next word.
#include "source_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SourceViewWordJump, WordsAndCharacterStopsGiveTheCaretsNextPlace)
{
    SourceViewFixture f(420, 200, false);
    const POSITION words = f.AddText(1, u"abc def ghi");
    const POSITION accent = f.AddText(2, u"e\u0301x");
    f.Open();
    CSourceView* v = f.m_pSource;
    struct Case {
        POSITION pos;
        int word, offset, forward, landing;
    } cases[] = {
        {words, 1, 3, 1, 8},   // before a space: the next word is skipped
        {words, 1, 1, 1, 4},   // inside a word: the start of the next one
        {words, 1, 0, 1, 4},
        {words, 1, 8, 1, 11},  // the last word: the end of the text
        {words, 1, 4, 0, 0},   // a word start: the start of the word before
        {words, 1, 6, 0, 4},   // inside a word: its start
        {words, 1, 11, 0, 8},
        {words, 0, 2, 1, 3},
        {words, 0, 2, 0, 1},
        {accent, 0, 0, 1, 2},  // a letter and its combining accent are one stop
        {accent, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const int jump = v->FindJumpWord(c.word, c.pos, c.offset, c.forward);
        EXPECT_EQ(c.landing, c.forward ? c.offset + jump : c.offset - jump)
            << "word " << c.word << " from " << c.offset << (c.forward ? " forward" : " backward");
    }
    // At least one character, even where nothing is left to jump over.
    EXPECT_EQ(1, v->FindJumpWord(1, words, -1, 1));
    EXPECT_EQ(1, v->FindJumpWord(1, words, 0, 0));
}

TEST(SourceViewWordJump, CtrlArrowsJumpByWords)
{
    SourceViewFixture f(420, 200, false);
    const POSITION words = f.AddText(1, u"abc def ghi");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->SetFocus();
    v->m_posCaret = words;
    v->m_nCaretOffset = 3;
    f.Key(v, VK_RIGHT, true);
    EXPECT_EQ(8, v->m_nCaretOffset);
    f.Key(v, VK_LEFT, true);
    EXPECT_EQ(4, v->m_nCaretOffset);
    f.Key(v, VK_LEFT, true);
    EXPECT_EQ(0, v->m_nCaretOffset);
}

} // namespace
