// UTF-8 storage, entities, tags and index strings.
#include <gtest/gtest.h>

#include <clocale>

#include "termbase/tbtext.h"

namespace {

CUString U(const wchar_t* text)
{
    std::u16string units;
    for (const wchar_t* p = text; *p; ++p)
        units += static_cast<char16_t>(*p);
    return CUString(reinterpret_cast<const WCHAR*>(units.c_str()));
}

std::string Utf8(const CUString& text)
{
    CString out;
    UnicodeToUtf8(text, out, 0);
    return std::string(out, out.GetLength());
}

std::string Index(const wchar_t* text, long lcid = 1033)
{
    CUString s = U(text);
    MakeIndexString(s, lcid);
    return Utf8(s);
}

} // namespace

TEST(Utf8Storage, EncodesAndDecodesLeniently)
{
    EXPECT_EQ(Utf8(U(L"\u00e9")), "\xC3\xA9");
    EXPECT_EQ(Utf8(U(L"\xD800")), "\xED\xA0\x80");
    EXPECT_EQ(Utf8(U(L"\xD83D\xDE00")), "\xF0\x9F\x98\x80");

    struct Case {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"a\xC3", L"a"},           // cut inside U+00E9
        {"\xA9", L"\u00a9"},        // a stray byte stands for itself
        {"\xC3\xA9z", L"\u00e9z"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {"", L""},
    };
    for (const Case& c : cases) {
        CUString out;
        Utf8ToUnicode(c.bytes, out);
        EXPECT_TRUE(out == U(c.text)) << c.bytes;
    }
}

TEST(Utf8Storage, LongTextIsStoredWhole)
{
    // Five thousand CJK characters are 15000 bytes: no cut.
    CUString text;
    for (int i = 0; i < 5000; ++i)
        text += static_cast<WCHAR>(0x4E00 + i % 100);
    CString utf8;
    EXPECT_EQ(UnicodeToUtf8(text, utf8, 0), 15000);
    CUString back;
    Utf8ToUnicode(utf8, back);
    EXPECT_TRUE(back == text);
}

TEST(Utf8Storage, IndexColumnNeverCutsACharacter)
{
    CUString text;
    text += static_cast<WCHAR>('a');
    for (int i = 0; i < 150; ++i)
        text += static_cast<WCHAR>(0x00E9); // 2 bytes each: byte 240 would split one
    const CString column = IndexStringColumn(text);
    EXPECT_EQ(column.GetLength(), 239);
    CUString back;
    Utf8ToUnicode(column, back);
    EXPECT_EQ(back.GetLength(), 120);
    EXPECT_EQ(IndexStringColumn(CUString()), CString(" "));
    EXPECT_TRUE(IndexStringKey(CUString()).IsEmpty());
}

TEST(IndexString, NormalisesAsTheWorkedExamples)
{
    struct Case {
        const wchar_t* text;
        const char* index;
    } cases[] = {
        {L"Apple-Tree", "appletree"}, {L"x < y", "x lt y"},   {L"X++", "x"},       {L"a--b", "a-b"},
        {L"a---b", "a-b"},            {L"a....b", "a..b"},    {L"", ""},            {L"The Red Apple!", "the red apple"},
        {L"  two   blanks ", "two blanks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Index(c.text), c.index);
    EXPECT_EQ(Index(L"\u00c9T\u00c9"), "\xC3\xA9t\xC3\xA9");
}

TEST(IndexString, LowerCasingDoesNotDependOnTheProcessLocale)
{
    // Fault mended: the run-time locale decided the lower case, so two
    // machines made different index strings of one term.
    const std::string before = Index(L"\u00c4PFEL", 1031);
    const char* saved = setlocale(LC_CTYPE, nullptr);
    const std::string keep = saved != nullptr ? saved : "C";
    setlocale(LC_CTYPE, "C");
    EXPECT_EQ(Index(L"\u00c4PFEL", 1031), before);
    EXPECT_EQ(before, "\xC3\xA4pfel");
    setlocale(LC_CTYPE, keep.c_str());
    // The language's own rules: a Turkish dotless i.
    EXPECT_EQ(Index(L"KIRMIZI", 1055), "k\xC4\xB1rm\xC4\xB1z\xC4\xB1");
}

TEST(Entities, EscapeAndUnescape)
{
    EXPECT_TRUE(EscapeEntities(U(L"a&nbsp;b&gt;c"), FALSE, 1033) == U(L"a\u00a0b>c"));
    EXPECT_TRUE(EscapeEntities(U(L"\u00e0\u00a0"), TRUE, 0) == U(L"\u00e0&nbsp;"));
    EXPECT_TRUE(EscapeEntities(U(L"&amp;lt;"), FALSE, 1033) == U(L"&lt;"));
    EXPECT_TRUE(EscapeEntities(U(L"<a & b>"), TRUE, 1033) == U(L"&lt;a &amp; b&gt;"));
}

TEST(Tags, StripTagsAndFormatTags)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"a<B>b</B>", L"ab"}, {L"x<y", L"x<y"}, {L"a>b<c>", L"a>b<c>"}};
    for (const Case& c : cases) {
        CUString s = U(c.in);
        StripTags(s);
        EXPECT_TRUE(s == U(c.out));
    }
    EXPECT_TRUE(StripFormatTags(U(L"<B>x</B> <12>y</12> <A=3:1>z</A>"), 1033) == U(L"x y <A=3:1>z</A>"));
    EXPECT_TRUE(StripFormatTags(U(L"<BB><B/><1B><><12/>"), 1033) == U(L"<BB><B/><1B><>"));
    EXPECT_TRUE(StripQuoteChars(U(L"a\"b'c|d"), 1033) == U(L"abcd"));
    EXPECT_TRUE(StripControlChars(U(L"a\"b\r\tc\nd'"), 1033) == U(L"abcd'"));
    EXPECT_TRUE(CleanImportedText("a<b\t", 1033) == U(L"a&lt;b"));
}

TEST(IndexString, DoubleByteCodePagesKeepTheirCharacters)
{
    // Japanese works in code page 932: lead bytes are never taken for
    // punctuation, and the punctuation between them still goes.
    EXPECT_EQ(Index(L"\u65e5\u672c-\u8a9e!", 1041), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(Index(L"\u30c6\u30b9\u30c8 ABC", 1041), "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 abc");
    // Characters the language's code page lacks become its default
    // character, a question mark, which is punctuation and goes.
    EXPECT_EQ(Index(L"a\u65e5b", 1033), "ab");
}
