/*
 * Exercises the ANSI and wide registry calls on keys, values, enumeration, access rights, deletion
 * and error codes. Data is often written through one form and read through the other, so that the
 * text conversion between them is checked too. Narrow literals hold UTF-8 bytes, except in the
 * test that switches the process code page to 1252 and back. Size variables work both ways: they
 * carry a capacity into a call and come back with the amount, so they are set again before a
 * buffer is reused.
 */
#include "registry_fixture.h"

#include "win/codepage.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD Dword(DWORD n)
{
    return n;
}

// Returns the status instead of asserting on it, so tests can also expect a failure such as
// ERROR_ACCESS_DENIED. A null name writes the key's default value.
LONG SetDword(HKEY key, const char* name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Stores the terminator along with the text, so "abcdefgh" becomes a value of 9 bytes. The size
// checks in the tests count on that extra byte.
LONG SetText(HKEY key, const char* name, const char* text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(strlen(text) + 1));
}

// Turns a failed read into text such as "<error 2>", so that a failed comparison shows the status.
// The buffer holds up to 255 bytes of text and the terminator.
std::string ReadText(HKEY key, const char* name)
{
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (status != ERROR_SUCCESS)
        return "<error " + std::to_string(status) + ">";
    // The size includes the terminator, which is cut off here. A value of no bytes gives an empty
    // string, where size - 1 would wrap around to a huge length.
    return std::string(buffer, size ? size - 1 : 0);
}

} // namespace

TEST_F(RegistryTest, CreateReportsNewThenExistingAndOpenFindsTheKey)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Zef Edit\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Creating a key that exists succeeds and opens it, so only the disposition tells the two
    // outcomes apart.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Zef Edit\\Settings", 0, nullptr, 0, KEY_READ,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Zef Edit\\Settings\\", 0, KEY_READ, &key),
              ERROR_SUCCESS)
        << "a trailing backslash is accepted";
    RegCloseKey(key);
    // A junk handle goes in, so the null found afterwards proves that a failed open clears the
    // output.
    key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryTest, QueryValueSizesAndShortBuffers)
{
    HKEY key = Create("Software\\Zef\\Zef Edit\\Settings");
    ASSERT_EQ(SetDword(key, "MTPenalty", 25), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "TM1", "c:\\memories\\main.mdb"), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // A null data pointer asks for the type and size alone. The path has 20 characters, which
    // makes 21 bytes with the terminator.
    ASSERT_EQ(RegQueryValueExA(key, "TM1", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 21u) << "text sizes include the terminator";

    char small[4];
    // Four bytes cannot hold the 21 of the value. The call fails but still sets the size, so a
    // caller can allocate that much and try again.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "TM1", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 21u) << "the size needed is written back";
    EXPECT_EQ(ReadText(key, "tm1"), "c:\\memories\\main.mdb");

    DWORD value = 0;
    size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key, "MTPenalty", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, Dword(25));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A data buffer without a size is refused, because the call could not know how much fits.
    EXPECT_EQ(RegQueryValueExA(key, "TM1", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
              ERROR_INVALID_PARAMETER);

    ASSERT_EQ(RegDeleteValueA(key, "TM1"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "TM1", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "TM1"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirCase)
{
    HKEY key = Create("Software\\Zef\\Zef Edit");
    ASSERT_EQ(SetDword(key, "WindowPlacement", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "WINDOWPLACEMENT", 2), ERROR_SUCCESS) << "same value, other case";
    RegCloseKey(key);

    HKEY same = nullptr;
    // Every part of the path differs in case from the key created above, and must still lead to
    // it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\zef\\zEF eDIT", 0, KEY_READ, &same), ERROR_SUCCESS);
    char name[64];
    DWORD length = sizeof name;
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(RegEnumValueA(same, 0, name, &length, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "WindowPlacement") << "the first spelling stays";
    EXPECT_EQ(value, Dword(2));
    length = sizeof name;
    // Index 1 is already past the end: the second write replaced the first value and did not add
    // another.
    EXPECT_EQ(RegEnumValueA(same, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(same);

    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_READ, &software), ERROR_SUCCESS);
    length = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(software, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Zef") << "after Classes, which is always there";
    RegCloseKey(software);

    // Non-ASCII names fold too.
    HKEY accented = Create("Software\\\xc3\x89tudes");
    RegCloseKey(accented);
    // The capital U+00C9 and the small U+00E9 are C3 89 and C3 A9 in UTF-8, so folding only the
    // ASCII letters would miss this key.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\xc3\xa9TUDES", 0, KEY_READ, &accented), ERROR_SUCCESS);
    RegCloseKey(accented);
}

TEST_F(RegistryTest, StringDataConvertsBetweenAnsiAndWide)
{
    HKEY key = Create("Software\\Zef\\Texts");
    // The literal is split before the last letter because "e" is a hex digit and would otherwise
    // become part of the \x9f escape.
    ASSERT_EQ(SetText(key, "Greeting", "Gr\xc3\xbc\xc3\x9f" "e"), ERROR_SUCCESS);
    WCHAR wide[32] = {};
    DWORD size = sizeof wide;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"greeting", nullptr, &type, reinterpret_cast<BYTE*>(wide), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(wide), u"Gr\u00fc\u00dfe");
    EXPECT_EQ(size, 12u) << "five characters and the terminator, in UTF-16";

    // The literal's own terminator serves as the empty string that closes the list, so sizeof
    // passes 13 units, 26 bytes, with both final nulls.
    const char16_t multi[] = u"eins\0zwei\0\u00e9\0";
    ASSERT_EQ(RegSetValueExW(key, u"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
              ERROR_SUCCESS);
    char narrow[32];
    size = sizeof narrow;
    ASSERT_EQ(RegQueryValueExA(key, "List", nullptr, &type, reinterpret_cast<BYTE*>(narrow), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    // The length is given because a string built from the bare literal would stop at the first
    // null. The 13 units become 14 bytes, as U+00E9 takes two in UTF-8.
    EXPECT_EQ(std::string(narrow, size), std::string("eins\0zwei\0\xc3\xa9\0\0", 14));

    // Binary data passes through untouched in both forms.
    const BYTE blob[] = {0xC3, 0x00, 0xFF};
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    BYTE back[8];
    size = sizeof back;
    ASSERT_EQ(RegQueryValueExW(key, u"Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(back, blob, 3), 0);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AnsiCallsFollowTheProcessCodePage)
{
    // The switch must come before the key is created, because the names and text below are single
    // 1252 bytes: \xf6, \xdf and \xfc stand for U+00F6, U+00DF and U+00FC.
    ASSERT_TRUE(SetProcessAnsiCodePage(1252));
    HKEY key = Create("Software\\Zef\\K\xf6ln");
    const LONG status = SetText(key, "Stra\xdf" "e", "\xfc");
    RegCloseKey(key);
    // The code page belongs to the whole process, so it is put back before the status is asserted.
    // A failure there leaves the test at once and would carry 1252 into later tests.
    ASSERT_TRUE(SetProcessAnsiCodePage(CP_UTF8));
    ASSERT_EQ(status, ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Zef\\K\u00f6ln", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR text[8];
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueExW(key, u"Stra\u00dfe", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"\u00fc");
    EXPECT_EQ(ReadText(key, "Stra\xc3\x9f" "e"), "\xc3\xbc") << "read back in UTF-8, the code page now in force";
    RegCloseKey(key);
}

TEST_F(RegistryTest, ReadOnlyHandleRefusesChanges)
{
    // Creating the child also creates "Locked" above it, which is the key opened next.
    RegCloseKey(Create("Software\\Zef\\Locked\\Child"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Locked", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, "x", 1), ERROR_ACCESS_DENIED);
    // No value "x" exists here, yet the answer is not ERROR_FILE_NOT_FOUND: the rights of the
    // handle are checked before the name is looked up.
    EXPECT_EQ(RegDeleteValueA(key, "x"), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(key, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS)
        << "an existing subkey only opens";
    EXPECT_EQ(SetDword(sub, "x", 1), ERROR_SUCCESS) << "the new handle has the rights it asked for";
    RegCloseKey(sub);
    RegCloseKey(key);

    // The right to set values does not include reading them. "x" was written to "Child" and not to
    // this key, so the refusal again comes before the lookup.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Locked", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteKeyRefusesKeysWithSubkeys)
{
    RegCloseKey(Create("Software\\Zef\\Tree\\Leaf"));
    HKEY tree = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Tree", 0, KEY_ALL_ACCESS, &tree), ERROR_SUCCESS);

    // The key still has "Leaf" below it. Deletion is not recursive, so a tree has to be removed
    // from its leaves upwards.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zef\\Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(tree, "leaf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(tree, "Leaf"), ERROR_FILE_NOT_FOUND);
    // The key can now go although the handle "tree" is still open on it. That handle can no longer
    // write, but it must still be closed.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zef\\Tree"), ERROR_SUCCESS);

    EXPECT_EQ(SetDword(tree, "x", 1), ERROR_KEY_DELETED) << "a handle to a deleted key";
    EXPECT_EQ(RegCloseKey(tree), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED) << "roots stay";
}

TEST_F(RegistryTest, EnumerationOrderAndShortBuffers)
{
    HKEY key = Create("Software\\Zef\\Enum");
    // The names are created out of order and in mixed case, so the sorted result below cannot come
    // from the order of creation.
    for (const char* sub : {"beta", "Alpha", "gamma", "ALPHA2"})
        RegCloseKey(Create(sub, key));
    for (const char* value : {"z", "a", "m"})
        SetDword(key, value, 0);

    std::vector<std::string> keys;
    char name[16];
    for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        keys.push_back(name);
    // Plain byte order would put "ALPHA2" first, since "L" sorts before "l". Ignoring case,
    // "Alpha" is a prefix of it and comes first.
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"})) << "alphabetical, case ignored";

    std::vector<std::string> values;
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        values.push_back(name);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"z", "a", "m"})) << "in the order they were created";

    // The capacity counts the terminator but the result does not: "Alpha" needs 5 + 1 = 6 going
    // in, and 5 comes back. It therefore has to be set to 6 again for the next call.
    DWORD length = 6;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 5u) << "the length without the terminator";
    length = 6;
    EXPECT_EQ(RegEnumKeyExA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA)
        << "ALPHA2 needs six characters and the terminator";
    // The four subkeys have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(RegEnumKeyA(key, 4, name, sizeof name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueryInfoKeyReportsCountsAndLongestNames)
{
    HKEY key = Create("Software\\Zef\\Info");
    RegCloseKey(Create("short", key));
    RegCloseKey(Create("\xc3\xa9l\xc3\xa8ve", key)); // 5 characters, 7 bytes
    SetText(key, "Name", "abcdefgh");
    SetDword(key, "LongerName", 1);

    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                               &maxValueName, &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // The accented name has two letters of two bytes and three of one, 7 in all, which beats the 5
    // of "short". The W form below counts characters, and there both names have 5.
    EXPECT_EQ(maxSubKey, 7u) << "A form counts bytes of 8-bit text";
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxValueName, 10u);
    // The longest data is the text, 8 characters and the terminator, against 4 bytes for the
    // DWORD. In UTF-16 the same 9 units take 18 bytes.
    EXPECT_EQ(maxValue, 9u);

    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSubKey, nullptr, nullptr, nullptr,
                               &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(maxSubKey, 5u);
    EXPECT_EQ(maxValue, 18u) << "W form: UTF-16 text";
    RegCloseKey(key);
}

TEST_F(RegistryTest, ClassesRootIsTheUsersClassesKey)
{
    HKEY progId = Create("K63TMObj.K63TMObj.1", HKEY_CLASSES_ROOT);
    // Creates the subkey "CLSID" and sets its default value. The length passed is 0, yet the whole
    // text reads back below, so the terminator decides where it ends.
    ASSERT_EQ(RegSetValueA(progId, "CLSID", REG_SZ, "{12345678-1234-1234-1234-123456789ABC}", 0), ERROR_SUCCESS);
    RegCloseKey(progId);

    char clsid[64];
    LONG size = sizeof clsid;
    ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\K63TMObj.K63TMObj.1\\CLSID", clsid, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(clsid, "{12345678-1234-1234-1234-123456789ABC}");
    // The braces, digits and hyphens make 38 characters, and the terminator is counted as well.
    EXPECT_EQ(size, 39);

    // "CLSID" has to go first, because a key that has subkeys cannot be deleted. Each deletion
    // uses a different root, and both act on the same keys.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Classes\\K63TMObj.K63TMObj.1\\CLSID"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "K63TMObj.K63TMObj.1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Classes"), ERROR_ACCESS_DENIED)
        << "the home of HKEY_CLASSES_ROOT stays";
    HKEY root = nullptr;
    // A null subkey opens the root itself, and the handle that comes back is the predefined one.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &root), ERROR_SUCCESS);
    EXPECT_EQ(root, HKEY_CLASSES_ROOT);
}

TEST_F(RegistryTest, DefaultValueCalls)
{
    char text[32];
    LONG size = sizeof text;
    RegCloseKey(Create("Software\\Zef\\Empty"));
    ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "Software\\Zef\\Empty", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "") << "a key without a default value reads as empty text";
    // Empty text still counts its terminator.
    EXPECT_EQ(size, 1);

    // The call creates the missing keys along the path before it sets the default value of the
    // last one.
    ASSERT_EQ(RegSetValueA(HKEY_CURRENT_USER, "Software\\Zef\\Made\\By\\SetValue", REG_SZ, "text", 0),
              ERROR_SUCCESS);
    WCHAR wide[32];
    size = sizeof wide;
    ASSERT_EQ(RegQueryValueW(HKEY_CURRENT_USER, u"Software\\Zef\\Made\\By\\SetValue", wide, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(wide), u"text");
    // This size is in bytes in the W form too: four characters and the terminator in UTF-16. The A
    // form below reports 5 for the same text.
    EXPECT_EQ(size, 10);
    size = 2;
    EXPECT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "Software\\Zef\\Made\\By\\SetValue", text, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5);

    // This older call sets text only, so a type other than REG_SZ is refused.
    EXPECT_EQ(RegSetValueA(HKEY_CURRENT_USER, "Software\\Zef", REG_DWORD, "x", 0), ERROR_INVALID_PARAMETER);
    HKEY key = Create("Software\\Zef\\Typed");
    // The null name puts a number into the default value. RegQueryValueA has no way to return a
    // type, so it reports data that is not text as invalid.
    SetDword(key, nullptr, 7);
    size = sizeof text;
    EXPECT_EQ(RegQueryValueA(key, nullptr, text, &size), ERROR_INVALID_DATA);
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndPaths)
{
    HKEY key = Create("Software\\Zef\\Handles");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle has to be recognised as such by every call that is given it, including a
    // second close.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "closed twice";
    EXPECT_EQ(SetDword(key, "x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    HKEY out = nullptr;
    // An empty part in a path, at its start or between two backslashes, makes the path bad. A line
    // break inside a name is reported as a bad parameter instead.
    const struct {
        const char* path;
        LONG expected;
    } paths[] = {
        {"\\Software", ERROR_BAD_PATHNAME},
        {"Software\\\\Zef", ERROR_BAD_PATHNAME},
        {"Software\\Line\nBreak", ERROR_INVALID_PARAMETER},
    };
    for (const auto& p : paths) {
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, p.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
                  p.expected)
            << p.path;
    }
    // A key name may have up to 255 characters, so 256 is the first length refused and 255 must
    // still work.
    const std::string tooLong(256, 'k');
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, tooLong.c_str(), &out), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, std::string(255, 'k').c_str(), &out), ERROR_SUCCESS);
    RegCloseKey(out);
}

// An empty value has no bytes: reading it copies nothing (from nowhere).
TEST_F(RegistryTest, EmptyValuesReadBackEmpty)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Empty", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // A null data pointer is accepted together with a length of zero, for binary data and for
    // text.
    ASSERT_EQ(RegSetValueExA(key, "Nothing", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Blank", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);

    BYTE data[8] = {1};
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "Nothing", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    for (DWORD i = 0; i < 2; ++i) {
        char name[32];
        DWORD length = sizeof name;
        // The call before left 0 here, so without this line the next value would be read with no
        // capacity.
        size = sizeof data;
        EXPECT_EQ(RegEnumValueA(key, i, name, &length, nullptr, nullptr, data, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, 0u) << name;
    }
    WCHAR text[8];
    size = sizeof text;
    EXPECT_EQ(RegQueryValueExW(key, u"Blank", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    RegCloseKey(key);
}
