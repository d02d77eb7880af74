// The term and field edits as a user meets them in the main window: their
// own menu and its greyed items, Ctrl+click on a link, the caret kept in
// view while typing, and the hand cursor over links.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "afxui/afxwin.h"
#include "afxui/wincursor.h"
#include "afxui/wininput.h"
#include "resource.h"
#include "structure_fixture.h"
#include "tblayoutctrl.h"
#include "termbase/ui/ueditctrl.h"
#include "termbase/ui/uniscribetext.h"
#include "ui_environment.h"

using namespace structure_test;

namespace {


// The window with what lies over it (an open menu, the mouse cursor) drawn
// in, saved beside the other screenshots.
void SaveComposed(HWND hWnd, const QPixmap& over, QPoint globalTopLeft, const char* name)
{
    QWidget* window = uitest::Widget(hWnd);
    // grab draws only this widget and its children. A menu is a window of its own and the mouse
    // cursor belongs to no widget, so both have to be painted in.
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    // Turns the global position into one inside the window: with the window at (100, 50), a menu
    // at (300, 200) is drawn at (200, 150).
    painter.drawPixmap(globalTopLeft - window->mapToGlobal(QPoint(0, 0)), over);
    // Painting has to end before the pixmap is saved.
    painter.end();
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
}

void SetClipboardText(const char* text)
{
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    // A null text leaves the clipboard empty, which is how the tests get Paste greyed.
    if (text != nullptr) {
        // One byte more for the terminating null. The clipboard needs movable memory and owns it
        // once SetClipboardData succeeds, so it is not freed here.
        HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::strcpy(static_cast<char*>(::GlobalLock(data)), text);
        ::GlobalUnlock(data);
        ::SetClipboardData(CF_TEXT, data);
    }
    ::CloseClipboard();
}

// The centre of the first link run the renderer laid out, in its window.
QPoint LinkPoint(const CUniscribeText& text)
{
    // Run and line rectangles are relative to the text's origin, so it is added: with origin.left
    // 10, a run from 40 to 80 gives x = 70. The height comes from the line, not the run.
    const RECT& origin = text.GetRect();
    for (const auto& line : text.GetLines())
        for (const auto& item : line->m_Items)
            if (item->m_Link && item->m_Count > 0)
                return QPoint(origin.left + (item->m_Rect.left + item->m_Rect.right) / 2,
                              origin.top + (line->m_Rect.top + line->m_Rect.bottom) / 2);
    // No link was found. Callers assert that x is not negative before they click.
    return QPoint(-1, -1);
}

class EditControlInWindow : public MainWindow {
protected:
    // Fetched from the view on each call, so it is also right after a test has closed and reopened
    // the termbase.
    CLayoutCtrl& English() { return *View().Block(0).m_pCtrl; }
    CUEditCtrl& Term() { return English().TermEdit(); }
    void ClickTerm(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(uitest::Widget(Term().m_hWnd), button, {}, QPoint(4, 8));
        Pause();
    }
    // Opens the edit's menu with a right click; the items as "text:on|text:off ...",
    // and the item named is chosen when it is on.
    std::string RightClickMenu(const char* choose = nullptr, const char* screenshot = nullptr)
    {
        std::string items;
        // The handler must be in place before the right click below opens the menu. It fills items
        // by reference, so the string is complete when the click returns, or empty if no menu
        // came.
        uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* widget) {
            auto* menu = static_cast<QMenu*>(widget);
            if (screenshot != nullptr)
                SaveComposed(m_pFrame->m_hWnd, menu->grab(), menu->pos(), screenshot);
            // Stays null when the item is missing or greyed; the menu is then closed without a
            // choice, so that it does not stay open.
            QAction* wanted = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                // The texts keep their ampersands, so choose has to be written the same way, as
                // "Cu&t".
                items += (items.empty() ? "" : " ") + action->text().toStdString() + (action->isEnabled() ? ":on" : ":off");
                if (choose != nullptr && action->text() == choose && action->isEnabled())
                    wanted = action;
            }
            if (wanted != nullptr)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
            else
                menu->close();
        });
        ClickTerm(Qt::RightButton);
        return items;
    }
};

TEST_F(EditControlInWindow, TheEditsOwnMenuGreysWhatCannotBeDoneAndItsItemsReachTheEdit)
{
    ClickTerm();
    const std::string term(View().BlockTermText(0));
    struct Case {
        const char* state;
        std::function<void()> make;
        const char* items;
    };
    // The rows build on each other, so their order matters. In the third, everything is still
    // chosen from the second, and new clipboard text turns on just Paste. Read-only then leaves
    // only Undo and Select All.
    const Case cases[] = {
        {"caret only, empty clipboard", [] { SetClipboardText(nullptr); },
         "&Undo:on Cu&t:off &Copy:off &Paste:off &Delete:off Select &All:on"},
        {"all chosen", [this] { Term().OnEditSelectAll(); },
         "&Undo:on Cu&t:on &Copy:on &Paste:off &Delete:on Select &All:on"},
        {"text on the clipboard", [] { SetClipboardText("pasted"); },
         "&Undo:on Cu&t:on &Copy:on &Paste:on &Delete:on Select &All:on"},
        {"read-only", [this] { Term().SetEditable(FALSE); },
         "&Undo:on Cu&t:off &Copy:off &Paste:off &Delete:off Select &All:on"},
        {"a word deleted with Ctrl+Delete", [this] {
             // Undoes the read-only state of the row before and clicks to bring back a plain
             // caret. The clipboard still holds text, so Paste is on, while Undo is off after the
             // deletion.
             Term().SetEditable(TRUE);
             Term().ResetPositions();
             ClickTerm();
             uitest::SendKey(Term().m_hWnd, VK_DELETE, true, false);
         },
         "&Undo:off Cu&t:off &Copy:off &Paste:on &Delete:off Select &All:on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.make();
        EXPECT_EQ(RightClickMenu(), c.items);
    }

    // An item chosen from the menu is done by the edit itself.
    for (const char* p = "keys"; *p != '\0'; ++p)
        Term().SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 1);
    // Cut needs a selection; with the caret alone it would be greyed and the menu would just
    // close.
    Term().OnEditSelectAll();
    EXPECT_EQ(RightClickMenu("Cu&t", "edit_control_menu"), "&Undo:off Cu&t:on &Copy:on &Paste:on &Delete:on Select &All:on");
    EXPECT_EQ(std::string(View().BlockTermText(0)), "");
    RightClickMenu("&Paste");
    EXPECT_NE(std::string(View().BlockTermText(0)), "");
    // Leaves no text behind for the tests that follow.
    SetClipboardText(nullptr);
}

TEST_F(EditControlInWindow, ALinkInTheTermIsFollowedOnlyWithCtrlHeld)
{
    ClickTerm();
    Term().SetText(u"see <A=3:1>screen</A>", 1033);
    // LinkPoint reads laid out rectangles, so the new text is laid out first, at the width the
    // edit already has.
    Term().LayoutToWidth(Term().GetRenderer()->GetRect().right - Term().GetRenderer()->GetRect().left);
    Term().ResetPositions();
    const QPoint link = LinkPoint(*Term().GetRenderer());
    ASSERT_GE(link.x(), 0);
    QWidget* widget = uitest::Widget(Term().m_hWnd);

    QTest::mouseClick(widget, Qt::LeftButton, {}, link);
    Pause();
    EXPECT_EQ(View().CurrentConcept(), 1); // a plain click only places the caret
    // The caret has a run, so the plain click did reach the edit and was not simply lost.
    EXPECT_NE(Term().GetCaret().run, nullptr);

    QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier, link);
    Pause();
    EXPECT_EQ(View().CurrentConcept(), 3);
    // The keyboard as the test found it: Ctrl is up again.
    uitest::MoveMouse(uitest::Widget(View().m_hWnd), QPoint(5, 5));
    // The high bit of GetKeyState is set while a key is down.
    EXPECT_EQ(::GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(EditControlInWindow, TheCaretStaysInViewWhileTypingPastTheWindowsBottom)
{
    // A low window, so that the growing term soon reaches its bottom edge.
    m_pFrame->MoveWindow(0, 0, 640, 220);
    Pause();
    CLayoutCtrl& german = *View().Block(1).m_pCtrl;
    CUEditCtrl& term = german.TermEdit();
    german.FocusTerm();
    Pause();
    // Takes the caret from the term's coordinates through the screen's to the view's. The caret's
    // whole line must fit, not just its top: with a bottom of 180 and a line height of 20, a top
    // of 160 passes and 161 does not.
    auto caretInView = [&] {
        CPoint top = term.GetCaretPoint();
        term.ClientToScreen(&top);
        View().ScreenToClient(&top);
        CRect client;
        View().GetClientRect(&client);
        return client.PtInRect(top) && top.y + term.GetRenderer()->GetLineHeight() <= client.bottom;
    };
    EXPECT_TRUE(caretInView()); // focusing scrolled the block into view
    const int lines = static_cast<int>(term.GetRenderer()->GetLines().size());
    // Types 160 words of five characters, 800 in all, and checks after each one, so a caret that
    // is lost only for a moment is noticed too.
    for (int word = 0; word < 160; ++word) {
        for (const char* p = " Wort"; *p != '\0'; ++p)
            term.SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 1);
        ASSERT_TRUE(caretInView()) << "after word " << word;
    }
    // The text must really have wrapped onto more than three new lines and the view must have
    // scrolled; otherwise the checks in the loop would have proved little.
    EXPECT_GT(static_cast<int>(term.GetRenderer()->GetLines().size()), lines + 3);
    EXPECT_GT(View().GetScrollPos(SB_VERT), 0);
}

TEST_F(EditControlInWindow, TabLeavesTheTermForwardAndShiftTabBackward)
{
    CUEditCtrl& german = View().Block(1).Term();
    QWidget* widget = uitest::Widget(german.m_hWnd);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 8));
    Pause();
    ASSERT_EQ(CWnd::GetFocus(), &german);
    // Shift+Tab on the term's only line goes up to the block above.
    QTest::keyClick(widget, Qt::Key_Backtab, Qt::ShiftModifier);
    Pause();
    CWnd* pFocus = CWnd::GetFocus();
    ASSERT_NE(pFocus, nullptr);
    // Any control inside the upper block will do, as the focus need not land on its term.
    EXPECT_TRUE(English().IsChild(pFocus));
    EXPECT_EQ(::GetKeyState(VK_SHIFT) & 0x8000, 0);

    // Tab goes on from the English term to the block's next part.
    ClickTerm();
    ASSERT_EQ(CWnd::GetFocus(), &Term());
    QTest::keyClick(uitest::Widget(Term().m_hWnd), Qt::Key_Tab);
    Pause();
    // Which part comes next is left open; the focus must only have moved on and not been lost.
    EXPECT_NE(CWnd::GetFocus(), &Term());
    EXPECT_NE(CWnd::GetFocus(), nullptr);
}

TEST_F(EditControlInWindow, TheHandShowsOverALinkAndTheArrowBesideIt)
{
    // A second English string for concept 1 gives the block a synonym, and so a link to point at.
    // The row goes straight into the database, so the termbase is reopened below for the view to
    // read it.
    m_session.m_DB.Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                           "VALUES (1, 1033, 2, 'keypad', 'keypad')");
    View().CloseTermBase();
    ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
    // ToggleDetails would hide details that are already showing, so it is called only when they
    // are not.
    if (!English().DetailsShown())
        English().ToggleDetails();
    Pause();
    CUStaticCtrl& links = English().Synonyms().m_Links;
    const QPoint link = LinkPoint(*links.GetRenderer());
    ASSERT_GE(link.x(), 0);
    QWidget* widget = uitest::Widget(links.m_hWnd);
    auto moveTo = [&](QPoint at) {
        uitest::MoveMouse(widget, at);
        Pause();
        return widget->cursor();
    };

    const QCursor hand = moveTo(link);
    // The cursor is checked twice: as the Windows call reports it, and as the Qt widget carries
    // it.
    EXPECT_EQ(::GetCursor(), CUniscribeText::LinkCursor());
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor); // the program's own link cursor
    EXPECT_FALSE(hand.pixmap().isNull());
    // Subtracting the hot spot puts the cursor's active point on the link: with a hot spot of (5,
    // 0) and a link at (100, 40), the picture starts at (95, 40).
    SaveComposed(m_pFrame->m_hWnd, hand.pixmap(), widget->mapToGlobal(link) - hand.hotSpot(), "block_link_cursor");

    CRect client;
    links.GetClientRect(&client);
    // Two pixels inside the far corner is still over the control but beside the link.
    EXPECT_EQ(moveTo(QPoint(client.right - 2, client.bottom - 2)).shape(), Qt::ArrowCursor);
    // Going back shows that the hand returns after the arrow, not only on the first move.
    EXPECT_EQ(moveTo(link).shape(), Qt::BitmapCursor);
}

} // namespace
