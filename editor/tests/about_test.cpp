// The About box: the program's name, its version and an OK button.
#include "afxui/afxwin.h"
#include "editor_fixture.h"
#include "resource.h"
#include "ui_environment.h"

namespace {

class AboutBox : public editortest::EditorTest {};

TEST_F(AboutBox, ShowsTheProgramAndItsVersion)
{
    CString version;
    // Set up before DoModal, which doesn't return until the box is closed; the IDOK sent here
    // closes it.
    uitest::WhenWindowShows("About Zef Edit", [&](HWND hDlg) {
        char text[64] = "";
        ::GetDlgItemTextA(hDlg, IDC_ABOUT_VERSION, text, sizeof text);
        // Copied out while the box is open, since its controls are gone once DoModal returns.
        version = text;
        uitest::SaveScreenshot(hDlg, "about_box");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    CDialog about(IDD_ABOUTBOX);
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(std::string(version), "Version 4.2.0");
}

} // namespace
