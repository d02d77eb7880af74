// The tree-view class (WC_TREEVIEW): items with text, two images from an
// image list and a 32-bit value, inserted first, last, after a sibling or
// sorted among their siblings; selection, expansion, hit tests, label
// editing, and the parent told through WM_NOTIFY (TVN_SELCHANGED,
// TVN_KEYDOWN, TVN_DELETEITEM, label edits, NM_CLICK, NM_DBLCLK, NM_RCLICK).
// An item's handle is the display's item; handles are checked, so a
// stale one fails instead of crashing.
#include "builtin_classes.h"
#include "control_common.h"
#include "image_list.h"
#include "input_bridge.h"
#include "label_editor.h"
#include "notify_parent.h"

#include "afxui/wincommctrl.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <unordered_set>

namespace afxui {

namespace {

// Each item keeps its own data in column 0 under Qt data roles. Roles above Qt::UserRole are free
// for applications, so these three never clash with the text, icon, font or check state that Qt
// stores there itself.
constexpr int kParamRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kSelectedImageRole = Qt::UserRole + 3;

// The Qt widget behind one tree window, together with the state the message handlers share. The
// functions below change m_items, m_edit, m_editing and m_dropTarget directly, so whoever adds or
// removes an item must keep all of them in step with the Qt tree.
class TreeWidget : public QTreeWidget {
public:
    TreeWidget(HWND hWnd, QWidget* parent) : QTreeWidget(parent), m_hWnd(hWnd) {}

    HWND m_hWnd;
    // Every item that a handle may name. Insert adds to it, Forget and Delete take away from it,
    // and Item consults it before a handle is used as a pointer.
    std::unordered_set<QTreeWidgetItem*> m_items;
    HIMAGELIST m_images = nullptr;
    HIMAGELIST m_stateImages = nullptr;
    // The open label editor and the item it edits. Both are set by EditLabel and cleared by the
    // callback given to StartLabelEdit, while Forget clears m_editing alone when the item goes
    // away during the edit.
    HWND m_edit = nullptr;
    QTreeWidgetItem* m_editing = nullptr;
    // Only recorded here and returned for TVGN_DROPHILITE. Forget resets it, so it can't outlive
    // its item.
    QTreeWidgetItem* m_dropTarget = nullptr;
    // A counter rather than a flag, so that nested quiet sections stay quiet until the outermost
    // one ends. The currentItemChanged handler sends nothing while it is above zero, and each
    // increment needs its decrement.
    int m_quiet = 0; // changes the program makes: told its own way
    bool m_checkBoxes = false;

    // Turns a handle into an item by looking the address up in m_items, without reading through
    // it. A deleted item, a null handle and TVI_ROOT are not in the set, so all of them give
    // nullptr.
    QTreeWidgetItem* Item(HTREEITEM hItem) const
    {
        auto* item = reinterpret_cast<QTreeWidgetItem*>(hItem);
        return m_items.count(item) != 0 ? item : nullptr;
    }
    static HTREEITEM Handle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }

    // The parent an insertion names; nullptr for a stale handle.
    QTreeWidgetItem* ParentOf(HTREEITEM hParent) const
    {
        // Null and TVI_ROOT both mean the top level, which Qt models as an invisible root item.
        // That root is not in m_items and must be returned before the lookup.
        if (hParent == nullptr || hParent == TVI_ROOT)
            return invisibleRootItem();
        return Item(hParent);
    }

    // Builds one icon from the item's two image indexes. Must run again whenever an index, the
    // image list or the icon size changes, because the icon is a copy made at this moment.
    void ShowIcon(QTreeWidgetItem* item)
    {
        const int image = item->data(0, kImageRole).toInt();
        const int selected = item->data(0, kSelectedImageRole).toInt();
        QIcon icon = ImageListIcon(m_images, image);
        const QIcon selectedIcon = ImageListIcon(m_images, selected);
        // Qt picks the QIcon::Selected pixmap by itself when the row is selected. It is added only
        // when the second image exists and differs, and otherwise the normal image serves both
        // states.
        if (!selectedIcon.isNull() && selected != image)
            icon.addPixmap(selectedIcon.pixmap(iconSize()), QIcon::Selected);
        item->setIcon(0, icon);
    }

    void ShowAllIcons()
    {
        for (QTreeWidgetItem* item : m_items)
            ShowIcon(item);
    }

    // The label's rectangle in client coordinates (the item's row without
    // the indentation and the icon when textOnly).
    QRect ItemRect(QTreeWidgetItem* item, bool textOnly) const
    {
        QRect area = visualItemRect(item);
        // Qt gives an invalid rectangle for an item that is not laid out, for example one under a
        // collapsed parent. Callers test isValid() to tell this case from a real row.
        if (!area.isValid())
            return QRect();
        // visualItemRect answers in viewport coordinates, while the window's client area is the
        // whole widget including its frame, so the rectangle moves by the viewport's offset.
        area.translate(viewport()->geometry().topLeft());
        if (!textOnly)
            return QRect(viewport()->geometry().left(), area.top(), viewport()->width(), area.height());
        // The label starts after the icon and a gap of 4 pixels. With the item's area at x = 20
        // and a 16-pixel icon the label begins at 20 + 16 + 4 = 40, and a text 50 pixels wide
        // gives a width of 56. HitTest subtracts the same 16 + 4 to find the icon again, so the
        // two must change together.
        int left = area.left();
        if (!item->icon(0).isNull())
            left += iconSize().width() + 4;
        const int width = fontMetrics().horizontalAdvance(item->text(0)) + 6;
        return QRect(left, area.top(), width, area.height());
    }

    int Count() const { return (int)m_items.size(); }

protected:
    // The column fills the width; no header.
    void resizeEvent(QResizeEvent* event) override
    {
        QTreeWidget::resizeEvent(event);
        // Runs after the base class has laid out the viewport, so its width is current. The
        // section never gets narrower than the header's own size hint.
        header()->resizeSection(0, std::max(viewport()->width(), header()->sectionSizeHint(0)));
    }
};

// Gives nullptr when the window has no widget or one of another kind. Code that has sent a message
// calls it again, since the parent may have destroyed the tree while answering.
TreeWidget* Tree(HWND hWnd)
{
    return dynamic_cast<TreeWidget*>(WidgetOf(hWnd));
}

// Writes only the fields the mask asks for, plus the handle. The text goes into the caller's
// buffer, limited by cchTextMax, and is skipped when there is no buffer.
void FillItem(TreeWidget* tree, QTreeWidgetItem* item, UINT mask, TVITEMA* out)
{
    out->hItem = TreeWidget::Handle(item);
    if (mask & TVIF_TEXT) {
        if (out->pszText != nullptr && out->cchTextMax > 0)
            CopyText(ToAnsi(item->text(0)), out->pszText, out->cchTextMax);
    }
    if (mask & TVIF_IMAGE)
        out->iImage = item->data(0, kImageRole).toInt();
    if (mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->data(0, kSelectedImageRole).toInt();
    if (mask & TVIF_PARAM)
        out->lParam = (LPARAM)item->data(0, kParamRole).toLongLong();
    if (mask & TVIF_CHILDREN)
        out->cChildren = item->childCount() > 0 ? 1 : 0;
    if (mask & TVIF_STATE) {
        // The state is not stored but put together from the Qt item: current, expanded, bold and
        // checked.
        UINT state = 0;
        if (item == tree->currentItem())
            state |= TVIS_SELECTED;
        if (item->isExpanded())
            state |= TVIS_EXPANDED;
        if (item->font(0).bold())
            state |= TVIS_BOLD;
        // Check boxes are reported as state images, 1 for unchecked and 2 for checked, shifted
        // into bits 12 to 15. A checked item therefore carries 0x2000 and an unchecked one 0x1000.
        if (tree->m_checkBoxes)
            state |= INDEXTOSTATEIMAGEMASK(item->checkState(0) == Qt::Checked ? 2 : 1);
        // A stateMask of zero is taken as a request for all bits. With TVIS_EXPANDED as the mask,
        // an expanded and checked item reports only the expanded bit.
        out->state = state & (out->stateMask != 0 ? out->stateMask : 0xFFFFFFFFu);
    }
}

// Changes only what the mask names and leaves the rest of the item alone. Insert uses it as well,
// so a field handled here works for both TVM_INSERTITEM and TVM_SETITEM.
void SetItem(TreeWidget* tree, QTreeWidgetItem* item, const TVITEMA& in)
{
    // A text pointer of -1 is LPSTR_TEXTCALLBACK, a marker and not an address. It must be ruled
    // out before FromAnsi reads the string.
    if ((in.mask & TVIF_TEXT) && in.pszText != nullptr && in.pszText != reinterpret_cast<LPSTR>(-1))
        item->setText(0, FromAnsi(in.pszText));
    if (in.mask & TVIF_IMAGE)
        item->setData(0, kImageRole, in.iImage);
    if (in.mask & TVIF_SELECTEDIMAGE)
        item->setData(0, kSelectedImageRole, in.iSelectedImage);
    // Done once after both indexes are stored, so the icon is never built from one new and one old
    // image.
    if (in.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        tree->ShowIcon(item);
    if (in.mask & TVIF_PARAM)
        item->setData(0, kParamRole, (qlonglong)in.lParam);
    if (in.mask & TVIF_STATE) {
        // stateMask says which bits of state count. A bit set in state but missing from stateMask
        // changes nothing.
        if (in.stateMask & TVIS_BOLD) {
            QFont font = item->font(0);
            font.setBold((in.state & TVIS_BOLD) != 0);
            item->setFont(0, font);
        }
        if ((in.stateMask & TVIS_STATEIMAGEMASK) && tree->m_checkBoxes)
            item->setCheckState(0, (in.state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? Qt::Checked
                                                                                                : Qt::Unchecked);
        if (in.stateMask & TVIS_EXPANDED) {
            tree->m_quiet++;
            item->setExpanded((in.state & TVIS_EXPANDED) != 0);
            tree->m_quiet--;
        }
    }
}

// Compares with the direct children only and leaves the ordering to SortedPosition, which
// TVM_SORTCHILDREN uses too, so both ways of sorting agree.
int SortedChildPosition(QTreeWidgetItem* parent, const QString& text)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); i++)
        texts << parent->child(i)->text(0);
    return SortedPosition(texts, text);
}

// Creates the item, enters it in m_items and returns its address as the handle. The result is 0
// for a null structure or a stale parent, and then nothing has been created.
LRESULT Insert(TreeWidget* tree, const TVINSERTSTRUCTA* insert)
{
    if (insert == nullptr)
        return 0;
    QTreeWidgetItem* parent = tree->ParentOf(insert->hParent);
    if (parent == nullptr)
        return 0;
    // The text is worked out before the item exists because a sorted insertion needs it to find
    // the position.
    const QString text = (insert->item.mask & TVIF_TEXT) && insert->item.pszText != nullptr &&
                                 insert->item.pszText != reinterpret_cast<LPSTR>(-1)
                             ? FromAnsi(insert->item.pszText)
                             : QString();
    // The end is the default. It covers TVI_LAST, a null hInsertAfter and a sibling handle that is
    // stale or belongs to another parent.
    int position = parent->childCount();
    if (insert->hInsertAfter == TVI_FIRST) {
        position = 0;
    } else if (insert->hInsertAfter == TVI_SORT) {
        position = SortedChildPosition(parent, text);
    } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != nullptr) {
        QTreeWidgetItem* after = tree->Item(insert->hInsertAfter);
        // Qt returns nullptr as the parent of a top-level item and not the invisible root, so the
        // root is translated before comparing. If the named sibling is child 0, the new item
        // becomes child 1.
        if (after != nullptr && after->parent() == (parent == tree->invisibleRootItem() ? nullptr : parent))
            position = parent->indexOfChild(after) + 1;
    }
    auto* item = new QTreeWidgetItem;
    // Starting values for an item whose mask leaves these fields out, so that reading them back
    // gives 0.
    item->setData(0, kParamRole, (qlonglong)0);
    item->setData(0, kImageRole, 0);
    item->setData(0, kSelectedImageRole, 0);
    item->setText(0, text);
    if (tree->m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // Entered before the item joins the tree, so its handle is already valid for anything that
    // runs during the insertion.
    tree->m_items.insert(item);
    tree->m_quiet++;
    parent->insertChild(position, item);
    tree->m_quiet--;
    TVITEMA fields = insert->item;
    // The text is already set, so SetItem only has to deal with the other fields.
    fields.mask &= ~TVIF_TEXT;
    if (!(fields.mask & TVIF_IMAGE))
        fields.iImage = 0;
    SetItem(tree, item, fields);
    // SetItem builds the icon only when the mask names an image. This call gives the other items
    // image 0.
    tree->ShowIcon(item);
    return reinterpret_cast<LRESULT>(TreeWidget::Handle(item));
}

// Sends TVN_DELETEITEM for the whole branch, children before their parent: for A with children B
// and C the order is B, C, A. It runs before anything is removed, so the handles are still valid
// and the program can release what each lParam stands for.
void TellDeleted(TreeWidget* tree, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); i++)
        TellDeleted(tree, item->child(i));
    NMTREEVIEWA note{};
    note.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    note.itemOld.hItem = TreeWidget::Handle(item);
    note.itemOld.lParam = (LPARAM)item->data(0, kParamRole).toLongLong();
    SendNotify(tree->m_hWnd, TVN_DELETEITEM, note);
}

// Takes a whole branch out of the bookkeeping without touching the Qt tree. It must run before the
// item is deleted, since it walks the children and a QTreeWidgetItem deletes its children with
// itself.
void Forget(TreeWidget* tree, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); i++)
        Forget(tree, item->child(i));
    tree->m_items.erase(item);
    if (item == tree->m_dropTarget)
        tree->m_dropTarget = nullptr;
    if (item == tree->m_editing)
        tree->m_editing = nullptr;
}

LRESULT Delete(TreeWidget* tree, HTREEITEM hItem)
{
    // An open label edit is cancelled first, so its callback runs while the edited item still
    // exists.
    if (tree->m_edit != nullptr)
        EndLabelEdit(tree->m_edit, true);
    // A null handle empties the tree just as TVI_ROOT does. A caller that passes an unset handle
    // loses every item.
    if (hItem == nullptr || hItem == TVI_ROOT) {
        QTreeWidgetItem* root = tree->invisibleRootItem();
        for (int i = 0; i < root->childCount(); i++)
            TellDeleted(tree, root->child(i));
        tree->m_quiet++;
        // The set and the two item pointers are reset before clear() frees the items, so no lookup
        // made during the clearing can return a freed one.
        tree->m_items.clear();
        tree->m_dropTarget = nullptr;
        tree->m_editing = nullptr;
        tree->clear();
        tree->m_quiet--;
        return TRUE;
    }
    QTreeWidgetItem* item = tree->Item(hItem);
    if (item == nullptr)
        return FALSE;
    TellDeleted(tree, item);
    if (tree->Item(hItem) == nullptr) // the parent deleted it meanwhile
        return TRUE;
    Forget(tree, item);
    // Deleting the current item makes Qt choose another one. The quiet section keeps that from
    // reaching the parent as a selection made by the user.
    tree->m_quiet++;
    delete item;
    tree->m_quiet--;
    return TRUE;
}

// Answers TVM_GETNEXTITEM in two steps. The first switch handles the codes that need no starting
// item, and the second one moves relative to the given item.
QTreeWidgetItem* NextItem(TreeWidget* tree, UINT code, QTreeWidgetItem* item)
{
    QTreeWidgetItem* root = tree->invisibleRootItem();
    switch (code) {
    case TVGN_ROOT:
        return root->childCount() > 0 ? root->child(0) : nullptr;
    case TVGN_CARET:
        // With no current item the count of nullptr is 0, so the answer is nullptr here too.
        return tree->m_items.count(tree->currentItem()) ? tree->currentItem() : nullptr;
    case TVGN_DROPHILITE:
        return tree->m_dropTarget;
    case TVGN_FIRSTVISIBLE: {
        QTreeWidgetItem* top = tree->itemAt(QPoint(1, 1));
        return top != nullptr ? top : (root->childCount() > 0 ? root->child(0) : nullptr);
    }
    default:
        break;
    }
    // Without a starting item only TVGN_CHILD has an answer, the first top-level item. This is how
    // a program asks for the children of TVI_ROOT.
    if (item == nullptr)
        return code == TVGN_CHILD ? (root->childCount() > 0 ? root->child(0) : nullptr) : nullptr;
    // The siblings of a top-level item are the children of the invisible root. TVGN_PARENT below
    // does not use this substitute, so the root never leaks out as a handle.
    QTreeWidgetItem* parent = item->parent() != nullptr ? item->parent() : root;
    const int index = parent->indexOfChild(item);
    switch (code) {
    case TVGN_NEXT:
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    case TVGN_PREVIOUS:
        return index > 0 ? parent->child(index - 1) : nullptr;
    case TVGN_PARENT:
        return item->parent();
    case TVGN_CHILD:
        return item->childCount() > 0 ? item->child(0) : nullptr;
    case TVGN_NEXTVISIBLE:
        return tree->itemBelow(item);
    case TVGN_PREVIOUSVISIBLE:
        return tree->itemAbove(item);
    default:
        return nullptr;
    }
}

// Either item may be nullptr, which gives a null handle and an lParam of 0. The old item's state
// is not written, so callers pass a zeroed note.
void FillChange(NMTREEVIEWA& note, QTreeWidgetItem* previous, QTreeWidgetItem* next, UINT action)
{
    note.action = action;
    note.itemOld.mask = note.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    note.itemOld.hItem = TreeWidget::Handle(previous);
    note.itemNew.hItem = TreeWidget::Handle(next);
    note.itemOld.lParam = previous != nullptr ? (LPARAM)previous->data(0, kParamRole).toLongLong() : 0;
    note.itemNew.lParam = next != nullptr ? (LPARAM)next->data(0, kParamRole).toLongLong() : 0;
    note.itemNew.state = TVIS_SELECTED;
}

// The program's selection: the parent may refuse it (TVN_SELCHANGING).
LRESULT Select(TreeWidget* tree, QTreeWidgetItem* item)
{
    // The current item counts only if it is still in m_items. Choosing the item that is already
    // current succeeds without any message.
    QTreeWidgetItem* previous = tree->m_items.count(tree->currentItem()) ? tree->currentItem() : nullptr;
    if (item == previous)
        return TRUE;
    NMTREEVIEWA note{};
    FillChange(note, previous, item, TVC_UNKNOWN);
    if (SendNotify(tree->m_hWnd, TVN_SELCHANGING, note) != 0)
        return FALSE;
    // setCurrentItem emits currentItemChanged, whose handler would send a second TVN_SELCHANGED.
    // The one message for this change is sent below, after the quiet section.
    tree->m_quiet++;
    if (item == nullptr) {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    } else {
        // Opens every ancestor, since an item under a collapsed parent has no row to scroll to.
        for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent())
            up->setExpanded(true);
        tree->setCurrentItem(item);
        tree->scrollToItem(item);
    }
    tree->m_quiet--;
    // Reads both lParams afresh, since the parent may have changed them while answering
    // TVN_SELCHANGING.
    FillChange(note, previous, item, TVC_UNKNOWN);
    SendNotify(tree->m_hWnd, TVN_SELCHANGED, note);
    return TRUE;
}

// Opens an edit window over the label and returns its handle, or 0 when the item is unknown, the
// parent refuses or no editor could be started. The rest happens later in the callback, when the
// edit ends.
LRESULT EditLabel(TreeWidget* tree, QTreeWidgetItem* item)
{
    if (item == nullptr)
        return 0;
    // Only one label is edited at a time. The earlier edit is ended without cancelling, so its
    // text is still offered to the parent.
    if (tree->m_edit != nullptr)
        EndLabelEdit(tree->m_edit, false);
    tree->scrollToItem(item);
    NMTVDISPINFOA note{};
    note.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    note.item.hItem = TreeWidget::Handle(item);
    note.item.lParam = (LPARAM)item->data(0, kParamRole).toLongLong();
    std::string text = ToAnsi(item->text(0));
    note.item.pszText = text.data();
    note.item.cchTextMax = (int)text.size() + 1;
    if (SendNotify(tree->m_hWnd, TVN_BEGINLABELEDIT, note) != 0)
        return 0;
    // The parent may have deleted the item while answering TVN_BEGINLABELEDIT, so the handle is
    // checked again before the item is used.
    if (tree->Item(TreeWidget::Handle(item)) == nullptr)
        return 0;
    QRect area = tree->ItemRect(item, true);
    // Leaves room for typing: a label 40 pixels wide gets the minimum of 80, and one of 100 gets
    // 120.
    area.setWidth(std::max(area.width() + 20, 80));
    area.adjust(0, -1, 0, 1);
    const HWND hTree = tree->m_hWnd;
    tree->m_editing = item;
    // The callback captures the window handle and not the widget, because the tree may be gone
    // when the edit ends. It then looks the tree up through Tree.
    tree->m_edit = StartLabelEdit(hTree, area, item->text(0), [hTree](const char* typed) {
        TreeWidget* owner = Tree(hTree);
        if (owner == nullptr)
            return;
        // Both members are cleared before the parent hears of the end, so a handler that starts
        // another edit or deletes the item finds no edit open.
        QTreeWidgetItem* edited = owner->m_editing;
        owner->m_edit = nullptr;
        owner->m_editing = nullptr;
        if (edited == nullptr)
            return;
        NMTVDISPINFOA done{};
        done.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
        done.item.hItem = TreeWidget::Handle(edited);
        done.item.lParam = (LPARAM)edited->data(0, kParamRole).toLongLong();
        // A null typed text means the edit was cancelled. The parent then gets a null pszText, and
        // the label stays as it is whatever the answer.
        std::string result = typed != nullptr ? typed : "";
        done.item.pszText = typed != nullptr ? result.data() : nullptr;
        done.item.cchTextMax = (int)result.size() + 1;
        // The parent accepts the new text by answering non-zero.
        if (SendNotify(hTree, TVN_ENDLABELEDIT, done) != 0 && typed != nullptr && Tree(hTree) == owner &&
            owner->Item(TreeWidget::Handle(edited)) != nullptr)
            edited->setText(0, FromAnsi(result.c_str()));
    });
    // If no editor was opened, the callback will not come to clear m_editing, so it is done here.
    if (tree->m_edit == nullptr)
        tree->m_editing = nullptr;
    return reinterpret_cast<LRESULT>(tree->m_edit);
}

// Classifies a point in client coordinates. Points outside the window get one or two direction
// flags, such as above and to the left, and no item.
LRESULT HitTest(TreeWidget* tree, TVHITTESTINFO* info)
{
    if (info == nullptr)
        return 0;
    info->hItem = nullptr;
    const QPoint pt(info->pt.x, info->pt.y);
    const QRect client = tree->rect();
    UINT flags = 0;
    if (pt.y() < client.top())
        flags |= TVHT_ABOVE;
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row
    // outside. right() below works the same way.
    if (pt.y() >= client.bottom() + 1)
        flags |= TVHT_BELOW;
    if (pt.x() < client.left())
        flags |= TVHT_TOLEFT;
    if (pt.x() >= client.right() + 1)
        flags |= TVHT_TORIGHT;
    if (flags != 0) {
        info->flags = flags;
        return 0;
    }
    // itemAt expects viewport coordinates, so the offset added by ItemRect is taken off here.
    QTreeWidgetItem* item = tree->itemAt(pt - tree->viewport()->geometry().topLeft());
    if (item == nullptr || tree->m_items.count(item) == 0) {
        info->flags = TVHT_NOWHERE;
        return 0;
    }
    const QRect label = tree->ItemRect(item, true);
    // Undoes the icon step of ItemRect. With a label at x = 40 and a 16-pixel icon the icon part
    // starts at 20, so x = 30 hits the icon, x = 10 the indentation and a point past the label's
    // end the right side.
    const int iconLeft = item->icon(0).isNull() ? label.left() : label.left() - tree->iconSize().width() - 4;
    if (pt.x() >= label.left() && pt.x() < label.left() + label.width())
        flags = TVHT_ONITEMLABEL;
    else if (pt.x() >= iconLeft && pt.x() < label.left())
        flags = TVHT_ONITEMICON;
    else if (pt.x() < iconLeft)
        flags = TVHT_ONITEMINDENT;
    else
        flags = TVHT_ONITEMRIGHT;
    info->flags = flags;
    info->hItem = TreeWidget::Handle(item);
    return reinterpret_cast<LRESULT>(info->hItem);
}

QWidget* CreateTreeWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* tree = new TreeWidget(hWnd, parent);
    const DWORD style = (DWORD)cs.style;
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // A stretched last section would be sized by Qt and override the width that resizeEvent sets.
    tree->header()->setStretchLastSection(false);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
    tree->m_checkBoxes = (style & TVS_CHECKBOXES) != 0;
    // Qt's own editor would change labels without asking the parent. Editing goes through
    // EditLabel only.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets Qt measure one row for all, and TVM_GETVISIBLECOUNT counts with the height of row 0 in
    // the same way.
    tree->setUniformRowHeights(true);
    tree->setIconSize(QSize(16, 16));
    if (!(style & WS_BORDER) && !(cs.dwExStyle & WS_EX_CLIENTEDGE))
        tree->setFrameStyle(QFrame::NoFrame);
    // What the user does; the program's own changes are told by Select.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [tree](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         // Silent during the program's own changes and while the window is being
                         // torn down, when Qt may still move the current item.
                         if (tree->m_quiet > 0 || Lookup(tree->m_hWnd) == nullptr || tree->m_hWnd->destroying)
                             return;
                         NMTREEVIEWA note{};
                         // A negative key state means the button is down. Any change made while
                         // the left button is up is reported as coming from the keyboard.
                         const bool byKey = KeyState(VK_LBUTTON) >= 0;
                         // An item already taken out of m_items is reported as null, so the parent
                         // never receives a stale handle.
                         FillChange(note, tree->m_items.count(previous) ? previous : nullptr,
                                    tree->m_items.count(current) ? current : nullptr,
                                    byKey ? TVC_BYKEYBOARD : TVC_BYMOUSE);
                         SendNotify(tree->m_hWnd, TVN_SELCHANGED, note);
                     });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [tree](QTreeWidgetItem*, int) {
        NMHDR note{};
        SendNotify(tree->m_hWnd, NM_CLICK, note);
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [tree](QTreeWidgetItem*, int) {
        NMHDR note{};
        SendNotify(tree->m_hWnd, NM_DBLCLK, note);
    });
    // Qt delivers the mouse events of a scroll area to its viewport, so that is the widget to
    // watch.
    WatchInput(hWnd, tree->viewport());
    return tree;
}

// Each handler turns handles into items through Item or ParentOf first, and passes on only what
// these accept. Messages not handled here go to ControlDefault.
LRESULT TreeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeWidget* tree = Tree(hWnd);
    if (tree == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case TVM_INSERTITEMA:
        return Insert(tree, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
    case TVM_DELETEITEM:
        return Delete(tree, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: {
        QTreeWidgetItem* item = tree->Item(reinterpret_cast<HTREEITEM>(lParam));
        if (item == nullptr)
            return FALSE;
        // The low two bits hold the action: collapse is 1, expand 2 and toggle 3. Anything but
        // expand, or toggle on a collapsed item, closes the item.
        const UINT action = (UINT)wParam & 0x3;
        tree->m_quiet++;
        item->setExpanded(action == TVE_EXPAND || (action == TVE_TOGGLE && !item->isExpanded()));
        tree->m_quiet--;
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr)
            return FALSE;
        // The caller puts the item's handle at the start of the RECT that receives the answer. It
        // has to be read before the rectangle is written over it.
        QTreeWidgetItem* item = tree->Item(*reinterpret_cast<HTREEITEM*>(rect));
        if (item == nullptr)
            return FALSE;
        const QRect area = tree->ItemRect(item, wParam != 0);
        if (!area.isValid())
            return FALSE;
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        return TRUE;
    }
    case TVM_GETCOUNT:
        return tree->Count();
    case TVM_GETVISIBLECOUNT: {
        // An empty tree has no row 0 and gives no positive size hint, so the font height stands in
        // and the division never meets zero. A viewport of 210 pixels with rows of 20 counts 10
        // whole rows.
        const int row = tree->sizeHintForRow(0) > 0 ? tree->sizeHintForRow(0) : tree->fontMetrics().height() + 2;
        return tree->viewport()->height() / row;
    }
    case TVM_SETIMAGELIST: {
        // The previous list goes back to the caller. Neither list is destroyed here.
        HIMAGELIST previous = wParam == TVSIL_STATE ? tree->m_stateImages : tree->m_images;
        if (wParam == TVSIL_STATE) {
            tree->m_stateImages = reinterpret_cast<HIMAGELIST>(lParam);
            return reinterpret_cast<LRESULT>(previous);
        }
        tree->m_images = reinterpret_cast<HIMAGELIST>(lParam);
        int cx = 16;
        int cy = 16;
        // The icon size is set before the icons are rebuilt, because ShowIcon takes its selected
        // pixmap at that size.
        if (ImageList_GetIconSize(tree->m_images, &cx, &cy))
            tree->setIconSize(QSize(cx, cy));
        tree->ShowAllIcons();
        return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tree->m_stateImages : tree->m_images);
    case TVM_GETNEXTITEM: {
        QTreeWidgetItem* item = tree->Item(reinterpret_cast<HTREEITEM>(lParam));
        // A stale handle has to fail here. NextItem would see only nullptr and answer TVGN_CHILD
        // with the first top-level item.
        if (item == nullptr && lParam != 0 && reinterpret_cast<HTREEITEM>(lParam) != TVI_ROOT &&
            wParam != TVGN_ROOT && wParam != TVGN_CARET && wParam != TVGN_DROPHILITE && wParam != TVGN_FIRSTVISIBLE)
            return 0;
        return reinterpret_cast<LRESULT>(TreeWidget::Handle(NextItem(tree, (UINT)wParam, item)));
    }
    case TVM_SELECTITEM: {
        QTreeWidgetItem* item = tree->Item(reinterpret_cast<HTREEITEM>(lParam));
        // A null handle is a valid request to clear the selection or the drop target, while an
        // unknown one fails.
        if (item == nullptr && lParam != 0)
            return FALSE;
        switch (wParam) {
        case TVGN_CARET:
            return Select(tree, item);
        case TVGN_DROPHILITE:
            tree->m_dropTarget = item;
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (item != nullptr)
                tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case TVM_GETITEMA: {
        auto* item = reinterpret_cast<TVITEMA*>(lParam);
        QTreeWidgetItem* found = item != nullptr ? tree->Item(item->hItem) : nullptr;
        if (found == nullptr)
            return FALSE;
        FillItem(tree, found, item->mask, item);
        return TRUE;
    }
    case TVM_SETITEMA: {
        auto* item = reinterpret_cast<const TVITEMA*>(lParam);
        QTreeWidgetItem* found = item != nullptr ? tree->Item(item->hItem) : nullptr;
        if (found == nullptr)
            return FALSE;
        SetItem(tree, found, *item);
        return TRUE;
    }
    case TVM_EDITLABELA:
        return EditLabel(tree, tree->Item(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(tree->m_edit);
    case TVM_ENDEDITLABELNOW:
        if (tree->m_edit == nullptr)
            return FALSE;
        EndLabelEdit(tree->m_edit, wParam != 0);
        return TRUE;
    case TVM_HITTEST:
        return HitTest(tree, reinterpret_cast<TVHITTESTINFO*>(lParam));
    case TVM_SORTCHILDREN: {
        QTreeWidgetItem* item = tree->ParentOf(reinterpret_cast<HTREEITEM>(lParam));
        if (item == nullptr)
            return FALSE;
        tree->m_quiet++;
        // Stable and without regard to case, as items inserted sorted.
        QList<QTreeWidgetItem*> children = item->takeChildren();
        QList<QTreeWidgetItem*> sorted;
        for (QTreeWidgetItem* child : children) {
            QStringList texts;
            for (QTreeWidgetItem* placed : sorted)
                texts << placed->text(0);
            sorted.insert(SortedPosition(texts, child->text(0)), child);
        }
        item->addChildren(sorted);
        tree->m_quiet--;
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        QTreeWidgetItem* item = tree->Item(reinterpret_cast<HTREEITEM>(lParam));
        if (item == nullptr)
            return FALSE;
        tree->m_quiet++;
        for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent())
            up->setExpanded(true);
        tree->m_quiet--;
        tree->scrollToItem(item);
        return TRUE;
    }
    case WM_KEYDOWN: {
        NMTVKEYDOWN note{};
        note.wVKey = (WORD)wParam;
        note.flags = 0;
        SendNotify(hWnd, TVN_KEYDOWN, note);
        // The parent hears of the key before the tree acts on it and may destroy the window in
        // answer, so the tree is looked up again.
        if (Tree(hWnd) == nullptr)
            return 0;
        return ControlDefault(hWnd, message, wParam, lParam);
    }
    case WM_RBUTTONDOWN: {
        // A right click tells the parent and leaves the selection alone.
        NMHDR note{};
        // A non-zero answer means the parent has dealt with the click. Otherwise WM_CONTEXTMENU
        // follows in screen coordinates, provided the window still exists.
        if (SendNotify(hWnd, NM_RCLICK, note) == 0 && Lookup(hWnd) != nullptr) {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hWnd, &screen);
            SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_RBUTTONUP:
        return 0;
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys and characters to the tree instead of moving the
        // focus with them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_DESTROY:
        // The edit is cancelled while the widget still exists, so the callback can find the tree
        // and clear its members.
        if (tree->m_edit != nullptr)
            EndLabelEdit(tree->m_edit, true);
        return ControlDefault(hWnd, message, wParam, lParam);
    default:
        return ControlDefault(hWnd, message, wParam, lParam, 0, 0);
    }
}

} // namespace

WindowClass TreeViewClass()
{
    WindowClass wndClass;
    wndClass.name = WC_TREEVIEW;
    // Windows sends double-click messages only to classes that have this style.
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &TreeProc;
    wndClass.createWidget = &CreateTreeWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
