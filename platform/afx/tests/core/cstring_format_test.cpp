// CString::Format with the original platform's conversions, and FormatMessage.
#include <gtest/gtest.h>

#include "afx/afx.h"

namespace {

// A wide string class, as the text core has one.
struct WideText {
    // Only refers to the text and does not own it; the literals used here live as long as the
    // program.
    const char16_t* text;
    operator LPCWSTR() const { return text; }
};

struct FormatCase {
    const char* expected;
    // A function and not a finished string, so the formatting runs inside the test, under its
    // trace, and not while the table is set up.
    CString (*format)();
};

// Taking the arguments by value turns string literals into pointers, and a CString or WideText
// reaches Format as an object, which the "object wide" case relies on.
template <typename... Args>
CString Formatted(const char* format, Args... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// In this 8-bit Format %s takes narrow text and %S wide text, while the prefixes h and l fix the
// width whatever the case of the letter. A width of -5 given through * means left-aligned in 5
// places, so it matches %-5s. The precision in %.2S cuts "abc" to "ab".
const FormatCase kFormats[] = {
    {"[abc]", [] { return Formatted("[%s]", "abc"); }},
    {"[wide \xC3\xA9]", [] { return Formatted("[%S]", u"wide \u00e9"); }},
    {"[wide]", [] { return Formatted("[%ls]", u"wide"); }},
    {"[narrow]", [] { return Formatted("[%hS]", "narrow"); }},
    {"[ab]", [] { return Formatted("[%.2S]", u"abc"); }},
    {"[-42]", [] { return Formatted("[%d]", -42); }},
    {"[ff FF]", [] { return Formatted("[%x %X]", 255, 255); }},
    {"[03.14]", [] { return Formatted("[%05.2f]", 3.14159); }},
    {"[ab   |]", [] { return Formatted("[%-5s|]", "ab"); }},
    {"[   ab|]", [] { return Formatted("[%*s|]", 5, "ab"); }},
    {"[ab   |]", [] { return Formatted("[%*s|]", -5, "ab"); }},
    {"[3.1]", [] { return Formatted("[%.*f]", 1, 3.14159); }},
    {"[00042]", [] { return Formatted("[%05d]", 42); }},
    {"[+7]", [] { return Formatted("[%+d]", 7); }},
    // l is 32-bit as on the original platform; ll and I64 are 64-bit.
    {"[-1 4294967295]", [] { return Formatted("[%ld %lu]", -1, 0xFFFFFFFFu); }},
    {"[-1 1099511627776]", [] { return Formatted("[%lld %I64d]", -1LL, 1LL << 40); }},
    {"[x \xC3\xA9]", [] { return Formatted("[%c %C]", 'x', u'\u00e9'); }},
    {"[100%]", [] { return Formatted("[%d%%]", 100); }},
    {"[(null)]", [] { return Formatted("[%s]", static_cast<const char*>(NULL)); }},
    {"[1.500000e+00]", [] { return Formatted("[%e]", 1.5); }},
    // String objects travel as their characters, as callers of the framework expect.
    {"[object wide]", [] { return Formatted("[%s %S]", CString("object"), WideText{u"wide"}); }},
};

TEST(CStringFormat, Conversions)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(c.format(), c.expected);
    }
}

TEST(CStringFormat, LongOutputAndArgumentsFromTheStringItself)
{
    const std::string big(5000, 'q');
    CString s = Formatted("<%s>", big.c_str());
    // 5000 characters and the two angle brackets: the result may not be cut at any fixed buffer
    // size.
    EXPECT_EQ(s.GetLength(), 5002);

    CString self("unit");
    // Both arguments point into the string that receives the result, so Format has to finish
    // reading them before it replaces the old text.
    self.Format("%s-%s", static_cast<LPCSTR>(self), static_cast<LPCSTR>(self));
    EXPECT_STREQ(self, "unit-unit");
}

TEST(CStringFormat, FormatMessageInsertsNumberedArguments)
{
    CString s;
    // The numbers choose the arguments, so the text can use the second one first. Without a format
    // between exclamation marks an argument is taken as a string; the 3 is an int and needs !d!.
    s.FormatMessage("%2 before %1, %3!d! times", "one", CString("two"), 3);
    EXPECT_STREQ(s, "two before one, 3 times");
}

TEST(CStringFormat, FormatFromAStringResource)
{
    const ResourceString table[] = {{61101, "%d segments in %s"}};
    // The table must be registered before Format looks up the id.
    AfxRegisterStringTable(AfxGetResourceHandle(), table, 1);
    CString s;
    // An integer as the first argument chooses the overload that loads the format text from the
    // string table.
    s.Format(61101, 12, "file.ttd");
    EXPECT_STREQ(s, "12 segments in file.ttd");
}

} // namespace
