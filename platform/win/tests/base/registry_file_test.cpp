/*
 * Checks how the registry calls keep keys and values in a text file of the Windows export format,
 * and how they read that file back. The fixture points the calls at a file per test. A test either
 * writes through the calls and looks at the text, or replaces the text and queries it through the
 * calls. Tests that need proof that data reached the disk write first, then switch to a copy of
 * the file under another path and read there, so the order of those steps matters. The last test
 * drops the fixture's path and checks where the file goes by default.
 */
#include "registry_fixture.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the code units as they lie in memory, two bytes for each. Zeros inside the string are
// kept, but no terminator is added: u"ab" gives four bytes, so a caller who wants a terminated
// value must put the zero into the string.
std::vector<BYTE> Utf16Bytes(const std::u16string& text)
{
    std::vector<BYTE> bytes(text.size() * 2);
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

// Succeeds for folders as well as files, which the check on the configuration folder relies on.
bool Exists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST_F(RegistryTest, WritesTheRegistryExportFormat)
{
    HKEY key = Create("Software\\Zef\\Zef Edit\\Settings");
    const DWORD penalty = 25;
    RegSetValueExA(key, "MTPenalty", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&penalty), 4);
    // Holds both characters that need a backslash in the file, the quote and the backslash itself.
    // The size passed below is sizeof, so the terminator is stored too.
    const char tm[] = "c:\\memories\\\"main\".mdb";
    RegSetValueExA(key, "TM1", 0, REG_SZ, reinterpret_cast<const BYTE*>(tm), sizeof tm);
    // A null name addresses the default value, which the file writes as @ without quotes. The 8 is
    // seven letters and the terminator.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("default"), 8);
    const BYTE font[] = {0x01, 0x02, 0xFF};
    RegSetValueExA(key, "DefSourceFont_1033", 0, REG_BINARY, font, sizeof font);
    // Three code units with the terminator make 6 bytes. Expandable text is written as hex(2) with
    // the low byte first: 25,00 then 54,00 then 00,00.
    RegSetValueExW(key, u"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(u"%T"), 6);
    RegCloseKey(key);
    RegCloseKey(Create("SOFTWARE\\Zef", HKEY_LOCAL_MACHINE));

    // Compares the whole file, so order and blank lines count too: parents stand before their
    // subkeys, values stay in the order they were set, and 25 appears as the hexadecimal 00000019.
    // Software\Classes is expected although this test does not create it.
    EXPECT_EQ(FileText(m_file), "Windows Registry Editor Version 5.00\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software]\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Classes]\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Zef]\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Zef\\Zef Edit]\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Zef\\Zef Edit\\Settings]\n"
                                "\"MTPenalty\"=dword:00000019\n"
                                "\"TM1\"=\"c:\\\\memories\\\\\\\"main\\\".mdb\"\n"
                                "@=\"default\"\n"
                                "\"DefSourceFont_1033\"=hex:01,02,ff\n"
                                "\"Path\"=hex(2):25,00,54,00,00,00\n"
                                "\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
                                "\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zef]\n"
                                "\n");
}

TEST_F(RegistryTest, EveryValueSurvivesTheFileExactly)
{
    // 200 bytes take far more than one line of hex digits, so the writer has to break the value
    // up. The products wrap at 256: index 37 gives 259, stored as 3.
    std::vector<BYTE> longBlob(200);
    for (size_t i = 0; i < longBlob.size(); ++i)
        longBlob[i] = static_cast<BYTE>(i * 7);
    // Data is given as raw bytes, so that sizes which do not suit the type, such as three bytes of
    // text or of a dword, can be asked for and must come back unchanged. The explicit lengths keep
    // the zeros: 9 for "one", "two" and their terminators plus the final one. The order of the
    // rows matters, as the loop below enumerates by the same index.
    const struct {
        std::u16string name;
        DWORD type;
        std::vector<BYTE> data;
    } values[] = {
        {u"plain", REG_SZ, Utf16Bytes(std::u16string(u"text \\ \"quoted\" \U0001F600 \u00e9") + u'\0')},
        {u"", REG_SZ, Utf16Bytes(std::u16string(u"default\0", 8))},
        {u"line break", REG_SZ, Utf16Bytes(std::u16string(u"a\r\nb\0", 5))},
        {u"no terminator", REG_SZ, Utf16Bytes(u"ab")},
        {u"odd length", REG_SZ, {0x61, 0x00, 0x62}},
        {u"empty text", REG_SZ, {}},
        {u"lone surrogate", REG_SZ, Utf16Bytes(std::u16string(u"x\xD800y\0", 4))},
        {u"expand", REG_EXPAND_SZ, Utf16Bytes(std::u16string(u"%TEMP%\\x\0", 9))},
        {u"multi", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"one\0two\0\0", 9))},
        {u"dword", REG_DWORD, {0x1a, 0x00, 0x00, 0x80}},
        {u"short dword", REG_DWORD, {0x01, 0x02, 0x03}},
        {u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"empty binary", REG_BINARY, {}},
        {u"long binary", REG_BINARY, longBlob},
        {u"none", REG_NONE, {0xAB}},
        {u"odd type", 0x12345, {0x00}},
        {u"name \"with\" \\ = [brackets] \u00fc", REG_DWORD, {1, 0, 0, 0}},
    };
    HKEY key = nullptr;
    // Brackets, an equals sign and a lone surrogate in the key's own name must not confuse the
    // parsing of its section line.
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Odd [key] = \u00e4\\x\xDC00y", &key), ERROR_SUCCESS);
    for (const auto& v : values) {
        ASSERT_EQ(RegSetValueExW(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);

    // The limit is in bytes, not characters, and covers names and section lines as well as the hex
    // data.
    for (const auto& line : [&] {
             std::vector<std::string> lines;
             std::string text = FileText(m_file);
             for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                 lines.push_back(text.substr(start, end - start));
             return lines;
         }())
        EXPECT_LE(line.size(), 80u) << line;

    // From here the values come from a file the calls have not used before. The key is opened in
    // the other letter case, with the umlaut changed too, so the lookup has to ignore case beyond
    // ASCII.
    SwitchToCopy();
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\ODD [KEY] = \u00c4\\X\xDC00Y", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (DWORD i = 0; i < std::size(values); ++i) {
        const auto& v = values[i];
        // The buffers must hold the longest name and the 200-byte value. Both lengths are set anew
        // for each index because the call overwrites the capacity with the length it found.
        WCHAR name[64];
        DWORD nameLength = 64;
        DWORD type = 0;
        BYTE data[256];
        DWORD size = sizeof data;
        ASSERT_EQ(RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size), ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name, nameLength), v.name);
        EXPECT_EQ(type, v.type) << i;
        EXPECT_EQ(std::vector<BYTE>(data, data + size), v.data) << i;
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, ChangesOfAnotherProgramAreSeenThroughOpenHandles)
{
    HKEY key = Create("Software\\Zef\\Shared");
    // The handle stays open while the file is exchanged beneath it, so the query has to notice the
    // new file and find the key again by its path.
    ReplaceFile("Windows Registry Editor Version 5.00\n\n"
                "[HKEY_CURRENT_USER\\Software\\Zef\\Shared]\n"
                "\"FromOther\"=dword:00000007\n");
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key, "FromOther", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);

    // This text no longer has the Shared section. The open handle must then report a deleted key,
    // which differs from the missing value of a key that still exists.
    ReplaceFile("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Zef]\n");
    EXPECT_EQ(RegQueryValueExA(key, "FromOther", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedLinesAreSkippedAndTheFileIsKeptBeforeItIsReplaced)
{
    // Damage of several kinds lies between good entries: a value before the first section, bad hex
    // digits, an unclosed string, plain garbage and an unknown root. Lost stands below the unknown
    // root and must not slip into the Zef section read before it.
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n"
                                "\"Orphan\"=dword:00000001\n"
                                "[HKEY_CURRENT_USER\\Software\\Zef]\n"
                                "\"Good\"=dword:00000002\n"
                                "\"BadHex\"=hex:zz,01\n"
                                "\"Unclosed\"=\"text\n"
                                "garbage line \x01\x02\n"
                                "[HKEY_NOWHERE\\X]\n"
                                "\"Lost\"=dword:00000003\n"
                                "[HKEY_CURRENT_USER\\Software\\Zef\\After]\n"
                                "\"AlsoGood\"=\"yes\"\n";
    ReplaceFile(damaged);
    DWORD value = 0;
    EXPECT_EQ(ReadDword("Software\\Zef", "Good", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(ReadDword("Software\\Zef", "BadHex", value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadDword("Software\\Zef", "Lost", value), ERROR_FILE_NOT_FOUND);
    // "yes" and its terminator are exactly four bytes, so this text fits the DWORD that ReadDword
    // offers and the call succeeds. Only the status counts here; the number is meaningless.
    EXPECT_EQ(ReadDword("Software\\Zef\\After", "AlsoGood", value), ERROR_SUCCESS);

    // The first write replaces the damaged text with what could be parsed, so the old bytes have
    // to be set aside before that.
    ASSERT_EQ(WriteDword("Software\\Zef", "New", 4), ERROR_SUCCESS);
    EXPECT_EQ(FileText(m_file + ".bad"), damaged) << "the damaged file is kept";
    EXPECT_EQ(FileText(m_file).find("garbage"), std::string::npos);

    ASSERT_EQ(WriteDword("Software\\Zef", "Newer", 5), ERROR_SUCCESS);
    EXPECT_EQ(FileText(m_file + ".bad"), damaged) << "a clean file does not replace the kept copy";
    SwitchToCopy();
    EXPECT_EQ(ReadDword("Software\\Zef", "New", value), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword("Software\\Zef", "Good", value), ERROR_SUCCESS);
}

TEST_F(RegistryTest, UnreadableFileReadsAsEmptyAndIsKept)
{
    std::string garbage(4096, '\0');
    // A fixed formula gives the same bytes on each run, so a failure can be repeated. Index 8
    // gives 1048 ^ 1 = 1049, stored as 0x19.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131) ^ (i >> 3));
    ReplaceFile(garbage);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(WriteDword("Software\\Zef", "Fresh", 1), ERROR_SUCCESS);
    EXPECT_EQ(FileText(m_file + ".bad"), garbage);
    DWORD value = 0;
    SwitchToCopy();
    EXPECT_EQ(ReadDword("Software\\Zef", "Fresh", value), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ReadsUtf16ExportsAndClassesRootSections)
{
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n"
                                u"[HKEY_CURRENT_USER\\Software\\Zef]\r\n"
                                u"\"Name\"=\"Wert \u00fc\"\r\n"
                                u"\"Blob\"=hex:01,02,\\\r\n"
                                u"  03,04\r\n"
                                u"\r\n"
                                u"[HKEY_CLASSES_ROOT\\.duv]\r\n"
                                u"@=\"K63Subst.Document\"\r\n";
    // The byte order mark FF FE announces UTF-16 with the low byte first, and the loop writes the
    // units that way: U+00FC becomes FC 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    ReplaceFile(bytes);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Zef", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR name[16];
    DWORD size = sizeof name;
    ASSERT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Wert \u00fc");
    // Larger than the four bytes expected, so surplus bytes from a wrong join would show up in the
    // size.
    BYTE blob[8];
    size = sizeof blob;
    ASSERT_EQ(RegQueryValueExW(key, u"Blob", nullptr, nullptr, blob, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(blob, blob + size), (std::vector<BYTE>{1, 2, 3, 4})) << "continued hex lines join";
    RegCloseKey(key);

    char document[32];
    LONG length = sizeof document;
    // Reads the default value of the subkey straight from the root, without opening a handle.
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".duv", document, &length), ERROR_SUCCESS);
    EXPECT_STREQ(document, "K63Subst.Document");
}

TEST_F(RegistryTest, DefaultLocationFollowsTheConfigurationFolder)
{
    const std::string xdg = m_folder + "/xdg-config";
    const std::string home = m_folder + "/home";
    const char* savedHome = std::getenv("HOME");
    // The values are copied because a later setenv or unsetenv may invalidate the pointers from
    // getenv.
    const std::string oldHome = savedHome ? savedHome : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string oldConfig = savedConfig ? savedConfig : "";
    // SetUp has set this variable, and it has to go before the default location can come into
    // play.
    unsetenv("K63_REGISTRY_FILE");
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);

    DWORD value = 0;
    EXPECT_EQ(ReadDword("Software\\Zef", "x", value), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Exists(xdg)) << "reading creates no folder";
    ASSERT_EQ(WriteDword("Software\\Zef", "x", 1), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(xdg + "/k63/registry.reg"));

    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
    ASSERT_EQ(WriteDword("Software\\Zef", "y", 1), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(home + "/.config/k63/registry.reg"));
    // The value written under the first folder is not found, so the location must be worked out
    // again after the environment changes and not kept from the first use.
    EXPECT_EQ(ReadDword("Software\\Zef", "x", value), ERROR_FILE_NOT_FOUND) << "another file, another tree";

    setenv("HOME", oldHome.c_str(), 1);
    // If the variable was not set before, nothing is left to do, since it was removed above.
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    UseFile(m_file);
}
