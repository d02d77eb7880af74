// The "New Translation" dialogs as the user answers them.
#include "views/newtranprop.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "afx/msgbox_capture.h"
#include "dialogs_editor.h"
#include "textcore/cpcatalogue.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using dialogtest::Click;
using dialogtest::Enabled;
using dialogtest::Type;

// Builds the code page table before a dialog needs it for its encoding list. The table is global,
// so it is built only while the pointer is NULL, and later tests in the same run use it again.
class NewTranslationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue's cache lives in the test's folder.
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable((std::string(std::getenv("K63_TEST_DIR")) + "/mlang.tmp").c_str());
    }
    // Gives NULL if the control is not a combo box, since qobject_cast checks the type.
    static QComboBox* Combo(HWND hDlg, int id) { return qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, id)); }
};

TEST_F(NewTranslationTest, MinimumMatchRangeAndTheLocalesCodePage)
{
    CMessageBoxCapture capture;
    CNewTranProp dialog(NULL, TRUE, "Latin 1 - Windows", "English (United States)", FALSE, FALSE, TRUE);
    // The steps are registered before DoModal, which blocks until one of them closes the dialog.
    // The captures by reference hold because the test's locals outlive that call.
    uitest::WhenWindowShows("New Translation", [&](HWND hDlg) {
        EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_NEW_APPLY));
        EXPECT_EQ("Latin 1 - Windows", Combo(hDlg, IDC_NEW_ENCODING)->currentText().toStdString());
        // Both values lie just outside the range of 10 to 100. Each OK must leave the window open
        // and add one message box, which makes the two counted below.
        for (const char* refused : {"9.5", "100.5"}) {
            Type(hDlg, IDC_NEW_MIN_MATCH, refused);
            Click(hDlg, IDOK);
            EXPECT_TRUE(IsWindowVisible(hDlg)) << refused;
        }
        EXPECT_EQ(2u, capture.Boxes().size());
        Type(hDlg, IDC_NEW_MIN_MATCH, "10");
        // Choosing a locale chooses its code page.
        QComboBox* locales = Combo(hDlg, IDC_NEW_LOCALE);
        const int greek = locales->findText("Greek");
        ASSERT_GE(greek, 0);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice.
        // It is emitted by hand so that the dialog's selection handler runs.
        locales->setCurrentIndex(greek);
        locales->activated(greek);
        CString description;
        ASSERT_NE(0, FindLangCP("EL", 1, description));
        EXPECT_EQ(std::string(description), Combo(hDlg, IDC_NEW_ENCODING)->currentText().toStdString());
        uitest::SaveScreenshot(hDlg, "new_translation_dialog");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_DOUBLE_EQ(10.0, dialog.m_dMinMatch);
    // The code page comes from the encoding that the Greek locale selected, not from the preset
    // Latin 1.
    EXPECT_EQ(1253u, dialog.m_nCodePage);
    EXPECT_EQ("EL", std::string(dialog.m_strLangCode));
}

TEST_F(NewTranslationTest, WithoutAMemoryApplyingIsOffAndUnknownPreselectionsMustBeChosen)
{
    CMessageBoxCapture capture;
    CNewTranProp dialog(NULL, FALSE, "No such encoding", "", FALSE, FALSE, FALSE);
    uitest::WhenWindowShows("New Translation", [&](HWND hDlg) {
        EXPECT_FALSE(Enabled(hDlg, IDC_NEW_APPLY));
        EXPECT_EQ(0u, IsDlgButtonChecked(hDlg, IDC_NEW_APPLY));
        EXPECT_FALSE(Enabled(hDlg, IDC_NEW_MIN_MATCH));
        EXPECT_FALSE(Enabled(hDlg, IDC_NEW_USE_MT));
        char text[64] = "";
        GetDlgItemTextA(hDlg, IDC_NEW_COPY_SOURCE, text, sizeof text);
        EXPECT_STREQ("Copy source", text);
        // The unknown name matches no item as a whole, so nothing is selected rather than the
        // nearest entry.
        EXPECT_EQ(-1, Combo(hDlg, IDC_NEW_ENCODING)->currentIndex());
        Click(hDlg, IDOK);
        // The locale is empty too, but the exchange stops at the first failed check, so there is
        // one box and it is about the encoding.
        ASSERT_EQ(1u, capture.Boxes().size());
        EXPECT_EQ("You must specify the document encoding type.", capture.Boxes()[0].text);
        Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(NewTranslationTest, TheTermbaseDialogLeavesTheEncodingAlone)
{
    CNewGlosProp dialog(NULL, TRUE, "Latin 1 - Windows", "English (United States)", TRUE);
    uitest::WhenWindowShows("New Translation", [&](HWND hDlg) {
        // The fixed language only disables the lists for the user; the test can still change the
        // locale through the widget.
        EXPECT_FALSE(Enabled(hDlg, IDC_NEW_ENCODING)); // fixed language
        QComboBox* locales = Combo(hDlg, IDC_NEW_LOCALE);
        const int greek = locales->findText("Greek");
        locales->setCurrentIndex(greek);
        locales->activated(greek);
        EXPECT_EQ("Latin 1 - Windows", Combo(hDlg, IDC_NEW_ENCODING)->currentText().toStdString());
        // The box starts checked because a termbase is open, so one click turns applying off.
        Click(hDlg, IDC_NEW_APPLY);
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FALSE(dialog.m_bApplyTermBase);
    // The locale changed to "EL" while the code page stayed that of Latin 1, which shows that the
    // two are read independently at OK.
    EXPECT_EQ(1252u, dialog.m_nCodePage);
    EXPECT_EQ("EL", std::string(dialog.m_strLangCode));
}

} // namespace
