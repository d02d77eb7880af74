// The list-view class (WC_LISTVIEW), shown as a report: columns with a
// header, rows of an item and its sub-items, an image and a 32-bit value
// per item, single or multiple selection, sorting by the styles or by the
// program's comparison, and the parent told through WM_NOTIFY
// (LVN_ITEMCHANGED for every selection change, LVN_INSERTITEM,
// LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_COLUMNCLICK, LVN_KEYDOWN,
// NM_CLICK, NM_DBLCLK, NM_RCLICK).
#include "builtin_classes.h"
#include "control_common.h"
#include "image_list.h"
#include "input_bridge.h"
#include "notify_parent.h"

#include "afxui/wincommctrl.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace afxui {

namespace {

// Shows a report list through a tree widget whose top-level rows are the items and whose columns
// are the sub-items. ListProc answers the LVM messages, handing the longer ones to helpers that
// change the widget and notify the parent. Selection changes reach the parent on two paths: the
// user's through the selectionChanged signal, a message's through ChangeSelection, which compares
// states before and after. The counter m_quiet silences the first path while code changes the
// list. The parent may alter the list during a notification, so helpers look rows up again or
// recheck the count.
constexpr int kParamRole = Qt::UserRole + 1;
// Both values are stored on column 0 of the row, so they travel with the row when it moves.
constexpr int kImageRole = Qt::UserRole + 2;

class ListWidget : public QTreeWidget {
public:
    ListWidget(HWND hWnd, QWidget* parent) : QTreeWidget(parent), m_hWnd(hWnd) {}

    HWND m_hWnd;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE. The widget holds the handles without
    // destroying the lists.
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    DWORD m_extended = 0;
    // A count and not a flag, so that quiet stretches may nest. Above zero, the selectionChanged
    // handler tells the parent nothing.
    int m_quiet = 0;
    std::vector<int> m_formats; // LVCFMT_* of each column

    int Count() const { return topLevelItemCount(); }
    // Null for an index out of range, which the callers use as their range check.
    QTreeWidgetItem* Row(int i) const { return i >= 0 && i < Count() ? topLevelItem(i) : nullptr; }
    int Columns() const { return columnCount(); }

    // Translates the widget's selected and current marks into LVIS bits; a missing row has none.
    UINT StateOf(int i) const
    {
        QTreeWidgetItem* row = Row(i);
        if (row == nullptr)
            return 0;
        UINT state = 0;
        if (row->isSelected())
            state |= LVIS_SELECTED;
        if (currentItem() == row)
            state |= LVIS_FOCUSED;
        return state;
    }

    void ShowIcon(QTreeWidgetItem* row)
    {
        // Icons come from the small image list. With no list set, or an index outside it, the icon
        // is null and the row shows none.
        row->setIcon(0, ImageListIcon(m_images[LVSIL_SMALL], row->data(0, kImageRole).toInt()));
    }
};

ListWidget* List(HWND hWnd)
{
    // ListWidget declares no meta-object of its own, so a qobject_cast could not tell it from
    // another tree widget. Hence the dynamic_cast.
    return dynamic_cast<ListWidget*>(WidgetOf(hWnd));
}

Qt::Alignment AlignmentOf(int fmt)
{
    // The two low bits of the format hold the alignment; the others are left out of the
    // comparison.
    switch (fmt & 0x3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void TellChanged(ListWidget* list, int i, UINT oldState, UINT newState)
{
    QTreeWidgetItem* row = list->Row(i);
    NMLISTVIEW note{};
    note.iItem = i;
    note.uChanged = LVIF_STATE;
    note.uOldState = oldState;
    note.uNewState = newState;
    // The program's own value goes along, so the parent can tell which item is meant without
    // asking the list.
    note.lParam = row != nullptr ? (LPARAM)row->data(0, kParamRole).toLongLong() : 0;
    SendNotify(list->m_hWnd, LVN_ITEMCHANGED, note);
}

// Runs a change of the selection and tells the parent of every item
// whose state it changed.
template <class Change>
void ChangeSelection(ListWidget* list, Change change)
{
    // The states are noted first because the widget does not keep old ones. When a selection moves
    // from item 0 to item 2, the comparison yields two notifications: item 0 loses LVIS_SELECTED
    // and item 2 gains it.
    std::vector<UINT> before;
    for (int i = 0; i < list->Count(); i++)
        before.push_back(list->StateOf(i));
    // Without this the selectionChanged handler would report the same changes a second time.
    list->m_quiet++;
    change();
    list->m_quiet--;
    // Both limits are needed, as the parent may add or delete items while it is being told.
    for (int i = 0; i < list->Count() && i < (int)before.size(); i++) {
        const UINT after = list->StateOf(i);
        if (after != before[(size_t)i])
            TellChanged(list, i, before[(size_t)i], after);
    }
}

int SortedRow(ListWidget* list, const QString& text, DWORD style)
{
    QStringList texts;
    for (int i = 0; i < list->Count(); i++)
        texts << list->Row(i)->text(0);
    if (style & LVS_SORTDESCENDING) {
        // After every item that sorts after or equal to it.
        int position = 0;
        while (position < (int)texts.size() && SortedPosition(QStringList{text}, texts[position]) == 0)
            position++;
        return position;
    }
    // With "b" and "d" in the list, both "c" and "B" get position 1; equal texts go behind those
    // already there.
    return SortedPosition(texts, text);
}

LRESULT InsertColumn(ListWidget* list, int index, const LVCOLUMNA* column)
{
    if (column == nullptr)
        return -1;
    const int count = list->Columns();
    // A list starts with one column the program has not named.
    const bool first = list->m_formats.empty();
    // An index out of range appends the column, and the position really used is what the caller
    // gets back.
    if (index < 0 || index > (int)list->m_formats.size())
        index = (int)list->m_formats.size();
    // The first column inserted takes over the one the widget was created with, so neither the
    // count nor the texts change then.
    if (!first) {
        list->setColumnCount(count + 1);
        // Sub-item texts move one column to the right.
        for (int r = 0; r < list->Count(); r++) {
            QTreeWidgetItem* row = list->Row(r);
            // Goes from right to left, so that a text is copied before it is overwritten.
            // Inserting at 1 into A and B first copies B to column 2, then empties column 1.
            for (int c = count; c > index; c--)
                row->setText(c, row->text(c - 1));
            row->setText(index, QString());
        }
        QTreeWidgetItem* header = list->headerItem();
        for (int c = count; c > index; c--) {
            header->setText(c, header->text(c - 1));
            header->setTextAlignment(c, Qt::Alignment(header->textAlignment(c - 1)));
        }
    }
    const int fmt = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
    // The formats stay in step with the columns the program has inserted, and their number is what
    // column indexes are checked against.
    list->m_formats.insert(list->m_formats.begin() + index, fmt);
    QTreeWidgetItem* header = list->headerItem();
    header->setText(index, (column->mask & LVCF_TEXT) && column->pszText != nullptr ? FromAnsi(column->pszText) : QString());
    header->setTextAlignment(index, AlignmentOf(fmt));
    if (column->mask & LVCF_WIDTH)
        list->header()->resizeSection(index, column->cx);
    for (int r = 0; r < list->Count(); r++)
        list->Row(r)->setTextAlignment(index, AlignmentOf(fmt));
    return index;
}

LRESULT InsertItem(ListWidget* list, HWND__* record, const LVITEMA* item)
{
    // This message makes whole items. Texts of sub-items are set afterwards through SetItem.
    if (item == nullptr || item->iSubItem != 0)
        return -1;
    // The value -1 is the LPSTR_TEXTCALLBACK marker and not an address, so it must not be read as
    // a string.
    const QString text = (item->mask & LVIF_TEXT) && item->pszText != nullptr && item->pszText != reinterpret_cast<LPSTR>(-1)
                             ? FromAnsi(item->pszText)
                             : QString();
    int index = item->iItem;
    // A sorting style decides the place and the caller's iItem is ignored. Otherwise an index past
    // the end appends the item.
    if (record->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
        index = SortedRow(list, text, record->style);
    else if (index < 0 || index > list->Count())
        index = list->Count();
    auto* row = new QTreeWidgetItem;
    row->setText(0, text);
    // Stored even when the caller gave no value, so that later reads find 0.
    row->setData(0, kParamRole, (qlonglong)((item->mask & LVIF_PARAM) ? item->lParam : 0));
    row->setData(0, kImageRole, (item->mask & LVIF_IMAGE) ? item->iImage : 0);
    for (int c = 0; c < (int)list->m_formats.size(); c++)
        row->setTextAlignment(c, AlignmentOf(list->m_formats[(size_t)c]));
    // Holds back what the widget may signal about its selection while the row goes in.
    list->m_quiet++;
    list->insertTopLevelItem(index, row);
    list->m_quiet--;
    list->ShowIcon(row);
    if ((item->mask & LVIF_STATE) && (item->stateMask & LVIS_SELECTED) && (item->state & LVIS_SELECTED)) {
        list->m_quiet++;
        row->setSelected(true);
        list->m_quiet--;
    }
    NMLISTVIEW note{};
    note.iItem = index;
    note.lParam = (LPARAM)row->data(0, kParamRole).toLongLong();
    // Sent once the row is in place, so the parent can already ask the list about the new item.
    SendNotify(list->m_hWnd, LVN_INSERTITEM, note);
    return index;
}

LRESULT DeleteRow(ListWidget* list, int i)
{
    QTreeWidgetItem* row = list->Row(i);
    if (row == nullptr)
        return FALSE;
    NMLISTVIEW note{};
    note.iItem = i;
    note.lParam = (LPARAM)row->data(0, kParamRole).toLongLong();
    // Sent while the row still exists: the parent can read the item and release whatever its
    // lParam stands for.
    SendNotify(list->m_hWnd, LVN_DELETEITEM, note);
    // The parent may have changed the list in the meantime, so the old pointer is not used again.
    row = list->Row(i);
    if (row == nullptr)
        return FALSE;
    list->m_quiet++;
    // Deleting the row also takes it out of the widget. The quiet count covers the selection
    // change this can cause.
    delete row;
    list->m_quiet--;
    return TRUE;
}

LRESULT DeleteAll(ListWidget* list)
{
    NMLISTVIEW note{};
    note.iItem = -1;
    // A parent that answers non-zero does not want one LVN_DELETEITEM per item.
    const bool each = SendNotify(list->m_hWnd, LVN_DELETEALLITEMS, note) == 0;
    if (each) {
        // The count is read again on each pass, because the parent runs inside the loop and may
        // remove items itself.
        for (int i = 0; i < list->Count(); i++) {
            NMLISTVIEW one{};
            one.iItem = i;
            one.lParam = (LPARAM)list->Row(i)->data(0, kParamRole).toLongLong();
            SendNotify(list->m_hWnd, LVN_DELETEITEM, one);
        }
    }
    list->m_quiet++;
    // Removes the rows and leaves the header, so the columns survive.
    list->clear();
    list->m_quiet--;
    return TRUE;
}

// Fills the fields named in the mask and leaves the rest alone. The row, the sub-item and the
// pointer are used unchecked here, so the caller has to test them first.
void GetItem(ListWidget* list, int i, LVITEMA* item)
{
    QTreeWidgetItem* row = list->Row(i);
    if (item->mask & LVIF_TEXT) {
        if (item->pszText != nullptr && item->cchTextMax > 0)
            CopyText(ToAnsi(row->text(item->iSubItem)), item->pszText, item->cchTextMax);
    }
    if (item->mask & LVIF_IMAGE)
        item->iImage = row->data(0, kImageRole).toInt();
    if (item->mask & LVIF_PARAM)
        item->lParam = (LPARAM)row->data(0, kParamRole).toLongLong();
    // The caller sees just the bits it asked for: an item both selected and focused, asked with
    // LVIS_SELECTED, answers LVIS_SELECTED.
    if (item->mask & LVIF_STATE)
        item->state = list->StateOf(i) & item->stateMask;
}

// An index of -1 applies the state to the whole list. The work runs inside ChangeSelection, so the
// parent also hears of rows that lose their selection on the way.
void SetState(ListWidget* list, HWND__* record, int i, const LVITEMA& item)
{
    ChangeSelection(list, [&] {
        const bool single = (record->style & LVS_SINGLESEL) != 0;
        for (int r = 0; r < list->Count(); r++) {
            if (i != -1 && r != i)
                continue;
            QTreeWidgetItem* row = list->Row(r);
            if (item.stateMask & LVIS_SELECTED) {
                const bool select = (item.state & LVIS_SELECTED) != 0;
                // In a single-selection list the old selection has to go before the new row is
                // marked.
                if (select && single)
                    list->clearSelection();
                row->setSelected(select);
            }
            // NoUpdate moves the focus mark without touching the selection, which has its own bit
            // in the message.
            if ((item.stateMask & LVIS_FOCUSED) && (item.state & LVIS_FOCUSED))
                list->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        }
    });
}

LRESULT SetItem(ListWidget* list, HWND__* record, const LVITEMA* item)
{
    QTreeWidgetItem* row = item != nullptr ? list->Row(item->iItem) : nullptr;
    // The sub-item must be an existing column, as setText would otherwise widen the row's data.
    if (row == nullptr || item->iSubItem < 0 || item->iSubItem >= std::max(list->Columns(), 1))
        return FALSE;
    if ((item->mask & LVIF_TEXT) && item->pszText != nullptr && item->pszText != reinterpret_cast<LPSTR>(-1))
        row->setText(item->iSubItem, FromAnsi(item->pszText));
    // Image, value and state belong to the item as a whole, so they are taken from the call for
    // column 0 and ignored for sub-items.
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) {
            row->setData(0, kImageRole, item->iImage);
            list->ShowIcon(row);
        }
        if (item->mask & LVIF_PARAM)
            row->setData(0, kParamRole, (qlonglong)item->lParam);
        // Comes last because it notifies the parent, which then finds the new text, image and
        // value in place.
        if (item->mask & LVIF_STATE)
            SetState(list, record, item->iItem, *item);
    }
    return TRUE;
}

// The search begins behind start, so -1 begins at the first item, and an item must meet both flags
// when both are given. With items 1 and 4 selected, LVNI_SELECTED leads from -1 to 1, from 1 to 4,
// and from 4 to -1.
LRESULT NextItem(ListWidget* list, int start, UINT flags)
{
    for (int i = start + 1; i < list->Count(); i++) {
        const UINT state = list->StateOf(i);
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

LRESULT FindRow(ListWidget* list, int start, const LVFINDINFOA* find)
{
    if (find == nullptr)
        return -1;
    const QString text = (find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz != nullptr ? FromAnsi(find->psz) : QString();
    // Runs from behind start to the end without wrapping round, unlike FindItem.
    for (int i = start + 1; i < list->Count(); i++) {
        QTreeWidgetItem* row = list->Row(i);
        if ((find->flags & LVFI_PARAM) && (LPARAM)row->data(0, kParamRole).toLongLong() == find->lParam)
            return i;
        if (find->flags & (LVFI_STRING | LVFI_PARTIAL)) {
            const bool partial = (find->flags & LVFI_PARTIAL) != 0;
            // A list of one text turns FindItem into a case-blind test of this row: 0 means it
            // matches. LVFI_PARTIAL asks for a match at the beginning instead of the whole.
            if (afxui::FindItem(QStringList{row->text(0)}, -1, text, !partial) == 0)
                return i;
        }
    }
    return -1;
}

LRESULT SortItems(ListWidget* list, LPARAM lParamSort, PFNLVCOMPARE compare)
{
    if (compare == nullptr)
        return FALSE;
    // Sorting moves items with their states: nothing changes to tell.
    list->m_quiet++;
    {
        // Taking the rows out drops their selection: it moves with them.
        QList<QTreeWidgetItem*> rows;
        // Noted before a row is taken out, so the marks can be set again once the rows are back.
        QList<QTreeWidgetItem*> selected;
        QTreeWidgetItem* current = list->currentItem();
        // Row 0 is taken until none is left. The rows belong to this function until
        // addTopLevelItems hands them back.
        while (list->Count() > 0) {
            if (list->Row(0)->isSelected())
                selected.append(list->Row(0));
            rows.append(list->takeTopLevelItem(0));
        }
        // The program's comparison gets the items' lParam values, not their indexes. It runs while
        // the list is empty, so it cannot ask the list about its rows. Items it calls equal keep
        // their order.
        std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return compare((LPARAM)a->data(0, kParamRole).toLongLong(), (LPARAM)b->data(0, kParamRole).toLongLong(),
                           lParamSort) < 0;
        });
        list->addTopLevelItems(rows);
        // The focus goes back without selecting anything; the selection is restored row by row
        // below.
        if (current != nullptr)
            list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem* row : selected)
            row->setSelected(true);
    }
    list->m_quiet--;
    return TRUE;
}

// Column -1 gives the whole row. The result is in the control's coordinates, not the viewport's,
// and is an empty rectangle for a missing row.
QRect RowRect(ListWidget* list, int i, int column)
{
    QTreeWidgetItem* row = list->Row(i);
    if (row == nullptr)
        return QRect();
    QRect area = list->visualItemRect(row);
    if (column >= 0) {
        // The left edge has to move first, since setWidth measures from it.
        area.setLeft(list->header()->sectionViewportPosition(column));
        area.setWidth(list->header()->sectionSize(column));
    }
    // The viewport lies below the header: with a header 20 high and no frame, the top row's y of 0
    // becomes 20.
    return area.translated(list->viewport()->geometry().topLeft());
}

LRESULT HitTest(ListWidget* list, LVHITTESTINFO* info)
{
    if (info == nullptr)
        return -1;
    // The opposite shift of RowRect, from the control's coordinates to the viewport's, where
    // indexAt works.
    const QPoint pt = QPoint(info->pt.x, info->pt.y) - list->viewport()->geometry().topLeft();
    const QModelIndex index = list->indexAt(pt);
    // Set to a miss beforehand, so the early return below leaves nothing stale in the caller's
    // structure.
    info->iItem = -1;
    info->iSubItem = 0;
    if (!index.isValid() || index.parent().isValid()) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    info->iItem = index.row();
    info->iSubItem = index.column();
    const QTreeWidgetItem* row = list->Row(index.row());
    // The icon's zone counts just in column 0 and when the row has an icon. With the row's left
    // edge at 0 and icons 16 wide, x from 0 to 17 is the icon and 18 is the label.
    const bool onIcon = index.column() == 0 && !row->icon(0).isNull() &&
                        pt.x() < list->visualItemRect(row).left() + list->iconSize().width() + 2;
    info->flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    return info->iItem;
}

void TellActivate(HWND hWnd, UINT code, ListWidget* list, const QModelIndex& index)
{
    NMITEMACTIVATE note{};
    // A click on empty space is reported as well, with item -1.
    note.iItem = index.isValid() ? index.row() : -1;
    note.iSubItem = index.isValid() ? index.column() : 0;
    SendNotify(hWnd, code, note);
    (void)list;
}

QWidget* CreateListWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* list = new ListWidget(hWnd, parent);
    const DWORD style = (DWORD)cs.style;
    // The widget starts with one blank column that m_formats does not list; the first InsertColumn
    // takes it over.
    list->setColumnCount(1);
    list->headerItem()->setText(0, QString());
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Lets the view take one row's height for all rows instead of measuring each, which matters in
    // long lists.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
    // The header shows in report style alone. The other view styles get the same rows without it.
    list->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0 || (style & LVS_TYPEMASK) != LVS_REPORT);
    // Otherwise the last column would be stretched to the edge and lose the width the program set.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsClickable((style & LVS_NOSORTHEADER) == 0);
    // With fixed sections a column's number is also its place on screen, which the column messages
    // count on.
    list->header()->setSectionsMovable(false);
    list->setIconSize(QSize(16, 16));
    if (!(style & WS_BORDER) && !(cs.dwExStyle & WS_EX_CLIENTEDGE))
        list->setFrameStyle(QFrame::NoFrame);
    // The user's changes of the selection, item by item.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [list](const QItemSelection& selected, const QItemSelection& deselected) {
                         // Changes made by the code itself are told elsewhere or not at all, and a
                         // window on its way out tells nothing.
                         if (list->m_quiet > 0 || Lookup(list->m_hWnd) == nullptr || list->m_hWnd->destroying)
                             return;
                         // The row numbers are collected first, because telling the parent may
                         // change the list. The selection holds one index per column, so a row of
                         // three columns would be told three times without the test for column 0.
                         std::vector<int> off;
                         std::vector<int> on;
                         for (const QModelIndex& index : deselected.indexes())
                             if (index.column() == 0)
                                 off.push_back(index.row());
                         for (const QModelIndex& index : selected.indexes())
                             if (index.column() == 0)
                                 on.push_back(index.row());
                         for (int i : off)
                             TellChanged(list, i, LVIS_SELECTED, list->StateOf(i));
                         // The signal does not carry the old state, so it is worked out from the
                         // new one: selected and focused now (3) gives focused before (1).
                         for (int i : on)
                             TellChanged(list, i, list->StateOf(i) & ~LVIS_SELECTED, list->StateOf(i));
                     });
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list](int column) {
        NMLISTVIEW note{};
        // A click on the header concerns no item, so the column is passed in iSubItem alone.
        note.iItem = -1;
        note.iSubItem = column;
        SendNotify(list->m_hWnd, LVN_COLUMNCLICK, note);
    });
    QObject::connect(list, &QTreeWidget::clicked, list,
                     [list](const QModelIndex& index) { TellActivate(list->m_hWnd, NM_CLICK, list, index); });
    QObject::connect(list, &QTreeWidget::doubleClicked, list,
                     [list](const QModelIndex& index) { TellActivate(list->m_hWnd, NM_DBLCLK, list, index); });
    // The viewport is where a scroll area receives its mouse events.
    WatchInput(hWnd, list->viewport());
    return list;
}

LRESULT ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    ListWidget* list = List(hWnd);
    if (record == nullptr || list == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case LVM_INSERTCOLUMNA:
        return InsertColumn(list, (int)wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN: {
        const int column = (int)wParam;
        if (column < 0 || column >= (int)list->m_formats.size())
            return FALSE;
        const int count = list->Columns();
        QTreeWidgetItem* header = list->headerItem();
        // Row -1 stands for the header, so its texts move left in the same loop as those of the
        // items.
        for (int r = -1; r < list->Count(); r++) {
            QTreeWidgetItem* row = r < 0 ? header : list->Row(r);
            // Goes from left to right, so that a text is read before it is overwritten: deleting
            // column 0 of A, B, C leaves B, C.
            for (int c = column; c + 1 < count; c++)
                row->setText(c, row->text(c + 1));
        }
        list->m_formats.erase(list->m_formats.begin() + column);
        // The widget keeps one column even when the program has deleted its last. m_formats is
        // then empty and the next InsertColumn uses that column again.
        list->setColumnCount(std::max(count - 1, 1));
        return TRUE;
    }
    case LVM_GETCOLUMNA: {
        auto* column = reinterpret_cast<LVCOLUMNA*>(lParam);
        if (column == nullptr || (int)wParam < 0 || (int)wParam >= (int)list->m_formats.size())
            return FALSE;
        if (column->mask & LVCF_FMT)
            column->fmt = list->m_formats[wParam];
        if (column->mask & LVCF_WIDTH)
            column->cx = list->header()->sectionSize((int)wParam);
        if ((column->mask & LVCF_TEXT) && column->pszText != nullptr)
            CopyText(ToAnsi(list->headerItem()->text((int)wParam)), column->pszText, column->cchTextMax);
        if (column->mask & LVCF_SUBITEM)
            column->iSubItem = (int)wParam;
        return TRUE;
    }
    case LVM_SETCOLUMNA: {
        auto* column = reinterpret_cast<const LVCOLUMNA*>(lParam);
        if (column == nullptr || (int)wParam < 0 || (int)wParam >= (int)list->m_formats.size())
            return FALSE;
        if (column->mask & LVCF_FMT) {
            // Kept besides the header's alignment, because rows inserted later take theirs from
            // here.
            list->m_formats[wParam] = column->fmt;
            list->headerItem()->setTextAlignment((int)wParam, AlignmentOf(column->fmt));
        }
        if (column->mask & LVCF_WIDTH)
            list->header()->resizeSection((int)wParam, column->cx);
        if ((column->mask & LVCF_TEXT) && column->pszText != nullptr)
            list->headerItem()->setText((int)wParam, FromAnsi(column->pszText));
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return (int)wParam >= 0 && (int)wParam < list->Columns() ? list->header()->sectionSize((int)wParam) : 0;
    case LVM_SETCOLUMNWIDTH: {
        const int column = (int)wParam;
        if (column < 0 || column >= list->Columns())
            return FALSE;
        // The width is a signed 16-bit value. A low word of 0xFFFF has to become -1 to be
        // recognised as LVSCW_AUTOSIZE.
        const int width = (SHORT)LOWORD(lParam);
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            // Fitting to the contents starts from 0, fitting to the header from its text plus 16.
            // A header 40 wide gives 56; an item text 60 wide gives 72, or 92 in column 0 with a
            // 16-wide icon, and the largest value wins.
            int widest = width == LVSCW_AUTOSIZE_USEHEADER
                             ? list->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + 16
                             : 0;
            for (int r = 0; r < list->Count(); r++)
                widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->Row(r)->text(column)) + 12 +
                                              (column == 0 && !list->Row(r)->icon(0).isNull() ? list->iconSize().width() + 4 : 0));
            list->header()->resizeSection(column, widest);
        } else {
            list->header()->resizeSection(column, width);
        }
        return TRUE;
    }
    case LVM_INSERTITEMA:
        return InsertItem(list, record, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM:
        return DeleteRow(list, (int)wParam);
    case LVM_DELETEALLITEMS:
        return DeleteAll(list);
    case LVM_GETITEMCOUNT:
        return list->Count();
    case LVM_GETITEMA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr || list->Row(item->iItem) == nullptr || item->iSubItem < 0 ||
            item->iSubItem >= std::max(list->Columns(), 1))
            return FALSE;
        GetItem(list, item->iItem, item);
        return TRUE;
    }
    case LVM_SETITEMA:
        return SetItem(list, record, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        QTreeWidgetItem* row = list->Row((int)wParam);
        if (item == nullptr || row == nullptr || item->pszText == nullptr || item->cchTextMax <= 0)
            return 0;
        return CopyText(ToAnsi(row->text(item->iSubItem)), item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr)
            return FALSE;
        // Works on a copy, so that mask and index can be set without writing to the caller's
        // structure. SetItem then does the checking.
        LVITEMA text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = (int)wParam;
        return SetItem(list, record, &text);
    }
    case LVM_SETITEMSTATE: {
        auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        // -1 means the whole list and is let through; another index must name a row.
        if (item == nullptr || ((int)wParam != -1 && list->Row((int)wParam) == nullptr))
            return FALSE;
        SetState(list, record, (int)wParam, *item);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return list->StateOf((int)wParam) & (UINT)lParam;
    case LVM_GETSELECTEDCOUNT: {
        int selected = 0;
        for (int i = 0; i < list->Count(); i++)
            if (list->Row(i)->isSelected())
                selected++;
        return selected;
    }
    case LVM_GETNEXTITEM:
        return NextItem(list, (int)wParam, (UINT)LOWORD(lParam));
    case LVM_FINDITEMA:
        return FindRow(list, (int)wParam, reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_SORTITEMS:
        return SortItems(list, (LPARAM)wParam, reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || list->Row((int)wParam) == nullptr)
            return FALSE;
        // On entry rect->left holds the code of the part wanted, so it is read before the
        // rectangle is written. Right and bottom are worked out as left plus width and top plus
        // height, since QRect's own right() is one less.
        QRect area = RowRect(list, (int)wParam, rect->left == LVIR_BOUNDS ? -1 : 0);
        if (rect->left == LVIR_ICON)
            area.setWidth(list->iconSize().width());
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        return TRUE;
    }
    case LVM_HITTEST:
        return HitTest(list, reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE:
        if (list->Row((int)wParam) == nullptr)
            return FALSE;
        list->scrollToItem(list->Row((int)wParam));
        return TRUE;
    case LVM_GETTOPINDEX: {
        // Probes just inside the viewport's corner for the row shown there. An empty list answers
        // 0.
        const QModelIndex top = list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LVM_GETCOUNTPERPAGE: {
        // An empty list has no row to measure, so the font's height plus 2 stands in and the
        // division stays possible. A viewport 200 high with rows of 18 gives 11.
        const int row = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 2;
        return list->viewport()->height() / row;
    }
    case LVM_SETIMAGELIST: {
        // wParam is unsigned, so this one test keeps the index inside m_images.
        if (wParam > LVSIL_STATE)
            return 0;
        HIMAGELIST previous = list->m_images[wParam];
        list->m_images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        int cx = 16;
        int cy = 16;
        // The icon size follows the small list, the one rows draw from. When the handle names no
        // list, the widget keeps the size it has.
        if (wParam == LVSIL_SMALL && ImageList_GetIconSize(list->m_images[wParam], &cx, &cy))
            list->setIconSize(QSize(cx, cy));
        // The rows hold finished icons, not references to the list, so they have to be made again.
        for (int i = 0; i < list->Count(); i++)
            list->ShowIcon(list->Row(i));
        return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST:
        return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(list->m_images[wParam]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = list->m_extended;
        const DWORD mask = wParam != 0 ? (DWORD)wParam : 0xFFFFFFFFu;
        // Bits outside the mask keep their value, and a mask of 0 stands for all bits. From 0x21,
        // mask 0x20 with value 0 leaves 0x01.
        list->m_extended = (previous & ~mask) | ((DWORD)lParam & mask);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return list->m_extended;
    case WM_KEYDOWN: {
        NMLVKEYDOWN note{};
        note.wVKey = (WORD)wParam;
        SendNotify(hWnd, LVN_KEYDOWN, note);
        // The parent may have destroyed the list while handling LVN_KEYDOWN, so the handle is
        // looked up once more before the key goes on to the display.
        if (List(hWnd) == nullptr)
            return 0;
        return ControlDefault(hWnd, message, wParam, lParam);
    }
    case WM_RBUTTONDOWN: {
        const QModelIndex index = list->indexAt(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) -
                                                list->viewport()->geometry().topLeft());
        // A right click on an item selects it first, as on the left.
        if (index.isValid() && !list->Row(index.row())->isSelected())
            ChangeSelection(list, [&] {
                list->clearSelection();
                list->setCurrentItem(list->Row(index.row()));
            });
        // Comes after the selection, so a parent that opens a menu here acts on the item clicked.
        TellActivate(hWnd, NM_RCLICK, list, index);
        return 0;
    }
    case WM_RBUTTONUP:
        // The press has already been reported as NM_RCLICK; the release is not passed on.
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return ControlDefault(hWnd, message, wParam, lParam);
    }
}

} // namespace

// Ties CreateListWidget, which makes the widget for a new window, to ListProc, which answers its
// messages.
WindowClass ListViewClass()
{
    WindowClass wndClass;
    wndClass.name = WC_LISTVIEW;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &ListProc;
    wndClass.createWidget = &CreateListWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
