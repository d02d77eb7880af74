// AutoMatch: locale rows, recognising dates, times, numbers and acronyms, and
// writing them for another locale.
#include "document/amlocale.h"
#include "document/automatch.h"
#include "../src/amnames.h"
#include "../src/automatch_locale_table.h"
#include "afxui/wininput.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

// These deleters send every handle back through the API's own free calls, so the tests exercise
// those too.
struct LocaleDeleter {
    void operator()(CAutoMatchLocale* p) const { FreeAMLocale(p); }
};
struct FormatDeleter {
    void operator()(CAMFormat* p) const { FreeAMFormat(p); }
};
using Locale = std::unique_ptr<CAutoMatchLocale, LocaleDeleter>;
using Item = std::unique_ptr<CAMFormat, FormatDeleter>;

Locale Get(const char* name, int dateTime = 1, int numeric = 1, int acronym = 1)
{
    return Locale(GetAMLocale(name, dateTime, numeric, acronym));
}

// Makes wide text printable and comparable: a no-break space becomes '_' and any other character
// outside ASCII '?'. Expected strings are therefore written "1_234_567" and "M?rz".
std::string Narrow(const CUString& s)
{
    std::string out;
    const WCHAR* p = s;
    for (int i = 0; i < s.GetLength(); ++i)
        out += p[i] < 0x80 ? static_cast<char>(p[i]) : p[i] == 0xA0 ? '_' : '?';
    return out;
}

Item Parse(const Locale& locale, const char16_t* text, int* start = nullptr, int* length = nullptr)
{
    // -1 shows that a position was not written, as happens with a null locale. The length can also
    // come back as 0 after a search that found nothing.
    int s = -1, n = -1;
    Item item(AMParseString(locale.get(), text, s, n));
    if (start)
        *start = s;
    if (length)
        *length = n;
    return item;
}

TEST(AutoMatchLocale, RowSelection)
{
    // The cases cover upper-case input, an underscore as separator, a language alone, a country
    // without a row and an unknown language.
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    } cases[] = {
        {"EN-US", "en", "US"}, {"de_DE", "de", "DE"}, {"PT", "pt", ""}, {"pt-XX", "pt", ""}, {"no-NO", "no", "NO"},
        {"xx-YY", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Locale locale = Get(c.locale);
        // A null language stands for a locale without a row: dates are switched off although Get
        // asked for them, while acronyms remain.
        if (c.language == nullptr) {
            EXPECT_EQ(locale->Row(), nullptr) << c.locale;
            EXPECT_EQ(CanMatchDateTime(locale.get()), 0) << c.locale;
            EXPECT_EQ(CanMatchAcronym(locale.get()), 1) << c.locale;
            continue;
        }
        ASSERT_NE(locale->Row(), nullptr) << c.locale;
        EXPECT_STREQ(locale->Row()->language, c.language);
        EXPECT_STREQ(locale->Row()->country, c.country);
    }
    EXPECT_EQ(CanMatchNumeric(nullptr), 0);
    EXPECT_EQ(AMGetLocaleString(nullptr), CString());
}

TEST(AutoMatchLocale, InitialisingKeepsUnchangedHandles)
{
    HAMLOCALE src = nullptr, tgt = nullptr;
    AMInitialiseLocales("en-US", src, "de-DE", tgt, 1, 1, 1);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(tgt, nullptr);
    HAMLOCALE keptSrc = src;
    // The source locale is the same, so its handle must survive even though all flags are now 0.
    // The empty target must free the old handle and leave null.
    AMInitialiseLocales("en-US", src, "", tgt, 0, 0, 0);
    EXPECT_EQ(src, keptSrc);
    EXPECT_EQ(tgt, nullptr);
    TidyAMLocales(src, tgt);
    EXPECT_EQ(src, nullptr);
}

// An item of the text as en_US reads it, written for the target locale.
struct Adapted {
    // The pattern index of the item, or -1 when the text holds none.
    int index;
    std::string written;
};

Adapted Adapt(const char* from, const char16_t* text, const char* to)
{
    Locale src = Get(from), tgt = Get(to);
    Item item = Parse(src, text);
    if (!item)
        return {-1, ""};
    // Neither a source nor a stored translation is passed, so the item's own index and value alone
    // decide the form.
    return {item->m_nIndex, Narrow(AMFormatString(tgt.get(), item.get(), nullptr, nullptr))};
}

TEST(AutoMatchFormat, ItemsWrittenForAnotherLocale)
{
    struct Case {
        const char16_t* text;
        const char* to;
        int index;
        // Null where only the recognised index is checked and the written form is left open.
        const char* written;
    } cases[] = {
        {u"5/3/01", "de-DE", 4, "03.05.01"},
        {u"3:05 PM", "de-DE", 8, "15:05"},
        {u"3:05 AM", "de-DE", 8, "03:05"},
        {u"12:00 PM", "de-DE", 8, "12:00"},
        {u"12:30 AM", "de-DE", 8, "00:30"},
        {u"12:00 PM", "en-GB", 8, nullptr},
        {u"1,234,567", "fr-FR", 12, "1_234_567"},
        {u"1,234,567", "de-DE", 12, "1.234.567"},
        {u"1,234,567", "de-CH", 12, "1'234'567"},
        {u"123", "fr-FR", 12, "123"},
        {u"March 5, 2001", "de-DE", 6, "5. M?rz 2001"},
        {u"Monday, March 5, 2001", "de-DE", 7, "Montag, 5. M?rz 2001"},
        {u"NATO", "de-DE", 13, "NATO"},
    };
    for (const Case& c : cases) {
        Adapted a = Adapt("en-US", c.text, c.to);
        EXPECT_EQ(a.index, c.index) << Narrow(c.text);
        if (c.written) {
            EXPECT_EQ(a.written, c.written) << Narrow(c.text);
        }
    }
    // Noon and midnight come back as the same time of day.
    Locale us = Get("en-US");
    // Twelve o'clock is where the marker matters most: 12:00 PM must stay hour 12 and 12:30 AM
    // must become hour 0, both when read and when written.
    for (const char16_t* text : {u"12:00 PM", u"12:30 AM", u"11:59 PM"}) {
        Item item = Parse(us, text);
        ASSERT_TRUE(item);
        CUString written = AMFormatString(us.get(), item.get(), nullptr, nullptr);
        Item again = Parse(us, written);
        ASSERT_TRUE(again);
        // Comparing the values rather than the texts shows that the same time of day came back.
        EXPECT_EQ(again->m_value, item->m_value) << Narrow(text);
    }
}

std::string ClipboardText()
{
    std::string text;
    // A marker text instead of an empty string, so a clipboard that could not be opened shows up
    // as such in a failure message.
    if (!OpenClipboard(NULL))
        return "<closed>";
    // The block belongs to the clipboard, so it is unlocked but not freed, and its text is copied
    // before the clipboard is closed.
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = Narrow(CUString(static_cast<const WCHAR*>(GlobalLock(block))));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

TEST(AutoMatchClipboard, EachItemsDistinctRenderingsGoOnTheClipboardUnderTheirHeadings)
{
    Locale us = Get("en-US");
    Locale de = Get("de-DE");
    Item date = Parse(us, u"5/3/01");
    Item number = Parse(us, u"1,234,567");
    ASSERT_TRUE(date && number);
    AMCopyDTFormatStringsToClipboar(de.get(), date.get(), number.get());
    const std::string text = ClipboardText();
    // The short pattern comes first, so 03.05.01 must directly follow the heading.
    EXPECT_EQ(0u, text.find("Possible Old Translations:\r\n03.05.01\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\r\n03.05.2001\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Possible New Translations:\r\n1.234.567\r\n")) << text;
    // A rendering that two patterns share is listed once.
    size_t lines = 0;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    // Two headings, at most four date renderings and one number make seven lines; more would mean
    // that a text was repeated.
    EXPECT_LE(lines, 7u) << text;

    // Without an old item the clipboard is left as it was.
    AMCopyDTFormatStringsToClipboar(de.get(), nullptr, number.get());
    // The new item alone is not enough: the call returns before it touches the clipboard, so the
    // earlier text is still there.
    EXPECT_EQ(text, ClipboardText());
}

TEST(AutoMatchFormat, ProcessLocaleIsNeitherReadNorChanged)
{
    // Copied into a string because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Whatever the process runs under (a German locale where one is
    // installed), the rows decide.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_ALL, "C.UTF-8");
    // Records what was really set, since either of the two names may have been taken, to compare
    // with after the conversions.
    const std::string during = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(Adapt("en-US", u"1,234,567", "fr-FR").written, "1_234_567");
    EXPECT_EQ(Adapt("en-US", u"3:05 PM", "en-GB").written, "15:05");
    EXPECT_EQ(Adapt("de-DE", u"03.05.01", "en-US").written, "5/3/01");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), during);
    // Put back so that the tests that run later see the locale they started with.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(AutoMatchFormat, DateTakesTheFormOfTheStoredTranslation)
{
    Locale us = Get("en-US"), de = Get("de-DE");
    // The document's date and the stored source share a form but differ in value. The result must
    // combine the document's day with the form of the stored translation.
    Item doc = Parse(us, u"April 9, 2002");
    Item stored = Parse(us, u"March 5, 2001");
    Item tran = Parse(de, u"5. M\u00e4rz 2001");
    ASSERT_TRUE(doc && stored && tran);
    EXPECT_EQ(tran->m_nIndex, 6);
    // The stored pair must agree in value across the two languages before its form is worth
    // copying.
    EXPECT_TRUE(IsEqualMatchPair(stored.get(), tran.get(), nullptr));
    EXPECT_EQ(Narrow(AMFormatString(de.get(), doc.get(), stored.get(), tran.get())), "9. April 2002");
}

TEST(AutoMatchParse, WhatIsAnItem)
{
    struct Case {
        // The flags switch single kinds on, so a case shows what one parser does without another
        // taking the text first.
        const char16_t* text;
        int dateTime, numeric, acronym;
        int start, length; // -1: no item
    } cases[] = {
        {u"NATO", 0, 0, 1, 0, 4},
        {u"A4", 0, 0, 1, 0, 2},
        {u"ISO-9001", 0, 0, 1, 0, 8},
        {u"Ab", 0, 0, 1, -1, -1},
        {u"-5", 0, 0, 1, -1, -1},
        {u"1,23 x", 1, 1, 0, -1, -1},
        {u"1,23 45", 1, 1, 0, 5, 2},
        {u"page 12.", 1, 1, 1, 5, 2},
        {u"  7 days", 1, 1, 0, 2, 1},
        {u"1,234,", 0, 1, 0, -1, -1},
        {u"3.5", 0, 1, 0, 0, 1},
        {u"2/30/01", 1, 0, 0, -1, -1},
    };
    Locale none = Get("xx");
    for (const Case& c : cases) {
        Locale locale = Get("en-US", c.dateTime, c.numeric, c.acronym);
        int start = -1, length = -1;
        Item item = Parse(locale, c.text, &start, &length);
        // The positions count only when there is an item, so a failed parse is compared as -1
        // whatever was left in the variables.
        EXPECT_EQ(item ? start : -1, c.start) << Narrow(c.text);
        EXPECT_EQ(item ? length : -1, c.length) << Narrow(c.text);
    }
    // Under full-stop grouping 3.5 is no number at all.
    Locale de = Get("de-DE", 0, 1, 0);
    EXPECT_FALSE(Parse(de, u"3.5"));
    // An empty Locale passes a null handle, which must give no item.
    EXPECT_FALSE(Parse(Locale(), u"1"));
}

TEST(AutoMatchParse, FaultLongDigitRunsCompareWithoutOverflow)
{
    Locale us = Get("en-US", 0, 1, 0);
    // This is 2^32 + 1, which would become 1 if it were kept in 32 bits and would then equal the
    // next item.
    Item big = Parse(us, u"4294967297");
    Item one = Parse(us, u"1");
    // Grouping is dropped from the stored digits, so this equals the ungrouped form.
    Item same = Parse(us, u"4,294,967,297");
    Item padded = Parse(us, u"0001");
    ASSERT_TRUE(big && one && same && padded);
    EXPECT_FALSE(IsEqualMatchPair(big.get(), one.get(), nullptr));
    EXPECT_TRUE(IsEqualMatchPair(big.get(), same.get(), nullptr));
    EXPECT_TRUE(IsEqualMatchPair(one.get(), padded.get(), nullptr));
    EXPECT_EQ(big->m_value.GetNumber(), 0xFFFFFFFFu); // saturated, not wrapped
    // A number assigned as a DWORD and one read from text must reach the same stored form.
    AMFormattable assigned;
    assigned = static_cast<DWORD>(1);
    EXPECT_EQ(assigned, one->m_value);
    // A day of 2^32 + 3 is no day 3.
    Locale dates = Get("en-US", 1, 0, 0);
    EXPECT_FALSE(Parse(dates, u"5/4294967299/01"));
}

TEST(AutoMatchParse, PairingByKind)
{
    Locale us = Get("en-US");
    Item date = Parse(us, u"5/3/01");
    Item time = Parse(us, u"3:05 PM");
    Item number = Parse(us, u"42");
    Item acronym = Parse(us, u"NATO");
    ASSERT_TRUE(date && time && number && acronym);
    // A date and a time pair although their values differ, since this call compares kinds only.
    EXPECT_TRUE(IsAutoMatchPair(date.get(), time.get()));
    EXPECT_FALSE(IsAutoMatchPair(number.get(), date.get()));
    EXPECT_FALSE(IsAutoMatchPair(acronym.get(), number.get()));
    EXPECT_FALSE(IsAutoMatchPair(nullptr, number.get()));
}

TEST(AutoMatchLocale, EveryRowIsComplete)
{
    const AMLocaleRow* rows = g_amLocaleRows;
    // The first and last rows are pinned to notice a table that was cut short or reordered.
    EXPECT_STREQ(rows[0].language, "ar");
    EXPECT_STREQ(rows[AM_LOCALE_ROW_COUNT - 1].country, "TW");
    for (int r = 0; r < AM_LOCALE_ROW_COUNT; ++r) {
        // Empty names or patterns would not fail loudly when parsing: an empty name can never be
        // found, and an empty pattern uses no text and counts as no match.
        for (const WCHAR* name : rows[r].names)
            EXPECT_NE(name[0], 0) << rows[r].language << "_" << rows[r].country;
        for (const WCHAR* pattern : rows[r].patterns)
            EXPECT_NE(pattern[0], 0) << rows[r].language << "_" << rows[r].country;
        EXPECT_NE(rows[r].groupSeparator, 0);
    }
}


// Every locale's first letters and repeated patterns, as read straight from
// its row: a date is only looked for where these let it start.
TEST(AutoMatchNames, FirstLettersAndRepeatedPatternsAreTheRowsOwn)
{
    for (const AMLocaleRow& row : g_amLocaleRows) {
        SCOPED_TRACE(std::string(row.language) + "-" + row.country + row.variant);
        const CAMNameLengths names(row);
        // Collected here without CAMNameLengths, so that the expectation does not depend on the
        // code under test.
        std::u16string expected;
        for (const WCHAR* name : row.names) {
            if (name[0] != 0 && expected.find(name[0]) == std::u16string::npos)
                expected += name[0];
        }
        int mismatches = 0;
        // Runs over every 16-bit character except the terminator, and so covers both the bit table
        // for ASCII and the string search for the rest.
        for (int c = 1; c <= 0xFFFF; ++c)
            mismatches += names.StartsAName(static_cast<WCHAR>(c)) != (expected.find(static_cast<char16_t>(c)) != std::u16string::npos);
        EXPECT_EQ(mismatches, 0);
        // The test of i comes first because pattern 0 has no predecessor to compare with.
        for (int i = 0; i < AM_PATTERN_COUNT; ++i)
            EXPECT_EQ(names.repeats[i], i > 0 && CUString(row.patterns[i]) == row.patterns[i - 1]) << i;
    }
}

} // namespace
