// The splash window of the shared library: shown centred over the screen
// with its bitmap, gone after its time or at the first click or key.
#include "afxui/afxwin.h"
#include "editor_fixture.h"
#include "resource.h"
#include "ui_environment.h"
#include "views/splashwnd.h"

namespace {

// Tells when the window has deleted itself.
class CWatchedSplash : public CSplashWnd {
public:
    // The flag belongs to the test and is held by reference, so it must outlive the window.
    CWatchedSplash(UINT nID, UINT nMs, bool& deleted) : CSplashWnd(nID, nMs, FALSE), m_deleted(deleted) {}
    // Lets a test learn of the deletion from its own variable, without touching a pointer that may
    // already be dangling.
    ~CWatchedSplash() override { m_deleted = true; }
    HWND Handle() const { return m_hWnd; }

private:
    bool& m_deleted;
};

class SplashWindow : public editortest::EditorTest {};

TEST_F(SplashWindow, MissingBitmapShowsNothing)
{
    bool deleted = false;
    auto* pSplash = new CWatchedSplash(4711, 1000, deleted);
    EXPECT_FALSE(pSplash->Create());
    EXPECT_EQ(pSplash->Handle(), (HWND)NULL);
    // A failed Create() leaves the object with its caller. In the tests where it succeeds the
    // window deletes itself, and a delete there would be a second one.
    delete pSplash;
}

TEST_F(SplashWindow, ShowsTheBitmapCentredAndClosesOnAClick)
{
    bool deleted = false;
    // A minute is far longer than the test runs, so the click and not the timer must be what
    // closes the window.
    auto* pSplash = new CWatchedSplash(IDB_TMBAR, 60000, deleted);
    ASSERT_TRUE(pSplash->Create());
    const HWND hWnd = pSplash->Handle();
    ASSERT_TRUE(::IsWindowVisible(hWnd));
    CRect client;
    ::GetClientRect(hWnd, &client);
    EXPECT_EQ(client.Width(), 112);
    EXPECT_EQ(client.Height(), 15);
    CRect window;
    ::GetWindowRect(hWnd, &window);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // Halving whole numbers rounds, hence the tolerance of 2 pixels.
    EXPECT_NEAR(window.left + window.Width() / 2, screenWidth / 2, 2);
    uitest::SaveScreenshot(hWnd, "splash_window");

    MSG click{};
    click.hwnd = hWnd;
    click.message = WM_LBUTTONDOWN;
    // Handed over directly and not posted, so the window is gone when the call returns. From here
    // on pSplash is dangling, and only the saved hWnd and the flag are used.
    EXPECT_TRUE(pSplash->PreTranslateMessage(&click));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(SplashWindow, ClosesByItselfAfterItsTime)
{
    bool deleted = false;
    auto* pSplash = new CWatchedSplash(IDB_TMBAR, 50, deleted);
    ASSERT_TRUE(pSplash->Create());
    // Up to 40 turns of 25 ms give the 50 ms timer about a second on a slow machine; the loop ends
    // as soon as the flag is set.
    for (int i = 0; i < 40 && !deleted; ++i)
        uitest::ProcessEvents(25);
    EXPECT_TRUE(deleted);
}

TEST(SplashPalette, OfATrueColourBitmapSpreadsOverTheWholeRange)
{
    CBitmap bitmap;
    CPalette palette;
    ASSERT_TRUE(CSplashWnd::GetBitmapAndPalette(IDB_TMBAR, bitmap, palette));
    // A logical palette for 8-bit display has at most 256 entries; more than 200 shows that the
    // range is nearly filled.
    EXPECT_GT(palette.GetEntryCount(), 200);
    EXPECT_LE(palette.GetEntryCount(), 256);
}

} // namespace
