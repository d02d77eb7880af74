// The tab-control class (WC_TABCONTROL): a row of tabs over a display
// area that the program fills with its own windows (TCM_ADJUSTRECT gives
// its rectangle). A click or an arrow key on another tab asks the parent
// (TCN_SELCHANGING, which may refuse) and then tells it (TCN_SELCHANGE);
// the program's own TCM_SETCURSEL tells nobody.
#include "builtin_classes.h"
#include "control_common.h"
#include "image_list.h"
#include "input_bridge.h"
#include "notify_parent.h"

#include "afxui/wincommctrl.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace afxui {

namespace {

// Backs a Win32 tab control with a plain widget that draws the page frame and holds a QTabBar for
// the row of tabs. TabProc serves the TCM_ messages and the input. Tab text and the selection live
// in the bar, while item parameters and image indexes live in two lists that run parallel to its
// tabs, so each insertion or removal must change all three at the same index. User input goes
// through UserSelect, which notifies the parent; messages from the program change the bar
// directly.
class TabWidget : public QWidget {
public:
    TabWidget(HWND hWnd, QWidget* parent) : QWidget(parent), m_hWnd(hWnd), m_bar(new QTabBar(this))
    {
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
        m_bar->setUsesScrollButtons(true);
        m_bar->setFocusPolicy(Qt::NoFocus);
        m_bar->move(2, 0);
        setFocusPolicy(Qt::StrongFocus);
    }

    HWND m_hWnd;
    QTabBar* m_bar;
    HIMAGELIST m_images = nullptr;
    QList<LPARAM> m_params;
    QList<int> m_imageIndexes;

    // An empty bar has no tab to measure, so the height is estimated from the font: a font height
    // of 13 gives 21.
    int BarHeight() const { return m_bar->count() > 0 ? m_bar->sizeHint().height() : m_bar->fontMetrics().height() + 8; }

    // The bar keeps a 2-pixel margin on both sides, so a control 100 wide gets a bar of 96. The
    // lower limit keeps a very narrow control from asking for a negative width.
    void Layout() { m_bar->setGeometry(2, 0, std::max(width() - 4, 0), BarHeight()); }

    // Moves to another tab as the user asks: the parent may refuse.
    void UserSelect(int index)
    {
        // Callers pass indexes unchecked: tabAt gives -1 beside the tabs, and an arrow key at
        // either end steps out of range. Both stop here, so the selection does not wrap round.
        // Choosing the current tab again sends no notification.
        if (index < 0 || index >= m_bar->count() || index == m_bar->currentIndex())
            return;
        NMHDR note{};
        if (SendNotify(m_hWnd, TCN_SELCHANGING, note) != 0 || Lookup(m_hWnd) == nullptr)
            return;
        // The selection changes between the two notifications: TCM_GETCURSEL gives the old tab
        // during TCN_SELCHANGING and the new one during TCN_SELCHANGE. SendNotify rewrites the
        // header, so one structure serves both.
        m_bar->setCurrentIndex(index);
        SendNotify(m_hWnd, TCN_SELCHANGE, note);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Layout();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts one pixel inside the bar so that the two join. With a bar height of 24
        // in a control 200 high, it starts at 23 and is 177 high, ending at the control's bottom
        // edge.
        frame.rect = QRect(0, BarHeight() - 1, width(), height() - BarHeight() + 1);
        frame.shape = QTabBar::RoundedNorth;
        frame.tabBarSize = m_bar->sizeHint();
        frame.tabBarRect = m_bar->geometry();
        // tabRect is relative to the bar, while the frame is drawn in the control's coordinates.
        frame.selectedTabRect = m_bar->tabRect(m_bar->currentIndex()).translated(m_bar->pos());
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }
};

TabWidget* Tabs(HWND hWnd)
{
    // Gives null if the window's widget is not a TabWidget, and TabProc then falls back to
    // DefWindowProcA.
    return dynamic_cast<TabWidget*>(WidgetOf(hWnd));
}

// Writes only the fields named in the mask. The index must already be checked, because it goes
// straight into the lists.
void FillItem(TabWidget* tabs, int index, TCITEMA* item)
{
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0)
        CopyText(ToAnsi(tabs->m_bar->tabText(index)).c_str(), item->pszText, item->cchTextMax);
    if (item->mask & TCIF_IMAGE)
        item->iImage = tabs->m_imageIndexes[index];
    if (item->mask & TCIF_PARAM)
        item->lParam = tabs->m_params[index];
}

void SetItem(TabWidget* tabs, int index, const TCITEMA* item)
{
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr)
        tabs->m_bar->setTabText(index, FromAnsi(item->pszText));
    if (item->mask & TCIF_IMAGE) {
        // The index is kept besides the icon because TCM_SETIMAGELIST has to build the icons again
        // from a new list.
        tabs->m_imageIndexes[index] = item->iImage;
        tabs->m_bar->setTabIcon(index, ImageListIcon(tabs->m_images, item->iImage));
    }
    if (item->mask & TCIF_PARAM)
        tabs->m_params[index] = item->lParam;
}

QWidget* CreateTabWidget(HWND hWnd, const CREATESTRUCTA&, QWidget* parent)
{
    auto* tabs = new TabWidget(hWnd, parent);
    WatchInput(hWnd, tabs->m_bar);
    return tabs;
}

LRESULT TabProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TabWidget* tabs = Tabs(hWnd);
    if (tabs == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    QTabBar* bar = tabs->m_bar;
    const int count = bar->count();
    const bool valid = (int)wParam >= 0 && (int)wParam < count;
    switch (message) {
    case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (item == nullptr)
            return -1;
        int index = (int)wParam;
        // An index out of range appends: with 3 tabs, 7 becomes 3. The index really used is
        // returned.
        if (index < 0 || index > count)
            index = count;
        // Inserting or removing a tab can change the bar's current index; the blocker keeps the
        // bar from signalling that while the lists are being brought into line.
        const QSignalBlocker quiet(bar);
        bar->insertTab(index, QString());
        // Both lists get a default entry before SetItem, which writes by index and skips fields
        // missing from the mask.
        tabs->m_params.insert(index, 0);
        tabs->m_imageIndexes.insert(index, -1);
        SetItem(tabs, index, item);
        // The first tab changes BarHeight from the font estimate to the bar's own size.
        tabs->Layout();
        tabs->update();
        return index;
    }
    case TCM_DELETEITEM: {
        if (!valid)
            return FALSE;
        const QSignalBlocker quiet(bar);
        bar->removeTab((int)wParam);
        tabs->m_params.removeAt((int)wParam);
        tabs->m_imageIndexes.removeAt((int)wParam);
        tabs->update();
        return TRUE;
    }
    case TCM_DELETEALLITEMS: {
        const QSignalBlocker quiet(bar);
        while (bar->count() > 0)
            bar->removeTab(0);
        tabs->m_params.clear();
        tabs->m_imageIndexes.clear();
        tabs->update();
        return TRUE;
    }
    case TCM_GETITEMCOUNT:
        return count;
    case TCM_GETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lParam);
        if (!valid || item == nullptr)
            return FALSE;
        FillItem(tabs, (int)wParam, item);
        return TRUE;
    }
    case TCM_SETITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!valid || item == nullptr)
            return FALSE;
        SetItem(tabs, (int)wParam, item);
        return TRUE;
    }
    case TCM_GETCURSEL:
        return bar->currentIndex();
    case TCM_SETCURSEL: {
        if (!valid)
            return -1;
        const int previous = bar->currentIndex();
        const QSignalBlocker quiet(bar);
        bar->setCurrentIndex((int)wParam);
        tabs->update();
        return previous;
    }
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!valid || rect == nullptr)
            return FALSE;
        const QRect area = bar->tabRect((int)wParam).translated(bar->pos());
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (info == nullptr)
            return -1;
        const int index = bar->tabAt(QPoint(info->pt.x, info->pt.y) - bar->pos());
        info->flags = index >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return index;
    }
    case TCM_ADJUSTRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr)
            return 0;
        // The display area: inside the frame and below the row of tabs.
        const int top = tabs->BarHeight();
        // Nonzero turns a display area into the control's rectangle, zero does the reverse. With a
        // bar height of 24, (0, 0, 200, 100) becomes (4, 26, 196, 96), and the nonzero case turns
        // that back.
        if (wParam != 0) {
            rect->left -= 4;
            rect->right += 4;
            rect->top -= top + 2;
            rect->bottom += 4;
        } else {
            rect->left += 4;
            rect->right -= 4;
            rect->top += top + 2;
            rect->bottom -= 4;
        }
        return 0;
    }
    case TCM_SETIMAGELIST: {
        // The old list goes back to the caller and is not destroyed here.
        HIMAGELIST previous = tabs->m_images;
        tabs->m_images = reinterpret_cast<HIMAGELIST>(lParam);
        for (int i = 0; i < count; i++)
            bar->setTabIcon(i, ImageListIcon(tabs->m_images, tabs->m_imageIndexes[i]));
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(tabs->m_images);
    case WM_LBUTTONDOWN: {
        const QPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        tabs->UserSelect(bar->tabAt(pt - bar->pos()));
        // The parent's handlers may have destroyed the window during UserSelect, so the handle is
        // looked up again before it is given the focus.
        if (Lookup(hWnd) != nullptr && GetFocus() != hWnd)
            SetFocus(hWnd);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_KEYDOWN: {
        NMTCKEYDOWN note{};
        note.wVKey = (WORD)wParam;
        SendNotify(hWnd, TCN_KEYDOWN, note);
        // The parent may destroy the control while handling TCN_KEYDOWN; tabs and bar must not be
        // used until this check has passed.
        if (Tabs(hWnd) == nullptr)
            return 0;
        if (wParam == VK_LEFT)
            tabs->UserSelect(bar->currentIndex() - 1);
        else if (wParam == VK_RIGHT)
            tabs->UserSelect(bar->currentIndex() + 1);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between controls, and WM_KEYDOWN
        // would not see them.
        return DLGC_WANTARROWS;
    default:
        return ControlDefault(hWnd, message, wParam, lParam);
    }
}

} // namespace

WindowClass TabControlClass()
{
    WindowClass wndClass;
    wndClass.name = WC_TABCONTROL;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &TabProc;
    wndClass.createWidget = &CreateTabWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
