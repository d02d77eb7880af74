// CUString text operations: the editor's search, replacement, deletion,
// insertion, trimming, comparison, extraction and formatting.
#include "textcore/ustring.h"
#include "ustring_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text operations of CUString by value, for the most part through tables whose rows
// hold an input and the expected result, with a fresh string built for every row. Text() copies a
// CUString by its stored length, so that embedded zero units take part in the comparison. Where
// copy on write matters, a test keeps a second CUString made from the first and compares the
// buffer pointers, or the text of the copy after the edit. The tests share no state, so they can
// run in any order.
struct FindCase {
    const char16_t* text;
    // The last three are used as switches. down 0 searches backwards, and start 0 then means the
    // whole text, not an empty range before index 0.
    int start, down, matchCase, wholeWord;
    const char16_t* pattern;
    // -1 means no match. Forward it is the index of the first matching unit, backward the index
    // after the last one.
    int expected;
};

TEST(UStringEditorFind, TableOfSearches)
{
    // Backwards from 4 in "abcabc" the second "abc" would end at 6, beyond the start, so the first
    // one counts and its end is 3. A match may also hang over an edge of the text: of "zab" only
    // "ab" lies within "abc", which ends at 2. For whole words the underscore separates, so
    // "a_cat-b" matches at 2.
    const FindCase cases[] = {
        // The end of the text matches the beginning of the pattern.
        {u"abc", 0, 1, 1, 0, u"cde", 2},
        // Backwards the result is the end index of the match.
        {u"abc", 0, 0, 1, 0, u"zab", 2},
        {u"abc", 0, 0, 1, 0, u"bc", 3},
        {u"abcabc", 4, 0, 1, 0, u"abc", 3},
        {u"abc", -1, 0, 1, 0, u"a", -1},
        {u"abc", 0, 0, 1, 0, u"", -1},
        // Forward limits and the empty pattern.
        {u"abc", 3, 1, 1, 0, u"a", -1},
        {u"abc", 1, 1, 1, 0, u"", 1},
        {u"", 0, 1, 1, 0, u"a", -1},
        {u"xbcd", 0, 1, 1, 0, u"bc", 1},
        // Case.
        {u"ABC", 0, 1, 0, 0, u"b", 1},
        {u"ABC", 0, 1, 1, 0, u"b", -1},
        // Whole words.
        {u"a cat.", 0, 1, 1, 1, u"cat", 2},
        {u"concatenate", 0, 1, 1, 1, u"cat", -1},
        {u"a_cat-b", 0, 1, 1, 1, u"cat", 2},
        {u"a\u00A0cat", 0, 1, 1, 1, u"cat", 2},
        {u"cats cat", 0, 1, 1, 1, u"cat", 5},
        {u"cat cats", 0, 0, 1, 1, u"cat", 3},
        {u"it's", 0, 1, 1, 1, u"it", -1}, // no apostrophe in the set
    };
    for (const FindCase& c : cases) {
        const CUString text(c.text);
        // A narrow stream does not print char16_t text, so the message shows one question mark per
        // unit; that length and the two arguments identify the row.
        EXPECT_EQ(text.Find(c.start, c.down, c.matchCase, c.wholeWord, c.pattern), c.expected)
            << std::string(text.GetLength(), '?') << " start " << c.start << " down " << c.down;
    }
}

TEST(UStringSearch, SimpleSearches)
{
    const CUString s(u"abcabc");
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u'\0'), 6); // the terminator
    EXPECT_EQ(s.Find(u"ca"), 2);
    // Starting at 2 passes over the match at 1, so the one at 4 is found.
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"x"), -1);
    EXPECT_EQ(s.ReverseFind(u'b'), 4);
    EXPECT_EQ(s.FindOneOf(u"xc"), 2);
    EXPECT_EQ(s.FindOneOf(u"xy"), -1);
    EXPECT_EQ(Text(s.SpanIncluding(u"ab")), u"ab");
    EXPECT_EQ(Text(s.SpanExcluding(u"c")), u"ab");
}

TEST(UStringReplace, WholeStrings)
{
    CUString a(u"aaa");
    // The search must go on behind the inserted text. If it looked at the new units again, "aa"
    // would supply matches without end.
    EXPECT_EQ(a.Replace(u"a", u"aa"), 3);
    EXPECT_EQ(Text(a), u"aaaaaa");

    CUString b(u"abab");
    EXPECT_EQ(b.Replace(u"ab", u""), 2);
    EXPECT_EQ(Text(b), u"");

    // Runs after an embedded zero unit are searched too.
    CUString c(u"ab\0ab", 5);
    // The length 5 is passed to the constructor because reading up to the first zero would keep
    // just "ab". The result has 3 + 1 + 3 = 7 units.
    EXPECT_EQ(c.Replace(u"ab", u"xyz"), 2);
    EXPECT_EQ(Text(c), std::u16string(u"xyz\0xyz", 7));

    // No occurrence: the shared block is left alone.
    CUString d(u"abc");
    const CUString shared(d);
    EXPECT_EQ(d.Replace(u"x", u"y"), 0);
    // Equal pointers prove that no private copy was made. Comparing the texts would not show it.
    EXPECT_EQ(static_cast<const WCHAR*>(d), static_cast<const WCHAR*>(shared));
    EXPECT_EQ(d.Replace(u"", u"y"), 0);

    // The replacement may come from the string itself.
    CUString e(u"a-b");
    // The replacement lies in the buffer being rewritten, so it has to stay readable until the
    // result is built: "a" + "a-b" + "b" gives "aa-bb".
    EXPECT_EQ(e.Replace(u"-", e), 1);
    EXPECT_EQ(Text(e), u"aa-bb");
}

TEST(UStringReplace, UnitsAndRemove)
{
    CUString a(u"banana");
    const CUString shared(a);
    // Equal units count as nothing to do: the result is 0 although the text holds three of them,
    // and the block stays shared.
    EXPECT_EQ(a.Replace(u'a', u'a'), 0);
    EXPECT_EQ(static_cast<const WCHAR*>(a), static_cast<const WCHAR*>(shared));
    // Unequal units copy before write even when nothing matches.
    EXPECT_EQ(a.Replace(u'x', u'y'), 0);
    EXPECT_NE(static_cast<const WCHAR*>(a), static_cast<const WCHAR*>(shared));
    EXPECT_EQ(a.Replace(u'a', u'o'), 3);
    EXPECT_EQ(Text(a), u"bonono");
    EXPECT_EQ(a.Remove(u'o'), 3);
    EXPECT_EQ(Text(a), u"bnn");
    EXPECT_EQ(Text(shared), u"banana");
}

struct EditCase {
    const char16_t* text;
    // A negative index is taken as 0 without shortening the count, so -3 with count 1 still
    // deletes the "a". A count that runs past the end is cut to what is there.
    int index, count;
    const char16_t* result;
    int returned;
};

TEST(UStringEdit, DeleteReturnsTheOldLength)
{
    const EditCase cases[] = {
        {u"abcd", 1, 2, u"ad", 4},
        {u"abcd", -3, 1, u"bcd", 4},
        {u"abcd", 1, 0, u"abcd", 4},
        {u"abcd", 4, 1, u"abcd", 4},
        {u"abcd", 2, 99, u"ab", 4},
    };
    for (const EditCase& c : cases) {
        CUString s(c.text);
        EXPECT_EQ(s.Delete(c.index, c.count), c.returned) << c.index << "," << c.count;
        EXPECT_EQ(Text(s), c.result) << c.index << "," << c.count;
    }
}

TEST(UStringEdit, InsertClampsTheIndex)
{
    struct InsertCase {
        int index;
        const char16_t* inserted;
        const char16_t* result;
        int returned;
    };
    const InsertCase cases[] = {
        {1, u"XY", u"aXYbc", 5},
        {-5, u"X", u"Xabc", 4},
        {99, u"X", u"abcX", 4},
        {1, u"", u"abc", 3},
        {1, NULL, u"abc", 3},
    };
    for (const InsertCase& c : cases) {
        CUString s(u"abc");
        const CUString shared(s);
        // The result is the new length, even when nothing is inserted: an empty or NULL text gives
        // 3.
        EXPECT_EQ(s.Insert(c.index, c.inserted), c.returned) << c.index;
        EXPECT_EQ(Text(s), c.result) << c.index;
        // The second string shares the text before the call, so this fails if Insert writes
        // without copying first.
        EXPECT_EQ(Text(shared), u"abc");
    }
    CUString self(u"ab");
    // Source and destination are the same string. The inserted units must be those from before the
    // tail was moved: "a" + "ab" + "b".
    self.Insert(1, self);
    EXPECT_EQ(Text(self), u"aabb");
}

TEST(UStringEdit, Trimming)
{
    struct TrimCase {
        const char16_t* text;
        const char16_t* left;
        const char16_t* right;
    };
    const TrimCase cases[] = {
        {u"\t  x", u"x", u"\t  x"},
        {u"x \u00A0", u"x \u00A0", u"x \u00A0"}, // no-break space is not white space here
        {u" x \r\n", u"x \r\n", u" x"},
        {u"   ", u"", u""},
        {u"x", u"x", u"x"},
        {u"\u3000x", u"\u3000x", u"\u3000x"},
    };
    for (const TrimCase& c : cases) {
        // Both directions start from their own copy of the row, so that one trim cannot hide a
        // fault of the other.
        CUString left(c.text);
        left.TrimLeft();
        EXPECT_EQ(Text(left), c.left);
        CUString right(c.text);
        right.TrimRight();
        EXPECT_EQ(Text(right), c.right);
    }
}

TEST(UStringExtract, MidLeftRight)
{
    const CUString s(u"abcdef");
    EXPECT_EQ(Text(s.Mid(2)), u"cdef");
    EXPECT_EQ(Text(s.Mid(2, 2)), u"cd");
    // A negative start becomes 0 and the count stays 2; it is not reduced by the part before the
    // text.
    EXPECT_EQ(Text(s.Mid(-1, 2)), u"ab");
    EXPECT_EQ(Text(s.Mid(4, 99)), u"ef");
    EXPECT_EQ(Text(s.Mid(9, 1)), u"");
    EXPECT_EQ(Text(s.Mid(2, -1)), u"");
    EXPECT_EQ(Text(s.Left(-1)), u"");
    EXPECT_EQ(Text(s.Left(99)), u"abcdef");
    EXPECT_EQ(Text(s.Right(2)), u"ef");
    EXPECT_EQ(Text(s.Right(99)), u"abcdef");
}

TEST(UStringCompare, ComparisonsAndCase)
{
    const CUString s(u"Abc");
    EXPECT_EQ(s.Compare(u"Abc"), 0);
    EXPECT_LT(s.Compare(u"abc"), 0);
    EXPECT_EQ(s.CompareNoCase(u"aBC"), 0);
    EXPECT_LT(s.CompareNoCase(u"abd"), 0);
    // Just inequality is asked for, as the sign of a collation may depend on the locale.
    EXPECT_NE(s.Collate(u"Abd"), 0);
    EXPECT_EQ(CUString(u"A\u00A0B").CompareNoCaseNoBrksp(u"a b"), 0);
    EXPECT_TRUE(s == u"Abc");
    EXPECT_TRUE(s != CUString(u"abc"));

    // The default locale changes the case of ASCII letters only.
    CUString upper(u"abc\u00E9");
    upper.MakeUpper();
    EXPECT_EQ(Text(upper), u"ABC\u00E9");
    upper.MakeLower();
    EXPECT_EQ(Text(upper), u"abc\u00E9");
    upper.MakeReverse();
    EXPECT_EQ(Text(upper), u"\u00E9cba");
}

TEST(UStringFormat, PrintfConversions)
{
    CUString s;
    // In this wide format %s and %ls take UTF-16 text, %S and %hs 8-bit text. %*d uses two
    // arguments, the width 4 and the value 7, so the order of the arguments matters.
    s.Format(u"%s|%S|%hs|%ls|%d|%5.2f|%-4s|%c|%C|%x|%*d|%%", u"w", "n", "h", u"l", -42, 3.14159, u"ab",
             static_cast<int>(u'Z'), static_cast<int>('q'), 255, 4, 7);
    EXPECT_EQ(Text(s), u"w|n|h|l|-42| 3.14|ab  |Z|q|ff|   7|%");

    s.Format(u"%.2s%05d%+d%e", u"abcdef", 42, 3, 1.5);
    EXPECT_EQ(Text(s), u"ab00042+31.500000e+00");

    // The arguments may be the string itself.
    s = u"x";
    // Both arguments point into the buffer of s, so Format must finish reading them before it
    // releases or overwrites that buffer.
    s.Format(u"%s%s", static_cast<const WCHAR*>(s), static_cast<const WCHAR*>(s));
    EXPECT_EQ(Text(s), u"xx");
}

TEST(UStringFormat, SystemMessageFormatter)
{
    CUString s;
    s.FormatMessageA(u"%2 before %1", u"one", u"two");
    EXPECT_EQ(Text(s), u"two before one");
}

TEST(UStringAutomation, AllocSysStringKeepsEmbeddedZeros)
{
    const CUString s(u"a\0b", 3);
    BSTR bstr = s.AllocSysString();
    ASSERT_NE(bstr, nullptr);
    // SysStringLen reads the stored length, so 3 shows that the zero unit did not end the copy.
    // The caller owns the BSTR and frees it.
    EXPECT_EQ(SysStringLen(bstr), 3u);
    EXPECT_EQ(std::u16string(bstr, 3), std::u16string(u"a\0b", 3));
    SysFreeString(bstr);

    BSTR empty = CUString().AllocSysString();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(UStringHash, MapKeys)
{
    EXPECT_EQ(HashUString(u""), 0u);
    // The hash starts at 0 and takes hash * 33 + unit for each unit: 97 * 33 + 98 = 3299.
    EXPECT_EQ(HashUString(u"ab"), 97u * 33u + 98u);
    // Wrapping 32-bit arithmetic, and the text ends at the first zero unit.
    UINT expected = 0;
    for (char16_t c : std::u16string(u"\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF"))
        expected = expected * 33 + c;
    EXPECT_EQ(HashUString(u"\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF"), expected);
    // Strings that differ only after an embedded zero unit therefore get the same hash, and a map
    // must tell them apart by comparing the keys.
    EXPECT_EQ(HashKey<const CUString&>(CUString(u"ab\0cd", 5)), HashUString(u"ab"));

    CMap<CUString, const CUString&, int, int> map;
    map[CUString(u"segment")] = 1;
    map[CUString(u"unit")] = 2;
    int value = 0;
    EXPECT_TRUE(map.Lookup(CUString(u"unit"), value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(map.Lookup(CUString(u"Unit"), value));
}

} // namespace
