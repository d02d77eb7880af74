// The common routines: file-name parts, replacement and message formatting
// as tables of cases, and replacing a file as a caller sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "common/cls_common.h"
#include "afx/msgbox_capture.h"
#include "com/ole_exceptions.h"
#include "runtime/zef_collection.h"
#include "runtime/zef_profile.h"
#include "waiting_program.h"
#include "win/registry.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Calls the static routines of clsCommon directly, and others of its members through the dispatch
// interface of a Held object, the way an automation client would. RuntimeError turns a thrown
// dispatch exception into its number, so that a refused argument can be compared like a result; 0
// means that nothing was thrown. The MoveFileTest fixture hands its tests fresh paths and an empty
// error collection, because MoveFile answers in two ways: by its result and by what it adds to
// that collection. The registry tests first write the values that the called member then looks up.
int RuntimeError(const std::function<void()>& call)
{
    try {
        call();
    } catch (COleDispatchException* e) {
        // The number has to be taken out before Delete, which destroys the exception object.
        const int number = e->m_wCode;
        e->Delete();
        return number;
    }
    return 0;
}

TEST(CommonTest, ParseFileNameGivesFolderBaseAndExtension)
{
    // The three parts split at the last separator and at the last dot after it. The folder keeps
    // its trailing separator and the extension loses its dot. In C:\old.dir\file the dot belongs
    // to the folder, so the extension is empty; in .profile everything after the dot is extension
    // and the base is empty.
    struct Case {
        const char16_t* name;
        const char16_t* folder;
        const char16_t* base;
        const char16_t* extension;
    } cases[] = {
        {u"C:\\work\\report.final.doc", u"C:\\work\\", u"report.final", u"doc"},
        {u"C:\\old.dir\\file", u"C:\\old.dir\\", u"file", u""},
        {u"notes", u"", u"notes", u""},
        {u"C:\\", u"C:\\", u"", u""},
        {u".profile", u"", u"", u"profile"},
        {u"/home/t/page.asp", u"/home/t/", u"page", u"asp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clsCommon::ParseFileName(c.name, 0), c.folder) << ToAnsi(c.name);
        EXPECT_EQ(clsCommon::ParseFileName(c.name, 1), c.base) << ToAnsi(c.name);
        EXPECT_EQ(clsCommon::ParseFileName(c.name, 2), c.extension) << ToAnsi(c.name);
        // A part number past 2 gives an empty text and raises nothing.
        EXPECT_EQ(clsCommon::ParseFileName(c.name, 3), u"");
    }
    // A name of 40000 characters raises error 6, although it holds no separator or dot to split
    // at.
    EXPECT_EQ(RuntimeError([] { clsCommon::ParseFileName(ZString(40000, u'a'), 1); }), 6);
}

TEST(CommonTest, SandRReplacesLeftToRightWithoutSearchingWhatItInserted)
{
    EXPECT_EQ(clsCommon::SandR(u"aXbXc", u"X", u"YY"), u"aYYbYYc");
    // Three letters become six because the search goes on behind the inserted text. Searching the
    // insertion again would find a new "a" each time and never end.
    EXPECT_EQ(clsCommon::SandR(u"aaa", u"a", u"aa"), u"aaaaaa");
    EXPECT_EQ(clsCommon::SandR(u"abc", u"X", u"Y"), u"abc");
    // An empty replacement is allowed and deletes what is found; here both matches go and nothing
    // is left.
    EXPECT_EQ(clsCommon::SandR(u"abab", u"ab", u""), u"");
}

TEST(CommonTest, AnEmptySearchTextIsRefusedInsteadOfLoopingForever)
{
    // The refusal depends on the search text alone: the error is 5 whether the replacement is
    // empty or not.
    EXPECT_EQ(RuntimeError([] { clsCommon::SandR(u"abc", u"", u""); }), 5);
    EXPECT_EQ(RuntimeError([] { clsCommon::SandR(u"abc", u"", u"x"); }), 5);
}

TEST(CommonTest, FormatStringFillsSixPlaceholders)
{
    EXPECT_EQ(clsCommon::FormatString(u"Line %1%, Row %2% : %3%", {u"12", u"5", u"T"}), u"Line 12, Row 5 : T");
    // Placeholders without a value are filled with nothing, which leaves the two spaces after
    // "Row".
    EXPECT_EQ(clsCommon::FormatString(u"Line %1%, Row %2% : %3%", {u"12"}), u"Line 12, Row  : ");
    // %7% lies past the sixth placeholder and stays as it is, while a placeholder that occurs
    // twice is filled in both places.
    EXPECT_EQ(clsCommon::FormatString(u"%7% and %1%%1%", {u"x"}), u"%7% and xx");
    // A value naming a later placeholder is filled in its turn.
    EXPECT_EQ(clsCommon::FormatString(u"%1%", {u"%2%", u"b"}), u"b");
}

TEST(CommonTest, AValueHoldingItsOwnPlaceholderIsRefusedInsteadOfLoopingForever)
{
    // Filling %1% with a text that holds %1% leaves one more to fill each time, so the call raises
    // error 5.
    EXPECT_EQ(RuntimeError([] { clsCommon::FormatString(u"<%1%>", {u"%1%"}); }), 5);
}

TEST(CommonTest, FormatStringThroughDispatchTakesAVariableArgumentList)
{
    Held<clsCommon> common;
    Var result;
    // The values follow the format as separate arguments and need not be text: the Long 3 comes
    // out as "3".
    ASSERT_EQ(Call(common.dispatch(), DISPID_COMMON_FORMATSTRING, DISPATCH_METHOD,
                   {Text(u"%1% error(s), %2% fixed"), Long(3), Text(u"x")}, &result),
              S_OK);
    EXPECT_EQ(FromBstr(result.bstrVal), u"3 error(s), x fixed");
}

class MoveFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        from = FreshPath("from.txt");
        to = FreshPath("to.txt");
        // The fixture owns this reference and gives it up in TearDown, so the collection outlasts
        // all the moves of a test.
        errors = new CZefCollection;
    }
    void TearDown() override { errors->Release(); }
    // A result of 0 means that the destination now holds the source's text. It does not mean that
    // the collection is empty, so the tests check both.
    short Move() { return clsCommon::MoveFile(U(from), U(to), errors); }

    std::string from, to;
    CZefCollection* errors;
};

TEST_F(MoveFileTest, ReplacesTheDestinationAndRemovesTheSource)
{
    WriteBytes(from, "new");
    WriteBytes(to, "old");
    EXPECT_EQ(Move(), 0);
    EXPECT_EQ(ReadBytes(to), "new");
    EXPECT_FALSE(Exists(from));
    EXPECT_EQ(errors->Count(), 0);
}

TEST_F(MoveFileTest, AReadOnlyDestinationLosesItsFlagOnceAndIsReplaced)
{
    WriteBytes(from, "new");
    WriteBytes(to, "old");
    MakeReadOnly(to);
    EXPECT_EQ(Move(), 0);
    EXPECT_EQ(ReadBytes(to), "new");
    // The move succeeds and still leaves one entry, which records the refused deletion and the
    // second try.
    ASSERT_EQ(errors->Count(), 1);
    EXPECT_EQ(errors->TextAt(1), u"Error deleting : " + U(to) + u"\r\nTrying to unset read-only flag");
}

TEST_F(MoveFileTest, AMissingSourceKeepsTheDestination)
{
    // The destination holds text before the move, so the test would notice if it were deleted
    // before the source was found to be missing.
    WriteBytes(to, "the client's only copy");
    EXPECT_EQ(Move(), 1);
    EXPECT_EQ(ReadBytes(to), "the client's only copy");
    ASSERT_EQ(errors->Count(), 1);
    EXPECT_EQ(errors->TextAt(1), u"Error copying to : " + U(to) + u"\r\nFile not found");
}

TEST_F(MoveFileTest, TheReplacementKeepsTheDestinationsModeAndLink)
{
    // A file of its own mode keeps it; a new file gets the mode new files get.
    WriteBytes(from, "new");
    WriteBytes(to, "old");
    // chmod is not subject to the umask, so the destination has exactly 0664 before the move.
    chmod(to.c_str(), 0664);
    EXPECT_EQ(Move(), 0);
    struct stat st;
    ASSERT_EQ(stat(to.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);

    const std::string fresh = FreshPath("fresh.txt");
    // The umask belongs to the whole process. Fixing it at 022 makes the expected mode of a new
    // file certain, 0666 without 022 being 0644, and the saved mask is put back right after the
    // move.
    const mode_t mask = umask(022);
    WriteBytes(from, "new");
    EXPECT_EQ(clsCommon::MoveFile(U(from), U(fresh), errors), 0);
    umask(mask);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // A link at the destination stays a link, and the file it leads to is
    // replaced, through a chain of links and a relative one.
    const std::string real = FreshPath("real.txt");
    const std::string middle = FreshPath("middle.lnk");
    WriteBytes(real, "old");
    chmod(real.c_str(), 0640);
    // The link holds just the last part of the path, so it must be resolved from the folder of
    // middle.lnk and not from the current folder.
    ASSERT_EQ(symlink(real.substr(real.rfind('/') + 1).c_str(), middle.c_str()), 0);
    // The earlier move left a file here, and symlink fails when the name is taken.
    std::remove(to.c_str());
    ASSERT_EQ(symlink(middle.c_str(), to.c_str()), 0);
    WriteBytes(from, "through the link");
    EXPECT_EQ(Move(), 0);
    // lstat looks at the link itself; stat would follow it and report the file at the end of the
    // chain.
    ASSERT_EQ(lstat(to.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(middle.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(real), "through the link");
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(errors->Count(), 0);
}

TEST(CommonTest, FileExistsFindsFoldersAndWildcards)
{
    const std::string file = FreshPath("exists.txt");
    WriteBytes(file, "x");
    EXPECT_TRUE(clsCommon::FileExists(U(TestFolder())));
    EXPECT_TRUE(clsCommon::FileExists(U(file)));
    EXPECT_TRUE(clsCommon::FileExists(U(TestFolder() + "/*exists.tx?")));
    EXPECT_FALSE(clsCommon::FileExists(U(TestFolder() + "/nothing-here")));
}

TEST(CommonTest, GetKeyValueReadsTextAndNumbersAndReportsWhatIsMissing)
{
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZefTest", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
              ERROR_SUCCESS);
    // The size of a text value counts its terminating zero, hence 4 for "abc".
    RegSetValueExA(key, "text", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 4);
    const DWORD minusOne = 0xFFFFFFFF;
    RegSetValueExA(key, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minusOne), 4);
    RegCloseKey(key);

    Held<clsCommon> common;
    // The value comes back through an argument: byRef points at keyVal, the member writes the text
    // there, and its own result tells whether the value was found.
    auto get = [&](const char16_t* name, std::u16string& text) {
        Var keyVal;
        keyVal.vt = VT_BSTR;
        // The text starts as "before", so a missing value is seen to empty it and not just to
        // leave it alone.
        keyVal.bstrVal = SysAllocString(u"before");
        VARIANT byRef;
        VariantInit(&byRef);
        byRef.vt = VT_VARIANT | VT_BYREF;
        byRef.pvarVal = &keyVal;
        Var result;
        Call(common.dispatch(), DISPID_COMMON_GETKEYVALUE, DISPATCH_METHOD,
             {Long(static_cast<long>(reinterpret_cast<ULONG_PTR>(HKEY_CURRENT_USER))), Text(u"Software\\ZefTest"),
              Text(name), byRef},
             &result);
        text = FromBstr(keyVal.bstrVal);
        return result.boolVal != 0;
    };
    std::u16string text;
    EXPECT_TRUE(get(u"text", text));
    EXPECT_EQ(text, u"abc");
    EXPECT_TRUE(get(u"number", text));
    // The stored 0xFFFFFFFF is read as a signed 32-bit number.
    EXPECT_EQ(text, u"-1");
    EXPECT_FALSE(get(u"missing", text));
    EXPECT_EQ(text, u"");
}

TEST(CommonTest, IniSettingsWithoutAFileGoToTheLibrarysOwnFile)
{
    Held<clsCommon> common;
    ASSERT_EQ(Call(common.dispatch(), DISPID_COMMON_SETINISETTING, DISPATCH_METHOD,
                   {Text(u"Paths"), Text(u"Last"), Text(u"C:\\work")}),
              S_OK);
    Var value;
    // The section and key are asked for in another case than they were written in and must still
    // be found.
    ASSERT_EQ(Call(common.dispatch(), DISPID_COMMON_GETINISETTING, DISPATCH_METHOD,
                   {Text(u"paths"), Text(u"LAST"), Text(u"none")}, &value),
              S_OK);
    EXPECT_EQ(FromBstr(value.bstrVal), u"C:\\work");
    EXPECT_TRUE(Exists(ZefSystemFolder() + "/Zef Tools.ini"));

    // This file was never written, so the default "none" comes back. Getting C:\work here would
    // mean that the library's own file had been read in spite of the path given.
    const std::string other = FreshPath("other.ini");
    Var missing;
    ASSERT_EQ(Call(common.dispatch(), DISPID_COMMON_GETINISETTING, DISPATCH_METHOD,
                   {Text(u"Paths"), Text(u"Last"), Text(u"none"), Text(U(other))}, &missing),
              S_OK);
    EXPECT_EQ(FromBstr(missing.bstrVal), u"none");
}

// The program runs on after the call and the library may be unloaded
// before it ends; once it ends it must still be waited for, or it stays a
// zombie for the life of the editor.
TEST(CommonTest, TheSystemInformationProgramIsReapedWhenItEnds)
{
    static const char kKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    // Each wait gives up after this time, so a program that never starts or ends fails the test
    // instead of hanging it.
    const auto bound = std::chrono::seconds(30);
    WaitingProgram program(FreshPath("msinfo"));
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL), ERROR_SUCCESS);
    RegSetValueExA(key, "PATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(program.Path().c_str()),
                   static_cast<DWORD>(program.Path().size() + 1));
    RegCloseKey(key);
    // Catches a message box that the call might show when it cannot start the program; an empty
    // list is the sign that it could.
    CMessageBoxCapture boxes;
    {
        // The object is released at the end of this block while the program is still waiting, so
        // the reaping checked below cannot depend on it.
        Held<clsCommon> common;
        EXPECT_EQ(Call(common.dispatch(), DISPID_COMMON_STARTSYSINFO, DISPATCH_METHOD, {}), S_OK);
    }
    // The key is removed before the first assertion that could leave the test, so that no later
    // test finds it.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(boxes.Boxes().empty()) << "the program did not start";
    ASSERT_GT(program.AwaitStart(bound), 0);
    program.LetEnd();
    ASSERT_TRUE(program.AwaitEnd(bound));
    EXPECT_TRUE(program.AwaitReaped(bound));
}

} // namespace
