// Reading a termbase text's tagged form into runs, writing it back and its
// index form, including what a malformed text leaves behind.
#include "termbase/ui/uniscribetext.h"

#include "afx/archive.h"
#include "afx/file.h"
#include "afx/msgbox_capture.h"
#include "termbase/tbtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds tagged strings to CUniscribeText and compares the runs it builds, and the strings it
// writes back, with expected ones. RunsOf flattens the run list into RunView values, so one
// comparison covers the text, flags and link target of the runs in their order. One parameterised
// suite takes texts that must parse without a message, the other takes malformed texts that must
// raise exactly one. Both create the CMessageBoxCapture before calling SetText, so that a box
// raised while parsing is recorded. The single tests at the end cover appending, nested links, the
// index form and archiving.
constexpr long kEnglish = 0x0409;

std::u16string U(const CUString& s) { return std::u16string(static_cast<const WCHAR*>(s), s.GetLength()); }

struct RunView {
    std::u16string text;
    DWORD flags;
    std::u16string link;
    bool operator==(const RunView&) const = default;
};

std::vector<RunView> RunsOf(const CUniscribeText& text)
{
    std::vector<RunView> runs;
    const CTextRunList& list = text.GetRuns();
    // GetNext returns the run at pos and moves pos on; it becomes null after the tail, so an empty
    // list gives an empty vector.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const CTextRun& run = list.GetNext(pos);
        runs.push_back({U(run.m_Text), run.m_Flags, U(run.m_LinkTarget)});
    }
    return runs;
}

// The written form may differ from the tagged one, since the parser accepts more than the writer
// produces: <b> comes back as <B>, and a bare > as &gt;.
struct RoundTrip {
    const char16_t* tagged;
    std::vector<RunView> runs;
    const char16_t* written;
};

class TaggedTextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TaggedTextRoundTrip, ParsesIntoRunsAndWritesTheStoredForm)
{
    CMessageBoxCapture boxes;
    CUniscribeText text;
    EXPECT_EQ(1, text.SetText(GetParam().tagged, kEnglish));
    EXPECT_EQ(GetParam().runs, RunsOf(text));
    EXPECT_EQ(std::u16string(GetParam().written), U(text.GetTaggedText(kEnglish)));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// An empty text leaves one empty run, while <B></B> leaves no run at all; both are written as an
// empty string. The writer nests tags in its own order with bold innermost, so <B><I> comes back
// as <I><B>.
INSTANTIATE_TEST_SUITE_P(
    Texts, TaggedTextRoundTrip,
    ::testing::Values(
        RoundTrip{u"", {{u"", 0, u""}}, u""},
        RoundTrip{u"<B></B>", {}, u""},
        RoundTrip{u"<b>x</b>", {{u"x", kRunBold, u""}}, u"<B>x</B>"},
        // Closing tags need not name the innermost element.
        RoundTrip{u"<B><I>x</B></I>", {{u"x", kRunBold | kRunItalic, u""}}, u"<I><B>x</B></I>"},
        RoundTrip{u"x&lt;y&amp;z", {{u"x<y&z", 0, u""}}, u"x&lt;y&amp;z"},
        RoundTrip{u"a > b", {{u"a > b", 0, u""}}, u"a &gt; b"},
        RoundTrip{u"<A=3:1>term</A> rest", {{u"term", kRunLink, u"3:1"}, {u" rest", 0, u""}}, u"<A=3:1>term</A> rest"},
        RoundTrip{u"<a=12:1><u><B>abc</B></U></A>", {{u"abc", kRunBold | kRunUnderline | kRunLink, u"12:1"}},
                  u"<A=12:1><U><B>abc</B></U></A>"},
        // Neighbouring runs with the same markup stay apart.
        RoundTrip{u"<B>a</B><B>b</B>", {{u"a", kRunBold, u""}, {u"b", kRunBold, u""}}, u"<B>a</B><B>b</B>"},
        // Mixed scripts pass through untouched.
        RoundTrip{u"\u6F22\u5B57 <I>\u05E9\u05DC\u05D5\u05DD</I>",
                  {{u"\u6F22\u5B57 ", 0, u""}, {u"\u05E9\u05DC\u05D5\u05DD", kRunItalic, u""}},
                  u"\u6F22\u5B57 <I>\u05E9\u05DC\u05D5\u05DD</I>"}));

struct Malformed {
    const char16_t* tagged;
    const char* message;
    std::vector<RunView> kept;
};

class TaggedTextErrors : public ::testing::TestWithParam<Malformed> {};

TEST_P(TaggedTextErrors, TellsTheUserAndKeepsWhatWasReadBeforeTheError)
{
    CMessageBoxCapture boxes;
    CUniscribeText text;
    EXPECT_EQ(0, text.SetText(GetParam().tagged, kEnglish));
    // Fatal, because the next check reads the first box and must not run on an empty list.
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(GetParam().message, boxes.Boxes()[0].text);
    EXPECT_EQ(GetParam().kept, RunsOf(text));
}

// What is kept depends on the error. An unclosed <B> leaves both runs of a<B>b, and an <A> without
// its > still leaves the s before it, but an unknown tag leaves nothing of the p in front of it.
INSTANTIATE_TEST_SUITE_P(
    Texts, TaggedTextErrors,
    ::testing::Values(
        Malformed{u"a<B>b", "Validation error : sequence of tags does not match", {{u"a", 0, u""}, {u"b", kRunBold, u""}}},
        Malformed{u"</B>a", "Invalid format tag position", {}},
        Malformed{u"p<X>q", "Error! Unknown tag found", {}},
        Malformed{u"a<", "Error! Unknown tag found", {}},
        Malformed{u"s<A=3:1 term", "Error! Missing > from <A> tag", {{u"s", 0, u""}}}));

TEST(TaggedText, EntityEscapingKeepsCharactersOutsideTheLanguagesCodePage)
{
    // A Western language's entry holding a Japanese and a Hebrew word: going
    // through code page 1252 would store question marks.
    CUniscribeText text;
    const char16_t* tagged = u"\u6F22\u5B57&amp;<B>\u05E9\u05DC\u05D5\u05DD&nbsp;</B>";
    EXPECT_EQ(1, text.SetText(tagged, kEnglish));
    // The entity becomes a single character in the run, and writing has to escape it again. The
    // &nbsp; in the bold run must likewise come back as that entity.
    EXPECT_EQ(u"\u6F22\u5B57&", U(text.GetRuns().GetHead().m_Text));
    EXPECT_EQ(std::u16string(tagged), U(text.GetTaggedText(kEnglish)));
}

TEST(TaggedText, ParseAppendsWhileSetTextReplaces)
{
    CUniscribeText text;
    text.SetText(u"one", kEnglish);
    text.ParseTaggedText(u"<B>two</B>", kEnglish);
    EXPECT_EQ(u"one<B>two</B>", U(text.GetTaggedText(kEnglish)));
    text.SetText(u"three", kEnglish);
    EXPECT_EQ(u"three", U(text.GetTaggedText(kEnglish)));
}

TEST(TaggedText, InnerLinkTargetReplacesTheOuterOneForTheRestOfTheText)
{
    CUniscribeText text;
    EXPECT_EQ(1, text.SetText(u"<A=1:1>a<A=2:1>b</A>c</A>", kEnglish));
    // c is still a link because the outer <A> is open, but closing the inner one does not bring
    // 1:1 back.
    const std::vector<RunView> expected{{u"a", kRunLink, u"1:1"}, {u"b", kRunLink, u"2:1"}, {u"c", kRunLink, u"2:1"}};
    EXPECT_EQ(expected, RunsOf(text));
}

TEST(TaggedText, PlainFormIsTheIndexStringOfTheRunTextsWithoutTags)
{
    CUniscribeText text;
    text.SetText(u"<B>Word</B>, word", kEnglish);
    CUString expected(u"Word, word");
    // The expected string passes through the same function, so the test does not depend on what
    // that function does to case or punctuation. It only requires that "Word" and ", word" are
    // joined first.
    MakeIndexString(expected, kEnglish);
    EXPECT_EQ(U(expected), U(text.GetPlainText(kEnglish)));
    EXPECT_EQ(std::u16string::npos, U(text.GetPlainText(kEnglish)).find(u'<'));

    text.SetText(u"", kEnglish);
    EXPECT_TRUE(text.GetPlainText(kEnglish).IsEmpty());
}

TEST(TextRun, ArchivesItsFourIntegersOnly)
{
    CTextRun run;
    run.m_Flags = kRunBold | kRunLink;
    run.m_Text = u"kept out";
    CMemFile file;
    {
        // The inner scope ends the archive before the length is read, because CArchive buffers its
        // output and flushes it on closing.
        CArchive store(&file, CArchive::store);
        run.Serialize(store);
    }
    // Four integers of 4 bytes each; the text would add to this if it were stored.
    EXPECT_EQ(16, static_cast<int>(file.GetLength()));
    // Storing left the file position at the end, where loading would find nothing.
    file.SeekToBegin();
    CTextRun loaded;
    {
        CArchive load(&file, CArchive::load);
        loaded.Serialize(load);
    }
    EXPECT_EQ(run.m_Flags, loaded.m_Flags);
    EXPECT_TRUE(loaded.m_Text.IsEmpty());
}

} // namespace
