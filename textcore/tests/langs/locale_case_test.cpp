// Case mapping through a language's locale.
#include "textcore/languages.h"

#include "textcore/ustring.h"
#include "win/crtlocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that case mapping follows the locale chosen for a language and code page, and that this
// choice does not outlast the call. Text copies a CUString into a std::u16string by its length, so
// results compare by content. The last test ties the locale table to the run-time library by
// setting every name in it.
std::u16string Text(const CUString& s)
{
    return std::u16string(static_cast<const WCHAR*>(s), s.GetLength());
}

TEST(LocaleCase, FollowsTheLanguagesLocale)
{
    struct Case {
        const char16_t* text;
        const char* language;
        long codePage;
        bool upper;
        const char16_t* expected;
    } cases[] = {
        {u"\u00c4BC \u00d6L", "DE", 1252, false, u"\u00e4bc \u00f6l"},
        {u"stra\u00dfe \u00e9t\u00e9", "FR", 1252, true, u"STRA\u00dfE \u00c9T\u00c9"}, // unit by unit
        {u"I D\u0130\u015e", "TR", 1254, false, u"\u0131 di\u015f"},             // dotless and dotted i
        {u"I", "DE", 1252, false, u"i"},
        {u"\u0416\u0418", "UK", 1251, false, u"\u0436\u0438"},                   // no locale row: ".1251"
        {u"\u00c4B", "XX", 1252, false, u"\u00e4b"},
        {u"\u00c4B", "XX", 12345, false, u"\u00c4B"},                           // refused: unchanged
        {u"\u00c4B", "XX", 0, false, u"\u00c4B"},
    };
    for (const Case& c : cases) {
        // The conversions change the string in place, so each case starts from a fresh copy.
        CUString text(c.text);
        if (c.upper)
            ConvertToUppercase(text, c.language, c.codePage);
        else
            ConvertToLowercase(text, c.language, c.codePage);
        EXPECT_EQ(std::u16string(c.expected), Text(text)) << c.language << " " << c.codePage;
    }
}

TEST(LocaleCase, LeavesTheCallersLocaleInForce)
{
    ASSERT_NE(nullptr, SetRuntimeLocale("C"));
    CUString text(u"\u00c4B");
    ConvertToLowercase(text, "TR", 1254);
    EXPECT_STREQ("C", GetRuntimeLocale());

    // A second starting locale is needed: code that simply went back to "C" would pass the first
    // half and fail here.
    ASSERT_NE(nullptr, SetRuntimeLocale("turkish"));
    // The std::string keeps the name as it was before the conversion, and the later check compares
    // text, not pointers.
    const std::string turkish = GetRuntimeLocale();
    ConvertToUppercase(text, "DE", 1252);
    EXPECT_EQ(turkish, GetRuntimeLocale());
    SetRuntimeLocale("C");
}

TEST(LocaleCase, EveryLocaleNameOfTheTableIsKnownToTheRunTime)
{
    for (const LocaleNameTableEntry* row = LocaleNameTable; row->lpszCode != NULL; ++row) {
        const CString name = GetLocaleString(row->lpszCode, 1252);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every name that is
        // refused.
        EXPECT_NE(nullptr, SetRuntimeLocale(name)) << row->lpszCode << ": " << (const char*)name;
    }
    // Puts "C" back so that the last locale of the table does not carry over into later tests.
    SetRuntimeLocale("C");
}

} // namespace
