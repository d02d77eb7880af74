// The code-page dialog driven as a user would: it lists the code pages
// the conversion layer supports, sorted, shows the current one in its
// label, and OK gives the chosen code page (0 without a choice).
#include "views/cpdlg.h"

#include "textcore/cpcatalogue.h"
#include "textcore/zefconv.h"
#include "ui_environment.h"
#include "win/nls.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {


struct Row {
    std::string description;
    UINT codePage;
};

class CodePageDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue's cache lives in the test's folder, not beside the program.
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable((std::string(std::getenv("K63_TEST_DIR")) + "/mlang.tmp").c_str());
    }

    // The catalogue's convertible rows in the order the user sees them:
    // without regard to case, as the system sorts; equal ones in catalogue order.
    static std::vector<Row> ExpectedRows()
    {
        std::vector<Row> rows;
        for (const CodePageEntry* entry = g_CodePageTable; entry->lpszDescription != NULL; entry++) {
            if (zefIsValidCodePage(entry->uiCodePage))
                rows.push_back({entry->lpszDescription, entry->uiCodePage});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.description.c_str(), -1,
                                  b.description.c_str(), -1) == CSTR_LESS_THAN;
        });
        return rows;
    }

    static std::vector<Row> ListedRows(HWND hDlg)
    {
        std::vector<Row> rows;
        HWND combo = GetDlgItem(hDlg, IDC_CODEPAGE);
        const int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; i++) {
            char text[256] = "";
            SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, reinterpret_cast<LPARAM>(text));
            rows.push_back({text, (UINT)SendMessageA(combo, CB_GETITEMDATA, (WPARAM)i, 0)});
        }
        return rows;
    }

    static int IndexOf(const std::vector<Row>& rows, UINT codePage)
    {
        for (size_t i = 0; i < rows.size(); i++) {
            if (rows[i].codePage == codePage)
                return (int)i;
        }
        return -1;
    }
};

TEST_F(CodePageDialogTest, ListsTheSupportedCodePagesSortedWithNoneChosen)
{
    CCPDlg dialog(NULL, 1252);
    uitest::WhenWindowShows("Select Code Page", [](HWND hDlg) {
        char label[64] = "";
        GetDlgItemTextA(hDlg, IDC_CODEPAGE_LABEL, label, sizeof label);
        EXPECT_STREQ("Code Page:(1252)", label);

        const std::vector<Row> expected = ExpectedRows();
        const std::vector<Row> listed = ListedRows(hDlg);
        ASSERT_EQ(expected.size(), listed.size());
        for (size_t i = 0; i < listed.size(); i++) {
            EXPECT_EQ(expected[i].description, listed[i].description) << "row " << i;
            EXPECT_EQ(expected[i].codePage, listed[i].codePage) << "row " << i;
        }
        // Code pages nothing converts are not offered.
        for (const CodePageEntry* entry = g_CodePageTable; entry->lpszDescription != NULL; entry++) {
            if (!zefIsValidCodePage(entry->uiCodePage)) {
                EXPECT_EQ(-1, IndexOf(listed, entry->uiCodePage)) << entry->uiCodePage;
            }
        }
        // The current code page is not preselected.
        EXPECT_EQ(CB_ERR, SendDlgItemMessageA(hDlg, IDC_CODEPAGE, CB_GETCURSEL, 0, 0));
        uitest::SaveScreenshot(hDlg, "code_page_dialog");
        SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(CodePageDialogTest, ChoosingARowAndPressingOkGivesItsCodePage)
{
    CCPDlg dialog(NULL, 1252);
    UINT wanted = 0;
    uitest::WhenWindowShows("Select Code Page", [&wanted](HWND hDlg) {
        const std::vector<Row> listed = ListedRows(hDlg);
        ASSERT_FALSE(listed.empty());
        const int index = IndexOf(listed, 1250) >= 0 ? IndexOf(listed, 1250) : 0;
        wanted = listed[(size_t)index].codePage;
        // The user opens the list and picks the row, then presses OK.
        auto* combo = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, IDC_CODEPAGE));
        ASSERT_NE(nullptr, combo);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        combo->setCurrentIndex(index);
        QTest::mouseClick(uitest::DialogItemWidget(hDlg, IDOK), Qt::LeftButton);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_NE(0u, wanted);
    EXPECT_EQ(wanted, dialog.m_nSelCodePage);
    EXPECT_STREQ(GetCPDescription((long)wanted), dialog.m_strCodePage);
}

TEST_F(CodePageDialogTest, OkWithoutAChoiceGivesZero)
{
    CCPDlg dialog(NULL, 437);
    dialog.m_nSelCodePage = 12345;
    uitest::WhenWindowShows("Select Code Page", [](HWND hDlg) {
        QTest::keyClick(uitest::DialogItemWidget(hDlg, IDOK), Qt::Key_Return);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0u, dialog.m_nSelCodePage);
    EXPECT_STREQ("", dialog.m_strCodePage);
}

TEST(CodePageDialogDefaults, DefaultDialogHasNoParentAndCodePageZero)
{
    CCPDlg dialog;
    EXPECT_EQ(0u, dialog.m_nCodePage);
    EXPECT_TRUE(dialog.m_strCodePage.IsEmpty());
}

} // namespace
