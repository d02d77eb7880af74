// CString's searches and edits, with the edge cases callers meet.
#include <gtest/gtest.h>

#include <string>

#include "afx/afx.h"

namespace {

// Passes the length along, so that text behind a zero character is compared too. Building the
// string from the pointer alone would stop at the first zero.
std::string Text(const CString& s) { return std::string(static_cast<LPCSTR>(s), s.GetLength()); }

struct Edit {
    const char* what;
    std::string before;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the string they are given.
    int (*edit)(CString&);
    std::string after;
    // What the call returns, which differs by operation: Replace and Remove give the number of
    // changes, Insert the new length.
    int result;
};

// Texts with a zero inside need an explicit length, as in std::string("ab\0ab", 5), or they would
// end at the zero. "Replace never searches inserted text" turns "ab" into "bab" with the result 1:
// searching the inserted "ba" again would find an "a" each time and never finish. "Insert a part
// of itself" passes a pointer into the string being changed, so the source has to survive the move
// to a larger block.
const Edit kEdits[] = {
    {"Replace grows", "aaa", [](CString& s) { return s.Replace("a", "aa"); }, "aaaaaa", 3},
    {"Replace shrinks", "abcabc", [](CString& s) { return s.Replace("bc", "x"); }, "axax", 2},
    {"Replace removes", "a--b--", [](CString& s) { return s.Replace("--", ""); }, "ab", 2},
    {"Replace with NULL removes", "abab", [](CString& s) { return s.Replace("b", NULL); }, "aa", 2},
    {"Replace does not overlap", "aaaa", [](CString& s) { return s.Replace("aa", "b"); }, "bb", 2},
    {"Replace never searches inserted text", "ab", [](CString& s) { return s.Replace("a", "ba"); }, "bab", 1},
    {"Replace of nothing", "abc", [](CString& s) { return s.Replace("", "x"); }, "abc", 0},
    {"Replace without match", "abc", [](CString& s) { return s.Replace("x", "y"); }, "abc", 0},
    {"Replace behind a zero", std::string("ab\0ab", 5), [](CString& s) { return s.Replace("b", "cc"); },
     std::string("acc\0acc", 7), 2},
    {"Replace char", "banana", [](CString& s) { return s.Replace('a', 'o'); }, "bonono", 3},
    {"Replace same char", "banana", [](CString& s) { return s.Replace('a', 'a'); }, "banana", 0},
    {"Remove", "banana", [](CString& s) { return s.Remove('a'); }, "bnn", 3},
    {"Remove behind a zero", std::string("a\0a", 3), [](CString& s) { return s.Remove('a'); },
     std::string("\0", 1), 2},
    {"Insert in the middle", "ad", [](CString& s) { return s.Insert(1, "bc"); }, "abcd", 4},
    {"Insert before the start", "bc", [](CString& s) { return s.Insert(-5, "a"); }, "abc", 3},
    {"Insert past the end", "ab", [](CString& s) { return s.Insert(99, "c"); }, "abc", 3},
    {"Insert nothing", "ab", [](CString& s) { return s.Insert(1, ""); }, "ab", 2},
    {"Insert a part of itself", "abc", [](CString& s) { return s.Insert(0, static_cast<LPCSTR>(s) + 1); },
     "bcabc", 5},
    {"Insert char", "ac", [](CString& s) { return s.Insert(1, 'b'); }, "abc", 3},
    // Delete returns the length before the call, as the framework does.
    {"Delete", "abcd", [](CString& s) { return s.Delete(1, 2); }, "ad", 4},
    {"Delete one", "abcd", [](CString& s) { return s.Delete(3); }, "abc", 4},
    {"Delete past the end is cut", "abcd", [](CString& s) { return s.Delete(2, 10); }, "ab", 4},
    {"Delete from before the start", "abcd", [](CString& s) { return s.Delete(-1, 1); }, "bcd", 4},
    {"Delete at the end", "abcd", [](CString& s) { return s.Delete(4, 1); }, "abcd", 4},
    {"Delete nothing", "abcd", [](CString& s) { return s.Delete(1, 0); }, "abcd", 4},
};

TEST(CStringEdit, ReplaceRemoveInsertDelete)
{
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.what);
        // Data and length are passed separately, so zeros inside the text reach the CString.
        CString s(e.before.data(), static_cast<int>(e.before.size()));
        // Copied before the edit, so that each edit starts on a block with two users and has to
        // make its own copy first.
        CString shared(s);
        EXPECT_EQ(e.edit(s), e.result);
        EXPECT_EQ(Text(s), e.after);
        EXPECT_EQ(Text(shared), e.before); // the copy keeps its text
    }
}

TEST(CStringEdit, Extraction)
{
    const CString s("abcdef");
    EXPECT_STREQ(s.Mid(2), "cdef");
    EXPECT_STREQ(s.Mid(2, 2), "cd");
    // A negative start is moved to 0 and the count stays 2, so the result is "ab" and not just
    // "a".
    EXPECT_STREQ(s.Mid(-1, 2), "ab");
    // The count is cut to what is left: from index 4 of six characters that is two.
    EXPECT_STREQ(s.Mid(4, 99), "ef");
    EXPECT_STREQ(s.Mid(99), "");
    // A negative count gives an empty string and does not mean "up to the end"; leaving the count
    // out does that, as in Mid(2).
    EXPECT_STREQ(s.Mid(1, -1), "");
    EXPECT_STREQ(s.Left(2), "ab");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Left(99), "abcdef");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(99), "abcdef");
    // The argument is a set of characters, and their order does not matter. The span ends at "d",
    // the first character outside the set.
    EXPECT_STREQ(s.SpanIncluding("cba"), "abc");
    // The reverse: the span ends at the first character that is in the set. "x" does not occur, so
    // "d" ends it.
    EXPECT_STREQ(s.SpanExcluding("dx"), "abc");
}

TEST(CStringEdit, Searches)
{
    const CString s("abcabc");
    EXPECT_EQ(s.Find('b'), 1);
    // The search includes the start index itself. From 2 it passes over the "b" at 1 and finds the
    // one at 4.
    EXPECT_EQ(s.Find('b', 2), 4);
    EXPECT_EQ(s.Find('b', 6), -1);
    EXPECT_EQ(s.Find('\0'), 6); // the terminator
    EXPECT_EQ(s.Find("ca"), 2);
    EXPECT_EQ(s.Find("bc", 2), 4);
    // A start behind the end, 7 for a length of 6, is answered with -1 and is no error.
    EXPECT_EQ(s.Find("bc", 7), -1);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    // Gives the first place in the text that matches any character of the set, not the place of
    // the set's first character: "x" is missing and "c" stands at 2.
    EXPECT_EQ(s.FindOneOf("xc"), 2);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

// The set given to TrimLeft and TrimRight has no order either: "+-" removes both characters of the
// leading "-+". MakeUpper leaves the byte 0xC9 as it is and changes only the ASCII letters.
TEST(CStringEdit, TrimmingAndCase)
{
    const struct {
        const char* before;
        void (*trim)(CString&);
        const char* after;
    } cases[] = {
        {"\t  x y \r\n", [](CString& s) { s.TrimLeft(); }, "x y \r\n"},
        {"\t  x y \r\n", [](CString& s) { s.TrimRight(); }, "\t  x y"},
        {"x\xA0", [](CString& s) { s.TrimRight(); }, "x\xA0"}, // bytes from 0x80 up are no space
        {"--x--", [](CString& s) { s.TrimLeft('-'); }, "x--"},
        {"--x--", [](CString& s) { s.TrimRight('-'); }, "--x"},
        {"-+x+-", [](CString& s) { s.TrimLeft("+-"); }, "x+-"},
        {"-+x+-", [](CString& s) { s.TrimRight("+-"); }, "-+x"},
        {"   ", [](CString& s) { s.TrimLeft(); }, ""},
        {"Abc\xC9", [](CString& s) { s.MakeUpper(); }, "ABC\xC9"},
        {"AbC", [](CString& s) { s.MakeLower(); }, "abc"},
        {"abc", [](CString& s) { s.MakeReverse(); }, "cba"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        CString s(c.before);
        c.trim(s);
        EXPECT_STREQ(s, c.after);
        // EXPECT_STREQ stops at the terminator, so only this check notices a stored length that
        // was not brought up to date.
        EXPECT_EQ(s.GetLength(), static_cast<int>(strlen(c.after)));
    }
}

TEST(CStringEdit, Comparison)
{
    const CString s("Memory");
    EXPECT_EQ(s.Compare("Memory"), 0);
    // Upper case sorts first by character code: "M" is 0x4D and "m" is 0x6D. Only the sign of the
    // result is checked.
    EXPECT_LT(s.Compare("memory"), 0);
    EXPECT_EQ(s.CompareNoCase("mEMORY"), 0);
    // Equal up to the end of the shorter string, which then counts as the smaller one.
    EXPECT_LT(s.CompareNoCase("memoryx"), 0);
    EXPECT_GT(CString("\xE9").Compare("z"), 0); // bytes compare unsigned
    EXPECT_TRUE(s == "Memory");
    // With the literal on the left a member operator of CString cannot apply, so this form is
    // checked separately.
    EXPECT_TRUE("Memory" == s);
    EXPECT_TRUE(s != CString("memory"));
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("b") >= "a");
}

} // namespace
