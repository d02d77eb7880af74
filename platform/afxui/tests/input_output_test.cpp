// Carets, window scroll bars and scrolling views, and the clipboard with
// its code-page-tagged 8-bit text.
#include "ui_environment.h"

#include "win/codepage.h"
#include "win/system.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The tests work one side of the library and check the other: they call the window functions and
// look at the Qt widgets or clipboard behind them, or act through Qt and look at what the window
// received. PlainWnd is the bare popup used for the caret, scroll bar and clipboard tests, while
// the scrolling view and the drop target have classes that record the messages they get. The
// clipboard is shared state, so its tests open it, empty it before putting data in, and close it
// again before the next reader.
class PlainWnd : public CWnd {
public:
    BOOL CreatePopup(DWORD extraStyle = 0)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE | extraStyle, 10, 10,
                        300, 200, NULL, NULL);
    }
};

// The caret is a child widget found by its object name. A null result means that the window has no
// caret, which is how the tests see that it was destroyed.
QWidget* CaretWidget(HWND hWnd)
{
    return uitest::Widget(hWnd)->findChild<QWidget*>("k63Caret");
}

TEST(CaretTest, ShowsAfterAsManyShowsAsHidesAndFollowsItsPosition)
{
    PlainWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    wnd.CreateSolidCaret(2, 14);
    QWidget* caret = CaretWidget(wnd.m_hWnd);
    ASSERT_NE(nullptr, caret);
    EXPECT_FALSE(caret->isVisible()); // a new caret is hidden
    wnd.ShowCaret();
    EXPECT_TRUE(caret->isVisible());
    // The position is set without naming a window, because there is one caret at a time and the
    // call moves whichever exists.
    CWnd::SetCaretPos(CPoint(30, 40));
    EXPECT_EQ(QRect(30, 40, 2, 14), caret->geometry());
    EXPECT_EQ(CPoint(30, 40), CWnd::GetCaretPos());
    // Hides add up. After two hides a single show still leaves one outstanding, so the caret stays
    // hidden until the second show.
    wnd.HideCaret();
    wnd.HideCaret();
    wnd.ShowCaret();
    EXPECT_FALSE(caret->isVisible());
    wnd.ShowCaret();
    EXPECT_TRUE(caret->isVisible());
    ::DestroyCaret();
    EXPECT_EQ(nullptr, CaretWidget(wnd.m_hWnd));
    wnd.DestroyWindow();
}

// A window that drops its caret while it paints, as the segment views do.
class CaretDroppingWnd : public PlainWnd {
public:
    int m_nPaints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++m_nPaints;
        ::DestroyCaret();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CaretDroppingWnd, PlainWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(CaretTest, DestroyedWhileItsWindowPaintsTheCaretGoesWithoutBreakingThePaint)
{
    CaretDroppingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    uitest::ProcessEvents(0);
    // Repeated so that a caret can be seen to be created and shown again after the one before it
    // was dropped in the middle of a paint.
    for (int round = 0; round < 3; round++) {
        wnd.CreateSolidCaret(2, 14);
        wnd.ShowCaret();
        CWnd::SetCaretPos(CPoint(20 + round, 20));
        // Read before Invalidate, so that the wait ends on a new paint and not on one that was
        // already counted.
        const int paints = wnd.m_nPaints;
        wnd.Invalidate();
        // On a real display the window paints once it is on the screen.
        EXPECT_TRUE(uitest::WaitUntil([&] { return wnd.m_nPaints > paints; }, "the window painted"));
        EXPECT_EQ(nullptr, CaretWidget(wnd.m_hWnd));
    }
    EXPECT_GE(wnd.m_nPaints, 3);
    wnd.DestroyWindow();
}

TEST(ScrollBarTest, BarsShowWhileNeededAndTakeRoomFromTheClientArea)
{
    PlainWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(WS_VSCROLL));
    CRect before;
    wnd.GetClientRect(&before);
    // The range is 0 to 99 with a page of 10, so the furthest position is 99 - 10 + 1 = 90, and
    // the 95 asked for is cut to that.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
    wnd.SetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(90, wnd.GetScrollPos(SB_VERT)); // no further than the last page
    EXPECT_EQ(90, wnd.GetScrollLimit(SB_VERT));
    CRect with;
    wnd.GetClientRect(&with);
    // A vertical bar takes its room from the width alone, so the height must stay the same.
    EXPECT_LT(with.Width(), before.Width());
    EXPECT_EQ(with.Height(), before.Height());

    // The range 0 to 5 is six units and the page holds ten, so there is nothing to scroll.
    info.nMax = 5; // all of it fits: the bar goes
    wnd.SetScrollInfo(SB_VERT, &info);
    CRect without;
    wnd.GetClientRect(&without);
    EXPECT_EQ(before.Width(), without.Width());
    wnd.DestroyWindow();
}

// A tall drawing of numbered lines, twenty pixels each.
class LinesScrollView : public CScrollView {
    DECLARE_DYNCREATE(LinesScrollView)
public:
    // The code and position of each vertical scroll message in order of arrival, so the test can
    // check what the bar sent as well as where the view ended up.
    std::vector<std::pair<UINT, UINT>> m_scrolls;

protected:
    void OnInitialUpdate() override
    {
        // A hundred lines of 20 pixels give the height of 2000, and the vertical line step of 20
        // moves by exactly one line.
        SetScrollSizes(MM_TEXT, CSize(800, 2000), CSize(0, 0), CSize(10, 20));
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        pDC->FillSolidRect(0, 0, 800, 2000, RGB(255, 255, 255));
        for (int line = 0; line < 100; line++) {
            CString text;
            text.Format("Line %d", line);
            pDC->TextOut(4, line * 20, text);
        }
    }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        // Recorded before the base class acts on it. The base call does the scrolling, and without
        // it the view would stay where it is.
        m_scrolls.emplace_back(nSBCode, nPos);
        CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(LinesScrollView, CScrollView)
BEGIN_MESSAGE_MAP(LinesScrollView, CScrollView)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(ScrollViewTest, TheUserScrollsByLineAndThumbAndTheDrawingFollows)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(LinesScrollView);
    // Not deleted by the test, since the frame deletes itself when its window is destroyed at the
    // end.
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Scrolling", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 240), NULL, NULL, 0, &context));
    // This is what brings OnInitialUpdate to the view. The scroll sizes are set there, so the bar
    // has no range to show before it.
    pFrame->InitialUpdateFrame(NULL, TRUE);
    const HWND hFrame = pFrame->m_hWnd;
    auto* pView = static_cast<LinesScrollView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(nullptr, pView);
    uitest::ProcessEvents(20);
    auto* vertical = uitest::Widget(pView->m_hWnd)->findChild<QScrollBar*>("k63VScroll");
    ASSERT_NE(nullptr, vertical);
    ASSERT_TRUE(vertical->isVisible());

    // One step down from the top moves by the line size, from 0 to 20, in both the view and the
    // bar.
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); // the arrow
    EXPECT_EQ(CPoint(0, 20), pView->GetScrollPosition());
    EXPECT_EQ(20, vertical->value());
    // The slider has to be down before its position changes, because Qt reports a move as a drag
    // only while it is held.
    vertical->setSliderDown(true); // the thumb dragged
    vertical->setSliderPosition(500);
    vertical->setSliderDown(false);
    EXPECT_EQ(CPoint(0, 500), pView->GetScrollPosition());
    // The arrow, the drag and the release should each bring at least one message. The first two
    // are then checked in detail.
    ASSERT_GE(pView->m_scrolls.size(), 3u);
    EXPECT_EQ((std::pair<UINT, UINT>(SB_LINEDOWN, 0)), pView->m_scrolls[0]);
    EXPECT_EQ((std::pair<UINT, UINT>(SB_THUMBTRACK, 500)), pView->m_scrolls[1]);

    // Drawing in document coordinates lands where the view is scrolled to.
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc);
    CPoint origin(0, 500);
    dc.LPtoDP(&origin);
    EXPECT_EQ(CPoint(0, 0), origin);

    // 5000 is past the end of a 2000 pixel drawing, so the view must stop at its limit.
    pView->ScrollToPosition(CPoint(0, 5000));
    EXPECT_EQ(pView->GetScrollLimit(SB_VERT), pView->GetScrollPosition().y);
    uitest::ProcessEvents(20);
    uitest::SaveScreenshot(hFrame, "scroll_view");
    DestroyWindow(hFrame);
}

// The clipboard must be open when this is called. The memory belongs to the clipboard, so it is
// copied up to its terminating zero and not freed, and a missing format gives a marker that no
// expected text equals.
std::string ReadText(UINT format)
{
    HANDLE hMem = ::GetClipboardData(format);
    if (hMem == NULL)
        return "<none>";
    return std::string(static_cast<const char*>(GlobalLock(hMem)));
}

// As ReadText, but for 16-bit units, so that the comparison does not depend on a code page.
std::u16string ReadUnicode()
{
    HANDLE hMem = ::GetClipboardData(CF_UNICODETEXT);
    return hMem == NULL ? u"<none>" : std::u16string(static_cast<const char16_t*>(GlobalLock(hMem)));
}

// The caller opens the clipboard first. Once SetClipboardData succeeds the memory belongs to the
// system, so it is not freed here. For text, size has to count the terminating zero: three Greek
// letters are put as four bytes.
void Put(UINT format, const void* bytes, size_t size)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(hMem), bytes, size);
    GlobalUnlock(hMem);
    ASSERT_NE(nullptr, ::SetClipboardData(format, hMem));
}

TEST(ClipboardTest, EightBitTextIsReadInTheCodePageItWasTaggedWith)
{
    PlainWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    ASSERT_TRUE(wnd.OpenClipboard());
    ASSERT_TRUE(::EmptyClipboard());
    const char greek[] = "\xe1\xe2\xe3"; // alpha beta gamma in code page 1253
    const DWORD lcidGreek = 0x0408;
    Put(CF_TEXT, greek, sizeof greek);
    // The three bytes do not say which code page they are in. This second format carries the
    // locale that decides how they become Unicode.
    Put(CF_LOCALE, &lcidGreek, sizeof lcidGreek);
    ASSERT_TRUE(::CloseClipboard());

    // Other programs see the text.
    EXPECT_EQ(QString::fromUtf8("αβγ"), QApplication::clipboard()->text());
    ASSERT_TRUE(::OpenClipboard(NULL));
    EXPECT_EQ(u"αβγ", ReadUnicode());
    EXPECT_EQ(std::string(greek), ReadText(CF_TEXT)); // the bytes as they were put
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_LOCALE));
    ::CloseClipboard();
    wnd.DestroyWindow();
}

TEST(ClipboardTest, TextFromOtherProgramsAndFormatsOfOurOwn)
{
    // Set through Qt to stand for another program. No locale comes with it, so the 8-bit form has
    // to be made from the Unicode text.
    QApplication::clipboard()->setText(QString::fromUtf8("Grüße"));
    ASSERT_TRUE(::OpenClipboard(NULL));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(u"Grüße", ReadUnicode());
    EXPECT_EQ(std::string("Grüße"), ReadText(CF_TEXT)); // the process's code page: UTF-8
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_LOCALE));
    ::CloseClipboard();

    const UINT format = RegisterClipboardFormat("K63 Segments");
    // Names of formats are compared without regard to case, so the second registration must return
    // the same number.
    EXPECT_EQ(format, RegisterClipboardFormat("k63 segments"));
    // Registered formats have numbers from 0xC000 up, clear of the predefined ones.
    EXPECT_GE(format, 0xC000u);
    ASSERT_TRUE(::OpenClipboard(NULL));
    EXPECT_FALSE(::SetClipboardData(format, NULL));
    ::EmptyClipboard();
    // The zeros inside show that the data is kept by its size and not cut off like a string, which
    // is why it is compared with memcmp.
    const char bytes[] = {1, 0, 2, 0};
    Put(format, bytes, sizeof bytes);
    ::CloseClipboard();
    ASSERT_TRUE(::OpenClipboard(NULL));
    HANDLE hMem = ::GetClipboardData(format);
    ASSERT_NE(nullptr, hMem);
    EXPECT_EQ(sizeof bytes, GlobalSize(hMem));
    EXPECT_EQ(0, std::memcmp(bytes, GlobalLock(hMem), sizeof bytes));
    // Zero starts the listing, so this is the first format on the clipboard. The text set through
    // Qt went with EmptyClipboard.
    EXPECT_EQ(format, ::EnumClipboardFormats(0));
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
    ::CloseClipboard();
    EXPECT_FALSE(::CloseClipboard()); // not open
}

} // namespace

namespace {

class DropTargetWnd : public CWnd {
public:
    std::vector<std::string> files;
    CPoint point;

    BOOL CreatePopup(DWORD exStyle)
    {
        return CreateEx(exStyle, AfxRegisterWndClass(0), "Drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                        NULL, NULL);
    }

protected:
    afx_msg void OnDropFiles(HDROP hDrop)
    {
        // The index 0xFFFFFFFF asks for the number of files in place of a path.
        const UINT count = ::DragQueryFile(hDrop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < count; i++) {
            char path[MAX_PATH] = "";
            ::DragQueryFile(hDrop, i, path, sizeof path);
            // Kept as a string of its own, since path is reused in each round and DragFinish
            // releases the dropped data at the end.
            files.push_back(path);
        }
        ::DragQueryPoint(hDrop, &point);
        ::DragFinish(hDrop);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropTargetWnd, CWnd)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

// As the file manager drops the files at the point.
bool DropOn(QWidget* widget, const QStringList& paths, QPoint at)
{
    // Both events hold a pointer to this object, so it has to outlive them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // Qt offers a drag to a widget first and drops only on one that accepted it, so a refused
    // enter ends here without a drop event.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

TEST(DroppedFilesTest, AWindowThatAcceptsFilesGetsTheirPathsAndThePoint)
{
    DropTargetWnd target;
    ASSERT_TRUE(target.CreatePopup(WS_EX_ACCEPTFILES));
    // The path with a space goes through a file URL and back, and must still arrive as one
    // unbroken path.
    EXPECT_TRUE(DropOn(uitest::Widget(target.m_hWnd), {"/tmp/a.duv", "/tmp/b c.otf"}, QPoint(25, 30)));
    EXPECT_EQ((std::vector<std::string>{"/tmp/a.duv", "/tmp/b c.otf"}), target.files);
    EXPECT_EQ(CPoint(25, 30), target.point);

    // Once it stops accepting, drops are refused.
    target.DragAcceptFiles(FALSE);
    // Emptied so that the check below speaks of the second drop alone.
    target.files.clear();
    EXPECT_FALSE(DropOn(uitest::Widget(target.m_hWnd), {"/tmp/c.txt"}, QPoint(5, 5)));
    EXPECT_TRUE(target.files.empty());
    target.DestroyWindow();
}

} // namespace
