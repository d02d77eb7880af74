// Locale identifiers and GetLocaleInfo.
#include "win/errors.h"
#include "win/nls.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// A result of 0 from the call becomes "<failed>", so a failed query shows up as such in the test's
// message instead of looking like an empty value. The 128 bytes include the terminator.
std::string InfoA(LCID locale, LCTYPE type)
{
    char buffer[128] = "";
    return GetLocaleInfoA(locale, type, buffer, sizeof buffer) > 0 ? buffer : "<failed>";
}

// The last argument counts WCHARs, not bytes, so it is 128 here; sizeof buffer would claim twice
// the room.
std::u16string InfoW(LCID locale, LCTYPE type)
{
    WCHAR buffer[128] = u"";
    return GetLocaleInfoW(locale, type, buffer, 128) > 0 ? buffer : u"<failed>";
}

// Tests that change the process default locale use this fixture: the setting outlives a test, and
// TearDown puts the saved identifier back even when an ASSERT has ended the body early.
class ProcessLocale : public testing::Test {
protected:
    void SetUp() override { m_saved = GetUserDefaultLCID(); }
    void TearDown() override { SetProcessDefaultLCID(m_saved); }

private:
    LCID m_saved = 0;
};

TEST(LocaleInfo, AnsiAndOemCodePagesOfLocales)
{
    struct Case {
        LCID locale;
        const char* ansi;
        const char* oem;
    };
    // The whole identifier decides, not the language alone: 0x081A and 0x0C1A share the primary
    // language 0x1A but give 1250 and 1251, because they stand for Latin and Cyrillic script.
    // Unicode-only locales answer "0" and "1" instead of a real code page. The last row has
    // sublanguage 0, identifier 0x0007, and must answer like 0x0407.
    const Case cases[] = {
        {0x0409, "1252", "437"}, {0x0407, "1252", "850"}, {0x0405, "1250", "852"},
        {0x0419, "1251", "866"}, {0x0408, "1253", "737"}, {0x041F, "1254", "857"},
        {0x040D, "1255", "862"}, {0x0401, "1256", "720"}, {0x0425, "1257", "775"},
        {0x042A, "1258", "1258"}, {0x041E, "874", "874"}, {0x0411, "932", "932"},
        {0x0804, "936", "936"}, {0x0412, "949", "949"}, {0x0404, "950", "950"},
        {0x0C04, "950", "950"}, {0x1004, "936", "936"}, {0x081A, "1250", "852"},
        {0x0C1A, "1251", "855"}, {0x042C, "1254", "857"}, {0x082C, "1251", "866"},
        {0x0443, "1254", "857"}, {0x0843, "1251", "866"},
        {0x0439, "0", "1"}, // Hindi: Unicode only
        {0x0437, "0", "1"}, // Georgian
        {MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_NEUTRAL), SORT_DEFAULT), "1252", "850"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InfoA(c.locale, LOCALE_IDEFAULTANSICODEPAGE), c.ansi) << std::hex << c.locale;
        EXPECT_EQ(InfoA(c.locale, LOCALE_IDEFAULTCODEPAGE), c.oem) << std::hex << c.locale;
    }
}

TEST(LocaleInfo, SizeQueriesAndShortBuffers)
{
    // A size of 0 asks for the room needed, terminator included: "1252" takes 4 + 1 = 5.
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 5);
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SENGCOUNTRY, nullptr, 0), 14); // "United States"
    char small[4];
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_IDEFAULTANSICODEPAGE, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char ten[10];
    EXPECT_EQ(GetLocaleInfoA(0x0411, LOCALE_IDEFAULTANSICODEPAGE, ten, sizeof ten), 4);
    EXPECT_STREQ(ten, "932");
}

TEST(LocaleInfo, NumbersOnRequest)
{
    DWORD codePage = 0;
    // The number is stored as a DWORD in the text buffer, yet the size is still counted in WCHARs:
    // 4 / 2 = 2 goes in and 2 comes back.
    EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)),
              2);
    EXPECT_EQ(codePage, 932u);
    SetLastError(0);
    // A language name has no numeric form, so the flag is refused though the buffer has the right
    // size.
    EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_SENGLANGUAGE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&codePage), 2),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(LocaleInfo, NamesOfALocale)
{
    EXPECT_EQ(InfoA(0x0407, LOCALE_SENGLANGUAGE), "German");
    EXPECT_EQ(InfoA(0x0407, LOCALE_SENGCOUNTRY), "Germany");
    EXPECT_EQ(InfoA(0x0407, LOCALE_SISO639LANGNAME), "de");
    EXPECT_EQ(InfoA(0x0407, LOCALE_SISO3166CTRYNAME), "DE");
    EXPECT_EQ(InfoA(0x0407, LOCALE_SABBREVLANGNAME), "DEU");
    EXPECT_EQ(InfoA(0x0409, LOCALE_SABBREVLANGNAME), "ENU");
    EXPECT_EQ(InfoA(0x0407, LOCALE_SNAME), "de-DE");
    EXPECT_EQ(InfoA(0x0404, LOCALE_SNAME), "zh-TW");
    // The script tag is needed here, since Serbian in that country is also written in Cyrillic
    // (0x0C1A).
    EXPECT_EQ(InfoA(0x081A, LOCALE_SNAME), "sr-Latn-CS");
    EXPECT_EQ(InfoA(0x0407, LOCALE_ILANGUAGE), "0407");
    // The "A" form writes in the locale's code page: Deutsch has no umlaut,
    // but the native name of French has a c-cedilla, 0xE7 in 1252.
    EXPECT_EQ(InfoA(0x040C, LOCALE_SNATIVELANGNAME), "fran\xE7" "ais");
    EXPECT_EQ(InfoW(0x040C, LOCALE_SNATIVELANGNAME), u"fran\u00E7ais");
}

TEST(LocaleInfo, SeparatorsAndDatePictures)
{
    struct Case {
        LCID locale;
        LCTYPE type;
        const char* value;
    };
    const Case cases[] = {
        {0x0409, LOCALE_SDECIMAL, "."},
        {0x0409, LOCALE_STHOUSAND, ","},
        {0x0407, LOCALE_SDECIMAL, ","},
        {0x0407, LOCALE_STHOUSAND, "."},
        {0x0409, LOCALE_SSHORTDATE, "M/d/yyyy"},
        {0x0407, LOCALE_SSHORTDATE, "dd.MM.yyyy"},
        {0x0411, LOCALE_SSHORTDATE, "yyyy/MM/dd"},
        {0x0409, LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},
        {0x0407, LOCALE_SLONGDATE, "dddd, d. MMMM yyyy"},
        {0x0409, LOCALE_SDATE, "/"},
        {0x0407, LOCALE_SDATE, "."},
        {0x0409, LOCALE_STIME, ":"},
        {0x040B, LOCALE_STIME, "."},
        {0x0409, LOCALE_STIMEFORMAT, "h:mm:ss tt"},
        {0x0407, LOCALE_STIMEFORMAT, "HH:mm:ss"},
        {0x0407, LOCALE_SLIST, ";"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoA(c.locale, c.type), c.value) << std::hex << c.locale << " " << c.type;
}

TEST(LocaleInfo, UnknownLocalesAndTypesFail)
{
    char buffer[16];
    SetLastError(0);
    // The error tells the two causes apart: a bad locale gives ERROR_INVALID_PARAMETER, a bad type
    // for a good locale ERROR_INVALID_FLAGS.
    EXPECT_EQ(GetLocaleInfoA(0x0FFF, LOCALE_SENGLANGUAGE, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoA(0x0409, 0x7777, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_FALSE(IsValidLocale(0x0FFF, LCID_SUPPORTED));
    EXPECT_TRUE(IsValidLocale(0x0411, LCID_SUPPORTED));
}

TEST_F(ProcessLocale, DefaultIdentifiersStandForTheUsersLocale)
{
    ASSERT_TRUE(SetProcessDefaultLCID(0x0419));
    EXPECT_EQ(GetUserDefaultLCID(), 0x0419u);
    EXPECT_EQ(GetThreadLocale(), 0x0419u);
    // The three placeholders are resolved at the time of the call, so all of them now give the
    // Russian code page 1251.
    for (LCID defaults : {LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL})
        EXPECT_EQ(InfoA(defaults, LOCALE_IDEFAULTANSICODEPAGE), "1251") << defaults;
    EXPECT_FALSE(SetProcessDefaultLCID(0x0FFF));
}

TEST(LocaleIdentifiers, MacrosAndNames)
{
    // The sublanguage sits above the ten bits of the primary language: 2 << 10 | 0x09 = 0x0809.
    // Taking 0x0C04 apart works the other way, 0x04 below and 3 above.
    EXPECT_EQ(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), 0x0809);
    EXPECT_EQ(PRIMARYLANGID(0x0C04), LANG_CHINESE);
    EXPECT_EQ(SUBLANGID(0x0C04), SUBLANG_CHINESE_HONGKONG);
    EXPECT_EQ(MAKELCID(0x0407, SORT_DEFAULT), 0x0407u);
    EXPECT_EQ(LOCALE_USER_DEFAULT, 0x0400u);
    EXPECT_EQ(LOCALE_SYSTEM_DEFAULT, 0x0800u);
    EXPECT_EQ(LocaleNameToLCID(u"pt-BR", 0), 0x0416u);
    WCHAR name[LOCALE_NAME_MAX_LENGTH];
    // The count includes the terminator: 5 + 1.
    EXPECT_EQ(LCIDToLocaleName(0x0416, name, LOCALE_NAME_MAX_LENGTH, 0), 6);
    EXPECT_EQ(std::u16string(name), u"pt-BR");
}

TEST(LocaleIdentifiers, ThreadLocaleIsPerThread)
{
    ASSERT_TRUE(SetThreadLocale(0x0411));
    EXPECT_EQ(GetThreadLocale(), 0x0411u);
    LCID other = 0;
    // join() ends the new thread before its result is read; that thread has set no locale and so
    // sees the user's default.
    std::thread([&] { other = GetThreadLocale(); }).join();
    EXPECT_EQ(other, GetUserDefaultLCID());
    // The setting would otherwise stay with this thread and reach later tests that read the thread
    // locale.
    ASSERT_TRUE(SetThreadLocale(LOCALE_USER_DEFAULT));
    EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
}

} // namespace
