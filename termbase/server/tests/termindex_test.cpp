// Finding terms in running text: whole words only, letter case aside,
// offsets in UTF-16 units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tbtermindex.h"

namespace {

constexpr long kEnglish = 1033;
constexpr long kGerman = 1031;

std::string Narrow(const CUString& text)
{
    return std::string(CString(text));
}

// "start+length=translation" per term found.
std::vector<std::string> Found(CTermIndex& index, const char16_t* text, bool nested)
{
    std::vector<std::string> out;
    for (const FoundTerm& term : index.Find(CUString(text), nested))
        out.push_back(std::to_string(term.start) + "+" + std::to_string(term.length) + "=" + Narrow(*term.target));
    return out;
}

class TermIndexTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char16_t* pairs[][2] = {{u"water tank", u"Wassertank"}, {u"tank", u"Tank"},
                                      {u"water", u"Wasser"},          {u"start button", u"Starttaste"},
                                      {u"cat", u"Katze"},             {u"e-mail", u"E-Mail"}};
        long conceptID = 1;
        for (const auto& pair : pairs)
            m_index.Add(conceptID++, CUString(pair[0]), CUString(pair[1]), 1);
    }
    CTermIndex m_index{kEnglish, kGerman};
};

TEST_F(TermIndexTest, FindsWholeWordsIgnoringCaseAndEdgePunctuation)
{
    const struct {
        const char16_t* text;
        std::vector<std::string> expected;
    } cases[] = {
        {u"Press the Start Button.", {"10+12=Starttaste"}},
        {u"The category of a cat", {"18+3=Katze"}},      // never inside a word
        {u"Send an E-Mail, then", {"8+6=E-Mail"}},       // a term cut into words by its hyphen
        {u"cats and tanks", {}},                          // no stemming
        {u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(m_index, c.text, true), c.expected) << Narrow(CUString(c.text));
}

TEST_F(TermIndexTest, TheLongerTermComesFirstAtOneStart)
{
    EXPECT_EQ(Found(m_index, u"Fill the water tank.", true),
              (std::vector<std::string>{"9+10=Wassertank", "9+5=Wasser", "15+4=Tank"}));
}

TEST_F(TermIndexTest, WithoutNestingATermInsideALongerOneIsLeftOut)
{
    // Same-start alternatives stay: the editor keeps the longest of them.
    EXPECT_EQ(Found(m_index, u"Fill the water tank, then the tank.", false),
              (std::vector<std::string>{"9+10=Wassertank", "9+5=Wasser", "30+4=Tank"}));
}

TEST_F(TermIndexTest, OffsetsCountUtf16UnitsOfSurrogatePairs)
{
    // Each of U+1F600 and U+1D400 takes two units.
    EXPECT_EQ(Found(m_index, u"\U0001F600 cat \U0001D400\U0001F600 water tank", true),
              (std::vector<std::string>{"3+3=Katze", "12+10=Wassertank", "12+5=Wasser", "18+4=Tank"}));
}

} // namespace
