// The "ComboBox" class. Sorted combo boxes keep their items in the system's
// order; each item carries a pointer-sized value (CB_SETITEMDATA). The
// height given at creation is the height with the list dropped down.
#include "builtin_classes.h"
#include "control_common.h"
#include "input_bridge.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QResizeEvent>

namespace afxui {

namespace {

// A role of its own keeps the program's value apart from Qt::UserRole, which QComboBox uses by
// default for item data.
constexpr int kItemDataRole = Qt::UserRole + 1;

// The widget behind a combo box window. It adds the drop-down notifications, the split between
// closed and dropped height, and the flag by which Quietly marks changes made by the program.
class ComboWidget : public QComboBox {
public:
    ComboWidget(HWND hWnd, QWidget* parent) : QComboBox(parent), m_hWnd(hWnd) {}

    // Stays 0 until a resize asks for a height other than the closed one; CB_GETDROPPEDCONTROLRECT
    // then uses the widget's own height.
    int m_droppedHeight = 0;
    bool m_programmatic = false;

    // The parent is told before the list opens, so it can still fill the list in its CBN_DROPDOWN
    // handler.
    void showPopup() override
    {
        if (Lookup(m_hWnd) != nullptr)
            NotifyParent(m_hWnd, CBN_DROPDOWN);
        QComboBox::showPopup();
    }

    // The list is hidden first, so a parent that asks for the state in CBN_CLOSEUP finds it
    // closed. Nothing is sent while the window is being destroyed.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (Lookup(m_hWnd) != nullptr && !m_hWnd->destroying)
            NotifyParent(m_hWnd, CBN_CLOSEUP);
    }

protected:
    // The control is as tall as its closed box; the rest is the list's.
    void resizeEvent(QResizeEvent* event) override
    {
        // Created 100 by 200 with a closed height of 24, the box stores 200 and shrinks to 100 by
        // 24. The event for that new size matches the closed height and leaves the 200 in place.
        const int closed = sizeHint().height();
        if (event->size().height() != closed) {
            m_droppedHeight = event->size().height();
            resize(event->size().width(), closed);
        }
        // Also when hidden, where the closed size's own event may never
        // come: an editable box's line edit must fit the closed box.
        QComboBox::resizeEvent(event);
    }

private:
    HWND m_hWnd;
};

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); i++)
        items << combo->itemText(i);
    return items;
}

QWidget* CreateComboWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* combo = new ComboWidget(hWnd, parent);
    // The low two bits hold the kind as a number. CBS_SIMPLE and CBS_DROPDOWN have an edit field;
    // CBS_DROPDOWNLIST has none, so lineEdit() is null for it here and in ComboProc.
    const UINT kind = (UINT)cs.style & 0x3;
    combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // Otherwise Qt would add typed text to the list as a new item when the user presses Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(30);
    // Only the user's choices are told to the parent.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo, [hWnd, combo](int) {
        if (!combo->m_programmatic && Lookup(hWnd) != nullptr && !hWnd->destroying)
            NotifyParent(hWnd, CBN_SELCHANGE);
    });
    if (QLineEdit* editor = combo->lineEdit()) {
        // textEdited fires only for the user's typing, not for text set by the program, so
        // WM_SETTEXT causes neither of these notifications.
        QObject::connect(editor, &QLineEdit::textEdited, combo, [hWnd] {
            NotifyParent(hWnd, CBN_EDITUPDATE);
            NotifyParent(hWnd, CBN_EDITCHANGE);
        });
        WatchInput(hWnd, editor);
    }
    return combo;
}

// Runs a change the program makes: the parent is not told of it.
template <class Change>
auto Quietly(ComboWidget* combo, Change change)
{
    // The change has to return a value, which is why the lambdas without a result return 0. Calls
    // must not be nested: the inner one would clear the flag while the outer change is still
    // running.
    combo->m_programmatic = true;
    auto result = change();
    combo->m_programmatic = false;
    return result;
}

LRESULT Insert(ComboWidget* combo, int index, const QString& text)
{
    // An index out of range appends, so CB_INSERTSTRING with -1 puts the item last, even in a
    // sorted box.
    if (index < 0 || index > combo->count())
        index = combo->count();
    Quietly(combo, [&] {
        // The display selects the first item of an empty list; the system does not.
        const int current = combo->currentIndex();
        combo->insertItem(index, text);
        // Each new item starts with the value 0, which CB_GETITEMDATA returns until the program
        // sets another.
        combo->setItemData(index, QVariant::fromValue<qulonglong>(0), kItemDataRole);
        // The selection is taken away again inside Quietly, so neither Qt's selecting the first
        // item nor this reset reaches the parent as CBN_SELCHANGE.
        if (current < 0)
            combo->setCurrentIndex(-1);
        return 0;
    });
    return index;
}

// An editable box returns what stands in its edit field, which need not match any item. A
// drop-down list returns the selected item, or an empty text when nothing is selected.
QString CurrentText(ComboWidget* combo)
{
    if (combo->isEditable())
        return combo->currentText();
    return combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString();
}

LRESULT ComboProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    // ComboWidget declares no Q_OBJECT, so qobject_cast could not tell it from a plain QComboBox;
    // dynamic_cast can.
    auto* combo = dynamic_cast<ComboWidget*>(WidgetOf(hWnd));
    if (record == nullptr || combo == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    const int count = combo->count();
    // Worked out once for the messages whose wParam is an item index; the other cases do not use
    // it.
    const bool valid = (int)wParam >= 0 && (int)wParam < count;
    switch (message) {
    case CB_ADDSTRING: {
        const QString text = TextArg(lParam);
        // Only CB_ADDSTRING respects CBS_SORT. The position is searched among the present items,
        // so the order holds only if they are already sorted.
        return Insert(combo, (record->style & CBS_SORT) ? SortedPosition(Items(combo), text) : count, text);
    }
    case CB_INSERTSTRING:
        return Insert(combo, (int)wParam, TextArg(lParam));
    case CB_DELETESTRING:
        if (!valid)
            return CB_ERR;
        Quietly(combo, [&] {
            // Deleting the selected item leaves no selection.
            const bool selected = combo->currentIndex() == (int)wParam;
            combo->removeItem((int)wParam);
            if (selected)
                combo->setCurrentIndex(-1);
            return 0;
        });
        return combo->count();
    case CB_RESETCONTENT:
        Quietly(combo, [&] {
            combo->clear();
            return 0;
        });
        return CB_OKAY;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
    case CB_SETCURSEL:
        Quietly(combo, [&] {
            // An index out of range, such as -1, clears the selection and returns CB_ERR, so that
            // result also comes from a deliberate clearing.
            combo->setCurrentIndex(valid ? (int)wParam : -1);
            return 0;
        });
        return valid ? (LRESULT)wParam : CB_ERR;
    case CB_GETLBTEXT:
        // The message carries no buffer size; the caller must have made room for the text, as told
        // by CB_GETLBTEXTLEN, and its ending zero.
        return valid ? CopyOutUnbounded(combo->itemText((int)wParam), lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
        return valid ? TextLength(combo->itemText((int)wParam)) : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        const int found = FindItem(Items(combo), (int)wParam, TextArg(lParam), message == CB_FINDSTRINGEXACT);
        return found >= 0 ? found : CB_ERR;
    }
    case CB_SELECTSTRING: {
        const int found = FindItem(Items(combo), (int)wParam, TextArg(lParam), false);
        if (found < 0)
            return CB_ERR;
        Quietly(combo, [&] {
            combo->setCurrentIndex(found);
            return 0;
        });
        return found;
    }
    case CB_GETITEMDATA:
        return valid ? (LRESULT)combo->itemData((int)wParam, kItemDataRole).toULongLong() : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid)
            return CB_ERR;
        combo->setItemData((int)wParam, QVariant::fromValue<qulonglong>((qulonglong)lParam), kItemDataRole);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        if (wParam)
            combo->showPopup();
        else
            combo->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return combo->view() != nullptr && combo->view()->isVisible() ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr)
            return CB_ERR;
        GetWindowRect(hWnd, rect);
        rect->bottom = rect->top + (combo->m_droppedHeight > 0 ? combo->m_droppedHeight : combo->height());
        return CB_OKAY;
    }
    case CB_LIMITTEXT:
        // A limit of 0 means the largest length, set here as 32767. A box without an edit field
        // ignores the limit and still returns TRUE.
        if (QLineEdit* editor = combo->lineEdit())
            editor->setMaxLength(wParam == 0 ? 32767 : (int)wParam);
        return TRUE;
    case CB_GETEDITSEL: {
        QLineEdit* editor = combo->lineEdit();
        if (editor == nullptr)
            return CB_ERR;
        // With characters 2 to 4 selected, start is 2 and end is 5, one past the last. Without a
        // selection both are the cursor position. Either pointer may be null; the packed result
        // has only 16 bits for each value.
        const int start = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        const int end = start + (int)editor->selectedText().size();
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = (DWORD)start;
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = (DWORD)end;
        return MAKELRESULT(start, end);
    }
    case CB_SETEDITSEL: {
        QLineEdit* editor = combo->lineEdit();
        if (editor == nullptr)
            return CB_ERR;
        // The halves are read as signed so that -1 can be recognised: a start of -1 removes the
        // selection, and an end of -1 means the end of the text. Qt wants a length, so 2 and 5
        // become a start of 2 and a length of 3.
        const int start = (SHORT)LOWORD(lParam);
        const int end = (SHORT)HIWORD(lParam);
        if (start == -1)
            editor->deselect();
        else
            editor->setSelection(start, (end == -1 ? (int)editor->text().size() : end) - start);
        return TRUE;
    }
    case WM_SETTEXT: {
        const QString text = TextArg(lParam);
        // An editable box takes any text. A drop-down list can only select an item that matches
        // the text exactly, and returns CB_ERR with its selection unchanged when there is none.
        if (combo->isEditable()) {
            combo->setEditText(text);
            return TRUE;
        }
        const int found = FindItem(Items(combo), -1, text, true);
        if (found < 0)
            return CB_ERR;
        Quietly(combo, [&] {
            combo->setCurrentIndex(found);
            return 0;
        });
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyOut(CurrentText(combo), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return TextLength(CurrentText(combo));
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys and characters for its own navigation.
        // DLGC_HASSETSEL is added only when there is an edit field whose text can be selected.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo->isEditable() ? DLGC_HASSETSEL : 0);
    default:
        // Unlike buttons, combo boxes pass their focus codes whatever their style.
        return ControlDefault(hWnd, message, wParam, lParam, CBN_SETFOCUS, CBN_KILLFOCUS);
    }
}

} // namespace

// ComboProc relies on CreateComboWidget making a ComboWidget; with any other widget its cast fails
// and each message gets only the default handling.
WindowClass ComboBoxClass()
{
    WindowClass wndClass;
    wndClass.name = WC_COMBOBOX;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &ComboProc;
    wndClass.createWidget = &CreateComboWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
