// The message pump of long operations: waiting messages are handled while
// the document is marked busy and the main frame is disabled.
#include <gtest/gtest.h>

#include "../../substdoc/tests/test_doc.h"
#include "afxui/afxwin.h"
#include "afxui/winqueue.h"
#include "document/yeildapp.h"
#include "ui_environment.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>

#include <string>

namespace {

constexpr UINT WM_PROBE = WM_USER + 7;

class CProbeFrame : public CFrameWnd {
public:
    CK63CmnDoc* doc = NULL;
    int handled = 0;
    int idleSeen = -1;
    int enabledSeen = -1;

protected:
    afx_msg LRESULT OnProbe(WPARAM, LPARAM)
    {
        ++handled;
        idleSeen = doc->m_bIdle;
        enabledSeen = IsWindowEnabled();
        // A user closing the window meanwhile is refused.
        SendMessage(WM_CLOSE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeFrame, CFrameWnd)
    ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

TEST(YeildProcessing, WaitingMessagesRunWhileTheDocumentIsBusyAndTheFrameDisabled)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    auto* frame = new CProbeFrame;
    frame->doc = &doc;
    ASSERT_TRUE(frame->Create(NULL, "Pump"));
    CWnd* previous = uitest::App().m_pMainWnd;
    uitest::App().m_pMainWnd = frame;
    ::PostMessage(frame->m_hWnd, WM_PROBE, 0, 0);
    ::PostMessage(frame->m_hWnd, WM_PROBE, 0, 0);

    doc.SetApplyTMProgressBars(NULL, NULL, 0, 0);

    EXPECT_EQ(2, frame->handled);
    EXPECT_EQ(0, frame->idleSeen);
    EXPECT_FALSE(frame->enabledSeen);
    EXPECT_EQ(1, doc.m_bIdle);
    EXPECT_TRUE(frame->IsWindowEnabled());
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_EQ(NULL, frame->m_lpfnCloseProc);
    uitest::App().m_pMainWnd = previous;
    frame->DestroyWindow();
}

TEST(YeildProcessing, AFramesOwnCloseProcedureDecidesAndComesBackAfterThePump)
{
    static int asked = 0;
    auto* frame = new CYeildFrame;
    ASSERT_TRUE(frame->Create(NULL, "Hooked"));
    frame->SetCloseProc([](CFrameWnd*) -> BOOL {
        ++asked;
        return FALSE;
    });
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, asked);
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));

    CWnd* previous = uitest::App().m_pMainWnd;
    uitest::App().m_pMainWnd = frame;
    CYeildApp::YeildProcessing(NULL);
    uitest::App().m_pMainWnd = previous;
    EXPECT_NE(nullptr, frame->GetCloseProc());
    frame->SetCloseProc(NULL);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, asked);
}

// The frame's pane that the user types into.
class CTypedPane : public CWnd {
public:
    std::string typed;

protected:
    afx_msg void OnChar(UINT nChar, UINT, UINT) { typed += (char)nChar; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTypedPane, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// Keys typed while the pump runs with the frame disabled are not lost:
// they reach the pane that has the keys once the frame is enabled again.
TEST(YeildProcessing, KeysTypedWhileTheFrameIsDisabledReachItsPaneAfterThePump)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, "Typed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 310, 210)));
    CTypedPane pane;
    ASSERT_TRUE(pane.Create(NULL, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 1));
    CWnd* previous = uitest::App().m_pMainWnd;
    uitest::App().m_pMainWnd = frame;
    frame->SetActiveWindow();
    pane.SetFocus();
    ASSERT_TRUE(uitest::FocusComesTo(pane.m_hWnd, "the focus in the pane"));
    QWidget* widget = uitest::Widget(pane.m_hWnd);
    for (const char letter : std::string("ab")) {
        const Qt::Key key = Qt::Key(Qt::Key_A + (letter - 'a'));
        QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(letter))));
        QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(letter))));
    }

    CYeildApp::YeildProcessing(&doc);

    EXPECT_TRUE(uitest::WaitUntil([&pane] { return pane.typed == "ab"; }, "the keys typed during the pump in the pane"));
    EXPECT_EQ("ab", pane.typed);
    uitest::App().m_pMainWnd = previous;
    pane.DestroyWindow();
    frame->DestroyWindow();
}

// A modal window over the frame disables it, and with it the frame's
// modeless windows. A pump run inside that modal run leaves all of them
// as it found them: the user still reaches none of them until the modal
// window ends.
TEST(YeildProcessing, APumpInsideAModalRunLeavesTheFrameAndItsModelessWindowsDisabled)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, "Modal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 310, 210)));
    CWnd modeless;
    ASSERT_TRUE(modeless.CreateEx(0, AfxRegisterWndClass(0), "Modeless", WS_POPUP | WS_VISIBLE,
                                  CRect(20, 20, 120, 120), frame, 0));
    CWnd* previous = uitest::App().m_pMainWnd;
    uitest::App().m_pMainWnd = frame;
    // As a modal window does as it opens over the frame.
    frame->EnableWindow(FALSE);
    ASSERT_TRUE(frame->InModalState());
    ASSERT_FALSE(modeless.IsWindowEnabled());

    CYeildApp::YeildProcessing(&doc);

    EXPECT_FALSE(frame->IsWindowEnabled());
    EXPECT_TRUE(frame->InModalState());
    EXPECT_FALSE(modeless.IsWindowEnabled());
    // The display keeps the keys and the mouse from it.
    EXPECT_FALSE(uitest::Widget(modeless.m_hWnd)->isEnabled());
    // The modal window ends: the modeless one is the user's again.
    frame->EnableWindow(TRUE);
    EXPECT_FALSE(frame->InModalState());
    EXPECT_TRUE(modeless.IsWindowEnabled());
    uitest::App().m_pMainWnd = previous;
    modeless.DestroyWindow();
    frame->DestroyWindow();
}

TEST(YeildProcessing, DocumentPumpingRefusesToCloseItsFrame)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    doc.m_bIdle = 0;
    EXPECT_FALSE(doc.CanCloseFrame(NULL));
    doc.m_bIdle = 1;
    EXPECT_TRUE(doc.CanCloseFrame(NULL));
}

} // namespace
