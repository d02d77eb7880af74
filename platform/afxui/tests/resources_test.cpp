// Resources compiled from a script: strings, menus, accelerators, data and
// dialogs, found along the resource chain; and the compiler's reports of
// faulty scripts.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives an empty string when there is no such item, since the buffer starts empty. A text over 63
// characters is cut.
std::string MenuText(HMENU hMenu, UINT position)
{
    char text[64] = "";
    GetMenuStringA(hMenu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Returns a copy of the resource's bytes, or an empty vector if it is not found, so a missing
// resource shows up as a failed comparison. Name and type may each be a string or a number from
// MAKEINTRESOURCE.
std::vector<unsigned char> ResourceBytes(LPCSTR name, LPCSTR type)
{
    HRSRC resource = FindResourceA(AfxThisModule(), name, type);
    if (resource == NULL)
        return {};
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(AfxThisModule(), resource)));
    // The length comes from the resource's own size, since the data may hold zero bytes.
    return std::vector<unsigned char>(data, data + SizeofResource(AfxThisModule(), resource));
}

TEST(CompiledResources, StringTableKeepsEscapesAndJoinsAdjacentStrings)
{
    char text[64];
    // LoadString returns the number of characters copied, and 0 for a string that is not there.
    ASSERT_GT(LoadStringA(AfxThisModule(), IDS_GREETING, text, sizeof text), 0);
    EXPECT_STREQ("Hello, window", text);
    LoadStringA(AfxThisModule(), IDS_QUOTED, text, sizeof text);
    // As text this is Say "yes", a tab, or\no and a line end: the script's escapes have become
    // single characters.
    EXPECT_STREQ("Say \"yes\"\tor\\no\n", text);
    LoadStringA(AfxThisModule(), IDS_JOINED, text, sizeof text);
    EXPECT_STREQ("one piece", text);
}

TEST(CompiledResources, MenuHasItsPopupsFlagsAndIds)
{
    HMENU menu = LoadMenuA(AfxThisModule(), MAKEINTRESOURCEA(IDR_MAIN));
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(2, GetMenuItemCount(menu));
    EXPECT_EQ("&File", MenuText(menu, 0));
    EXPECT_EQ((UINT)IDM_ZOOM, GetMenuItemID(menu, 1));

    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(4, GetMenuItemCount(file));
    EXPECT_EQ("&Open...\tCtrl+O", MenuText(file, 0));
    EXPECT_EQ((UINT)IDM_OPEN, GetMenuItemID(file, 0));
    // A lookup by command searches the popups too, so the top menu's handle will do. By position,
    // as in the next check, the popup's own handle is needed.
    EXPECT_TRUE(GetMenuState(menu, IDM_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(menu, IDM_RECENT, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ("None", MenuText(GetSubMenu(file, 3), 0));

    EnableMenuItem(menu, IDM_SAVE, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_FALSE(GetMenuState(menu, IDM_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    // The menu belongs to no window, so it must be destroyed here; its popups go with it.
    DestroyMenu(menu);
}

TEST(CompiledResources, AcceleratorTableHasItsEntries)
{
    HACCEL table = LoadAcceleratorsA(AfxThisModule(), MAKEINTRESOURCEA(IDR_MAIN));
    ASSERT_NE(nullptr, table);
    ACCEL entries[8];
    // The array has room for eight, so a fourth entry would show in the count.
    ASSERT_EQ(3, CopyAcceleratorTableA(table, entries, 8));
    EXPECT_EQ(FVIRTKEY | FCONTROL, entries[0].fVirt);
    EXPECT_EQ('O', entries[0].key);
    EXPECT_EQ(IDM_OPEN, entries[0].cmd);
    EXPECT_EQ(FVIRTKEY | FSHIFT, entries[1].fVirt);
    EXPECT_EQ(VK_F2, entries[1].key);
    // Without FVIRTKEY the key is a character code, not a virtual key.
    EXPECT_EQ(0, entries[2].fVirt);
    // Control characters count from A as 1, so Z is 26.
    EXPECT_EQ(26, entries[2].key); // "^Z"
    DestroyAcceleratorTable(table);
}

// A window that takes its accelerators before the keys reach it.
class AcceleratedWnd : public CWnd {
public:
    // Each window loads its own table, and the test that makes the window destroys it.
    HACCEL m_hAccel = LoadAcceleratorsA(AfxThisModule(), MAKEINTRESOURCEA(IDR_MAIN));
    std::vector<UINT> commands;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // The table goes first. If the key is one of its entries, the command is sent to OnCommand
        // before this call returns, and the base class and the window never see the key.
        return ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg) || CWnd::PreTranslateMessage(pMsg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word is the command ID; for an accelerator the high word is 1 and must be cut
        // off. TRUE ends the routing here.
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST(CompiledResources, AcceleratorTurnsTheKeyIntoItsCommand)
{
    AcceleratedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "Keys", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL));
    wnd.SetFocus();
    // Lets the window show and take the focus before keys are sent.
    uitest::ProcessEvents(20);
    QWidget* widget = uitest::Widget(wnd.m_hWnd);
    QTest::keyClick(widget, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_O); // without Ctrl: no command
    QTest::keyClick(widget, Qt::Key_F2, Qt::ShiftModifier);
    // Three key presses give two commands: the plain O in the middle leaves no entry.
    EXPECT_EQ((std::vector<UINT>{IDM_OPEN, IDM_SAVE}), wnd.commands);
    wnd.DestroyWindow();
    DestroyAcceleratorTable(wnd.m_hAccel);
}

TEST(CompiledResources, CustomDataKeepsItsBytesAndIsFoundWithoutRegardToCase)
{
    const std::vector<unsigned char> table = ResourceBytes("sample.data", "Table");
    // The length is given because the data has a zero byte: 3 + 3 + 6 = 12. The literal is split
    // before "binary" so that its b is not read as another hex digit of \x02.
    const std::string expected("K63\0\x01\x02" "binary", 12);
    EXPECT_EQ(std::vector<unsigned char>(expected.begin(), expected.end()), table);
    // The bytes end with the b: no closing zero is added to the string.
    EXPECT_EQ((std::vector<unsigned char>{1, 0, 2, 0, 3, 4, 0, 0, 'a', 'b'}),
              ResourceBytes(MAKEINTRESOURCEA(7), RT_RCDATA));
    // "#7" names the number 7.
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEA(7), RT_RCDATA), ResourceBytes("#7", RT_RCDATA));
    EXPECT_EQ(nullptr, FindResourceA(AfxThisModule(), "missing", "TABLE"));
    // Read straight after the failed lookup, before another call can replace it. The code tells a
    // missing name under a known type from a type that does not exist at all.
    EXPECT_EQ((DWORD)ERROR_RESOURCE_NAME_NOT_FOUND, GetLastError());
    EXPECT_EQ(nullptr, FindResourceA(AfxThisModule(), "x", "NOSUCHTYPE"));
    EXPECT_EQ((DWORD)ERROR_RESOURCE_TYPE_NOT_FOUND, GetLastError());
}

TEST(CompiledResources, BitmapKeepsItsPixels)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(IDB_SAMPLE));
    BITMAP info;
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(2, info.bmWidth);
    EXPECT_EQ(2, info.bmHeight);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(NULL));
    CBitmap* old = memory.SelectObject(&bitmap);
    // The file's rows run bottom-up.
    EXPECT_EQ(RGB(255, 0, 0), memory.GetPixel(0, 0));
    EXPECT_EQ(RGB(0, 255, 0), memory.GetPixel(1, 0));
    // y counts from the top here, so this lower row is the one the file stores first.
    EXPECT_EQ(RGB(0, 0, 255), memory.GetPixel(0, 1));
    EXPECT_EQ(RGB(255, 255, 255), memory.GetPixel(1, 1));
    // The bitmap must be out of the device context before it can be deleted.
    memory.SelectObject(old);
}

// A library on the resource chain with a dialog of its own and one that
// the program also has.
class ResourceChainTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Borrows the program's own dialog template, so the library needs no resource file.
        const std::vector<unsigned char> sample = ResourceBytes(MAKEINTRESOURCEA(IDD_SAMPLE), RT_DIALOG);
        // Kept in a member because the registration takes a pointer; the bytes stay valid until
        // TearDown has unregistered them.
        m_copy = sample;
        AfxRegisterResource(kLibrary, RT_DIALOG, MAKEINTRESOURCEA(IDD_SAMPLE), m_copy.data(), (DWORD)m_copy.size());
        // The same template under an ID that only the library has. The entry above clashes with
        // the program's on purpose.
        AfxRegisterResource(kLibrary, RT_DIALOG, MAKEINTRESOURCEA(4242), m_copy.data(), (DWORD)m_copy.size());
        AfxAddModuleToResourceChain(kLibrary);
    }
    void TearDown() override
    {
        // Leaves the chain first, so no lookup can reach the library while its resources go. Later
        // tests then find the chain as it was.
        AfxRemoveModuleFromResourceChain(kLibrary);
        AfxUnregisterResources(kLibrary);
    }

    // Just a number used as a handle to tell the library's resources apart; no module is loaded
    // for it.
    const HINSTANCE kLibrary = reinterpret_cast<HINSTANCE>((ULONG_PTR)0x7A0000);
    std::vector<unsigned char> m_copy;
};

TEST_F(ResourceChainTest, ProgramFirstThenTheLibrary)
{
    // Both have this ID, and the program's comes first.
    EXPECT_EQ(AfxGetResourceHandle(), AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_SAMPLE), RT_DIALOG));
    EXPECT_EQ(kLibrary, AfxFindResourceHandle(MAKEINTRESOURCEA(4242), RT_DIALOG));
    // A dialog of the library is made from there.
    CDialog dialog;
    // No module is named, so the template must be found through the chain. The child control
    // checked next shows that it was read.
    ASSERT_TRUE(dialog.Create(4242));
    EXPECT_NE(nullptr, dialog.GetDlgItem(IDC_NAME));
    dialog.DestroyWindow();
}

// Runs the compiler on a script; its exit status and what it said.
std::pair<int, std::string> Compile(const std::string& script)
{
    // The variable must be set, as a std::string cannot be made from a null pointer.
    const std::string folder = std::getenv("K63_TEST_DIR");
    // The same files are used for every script, each run writing over the last. The cases below
    // look for this file name in the report.
    const std::string source = folder + "/faulty.rc";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the compiler starts.
    std::ofstream(source) << script;
    const std::string report = folder + "/report.txt";
    const std::string command =
        std::string(K63RC_COMMAND) + " -o " + folder + "/out.cpp " + source + " > " + report + " 2>&1";
    // Use the result only as zero or not zero; how it holds the exit code depends on the platform.
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {status, text};
}

TEST(ResourceCompiler, FaultyScriptsAreReportedWithTheirLine)
{
    struct Case {
        const char* script;
        const char* where;
        const char* message;
    };
    const Case cases[] = {
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "faulty.rc:4", "defined twice"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n", "faulty.rc:3", "unknown control"},
        {"#include \"nowhere.h\"\n", "faulty.rc:1", "cannot find nowhere.h"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\" 5\nEND\n", "faulty.rc:3", "expected ,"},
        {"STRINGTABLE\nBEGIN\n 1 \"open\n", "faulty.rc:3", "string"},
    };
    for (const Case& c : cases) {
        const auto [status, report] = Compile(c.script);
        // The script or the report is printed on failure to show which case it was.
        EXPECT_NE(0, status) << c.script;
        EXPECT_NE(std::string::npos, report.find(c.where)) << report;
        EXPECT_NE(std::string::npos, report.find(c.message)) << report;
    }
}

} // namespace
