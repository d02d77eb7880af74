// The "Edit" class: single-line edits over a line editor, multi-line ones
// over a plain-text editor. Lines of a multi-line edit end in CR LF as the
// system gives them; positions count UTF-16 units.
#include "builtin_classes.h"
#include "control_common.h"
#include "input_bridge.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <climits>

namespace afxui {

namespace {

// One interface over both editors.
class EditAccess {
public:
    // At most one of the two casts succeeds, and a null widget leaves both pointers null. The
    // other methods take a null m_line to mean the multi-line editor, so IsValid must be asked
    // before they are used.
    explicit EditAccess(QWidget* widget)
        : m_line(qobject_cast<QLineEdit*>(widget)), m_multi(qobject_cast<QPlainTextEdit*>(widget))
    {
    }

    bool IsValid() const { return m_line != nullptr || m_multi != nullptr; }

    QString Text() const
    {
        if (m_line != nullptr)
            return m_line->text();
        QString text = m_multi->toPlainText();
        // The document keeps a line break as one character, while callers count CR and LF. "a\nb"
        // is handed out as "a\r\nb", 4 units long, and positions outside this class are measured
        // in that form.
        return text.replace('\n', "\r\n");
    }

    void SetText(QString text)
    {
        if (m_line != nullptr) {
            m_line->setText(text);
        } else {
            // Breaks go back to one character, which ToCrLf and FromCrLf count on.
            text.replace("\r\n", "\n");
            m_multi->setPlainText(text);
        }
    }

    // Positions in the text as Text() gives it.
    std::pair<int, int> Selection() const
    {
        if (m_line != nullptr) {
            // Without a selection the line editor has no start to give, so the caret stands for
            // both ends.
            if (!m_line->hasSelectedText())
                return {m_line->cursorPosition(), m_line->cursorPosition()};
            const int start = m_line->selectionStart();
            return {start, start + (int)m_line->selectedText().size()};
        }
        const QTextCursor cursor = m_multi->textCursor();
        return {ToCrLf(cursor.selectionStart()), ToCrLf(cursor.selectionEnd())};
    }

    // Works in the positions of Text(). In a text of 10 units, (0, -1) selects 0 to 10, (4, 12)
    // selects 4 to 10, and a start of -1 leaves an empty selection at the end of the present one.
    void Select(int start, int end)
    {
        const int length = (int)Text().size();
        if (start == -1) {
            end = start = Selection().second; // -1: no selection, caret stays
        } else if (end == -1 || end > length) {
            end = length;
        }
        start = std::clamp(start, 0, length);
        end = std::clamp(end, 0, length);
        if (m_line != nullptr) {
            // The line editor wants a length instead of an end: 2 to 5 becomes start 2, length 3.
            // An end before the start gives a negative length, which selects backwards.
            m_line->setSelection(start, end - start);
            return;
        }
        QTextCursor cursor = m_multi->textCursor();
        // The first setPosition moves anchor and caret together, the second moves the caret alone.
        // In the other order the selection would collapse.
        cursor.setPosition(FromCrLf(start));
        cursor.setPosition(FromCrLf(end), QTextCursor::KeepAnchor);
        m_multi->setTextCursor(cursor);
    }

    // Both editors put the text in place of the selection, or at the caret when nothing is
    // selected. An empty text therefore deletes the selection.
    void ReplaceSelection(QString text)
    {
        if (m_line != nullptr) {
            m_line->insert(text);
            return;
        }
        text.replace("\r\n", "\n");
        m_multi->insertPlainText(text);
    }

    bool IsReadOnly() const { return m_line != nullptr ? m_line->isReadOnly() : m_multi->isReadOnly(); }
    void SetReadOnly(bool readOnly)
    {
        if (m_line != nullptr)
            m_line->setReadOnly(readOnly);
        else
            m_multi->setReadOnly(readOnly);
    }

    bool CanUndo() const
    {
        return m_line != nullptr ? m_line->isUndoAvailable() : m_multi->document()->isUndoAvailable();
    }
    void Undo()
    {
        if (m_line != nullptr)
            m_line->undo();
        else
            m_multi->undo();
    }

    void Cut() { m_line != nullptr ? m_line->cut() : m_multi->cut(); }
    void Copy() { m_line != nullptr ? m_line->copy() : m_multi->copy(); }
    void Paste() { m_line != nullptr ? m_line->paste() : m_multi->paste(); }

    // An empty text still splits into one empty line, so the list has at least one entry.
    QStringList Lines() const { return Text().split("\r\n"); }

    int FirstVisibleLine() const
    {
        if (m_line != nullptr)
            return 0;
        // The plain-text editor scrolls by lines and not by pixels, so the bar's value is the
        // number of the top line.
        return m_multi->verticalScrollBar()->value();
    }

private:
    // Editor positions count one unit per line break, the text two.
    int ToCrLf(int position) const
    {
        // Adds one for each break before the position: in "ab\ncd", position 3 (the c) becomes 4.
        const QString plain = m_multi->toPlainText().left(position);
        return position + (int)plain.count('\n');
    }
    int FromCrLf(int position) const
    {
        // The reverse of ToCrLf: in "ab\r\ncd", position 4 becomes 3. A position between CR and LF
        // has no whole pair before it, so 3 stays 3 and also lands behind the break.
        const QString text = Text().left(position);
        return position - (int)text.count("\r\n");
    }

    QLineEdit* m_line;
    QPlainTextEdit* m_multi;
};

Qt::Alignment AlignmentOf(DWORD style)
{
    // Centring is tested first and wins when both bits are set; left alignment is what remains.
    if (style & ES_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (style & ES_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The edit remembers whether the user changed it (EM_GETMODIFY).
void SetModified(QWidget* widget, bool modified)
{
    // The flag is a dynamic property of the widget, so it lives and goes with it.
    widget->setProperty("afxModified", modified);
}

// ES_MULTILINE picks the editor here, once, and the rest of the code finds out which it is by
// casting. The initial text is set before the signals are connected, so creating an edit sends the
// parent no EN_CHANGE.
QWidget* CreateEditWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    const DWORD style = (DWORD)cs.style;
    const QString text = FromAnsi(cs.lpszName);
    const bool framed = (style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE);
    QWidget* widget = nullptr;
    if (style & ES_MULTILINE) {
        auto* editor = new QPlainTextEdit(parent);
        editor->setPlainText(QString(text).replace("\r\n", "\n"));
        // With either style long lines run on past the edge; without them they wrap at the
        // widget's width.
        editor->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                         : QPlainTextEdit::WidgetWidth);
        editor->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        editor->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        editor->setReadOnly((style & ES_READONLY) != 0);
        // Tab moves on to the next control instead of typing a tab.
        editor->setTabChangesFocus(true);
        if (!framed)
            editor->setFrameStyle(QFrame::NoFrame);
        QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [hWnd, editor] {
            // The signal can also fire while the window is being torn down. The handle is itself
            // the pointer to the record, so it is read after Lookup has found it.
            if (Lookup(hWnd) == nullptr || hWnd->destroying)
                return;
            // textChanged does not say who changed the text, so an editor that has the focus is
            // taken to be changed by the user. WM_SETTEXT clears the flag again after its own
            // change.
            if (editor->hasFocus())
                SetModified(editor, true);
            NotifyParent(hWnd, EN_UPDATE);
            NotifyParent(hWnd, EN_CHANGE);
        });
        // A scroll area gets its mouse events on the viewport, so that is the widget to watch.
        WatchInput(hWnd, editor->viewport());
        widget = editor;
    } else {
        auto* editor = new QLineEdit(text, parent);
        editor->setFrame(framed);
        editor->setAlignment(AlignmentOf(style));
        editor->setReadOnly((style & ES_READONLY) != 0);
        if (style & ES_PASSWORD)
            editor->setEchoMode(QLineEdit::Password);
        // The pattern accepts digits and also no text at all, so the user can clear the field.
        if (style & ES_NUMBER)
            editor->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), editor));
        // textEdited fires for the user's edits and not for setText. The setText below therefore
        // does not call this handler again.
        QObject::connect(editor, &QLineEdit::textEdited, editor, [editor, style](const QString& edited) {
            SetModified(editor, true);
            if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
                // setText puts the cursor at the end, so its place is saved first; otherwise
                // typing in the middle of the text would jump. Changing case here relies on the
                // text keeping its length.
                const int cursor = editor->cursorPosition();
                editor->setText((style & ES_UPPERCASE) ? edited.toUpper() : edited.toLower());
                editor->setCursorPosition(cursor);
            }
        });
        // textChanged covers typing and setText alike, so the parent hears of changes made by
        // WM_SETTEXT too.
        QObject::connect(editor, &QLineEdit::textChanged, editor, [hWnd] {
            if (Lookup(hWnd) == nullptr || hWnd->destroying)
                return;
            NotifyParent(hWnd, EN_UPDATE);
            NotifyParent(hWnd, EN_CHANGE);
        });
        widget = editor;
    }
    SetModified(widget, false);
    return widget;
}

// Splits the text afresh for each message, so line numbers fit the present text. Positions count
// two units for each line break, as Text() does. The caller must have checked that the edit is
// valid.
LRESULT LineMessage(EditAccess& edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const QStringList lines = edit.Lines();
    auto lineStart = [&](int line) {
        int position = 0;
        for (int i = 0; i < line && i < lines.size(); i++)
            position += (int)lines[i].size() + 2;
        return position;
    };
    auto lineOf = [&](int position) {
        int line = 0;
        for (int start = 0; line < lines.size(); line++) {
            start += (int)lines[line].size() + 2;
            if (position < start)
                break;
        }
        // A position past the end runs off the loop and is held to the last line.
        return std::min<int>(line, (int)lines.size() - 1);
    };
    switch (message) {
    case EM_GETLINECOUNT:
        return lines.size();
    case EM_LINEINDEX: {
        // -1 asks for the line where the selection starts, or the caret's line when nothing is
        // selected.
        const int line = (int)wParam == -1 ? lineOf(edit.Selection().first) : (int)wParam;
        return line >= 0 && line < lines.size() ? lineStart(line) : -1;
    }
    case EM_LINELENGTH: {
        const int position = (int)wParam == -1 ? edit.Selection().first : (int)wParam;
        // wParam is a character position here, not a line number. The length leaves out the line
        // break.
        return lines.isEmpty() ? 0 : lines[lineOf(position)].size();
    }
    case EM_LINEFROMCHAR: {
        const int position = (int)wParam == -1 ? edit.Selection().first : (int)wParam;
        return lineOf(position);
    }
    case EM_GETLINE: {
        // The first WORD of the buffer gives its size; no terminator is written.
        const int line = (int)wParam;
        char* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || line < 0 || line >= lines.size())
            return 0;
        // The size has to be read first, because the text is written over the same bytes.
        const WORD size = *reinterpret_cast<WORD*>(buffer);
        const std::string text = ToAnsi(lines[line]);
        const size_t n = std::min<size_t>(size, text.size());
        std::copy(text.begin(), text.begin() + (long)n, buffer);
        return (LRESULT)n;
    }
    default:
        return 0;
    }
}

LRESULT EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    QWidget* widget = WidgetOf(hWnd);
    EditAccess edit(widget);
    // Also keeps the calls below from reaching an EditAccess that has no editor behind it.
    if (record == nullptr || !edit.IsValid())
        return DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        edit.SetText(TextArg(lParam));
        // Must follow SetText, since a focused multi-line editor marks itself modified while its
        // text is being set.
        SetModified(widget, false);
        return TRUE;
    case WM_GETTEXT:
        return CopyOut(edit.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return TextLength(edit.Text());
    case EM_GETSEL: {
        const auto [start, end] = edit.Selection();
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = (DWORD)start;
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = (DWORD)end;
        // The pointers receive the full values, the result has 16 bits for each. Without the limit
        // a position of 70000 would come back as 4464; with it the answer is 65535.
        return MAKELRESULT(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
    }
    case EM_SETSEL:
        edit.Select((int)wParam, (int)lParam);
        return 0;
    case EM_REPLACESEL:
        edit.ReplaceSelection(TextArg(lParam));
        return 0;
    case EM_LIMITTEXT:
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setMaxLength(wParam == 0 ? 32767 : (int)std::min<WPARAM>(wParam, INT_MAX));
        // Zero asks for the largest limit. The value kept here is what EM_GETLIMITTEXT returns,
        // and 30000 stands in until a limit has been set.
        widget->setProperty("afxLimit", (qulonglong)(wParam == 0 ? 0x7FFFFFFE : wParam));
        return 0;
    case EM_GETLIMITTEXT: {
        const QVariant limit = widget->property("afxLimit");
        return limit.isValid() ? (LRESULT)limit.toULongLong() : 30000;
    }
    case EM_SETREADONLY:
        edit.SetReadOnly(wParam != 0);
        // The record's style follows the editor, so that code reading the window's style sees the
        // same state.
        if (wParam)
            record->style |= ES_READONLY;
        else
            record->style &= ~(DWORD)ES_READONLY;
        return TRUE;
    case EM_GETMODIFY:
        return widget->property("afxModified").toBool() ? TRUE : FALSE;
    case EM_SETMODIFY:
        SetModified(widget, wParam != 0);
        return 0;
    case EM_CANUNDO:
        return edit.CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        edit.Undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        return 0;
    case EM_SETPASSWORDCHAR:
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setEchoMode(wParam != 0 ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return edit.FirstVisibleLine();
    case EM_SCROLLCARET:
        if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
            multi->ensureCursorVisible();
        return TRUE;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE:
        return LineMessage(edit, message, wParam, lParam);
    case WM_CUT:
        edit.Cut();
        return 0;
    case WM_COPY:
        edit.Copy();
        return 0;
    case WM_PASTE:
        edit.Paste();
        return 0;
    case WM_CLEAR:
        edit.ReplaceSelection(QString());
        return 0;
    case WM_GETDLGCODE:
        // Tells a dialog which keys to leave to the edit. A multi-line edit asks for all of them,
        // so that Enter can start a new line instead of pressing the default button.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((record->style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    default:
        return ControlDefault(hWnd, message, wParam, lParam, EN_SETFOCUS, EN_KILLFOCUS);
    }
}

} // namespace

// Ties the two halves together: CreateEditWidget makes the editor for a new window, and EditProc
// then answers its messages.
WindowClass EditClass()
{
    WindowClass wndClass;
    wndClass.name = WC_EDIT;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &EditProc;
    wndClass.createWidget = &CreateEditWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
