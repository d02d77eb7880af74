// The recently used files list: order and size, the profile it lives in,
// and the menu entries it puts in place of its placeholder item.
#include "ui_environment.h"

#include "afxui/menu.h"
#include "afxui/mrulist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirst = 0xE110;
constexpr UINT kOther = 0x8101;
const char kSection[] = "Recent File List";

std::vector<std::string> Files(const CMruFileList& list)
{
    std::vector<std::string> files;
    for (int i = 0; i < list.GetCount(); ++i)
        files.emplace_back(list[i]);
    return files;
}

// The test application with a profile for the length of one test.
class ProfileScope {
public:
    ProfileScope()
    {
        CWinApp& app = uitest::App();
        m_key = app.m_pszRegistryKey != NULL ? app.m_pszRegistryKey : "";
        m_profile = app.m_pszProfileName != NULL ? app.m_pszProfileName : "";
        m_hadKey = app.m_pszRegistryKey != NULL;
        app.SetRegistryKey("Zef Window Tests");
        app.WriteProfileString(kSection, NULL, NULL);
    }
    ~ProfileScope()
    {
        CWinApp& app = uitest::App();
        app.WriteProfileString(kSection, NULL, NULL);
        std::free(const_cast<char*>(app.m_pszRegistryKey));
        std::free(const_cast<char*>(app.m_pszProfileName));
        app.m_pszRegistryKey = m_hadKey ? strdup(m_key.c_str()) : NULL;
        app.m_pszProfileName = strdup(m_profile.c_str());
    }

private:
    std::string m_key, m_profile;
    bool m_hadKey = false;
};

TEST(MruFileList, KeepsTheNewestFirstOnceAndDropsTheOldestOfAFullList)
{
    ProfileScope profile;
    CMruFileList list(kFirst, kSection, "File%d", 3);
    list.Add("/a.tdb");
    list.Add("/b.tdb");
    list.Add("/a.tdb"); // again: moves up, not in twice
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/a.tdb", "/b.tdb"}));
    list.Add("/c.tdb");
    list.Add("/d.tdb");
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/d.tdb", "/c.tdb", "/a.tdb"}));
    list.Add("");
    list.Add("/A.tdb"); // paths differ by case on this system
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/A.tdb", "/d.tdb", "/c.tdb"}));

    // The profile holds the list; a removed entry leaves no gap behind.
    list.Remove(1);
    list.Remove(7);
    CMruFileList reread(kFirst, kSection, "File%d", 3);
    reread.ReadList();
    EXPECT_EQ(Files(reread), (std::vector<std::string>{"/A.tdb", "/c.tdb"}));
    EXPECT_EQ(std::string(uitest::App().GetProfileString(kSection, "File3", "none")), "none");
}

TEST(MruFileList, ShowsItsFilesInTheMenuAndAGreyedPlaceholderWhenEmpty)
{
    CMruFileList list(kFirst, kSection, "File%d", 4);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kOther, "&Open");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kFirst, "Recent File");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kOther + 1, "E&xit");

    auto update = [&] {
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nID = kFirst;
        state.m_nIndex = 1;
        state.m_nIndexMax = menu.GetMenuItemCount();
        list.UpdateMenu(&state);
        return state.m_nIndex;
    };
    auto texts = [&] {
        std::vector<std::string> shown;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            shown.emplace_back(text);
        }
        return shown;
    };

    list.Add("/work/one.tdb");
    list.Add("/work/R&D.tdb");
    EXPECT_EQ(update(), 2u); // the walk goes on after the last entry
    EXPECT_EQ(texts(), (std::vector<std::string>{"&Open", "&1 /work/R&&D.tdb", "&2 /work/one.tdb", "", "E&xit"}));
    EXPECT_FALSE(menu.GetMenuState(kFirst, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(menu.GetMenuItemID(2), kFirst + 1);

    // Shown again after a removal: the entries of last time go first.
    list.Remove(0);
    list.Remove(0);
    update();
    EXPECT_EQ(texts(), (std::vector<std::string>{"&Open", "Recent File", "", "E&xit"}));
    EXPECT_TRUE(menu.GetMenuState(kFirst, MF_BYCOMMAND) & MF_GRAYED);
}

// Past 40 characters an entry shows only the file's name, so that a deep
// folder does not make the menu as wide as the screen.
TEST(MruFileList, APathLongerThanFortyCharactersShowsOnlyItsFileName)
{
    const std::string at40 = "/" + std::string(33, 'd') + "/x.tdb";
    const std::string at41 = "/" + std::string(34, 'd') + "/x.tdb";
    const std::string noFolder(45, 'n');
    const std::pair<std::string, std::string> cases[] = {
        {"/work/one.tdb", "/work/one.tdb"}, {at40, at40}, {at41, ".../x.tdb"}, {noFolder, noFolder}};
    for (const auto& [path, shown] : cases)
        EXPECT_EQ(std::string(CMruFileList::ShownName(path.c_str())), shown) << path;
}

} // namespace
