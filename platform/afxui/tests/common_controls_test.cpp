// The common controls as a user meets them: tooltips that follow the
// mouse, a sorted tree with images, renaming and keys, a report list with
// columns, selection and sorting, and tabs that ask before they change;
// each tells its parent through WM_NOTIFY.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include "afxui/commctrls.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A copy of the parts of a notification that the tests look at. The structures behind lParam are
// valid only while the notification is handled, so the text is copied too. Fields that a
// notification does not fill keep their defaults.
struct Note {
    UINT code = 0;
    UINT_PTR id = 0;
    HTREEITEM newItem = nullptr;
    std::string text;
    // Tells a null text from an empty one, since text is "" in both cases.
    bool textNull = false;
    // The row for list notifications, but the deleted item's own data value for TVN_DELETEITEM.
    int item = -1;
    int subItem = -1;
    UINT newState = 0;
    UINT oldState = 0;
    WORD key = 0;
};

// A parent that records its controls' notifications and hands its mouse
// messages to a tooltip control, as the views do.
class NotedWnd : public CWnd {
public:
    // In order of arrival. Tests clear it between steps so that a check sees just the
    // notifications of the last action.
    std::vector<Note> notes;
    // Not owned; null in the tests that have no tooltip.
    CToolTipCtrl* m_pTip = nullptr;
    // Becomes the result of TVN_ENDLABELEDIT, where TRUE accepts the new text.
    BOOL m_acceptLabel = TRUE;
    // Becomes the result of TCN_SELCHANGING, where TRUE forbids the change, the reverse of
    // m_acceptLabel.
    BOOL m_refuseTab = FALSE;

    BOOL CreateParent() { return CreateEx(0, "AfxWnd", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 360, 260, NULL, NULL); }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Note& note : notes)
            codes.push_back(note.code);
        return codes;
    }
    // Searches from the back, so it finds the newest note with that code, or null. The pointer
    // leads into the vector and must not be kept across another notification or a clear.
    const Note* Last(UINT code) const
    {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }

    // The tooltip has no other source of mouse messages here: each one is relayed before it is
    // dispatched. The window check covers the time before the tip is created and after it is
    // destroyed.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (m_pTip != nullptr && m_pTip->m_hWnd != NULL)
            m_pTip->RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }

protected:
    // Answers through pResult and returns TRUE, which marks the notification as handled. The
    // result starts at 0, so by default a tab change is allowed.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        Note note;
        note.code = hdr->code;
        note.id = hdr->idFrom;
        *pResult = 0;
        // The code decides which structure lParam points to; each of them begins with an NMHDR,
        // which is why the code can be read first. Other codes are recorded with just code and id.
        switch (hdr->code) {
        case TVN_SELCHANGED:
            note.newItem = reinterpret_cast<NMTREEVIEWA*>(lParam)->itemNew.hItem;
            break;
        case TVN_DELETEITEM:
            // The item is on its way out, so the tests recognise it by the number they stored with
            // it, not by its handle.
            note.item = (int)reinterpret_cast<NMTREEVIEWA*>(lParam)->itemOld.lParam;
            break;
        case TVN_KEYDOWN:
            note.key = reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey;
            break;
        case TVN_ENDLABELEDIT: {
            // The text pointer is null when the user cancelled, and a std::string must not be
            // built from null.
            const TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(lParam)->item;
            note.textNull = item.pszText == nullptr;
            note.text = item.pszText != nullptr ? item.pszText : "";
            *pResult = m_acceptLabel;
            break;
        }
        case LVN_ITEMCHANGED:
        case LVN_DELETEITEM:
        case LVN_COLUMNCLICK: {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            note.item = change->iItem;
            note.subItem = change->iSubItem;
            note.newState = change->uNewState;
            note.oldState = change->uOldState;
            break;
        }
        case TCN_SELCHANGING:
            *pResult = m_refuseTab;
            break;
        default:
            break;
        }
        // Recorded after the answer is chosen and whatever it is, so refused changes appear in the
        // notes as well.
        notes.push_back(note);
        return TRUE;
    }
};

// Scroll areas take mouse input in their viewport, a child widget, so simulated clicks must go
// there. A widget of another kind is returned itself.
QWidget* Viewport(HWND hWnd)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(uitest::Widget(hWnd));
    return area != nullptr ? area->viewport() : uitest::Widget(hWnd);
}

// A client point of a scrolling control in its viewport's coordinates.
QPoint InViewport(HWND hWnd, CPoint pt)
{
    // If the viewport sat at (1, 25) in its control, the client point (20, 40) would become (19,
    // 15).
    return QPoint(pt.x, pt.y) - Viewport(hWnd)->geometry().topLeft();
}

class CommonControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateParent());
        uitest::ProcessEvents(10);
    }
    void TearDown() override
    {
        // Cleared before the window goes, so that messages arriving during the destruction are not
        // relayed to a tip.
        m_parent.m_pTip = nullptr;
        m_parent.DestroyWindow();
    }

    NotedWnd m_parent;
};

// Tooltips

class ToolTipTest : public CommonControlsTest {
protected:
    void SetUp() override
    {
        // The parent's window has to exist first, as the tip and its tools are created on it.
        CommonControlsTest::SetUp();
        ASSERT_TRUE(m_tip.Create(&m_parent));
        m_parent.m_pTip = &m_tip;
        // Both delays stay below the 80 that MoveTo hands to ProcessEvents, so a tip that is due
        // is up when MoveTo returns.
        m_tip.SetDelayTime(TTDT_INITIAL, 20);
        m_tip.SetDelayTime(TTDT_RESHOW, 10);
        // The two areas leave a gap from y = 40 to y = 60. The point (20, 20) lies in the first,
        // (20, 70) in the second and (250, 200) in neither.
        CRect first(10, 10, 150, 40);
        CRect second(10, 60, 150, 90);
        ASSERT_TRUE(m_tip.AddTool(&m_parent, "Bold && italic", &first, 1));
        ASSERT_TRUE(m_tip.AddTool(&m_parent, "Second tool", &second, 2));
    }
    void TearDown() override
    {
        // The tip goes before its parent, in the reverse order of SetUp.
        m_tip.DestroyWindow();
        CommonControlsTest::TearDown();
    }

    // The move is made on the parent's widget and reaches the tip through the parent's
    // PreTranslateMessage.
    void MoveTo(int x, int y)
    {
        QTest::mouseMove(uitest::Widget(m_parent.m_hWnd), QPoint(x, y));
        uitest::ProcessEvents(80);
    }
    // The tool whose tip shows, 0 when none does.
    UINT_PTR Shown()
    {
        // The text pointer stays null, as only the id is wanted. Since 0 stands for no tip, the
        // tools in these tests are numbered from 1.
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        return ::SendMessageA(m_tip.m_hWnd, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&info)) ? info.uId : 0;
    }
    // Relies on the tip's widget being a QLabel and reads what is displayed, not what the control
    // has stored.
    QString TipText() { return qobject_cast<QLabel*>(uitest::Widget(m_tip.m_hWnd))->text(); }

    CToolTipCtrl m_tip;
};

TEST_F(ToolTipTest, ShowsTheToolUnderTheMouseAndFollowsIt)
{
    EXPECT_EQ(2, m_tip.GetToolCount());
    MoveTo(20, 20);
    ASSERT_EQ(1u, Shown());
    EXPECT_EQ(QString("Bold & italic"), TipText()); // a doubled ampersand shows once
    EXPECT_TRUE(uitest::Widget(m_tip.m_hWnd)->isVisible());
    uitest::SaveScreenshot(m_tip.m_hWnd, "tooltip_shown");

    MoveTo(20, 70);
    EXPECT_EQ(2u, Shown());
    EXPECT_EQ(QString("Second tool"), TipText());

    MoveTo(250, 200); // outside every tool
    EXPECT_EQ(0u, Shown());
    EXPECT_FALSE(uitest::Widget(m_tip.m_hWnd)->isVisible());
}

TEST_F(ToolTipTest, AButtonHidesTheTipUntilTheMouseLeavesTheTool)
{
    MoveTo(20, 20);
    ASSERT_EQ(1u, Shown());
    QTest::mousePress(uitest::Widget(m_parent.m_hWnd), Qt::LeftButton, Qt::NoModifier, QPoint(22, 22));
    QTest::mouseRelease(uitest::Widget(m_parent.m_hWnd), Qt::LeftButton, Qt::NoModifier, QPoint(22, 22));
    // Still inside the first tool, so the tip stays away after the button was released. Only
    // entering the second tool brings a tip up again.
    MoveTo(25, 25);
    EXPECT_EQ(0u, Shown());
    MoveTo(20, 70);
    EXPECT_EQ(2u, Shown());
}

TEST_F(ToolTipTest, InactiveShowsNothingAndTextAndToolsChangeWhileShown)
{
    m_tip.Activate(FALSE);
    MoveTo(20, 20);
    EXPECT_EQ(0u, Shown());
    m_tip.Activate(TRUE);
    // One pixel further, so that the tip gets a fresh mouse move after it was activated.
    MoveTo(21, 21);
    ASSERT_EQ(1u, Shown());

    // The mouse does not move between this call and the check, so the visible tip has to take the
    // new text at once.
    m_tip.UpdateTipText("Renamed", &m_parent, 1);
    EXPECT_EQ(QString("Renamed"), TipText());
    CString text;
    m_tip.GetText(text, &m_parent, 1);
    EXPECT_STREQ("Renamed", (LPCSTR)text);

    // Deleting the tool whose tip is up has to hide the tip without waiting for a mouse move.
    m_tip.DelTool(&m_parent, 1);
    EXPECT_EQ(1, m_tip.GetToolCount());
    EXPECT_EQ(0u, Shown());
    MoveTo(22, 22);
    EXPECT_EQ(0u, Shown()); // the tool is gone
}

TEST_F(ToolTipTest, ALongTextComesBackWithinTheCallersBuffer)
{
    const std::string longText(200, 'x');
    CRect third(10, 110, 150, 140);
    ASSERT_TRUE(m_tip.AddTool(&m_parent, longText.c_str(), &third, 3));
    // A tool's text fills at most the 80 characters TOOLINFO buffers hold.
    char buffer[100];
    // The filler shows how far the control writes: 79 characters and the closing zero take indexes
    // 0 to 79, so buffer[80] must still be '#'.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = m_parent.m_hWnd;
    info.uId = 3;
    info.lpszText = buffer;
    ASSERT_TRUE(::SendMessageA(m_tip.m_hWnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(79u, std::strlen(buffer));
    EXPECT_EQ('#', buffer[80]);
    CString whole;
    // The full 200 characters come back this way, so the limit applies to the message's buffer and
    // not to the stored text.
    m_tip.GetText(whole, &m_parent, 3);
    EXPECT_EQ(longText, std::string(whole));
}

// Trees

class TreeTest : public CommonControlsTest {
protected:
    void SetUp() override
    {
        CommonControlsTest::SetUp();
        // The id 77 comes back in each note's id. EditLabel works only with TVS_EDITLABELS.
        ASSERT_TRUE(m_tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                      TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                                  CRect(10, 10, 330, 240), &m_parent, 77));
        uitest::ProcessEvents(10);
    }

    // The names of the item's children in order.
    std::vector<std::string> Children(HTREEITEM hParent)
    {
        std::vector<std::string> names;
        // TVI_ROOT is not a real item, so the top level is entered through GetRootItem and the
        // other levels through GetChildItem.
        for (HTREEITEM h = hParent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(hParent); h != NULL;
             h = m_tree.GetNextSiblingItem(h))
            names.push_back((LPCSTR)m_tree.GetItemText(h));
        return names;
    }
    // A point on the label itself, 4 pixels in from its left edge. EXPECT is used since ASSERT
    // cannot stand in a function that returns a value.
    CPoint LabelPoint(HTREEITEM hItem)
    {
        CRect label;
        EXPECT_TRUE(m_tree.GetItemRect(hItem, &label, TRUE));
        return CPoint(label.left + 4, label.CenterPoint().y);
    }
    void Click(HTREEITEM hItem, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Viewport(m_tree.m_hWnd), button, Qt::NoModifier, InViewport(m_tree.m_hWnd, LabelPoint(hItem)));
        uitest::ProcessEvents(10);
    }

    CTreeCtrl m_tree;
};

TEST_F(TreeTest, SortedInsertionIgnoresCaseAndKeepsEqualNamesInArrivalOrder)
{
    HTREEITEM folder = m_tree.InsertItem("C:", TVI_ROOT, TVI_SORT);
    for (const char* name : {"zeta.duv", "Alpha.duv", "beta.duv", "alpha.duv", "Beta2.duv"})
        m_tree.InsertItem(name, folder, TVI_SORT);
    // "alpha.duv" came after "Alpha.duv" and compares equal, so it stays behind it. "beta.duv"
    // precedes "Beta2.duv" because '.' sorts before '2'.
    EXPECT_EQ((std::vector<std::string>{"Alpha.duv", "alpha.duv", "beta.duv", "Beta2.duv", "zeta.duv"}),
              Children(folder));
    // First, last and after a sibling place an item where they say.
    HTREEITEM first = m_tree.InsertItem("first", folder, TVI_FIRST);
    m_tree.InsertItem("after first", folder, first);
    m_tree.InsertItem("last", folder, TVI_LAST);
    EXPECT_EQ((std::vector<std::string>{"first", "after first", "Alpha.duv", "alpha.duv", "beta.duv", "Beta2.duv",
                                        "zeta.duv", "last"}),
              Children(folder));
    // The folder itself, the five sorted names and the three placed ones.
    EXPECT_EQ(9u, m_tree.GetCount());
    EXPECT_EQ(folder, m_tree.GetParentItem(first));
    EXPECT_EQ(NULL, m_tree.GetParentItem(folder));
    EXPECT_TRUE(m_tree.ItemHasChildren(folder));
    EXPECT_FALSE(m_tree.ItemHasChildren(first));
}

TEST_F(TreeTest, ImagesComeFromABitmapResourceAndItemsCarryTheirData)
{
    // A local object that dies at the end of the test, before TearDown destroys the tree, so it
    // must be detached from the tree before then.
    CImageList images;
    // The bitmap is cut into images 16 pixels wide, and white is the mask colour.
    ASSERT_TRUE(images.Create(IDB_TREE_IMAGES, 16, 1, RGB(255, 255, 255)));
    EXPECT_EQ(3, images.GetImageCount());
    // SetImageList returns the list that was set before, so the first call gives null.
    EXPECT_EQ(NULL, m_tree.SetImageList(&images, TVSIL_NORMAL));
    EXPECT_EQ(images.m_hImageList, m_tree.GetImageList(TVSIL_NORMAL)->m_hImageList);

    HTREEITEM drive = m_tree.InsertItem("C:", 0, 1, TVI_ROOT, TVI_SORT);
    HTREEITEM folder = m_tree.InsertItem("Projects", 0, 1, drive, TVI_SORT);
    // The mask names the arguments that count: text, both images and the data value 4711. The two
    // zeros after the images are the state and its mask, which are not in use here.
    HTREEITEM file = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, "manual.duv", 2, 2, 0,
                                       0, 4711, folder, TVI_SORT);
    m_tree.InsertItem("notes.duv", 2, 2, folder, TVI_SORT);
    m_tree.Expand(drive, TVE_EXPAND);
    m_tree.Expand(folder, TVE_EXPAND);
    m_tree.SelectItem(file);
    EXPECT_EQ(4711u, m_tree.GetItemData(file));
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(m_tree.GetItemImage(folder, image, selected));
    EXPECT_EQ(0, image);
    EXPECT_EQ(1, selected);
    // The second argument limits the answer to the expanded bit, so the selection state cannot
    // disturb the comparison.
    EXPECT_EQ(TVIS_EXPANDED, m_tree.GetItemState(folder, TVIS_EXPANDED));
    uitest::ProcessEvents(20);
    uitest::SaveScreenshot(m_parent.m_hWnd, "tree_with_images");
    // The tree keeps no copy: the list it shows is the caller's.
    m_tree.SetImageList(NULL, TVSIL_NORMAL);
}

TEST_F(TreeTest, DeletingTellsTheParentOfEveryItemAndStaleHandlesFail)
{
    // The data values 1 to 4 identify the items in the notes, as a handle means nothing once its
    // item is deleted.
    HTREEITEM drive = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "C:", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    HTREEITEM folder = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "docs", 0, 0, 0, 0, 2, drive, TVI_LAST);
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "a.duv", 0, 0, 0, 0, 3, folder, TVI_LAST);
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "D:", 0, 0, 0, 0, 4, TVI_ROOT, TVI_LAST);

    EXPECT_TRUE(m_tree.DeleteItem(folder));
    std::vector<int> deleted;
    for (const Note& note : m_parent.notes)
        if (note.code == TVN_DELETEITEM)
            deleted.push_back(note.item);
    EXPECT_EQ((std::vector<int>{3, 2}), deleted); // children first
    EXPECT_EQ(2u, m_tree.GetCount());
    // The handle is stale by now. The calls have to report failure or an empty text instead of
    // touching another item.
    EXPECT_FALSE(m_tree.DeleteItem(folder));
    EXPECT_FALSE(m_tree.SetItemText(folder, "gone"));
    EXPECT_EQ(CString(), m_tree.GetItemText(folder));

    m_parent.notes.clear();
    EXPECT_TRUE(m_tree.DeleteAllItems());
    EXPECT_EQ(0u, m_tree.GetCount());
    // Just "C:" and "D:" were left, and nothing else may be sent while they are deleted.
    EXPECT_EQ(2u, m_parent.notes.size());
    EXPECT_EQ(NULL, m_tree.GetRootItem());
}

TEST_F(TreeTest, ClicksAndKeysSelectAndTellTheParent)
{
    HTREEITEM a = m_tree.InsertItem("alpha", TVI_ROOT, TVI_LAST);
    HTREEITEM b = m_tree.InsertItem("beta", TVI_ROOT, TVI_LAST);
    uitest::ProcessEvents(10);

    Click(b);
    EXPECT_EQ(b, m_tree.GetSelectedItem());
    ASSERT_NE(nullptr, m_parent.Last(TVN_SELCHANGED));
    EXPECT_EQ(b, m_parent.Last(TVN_SELCHANGED)->newItem);
    // The id given to Create, by which a parent tells its controls apart.
    EXPECT_EQ(77u, m_parent.Last(TVN_SELCHANGED)->id);
    EXPECT_NE(nullptr, m_parent.Last(NM_CLICK));

    // The key goes to the parent first, then moves the selection.
    QTest::keyClick(uitest::Widget(m_tree.m_hWnd), Qt::Key_Up);
    uitest::ProcessEvents(10);
    ASSERT_NE(nullptr, m_parent.Last(TVN_KEYDOWN));
    EXPECT_EQ(VK_UP, m_parent.Last(TVN_KEYDOWN)->key);
    EXPECT_EQ(a, m_tree.GetSelectedItem());

    // A right click tells the parent and leaves the selection alone.
    Click(b, Qt::RightButton);
    EXPECT_NE(nullptr, m_parent.Last(NM_RCLICK));
    EXPECT_EQ(a, m_tree.GetSelectedItem());

    // The hit test names the label under a point, and nothing below the items.
    UINT flags = 0;
    // LabelPoint lies on the text, hence exactly the label flag. The point (40, 200) is inside the
    // control but far below its two rows.
    EXPECT_EQ(b, m_tree.HitTest(LabelPoint(b), &flags));
    EXPECT_EQ((UINT)TVHT_ONITEMLABEL, flags);
    EXPECT_EQ(NULL, m_tree.HitTest(CPoint(40, 200), &flags));
    EXPECT_EQ((UINT)TVHT_NOWHERE, flags);

    // The program's selection may be refused by nobody here and is told too.
    m_parent.notes.clear();
    EXPECT_TRUE(m_tree.SelectItem(b));
    // Comparing the whole list checks the order as well: the question comes before the report, and
    // nothing else is sent.
    EXPECT_EQ((std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}), m_parent.Codes());
}

TEST_F(TreeTest, RenamingEndsWithEnterAndTheParentDecides)
{
    HTREEITEM item = m_tree.InsertItem("Source", TVI_ROOT, TVI_SORT);
    uitest::ProcessEvents(10);
    // The edit control lives only as long as the editing does, so each new edit fetches its
    // pointer again.
    CEdit* pEdit = m_tree.EditLabel(item);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(pEdit->m_hWnd, m_tree.GetEditControl()->m_hWnd);
    EXPECT_NE(nullptr, m_parent.Last(TVN_BEGINLABELEDIT));
    QWidget* editor = uitest::Widget(pEdit->m_hWnd);
    // Ctrl+A selects the old label so that the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Definition");
    uitest::ProcessEvents(10);
    uitest::SaveScreenshot(m_parent.m_hWnd, "tree_label_edit");
    QTest::keyClick(editor, Qt::Key_Return);
    uitest::ProcessEvents(10);
    ASSERT_NE(nullptr, m_parent.Last(TVN_ENDLABELEDIT));
    EXPECT_EQ("Definition", m_parent.Last(TVN_ENDLABELEDIT)->text);
    EXPECT_STREQ("Definition", (LPCSTR)m_tree.GetItemText(item));
    EXPECT_EQ(NULL, m_tree.GetEditControl());

    // Escape cancels: the parent hears of no text and the label stays.
    pEdit = m_tree.EditLabel(item);
    ASSERT_NE(nullptr, pEdit);
    QTest::keyClicks(uitest::Widget(pEdit->m_hWnd), "xyz");
    QTest::keyClick(uitest::Widget(pEdit->m_hWnd), Qt::Key_Escape);
    uitest::ProcessEvents(10);
    // Cancelling sends the same notification as Enter does; only the null text tells the two
    // apart.
    EXPECT_TRUE(m_parent.Last(TVN_ENDLABELEDIT)->textNull);
    EXPECT_STREQ("Definition", (LPCSTR)m_tree.GetItemText(item));

    // A parent that refuses the text keeps the old label.
    m_parent.m_acceptLabel = FALSE;
    pEdit = m_tree.EditLabel(item);
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("Refused");
    QTest::keyClick(uitest::Widget(pEdit->m_hWnd), Qt::Key_Return);
    uitest::ProcessEvents(10);
    // The parent was offered the new text, yet the label below is the old one, so the parent's
    // answer alone decided.
    EXPECT_EQ("Refused", m_parent.Last(TVN_ENDLABELEDIT)->text);
    EXPECT_STREQ("Definition", (LPCSTR)m_tree.GetItemText(item));
}

// Lists

int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM)
{
    // A negative result puts a first, so larger values come first. Comparing instead of
    // subtracting avoids cutting a wide LPARAM difference down to int.
    return a > b ? -1 : a < b ? 1 : 0;
}

class ListTest : public CommonControlsTest {
protected:
    // Called by each test instead of from SetUp, because the tests need different styles.
    // InsertColumn returns the new column's index, which is checked as each column is added.
    void Make(DWORD style)
    {
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | style,
                                  CRect(10, 10, 350, 250), &m_parent, 88));
        ASSERT_EQ(0, m_list.InsertColumn(0, "File", LVCFMT_LEFT, 140));
        ASSERT_EQ(1, m_list.InsertColumn(1, "Words", LVCFMT_RIGHT, 80));
        ASSERT_EQ(2, m_list.InsertColumn(2, "Status", LVCFMT_LEFT, 100));
    }
    void Fill()
    {
        const struct {
            const char* file;
            const char* words;
            const char* status;
        } rows[] = {{"manual.duv", "1200", "translated"}, {"intro.duv", "310", "new"}, {"legal.duv", "4500", "review"}};
        for (int i = 0; i < 3; i++) {
            // The returned index is where the row really landed, and the sub-items and data have
            // to go there.
            const int item = m_list.InsertItem(i, rows[i].file);
            m_list.SetItemText(item, 1, rows[i].words);
            m_list.SetItemText(item, 2, rows[i].status);
            // The word count is stored as a number too, since the sort callback receives the
            // items' data and not their texts.
            m_list.SetItemData(item, (DWORD_PTR)std::stoi(rows[i].words));
        }
    }
    std::vector<std::string> Column(int sub)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_list.GetItemCount(); i++)
            texts.push_back((LPCSTR)m_list.GetItemText(i, sub));
        return texts;
    }
    // Clicks 20 pixels from the row's left edge, which falls into the first column, 140 pixels
    // wide in the tests that click.
    void ClickRow(int item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        CRect row;
        ASSERT_TRUE(m_list.GetItemRect(item, &row, LVIR_BOUNDS));
        QTest::mouseClick(Viewport(m_list.m_hWnd), Qt::LeftButton, modifiers,
                          InViewport(m_list.m_hWnd, CPoint(row.left + 20, row.CenterPoint().y)));
        uitest::ProcessEvents(10);
    }

    CListCtrl m_list;
};

TEST_F(ListTest, ColumnsHoldTheSubItemsAndSortByTheProgramsComparison)
{
    Make(0);
    Fill();
    EXPECT_EQ((std::vector<std::string>{"1200", "310", "4500"}), Column(1));
    EXPECT_EQ(80, m_list.GetColumnWidth(1));
    LVCOLUMNA column{};
    char heading[32] = "";
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = heading;
    // The control may write no more than this many characters, including the closing zero.
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(m_list.GetColumn(1, &column));
    EXPECT_STREQ("Words", heading);
    EXPECT_EQ(LVCFMT_RIGHT, column.fmt);
    uitest::ProcessEvents(20);
    uitest::SaveScreenshot(m_parent.m_hWnd, "list_report");

    // The comparison sees the items' data; sub-items move with their item.
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The data 1200, 310 and 4500 come out as 4500, 1200, 310. The selected "manual.duv" moves
    // from row 0 to row 1.
    ASSERT_TRUE(m_list.SortItems(&ByDataDescending, 0));
    EXPECT_EQ((std::vector<std::string>{"legal.duv", "manual.duv", "intro.duv"}), Column(0));
    EXPECT_EQ((std::vector<std::string>{"review", "translated", "new"}), Column(2));
    EXPECT_EQ(1, m_list.GetNextItem(-1, LVNI_SELECTED)); // the selection follows its item

    // A column put in front moves the texts to the right.
    m_list.InsertColumn(0, "#", LVCFMT_LEFT, 30);
    EXPECT_EQ((std::vector<std::string>{"legal.duv", "manual.duv", "intro.duv"}), Column(1));
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), Column(0));
}

TEST_F(ListTest, SortedStylesPlaceNewItems)
{
    Make(LVS_SORTASCENDING);
    // Each name asks for position 0, but the sorted style overrides it. "alpha" and "Alpha"
    // compare equal without case and keep the order in which they arrived.
    for (const char* name : {"Zulu", "alpha", "Mike", "Alpha"})
        m_list.InsertItem(0, name);
    EXPECT_EQ((std::vector<std::string>{"alpha", "Alpha", "Mike", "Zulu"}), Column(0));
    LVFINDINFOA find{};
    find.flags = LVFI_STRING;
    // The whole text has to match, though not its case. With LVFI_PARTIAL below, the beginning
    // "zu" is enough to find "Zulu" in row 3.
    find.psz = "mike";
    EXPECT_EQ(2, m_list.FindItem(&find));
    find.flags = LVFI_PARTIAL;
    find.psz = "zu";
    EXPECT_EQ(3, m_list.FindItem(&find));
}

TEST_F(ListTest, TheUsersSelectionIsToldItemByItem)
{
    Make(0);
    Fill();
    uitest::ProcessEvents(10);
    ClickRow(1);
    ASSERT_NE(nullptr, m_parent.Last(LVN_ITEMCHANGED));
    EXPECT_EQ(1, m_parent.Last(LVN_ITEMCHANGED)->item);
    EXPECT_TRUE(m_parent.Last(LVN_ITEMCHANGED)->newState & LVIS_SELECTED);
    EXPECT_EQ(1, m_list.GetNextItem(-1, LVNI_SELECTED));

    m_parent.notes.clear();
    // Ctrl adds row 2 and leaves row 1 selected.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(2u, m_list.GetSelectedCount());
    std::vector<int> selected;
    // GetNextSelectedItem moves pos on and sets it to null after the last item, so the loop has no
    // step of its own.
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != NULL;)
        selected.push_back(m_list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{1, 2}), selected);

    // A click on another row alone takes the selection from the others.
    m_parent.notes.clear();
    ClickRow(0);
    // One click sends several changes, and their order is not checked. It is enough that one of
    // them shows row 1 going from selected to not selected.
    bool row1Off = false;
    for (const Note& note : m_parent.notes)
        if (note.code == LVN_ITEMCHANGED && note.item == 1 && (note.oldState & LVIS_SELECTED) &&
            !(note.newState & LVIS_SELECTED))
            row1Off = true;
    EXPECT_TRUE(row1Off);
    EXPECT_EQ(1u, m_list.GetSelectedCount());

    // The header tells which column was clicked.
    QHeaderView* header = static_cast<QTreeView*>(uitest::Widget(m_list.m_hWnd))->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    ASSERT_NE(nullptr, m_parent.Last(LVN_COLUMNCLICK));
    EXPECT_EQ(1, m_parent.Last(LVN_COLUMNCLICK)->subItem);

    m_parent.notes.clear();
    EXPECT_TRUE(m_list.DeleteItem(0));
    ASSERT_NE(nullptr, m_parent.Last(LVN_DELETEITEM));
    // The index is the row's position before it was deleted.
    EXPECT_EQ(0, m_parent.Last(LVN_DELETEITEM)->item);
    EXPECT_EQ(2, m_list.GetItemCount());
    // Two rows are left, so index 5 is out of range and the call must fail.
    EXPECT_FALSE(m_list.DeleteItem(5));
}

// Tabs

class TabTest : public CommonControlsTest {
protected:
    void SetUp() override
    {
        CommonControlsTest::SetUp();
        ASSERT_TRUE(m_tabs.Create(WS_VISIBLE, CRect(10, 10, 350, 250), &m_parent, 99));
        // Passing the current count as the index appends, so the tabs become 0, 1 and 2.
        for (const char* name : {"General", "Memory", "Spelling"})
            m_tabs.InsertItem(m_tabs.GetItemCount(), name);
        uitest::ProcessEvents(10);
    }
    // The widget that takes the click is a child of the tab control, so it is looked up under the
    // tab's centre. The point is then converted to that child's coordinates, which mouseClick
    // expects.
    void ClickTab(int index)
    {
        CRect tab;
        ASSERT_TRUE(m_tabs.GetItemRect(index, &tab));
        QWidget* tabs = uitest::Widget(m_tabs.m_hWnd);
        QWidget* bar = tabs->childAt(tab.CenterPoint().x, tab.CenterPoint().y);
        ASSERT_NE(nullptr, bar);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFrom(tabs, QPoint(tab.CenterPoint().x, tab.CenterPoint().y)));
        uitest::ProcessEvents(10);
    }

    CTabCtrl m_tabs;
};

TEST_F(TabTest, AClickAsksTheParentBeforeTheTabChanges)
{
    EXPECT_EQ(3, m_tabs.GetItemCount());
    // Nothing was selected explicitly: the first tab inserted becomes the current one.
    EXPECT_EQ(0, m_tabs.GetCurSel());
    ClickTab(1);
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}), m_parent.Codes());
    EXPECT_EQ(1, m_tabs.GetCurSel());
    uitest::SaveScreenshot(m_parent.m_hWnd, "tab_control");

    m_parent.notes.clear();
    // The question is still asked, but TCN_SELCHANGE does not follow and tab 1 stays current.
    m_parent.m_refuseTab = TRUE;
    ClickTab(2);
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING}), m_parent.Codes());
    EXPECT_EQ(1, m_tabs.GetCurSel());

    // The program's own change tells nobody.
    m_parent.notes.clear();
    // SetCurSel returns the index that was current before, here 1. The refusal set above has no
    // effect, since the parent is not asked.
    EXPECT_EQ(1, m_tabs.SetCurSel(2));
    EXPECT_TRUE(m_parent.notes.empty());
    EXPECT_EQ(2, m_tabs.GetCurSel());
}

TEST_F(TabTest, TheDisplayAreaLiesBelowTheTabsAndItemsCarryTheirData)
{
    CRect area;
    m_tabs.GetClientRect(&area);
    // FALSE turns the control's rectangle into the area left for a page; TRUE below does the
    // reverse. Both in turn must give back the client rectangle exactly.
    m_tabs.AdjustRect(FALSE, &area);
    CRect tab;
    ASSERT_TRUE(m_tabs.GetItemRect(0, &tab));
    EXPECT_GE(area.top, tab.bottom);
    EXPECT_GT(area.Height(), 150);
    CRect outer = area;
    m_tabs.AdjustRect(TRUE, &outer);
    CRect client;
    m_tabs.GetClientRect(&client);
    EXPECT_EQ(client, outer);

    // Only the data is named in the mask, so the tab's text must survive; "Memory" is checked
    // below.
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    item.lParam = 42;
    EXPECT_TRUE(m_tabs.SetItem(1, &item));
    char text[32] = "";
    // Emptied before reading, so that the 42 checked below comes from the control and is not left
    // over from the call above.
    item = TCITEMA{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(m_tabs.GetItem(1, &item));
    EXPECT_STREQ("Memory", text);
    EXPECT_EQ(42, item.lParam);
    EXPECT_TRUE(m_tabs.DeleteItem(0));
    EXPECT_EQ(2, m_tabs.GetItemCount());
    // Two tabs remain after the deletion, so index 5 is refused.
    EXPECT_FALSE(m_tabs.GetItem(5, &item));
}

} // namespace
