// The standard controls behave as the system's do: sorted lists, item
// data, selections the program sets without notifying, notifications of
// what the user does, edit selections and lines, progress and spin ranges.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent that records the notifications of its controls.
class ParentWnd : public CWnd {
public:
    // Entries are added in order of arrival and stay until a test clears them, so a test that
    // counts notifications or looks for a fresh one clears this first.
    std::vector<std::pair<int, int>> notes; // id, code
    std::vector<int> deltas;
    std::vector<int> scrolls;

    // The window has no parent of its own, which WS_POPUP allows and WS_CHILD would not.
    BOOL CreateParent() { return CreateEx(0, "AfxWnd", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A control's notification carries its window handle in lParam, while menu and accelerator
        // commands carry zero there, so just the controls' codes are recorded.
        if (lParam != 0)
            notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        // NMUPDOWN begins with an NMHDR, so the code can be read through this cast whatever
        // notification arrived; the fields after the header are valid only once the code is known
        // to be UDN_DELTAPOS.
        auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
        if (change->hdr.code == UDN_DELTAPOS) {
            // The step is recorded before it is judged, so refused steps are listed too. A nonzero
            // result refuses: from 1 with a step of 1 the sum is 2 and the result 0, from 2 it is
            // 3 and the result 1.
            deltas.push_back(change->iDelta);
            *pResult = change->iPos + change->iDelta == 3; // refuse reaching 3
        }
        return TRUE;
    }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
    {
        // The spin control reports a finished move with SB_THUMBPOSITION and the new position.
        // Other codes, such as SB_ENDSCROLL, are dropped so that each entry stands for one move.
        if (nSBCode == SB_THUMBPOSITION)
            scrolls.push_back((int)nPos);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests may rely on a valid
        // parent handle.
        ASSERT_TRUE(m_parent.CreateParent());
        uitest::ProcessEvents(10);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    HWND Make(LPCSTR className, DWORD style, int id, LPCSTR text = "")
    {
        // For a child window the menu argument holds the control's id, the number that comes back
        // in the low word of WM_COMMAND. The step through UINT_PTR widens the int to pointer size.
        // The controls are children of m_parent, so destroying it in TearDown takes them along.
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 60, m_parent.m_hWnd,
                               reinterpret_cast<HMENU>((UINT_PTR)id), NULL, NULL);
    }

    static std::vector<std::string> ComboItems(HWND combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < (int)SendMessageA(combo, CB_GETCOUNT, 0, 0); i++) {
            // CB_GETLBTEXT is given no buffer size, so the items of these tests must stay below 64
            // characters with the terminator.
            char text[64];
            SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    ParentWnd m_parent;
};

TEST_F(ControlsTest, SortedComboKeepsOrderAndDataWithoutSelectingAnything)
{
    HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 10);
    for (const char* text : {"pear", "Apple", "banana", "apple"}) {
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // CB_ADDSTRING returns the place the item got in the sorted list, not the count of
        // additions: the four calls give 0, 0, 1 and 1. Using that index ties the data to its own
        // item, and later insertions must carry it along, so item 1 ends up with the 'a' of
        // "apple".
        SendMessageA(combo, CB_SETITEMDATA, (WPARAM)index, (LPARAM)text[0]);
    }
    // Without regard to case; equal ones in the order they came.
    EXPECT_EQ((std::vector<std::string>{"Apple", "apple", "banana", "pear"}), ComboItems(combo));
    EXPECT_EQ('a', SendMessageA(combo, CB_GETITEMDATA, 1, 0));
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(0, GetWindowTextLengthA(combo));

    // A start of -1 searches from the top. CB_FINDSTRING accepts a prefix in either case, so "BAN"
    // finds "banana" at 2, while the exact search needs the whole text and fails on "ban".
    EXPECT_EQ(2, SendMessageA(combo, CB_FINDSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>("BAN")));
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, reinterpret_cast<LPARAM>("ban")));
    EXPECT_EQ(3, SendMessageA(combo, CB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>("p")));
    char text[16];
    GetWindowTextA(combo, text, sizeof text);
    EXPECT_STREQ("pear", text);
    // The program's own changes are not notified.
    EXPECT_TRUE(m_parent.notes.empty());

    // Deleting the selected item leaves no selection.
    EXPECT_EQ(3, SendMessageA(combo, CB_DELETESTRING, 3, 0));
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Three items are left, so index 9 is out of range and must give CB_ERR.
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_SETCURSEL, 9, 0));
}

TEST_F(ControlsTest, ListBoxNotifiesTheUsersChoiceOnlyWithLbsNotify)
{
    for (const DWORD style : {(DWORD)LBS_NOTIFY, (DWORD)0}) {
        m_parent.notes.clear();
        HWND list = Make(WC_LISTBOX, style | LBS_SORT, 11);
        for (const char* text : {"b", "a", "c"})
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Row 0 is selected first so that the click on row 2 is a real change of selection.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        EXPECT_TRUE(m_parent.notes.empty());
        auto* widget = qobject_cast<QListWidget*>(uitest::Widget(list));
        // The item's rectangle is in viewport coordinates, so the click has to go to the viewport
        // and not to the list widget itself.
        const QRect third = widget->visualItemRect(widget->item(2));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
        EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
        char text[8];
        SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ("c", text);
        // The check for an empty record comes first because back() on an empty vector is
        // undefined, and without LBS_NOTIFY the record may well be empty.
        const bool notified = !m_parent.notes.empty() && m_parent.notes.back() == std::pair<int, int>(11, LBN_SELCHANGE);
        EXPECT_EQ(style == LBS_NOTIFY, notified);
        // The next round makes a list with the same id at the same place, so this one must be gone
        // by then.
        DestroyWindow(list);
    }
}

TEST_F(ControlsTest, ButtonsNotifyClicksAndOnlyAutomaticOnesChangeThemselves)
{
    struct Case {
        DWORD type;
        UINT afterClick;
    };
    // Each button starts unchecked. The automatic types move to checked on one click, the
    // three-state one included, since its third state comes only after that; the others leave the
    // change to the parent and stay as they were.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, BST_CHECKED},
        {BS_CHECKBOX, BST_UNCHECKED},
        {BS_AUTO3STATE, BST_CHECKED},
        {BS_AUTORADIOBUTTON, BST_CHECKED},
        {BS_RADIOBUTTON, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        m_parent.notes.clear();
        HWND button = Make(WC_BUTTON, c.type, 12, "Choice");
        SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_EQ(c.afterClick, (UINT)SendMessageA(button, BM_GETCHECK, 0, 0)) << c.type;
        // This must be fatal, as the next line reads the first entry. The exact count also catches
        // a click that is notified twice.
        ASSERT_EQ(1u, m_parent.notes.size()) << c.type;
        EXPECT_EQ(std::make_pair(12, (int)BN_CLICKED), m_parent.notes[0]);
        DestroyWindow(button);
    }
}

TEST_F(ControlsTest, EditSelectionReplacementAndMultiLineText)
{
    HWND edit = Make(WC_EDIT, ES_AUTOHSCROLL, 13, "segment");
    // The end is exclusive: 2 to 5 covers "gme" in "segment", so replacing it with "X" leaves
    // "se", "X" and "nt".
    SendMessageA(edit, EM_SETSEL, 2, 5);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(2u, start);
    EXPECT_EQ(5u, end);
    SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("X"));
    char text[32];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("seXnt", text);
    // WM_SETTEXT notifies EN_CHANGE as the system does.
    m_parent.notes.clear();
    SetWindowTextA(edit, "abc");
    // The record is searched, not compared as a whole, so other notifications of the same change,
    // such as EN_UPDATE, do no harm.
    EXPECT_NE(m_parent.notes.end(),
              std::find(m_parent.notes.begin(), m_parent.notes.end(), std::make_pair(13, (int)EN_CHANGE)));

    HWND multi = Make(WC_EDIT, ES_MULTILINE | ES_WANTRETURN, 14, "one\r\ntwo\r\nthree");
    EXPECT_EQ(3, SendMessageA(multi, EM_GETLINECOUNT, 0, 0));
    EXPECT_EQ(5, SendMessageA(multi, EM_LINEINDEX, 1, 0));
    EXPECT_EQ(2, SendMessageA(multi, EM_LINEFROMCHAR, 11, 0));
    EXPECT_EQ(15, GetWindowTextLengthA(multi));
    GetWindowTextA(multi, text, sizeof text);
    EXPECT_STREQ("one\r\ntwo\r\nthree", text);
    SendMessageA(multi, EM_SETSEL, 5, 8);
    SendMessageA(multi, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(5u, start);
    EXPECT_EQ(8u, end);
}

TEST_F(ControlsTest, ProgressBarPinsPositionsToItsRangeAndWrapsWhenStepping)
{
    HWND bar = Make(PROGRESS_CLASS, 0, 15);
    // Setting the range returns the previous one, here the default of 0 to 100, with the low limit
    // in the low word.
    EXPECT_EQ(MAKELRESULT(0, 100), SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)));
    // PBM_SETPOS returns the position before the call, hence 0; the pinning of 70 to 50 shows only
    // in the query that follows.
    EXPECT_EQ(0, SendMessageA(bar, PBM_SETPOS, 70, 0));
    EXPECT_EQ(50, SendMessageA(bar, PBM_GETPOS, 0, 0));
    SendMessageA(bar, PBM_SETPOS, 45, 0);
    SendMessageA(bar, PBM_SETSTEP, 10, 0);
    // 45 + 10 is 55, which is 5 past the top of 50, and the bar is expected to go on from 0 with
    // that remainder.
    SendMessageA(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(5, SendMessageA(bar, PBM_GETPOS, 0, 0));
}

TEST_F(ControlsTest, SpinAsksTheParentThenMovesAndShowsInItsBuddy)
{
    // The edit must be created before the spin control, because UDS_AUTOBUDDY takes the window
    // just before it in the z-order as the buddy.
    HWND buddy = Make(WC_EDIT, 0, 16);
    HWND spin = Make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 17);
    EXPECT_EQ(buddy, reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)));
    // The default range runs from 100 down to 0: up moves toward 0.
    EXPECT_EQ(MAKELRESULT(0, 100), SendMessageA(spin, UDM_GETRANGE, 0, 0));
    // The upper limit goes in the low word and the lower in the high word, so this is 0 to 5 and
    // up now adds 1.
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(5, 0));
    SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(1, 0));
    char text[8];
    GetWindowTextA(buddy, text, sizeof text);
    EXPECT_STREQ("1", text);

    auto buttons = uitest::Widget(spin)->findChildren<QToolButton*>();
    ASSERT_EQ(2, buttons.size());
    // The order of the child buttons is not relied on; the arrow tells which one is up.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton); // refused by the parent: 3
    // The parent is asked about both clicks, 1 to 2 and 2 to 3, but only the first one moves the
    // position, so there are two deltas and a single scroll to 2.
    EXPECT_EQ((std::vector<int>{1, 1}), m_parent.deltas);
    EXPECT_EQ(std::vector<int>{2}, m_parent.scrolls);
    EXPECT_EQ(2, LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)));
    // The position follows what the user types into the buddy.
    SetWindowTextA(buddy, "4");
    EXPECT_EQ(MAKELRESULT(4, 0), SendMessageA(spin, UDM_GETPOS, 0, 0));
    // Text that is no number makes UDM_GETPOS report an error through a nonzero high word.
    SetWindowTextA(buddy, "x");
    EXPECT_NE(0, HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)));
}

} // namespace

TEST_F(ControlsTest, IconControlShowsAStockIconAndKeepsItThroughTextChanges)
{
    const HICON exclamation = LoadIcon(NULL, IDI_EXCLAMATION);
    ASSERT_NE(nullptr, exclamation);
    EXPECT_EQ(exclamation, LoadIcon(NULL, IDI_WARNING)); // one handle per stock icon
    EXPECT_NE(exclamation, LoadIcon(NULL, IDI_ERROR));
    EXPECT_EQ(nullptr, LoadIcon(NULL, MAKEINTRESOURCEA(1))); // no icon resources

    HWND icon = Make("Static", SS_ICON, 30, "IDI_SOMETHING");
    auto* label = qobject_cast<QLabel*>(uitest::Widget(icon));
    ASSERT_NE(nullptr, label);
    EXPECT_TRUE(label->text().isEmpty()); // an icon's name is never shown
    // The message returns the icon shown before; zero means that the name given as the window text
    // loaded none.
    EXPECT_EQ(0, SendMessageA(icon, STM_SETICON, (WPARAM)exclamation, 0));
    SetWindowTextA(icon, "other");
    EXPECT_EQ((LRESULT)exclamation, SendMessageA(icon, STM_GETIMAGE, IMAGE_ICON, 0));
    EXPECT_FALSE(label->pixmap().isNull());
    // Setting a null image hands back the old icon and leaves the label without a picture.
    EXPECT_EQ((LRESULT)exclamation, SendMessageA(icon, STM_SETIMAGE, IMAGE_ICON, 0));
    EXPECT_TRUE(label->pixmap().isNull());
}

TEST_F(ControlsTest, AnIconButtonShowsItsResourceIconInPlaceOfItsCaption)
{
    const HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SAMPLE));
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(icon, LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SAMPLE))); // shared
    ICONINFO info{};
    // GetIconInfo makes new bitmaps for the color and the mask, which the caller owns and has to
    // delete.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP size{};
    ::GetObjectA(info.hbmColor, sizeof size, &size);
    EXPECT_EQ(16, size.bmWidth);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon)); // a shared icon stays
    EXPECT_EQ(icon, LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SAMPLE)));

    HWND button = Make("Button", BS_PUSHBUTTON | BS_ICON, 31, "&Delete");
    auto* widget = qobject_cast<QAbstractButton*>(uitest::Widget(button));
    ASSERT_NE(nullptr, widget);
    // No image was set before, so the previous one returned is null.
    EXPECT_EQ(0, SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon));
    EXPECT_TRUE(widget->text().isEmpty());
    EXPECT_FALSE(widget->icon().isNull());
    EXPECT_EQ((LRESULT)icon, SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0));
    char caption[32] = {};
    GetWindowTextA(button, caption, sizeof caption);
    EXPECT_STREQ("&Delete", caption); // kept for the keyboard and for tips
}

TEST_F(ControlsTest, TabsInAListWithTabStopsReachTheStopsInDialogUnits)
{
    HWND plain = Make("ListBox", 0, 32);
    const INT stop = 40; // 60 pixels at the usual base width of 6
    // Without LBS_USETABSTOPS the list must refuse the stops.
    EXPECT_FALSE(SendMessageA(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));

    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, 0, 0, 200, 60,
                                m_parent.m_hWnd, reinterpret_cast<HMENU>((UINT_PTR)33), NULL, NULL);
    ASSERT_TRUE(SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("i\tMMM"));
    uitest::ProcessEvents(20);
    const QImage shot = uitest::Widget(list)->grab().toImage();
    // Ink only where the letters are: "i" at the start, "MMM" from the stop on.
    auto inkIn = [&](int x0, int x1) {
        for (int y = 0; y < 14 && y < shot.height(); y++)
            for (int x = x0; x < x1 && x < shot.width(); x++)
                if (qGray(shot.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(0, 12));
    // The stop lies at 40 * 6 / 4 = 60 pixels. The gap before it must be blank, which fails if the
    // tab is drawn as a glyph or as a short space; the bounds leave a few pixels of play.
    EXPECT_FALSE(inkIn(14, 58));
    EXPECT_TRUE(inkIn(58, 80));
}
