// The find-and-replace dialog driven as a user would: its requests reach
// the owner, its histories and position go to the application profile.
#include "views/findreplacedlg.h"

#include "dialog_driver.h"
#include "dialogs_editor.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dialogtest::Click;
using dialogtest::Enabled;

// The segment view's part: it reads each request back from the dialog.
class OwnerWnd : public CWnd {
public:
    // What the dialog said at the moment of one message. It is copied out because the dialog's
    // texts change with the next request and the dialog itself is gone after closing.
    struct Request {
        std::string find;
        std::string replace;
        DWORD kind; // FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL or FR_DIALOGTERM
        BOOL down;
    };
    std::vector<Request> requests;
    CFindReplaceDlg* m_pDialog = nullptr;

    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL);
    }

protected:
    // The dialog talks to its owner through one message number obtained at run time, so it is
    // compared here instead of in a message map. Everything else goes on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != CFindReplaceDlg::FindReplaceMessage())
            return CWnd::WindowProc(message, wParam, lParam);
        CString find, replace;
        UStringToAnsi(m_pDialog->GetFindString(), find);
        UStringToAnsi(m_pDialog->GetReplaceString(), replace);
        // Termination is asked first, so a closing dialog counts as FR_DIALOGTERM whatever else it
        // reports. A kind of 0 means that none of the four questions was answered with yes.
        const DWORD kind = m_pDialog->IsTerminating() ? FR_DIALOGTERM
                           : m_pDialog->ReplaceAll()   ? FR_REPLACEALL
                           : m_pDialog->ReplaceCurrent() ? FR_REPLACE
                           : m_pDialog->FindNext()       ? FR_FINDNEXT
                                                         : 0;
        requests.push_back(Request{(LPCSTR)find, (LPCSTR)replace, kind, m_pDialog->SearchDown()});
        // With the pointer cleared, TearDown does not call DestroyWindow on a dialog that has
        // already gone.
        if (kind == FR_DIALOGTERM)
            m_pDialog = nullptr; // it deletes itself
        return 0;
    }

    // Converts in two passes: the first call, without a buffer, only returns the byte count, the
    // second fills the buffer. The length is passed explicitly, so no ending zero is counted;
    // "dog" gives 3 bytes in a buffer of 4. An empty text gives 0 bytes and an empty result.
    static void UStringToAnsi(const CUString& text, CString& out)
    {
        const WCHAR* wide = text;
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, text.GetLength(), NULL, 0, NULL, NULL);
        WideCharToMultiByte(CP_ACP, 0, wide, text.GetLength(), out.GetBuffer(bytes + 1), bytes, NULL, NULL);
        out.ReleaseBuffer(bytes);
    }
};

class FindReplaceDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog keeps its histories and position in the application profile, so the key has
        // to be set before a test writes entries or opens a dialog.
        uitest::App().SetRegistryKey("Zef");
        ASSERT_TRUE(m_owner.CreatePopup());
    }
    // A dialog the test left open is destroyed before its owner, since closing it still sends the
    // owner a message.
    void TearDown() override
    {
        if (m_owner.m_pDialog != nullptr)
            m_owner.m_pDialog->DestroyWindow();
        m_owner.DestroyWindow();
    }

    // The dialog is created with new and not deleted here, because it deletes itself when it
    // closes. The owner gets the pointer before Create, as its WindowProc reads the dialog through
    // it.
    CFindReplaceDlg* Open(BOOL bFindOnly, const WCHAR* find, DWORD flags)
    {
        LOGFONT font{};
        auto* pDialog = new CFindReplaceDlg(font);
        m_owner.m_pDialog = pDialog;
        EXPECT_TRUE(pDialog->Create(bFindOnly, find, NULL, flags, &m_owner));
        uitest::ProcessEvents(10);
        return pDialog;
    }

    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(uitest::DialogItemWidget(m_owner.m_pDialog->m_hWnd, id)); }

    // The texts sit in combo boxes, so the keys go to the line edit inside. Selecting and deleting
    // first makes the new text replace the old one instead of being added to it.
    void TypeFind(const char* text, int id = IDC_FIND_TEXT)
    {
        QLineEdit* edit = Combo(id)->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }

    // Reads the drop-down from top to bottom, which the tests expect to be newest first.
    std::vector<std::string> Items(int id)
    {
        std::vector<std::string> items;
        QComboBox* combo = Combo(id);
        for (int i = 0; i < combo->count(); i++)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }

    static std::string Profile(const char* section, const char* entry)
    {
        return (LPCSTR)AfxGetApp()->GetProfileString(section, entry, "<none>");
    }

    OwnerWnd m_owner;
};

TEST_F(FindReplaceDialogTest, SearchesGoToTheOwnerAndTheLastTenTextsToTheProfile)
{
    CFindReplaceDlg* pDialog = Open(FALSE, NULL, FR_DOWN | FR_K63_REPLACE_ALLOWED);
    const HWND hDlg = pDialog->m_hWnd;
    EXPECT_FALSE(Enabled(hDlg, IDC_FIND_NEXT)); // nothing to find yet
    EXPECT_FALSE(Enabled(hDlg, IDC_REPLACE_ALL));
    // The third search repeats the first text. It still sends a request, but in the list it moves
    // "abc" back to the top, so three searches leave two items.
    for (const char* text : {"abc", "ABC", "abc"}) {
        TypeFind(text);
        Click(hDlg, IDC_FIND_NEXT);
    }
    EXPECT_EQ((std::vector<std::string>{"abc", "ABC"}), Items(IDC_FIND_TEXT)); // the case counts
    ASSERT_EQ(3u, m_owner.requests.size());
    EXPECT_EQ("ABC", m_owner.requests[1].find);
    EXPECT_EQ((DWORD)FR_FINDNEXT, m_owner.requests[2].kind);
    EXPECT_TRUE(m_owner.requests[2].down);

    // Replacing: both texts are remembered; Up is the direction now.
    TypeFind("cat");
    TypeFind("dog", IDC_REPLACE_TEXT);
    Click(hDlg, IDC_FIND_UP);
    Click(hDlg, IDC_REPLACE_ALL);
    ASSERT_EQ(4u, m_owner.requests.size());
    EXPECT_EQ((DWORD)FR_REPLACEALL, m_owner.requests[3].kind);
    EXPECT_EQ("dog", m_owner.requests[3].replace);
    EXPECT_FALSE(m_owner.requests[3].down);

    // Ten more texts push the oldest out.
    for (int i = 1; i <= 10; i++) {
        // With "abc", "ABC" and "cat" used before, these ten make thirteen texts. Ten are kept, so
        // "word10" ends up first and "word1" last.
        TypeFind(("word" + std::to_string(i)).c_str());
        Click(hDlg, IDC_FIND_NEXT);
    }
    EXPECT_EQ(10u, Items(IDC_FIND_TEXT).size());
    EXPECT_EQ("word10", Items(IDC_FIND_TEXT).front());
    uitest::SaveScreenshot(hDlg, "find_replace_dialog");
    // Moves the window to a known place, so that the position saved on closing can be compared.
    pDialog->SetWindowPos(NULL, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Click(hDlg, IDCANCEL);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_EQ((DWORD)FR_DIALOGTERM, m_owner.requests.back().kind);
    // Read only after the dialog has closed. Item1 is the newest text, in the same order as the
    // drop-down.
    EXPECT_EQ("word10", Profile("SrcFindList", "Item1"));
    EXPECT_EQ("word1", Profile("SrcFindList", "Item10"));
    EXPECT_EQ("dog", Profile("SrcReplaceList", "Item1"));
    EXPECT_EQ("120,80", Profile("SrcFingDlg", "TopLeft"));
    EXPECT_EQ("<none>", Profile("TranFindList", "Item1")); // the other side keeps its own
}

TEST_F(FindReplaceDialogTest, OpensWhereItWasWithTheHistoryAndAPrefixMatch)
{
    // The entries are written before Open because the dialog fills its list and finds its place
    // while it is being created.
    AfxGetApp()->WriteProfileString("TranFindList", "Item1", "abcdef");
    AfxGetApp()->WriteProfileString("TranFindList", "Item2", "abc");
    AfxGetApp()->WriteProfileString("TranFindList", "Item3", "Grüße");
    AfxGetApp()->WriteProfileString("TranFingDlg", "TopLeft", "60,45");
    CFindReplaceDlg* pDialog = Open(FALSE, u"abc", FR_K63_TRANSLATION_SIDE | FR_K63_REPLACE_ALLOWED);
    EXPECT_EQ((std::vector<std::string>{"abcdef", "abc", "Grüße"}), Items(IDC_FIND_TEXT));
    // Opened with "abc", the box shows the first item that begins with it. That is "abcdef",
    // although the second item matches exactly.
    EXPECT_EQ("abcdef", Combo(IDC_FIND_TEXT)->currentText().toStdString());
    CRect window;
    pDialog->GetWindowRect(&window);
    EXPECT_EQ(CPoint(60, 45), window.TopLeft());
    // Up is the direction when the request flags do not say down.
    EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(pDialog->m_hWnd, IDC_FIND_UP));
}

TEST_F(FindReplaceDialogTest, FindOnlyOpensShortAndTheReplaceButtonFirstOpensTheRow)
{
    CFindReplaceDlg* pDialog = Open(TRUE, u"x", FR_K63_REPLACE_ALLOWED);
    const HWND hDlg = pDialog->m_hWnd;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hDlg, IDC_REPLACE_TEXT)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hDlg, IDC_REPLACE_ALL)));
    CRect shortSize;
    pDialog->GetWindowRect(&shortSize);
    // On a dialog opened for finding only, the first click just unfolds the replace row and sends
    // nothing. The second click, further down, is the one that makes a request.
    Click(hDlg, IDC_REPLACE);
    EXPECT_TRUE(m_owner.requests.empty());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hDlg, IDC_REPLACE_TEXT)));
    CRect fullSize;
    pDialog->GetWindowRect(&fullSize);
    // The window grows by exactly the row's height, so both sizes are taken around the click.
    EXPECT_EQ(pDialog->m_nRowHeight, fullSize.Height() - shortSize.Height());
    Click(hDlg, IDC_REPLACE);
    ASSERT_EQ(1u, m_owner.requests.size());
    EXPECT_EQ((DWORD)FR_REPLACE, m_owner.requests[0].kind);
}

TEST_F(FindReplaceDialogTest, WithoutReplacingAllowedTheReplaceControlsStayOff)
{
    // FR_K63_REPLACE_ALLOWED is left out of the flags. Only the replace controls depend on it;
    // finding works as usual.
    CFindReplaceDlg* pDialog = Open(FALSE, u"text", FR_DOWN);
    const HWND hDlg = pDialog->m_hWnd;
    EXPECT_TRUE(Combo(IDC_FIND_TEXT)->isEditable()); // a drop-down, not a drop-down list
    EXPECT_TRUE(Enabled(hDlg, IDC_FIND_NEXT));
    EXPECT_FALSE(Enabled(hDlg, IDC_REPLACE));
    EXPECT_FALSE(Enabled(hDlg, IDC_REPLACE_ALL));
    EXPECT_FALSE(Enabled(hDlg, IDC_REPLACE_TEXT));
    // Enter finds the next one and the dialog stays.
    QTest::keyClick(Combo(IDC_FIND_TEXT)->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(1u, m_owner.requests.size());
    EXPECT_EQ("text", m_owner.requests[0].find);
    EXPECT_TRUE(IsWindow(hDlg));
}

} // namespace
