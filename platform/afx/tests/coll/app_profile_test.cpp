// The application object's profile in the registry: the key path the
// common settings share, value types, deletion and defaults.
#include "afx/app.h"
#include "afx/resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the application object's profile functions against the registry itself. The fixture names
// the application and its registry key, which places each section under Software, the key, the
// application name and then the section name. Tests write through CWinApp and read back both
// through it and through ReadRaw, or write with the registry API and read through CWinApp. Several
// first expect a default, so those entries must not exist beforehand. The last two tests build
// their own CWinApp to cover a missing registry key and names taken from the program.
const char kSettingsKey[] = "Software\\Zef\\Zef Edit\\Settings";

class ProfileTest : public testing::Test {
protected:
    ProfileTest() : m_app("Zef Edit") { m_app.SetRegistryKey("Zef"); }

    // Reads a value straight from the registry, as other code sees it.
    static LONG ReadRaw(LPCSTR entry, DWORD& type, BYTE* data, DWORD& size)
    {
        // The caller sets size to the buffer's capacity and gets back the byte count. If the key
        // cannot be opened, type and size stay as they were.
        HKEY hKey = NULL;
        LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &hKey);
        if (result != ERROR_SUCCESS)
            return result;
        result = RegQueryValueExA(hKey, entry, NULL, &type, data, &size);
        RegCloseKey(hKey);
        return result;
    }

    CWinApp m_app;
};

TEST_F(ProfileTest, ApplicationNamesTheProfile)
{
    // Constructing m_app is enough to make it the application that AfxGetApp returns.
    EXPECT_EQ(&m_app, AfxGetApp());
    EXPECT_STREQ("Zef Edit", AfxGetAppName());
    EXPECT_STREQ("Zef", m_app.m_pszRegistryKey);
    // With a registry key set, the profile name is the plain application name; the startup test
    // below gets an .INI name instead.
    EXPECT_STREQ("Zef Edit", m_app.m_pszProfileName);
}

TEST_F(ProfileTest, NumbersAreDwordsUnderTheSharedKey)
{
    EXPECT_EQ(25u, m_app.GetProfileInt("Settings", "MTPenalty", 25));
    ASSERT_TRUE(m_app.WriteProfileInt("Settings", "MTPenalty", -3));
    // The number is stored as 32 bits and returned unsigned, so -3 comes back as 0xFFFFFFFD and
    // the comparison needs the cast.
    EXPECT_EQ((UINT)-3, m_app.GetProfileInt("Settings", "MTPenalty", 25));

    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(ERROR_SUCCESS, ReadRaw("MTPenalty", type, (BYTE*)&value, size));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ((DWORD)-3, value);
}

TEST_F(ProfileTest, StringsAndTheirDeletion)
{
    EXPECT_STREQ("dflt", m_app.GetProfileString("Settings", "TM1", "dflt"));
    EXPECT_STREQ("", m_app.GetProfileString("Settings", "TM1"));

    ASSERT_TRUE(m_app.WriteProfileString("Settings", "TM1", "C:\\memories\\a.mdb"));
    EXPECT_STREQ("C:\\memories\\a.mdb", m_app.GetProfileString("Settings", "TM1", "dflt"));
    char raw[64];
    DWORD type = 0, size = sizeof raw;
    ASSERT_EQ(ERROR_SUCCESS, ReadRaw("TM1", type, (BYTE*)raw, size));
    EXPECT_EQ((DWORD)REG_SZ, type);
    // The stored size includes the terminator: 17 characters make 18 bytes.
    EXPECT_EQ(std::strlen("C:\\memories\\a.mdb") + 1, size);

    // A NULL value deletes the entry.
    ASSERT_TRUE(m_app.WriteProfileString("Settings", "TM1", NULL));
    EXPECT_STREQ("dflt", m_app.GetProfileString("Settings", "TM1", "dflt"));
    EXPECT_FALSE(m_app.WriteProfileString("Settings", "TM1", NULL)); // nothing left to delete

    // A NULL entry deletes the whole section.
    ASSERT_TRUE(m_app.WriteProfileInt("Recent", "Count", 4));
    ASSERT_TRUE(m_app.WriteProfileString("Recent", NULL, NULL));
    HKEY hKey = NULL;
    // The registry is asked directly, because GetProfileInt would give its default whether the key
    // or only the entry were gone.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Zef Edit\\Recent", 0, KEY_READ, &hKey));
    EXPECT_EQ(7u, m_app.GetProfileInt("Recent", "Count", 7));
}

TEST_F(ProfileTest, BinaryBlocks)
{
    // Starts as a non-null junk value, so the check below proves that a failed read sets the
    // pointer to NULL.
    BYTE* data = (BYTE*)1;
    UINT size = 99;
    EXPECT_FALSE(m_app.GetProfileBinary("Settings", "DefSourceFont_", &data, &size));
    EXPECT_EQ(nullptr, data);

    BYTE font[60];
    // The values run from 0 to 177, so the block has a zero byte and bytes above 127 that handling
    // it as text could damage.
    for (int i = 0; i < 60; i++)
        font[i] = (BYTE)(i * 3);
    ASSERT_TRUE(m_app.WriteProfileBinary("Settings", "DefSourceFont_", font, sizeof font));
    ASSERT_TRUE(m_app.GetProfileBinary("Settings", "DefSourceFont_", &data, &size));
    ASSERT_EQ(60u, size);
    EXPECT_EQ(0, std::memcmp(font, data, 60));
    // The block was allocated for the caller, who must release it with delete[].
    delete[] data;
}

TEST_F(ProfileTest, ReadsValuesOthersWrote)
{
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, NULL, REG_OPTION_NON_VOLATILE,
                                             KEY_WRITE, NULL, &hKey, NULL));
    const DWORD value = 1234;
    RegSetValueExA(hKey, "UseODBCDrivers", 0, REG_DWORD, (const BYTE*)&value, sizeof value);
    // Two bytes are fewer than a number needs: read low byte first, 01 02 gives 0x0201, and the
    // upper half must be zero.
    const BYTE shortValue[2] = {0x01, 0x02};
    RegSetValueExA(hKey, "Short", 0, REG_BINARY, shortValue, sizeof shortValue);
    RegCloseKey(hKey);

    EXPECT_EQ(1234u, m_app.GetProfileInt("settings", "useodbcdrivers", 0)); // names ignore case
    EXPECT_EQ(0x0201u, m_app.GetProfileInt("Settings", "Short", 0)); // no stray bytes
}

TEST(ProfileWithoutRegistryKeyTest, GivesDefaultsAndWritesNothing)
{
    // SetRegistryKey is not called, so there is no key to open: reads fall back to the default and
    // writes report failure.
    CWinApp app("Plain");
    EXPECT_EQ(nullptr, app.GetAppRegistryKey());
    EXPECT_EQ(5u, app.GetProfileInt("Settings", "X", 5));
    EXPECT_FALSE(app.WriteProfileInt("Settings", "X", 1));
    EXPECT_STREQ("d", app.GetProfileString("Settings", "X", "d"));
}

TEST(AppStartupTest, NamesComeFromTheProgram)
{
    CWinApp app;
    ASSERT_TRUE(AfxWinInit(GetModuleHandleA(NULL), NULL, (LPSTR) "", 1));
    EXPECT_EQ(GetModuleHandleA(NULL), app.m_hInstance);
    // The expected names are those of the test program, so renaming its executable means changing
    // them here.
    EXPECT_STREQ("afx_coll_tests", app.m_pszExeName);
    EXPECT_STREQ("afx_coll_tests", app.m_pszAppName);
    EXPECT_STREQ("afx_coll_tests.INI", app.m_pszProfileName);
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetInstanceHandle());
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetResourceHandle());
}

} // namespace
