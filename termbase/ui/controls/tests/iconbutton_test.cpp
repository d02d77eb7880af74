// The icon button as drawn: its icon placed by the alignment, a flat
// button's border only while hovered, the disabled look, the parent's
// background through a transparent face, and its tool tip.
#include "termbase/ui/iconbutton.h"

#include "afxui/afxgdi.h"
#include "afxui/wincursor.h"
#include "afxui/winicon.h"
#include "controls_ids.h"
#include "ui_environment.h"

#include <QImage>
#include <QTest>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {


// Puts a real button window inside a real parent window and judges it by the pixels it paints, by
// its answers to messages sent straight to it, and by its getters. Each test gets a fresh Host and
// CIconButton from SetUp. Grab repaints the button and renders it to an image, and RedArea reduces
// such an image to the box of pure icon red. Positions in the tests count from the button's own
// top-left corner. Colours are compared exactly, so the icon and the parent are filled with solid
// ones.
constexpr QRgb kIconRed = 0xFFFF0000;
// COLORREF and QRgb order their bytes differently, so the transparency test spells this green
// again with qRgb; a change here must be made there too.
constexpr COLORREF kParentGreen = RGB(0, 160, 0);

// A parent that paints itself green.
class Host : public CWnd {
public:
    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Button host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 160,
            nullptr, nullptr);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        RECT client{};
        GetClientRect(&client);
        dc.FillSolidRect(&client, kParentGreen);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Host, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A red 16 by 16 icon whose top-left quarter is transparent.
HICON MakeIcon()
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Both bitmaps are modelled on the screen DC. A new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would lose the red.
    HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP mask = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    // Kept so that it can be selected back before the DC is deleted; that also releases the mask,
    // which CreateIconIndirect reads afterwards.
    HGDIOBJ old = ::SelectObject(dc, color);
    RECT all{0, 0, 16, 16};
    RECT quarter{0, 0, 8, 8};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &all, red);
    ::SelectObject(dc, mask);
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(dc, &quarter, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(red);
    // In the mask a black pixel shows the colour bitmap and a white one lets the background
    // through, so the white fill over rows and columns 0 to 7 clears that quarter.
    // CreateIconIndirect copies both bitmaps, which is why they can be deleted right after it.
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(color);
    ::DeleteObject(mask);
    return icon;
}

class IconButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreatePopup());
        ASSERT_TRUE(button.Create("Open", WS_CHILD | WS_VISIBLE, RECT{20, 20, 140, 60}, &host, 1001));
        button.SetIcon(MakeIcon());
        uitest::ProcessEvents(20);
    }
    void TearDown() override
    {
        button.DestroyWindow();
        host.DestroyWindow();
    }
    QImage Grab()
    {
        button.Invalidate();
        uitest::ProcessEvents(20);
        return uitest::Widget(button.m_hWnd)->grab().toImage();
    }
    // The bounding box of the icon's red pixels, or an empty rectangle.
    static QRect RedArea(const QImage& image)
    {
        // A default QRect is null, and uniting it with another rectangle gives that other one, so
        // the first red pixel starts the box without pulling in the origin. A blended or grey
        // pixel does not match and is left out.
        QRect area;
        for (int y = 0; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++)
                if (image.pixel(x, y) == kIconRed)
                    area |= QRect(x, y, 1, 1);
        return area;
    }

    Host host;
    CIconButton button;
};

TEST_F(IconButtonTest, TheIconSitsWhereTheAlignmentPutsIt)
{
    EXPECT_EQ(16, button.GetIconSize().cx);
    struct Case {
        int align;
        int left;
        int top;
    };
    // 120 by 40 button, 16 by 16 icon; the transparent quarter shows no red.
    const Case cases[] = {
        {CIconButton::ST_ALIGN_HORIZ, 3, 12},
        {CIconButton::ST_ALIGN_HORIZ_RIGHT, 120 - 3 - 16, 12},
    };
    for (const Case& c : cases) {
        button.SetAlign(c.align);
        const QRect red = RedArea(Grab());
        // The box is still 16 by 16 with a quarter missing, because the red right half reaches the
        // icon's top row and the red lower half its left column. The top is (40 - 16) / 2 = 12;
        // the right-hand case starts at 120 - 3 - 16 = 101.
        EXPECT_EQ(QRect(c.left, c.top, 16, 16), red) << c.align;
        // The top-left quarter of the icon is transparent.
        EXPECT_NE(kIconRed, Grab().pixel(c.left + 2, c.top + 2));
    }
    button.SetAlign(CIconButton::ST_ALIGN_VERT);
    const QRect red = RedArea(Grab());
    EXPECT_EQ((120 - 16) / 2, red.left());
    EXPECT_LT(red.bottom(), 30); // the caption goes below it
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_icon_button_vertical");
}

TEST_F(IconButtonTest, AFlatButtonShowsItsBorderOnlyWhileHovered)
{
    host.SetActiveWindow();
    uitest::ProcessEvents(10);
    const QImage before = Grab();
    // Column 60 is the middle of the button, and rows 1 and 38 lie one pixel inside its top and
    // bottom edges.
    const QRgb face = before.pixel(60, 1);
    EXPECT_EQ(face, before.pixel(60, 38));
    // The pointer comes over the button.
    CPoint inside(60, 20);
    // Sent, not posted, so the handler has finished when the call returns and IsHovered can be
    // asked at once.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    ASSERT_TRUE(button.IsHovered());
    const QImage hovered = Grab();
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_icon_button_hovered");
    EXPECT_NE(hovered.pixel(60, 0), hovered.pixel(60, 39)); // raised: light top, dark bottom
    // and leaves it.
    CPoint outside(200, 20);
    // x = 200 lies beyond the 120 pixel width, yet the message still goes to the button, which has
    // to notice from the coordinates that the pointer has left.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
    EXPECT_FALSE(button.IsHovered());
    const QImage after = Grab();
    EXPECT_EQ(after.pixel(60, 0), after.pixel(60, 39));
}

TEST_F(IconButtonTest, ItsOwnCursorIsSetWhenTheCursorIsAskedForUntilItIsTakenAway)
{
    // WM_SETCURSOR carries the window, the hit test code and the mouse message that caused it. A
    // nonzero answer means that the cursor has been set.
    auto askCursor = [&] {
        return button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.m_hWnd),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    EXPECT_FALSE(askCursor()); // no cursor of its own: the default answer
    ASSERT_TRUE(button.SetBtnCursor(IDC_TB_LINK_CURSOR));
    EXPECT_TRUE(askCursor());
    EXPECT_EQ(::GetCursor(), button.GetBtnCursor());
    EXPECT_FALSE(button.SetBtnCursor(31999)); // no such cursor: none is kept
    EXPECT_EQ(button.GetBtnCursor(), nullptr);
    // -1 takes the cursor away, and it succeeds even though the failed call before it has already
    // left the button without one.
    EXPECT_TRUE(button.SetBtnCursor(-1));
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    EXPECT_FALSE(askCursor());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));
}

TEST_F(IconButtonTest, ADisabledButtonDrawsItsIconWithoutColour)
{
    button.EnableWindow(FALSE);
    const QImage image = Grab();
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_icon_button_disabled");
    EXPECT_TRUE(RedArea(image).isEmpty());
    // This is point 12, 12 of an icon drawn at 3, 12, inside its opaque lower right quarter. The
    // pixel at 60, 2 is plain face to compare it with.
    const QRgb shape = image.pixel(3 + 12, 12 + 12);
    EXPECT_NE(image.pixel(60, 2), shape); // the icon's shape still shows
}

TEST_F(IconButtonTest, ATransparentButtonShowsItsParentThroughItsFace)
{
    button.SetTransparent(TRUE);
    host.Invalidate();
    uitest::ProcessEvents(20);
    const QImage image = Grab();
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_icon_button_transparent");
    // The pixel lies near the top right corner, far from the icon on the left. Its alpha is
    // replaced by full alpha because qRgb gives an opaque colour.
    EXPECT_EQ(qRgb(0, 160, 0), (image.pixel(110, 5) & 0xFFFFFF) | 0xFF000000);
}

TEST_F(IconButtonTest, TheToolTipCoversTheButton)
{
    EXPECT_EQ(nullptr, button.GetToolTip());
    button.SetTooltipText("Open the file");
    ASSERT_NE(nullptr, button.GetToolTip());
    EXPECT_EQ(1, button.GetToolTip()->GetToolCount());
    button.SetTooltipText("Open another file");
    CString text;
    // The tool is registered under the button with id 1. A second text replaces the first on that
    // same tool, so the count stays at 1.
    button.GetToolTip()->GetText(text, &button, 1);
    EXPECT_STREQ("Open another file", text);
    EXPECT_EQ(1, button.GetToolTip()->GetToolCount());
}

} // namespace
