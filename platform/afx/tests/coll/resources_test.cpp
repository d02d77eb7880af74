// String tables and the resource chain: the program first, then the
// libraries in the order they joined.
#include "afx/cstring.h"
#include "afx/resources.h"

#include "win/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The shift keeps the low 16 bits clear and the handles distinct: module 1 becomes 0x10000, module
// 2 becomes 0x20000.
HINSTANCE FakeModule(ULONG_PTR n)
{
    return reinterpret_cast<HINSTANCE>(n << 16);
}

const HINSTANCE kProgram = FakeModule(1);
const HINSTANCE kLibrary = FakeModule(2);
const HINSTANCE kLateLibrary = FakeModule(3);

const ResourceString kProgramStrings[] = {
    {1, "program one"},
    {3, "only in the program"},
};
const ResourceString kLibraryStrings[] = {
    {1, "library one"},
    {2, "only in the library"},
    {5, "first library five"},
    {40, "aé"},
};
const ResourceString kLateLibraryStrings[] = {
    {5, "late library five"},
    {6, "late library six"},
};

class ResourceChainTest : public testing::Test {
protected:
    void SetUp() override
    {
        AfxRegisterStringTable(kProgram, kProgramStrings, std::size(kProgramStrings));
        AfxRegisterStringTable(kLibrary, kLibraryStrings, std::size(kLibraryStrings));
        AfxRegisterStringTable(kLateLibrary, kLateLibraryStrings, std::size(kLateLibraryStrings));
        // The tables alone make no text reachable through AfxLoadString. The search starts at the
        // resource handle and goes on through the libraries in the order added here.
        AfxSetResourceHandle(kProgram);
        AfxAddModuleToResourceChain(kLibrary);
        AfxAddModuleToResourceChain(kLateLibrary);
    }
    void TearDown() override
    {
        // Some tests have taken a library out already, so removing it a second time must do no
        // harm.
        AfxRemoveModuleFromResourceChain(kLibrary);
        AfxRemoveModuleFromResourceChain(kLateLibrary);
        AfxSetResourceHandle(NULL);
        for (HINSTANCE module : {kProgram, kLibrary, kLateLibrary})
            AfxUnregisterStringTable(module);
        // Undoes the switch to code page 1252 that one of the tests makes, as the setting holds
        // for the whole process.
        SetProcessAnsiCodePage(CP_UTF8);
    }

    static std::string Load(UINT id)
    {
        char buffer[256];
        const int n = AfxLoadString(id, buffer, sizeof buffer);
        // The count leaves out the terminator. The buffer starts uninitialised, so this also
        // requires a terminated empty string when the id is not found.
        EXPECT_EQ((int)std::strlen(buffer), n);
        return buffer;
    }
};

TEST_F(ResourceChainTest, ProgramFirstThenLibrariesInJoiningOrder)
{
    EXPECT_EQ("program one", Load(1));
    EXPECT_EQ("only in the library", Load(2));
    EXPECT_EQ("only in the program", Load(3));
    // Both libraries have id 5, and the one that joined first answers.
    EXPECT_EQ("first library five", Load(5));
    EXPECT_EQ("late library six", Load(6));
    EXPECT_EQ("", Load(4));
    CString text;
    EXPECT_TRUE(text.LoadString(2));
    EXPECT_STREQ("only in the library", text);

    EXPECT_EQ(kLibrary, AfxFindStringResourceHandle(2));
    EXPECT_EQ(nullptr, AfxFindStringResourceHandle(4));
    // String resources are found by block: ids 0-15 are block 1, 32-47 block 3.
    EXPECT_EQ(kProgram, AfxFindResourceHandle(MAKEINTRESOURCEA(1), RT_STRING));
    // The block of a string is id / 16 + 1, so id 40 lies in block 40 / 16 + 1 = 3, which only
    // this library has.
    EXPECT_EQ(kLibrary, AfxFindResourceHandle(MAKEINTRESOURCEA(3), RT_STRING));
    // No module has block 9, and the search then falls back to the program's handle rather than
    // NULL.
    EXPECT_EQ(kProgram, AfxFindResourceHandle(MAKEINTRESOURCEA(9), RT_STRING));

    // The library's table stays registered, but off the chain it is no longer searched: id 2
    // disappears and id 5 now comes from the later library.
    AfxRemoveModuleFromResourceChain(kLibrary);
    EXPECT_EQ("", Load(2));
    EXPECT_EQ("late library five", Load(5));
}

TEST_F(ResourceChainTest, ExtensionModulesJoinAndLeave)
{
    // Both libraries leave first, so that id 2 can be found again only through the extension
    // module.
    AfxRemoveModuleFromResourceChain(kLibrary);
    AfxRemoveModuleFromResourceChain(kLateLibrary);
    ASSERT_EQ("", Load(2));

    AFX_EXTENSION_MODULE extension = {FALSE, NULL, NULL};
    ASSERT_TRUE(AfxInitExtensionModule(extension, kLibrary));
    // The constructor puts the module on the resource chain. The object is not deleted here,
    // because AfxTermExtensionModule does that and so takes the module off the chain again.
    new CDynLinkLibrary(extension);
    EXPECT_EQ("only in the library", Load(2));
    AfxTermExtensionModule(extension);
    EXPECT_EQ("", Load(2));
}

TEST_F(ResourceChainTest, LoadStringCopiesWholeCharactersAndTerminates)
{
    struct Case {
        int bufferSize;
        int expectedCount;
        const char* expectedText;
    };
    const Case cases[] = {
        {40, 11, "program one"}, {12, 11, "program one"}, {11, 10, "program on"}, {2, 1, "p"}, {1, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // Filling the buffer first makes a missing terminator show up in the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        // The size includes the terminator: "program one" has 11 characters and fits whole into 12
        // bytes, 11 bytes hold 10 of them, and a single byte holds only the terminator.
        EXPECT_EQ(c.expectedCount, LoadStringA(kProgram, 1, buffer, c.bufferSize)) << c.bufferSize;
        EXPECT_STREQ(c.expectedText, buffer) << c.bufferSize;
    }

    char buffer[8] = "xxxxxxx";
    // LoadStringA looks only in the module it is given and does not follow the chain, so the
    // library's id 2 is not found through the program.
    EXPECT_EQ(0, LoadStringA(kProgram, 2, buffer, sizeof buffer)); // not in this module
    EXPECT_EQ(0, LoadStringA(FakeModule(9), 1, buffer, sizeof buffer));

    // "aé" is three bytes in UTF-8: a three-byte buffer holds only the "a".
    EXPECT_EQ(1, LoadStringA(kLibrary, 40, buffer, 3));
    EXPECT_STREQ("a", buffer);
    // One byte for "a", two for the accented letter and one for the terminator need exactly four.
    EXPECT_EQ(3, LoadStringA(kLibrary, 40, buffer, 4));
    EXPECT_STREQ("a\xC3\xA9", buffer);
    // In code page 1252 the accented letter is a single byte, so the text now fits the three-byte
    // buffer that was too small before.
    ASSERT_TRUE(SetProcessAnsiCodePage(1252));
    EXPECT_EQ(2, LoadStringA(kLibrary, 40, buffer, 3));
    EXPECT_STREQ("a\xE9", buffer);
}

TEST_F(ResourceChainTest, LoadStringWGivesUtf16)
{
    WCHAR buffer[8];
    EXPECT_EQ(2, LoadStringW(kLibrary, 40, buffer, 8));
    EXPECT_EQ(std::u16string(u"a\u00E9"), std::u16string(buffer));
    // Size and count are in 16-bit units: five units hold four characters and the terminator.
    EXPECT_EQ(4, LoadStringW(kProgram, 1, buffer, 5));
    EXPECT_EQ(std::u16string(u"prog"), std::u16string(buffer));

    // A zero size hands out the resource text itself.
    const WCHAR* text = NULL;
    // With size 0 the buffer argument is taken as the address of a pointer, which receives the
    // start of the text. That text need not end in a null, so the next line passes the returned
    // length along.
    EXPECT_EQ(11, LoadStringW(kProgram, 1, reinterpret_cast<LPWSTR>(&text), 0));
    EXPECT_EQ(std::u16string(u"program one"), std::u16string(text, 11));
}

TEST(ThisModuleTest, TheProgramRegistersUnderItsOwnHandle)
{
    // Generated code registers "this binary"; with no resource handle set,
    // the program's module is searched first.
    ASSERT_EQ(GetModuleHandleA(NULL), AfxThisModule());
    const ResourceString strings[] = {{7001, "from the test program"}};
    AfxRegisterStringTable(AfxThisModule(), strings, 1);
    char buffer[64];
    // The 21 characters are found without AfxSetResourceHandle having been called in this test.
    EXPECT_EQ(21, AfxLoadString(7001, buffer, sizeof buffer));
    EXPECT_STREQ("from the test program", buffer);
    // The table is a local array, so it must be unregistered before the test returns.
    AfxUnregisterStringTable(AfxThisModule());
}

} // namespace
