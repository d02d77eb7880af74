// The Word Count dialog: the total follows the ticks at once, "Close"
// keeps the choice for the next time and Escape does not.
#include "views/wordcountdlg.h"

#include "ui_environment.h"

#include "resource.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Total(HWND hDlg)
{
    char text[64] = "";
    GetDlgItemTextA(hDlg, IDC_WC_TOTAL, text, sizeof text);
    return text;
}

void Click(HWND hDlg, int id)
{
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton);
    uitest::ProcessEvents();
}

TEST(WordCountDlgTest, TotalFollowsTheTicksAndOnlyCloseKeepsThem)
{
    // The settings live in the application's registry key, as the editor's do.
    if (AfxGetApp()->m_pszRegistryKey == NULL)
        AfxGetApp()->SetRegistryKey("Zef");
    for (const char* name : {"StatsIncludeUntran", "StatsInclude100Match", "StatsIncludeFuzMatch", "StatsIncludeTranslated"})
        AfxGetApp()->WriteProfileInt("Settings", name, 0);
    // Untranslated, fuzzy, 100%, translated, as the statistics give them.
    uitest::WhenWindowShows("Word Count", [](HWND hDlg) {
        EXPECT_EQ("0 Words", Total(hDlg)); // nothing ticked on first use
        Click(hDlg, IDC_WC_UNTRANSLATED);
        EXPECT_EQ("10 Words", Total(hDlg));
        Click(hDlg, IDC_WC_100);
        EXPECT_EQ("310 Words", Total(hDlg));
        Click(hDlg, IDC_WC_FUZZY);
        Click(hDlg, IDC_WC_TRANSLATED);
        EXPECT_EQ("4330 Words", Total(hDlg));
        Click(hDlg, IDC_WC_UNTRANSLATED);
        EXPECT_EQ("4320 Words", Total(hDlg));
        uitest::SaveScreenshot(hDlg, "word_count");
        Click(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, ShowWordCountDialog(10, 20, 300, 4000));

    uitest::WhenWindowShows("Word Count", [](HWND hDlg) {
        EXPECT_EQ("4320 Words", Total(hDlg));
        Click(hDlg, IDC_WC_TRANSLATED);
        EXPECT_EQ("320 Words", Total(hDlg));
        uitest::PressKey(::GetDlgItem(hDlg, IDC_WC_TRANSLATED), Qt::Key_Escape);
    });
    EXPECT_EQ(IDCANCEL, ShowWordCountDialog(10, 20, 300, 4000));

    CWordCountDlg next;
    EXPECT_EQ(0, next.m_bIncludeUntranslated);
    EXPECT_EQ(1, next.m_bIncludeFuzzy);
    EXPECT_EQ(1, next.m_bInclude100);
    EXPECT_EQ(1, next.m_bIncludeTranslated);
    EXPECT_EQ(1, AfxGetApp()->GetProfileInt("Settings", "StatsIncludeTranslated", 0));
}

} // namespace
