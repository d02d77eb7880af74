// An object whose window goes may delete itself as it goes (PostNcDestroy,
// as frames and views do): nothing may touch it afterwards.
#include "ui_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace {

// Lives in storage the test owns; when its window goes, it ends its life
// and fills the storage with its old window handle, so that any later write
// into the object shows.
class SelfEndingWnd : public CWnd {
public:
    SelfEndingWnd(HWND* pStorage, size_t nSlots) : m_pStorage(pStorage), m_nSlots(nSlots) {}

    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Self-ending", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, NULL, NULL);
    }

protected:
    void PostNcDestroy() override
    {
        HWND* pStorage = m_pStorage;
        size_t nSlots = m_nSlots;
        HWND hWnd = m_hLast;
        this->~SelfEndingWnd();
        std::fill(pStorage, pStorage + nSlots, hWnd);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        m_hLast = m_hWnd;
        return CWnd::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()

private:
    HWND* m_pStorage;
    size_t m_nSlots;
    HWND m_hLast = NULL;
};

BEGIN_MESSAGE_MAP(SelfEndingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowLifetimeTest, DestroyWindowLeavesAnObjectThatDeletedItselfAlone)
{
    constexpr size_t kSlots = (sizeof(SelfEndingWnd) + sizeof(HWND) - 1) / sizeof(HWND);
    alignas(SelfEndingWnd) HWND storage[kSlots];
    SelfEndingWnd* pWnd = new (storage) SelfEndingWnd(storage, kSlots);
    ASSERT_TRUE(pWnd->CreatePopup());
    HWND hWnd = pWnd->m_hWnd;

    EXPECT_TRUE(pWnd->DestroyWindow());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(std::count(storage, storage + kSlots, hWnd), (long)kSlots);
}

// Closing a frame goes through DestroyWindow, and the frame deletes itself.
TEST(WindowLifetimeTest, ClosingAFrameDeletesItOnce)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Closing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    HWND hFrame = pFrame->m_hWnd;
    SendMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hFrame));
}

// Alt+F4 in a child (a pane, a field of a frame's own) closes the frame,
// never the child alone.
TEST(WindowLifetimeTest, AltF4InAChildClosesItsFrame)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Closing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    HWND hFrame = pFrame->m_hWnd;
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "Field", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), pFrame, 1));
    HWND hChild = child.m_hWnd;
    SendMessageA(hChild, WM_SYSKEYDOWN, VK_F4, 0);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_FALSE(IsWindow(hChild));
}

// Calls that take a window pointer take NULL for "none" or "the screen";
// none may reach through the null pointer (the sanitizers' build checks).
TEST(WindowNullPointerTest, NullWindowsMeanNoneOrTheScreen)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Null", WS_OVERLAPPEDWINDOW, 30, 40, 100, 80, NULL, NULL));
    POINT origin{0, 0};
    wnd.MapWindowPoints(NULL, &origin, 1);
    RECT window{};
    wnd.GetWindowRect(&window);
    EXPECT_GE(origin.x, window.left);
    EXPECT_GE(origin.y, window.top);
    wnd.SetOwner(NULL);
    EXPECT_FALSE(wnd.IsChild(NULL));
    {
        CClientDC screen(NULL);
        EXPECT_NE(screen.GetSafeHdc(), (HDC)NULL);
    }
    wnd.DestroyWindow();
}

} // namespace
