// Mouse cursors: the cursor a window answers WM_SETCURSOR with shows over
// it, class cursors take the rest, and the wait and hidden cursors cover
// every window while they are on.
#include "ui_environment.h"

#include "fixtures/test_resource.h"

#include "afxui/wincursor.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {


// The hand over the left half of the client area; the class's arrow
// elsewhere.
class HandOverLeftHalfWnd : public CWnd {
public:
    BOOL CreatePopup()
    {
        // The arrow registered with the class is what the base handler falls back on in
        // OnSetCursor.
        return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW)), "Cursors",
                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, NULL, NULL);
    }
    // Both fields are set on every WM_SETCURSOR, whichever cursor is then chosen.
    UINT lastHitTest = 0;
    UINT lastMouseMessage = 0;

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        lastHitTest = nHitTest;
        lastMouseMessage = message;
        CPoint point;
        ::GetCursorPos(&point);
        // The cursor position comes in screen coordinates and must be converted before it is
        // compared with the client width.
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        // The hit test matters because a point on the left frame also has a small x, and the
        // frame's cursors belong to the default handling.
        if (nHitTest == HTCLIENT && point.x < client.Width() / 2) {
            ::SetCursor(::LoadCursor(NULL, IDC_HAND));
            // TRUE ends the handling; passing the message on would let the class cursor replace
            // the hand.
            return TRUE;
        }
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HandOverLeftHalfWnd, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_wnd.CreatePopup()); }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // The mouse moved over the client point, as the display reports it.
    Qt::CursorShape ShapeAt(QPoint client)
    {
        QWidget* widget = uitest::Widget(m_wnd.m_hWnd);
        uitest::MoveMouse(widget, client);
        // The shape is read only after the events have run, so that the window has answered the
        // move with its cursor.
        uitest::ProcessEvents();
        return widget->cursor().shape();
    }

    HandOverLeftHalfWnd m_wnd;
};

TEST_F(CursorTest, AWindowsOwnCursorShowsWhereItSetsItAndTheClassCursorElsewhere)
{
    EXPECT_EQ(Qt::PointingHandCursor, ShapeAt(QPoint(30, 50)));
    EXPECT_EQ((UINT)HTCLIENT, m_wnd.lastHitTest);
    EXPECT_EQ((UINT)WM_MOUSEMOVE, m_wnd.lastMouseMessage);
    EXPECT_EQ(::LoadCursor(NULL, IDC_HAND), ::GetCursor());

    EXPECT_EQ(Qt::ArrowCursor, ShapeAt(QPoint(250, 50)));
    EXPECT_EQ(::LoadCursor(NULL, IDC_ARROW), ::GetCursor());

    EXPECT_EQ(Qt::PointingHandCursor, ShapeAt(QPoint(100, 150))); // and back
}

TEST_F(CursorTest, SetCursorOutsideTheCursorMessageChangesTheCursorAtOnceAndReturnsThePreviousOne)
{
    // Moving to the right half first makes the arrow current, which gives the next SetCursor a
    // known previous cursor to return.
    ShapeAt(QPoint(250, 50));
    const HCURSOR arrow = ::LoadCursor(NULL, IDC_ARROW);
    EXPECT_EQ(arrow, ::SetCursor(::LoadCursor(NULL, IDC_IBEAM)));
    // No events are processed in between, so the change must have reached the widget within the
    // call itself.
    EXPECT_EQ(Qt::IBeamCursor, uitest::Widget(m_wnd.m_hWnd)->cursor().shape());
    EXPECT_EQ(::LoadCursor(NULL, IDC_IBEAM), ::SetCursor(arrow));
}

TEST(CursorLoadTest, StockCursorsAreSharedAndResourceCursorsKeepTheirHotSpot)
{
    struct Stock {
        LPCSTR id;
        Qt::CursorShape shape;
    };
    for (const Stock& stock : {Stock{IDC_ARROW, Qt::ArrowCursor}, Stock{IDC_IBEAM, Qt::IBeamCursor},
                               Stock{IDC_WAIT, Qt::WaitCursor}, Stock{IDC_HAND, Qt::PointingHandCursor},
                               Stock{IDC_SIZEWE, Qt::SizeHorCursor}, Stock{IDC_NO, Qt::ForbiddenCursor}}) {
        const HCURSOR cursor = ::LoadCursor(NULL, stock.id);
        ASSERT_NE(nullptr, cursor);
        // Loading the same stock cursor twice must give the same handle, which lets callers
        // compare handles as the other tests do with GetCursor.
        EXPECT_EQ(cursor, ::LoadCursor(NULL, stock.id));
        EXPECT_TRUE(::DestroyCursor(cursor));
        EXPECT_EQ(cursor, ::LoadCursor(NULL, stock.id)); // a shared cursor stays
    }
    EXPECT_EQ(nullptr, ::LoadCursor(NULL, MAKEINTRESOURCEA(1)));

    const HCURSOR own = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_SAMPLE_CURSOR));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(own, ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_SAMPLE_CURSOR)));
    EXPECT_EQ(nullptr, ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SAMPLE))); // an icon is no cursor

    HandOverLeftHalfWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    QWidget* widget = uitest::Widget(wnd.m_hWnd);
    // The mouse has to be over the window, since the test expects SetCursor to change the widget
    // beneath it. The point is in the right half, where the window sets no hand.
    uitest::MoveMouse(widget, QPoint(250, 20));
    ::SetCursor(own);
    // A cursor from a resource has no stock shape, so Qt reports it as a bitmap, with the picture
    // and hot spot to be checked separately.
    EXPECT_EQ(Qt::BitmapCursor, widget->cursor().shape());
    EXPECT_EQ(QPoint(4, 2), widget->cursor().hotSpot());
    EXPECT_EQ(16, widget->cursor().pixmap().width());
    wnd.DestroyWindow();
}

TEST(WaitCursorTest, TheWaitCursorCoversEveryWindowUntilTheLastWaitEnds)
{
    // The override cursor belongs to the whole application, so one left on by an earlier test
    // would make the checks below meaningless.
    ASSERT_EQ(nullptr, QApplication::overrideCursor());
    {
        CWaitCursor outer;
        ASSERT_NE(nullptr, QApplication::overrideCursor());
        EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
        EXPECT_EQ(::LoadCursor(NULL, IDC_WAIT), ::GetCursor());
        {
            CWaitCursor inner;
            // Restore shows the wait cursor again without adding a wait. If it did add one, the
            // count would not be back at zero when the outer scope ends.
            inner.Restore();
        }
        EXPECT_NE(nullptr, QApplication::overrideCursor()); // the outer wait goes on
        // The count goes from 1 to 2 and back to 1, so the outer wait still holds.
        AfxGetApp()->BeginWaitCursor(); // the framework's own calls share the count
        AfxGetApp()->EndWaitCursor();
        EXPECT_NE(nullptr, QApplication::overrideCursor());
    }
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_NE(::LoadCursor(NULL, IDC_WAIT), ::GetCursor());
}

TEST(ShowCursorTest, TheCursorIsHiddenWhileHidesOutnumberShows)
{
    // The call returns the new count, which starts at 0. Each hide takes one off and each show
    // adds one, and the cursor is hidden while the count is below 0.
    EXPECT_EQ(-1, ::ShowCursor(FALSE));
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::BlankCursor, QApplication::overrideCursor()->shape());
    EXPECT_EQ(-2, ::ShowCursor(FALSE));
    EXPECT_EQ(-1, ::ShowCursor(TRUE));
    EXPECT_NE(nullptr, QApplication::overrideCursor());
    // The shows must match the hides: -2, -1, 0. Only the second one brings the cursor back, and
    // ending at 0 leaves nothing hidden for later tests.
    EXPECT_EQ(0, ::ShowCursor(TRUE));
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

} // namespace
