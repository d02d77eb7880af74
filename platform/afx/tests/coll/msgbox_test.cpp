// Message boxes: default answers, the capturing sink, captions and texts
// loaded along the resource chain.
#include "afx/app.h"
#include "afx/msgbox.h"
#include "afx/msgbox_capture.h"
#include "afx/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageBoxTest, DefaultAnswerIsTheDefaultButton)
{
    // The type joins a button set with the number of the default button, and the answer is the
    // button at that place: Yes/No with the second as default gives No.
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY}, // no third button: the first
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, AfxDefaultMessageBoxAnswer(c.type)) << std::hex << c.type;
}

TEST(MessageBoxTest, CaptureRecordsAndAnswersFromItsScript)
{
    // Constructing the application object makes it the current one, and its name becomes the
    // caption of AfxMessageBox.
    CWinApp app("Zef Edit");
    CMessageBoxCapture capture;
    // One answer is queued for three boxes. The first box uses it up, and the later ones fall back
    // to their default button, here OK.
    capture.QueueAnswer(IDNO);

    EXPECT_EQ(IDNO, AfxMessageBox("Replace the translation?", MB_YESNO));
    EXPECT_EQ(IDOK, AfxMessageBox("Done.", MB_ICONINFORMATION));
    // This call goes past AfxMessageBox, so the application's name is not filled in and the NULL
    // caption turns into "Error".
    EXPECT_EQ(IDOK, MessageBoxA(NULL, "raw", NULL, MB_OK));

    ASSERT_EQ(3u, capture.Boxes().size());
    EXPECT_EQ("Replace the translation?", capture.Boxes()[0].text);
    EXPECT_EQ("Zef Edit", capture.Boxes()[0].caption);
    EXPECT_EQ((UINT)MB_YESNO, capture.Boxes()[0].type);
    EXPECT_EQ((UINT)MB_ICONINFORMATION, capture.Boxes()[1].type);
    EXPECT_EQ("Error", capture.Boxes()[2].caption);
}

TEST(MessageBoxTest, WithoutApplicationTheCaptionIsTheProgram)
{
    // The caption falls back to the program's path only while no application object exists, so one
    // left over from another test would spoil this check.
    ASSERT_EQ(nullptr, AfxGetApp());
    CMessageBoxCapture capture;
    AfxMessageBox("text");
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    ASSERT_EQ(1u, capture.Boxes().size());
    EXPECT_EQ(path, capture.Boxes()[0].caption);
}

TEST(MessageBoxTest, TextFromAStringResourceAlongTheChain)
{
    // Made-up handles that only tell the two modules apart.
    const HINSTANCE program = reinterpret_cast<HINSTANCE>(0x510000);
    const HINSTANCE library = reinterpret_cast<HINSTANCE>(0x520000);
    const ResourceString programStrings[] = {{641, "No segments require format painting."}};
    // Long enough to show that the text reaches the box whole and is not cut to a short buffer.
    const std::string longText(700, 'w');
    const ResourceString libraryStrings[] = {{641, "hidden by the program"}, {914, longText.c_str()}};
    AfxRegisterStringTable(program, programStrings, 1);
    AfxRegisterStringTable(library, libraryStrings, 2);
    // The program is searched before the library, so its text for 641 wins, while 914 is found
    // only further along the chain.
    AfxSetResourceHandle(program);
    AfxAddModuleToResourceChain(library);

    CWinApp app("Zef Edit");
    CMessageBoxCapture capture;
    AfxMessageBox(641, MB_ICONINFORMATION);
    AfxMessageBox(914);
    ASSERT_EQ(2u, capture.Boxes().size());
    EXPECT_EQ("No segments require format painting.", capture.Boxes()[0].text);
    EXPECT_EQ(longText, capture.Boxes()[1].text);

    // The chain and the tables are shared by the whole process, so they must be put back for the
    // tests that follow.
    AfxRemoveModuleFromResourceChain(library);
    AfxSetResourceHandle(NULL);
    AfxUnregisterStringTable(program);
    AfxUnregisterStringTable(library);
}

TEST(MessageBoxTest, DefaultSinkWritesToStderr)
{
    // No capture object is alive here, so the box goes to the default sink, which prints it and
    // answers with the default button, here No.
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDNO, MessageBoxA(NULL, "Disk full", "K63", MB_YESNO | MB_DEFBUTTON2));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, output.find("Disk full"));
    EXPECT_NE(std::string::npos, output.find("K63"));
}

} // namespace
