// The wildcard dialogs: OK only for a folder that is there, the choices
// remembered in the common settings, the folder chosen by browsing.
#include "views/wildcarddlg.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "textcore/cmnsettings.h"

#include <QFileDialog>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using dialogtest::Click;
using dialogtest::Enabled;
using dialogtest::Type;

// K63_TEST_DIR must be set, since a std::string cannot be built from a null pointer. A folder that
// already exists is accepted and its contents kept.
std::string Folder(const char* name)
{
    const std::string folder = std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(WildcardDialogTest, OkOnlyForAnExistingFolderAndTheChoicesAreRemembered)
{
    const std::string folder = Folder("docs");
    CTdosWildcardDlg first;
    // The handler is registered first because DoModal does not return until the dialog is closed,
    // which the handler does with its last click.
    uitest::WhenWindowShows("Add With Wildcard", [&](HWND hDlg) {
        // No folder is stored yet, so the edit is empty and OK starts disabled.
        EXPECT_FALSE(Enabled(hDlg, IDOK));
        Type(hDlg, IDC_WILD_LOOK_IN, (folder + "/missing").c_str());
        EXPECT_FALSE(Enabled(hDlg, IDOK));
        Type(hDlg, IDC_WILD_LOOK_IN, folder.c_str());
        EXPECT_TRUE(Enabled(hDlg, IDOK));
        Type(hDlg, IDC_WILD_SEARCH, "chapter*.duv");
        Click(hDlg, IDC_WILD_SUBFOLDERS);
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, first.DoModal());
    EXPECT_EQ(folder, std::string(GetCmnSettingsString("strTdosEWildLookIn", "")));

    // A fresh object holds none of the first one's values, so what it shows after a plain OK must
    // come from the settings.
    CTdosWildcardDlg again;
    uitest::WhenWindowShows("Add With Wildcard", [&](HWND hDlg) { Click(hDlg, IDOK); });
    ASSERT_EQ(IDOK, again.DoModal());
    EXPECT_EQ(folder, std::string(again.m_strLookIn));
    EXPECT_EQ("chapter*.duv", std::string(again.m_strSearch));
    EXPECT_TRUE(again.m_bSubfolders);
}

TEST(WildcardDialogTest, TheSelectorsDialogKeepsOnlyFolderAndSubfoldersAndBrowses)
{
    const std::string folder = Folder("sources");
    // This pattern belongs to the other dialog and differs from the caller's, so reading or
    // overwriting it would show up in the checks below.
    WriteCmnSettingsString("strTdosEWildSearch", "*.duv");
    CAddWildcardDlg dialog;
    dialog.m_strSearch = "*.otf";
    uitest::WhenWindowShows("Add With Wildcard", [&](HWND hDlg) {
        char pattern[64] = "";
        GetDlgItemTextA(hDlg, IDC_WILD_SEARCH, pattern, sizeof pattern);
        EXPECT_STREQ("*.otf", pattern); // the caller's, not the stored one
        // Registered before the Browse click, which blocks until the folder dialog is closed.
        uitest::WhenDisplayDialogShows("QFileDialog", [folder](QWidget* widget) {
            auto* fileDialog = static_cast<QFileDialog*>(widget);
            fileDialog->selectFile(QString::fromStdString(folder));
            static_cast<QDialog*>(fileDialog)->accept();
        });
        Click(hDlg, IDC_WILD_BROWSE);
        // The folder came from OnBrowse setting the edit, whose change notification enables OK.
        EXPECT_TRUE(Enabled(hDlg, IDOK));
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(folder, std::string(dialog.m_strLookIn));
    EXPECT_EQ(folder, std::string(GetCmnSettingsString("FSWildLookIn", "")));
    EXPECT_EQ(folder, std::string(GetCmnSettingsString("DefTdosWildDir", "")));
    EXPECT_EQ("*.duv", std::string(GetCmnSettingsString("strTdosEWildSearch", "")));
}

} // namespace
