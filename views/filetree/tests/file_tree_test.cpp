// The file tree: files by folder with each level sorted, the admission
// check, removal with the folders left empty, one step of undo that
// toggles, wildcard searches through folders and the Delete key.
#include "views/tdostree.h"

#include "ui_environment.h"

#include <QAbstractScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Files(CTdosTreeCtrl& tree, HTREEITEM hItem = TVI_ROOT)
{
    CStringList list;
    tree.GetFileList(list, hItem);
    std::vector<std::string> files;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        files.push_back((LPCSTR)list.GetNext(pos));
    return files;
}

std::string TestFolder(const char* name)
{
    const std::string folder = std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Touch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

// Refuses files whose name holds "draft", as a caller's check would.
int NoDrafts(const char* lpszPath, void* pParam)
{
    ++*static_cast<int*>(pParam);
    return std::string(lpszPath).find("draft") == std::string::npos;
}

class FileTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, "AfxWnd", "Files", WS_POPUP | WS_VISIBLE, 0, 0, 320, 300, NULL, NULL));
        // Made by a template in the dialogs; here by hand, then taken over.
        HWND hTree = ::CreateWindowExA(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS |
                                                                TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                       5, 5, 310, 290, m_parent.m_hWnd, (HMENU)(UINT_PTR)5074, NULL, NULL);
        ASSERT_TRUE(m_tree.SubclassWindow(hTree));
        m_tree.SetFileCheckExt(".duv");
        uitest::ProcessEvents(10);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    CWnd m_parent;
    CTdosTreeCtrl m_tree;
};

TEST_F(FileTreeTest, FilesGoUnderTheirFoldersSortedAndOnlyOnce)
{
    EXPECT_NE(nullptr, m_tree.GetImageList(TVSIL_NORMAL)); // the folder and file images
    const struct {
        const char* path;
        int added;
    } cases[] = {
        {"/work/b/zeta.duv", 1},
        {"/work/b/Alpha.duv", 1},
        {"/work/a/one.duv", 1},
        {"/work/b/zeta.duv", 0},  // already there
        {"/work/b/ZETA.duv", 1},  // another file of the system
        {"/work/b/notes.txt", 0}, // not of the tree's kind
        {"/work/b/caps.DUV", 1},  // the extension's case does not matter
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.added, m_tree.AddFilePath(c.path, 0, 0)) << c.path;
    EXPECT_EQ((std::vector<std::string>{"/work/a/one.duv", "/work/b/Alpha.duv", "/work/b/caps.DUV",
                                        "/work/b/zeta.duv", "/work/b/ZETA.duv"}),
              Files(m_tree));
    EXPECT_EQ(5, m_tree.GetFileCount(TVI_ROOT));
    HTREEITEM hWork = m_tree.GetRootItem();
    EXPECT_STREQ("work", (LPCSTR)m_tree.GetItemText(hWork));
    EXPECT_EQ(4, m_tree.GetFileCount(m_tree.GetNextSiblingItem(m_tree.GetChildItem(hWork))));
    uitest::ProcessEvents(20);
    uitest::SaveScreenshot(m_parent.m_hWnd, "file_tree");

    // Removing the last file of a folder takes the folder too.
    EXPECT_EQ(1, m_tree.AddFilePath("/work/a/one.duv", 0, 1));
    EXPECT_EQ(0, m_tree.AddFilePath("/work/a/one.duv", 0, 1));
    EXPECT_EQ(6u, m_tree.GetCount()); // work, b and four files
    EXPECT_EQ("b", std::string(m_tree.GetItemText(m_tree.GetChildItem(hWork))));
}

TEST_F(FileTreeTest, TheCheckRefusesFilesAndCountsThem)
{
    int asked = 0;
    m_tree.SetFileCheckCallback(&NoDrafts, &asked);
    EXPECT_EQ(1, m_tree.AddFilePath("/p/final.duv", 7, 0));
    EXPECT_EQ(0, m_tree.AddFilePath("/p/draft.duv", 8, 0));
    EXPECT_EQ(0, m_tree.AddFilePath("/p/draft.txt", 9, 0)); // the extension first: not asked
    EXPECT_EQ(2, asked);
    EXPECT_EQ(1, m_tree.GetRejectedCount());
    EXPECT_EQ(1, m_tree.AddFilePath("/p/final.duv", 0, 1)); // removing asks nothing
    EXPECT_EQ(2, asked);
    m_tree.ClearUndo();
    EXPECT_EQ(0, m_tree.GetRejectedCount());
}

TEST_F(FileTreeTest, UndoTogglesTheLastOperation)
{
    m_tree.AddFilePath("/d/one.duv", 0, 0);
    m_tree.ClearUndo();
    m_tree.AddFilePath("/d/two.duv", 0, 0);
    m_tree.AddFilePath("/e/three.duv", 0, 0);
    ASSERT_EQ(3, m_tree.GetFileCount(TVI_ROOT));
    EXPECT_EQ(1, m_tree.DoUndo()); // the two added go
    EXPECT_EQ((std::vector<std::string>{"/d/one.duv"}), Files(m_tree));
    EXPECT_EQ(1, m_tree.DoUndo()); // and come back
    EXPECT_EQ(3, m_tree.GetFileCount(TVI_ROOT));

    // Clearing is undone whole.
    m_tree.ClearUndo();
    m_tree.DeleteAllItems();
    EXPECT_EQ(0u, m_tree.GetCount());
    EXPECT_EQ(1, m_tree.DoUndo());
    EXPECT_EQ((std::vector<std::string>{"/d/one.duv", "/d/two.duv", "/e/three.duv"}), Files(m_tree));
    m_tree.ClearUndo();
    EXPECT_EQ(0, m_tree.DoUndo());
}

TEST_F(FileTreeTest, TheDeleteKeyRemovesTheSelectedFolderWithItsFiles)
{
    m_tree.AddFilePath("/d/x/one.duv", 0, 0);
    m_tree.AddFilePath("/d/x/two.duv", 0, 0);
    m_tree.AddFilePath("/d/y/three.duv", 0, 0);
    HTREEITEM hX = m_tree.GetChildItem(m_tree.GetRootItem());
    ASSERT_STREQ("x", (LPCSTR)m_tree.GetItemText(hX));
    // The user clicks the folder and presses Delete.
    CRect label;
    ASSERT_TRUE(m_tree.GetItemRect(hX, &label, TRUE));
    auto* area = static_cast<QAbstractScrollArea*>(uitest::Widget(m_tree.m_hWnd));
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(label.left + 3, label.CenterPoint().y) - area->viewport()->geometry().topLeft());
    ASSERT_EQ(hX, m_tree.GetSelectedItem());
    QTest::keyClick(uitest::Widget(m_tree.m_hWnd), Qt::Key_Delete);
    uitest::ProcessEvents(10);
    EXPECT_EQ((std::vector<std::string>{"/d/y/three.duv"}), Files(m_tree));
    EXPECT_EQ(1, m_tree.DoUndo());
    EXPECT_EQ(3, m_tree.GetFileCount(TVI_ROOT));
}

TEST_F(FileTreeTest, AWildcardSearchTakesSubfoldersFirstAndSkipsHiddenOnes)
{
    const std::string root = TestFolder("wild");
    for (const char* name : {"report1.duv", "report2.duv", "other.duv", "report3.txt", "sub/report9.duv",
                             "sub/deeper/report5.duv", ".hidden/report7.duv"})
        Touch(root + "/" + name);
    struct Case {
        const char* patterns;
        int subfolders;
        std::vector<std::string> files;
    } cases[] = {
        {"report*", 0, {"report1.duv", "report2.duv"}},            // the extension is added
        {";;other.duv;report2", 0, {"other.duv", "report2.duv"}},   // empty patterns skipped
        {"", 0, {"other.duv", "report1.duv", "report2.duv"}},      // no pattern: every file of the kind
        {"duv", 0, {"other.duv", "report1.duv", "report2.duv"}},   // the bare extension
        {"report*", 1, {"report1.duv", "report2.duv", "sub/deeper/report5.duv", "sub/report9.duv"}},
    };
    for (const Case& c : cases) {
        m_tree.DeleteAllItems();
        m_tree.ClearUndo();
        m_tree.AddWildSub(root.c_str(), c.patterns, c.subfolders);
        std::vector<std::string> expected;
        for (const std::string& name : c.files)
            expected.push_back(root + "/" + name);
        EXPECT_EQ(expected, Files(m_tree)) << c.patterns;
    }
    // A search is one operation to undo.
    m_tree.DeleteAllItems();
    m_tree.ClearUndo();
    m_tree.AddWildSub(root.c_str(), "report*", 1);
    EXPECT_EQ(1, m_tree.DoUndo());
    EXPECT_EQ(0, m_tree.GetFileCount(TVI_ROOT));
    // A folder that cannot be listed adds nothing.
    m_tree.AddWildSub((root + "/missing").c_str(), "", 1);
    EXPECT_EQ(0, m_tree.GetFileCount(TVI_ROOT));
}

} // namespace
