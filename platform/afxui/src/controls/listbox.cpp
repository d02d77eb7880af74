// The "ListBox" class: single, multiple and extended selection, sorted
// lists and item data. The parent hears of the user's selection changes
// and double clicks only with LBS_NOTIFY.
#include "builtin_classes.h"
#include "control_common.h"
#include "input_bridge.h"

#include <QListWidget>

namespace afxui {

namespace {

constexpr int kItemDataRole = Qt::UserRole + 1;

class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    bool m_programmatic = false;
};

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); i++)
        items << list->item(i)->text();
    return items;
}

bool IsMultiple(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

QWidget* CreateListWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* list = new ListWidget(parent);
    const DWORD style = (DWORD)cs.style;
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
    const bool notify = (style & LBS_NOTIFY) != 0;
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [hWnd, list, notify] {
        if (notify && !list->m_programmatic && Lookup(hWnd) != nullptr && !hWnd->destroying)
            NotifyParent(hWnd, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hWnd, notify] {
        if (notify && Lookup(hWnd) != nullptr)
            NotifyParent(hWnd, LBN_DBLCLK);
    });
    WatchInput(hWnd, list->viewport());
    return list;
}

template <class Change>
void Quietly(ListWidget* list, Change change)
{
    list->m_programmatic = true;
    change();
    list->m_programmatic = false;
}

LRESULT Insert(ListWidget* list, int index, const QString& text)
{
    if (index < 0 || index > list->count())
        index = list->count();
    auto* item = new QListWidgetItem(text);
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(0));
    Quietly(list, [&] { list->insertItem(index, item); });
    return index;
}

LRESULT SelectionMessage(HWND__* record, ListWidget* list, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int count = list->count();
    const bool valid = (int)wParam >= 0 && (int)wParam < count;
    switch (message) {
    case LB_GETCURSEL:
        if (IsMultiple(record->style))
            return list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
        return list->selectedItems().isEmpty() ? LB_ERR : list->row(list->selectedItems().front());
    case LB_SETCURSEL:
        if (IsMultiple(record->style))
            return LB_ERR;
        Quietly(list, [&] {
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
        Quietly(list, [&] { list->setCurrentRow((int)wParam, QItemSelectionModel::NoUpdate); });
        return LB_OKAY;
    default:
        return LB_ERR;
    }
}

LRESULT ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    auto* list = dynamic_cast<ListWidget*>(WidgetOf(hWnd));
    if (record == nullptr || list == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    const int count = list->count();
    const bool valid = (int)wParam >= 0 && (int)wParam < count;
    switch (message) {
    case LB_ADDSTRING: {
        const QString text = TextArg(lParam);
        return Insert(list, (record->style & LBS_SORT) ? SortedPosition(Items(list), text) : count, text);
    }
    case LB_INSERTSTRING:
        return Insert(list, (int)wParam, TextArg(lParam));
    case LB_DELETESTRING:
        if (!valid)
            return LB_ERR;
        Quietly(list, [&] { delete list->takeItem((int)wParam); });
        return list->count();
    case LB_RESETCONTENT:
        Quietly(list, [&] { list->clear(); });
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETTEXT:
        return valid ? CopyOutUnbounded(list->item((int)wParam)->text(), lParam) : LB_ERR;
    case LB_GETTEXTLEN:
        return valid ? TextLength(list->item((int)wParam)->text()) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const int found = FindItem(Items(list), (int)wParam, TextArg(lParam), message == LB_FINDSTRINGEXACT);
        return found >= 0 ? found : LB_ERR;
    }
    case LB_SELECTSTRING: {
        const int found = FindItem(Items(list), (int)wParam, TextArg(lParam), false);
        if (found < 0 || IsMultiple(record->style))
            return LB_ERR;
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
        const QRect area = list->visualItemRect(list->item((int)wParam));
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        return count > 0 ? list->visualItemRect(list->item(0)).height() : list->fontMetrics().height();
    case LB_SETITEMHEIGHT:
    case LB_SETTABSTOPS:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH:
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        const QModelIndex index = list->indexAt(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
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
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return ControlDefault(hWnd, message, wParam, lParam, (record->style & LBS_NOTIFY) ? LBN_SETFOCUS : 0,
                              (record->style & LBS_NOTIFY) ? LBN_KILLFOCUS : 0);
    }
}

} // namespace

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
