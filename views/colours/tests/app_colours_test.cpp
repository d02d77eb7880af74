// The application colours: defaults, settings, the palette, the colour
// dialog as the user works it, and the frame base that owns the table.
#include "views/appcolours.h"
#include "views/extframe.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "textcore/cmnsettings.h"

#include <QColorDialog>
#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using dialogtest::Click;

// Sets the high byte to 2, the PALETTERGB form of a COLORREF, since the table's entries carry that
// byte and a plain RGB value would not compare equal. Red sits in the lowest byte, so Pal(1, 2, 3)
// is 0x02030201.
constexpr COLORREF Pal(BYTE r, BYTE g, BYTE b)
{
    return 0x02000000 | RGB(r, g, b);
}

// Gives each test a real frame as the application's main window, because GetAppColours answers
// with that window's table and gives null for a frame that is not the main one.
class AppColoursTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CExtFrameWnd;
        ASSERT_TRUE(m_frame->Create(NULL, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        // The handle is kept apart from the object, since an MFC frame deletes itself with its
        // window; TearDown can then ask IsWindow without touching m_frame.
        m_hFrame = m_frame->m_hWnd;
        uitest::App().m_pMainWnd = m_frame;
    }
    void TearDown() override
    {
        // The application lets go of the frame before the window is destroyed, so it never holds a
        // pointer to a deleted frame.
        uitest::App().m_pMainWnd = NULL;
        if (IsWindow(m_hFrame))
            DestroyWindow(m_hFrame);
    }

    // The sample button's middle as the user sees it.
    static QRgb SampleColour(HWND hDlg)
    {
        QWidget* sample = uitest::DialogItemWidget(hDlg, IDC_COLOUR_SAMPLE);
        sample->repaint();
        const QImage image = sample->grab().toImage();
        // The mask drops the alpha byte of the 0xAARRGGBB pixel; expected values are masked the
        // same way.
        return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
    }

    CExtFrameWnd* m_frame = nullptr;
    HWND m_hFrame = NULL;
};

TEST_F(AppColoursTest, DefaultsStoredValuesAndThePalette)
{
    CAppColours colours;
    colours.GetPaletteColours();
    EXPECT_EQ(Pal(183, 119, 225), colours.m_aColours[30]);
    EXPECT_EQ(Pal(255, 191, 191), colours.m_aColours[15]); // format level 6
    EXPECT_EQ(Pal(64, 64, 0), colours.m_aColours[23]);

    // A setting's name ends in the table index as two digits, and its value is the whole COLORREF
    // with the high byte.
    WriteCmnSettingsInt("ColourValue21", (int)Pal(1, 2, 3));
    WriteCmnSettingsInt("ColourValue01", (int)Pal(9, 9, 9)); // fixed items ignore the settings
    colours.GetPaletteColours();
    EXPECT_EQ(Pal(1, 2, 3), colours.m_aColours[21]);
    EXPECT_EQ(Pal(255, 255, 255), colours.m_aColours[1]);

    CPalette palette;
    CAppColours defaults;
    defaults.LoadPalette(&palette);
    EXPECT_GT(palette.GetEntryCount(), 0);
    EXPECT_LT(palette.GetEntryCount(), 33); // equal colours once
    PALETTEENTRY first{};
    palette.GetPaletteEntries(0, 1, &first);
    // The components are unsigned, so a sum of 0 means that all three are 0 and the first entry is
    // black.
    EXPECT_EQ(0, first.peRed + first.peGreen + first.peBlue);
}

TEST_F(AppColoursTest, DialogEditsTheTableAndOkStoresEveryItem)
{
    ASSERT_EQ(&m_frame->m_appColours, GetAppColours());
    CSelectColoursDlg dialog(m_frame);
    // The user's part is registered before DoModal, which does not return until the dialog closes.
    uitest::WhenWindowShows("Select Colours", [](HWND hDlg) {
        auto* list = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, IDC_COLOUR_ITEM));
        ASSERT_EQ(21, list->count());
        EXPECT_EQ("Current segment selection with focus", list->itemText(0).toStdString());
        EXPECT_EQ("Machine translation match", list->itemText(17).toStdString());
        EXPECT_EQ(0, list->currentIndex());
        EXPECT_EQ(qRgb(0, 128, 192) & 0xFFFFFF, SampleColour(hDlg));
        uitest::SaveScreenshot(hDlg, "select_colours_dialog");

        // Machine translation match: a colour from the colour dialog.
        list->setCurrentIndex(17);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it itself.
        list->activated(17);
        // Registered before the click, because the click opens the colour dialog and the sample is
        // checked straight after it.
        uitest::WhenDisplayDialogShows("QColorDialog", [](QWidget* widget) {
            auto* colourDialog = static_cast<QColorDialog*>(widget);
            EXPECT_EQ(QColor(183, 119, 225), colourDialog->currentColor());
            colourDialog->setCurrentColor(QColor(10, 20, 30));
            colourDialog->accept();
        });
        Click(hDlg, IDC_COLOUR_SAMPLE);
        EXPECT_EQ(qRgb(10, 20, 30) & 0xFFFFFF, SampleColour(hDlg));
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // List row 17 edits table entry 30: rows and table indices are different numbers.
    EXPECT_EQ(Pal(10, 20, 30), m_frame->m_appColours.m_aColours[30]);
    EXPECT_EQ((int)Pal(10, 20, 30), (int)GetCmnSettingsInt("ColourValue30", 0));
    EXPECT_EQ((int)Pal(64, 0, 64), (int)GetCmnSettingsInt("ColourValue25", 0)); // not shown, still stored
    ASSERT_NE(nullptr, GetAppPalette());
    EXPECT_EQ(GetAppPalette(), m_frame->m_pPalette);
}

TEST_F(AppColoursTest, RestoreDefaultsGivesTheDialogsDefaultsAndCancelStoresNothing)
{
    // Entry 3 stands behind the first list row, the one whose sample shows when the dialog opens.
    WriteCmnSettingsInt("ColourValue03", (int)Pal(1, 1, 1));
    CSelectColoursDlg dialog(m_frame);
    uitest::WhenWindowShows("Select Colours", [](HWND hDlg) {
        EXPECT_EQ(qRgb(1, 1, 1) & 0xFFFFFF, SampleColour(hDlg)); // reloaded from the settings
        Click(hDlg, IDC_COLOUR_RESTORE);
        EXPECT_EQ(qRgb(0, 128, 192) & 0xFFFFFF, SampleColour(hDlg));
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The dialog restores a default of its own here: a fresh table has 183, 119, 225 in entry 30.
    EXPECT_EQ((int)Pal(141, 43, 155), (int)GetCmnSettingsInt("ColourValue30", 0));

    // Overwrites what the first OK stored, so a write by Restore or Cancel would show up as a
    // changed value.
    WriteCmnSettingsInt("ColourValue04", (int)Pal(2, 2, 2));
    CSelectColoursDlg cancelled(m_frame);
    uitest::WhenWindowShows("Select Colours", [](HWND hDlg) {
        Click(hDlg, IDC_COLOUR_RESTORE);
        Click(hDlg, IDCANCEL);
    });
    ASSERT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_EQ((int)Pal(2, 2, 2), (int)GetCmnSettingsInt("ColourValue04", 0));
}

TEST(ExtFrameTest, AFrameWithoutItsToolbarSlotsGetsNoToolbar)
{
    auto* pFrame = new CExtFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Editor", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    const HWND hFrame = pFrame->m_hWnd;
    EXPECT_FALSE(pFrame->CreateTMBar());
    EXPECT_EQ(nullptr, GetAppColours()); // not the main window
    DestroyWindow(hFrame);
}

} // namespace
