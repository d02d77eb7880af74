// The progress window and the OpenTag extract and merge dialogs as a user
// fills them.
#include "views/opentagdlg.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"

#include "afx/msgbox_capture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using dialogtest::Click;
using dialogtest::Type;

std::string Text(HWND hDlg, int id)
{
    // Text longer than 511 characters would be cut, as the buffer also holds the closing zero.
    char text[512] = "";
    GetDlgItemTextA(hDlg, id, text, sizeof text);
    return text;
}

// The user types into the field and moves on with Tab.
void TypeAndLeave(HWND hDlg, int id, const char* text)
{
    // Focus moves only within the active window.
    QWidget* dialog = uitest::Widget(hDlg);
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    // Lets the activation take effect before typing; otherwise Tab might not move the focus and
    // the field would never report that it was left.
    uitest::ProcessEvents(20);
    Type(hDlg, id, text);
    uitest::PressKey(::GetDlgItem(hDlg, id), Qt::Key_Tab);
}

void Choose(HWND hDlg, int id, const char* text)
{
    auto* combo = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, id));
    const int index = combo->findText(text);
    // A failed ASSERT returns from this helper only; the calling test goes on with the old
    // selection.
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // Setting the index from code does not emit activated, so it is emitted by hand, as a user's
    // choice would.
    combo->activated(index);
}

std::string Folder()
{
    // K63_TEST_DIR must be set. The folder is shared by the tests of this file, so each uses file
    // names of its own.
    const std::string folder = std::string(std::getenv("K63_TEST_DIR")) + "/docs";
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ExtractDialogTest, LeavingAFieldFillsTheNextAndOkChecksTheSource)
{
    const std::string folder = Folder();
    CMessageBoxCapture capture;
    CExtract dialog;
    // Without this link to the dialog, leaving a field would fill nothing.
    dialog.SetFocusPtrs();
    uitest::WhenWindowShows("Extract OpenTag File", [&](HWND hDlg) {
        TypeAndLeave(hDlg, IDC_SOURCE_NAME, (folder + "/manual.rtf").c_str());
        EXPECT_EQ(folder + "/manual.OTF", Text(hDlg, IDC_OTF_NAME));
        // The field already holds this text; it is typed again only so that Tab leaves it and the
        // formatting name gets filled.
        TypeAndLeave(hDlg, IDC_OTF_NAME, (folder + "/manual.OTF").c_str());
        EXPECT_EQ(folder + "/manual.SKL", Text(hDlg, IDC_SKL_NAME));
        Choose(hDlg, IDC_EXTRACT_ENCODING, "Latin 1 - Windows");
        Choose(hDlg, IDC_EXTRACT_LOCALE, "German (Germany)");
        Click(hDlg, IDOK); // the source file is not there
        // All the other fields are filled by now, so the single box can only come from the check
        // of the source.
        ASSERT_EQ(1u, capture.Boxes().size());
        EXPECT_EQ("You must specify a valid source document name.", capture.Boxes()[0].text);
        // The file is made while the dialog is open. The next OK passes because the source is
        // looked up on disk again at each try.
        std::ofstream(folder + "/manual.rtf") << "{\\rtf1}";
        uitest::SaveScreenshot(hDlg, "extract_dialog");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(folder + "/manual.rtf", std::string(dialog.m_strSource));
    // The members hold the encoding name and language code, not the descriptions chosen in the
    // lists.
    EXPECT_EQ("windows-1252", std::string(dialog.m_strEncoding));
    EXPECT_EQ("DE", std::string(dialog.m_strLocale));
}

TEST(ExtractDialogTest, EachMissingFieldHasItsMessage)
{
    const std::string folder = Folder();
    std::ofstream(folder + "/a.txt") << "text";
    CMessageBoxCapture capture;
    CExtract dialog;
    dialog.SetFocusPtrs();
    uitest::WhenWindowShows("Extract OpenTag File", [&](HWND hDlg) {
        // OK by the keyboard's route, so no field is left and filled.
        auto ok = [hDlg] { SendMessageA(hDlg, WM_COMMAND, IDOK, 0); };
        // Setting the text directly moves no focus, so the other fields stay empty and each can be
        // found missing in turn.
        SetDlgItemTextA(hDlg, IDC_SOURCE_NAME, (folder + "/a.txt").c_str());
        // Each OK gets one field further: the source is there, so the first message is about the
        // OpenTag file, and every value filled in moves the message to the next field. Four tries
        // give four boxes.
        ok();
        SetDlgItemTextA(hDlg, IDC_OTF_NAME, "a.otf");
        ok();
        SetDlgItemTextA(hDlg, IDC_SKL_NAME, "a.skl");
        ok();
        Choose(hDlg, IDC_EXTRACT_ENCODING, "Latin 1 - Windows");
        ok();
        Click(hDlg, IDCANCEL);
    });
    // The locale is never chosen, so the dialog can only end by Cancel.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    std::vector<std::string> texts;
    for (const auto& box : capture.Boxes())
        texts.push_back(box.text);
    EXPECT_EQ((std::vector<std::string>{"You must specify am OpenTag file name",
                                        "You must specify a formatting file name",
                                        "You must specify the document encoding type.",
                                        "You must specify the document language locale."}),
              texts);
}

TEST(MergeDialogTest, TheFormattingFieldIsFilledOnlyWhenThatFileExists)
{
    const std::string folder = Folder();
    // The extension is in capitals because the dialog looks for exactly "SKL", which matters where
    // file names are case-sensitive.
    std::ofstream(folder + "/there.SKL") << "skl";
    CMerge dialog;
    dialog.SetFocusPtrs();
    uitest::WhenWindowShows("Merge OpenTag File", [&](HWND hDlg) {
        TypeAndLeave(hDlg, IDC_OTF_NAME, (folder + "/missing.otf").c_str());
        // No missing.SKL exists, so the field stays empty. That also leaves it free to be filled
        // by the second name, since a field with text is not touched.
        EXPECT_EQ("", Text(hDlg, IDC_SKL_NAME));
        TypeAndLeave(hDlg, IDC_OTF_NAME, (folder + "/there.otf").c_str());
        EXPECT_EQ(folder + "/there.SKL", Text(hDlg, IDC_SKL_NAME));
        Click(hDlg, IDOK); // no checks here
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(folder + "/there.otf", std::string(dialog.m_strOtf));
    EXPECT_TRUE(dialog.m_strTran.IsEmpty());
}

TEST(ProgressDialogTest, TakesItsCaptionAndIgnoresEscape)
{
    // Any string with a known text would do as a caption; this one is borrowed from the locale
    // message.
    CExtProgressDlg progress(IDS_NEED_LOCALE);
    // Made without DoModal, so the test goes on while the window is shown.
    ASSERT_TRUE(progress.Create(IDD_EXT_PROGRESS));
    char caption[128] = "";
    progress.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ("You must specify the document language locale.", caption);
    QTest::keyClick(uitest::Widget(progress.m_hWnd), Qt::Key_Escape);
    // The Cancel command is sent as well as the Escape key, so both ways of cancelling are shown
    // to leave the window up.
    progress.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(progress.IsWindowVisible());
    // Cancelling does not close this window, so the test has to destroy it itself.
    progress.DestroyWindow();
}

} // namespace
