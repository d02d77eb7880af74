// The read-only text control: it fits its window to the text, and links
// react to the pointer and to clicks while plain text does not.
#include "termbase/ui/ustaticctrl.h"

#include "ui_environment.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the control in a real window and checks it through its renderer, its client size and two
// callbacks set in the fixture. One callback counts how often the control reports a new fit, the
// other collects the targets of clicked links. Texts are set after the code page, and setting one
// lays it out at once, so the tests read lines and items straight afterwards.
constexpr long kEnglish = 0x0409;

class Host : public CWnd {
public:
    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Static host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 360, 160,
                        nullptr, nullptr);
    }
};

class UStaticCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreatePopup());
        ASSERT_TRUE(label.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 300, 100}, &host, 1013));
        label.SetNotifyTarget(&host, [this] { fits++; });
        label.SetLinkCallback([this](const CUString& target) {
            // Copies the characters by length, so the record does not depend on how long the
            // passed string lives.
            clicked.push_back(std::u16string(static_cast<const WCHAR*>(target), target.GetLength()));
        });
        label.SetCodePage(1252, 0);
        uitest::ProcessEvents(20);
    }
    void TearDown() override
    {
        label.DestroyWindow();
        host.DestroyWindow();
    }
    // Looks at the first line only, so the text must have one. Items of a single character, such
    // as a space between tags, are passed over; without a match the result is null.
    const CScriptItem* ItemWith(DWORD flag) const
    {
        for (const auto& item : label.GetRenderer()->GetLines()[0]->m_Items)
            if ((item->m_Flags & flag) == flag && item->m_Count > 1)
                return item.get();
        return nullptr;
    }

    Host host;
    CUStaticCtrl label;
    int fits = 0;
    std::vector<std::u16string> clicked;
};

TEST_F(UStaticCtrlTest, FitsItsWindowToTheTextAndTellsItsPart)
{
    label.SetText(u"synonym one; <A=7:2>linked term</A>", kEnglish);
    RECT client{};
    label.GetClientRect(&client);
    EXPECT_EQ(label.GetRenderer()->GetHeight(), client.bottom);
    // The count runs from SetUp on, so setting the code page and then the text must give one
    // report in total.
    EXPECT_EQ(1, fits);
}

TEST_F(UStaticCtrlTest, OnlyLinksShowTheLinkCursorAndAClickCallsBackOnceWithTheTarget)
{
    label.SetText(u"see <A=12:1>first</A> and <A=3:4>second</A>", kEnglish);
    uitest::ProcessEvents(20);
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_static_links");
    const CScriptItem* link = ItemWith(kRunLink);
    ASSERT_NE(nullptr, link);
    const CScriptItem* plain = label.GetRenderer()->GetLines()[0]->m_Items[0].get();
    // Both items are on the same line, so one height serves for both. Item rectangles are used
    // directly as client points.
    const int y = link->m_Rect.top + 3;
    EXPECT_EQ(CUniscribeText::Cursor::Link, label.CursorAt(CPoint(link->m_Rect.left + 2, y)));
    EXPECT_EQ(CUniscribeText::Cursor::Unchanged, label.CursorAt(CPoint(plain->m_Rect.left + 2, y)));

    QWidget* widget = uitest::Widget(label.m_hWnd);
    // The plain text is clicked first, while the record is still empty, so a wrong callback cannot
    // be mistaken for the link's.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(plain->m_Rect.left + 2, y));
    EXPECT_TRUE(clicked.empty()) << "plain text does nothing";
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(link->m_Rect.left + 2, y));
    EXPECT_EQ(std::vector<std::u16string>{u"12:1"}, clicked);
}

TEST_F(UStaticCtrlTest, RightToLeftLanguagesAreFlushRight)
{
    label.SetCodePage(1255, 0);
    label.SetText(u"\u05E9\u05DC\u05D5\u05DD", kEnglish);
    EXPECT_EQ(kAlignRight, label.GetRenderer()->GetAlignment());
    // The control spans 10 to 300 in its parent, so its own right edge is at 300 - 10 = 290.
    EXPECT_EQ(290, label.GetRenderer()->GetLines()[0]->m_Rect.right);
}

} // namespace
