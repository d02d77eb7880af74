// Common settings in the private registry of the test.
#include "textcore/cmnsettings.h"

#include "afx/app.h"
#include "win/errors.h"
#include "win/registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the common settings functions against direct registry access under a single
// HKEY_CURRENT_USER key. SetRawValue plants values of any type and length for the functions to
// read, and ValueExists goes past them to see what is really stored. The profile test reaches the
// same key through CWinApp, in both directions. Nothing is removed between tests, so each test
// uses value names of its own; a reused name would let one test's data answer another's look-up.
const char kKey[] = "Software\\Zef\\Zef Edit\\Settings";

LONG SetRawValue(const char* name, DWORD type, const void* data, DWORD size)
{
    // RegCreateKeyExA opens the key when it already exists and creates it otherwise, so a test can
    // plant a value without any preparation.
    HKEY key = NULL;
    LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL);
    if (result != ERROR_SUCCESS)
        return result;
    // The size goes through unchanged, which lets callers store empty data or text without its
    // terminating zero.
    result = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return result;
}

BOOL ValueExists(const char* name)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    // With null type, data and size pointers the query copies nothing and only reports whether the
    // name is there.
    LONG result = RegQueryValueExA(key, name, NULL, NULL, NULL, NULL);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

TEST(CmnSettings, MissingIntGivesTheDefaultAndCreatesTheKey)
{
    EXPECT_EQ(25u, GetCmnSettingsInt("MTPenalty", 25));

    // RegOpenKeyExA never creates a key, so when nothing has made the key before, success here
    // shows that the read above did.
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));
    RegCloseKey(key);
}

TEST(CmnSettings, IntReadsOnlyFourByteValues)
{
    const DWORD number = 0x12345678;
    const BYTE shortValue[2] = {0xAB, 0xCD};
    const BYTE longValue[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Dword", REG_DWORD, &number, sizeof(number)));
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Short", REG_BINARY, shortValue, sizeof(shortValue)));
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Long", REG_BINARY, longValue, sizeof(longValue)));
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Empty", REG_BINARY, "", 0));
    // The four bytes are 61 62 63 00, which read as a little-endian number give 0x00636261.
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Text", REG_SZ, "abc", 4)); // the type is not checked

    struct Case {
        const char* name;
        UINT expected;
    } cases[] = {
        {"Dword", 0x12345678}, {"Short", 7}, {"Long", 7}, {"Empty", 7}, {"Text", 0x00636261}, {"Missing", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetCmnSettingsInt(c.name, 7)) << c.name;
}

TEST(CmnSettings, IntRoundTrip)
{
    // The number comes back unsigned: -5 is 2^32 - 5, or 0xFFFFFFFB.
    EXPECT_TRUE(WriteCmnSettingsInt("ColourValue01", -5));
    EXPECT_EQ(0xFFFFFFFBu, GetCmnSettingsInt("ColourValue01", 0));
}

TEST(CmnSettings, ShareTheEditorProgramsProfile)
{
    // The registry key "Zef", the application name "Zef Edit" and the section "Settings" together
    // form the path in kKey.
    CWinApp app("Zef Edit");
    app.SetRegistryKey("Zef");

    ASSERT_TRUE(app.WriteProfileInt("Settings", "DefFontSize", 12));
    EXPECT_EQ(12u, GetCmnSettingsInt("DefFontSize", 0));

    ASSERT_TRUE(WriteCmnSettingsString("DefGlossaryDir", "/srv/termbases"));
    EXPECT_STREQ("/srv/termbases", app.GetProfileString("Settings", "DefGlossaryDir"));
}

TEST(CmnSettings, StringWrittenReadAndRemoved)
{
    // A null default must come back as an empty string, not as a null pointer.
    EXPECT_STREQ("", GetCmnSettingsString("DefTransMemDir", NULL));
    EXPECT_STREQ("none", GetCmnSettingsString("DefTransMemDir", "none"));

    EXPECT_TRUE(WriteCmnSettingsString("DefTransMemDir", "/srv/memories"));
    EXPECT_STREQ("/srv/memories", GetCmnSettingsString("DefTransMemDir", "none"));

    EXPECT_TRUE(WriteCmnSettingsString("DefTransMemDir", NULL));
    // A null text deletes the value; reading alone could not tell this from some other fallback to
    // the default.
    EXPECT_FALSE(ValueExists("DefTransMemDir"));
    EXPECT_STREQ("none", GetCmnSettingsString("DefTransMemDir", "none"));

    EXPECT_FALSE(WriteCmnSettingsString(NULL, "x"));
}

TEST(CmnSettings, StringStopsAtTheFirstZero)
{
    // Size 5 covers both letters, the inner zero and "cd", but not the literal's own terminator.
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Block", REG_BINARY, "ab\0cd", 5));
    EXPECT_STREQ("ab", GetCmnSettingsString("Block", "none"));
    ASSERT_EQ(ERROR_SUCCESS, SetRawValue("Unterminated", REG_BINARY, "xyz", 3));
    EXPECT_STREQ("xyz", GetCmnSettingsString("Unterminated", "none"));
}

TEST(CmnSettings, Binary)
{
    // The non-null start value proves that the failed read itself sets the pointer to null.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT size = 99;
    EXPECT_FALSE(GetCmnSettingsBinary("DefSourceFont_DE", &data, &size));
    EXPECT_EQ(nullptr, data);

    BYTE font[60];
    for (int i = 0; i < 60; ++i)
        font[i] = static_cast<BYTE>(i * 3);
    EXPECT_TRUE(WriteCmnSettingsBinary("DefSourceFont_DE", font, sizeof(font)));

    ASSERT_TRUE(GetCmnSettingsBinary("DefSourceFont_DE", &data, &size));
    ASSERT_EQ(60u, size);
    EXPECT_EQ(0, memcmp(font, data, size));
    // The buffer from a successful read belongs to the caller and is released with delete[].
    delete[] data;
}

} // namespace
