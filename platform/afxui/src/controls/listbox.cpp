// The "ListBox" class: single, multiple and extended selection, sorted
// lists and item data. The parent hears of the user's selection changes
// and double clicks only with LBS_NOTIFY. Owner-drawn lists ask the parent
// to draw each item (WM_DRAWITEM) and tell it of every item removed
// (WM_DELETEITEM). An item's text comes back byte for byte as it was given,
// whatever code page it is in.
#include "builtin_classes.h"
#include "control_common.h"
#include "dc_record.h"
#include "dialog_state.h"
#include "input_bridge.h"

#include <QByteArray>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>
#include <cstring>
#include <vector>

namespace afxui {

namespace {

// Holds the caller's value for the item as a qulonglong. Insert starts it at 0, so a read before
// any LB_SETITEMDATA gives 0.
constexpr int kItemDataRole = Qt::UserRole + 1;
// Holds the text as the bytes the caller passed. It is empty for data-only items and empty
// strings, and the text messages then fall back to the item's Qt text.
constexpr int kBytesRole = Qt::UserRole + 2;

class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    // True while Quietly runs a change. The selection handler reads it to keep changes made by
    // messages from reaching the parent as LBN_SELCHANGE.
    bool m_programmatic = false;
    int m_itemHeight = 0; // owner-drawn: LB_SETITEMHEIGHT's, 0 until set
    // LBS_USETABSTOPS: where tabs in the items' text stop, in pixels; one
    // stop is a distance repeated along the line.
    std::vector<qreal> m_tabStops;
    // Where the items' area lies in the window: mouse messages and drawing
    // count from the window's corner, the items from their area's.
    QPoint ItemsOrigin() const { return viewport()->mapTo(this, QPoint(0, 0)); }
};

bool IsOwnerDrawn(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Used when no stops are given. With a base width of 6 it comes to 32 * 6 / 4 = 48 pixels.
constexpr int kDefaultTabStop = 32; // dialog units

// The pixels of horizontal dialog units in the list's dialog (or with the
// usual base units outside one).
qreal DialogUnitsToPixels(HWND hWnd, int units)
{
    const HWND parent = ::GetParent(hWnd);
    const DialogState* dialog = parent != NULL ? DialogOf(parent) : nullptr;
    const int baseWidth = dialog != nullptr ? dialog->baseUnits.width() : 6;
    // A horizontal dialog unit is a quarter of the base width. Dividing by 4.0 keeps the fraction:
    // 3 units at width 6 give 4.5 pixels.
    return units * baseWidth / 4.0;
}

// Replaces all earlier stops and leaves at least one in the list, because a count of zero or a
// null array puts the default stop back.
void SetTabStops(HWND hWnd, ListWidget* list, int count, const INT* stops)
{
    list->m_tabStops.clear();
    if (count <= 0 || stops == nullptr)
        list->m_tabStops.push_back(DialogUnitsToPixels(hWnd, kDefaultTabStop));
    else
        for (int i = 0; i < count; i++)
            list->m_tabStops.push_back(DialogUnitsToPixels(hWnd, stops[i]));
    // A repaint is enough, since the stops change where text is drawn and not the size of an item.
    list->viewport()->update();
}

// Items of an LBS_USETABSTOPS list: their text drawn with its tabs
// reaching the list's stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(ListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text taken out, the style draws only the background, selection and focus. Left
        // in, it would be drawn a second time without the list's stops.
        item.text.clear();
        QStyle* style = m_list->style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, m_list);
        // The text goes back before the style is asked for the text area, so that the area is
        // worked out for the real item.
        item.text = text;
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, m_list);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        // A single stop is a repeating distance, so 48 pixels gives stops at 48, 96, 144 and so
        // on. Several stops are positions measured from the start of the line.
        if (m_list->m_tabStops.size() == 1)
            layout.setTabStopDistance(m_list->m_tabStops.front());
        else
            layout.setTabArray(QList<qreal>(m_list->m_tabStops.begin(), m_list->m_tabStops.end()));
        // The painter is shared with the other items of the view, so the pen set here must not
        // outlast this item.
        painter->save();
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, text, layout);
        painter->restore();
    }

private:
    ListWidget* m_list;
};

// Each item of an owner-drawn list is drawn by the parent on the list's own
// drawing, erased to the window colour first as the system list box does,
// and that part of the drawing is then shown in the item's place.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND hWnd, ListWidget* list) : QStyledItemDelegate(list), m_hWnd(hWnd), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Until LB_SETITEMHEIGHT stores a height, a row is as high as a line of the list's font.
        const int height = m_list->m_itemHeight > 0 ? m_list->m_itemHeight : m_list->fontMetrics().height();
        return QSize(option.rect.width(), height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The window may already be gone when Qt asks for a repaint, so the handle is looked up
        // before anything is read through it.
        HWND__* record = Lookup(m_hWnd);
        if (record == nullptr || m_hWnd->destroying || record->parent == nullptr)
            return;
        // Qt gives the item's rectangle from the corner of the viewport, while the drawing and
        // rcItem count from the window's corner. With an origin of (2, 2), a row at (0, 16)
        // becomes (2, 18).
        const QRect area = option.rect.translated(m_list->ItemsOrigin());
        HDC hdc = NewDC(HDC__::PaintDC, m_hWnd);
        hdc->paintRegion = QRegion(area);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = record->id;
        item.itemID = (UINT)index.row();
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                         ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                         (m_list->isEnabled() ? 0 : ODS_DISABLED);
        item.hwndItem = m_hWnd;
        item.hDC = hdc;
        // A RECT's right and bottom edges lie just outside it, while QRect::right() is the last
        // column inside. Left 2 and width 100 must give 102, not 101, hence the sums.
        item.rcItem = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        item.itemData = (ULONG_PTR)index.data(kItemDataRole).toULongLong();
        FillRect(hdc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
        SendMessageA(record->parent, WM_DRAWITEM, (WPARAM)record->id, reinterpret_cast<LPARAM>(&item));
        FreeDC(hdc);
        // The parent's handler may have destroyed the window, so the handle is looked up again.
        // The item is copied only if the surface covers all of it; the source is in window
        // coordinates and the target in viewport coordinates.
        if ((record = Lookup(m_hWnd)) != nullptr && record->surface.rect().contains(area))
            painter->drawImage(option.rect, record->surface, area);
    }

private:
    HWND m_hWnd;
    ListWidget* m_list;
};

// WM_DELETEITEM for an item of an owner-drawn list about to go.
void TellItemDeleted(HWND hWnd, ListWidget* list, int row)
{
    // Does nothing for lists that are not owner-drawn or have no parent, so callers need not check
    // the style first.
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || !IsOwnerDrawn(record->style) || record->parent == nullptr)
        return;
    DELETEITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = record->id;
    item.itemID = (UINT)row;
    item.hwndItem = hWnd;
    // The data is read from the item itself, so this must run while the row is still in the list.
    item.itemData = (ULONG_PTR)list->item(row)->data(kItemDataRole).toULongLong();
    SendMessageA(record->parent, WM_DELETEITEM, (WPARAM)record->id, reinterpret_cast<LPARAM>(&item));
}

// Collects the texts in row order, so that a position found in the result can be used directly as
// a row of the list.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); i++)
        items << list->item(i)->text();
    return items;
}

// Extended selection counts as multiple, so both styles accept the messages for several items and
// refuse LB_SETCURSEL.
bool IsMultiple(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

QWidget* CreateListWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* list = new ListWidget(parent);
    const DWORD style = (DWORD)cs.style;
    // The order settles combined styles: LBS_NOSEL wins over the others, and LBS_EXTENDEDSEL wins
    // over LBS_MULTIPLESEL.
    if (style & LBS_NOSEL)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!(style & WS_BORDER) && !(cs.dwExStyle & WS_EX_CLIENTEDGE))
        list->setFrameStyle(QFrame::NoFrame);
    // Owner drawing takes precedence over tab stops, since a list has a single delegate for its
    // items.
    if (IsOwnerDrawn(style)) {
        list->setItemDelegate(new OwnerDrawDelegate(hWnd, list));
        // Uniform sizes let Qt measure one row for all of them, which holds only when the style
        // does not allow heights to vary.
        list->setUniformItemSizes((style & LBS_OWNERDRAWVARIABLE) == 0);
    } else if (style & LBS_USETABSTOPS) {
        SetTabStops(hWnd, list, 0, nullptr);
        list->setItemDelegate(new TabStopDelegate(list));
    }
    const bool notify = (style & LBS_NOTIFY) != 0;
    // The style is captured at creation, so a later change of LBS_NOTIFY does not affect this
    // handler. Lookup must come before the destroying flag is read, as the signal can arrive after
    // the window is gone. Passing the list as context ends the connection with it.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [hWnd, list, notify] {
        if (notify && !list->m_programmatic && Lookup(hWnd) != nullptr && !hWnd->destroying)
            NotifyParent(hWnd, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hWnd, notify] {
        if (notify && Lookup(hWnd) != nullptr)
            NotifyParent(hWnd, LBN_DBLCLK);
    });
    // Qt delivers a scroll area's mouse events to its viewport, so that is the widget to watch
    // rather than the list.
    WatchInput(hWnd, list->viewport());
    return list;
}

// Runs the change at once with m_programmatic set, so selection signals raised inside it are not
// passed on. Calls must not be nested: the inner one would clear the flag for the rest of the
// outer change.
template <class Change>
void Quietly(ListWidget* list, Change change)
{
    list->m_programmatic = true;
    change();
    list->m_programmatic = false;
}

// An index below zero or past the end appends: in a list of 3 items, both -1 and 7 give row 3. The
// row actually used is returned, and the list owns the new item.
LRESULT Insert(ListWidget* list, int index, const QString& text, const QByteArray& bytes = QByteArray())
{
    if (index < 0 || index > list->count())
        index = list->count();
    auto* item = new QListWidgetItem(text);
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(0));
    item->setData(kBytesRole, bytes);
    Quietly(list, [&] { list->insertItem(index, item); });
    return index;
}

LRESULT SelectionMessage(HWND__* record, ListWidget* list, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int count = list->count();
    // Only meaningful for messages that carry a row in wParam. LB_SETSEL and LB_SELITEMRANGE use
    // wParam as the on/off flag instead.
    const bool valid = (int)wParam >= 0 && (int)wParam < count;
    switch (message) {
    case LB_GETCURSEL:
        // In a multiple-selection list this is the current row, whether selected or not. A
        // single-selection list answers with the selected row only.
        if (IsMultiple(record->style))
            return list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
        return list->selectedItems().isEmpty() ? LB_ERR : list->row(list->selectedItems().front());
    case LB_SETCURSEL:
        if (IsMultiple(record->style))
            return LB_ERR;
        Quietly(list, [&] {
            // Clearing comes first, so an index such as -1 removes the selection and still returns
            // LB_ERR.
            list->clearSelection();
            if (valid) {
                list->setCurrentRow((int)wParam);
                list->item((int)wParam)->setSelected(true);
            }
        });
        return valid ? (LRESULT)wParam : LB_ERR;
    case LB_GETSEL:
        return valid ? (list->item((int)wParam)->isSelected() ? 1 : 0) : LB_ERR;
    case LB_SETSEL: {
        // lParam -1: every item.
        if (!IsMultiple(record->style))
            return LB_ERR;
        Quietly(list, [&] {
            for (int i = 0; i < count; i++) {
                if ((int)lParam == -1 || i == (int)lParam)
                    list->item(i)->setSelected(wParam != 0);
            }
        });
        return LB_OKAY;
    }
    case LB_SELITEMRANGE:
        if (!IsMultiple(record->style))
            return LB_ERR;
        Quietly(list, [&] {
            // The low word is the first row and the high word the last, both included: 2 and 4
            // change rows 2, 3 and 4. Rows past the end are ignored.
            for (int i = LOWORD(lParam); i <= HIWORD(lParam) && i < count; i++)
                list->item(i)->setSelected(wParam != 0);
        });
        return LB_OKAY;
    case LB_GETSELCOUNT:
        return IsMultiple(record->style) ? (LRESULT)list->selectedItems().size() : LB_ERR;
    case LB_GETSELITEMS: {
        if (!IsMultiple(record->style))
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the room in the caller's array. With rows 1, 3 and 4 selected and room for 2,
        // it writes 1 and 3 and returns 2.
        for (int i = 0; i < count && n < (int)wParam; i++) {
            if (list->item(i)->isSelected())
                out[n++] = i;
        }
        return n;
    }
    case LB_GETCARETINDEX:
        return list->currentRow() >= 0 ? list->currentRow() : 0;
    case LB_SETCARETINDEX:
        if (!valid)
            return LB_ERR;
        // NoUpdate moves the current row without touching the selection, which setCurrentRow would
        // otherwise change.
        Quietly(list, [&] { list->setCurrentRow((int)wParam, QItemSelectionModel::NoUpdate); });
        return LB_OKAY;
    default:
        return LB_ERR;
    }
}

LRESULT ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    // The cast gives null when there is no widget or it is of another type, and such messages go
    // to the default procedure.
    auto* list = dynamic_cast<ListWidget*>(WidgetOf(hWnd));
    if (record == nullptr || list == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    const int count = list->count();
    const bool valid = (int)wParam >= 0 && (int)wParam < count;
    // Such a list has no texts: lParam of the add and insert messages is a plain value and must
    // not be read as a string pointer.
    const bool dataOnly = IsOwnerDrawn(record->style) && !(record->style & LBS_HASSTRINGS);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // An owner-drawn list without strings keeps the argument as the item's data.
        if (dataOnly) {
            // Insert may move the index to the end, so the data is set on the row it returns and
            // not on wParam.
            const LRESULT index = Insert(list, message == LB_ADDSTRING ? count : (int)wParam, QString());
            list->item((int)index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>((qulonglong)lParam));
            return index;
        }
        const QString text = TextArg(lParam);
        // Text serves display, sorting and searching, while these bytes are what LB_GETTEXT
        // returns. They are copied up to the terminating zero, and a null pointer counts as an
        // empty string.
        const QByteArray bytes(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        // An explicit position is honoured even in an LBS_SORT list; only LB_ADDSTRING looks for
        // the sorted place.
        if (message == LB_INSERTSTRING)
            return Insert(list, (int)wParam, text, bytes);
        return Insert(list, (record->style & LBS_SORT) ? SortedPosition(Items(list), text) : count, text, bytes);
    }
    case LB_DELETESTRING:
        if (!valid)
            return LB_ERR;
        // The parent is told first, because the item's data can no longer be read from the list
        // after the removal.
        TellItemDeleted(hWnd, list, (int)wParam);
        // takeItem hands ownership back to the caller, so the item has to be deleted here.
        Quietly(list, [&] { delete list->takeItem((int)wParam); });
        return list->count();
    case LB_RESETCONTENT:
        // Nothing is removed until the parent has heard of every item, so each row number and its
        // data still match.
        for (int i = count - 1; i >= 0; i--)
            TellItemDeleted(hWnd, list, i);
        Quietly(list, [&] { list->clear(); });
        return 0;
    case WM_DESTROY:
        // Items left at the end are reported too, before the default handling of the message, so
        // the parent can release what their data refers to.
        for (int i = count - 1; i >= 0; i--)
            TellItemDeleted(hWnd, list, i);
        return ControlDefault(hWnd, message, wParam, lParam);
    case LB_GETCOUNT:
        return count;
    case LB_GETTEXT: {
        if (!valid)
            return LB_ERR;
        const QByteArray bytes = list->item((int)wParam)->data(kBytesRole).toByteArray();
        if (bytes.isEmpty())
            return CopyOutUnbounded(list->item((int)wParam)->text(), lParam);
        if (lParam == 0)
            return LB_ERR;
        // A QByteArray keeps a zero after its last byte, so one more byte is copied: "abc" takes 4
        // bytes and returns 3. The caller's buffer must have room for the length plus one.
        std::memcpy(reinterpret_cast<char*>(lParam), bytes.constData(), (size_t)bytes.size() + 1);
        return (LRESULT)bytes.size();
    }
    case LB_GETTEXTLEN: {
        if (!valid)
            return LB_ERR;
        const QByteArray bytes = list->item((int)wParam)->data(kBytesRole).toByteArray();
        // Makes the same choice between bytes and text as LB_GETTEXT, so that a buffer sized from
        // this answer fits. The terminating zero is not counted.
        return bytes.isEmpty() ? TextLength(list->item((int)wParam)->text()) : (LRESULT)bytes.size();
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const int found = FindItem(Items(list), (int)wParam, TextArg(lParam), message == LB_FINDSTRINGEXACT);
        return found >= 0 ? found : LB_ERR;
    }
    case LB_SELECTSTRING: {
        const int found = FindItem(Items(list), (int)wParam, TextArg(lParam), false);
        if (found < 0 || IsMultiple(record->style))
            return LB_ERR;
        // Goes through LB_SETCURSEL, so the parent gets no LBN_SELCHANGE and the result is the row
        // found.
        return SelectionMessage(record, list, LB_SETCURSEL, (WPARAM)found, 0);
    }
    case LB_GETITEMDATA:
        return valid ? (LRESULT)list->item((int)wParam)->data(kItemDataRole).toULongLong() : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid)
            return LB_ERR;
        list->item((int)wParam)->setData(kItemDataRole, QVariant::fromValue<qulonglong>((qulonglong)lParam));
        return LB_OKAY;
    case LB_GETTOPINDEX: {
        // The topmost row is the one under a point just inside the viewport's corner. An empty
        // list answers 0.
        const QModelIndex top = list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid)
            return LB_ERR;
        list->scrollToItem(list->item((int)wParam), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!valid || rect == nullptr)
            return LB_ERR;
        // Moved to window coordinates, the same ones the parent gets in rcItem when drawing.
        const QRect area = list->visualItemRect(list->item((int)wParam)).translated(list->ItemsOrigin());
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        // Without a set height the first row is measured, and an empty list falls back to the
        // font's height.
        if (IsOwnerDrawn(record->style) && list->m_itemHeight > 0)
            return list->m_itemHeight;
        return count > 0 ? list->visualItemRect(list->item(0)).height() : list->fontMetrics().height();
    case LB_SETITEMHEIGHT:
        if (IsOwnerDrawn(record->style)) {
            // The height is kept at 1 or more, because 0 in m_itemHeight means that none has been
            // set.
            list->m_itemHeight = std::max(1, (int)LOWORD(lParam));
            // A new layout makes Qt ask the delegate's sizeHint again; a repaint alone would keep
            // the old row positions.
            list->doItemsLayout();
            list->viewport()->update();
        }
        return LB_OKAY;
    case LB_SETTABSTOPS:
        if ((record->style & LBS_USETABSTOPS) == 0)
            return FALSE;
        SetTabStops(hWnd, list, (int)wParam, reinterpret_cast<const INT*>(lParam));
        return TRUE;
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH:
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        // The point counts from the window's corner and indexAt expects viewport coordinates, so
        // the origin is subtracted.
        const QModelIndex index =
            list->indexAt(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) - list->ItemsOrigin());
        // The high word tells whether the point missed the items. In a list of 5, a point below
        // the last row gives row 4 with 1; an empty list gives row 0 with 1.
        return index.isValid() ? MAKELRESULT(index.row(), 0) : MAKELRESULT(count > 0 ? count - 1 : 0, 1);
    }
    case LB_GETCURSEL:
    case LB_SETCURSEL:
    case LB_GETSEL:
    case LB_SETSEL:
    case LB_SELITEMRANGE:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
    case LB_GETCARETINDEX:
    case LB_SETCARETINDEX:
        return SelectionMessage(record, list, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks the dialog to leave arrow keys and typed characters to the list instead of using
        // them for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return ControlDefault(hWnd, message, wParam, lParam, (record->style & LBS_NOTIFY) ? LBN_SETFOCUS : 0,
                              (record->style & LBS_NOTIFY) ? LBN_KILLFOCUS : 0);
    }
}

} // namespace

// The procedure and the widget factory belong together: ListProc handles list messages only for
// the ListWidget that CreateListWidget makes.
WindowClass ListBoxClass()
{
    WindowClass wndClass;
    wndClass.name = WC_LISTBOX;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &ListProc;
    wndClass.createWidget = &CreateListWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
