// Bars docked and floated by the user with the mouse: a docked bar dragged
// by its gripper, a floating bar by the caption its small frame draws; a
// drop over a side the bar allows docks it there, over another side it
// stays floating; a double-click toggles; the close box hides the bar; the
// frame of a bar of a dynamic size is sized by its edges and corners.
#include "fixtures/test_resource.h"
#include "bar_drag.h"
#include "ui_environment.h"
#include "user_hand.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

namespace {

// Drives frame windows and their control bars with simulated mouse input, then checks bar state,
// window rectangles and the Qt widgets behind them. One frame has a toolbar and a dialog bar whose
// layout follows simple fixed rules; the other has a longer toolbar whose buttons wrap into rows.
// Typically a test floats a bar, acts on its small frame and compares rectangles taken before and
// after. Parameter tables supply the drop sides, grips and drag distances, and the expected sizes
// follow from the layout rules. The tests of a real hand are skipped unless there is a real
// display.
constexpr int kDockToolBarID = AFX_IDW_CONTROLBAR_FIRST + 1;
constexpr int kDockDialogBarID = AFX_IDW_CONTROLBAR_FIRST + 5;
// What the dialog bar's dynamic layout answers.
const CSize kDockFloatingSize(320, 90);
constexpr int kDockDockedHeight = 48;

// A length the user gives the floating bar is cut down to whole rows.
constexpr int kDockRow = 10;

// A dialog bar with a dynamic layout of its own, allowed at the top and
// bottom only.
class DockSizedBar : public CDialogBar {
public:
    // The mode of the latest layout request, so a test can see what the framework asked for last.
    DWORD m_dwLastMode = 0;
    // Kept between calls, so a request that brings no length of its own gets the size the user
    // last gave the bar.
    CSize m_sizeFloating = kDockFloatingSize;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override
    {
        m_dwLastMode = dwMode;
        // 32767 stands for all the width there is; once docked at the top the bar is expected to
        // be as wide as the client area.
        if (dwMode & LM_HORZDOCK)
            return CSize(32767, kDockDockedHeight);
        // A dragged length replaces one side only, the height under LM_LENGTHY and the width
        // otherwise. Integer division cuts it down to whole rows: 147 / 10 * 10 = 140. A request
        // for the most recent size, or one without a length, changes nothing.
        if (!(dwMode & LM_MRUWIDTH) && nLength > 0)
            ((dwMode & LM_LENGTHY) ? m_sizeFloating.cy : m_sizeFloating.cx) = nLength / kDockRow * kDockRow;
        return m_sizeFloating;
    }
};

// Owns its bars and pane as members, so they live exactly as long as the frame object.
class DockBarFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    DockSizedBar m_wndDialogBar;
    CWnd m_wndPane;

    BOOL Make()
    {
        if (!Create(NULL, "Bars", WS_OVERLAPPEDWINDOW, CRect(120, 100, 760, 560)))
            return FALSE;
        static const UINT buttons[] = {ID_FILE_NEW, ID_FILE_SAVE, ID_SEPARATOR, IDM_APPEND};
        // The pane's 1 by 1 size is provisional: its id is the one the frame's layout gives the
        // space the bars leave over.
        if (!m_wndPane.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, AFX_IDW_PANE_FIRST)
            || !m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC, CRect(1, 1, 1, 1), kDockToolBarID)
            || !m_wndToolBar.LoadBitmap(IDB_NOTES_TOOLBAR) || !m_wndToolBar.SetButtons(buttons, 4)
            || !m_wndDialogBar.Create(this, IDD_NOTES_BAR, WS_VISIBLE | CBRS_BOTTOM | CBRS_GRIPPER, kDockDialogBarID))
            return FALSE;
        m_wndToolBar.SetWindowText("Standard");
        m_wndDialogBar.SetWindowText("Notes");
        // A bar docks only where both the frame and the bar allow it. The frame allows every side,
        // so the bars' own calls decide, and the dialog bar's missing left and right make its
        // drops there stay floating.
        EnableDocking(CBRS_ALIGN_ANY);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndDialogBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        // Both bars start docked at opposite sides, so each has a side of its own to leave and
        // come back to.
        DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_wndDialogBar, AFX_IDW_DOCKBAR_BOTTOM);
        ShowWindow(SW_SHOW);
        return TRUE;
    }

protected:
    // Does nothing because the frame is a member of the fixture; the base class version would
    // delete the object.
    void PostNcDestroy() override {}
};

CPoint DockPointOf(QPoint point)
{
    return CPoint(point.x(), point.y());
}

// Builds a fresh frame for each test, so a bar moved by one test is back in its first place for
// the next.
class BarDockingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_frame.Make()); }
    void TearDown() override
    {
        // The handle is null when SetUp was skipped or a window was never made, and then there is
        // nothing to destroy.
        if (m_frame.m_hWnd != NULL)
            m_frame.DestroyWindow();
    }

    CControlBar& Bar(int id)
    {
        // The cast gives both branches a common type; without it the two unrelated bar classes
        // could not share one reference.
        return id == kDockToolBarID ? (CControlBar&)m_frame.m_wndToolBar : m_frame.m_wndDialogBar;
    }

    CPoint PointAt(uitest::FrameSide side) { return DockPointOf(uitest::PointNear(m_frame, side)); }

    // Once the display (and its manager, where one runs) has put the window
    // on the screen and the program has heard where; at once offscreen.
    static bool Shown(QWidget* window)
    {
        // Off a real display this is true at once. On one, the window must first be reported as
        // shown and then the answer awaited; the && keeps that order and stops at the first
        // failure.
        const bool shown = !uitest::OnARealDisplay()
            || (uitest::UserDoes("shown " + std::to_string(window->winId())) && uitest::UserDoes("answered"));
        // Sends what is still queued for the display and handles what came back, so that a
        // rectangle read afterwards is current.
        QGuiApplication::sync();
        uitest::ProcessEvents();
        return shown;
    }

    // The start is in the widget's own coordinates and the end in screen coordinates, so a drag
    // can end over another window.
    static void Drag(QWidget* widget, QPoint from, CPoint to) { uitest::DragMouse(widget, from, QPoint(to.x, to.y)); }
    static QWidget* FloatingFrame(CControlBar& bar) { return uitest::FloatingFrameOf(bar); }

    // A failed ASSERT leaves only this helper, not the test that called it, which is why the
    // callers go on to check the floating frame themselves.
    void FloatByDragging(CControlBar& bar)
    {
        Drag(uitest::Widget(bar.m_hWnd), uitest::GripperPoint(bar), PointAt(uitest::FrameSide::Middle));
        ASSERT_TRUE(bar.IsFloating());
    }

    DockBarFrame m_frame;
};

struct DockDropCase {
    int nBarID;
    uitest::FrameSide side;
    bool docks;
};

// The shared fixture with a bar and a side as its parameter; each case gets its own frame.
class DockDropOnSide : public BarDockingTest, public testing::WithParamInterface<DockDropCase> {};

// Each case floats the bar first, so even a drop on the side it started from is a real change of
// state.
TEST_P(DockDropOnSide, DocksWhereTheBarAllowsAndStaysFloatingElsewhere)
{
    const DockDropCase& c = GetParam();
    CControlBar& bar = Bar(c.nBarID);
    FloatByDragging(bar);
    QWidget* floating = FloatingFrame(bar);
    ASSERT_NE(nullptr, floating);

    Drag(floating, uitest::CaptionPoint(), PointAt(c.side));

    if (c.docks) {
        ASSERT_FALSE(bar.IsFloating());
        // Docked, the bar's parent is the main frame; floating, it is the small frame whose
        // rectangle the other branch reads.
        EXPECT_EQ(&m_frame, bar.GetParent());
        // The bar style holds the side in its CBRS_ALIGN bits; the mask removes the gripper and
        // the other styles before comparing.
        EXPECT_EQ(uitest::AlignOf(c.side), bar.GetBarStyle() & CBRS_ALIGN_ANY);
        // Laid out along that side of the frame.
        CRect client, rect;
        m_frame.GetClientRect(&client);
        bar.GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, while the client rectangle starts at 0, 0;
        // both need the same origin to be compared.
        m_frame.ScreenToClient(&rect);
        switch (c.side) {
        case uitest::FrameSide::Top:
            EXPECT_EQ(client.Width(), rect.Width());
            break;
        case uitest::FrameSide::Bottom:
            EXPECT_EQ(client.bottom, rect.bottom);
            break;
        case uitest::FrameSide::Left:
            EXPECT_EQ(0, rect.left);
            // Taller than wide shows that the bar was laid out again for a vertical side and not
            // just moved there.
            EXPECT_GT(rect.Height(), rect.Width());
            break;
        case uitest::FrameSide::Right:
            EXPECT_EQ(client.right, rect.right);
            EXPECT_GT(rect.Height(), rect.Width());
            break;
        // The middle is no docking side, so no case that docks comes here.
        default:
            break;
        }
        const std::string name = std::string("docked_") + (c.nBarID == kDockToolBarID ? "toolbar_" : "dialogbar_")
            + uitest::NameOf(c.side);
        uitest::SaveScreenshot(m_frame.m_hWnd, name.c_str());
    } else {
        EXPECT_TRUE(bar.IsFloating());
        // Looked up again because the drag may have given the bar another frame than the one it
        // started with.
        ASSERT_NE(nullptr, FloatingFrame(bar));
        EXPECT_TRUE(FloatingFrame(bar)->isVisible());
        // It went where it was dropped.
        CRect rect;
        bar.GetParent()->GetWindowRect(&rect);
        // The mouse holds the frame at the caption point, so the frame's corner plus that offset
        // must be the drop point. If the caption point were (20, 8), a drop at (400, 300) would
        // put the corner at (380, 292).
        EXPECT_EQ(PointAt(c.side), rect.TopLeft() + CPoint(uitest::CaptionPoint().x(), uitest::CaptionPoint().y()));
    }
}

// The left and right cases are the telling ones: the same gesture docks the toolbar and leaves the
// dialog bar floating, as their EnableDocking calls differ.
INSTANTIATE_TEST_SUITE_P(Bars, DockDropOnSide,
    testing::Values(DockDropCase{kDockToolBarID, uitest::FrameSide::Top, true},
        DockDropCase{kDockToolBarID, uitest::FrameSide::Bottom, true},
        DockDropCase{kDockToolBarID, uitest::FrameSide::Left, true},
        DockDropCase{kDockToolBarID, uitest::FrameSide::Right, true},
        DockDropCase{kDockToolBarID, uitest::FrameSide::Middle, false},
        DockDropCase{kDockDialogBarID, uitest::FrameSide::Top, true},
        DockDropCase{kDockDialogBarID, uitest::FrameSide::Bottom, true},
        DockDropCase{kDockDialogBarID, uitest::FrameSide::Left, false},
        DockDropCase{kDockDialogBarID, uitest::FrameSide::Right, false},
        DockDropCase{kDockDialogBarID, uitest::FrameSide::Middle, false}),
    [](const testing::TestParamInfo<DockDropCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique; bar and
        // side together are unique in this table.
        return std::string(info.param.nBarID == kDockToolBarID ? "ToolBar_" : "DialogBar_")
            + uitest::NameOf(info.param.side);
    });

TEST_F(BarDockingTest, DraggingADockedBarByItsGripperFloatsItInAFrameWithItsOwnCaption)
{
    // The dialog bar is used because its floating size is a known constant, which the size check
    // below relies on.
    CControlBar& bar = m_frame.m_wndDialogBar;
    const CPoint drop = PointAt(uitest::FrameSide::Middle);
    Drag(uitest::Widget(bar.m_hWnd), uitest::GripperPoint(bar), drop);

    ASSERT_TRUE(bar.IsFloating());
    QWidget* floating = FloatingFrame(bar);
    ASSERT_NE(nullptr, floating);
    EXPECT_TRUE(floating->isVisible());
    // A tool window toward a manager, with no caption of the manager's.
    EXPECT_EQ(Qt::Tool, floating->windowFlags() & Qt::WindowType_Mask);
    EXPECT_FALSE(floating->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Frameless toward the window manager, because the caption is drawn by the floating frame
    // itself.
    EXPECT_TRUE(floating->windowFlags() & Qt::FramelessWindowHint);
    CString title;
    bar.GetParent()->GetWindowText(title);
    EXPECT_STREQ("Notes", title);
    // The size is the bar's floating layout, under the frame's caption.
    CRect rect;
    bar.GetWindowRect(&rect);
    EXPECT_EQ(kDockFloatingSize, rect.Size());
    // Floating a bar asks for its most recent size, so the layout must have been called without a
    // dragged length.
    EXPECT_TRUE(m_frame.m_wndDialogBar.m_dwLastMode & LM_MRUWIDTH);
    CRect frameRect;
    bar.GetParent()->GetWindowRect(&frameRect);
    // More than 10 pixels between the two tops leave room for a caption without tying the test to
    // its exact height.
    EXPECT_GT(rect.top, frameRect.top + 10);
    uitest::SaveScreenshot(bar.GetParent()->m_hWnd, "floating_dialogbar");

    // A click (no drag) on the caption leaves it where it is.
    QTest::mouseClick(floating, Qt::LeftButton, Qt::NoModifier, uitest::CaptionPoint());
    CRect still;
    bar.GetParent()->GetWindowRect(&still);
    // The whole rectangle is compared, so a click that moved or resized the frame by a single
    // pixel would fail.
    EXPECT_EQ(frameRect, still);
}

// No mouse is needed: Make has already docked the bar at the bottom, so the last layout request is
// the docked one.
TEST_F(BarDockingTest, DockedSizeComesFromTheDynamicLayout)
{
    CRect rect;
    m_frame.m_wndDialogBar.GetWindowRect(&rect);
    EXPECT_EQ(kDockDockedHeight, rect.Height());
    // The whole mode is compared and not single bits, so an unexpected extra flag fails as well.
    EXPECT_EQ((DWORD)(LM_STRETCH | LM_HORZ | LM_HORZDOCK), m_frame.m_wndDialogBar.m_dwLastMode);
}

TEST_F(BarDockingTest, DoubleClickTogglesBetweenTheSideAndTheFloatingPlace)
{
    for (int id : {kDockToolBarID, kDockDialogBarID}) {
        // Names the bar's id in a failure message, since both bars run through the same
        // assertions.
        SCOPED_TRACE(id);
        CControlBar& bar = Bar(id);
        // Read from the bar before it floats: the toolbar starts at the top and the dialog bar at
        // the bottom, and each must return to its own side.
        const DWORD side = bar.GetBarStyle() & CBRS_ALIGN_ANY;
        uitest::DoubleClickMouse(uitest::Widget(bar.m_hWnd), uitest::GripperPoint(bar));
        ASSERT_TRUE(bar.IsFloating());
        CRect floated;
        bar.GetParent()->GetWindowRect(&floated);

        uitest::DoubleClickMouse(FloatingFrame(bar), uitest::CaptionPoint());
        ASSERT_FALSE(bar.IsFloating());
        EXPECT_EQ(side, bar.GetBarStyle() & CBRS_ALIGN_ANY); // back where it was

        // And floats again where it floated before.
        uitest::DoubleClickMouse(uitest::Widget(bar.m_hWnd), uitest::GripperPoint(bar));
        ASSERT_TRUE(bar.IsFloating());
        CRect again;
        bar.GetParent()->GetWindowRect(&again);
        // Only the corner is compared, as the remembered place is what matters here.
        EXPECT_EQ(floated.TopLeft(), again.TopLeft());
    }
}

TEST_F(BarDockingTest, TheCloseBoxHidesTheBarAndTheFrameShowsItAgain)
{
    CControlBar& bar = m_frame.m_wndToolBar;
    FloatByDragging(bar);
    QWidget* floating = FloatingFrame(bar);
    ASSERT_NE(nullptr, floating);
    uitest::SaveScreenshot(bar.GetParent()->m_hWnd, "floating_toolbar");
    // In the floating frame's own coordinates, so it can serve for both the press and the later
    // click.
    const QPoint closeBox = uitest::CloseBoxPoint(floating);

    // Pressed and released elsewhere: nothing happens.
    QTest::mousePress(floating, Qt::LeftButton, Qt::NoModifier, closeBox);
    // A release outside the box must cancel the press, as with an ordinary button; bar and frame
    // stay visible.
    QTest::mouseRelease(floating, Qt::LeftButton, Qt::NoModifier, uitest::CaptionPoint());
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(floating->isVisible());

    QTest::mouseClick(floating, Qt::LeftButton, Qt::NoModifier, closeBox);
    // Lets work queued by the click finish before the state is read.
    uitest::ProcessEvents();
    EXPECT_FALSE(bar.IsVisible());
    // The same widget pointer is asked again, so closing has to hide the small frame and not
    // destroy it.
    EXPECT_FALSE(floating->isVisible());

    // The last argument asks for no delay, so bar and frame are shown before the checks. The bar
    // must come back floating, not docked.
    m_frame.ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_TRUE(FloatingFrame(bar)->isVisible());
}

// While a modal window runs over the frame, its floating bars take no
// mouse, as its docked bars and panes take none: nothing the user does on
// one changes it.
struct ModalHandCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they need comes in as arguments.
    void (*act)(QWidget* floating, DockBarFrame& frame);
};

// GoogleTest finds this overload by argument type; without it a failure would print the bytes of
// the structure and not the case's name.
void PrintTo(const ModalHandCase& c, std::ostream* os)
{
    *os << c.name;
}

class FloatingBarDuringAModalRun : public BarDockingTest, public testing::WithParamInterface<ModalHandCase> {
protected:
    // What the user's hand may change: where the bar is, its frame's
    // place and size.
    std::string State()
    {
        CControlBar& bar = m_frame.m_wndDialogBar;
        CRect rect;
        bar.GetParent()->GetWindowRect(&rect);
        // A string such as "floating at 300,200 322x112" covers place and size in one comparison
        // and stays readable when it fails.
        return std::string(bar.IsFloating() ? "floating" : "docked") + " at " + std::to_string(rect.left) + ","
            + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" + std::to_string(rect.Height());
    }
};

// The same gesture is made twice, once under a modal dialog and once after it. The first must
// leave the state as it was and the second must change it.
TEST_P(FloatingBarDuringAModalRun, ChangesNothingThatTheSameHandChangesAfter)
{
    const ModalHandCase& c = GetParam();
    CControlBar& bar = m_frame.m_wndDialogBar;
    // Needed for the edge case: without a dynamic size the frame would not react to the drag even
    // with no dialog open.
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    FloatByDragging(bar);
    QWidget* floating = FloatingFrame(bar);
    ASSERT_NE(nullptr, floating);
    ASSERT_TRUE(Shown(floating));
    const std::string before = State();

    // Set inside the callback. Without it the test could pass because the dialog never appeared
    // and the gesture was never made.
    bool ran = false;
    // Registered before DoModal, which does not return until the dialog has ended. The callback
    // makes the gesture while the modal loop runs and then posts IDCANCEL, so the loop can finish.
    uitest::WhenWindowShows("Sample Dialog", [&](HWND hDlg) {
        ran = true;
        c.act(floating, m_frame);
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    // Owned by the frame, so the frame and its floating bars are what the modal run has to block.
    CDialog dialog(IDD_SAMPLE, &m_frame);
    dialog.DoModal();
    ASSERT_TRUE(ran) << "the modal dialog never showed";
    ASSERT_TRUE(Shown(floating));
    ASSERT_EQ(before, State());

    // The counter-check: if the gesture had no effect even now, the unchanged state above would
    // prove nothing.
    c.act(floating, m_frame);
    EXPECT_NE(before, State()) << "the hand changes nothing even without a modal window";
}

// Each gesture must change State when nothing blocks it: the double-click docks the bar, the drag
// to the top docks it there, and the edge drag makes it higher.
INSTANTIATE_TEST_SUITE_P(Bars, FloatingBarDuringAModalRun,
    testing::Values(
        ModalHandCase{"a_double_click_on_the_caption",
            [](QWidget* floating, DockBarFrame&) { uitest::DoubleClickMouse(floating, uitest::CaptionPoint()); }},
        ModalHandCase{"a_drag_of_the_caption_onto_the_frame",
            [](QWidget* floating, DockBarFrame& frame) {
                uitest::DragMouse(floating, uitest::CaptionPoint(), uitest::PointNear(frame, uitest::FrameSide::Top));
            }},
        ModalHandCase{"a_drag_of_an_edge",
            [](QWidget* floating, DockBarFrame&) {
                // The middle of the bottom edge. By the bar's layout rule the 60 pixels downwards
                // would take its height from 90 to 150.
                const QPoint edge(floating->width() / 2, floating->height() - 1);
                uitest::DragMouse(floating, edge, floating->mapToGlobal(edge) + QPoint(0, 60));
            }}),
    [](const testing::TestParamInfo<ModalHandCase>& info) { return std::string(info.param.name); });

// The user's own hand on a real display, bare and under window managers:
// the display's own double-clicks and drags on a floating bar's frame.
class BarsByHand : public BarDockingTest {
protected:
    void SetUp() override
    {
        // The skip returns before the base SetUp has made a frame, yet TearDown still runs, which
        // its test of the handle allows for.
        if (!uitest::OnARealDisplay())
            GTEST_SKIP() << "a user's hand on a real display: runs there (afxui_tests.Bars.OnARealDisplay)";
        BarDockingTest::SetUp();
        // The hand works on screen positions, so the frame has to be on the screen before any
        // position is computed.
        ASSERT_TRUE(Shown(uitest::Widget(m_frame.m_hWnd)));
    }

    // The bar floating in the middle of the frame, on the screen.
    QWidget* Floated(CControlBar& bar)
    {
        // Floated by a call and not by a drag, so that only the gesture under test depends on the
        // real display.
        m_frame.FloatControlBar(&bar, PointAt(uitest::FrameSide::Middle), CBRS_ALIGN_TOP);
        QWidget* floating = FloatingFrame(bar);
        // Null stands for either failure, no frame or a frame not shown in time, so callers need a
        // single assertion.
        return floating != nullptr && Shown(floating) ? floating : nullptr;
    }

    // The form in which UserDoes gets a position: (420, 310) becomes "420 310".
    static std::string At(QPoint screen) { return std::to_string(screen.x()) + " " + std::to_string(screen.y()); }
};

TEST_F(BarsByHand, ADoubleClickOnTheFloatingCaptionDocksTheBar)
{
    for (int id : {kDockToolBarID, kDockDialogBarID}) {
        SCOPED_TRACE(id);
        CControlBar& bar = Bar(id);
        QWidget* floating = Floated(bar);
        ASSERT_NE(nullptr, floating);
        ASSERT_TRUE(uitest::UserDoes("doubleclick " + At(floating->mapToGlobal(uitest::CaptionPoint()))));
        // The double-click comes back through the display some time later, so the result is waited
        // for and not read at once.
        EXPECT_TRUE(uitest::WaitUntil([&bar] { return !bar.IsFloating(); }, "the bar docked"));
    }
}

// One drag of a floating frame's edge or corner, with the bar size, layout mode and cursor
// expected for it.
struct EdgeSizeCase {
    const char* name;
    bool dynamic;
    // Takes the frame's size because that is known only once the bar floats.
    QPoint (*grip)(QSize frame); // on the edge, in the frame
    QPoint by; // how far the edge is dragged
    CSize barSize; // what the bar answers then
    // LM_LENGTHY when the height is the length asked for last, 0 when the width is.
    DWORD lengthy;
    Qt::CursorShape cursor;
};

void PrintTo(const EdgeSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class FloatingEdgeSize : public BarDockingTest, public testing::WithParamInterface<EdgeSizeCase> {};

TEST_P(FloatingEdgeSize, TheFrameTakesWhatTheBarsLayoutMakesOfTheDraggedLength)
{
    const EdgeSizeCase& c = GetParam();
    DockSizedBar& bar = m_frame.m_wndDialogBar;
    // The fixed case skips this, and its frame must then keep its rectangle under the same kind of
    // drag.
    if (c.dynamic)
        bar.SetBarStyle(bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    FloatByDragging(bar);
    QWidget* floating = FloatingFrame(bar);
    ASSERT_NE(nullptr, floating);
    CRect before, barBefore;
    bar.GetParent()->GetWindowRect(&before);
    bar.GetWindowRect(&barBefore);
    // The sizes in the table are worked out from 320 by 90, so the test stops if the bar starts
    // from another size.
    ASSERT_EQ(kDockFloatingSize, barBefore.Size());
    const QPoint grip = c.grip(floating->size());

    // Moves with no button down, because the cursor has to show the sizing direction before the
    // user presses.
    uitest::MoveMouse(floating, grip);
    EXPECT_EQ(c.cursor, floating->cursor().shape());
    // Cleared so that the mode read after the drag comes from the drag and not from the floating
    // before it.
    bar.m_dwLastMode = 0;
    // The end point is the grip's screen position plus the distance, so the edge should follow by
    // exactly c.by before the length is cut to rows.
    uitest::DragMouse(floating, grip, floating->mapToGlobal(grip) + c.by);

    ASSERT_TRUE(bar.IsFloating());
    CRect after, barAfter;
    bar.GetParent()->GetWindowRect(&after);
    bar.GetWindowRect(&barAfter);
    EXPECT_EQ(c.barSize, barAfter.Size());
    // Around the bar as before; the edge not dragged stays.
    EXPECT_EQ(before.Size() - barBefore.Size(), after.Size() - barAfter.Size());
    // The sign tells which edge was dragged: by.x of 43 moves the right edge, so the left must
    // stay; -43 is the reverse. With 0 neither was dragged, so both conditions hold and both edges
    // must stay. The vertical checks work alike.
    if (c.by.x() >= 0) {
        EXPECT_EQ(before.left, after.left);
    }
    if (c.by.x() <= 0) {
        EXPECT_EQ(before.right, after.right);
    }
    if (c.by.y() >= 0) {
        EXPECT_EQ(before.top, after.top);
    }
    if (c.by.y() <= 0) {
        EXPECT_EQ(before.bottom, after.bottom);
    }
    if (c.dynamic) {
        // The last request of the drag must commit the length, ask for a horizontal layout and
        // name the height or the width as the case expects.
        EXPECT_EQ(c.lengthy | LM_HORZ | LM_COMMIT, bar.m_dwLastMode);
        uitest::SaveScreenshot(bar.GetParent()->m_hWnd, (std::string("floating_resized_") + c.name).c_str());
    } else {
        // A bar without a dynamic size leaves its frame exactly as it was, place included.
        EXPECT_EQ(before, after);
    }
}

// Expected sizes are the start of 320 by 90 plus the drag, cut to tens: bottom 90 + 57 = 147 gives
// 140, right 320 + 43 = 363 gives 360, and top_left 320 + 63 = 383 and 90 + 27 = 117 give 380 by
// 110. The odd distances make sure that the cutting shows.
INSTANTIATE_TEST_SUITE_P(Edges, FloatingEdgeSize,
    testing::Values(
        EdgeSizeCase{"bottom", true, [](QSize f) { return QPoint(f.width() / 2, f.height() - 2); }, QPoint(0, 57),
            CSize(320, 140), LM_LENGTHY, Qt::SizeVerCursor},
        EdgeSizeCase{"right", true, [](QSize f) { return QPoint(f.width() - 2, f.height() / 2); }, QPoint(43, 0),
            CSize(360, 90), 0, Qt::SizeHorCursor},
        EdgeSizeCase{"top", true, [](QSize f) { return QPoint(f.width() / 2, 1); }, QPoint(0, -57),
            CSize(320, 140), LM_LENGTHY, Qt::SizeVerCursor},
        EdgeSizeCase{"left", true, [](QSize f) { return QPoint(1, f.height() / 2); }, QPoint(-43, 0),
            CSize(360, 90), 0, Qt::SizeHorCursor},
        // A corner sizes both ways; the length the mouse went further
        // along is asked last.
        EdgeSizeCase{"bottom_right", true, [](QSize f) { return QPoint(f.width() - 2, f.height() - 2); },
            QPoint(43, 57), CSize(360, 140), LM_LENGTHY, Qt::SizeFDiagCursor},
        EdgeSizeCase{"top_left", true, [](QSize) { return QPoint(1, 1); }, QPoint(-63, -27), CSize(380, 110), 0,
            Qt::SizeFDiagCursor},
        EdgeSizeCase{"bottom_left", true, [](QSize f) { return QPoint(1, f.height() - 2); }, QPoint(-43, 57),
            CSize(360, 140), LM_LENGTHY, Qt::SizeBDiagCursor},
        EdgeSizeCase{"fixed", false, [](QSize f) { return QPoint(f.width() / 2, f.height() - 1); }, QPoint(0, 57),
            kDockFloatingSize, 0, Qt::ArrowCursor}),
    [](const testing::TestParamInfo<EdgeSizeCase>& info) { return std::string(info.param.name); });

// A floating toolbar of a dynamic size is sized by its frame's edges and
// corners: its buttons wrap into as many rows as the width leaves room
// for, or as the height asks for, and a window on a separator of its id
// (a combo box) goes with its place.
constexpr int kRowsToolBarID = AFX_IDW_CONTROLBAR_FIRST + 2;
constexpr UINT kRowsComboID = 40050;
constexpr int kRowsComboWidth = 100;
constexpr int kRowHeight = 22; // a button's

// The frame for the wrapping tests: one toolbar, long enough to break into several rows, with a
// combo box sitting on one of its separators.
class RowsBarFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    CComboBox m_wndCombo;
    CWnd m_wndPane;

    BOOL Make()
    {
        if (!Create(NULL, "Rows", WS_OVERLAPPEDWINDOW, CRect(120, 100, 760, 560)))
            return FALSE;
        // Sixteen entries: eleven buttons, four separators and, at index 3, the combo box's place.
        // Commands repeat only to make the bar long; the index 3 is used again below.
        static const UINT buttons[] = {ID_FILE_NEW, ID_FILE_SAVE, ID_SEPARATOR, kRowsComboID, IDM_APPEND,
            ID_SEPARATOR, ID_FILE_NEW, ID_FILE_SAVE, IDM_APPEND, ID_SEPARATOR, ID_FILE_NEW, ID_FILE_SAVE,
            ID_SEPARATOR, IDM_APPEND, ID_FILE_NEW, ID_FILE_SAVE};
        if (!m_wndPane.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, AFX_IDW_PANE_FIRST)
            || !m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC, CRect(1, 1, 1, 1), kRowsToolBarID)
            || !m_wndToolBar.LoadBitmap(IDB_NOTES_TOOLBAR) || !m_wndToolBar.SetButtons(buttons, 16))
            return FALSE;
        // The strip has three images: each button shows its command's.
        for (int i = 0; i < m_wndToolBar.GetCount(); i++) {
            const UINT nID = m_wndToolBar.GetItemID(i);
            // Separators have no image, and the combo box's place is set up separately below.
            if (nID != ID_SEPARATOR && nID != kRowsComboID)
                m_wndToolBar.SetButtonInfo(i, nID, TBBS_BUTTON, nID == ID_FILE_NEW ? 0 : nID == ID_FILE_SAVE ? 1 : 2);
        }
        // For a separator the last argument is a width in pixels, not an image. It has to be set
        // before GetItemRect, or the combo box would be created in a slot of the old width.
        m_wndToolBar.SetButtonInfo(3, kRowsComboID, TBBS_SEPARATOR, kRowsComboWidth);
        CRect slot;
        m_wndToolBar.GetItemRect(3, &slot);
        // The height given to a drop-down combo box includes its open list, so the slot is
        // stretched to 100 pixels and not left at a button's height.
        slot.top = 0;
        slot.bottom = 100;
        // A child of the toolbar with the same id as the separator: the id is what ties the box to
        // its place when the buttons move.
        if (!m_wndCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, slot, &m_wndToolBar, kRowsComboID))
            return FALSE;
        m_wndToolBar.SetWindowText("Rows");
        EnableDocking(CBRS_ALIGN_ANY);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
        ShowWindow(SW_SHOW);
        return TRUE;
    }

protected:
    // Empty for the same reason as in DockBarFrame: the fixture owns the object.
    void PostNcDestroy() override {}
};

struct ToolBarSizeCase {
    const char* name;
    QPoint (*grip)(QSize frame); // on the frame's edge or corner
    QPoint by;                   // how far it is dragged
    bool movesLeft, movesTop;    // the edges dragged; the others stay
    int rows;                    // the button rows then
};

void PrintTo(const ToolBarSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Separate from BarDockingTest because it needs the frame with the long toolbar; set-up and
// tear-down follow the same pattern.
class FloatingToolBarSize : public testing::TestWithParam<ToolBarSizeCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_frame.Make()); }
    void TearDown() override
    {
        if (m_frame.m_hWnd != NULL)
            m_frame.DestroyWindow();
    }

    CToolBar& Bar() { return m_frame.m_wndToolBar; }
    // The tops of the buttons' rows.
    std::set<int> Rows()
    {
        std::set<int> tops;
        for (int i = 0; i < Bar().GetCount(); i++) {
            CRect rect;
            Bar().GetItemRect(i, &rect);
            // Separators, the combo box's place included, do not count, so only buttons mark a
            // row. The set keeps each top once: buttons at 3, 3 and 25 give {3, 25}, two rows.
            if (!(Bar().GetButtonStyle(i) & TBBS_SEPARATOR))
                tops.insert(rect.top);
        }
        return tops;
    }
    // Where the combo box is from its place.
    CSize ComboFromSlot()
    {
        CRect slot, combo;
        Bar().GetItemRect(Bar().CommandToIndex(kRowsComboID), &slot);
        m_frame.m_wndCombo.GetWindowRect(&combo);
        // Brings the box's screen rectangle into the toolbar's coordinates, in which GetItemRect
        // answers.
        Bar().ScreenToClient(&combo);
        return combo.TopLeft() - slot.TopLeft();
    }

    RowsBarFrame m_frame;
};

TEST_P(FloatingToolBarSize, TheButtonsWrapIntoRowsThatFillTheFrame)
{
    const ToolBarSizeCase& c = GetParam();
    CRect frameRect;
    m_frame.GetClientRect(&frameRect);
    uitest::DragMouse(uitest::Widget(Bar().m_hWnd), uitest::GripperPoint(Bar()),
        uitest::PointNear(m_frame, uitest::FrameSide::Middle));
    ASSERT_TRUE(Bar().IsFloating());
    QWidget* floating = uitest::FloatingFrameOf(Bar());
    ASSERT_NE(nullptr, floating);
    // The expected heights and row counts start from a single row, so the test stops if the bar
    // already wraps.
    ASSERT_EQ(1u, Rows().size());
    // Taken before the drag, so a constant inset of the box in its slot is accepted and only a
    // shift against the slot fails.
    const CSize comboFromSlot = ComboFromSlot();
    CRect before, barBefore;
    Bar().GetParent()->GetWindowRect(&before);
    Bar().GetWindowRect(&barBefore);

    const QPoint grip = c.grip(floating->size());
    uitest::DragMouse(floating, grip, floating->mapToGlobal(grip) + c.by);

    ASSERT_TRUE(Bar().IsFloating());
    CRect after, barAfter;
    Bar().GetParent()->GetWindowRect(&after);
    Bar().GetWindowRect(&barAfter);
    EXPECT_EQ(c.rows, static_cast<int>(Rows().size()));
    // As high as its rows; no wider than the width dragged to.
    EXPECT_EQ(barBefore.Height() + (c.rows - 1) * kRowHeight, barAfter.Height());
    // More rows need less width, so the frame must get narrower even in the cases that drag its
    // height.
    EXPECT_LT(after.Width(), before.Width());
    // Only when the drag went mostly sideways does it set an upper bound for the width. Whole
    // buttons seldom fill it exactly, so narrower is allowed: a drag of -250 must take off at
    // least 250.
    if (std::abs(c.by.x()) > std::abs(c.by.y())) {
        EXPECT_LE(after.Width(), before.Width() - std::abs(c.by.x()));
    }
    // The border and caption around the bar keep their size, so bar and frame must have changed by
    // the same amount.
    EXPECT_EQ(before.Size() - barBefore.Size(), after.Size() - barAfter.Size());
    // The edge opposite the dragged one stays: when the left edge moves the right ones are
    // compared, and otherwise the left ones.
    EXPECT_EQ(c.movesLeft ? before.right : before.left, c.movesLeft ? after.right : after.left);
    EXPECT_EQ(c.movesTop ? before.bottom : before.top, c.movesTop ? after.bottom : after.top);
    CRect client;
    Bar().GetClientRect(&client);
    // No item may be cut off by the new size. An item with an empty rectangle takes no room and is
    // let pass.
    for (int i = 0; i < Bar().GetCount(); i++) {
        CRect rect;
        Bar().GetItemRect(i, &rect);
        EXPECT_TRUE(rect.IsRectEmpty() || (rect.right <= client.right && rect.bottom <= client.bottom)) << i;
    }
    // Wrapping may have moved the separator to another row, and the box has to have gone with it.
    EXPECT_EQ(comboFromSlot, ComboFromSlot());
    uitest::SaveScreenshot(Bar().GetParent()->m_hWnd, (std::string("floating_toolbar_sized_") + c.name).c_str());
}

// Height drags ask for whole rows: 2 * 22 = 44 pixels add two rows to the first and make 3, and 3
// * 22 = 66 make 4. In the sideways cases the number of rows follows from how many buttons fit the
// width that is left.
INSTANTIATE_TEST_SUITE_P(EdgesAndCorners, FloatingToolBarSize,
    testing::Values(
        ToolBarSizeCase{"right", [](QSize f) { return QPoint(f.width() - 2, f.height() / 2); }, QPoint(-150, 0), false,
            false, 2},
        ToolBarSizeCase{"left", [](QSize f) { return QPoint(1, f.height() / 2); }, QPoint(150, 0), true, false, 2},
        ToolBarSizeCase{"bottom", [](QSize f) { return QPoint(f.width() / 2, f.height() - 2); },
            QPoint(0, 2 * kRowHeight), false, false, 3},
        ToolBarSizeCase{"top", [](QSize f) { return QPoint(f.width() / 2, 1); }, QPoint(0, -2 * kRowHeight), false,
            true, 3},
        // A corner sizes both ways: the width, which the mouse went
        // further along, decides the rows here,
        ToolBarSizeCase{"bottom_right", [](QSize f) { return QPoint(f.width() - 2, f.height() - 2); },
            QPoint(-250, 10), false, false, 4},
        // and the height here.
        ToolBarSizeCase{"top_left", [](QSize) { return QPoint(1, 1); }, QPoint(20, -3 * kRowHeight), true, true, 4}),
    [](const testing::TestParamInfo<ToolBarSizeCase>& info) { return std::string(info.param.name); });

} // namespace
