// The list box of terms in many languages: each item keeps its own code
// page, the caller's item data never mixes with the control's own record,
// and check boxes answer clicks and the space bar as a user expects.
#include "termbase/ui/unicodelistbox.h"

#include "ui_environment.h"
#include "win/codepage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a real list window on a host popup and reads the outcome back in three ways: through the
// list's own getters, through the commands the host records, and through pixels grabbed from the
// Qt widget behind the window. A test creates the list with the styles it needs, fills it, then
// acts by calls, clicks or keys. Events are pumped after clicks and keys and before pictures are
// taken, so that the checks see their effect. The fixture owns both windows.
constexpr UINT kListId = 1013;

class Host : public CWnd {
public:
    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "List host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240,
            nullptr, nullptr);
    }
    std::vector<UINT> checkChanges;

protected:
    // Keeps the control id from the low word, so a test can check both who notified and how often.
    // The base class still receives the command, whether it was recorded or not.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == CLBN_CHKCHANGE)
            checkChanges.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Records what the list hands to the overridable item calls.
class RecordingList : public CUnicodeListBox {
public:
    std::vector<ULONG_PTR> deleted;

protected:
    // Stores the number exactly as it arrives in itemData. A pointer to the control's own record
    // would show up here in place of the caller's value.
    void DeleteItem(LPDELETEITEMSTRUCT item) override { deleted.push_back(item->itemData); }
};

std::u16string ToWide(const char* bytes, int codePage)
{
    // The length -1 makes the count include the ending null: the bytes of "two" give n = 4.
    const int n = ::MultiByteToWideChar((UINT)codePage, 0, bytes, -1, nullptr, 0);
    // A failed conversion gives n = 0. The minimum of one element keeps the resize below from
    // wrapping under zero, so a failure comes back as an empty string.
    std::u16string wide((size_t)std::max(n, 1), u'\0');
    ::MultiByteToWideChar((UINT)codePage, 0, bytes, -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

class UnicodeListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.CreatePopup()); }
    // The list is a child of the host, so it is destroyed while its parent window still exists.
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
    }
    void CreateList(DWORD extraStyle, BOOL checkBoxes = FALSE)
    {
        // Set before Create, so the window is already in the wanted mode when its first item
        // arrives.
        list.m_bCheckBoxes = checkBoxes;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_HASSTRINGS | extraStyle,
            RECT{10, 10, 290, 200}, &host, kListId));
        uitest::ProcessEvents(20);
    }
    // The index must name an existing item, because a negative error length would turn into a huge
    // size. The length leaves out the ending null, which GetText writes into the string's own
    // terminator slot.
    std::string StoredBytes(int index)
    {
        std::string bytes((size_t)list.GetTextLen(index), '\0');
        list.GetText(index, bytes.data());
        return bytes;
    }
    QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(uitest::Widget(list.m_hWnd))->viewport(); }
    // A point of the item in the list's client coordinates.
    QPoint ItemPoint(int index, int x)
    {
        RECT rect{};
        list.GetItemRect(index, &rect);
        return QPoint(x, (rect.top + rect.bottom) / 2);
    }
    // A Qt scroll area gets its mouse events on the viewport, which can sit inside a frame, so a
    // point of the list has to be shifted into the viewport's coordinates first.
    QPoint InViewport(QPoint client) { return Viewport()->mapFrom(uitest::Widget(list.m_hWnd), client); }
    void Click(int index, int x)
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, InViewport(ItemPoint(index, x)));
        uitest::ProcessEvents(10);
    }
    // One more than the image width, for example 14 for an image 13 wide, so a hit here depends on
    // the margin beside the image.
    static int InCheck() { return CUnicodeListBox::CheckImageSize().cx + 1; }

    Host host;
    RecordingList list;
};

TEST_F(UnicodeListBoxTest, EachItemKeepsTheBytesAndLettersOfItsOwnCodePage)
{
    CreateList(0);
    struct Case {
        const char16_t* term;
        int codePage;
        int charSet;
        const char16_t* shownAs;
    };
    // The third row puts Cyrillic into a code page that lacks those letters: each of the six
    // becomes one question mark, and the stored bytes cannot bring them back. The last row shows
    // that an empty term still makes an item.
    const Case cases[] = {
        {u"Привет", 1251, 204, u"Привет"},
        {u"Καλημέρα", 1253, 161, u"Καλημέρα"},
        {u"Привет", 1252, 0, u"??????"},
        {u"שלום", 1255, 177, u"שלום"},
        {u"", 1252, 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_GE(list.AddString(CUString(reinterpret_cast<const WCHAR*>(c.term)), c.codePage, c.charSet), 0);
    ASSERT_EQ(5, list.GetCount());
    // The list holds single-byte text of each code page, not UTF-8.
    EXPECT_EQ(std::string("\xCF\xF0\xE8\xE2\xE5\xF2"), StoredBytes(0));
    // The index matches the row of the table because the list was created without a sorting style.
    // Decoding with the row's own code page is what makes the bytes readable again.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(std::u16string(cases[i].shownAs), ToWide(StoredBytes(i).c_str(), cases[i].codePage)) << i;
    uitest::ProcessEvents(30);
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_unicode_list_scripts");
}

TEST_F(UnicodeListBoxTest, HebrewIsDrawnRightToLeftFromTheItemsLeftEdge)
{
    CreateList(0);
    list.AddString(CUString(reinterpret_cast<const WCHAR*>(u"שלום עולם")), 1255, 177);
    list.AddString(CUString(reinterpret_cast<const WCHAR*>(u"hello")), 1252, 0);
    uitest::ProcessEvents(30);
    const QImage image = uitest::Widget(list.m_hWnd)->grab().toImage();
    // Ink starts near the left edge in both rows: right-to-left text is not
    // pushed to the right edge.
    for (int index = 0; index < 2; index++) {
        const QPoint middle = ItemPoint(index, 0);
        // The value -1 means no ink yet and also keeps both loops running. Columns are scanned
        // from the left, nine pixels high around the middle of the row, up to the first dark
        // pixel; a blank row leaves -1 and fails below.
        int firstInk = -1;
        for (int x = 0; x < image.width() && firstInk < 0; x++)
            for (int dy = -4; dy <= 4 && firstInk < 0; dy++)
                if (qGray(image.pixel(x, middle.y() + dy)) < 128)
                    firstInk = x;
        EXPECT_GE(firstInk, 0) << index;
        EXPECT_LT(firstInk, 12) << index;
    }
}

TEST_F(UnicodeListBoxTest, ItemDataIsTheCallersAndReachesDeleteItem)
{
    CreateList(0);
    const int first = list.AddString(CUString(u"one"), 1252, 0);
    const int second = list.AddString(CUString(u"two"), 1252, 0);
    EXPECT_EQ(0u, list.GetItemData(first));
    EXPECT_EQ(LB_OKAY, list.SetItemData(second, 0xBEEF));
    EXPECT_EQ(0xBEEFu, list.GetItemData(second));
    EXPECT_EQ(LB_ERR, list.SetItemData(7, 1));
    // The error is -1 cast to an unsigned type, so a caller cannot tell it from item data with all
    // bits set.
    EXPECT_EQ((DWORD_PTR)LB_ERR, list.GetItemData(7));
    // The item keeps its code page when the caller sets data on it.
    EXPECT_EQ("two", StoredBytes(second));

    // Removing the later item leaves the index in first valid for the steps below.
    list.DeleteString(second);
    ASSERT_EQ(1u, list.deleted.size());
    EXPECT_EQ(0xBEEFu, list.deleted[0]);
    list.SetItemData(first, 42);
    // Clearing the list must report the one item still in it, which brings the total to two.
    list.ResetContent();
    ASSERT_EQ(2u, list.deleted.size());
    EXPECT_EQ(42u, list.deleted[1]);
}

TEST_F(UnicodeListBoxTest, WithoutStringsTheArgumentIsTheItemDataAndFindsTheItem)
{
    list.m_bCheckBoxes = FALSE;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 290, 200}, &host, kListId));
    for (LPARAM data : {100, 200, 300})
        ASSERT_NE(LB_ERR, (int)list.SendMessage(LB_ADDSTRING, 0, data));
    EXPECT_EQ(200u, list.GetItemData(1));
    // A start of -1 searches from the top. Without strings the last argument is compared with the
    // item data, so 300 is found at index 2, and 400 gives the error value -1.
    EXPECT_EQ(2, (int)list.SendMessage(LB_FINDSTRING, (WPARAM)-1, 300));
    EXPECT_EQ(-1, (int)list.SendMessage(LB_FINDSTRING, (WPARAM)-1, 400));
    EXPECT_EQ(1, (int)list.SendMessage(LB_SELECTSTRING, (WPARAM)-1, 200));
    EXPECT_EQ(1, list.GetCurSel());
}

TEST_F(UnicodeListBoxTest, ItemHeightNeverFallsBelowTextOrCheckImage)
{
    CreateList(0);
    list.AddString(CUString(u"term"), 1252, 0);
    TEXTMETRICA metrics{};
    CDC* dc = list.GetDC();
    CFont* font = list.GetFont();
    // The text height must come from the font the list draws with, and a list without a font of
    // its own is measured with the stock GUI font.
    HGDIOBJ old = ::SelectObject(dc->m_hDC, font != nullptr ? font->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsA(dc->m_hDC, &metrics);
    ::SelectObject(dc->m_hDC, old);
    list.ReleaseDC(dc);
    // A height of 1 is far too small on purpose: the list has to raise it to the text height.
    list.SetItemHeight(0, 1);
    EXPECT_EQ(metrics.tmHeight, list.GetItemHeight(0));
    list.m_bCheckBoxes = TRUE;
    list.SetItemHeight(0, 1);
    // With check boxes the larger need wins: text 16 high and an image 12 high give max(16, 13) =
    // 16, while an image 20 high gives 21.
    EXPECT_EQ(std::max<int>(metrics.tmHeight, CUnicodeListBox::CheckImageSize().cy + 1), list.GetItemHeight(0));
}

TEST_F(UnicodeListBoxTest, WithoutCheckBoxesClicksSelectAndChecksStayZero)
{
    CreateList(LBS_NOTIFY);
    for (const char16_t* term : {u"alpha", u"beta"})
        list.AddString(CUString(reinterpret_cast<const WCHAR*>(term)), 1252, 0);
    // Without check boxes this call has no effect, and the click after it must select the row
    // instead of toggling a check.
    list.SetCheck(1, 1);
    Click(1, InCheck());
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_TRUE(host.checkChanges.empty());
    // A disabled item is still selectable without check boxes.
    list.Enable(0, FALSE);
    Click(0, 40);
    EXPECT_EQ(0, list.GetCurSel());
}

TEST_F(UnicodeListBoxTest, ClicksInTheCheckAreaToggleAndTellTheParent)
{
    CreateList(LBS_NOTIFY, TRUE);
    for (const char16_t* term : {u"Haus", u"Gebäude", u"Bau"})
        list.AddString(CUString(reinterpret_cast<const WCHAR*>(term)), 1252, 0);
    list.Enable(2, FALSE);
    uitest::ProcessEvents(20);

    Click(0, InCheck()); // the 2 pixels right of the image still count
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_EQ(std::vector<UINT>{kListId}, host.checkChanges);
    Click(0, 4);
    EXPECT_EQ(0, list.GetCheck(0));

    Click(1, 60); // on the text: selects, no check
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_EQ(1, list.GetCurSel());

    Click(2, 4); // a disabled item ignores the click entirely
    EXPECT_EQ(0, list.GetCheck(2));
    EXPECT_EQ(1, list.GetCurSel());
    // Only the two clicks in the check area of item 0 were reported; the clicks on the text and on
    // the disabled item added nothing.
    EXPECT_EQ(2u, host.checkChanges.size());

    list.SetCheck(1, 1);
    uitest::ProcessEvents(30);
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_unicode_list_checks");
    const QImage image = uitest::Widget(list.m_hWnd)->grab().toImage();
    // Counts dark pixels in a patch of 9 by 7 inside the box, so at most 63. The outline lies
    // largely outside the patch, which leaves the mark to make the difference.
    auto inkIn = [&](int index) {
        int ink = 0;
        const QPoint middle = ItemPoint(index, 0);
        for (int x = 3; x < 12; x++)
            for (int dy = -3; dy <= 3; dy++)
                ink += qGray(image.pixel(x, middle.y() + dy)) < 100 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(1), inkIn(0) + 5); // the checked box shows its mark
}

TEST_F(UnicodeListBoxTest, SpaceBarAndThreeStateCycles)
{
    CreateList(LBS_NOTIFY, TRUE);
    list.SetCheckStyle(BS_AUTO3STATE);
    list.AddString(CUString(u"term"), 1252, 0);
    // The space bar acts on the current item of the focused window, so both have to be set before
    // the keys are sent.
    list.SetCurSel(0);
    list.SetFocus();
    uitest::ProcessEvents(10);
    std::vector<int> seen;
    for (int i = 0; i < 3; i++) {
        uitest::SendKey(list.m_hWnd, VK_SPACE, false, false);
        uitest::ProcessEvents(10);
        seen.push_back(list.GetCheck(0));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0}), seen);
    EXPECT_EQ(3u, host.checkChanges.size());

    // Two-state boxes refuse the indeterminate value.
    list.SetCheckStyle(BS_AUTOCHECKBOX);
    // The third key press left the check at 0, and a refused 2 must keep it there.
    list.SetCheck(0, 2);
    EXPECT_EQ(0, list.GetCheck(0));
}

TEST_F(UnicodeListBoxTest, ACheckClickInAMultipleSelectionChecksEverySelectedEnabledItem)
{
    CreateList(LBS_NOTIFY | LBS_EXTENDEDSEL, TRUE);
    for (const char16_t* term : {u"a", u"b", u"c", u"d"})
        list.AddString(CUString(reinterpret_cast<const WCHAR*>(term)), 1252, 0);
    // Items 0 to 2 are selected and item 1 is then disabled. The click on item 2 gives its new
    // check to item 0 as well, skips item 1, and leaves the unselected item 3 alone, hence 1, 0,
    // 1, 0.
    list.SelItemRange(TRUE, 0, 2);
    list.Enable(1, FALSE);
    Click(2, 4);
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0}),
        (std::vector<int>{list.GetCheck(0), list.GetCheck(1), list.GetCheck(2), list.GetCheck(3)}));
}

} // namespace
