// The edit control driven as a user drives it: typing in several scripts,
// moving and selecting with the keyboard and the mouse, deleting, and what
// the owner reads back as tagged text.
#include "termbase/ui/ueditctrl.h"

#include "ui_environment.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// Sends clicks, key strokes and typed characters to a CUEditCtrl and checks the tagged text, the
// selection, the caret and the lines that result. A test loads its text, which replaces the runs
// and lays them out again, and then usually clicks to give the caret a known place for the keys
// that follow. Click(2, 5) falls on the near edge of the first character, so in left-to-right text
// it means offset 0. Click, Key and Type let pending events run before they return, so the state
// can be read straight after them.
constexpr long kEnglish = 0x0409;

std::u16string U(const CUString& s) { return std::u16string(static_cast<const WCHAR*>(s), s.GetLength()); }

class Host : public CWnd {
public:
    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Edit host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 360, 200,
                        nullptr, nullptr);
    }
};

class UEditCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreatePopup());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 250, 150}, &host, 1012));
        uitest::ProcessEvents(20);
    }
    void TearDown() override
    {
        edit.DestroyWindow();
        host.DestroyWindow();
    }

    void Load(const char16_t* tagged, int codePage = 1252)
    {
        edit.SetText(tagged, kEnglish);
        edit.SetCodePage(codePage, 0);
        // The same width as the window SetUp makes, 250 - 10 = 240. The right-to-left test relies
        // on it when it expects the line to end at 240.
        edit.LayoutToWidth(240);
        edit.ResetPositions();
    }
    QWidget* Widget() { return uitest::Widget(edit.m_hWnd); }
    void Click(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Widget(), Qt::LeftButton, modifiers, QPoint(x, y));
        uitest::ProcessEvents(10);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; i++)
            QTest::keyClick(Widget(), key, modifiers);
        uitest::ProcessEvents(10);
    }
    void Type(const char16_t* text)
    {
        // Characters of any script arrive as the display's key events with text.
        for (const QChar ch : QString::fromUtf16(text)) {
            QTest::sendKeyEvent(QTest::Press, Widget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, Widget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        uitest::ProcessEvents(10);
    }
    std::u16string Tagged() { return U(edit.GetTaggedText(kEnglish)); }

    Host host;
    CUEditCtrl edit;
};

TEST_F(UEditCtrlTest, TypingInsertsWithTheMarkupOfTheRunAtTheCaret)
{
    Load(u"<B>bold</B> plain");
    Click(2, 5); // the start of the text
    // Two steps put the caret between o and l, inside the bold run, so XY becomes bold. After End
    // the caret is in the plain run, and the text typed there stays plain.
    Key(Qt::Key_Right, Qt::NoModifier, 2);
    Type(u"XY");
    EXPECT_EQ(u"<B>boXYld</B> plain", Tagged());
    Key(Qt::Key_End);
    Type(u" \u6F22\u5B57");
    EXPECT_EQ(u"<B>boXYld</B> plain \u6F22\u5B57", Tagged());
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_typed");
}

TEST_F(UEditCtrlTest, EachCharacterAppearsAsItsKeyIsTypedInAnyAnsiCodePage)
{
    struct Case {
        UINT codePage;
        const char16_t* typed;
    };
    const Case cases[] = {{1252, u"\u00E9a"}, {1251, u"\u0436a"}, {932, u"\u65E5a"}, {CP_UTF8, u"\u00E9a"}};
    // The code page is set for the whole process, so the old one is put back after the loop for
    // the tests that follow.
    const UINT previous = ::GetACP();
    for (const Case& c : cases) {
        ASSERT_TRUE(::SetProcessAnsiCodePage(c.codePage));
        Load(u"x");
        Click(2, 5);
        Key(Qt::Key_End);
        // Checked alone before the second key. In code page 932 and in UTF-8 this character takes
        // two bytes, and one held back until the next key would be missing here.
        Type(std::u16string(c.typed).substr(0, 1).c_str());
        EXPECT_EQ(u"x" + std::u16string(c.typed).substr(0, 1), Tagged()) << c.codePage;
        Type(u"a");
        EXPECT_EQ(u"x" + std::u16string(c.typed), Tagged()) << c.codePage;
    }
    ::SetProcessAnsiCodePage(previous);
}

TEST_F(UEditCtrlTest, ArrowsStopAtTheEndsAndCrossRunsAsDescribed)
{
    Load(u"ab<I>cd</I>");
    Click(2, 5);
    Key(Qt::Key_Left);
    EXPECT_EQ(0, edit.GetCaret().offset) << "Left at the start stays";
    // The steps go to offsets 1 and 2 of "ab" and then to offset 1 of "cd". Offset 0 of the second
    // run is skipped, as it is the same place as the end of the first.
    Key(Qt::Key_Right, Qt::NoModifier, 3);
    const CTextRunList& runs = edit.GetRenderer()->GetRuns();
    EXPECT_EQ(runs.GetTailPosition(), edit.GetCaret().run) << "from the end of a run to offset 1 of the next";
    EXPECT_EQ(1, edit.GetCaret().offset);
    Key(Qt::Key_Right, Qt::NoModifier, 5);
    EXPECT_EQ(2, edit.GetCaret().offset) << "Right at the end stays";
}

TEST_F(UEditCtrlTest, ShiftArrowsSelectAndDeleteRemovesTheSelectionAcrossRuns)
{
    Load(u"one <B>two</B> three");
    Click(2, 5);
    Key(Qt::Key_Right, Qt::NoModifier, 2);
    // From offset 2 of "one ", six steps take in "e", the blank, "two" and the blank after it: 1 +
    // 1 + 3 + 1.
    Key(Qt::Key_Right, Qt::ShiftModifier, 6);
    EXPECT_EQ(u"e two ", U(edit.GetSelectedText()));
    Key(Qt::Key_Delete);
    EXPECT_EQ(u"onthree", Tagged()) << "the emptied bold run is removed";
    EXPECT_FALSE(edit.HasSelection());
}

TEST_F(UEditCtrlTest, BackspaceAndDeleteAtTheEdgesAndOnSingleCharacterRuns)
{
    Load(u"a<B>b</B>c");
    Click(2, 5);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(u"a<B>b</B>c", Tagged()) << "Backspace at the start does nothing";
    Key(Qt::Key_End);
    Key(Qt::Key_Delete);
    EXPECT_EQ(u"a<B>b</B>c", Tagged()) << "Delete at the end does nothing";
    Key(Qt::Key_Left); // into the bold run, after b
    Key(Qt::Key_Backspace);
    EXPECT_EQ(u"ac", Tagged());
    EXPECT_EQ(edit.GetRenderer()->GetRuns().GetHeadPosition(), edit.GetCaret().run);
    EXPECT_EQ(1, edit.GetCaret().offset) << "at the end of the run before the removed one";

    Key(Qt::Key_Home);
    // Only two characters are left, so the third key finds an empty text and must leave its one
    // run in place.
    Key(Qt::Key_Delete, Qt::NoModifier, 3);
    EXPECT_EQ(u"", Tagged());
    EXPECT_EQ(1, edit.GetRenderer()->GetRuns().GetCount()) << "one empty run stays";
}

TEST_F(UEditCtrlTest, ClickPlacesTheCaretAndShiftClickSelects)
{
    Load(u"alpha beta gamma");
    Click(230, 5); // beyond the end of the line
    // The end of the text: 5 + 1 + 4 + 1 + 5 = 16 characters. A point beyond the line counts as
    // its end.
    EXPECT_EQ(16, edit.GetCaret().offset);
    Click(2, 5, Qt::ShiftModifier);
    EXPECT_EQ(u"alpha beta gamma", U(edit.GetSelectedText()));
    Type(u"x");
    EXPECT_EQ(u"x", Tagged()) << "typing replaces the selection";
}

TEST_F(UEditCtrlTest, AUsersClickCapturesTheMouseAndAClickAHostForwardsDoesNot)
{
    Load(u"alpha beta gamma");
    // The press and the release are sent separately, so the capture can be looked at between them.
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 5));
    EXPECT_EQ(16, edit.GetCaret().offset);
    EXPECT_EQ(::GetCapture(), edit.m_hWnd) << "a drag goes on selecting outside the control";
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(230, 5));
    EXPECT_EQ(::GetCapture(), nullptr);

    // The flag takes the place of the button state in the message. The caret moves as with any
    // press, but nothing is captured, so no release has to follow.
    edit.SendMessage(WM_LBUTTONDOWN, CUEditCtrl::kForwardedClick, MAKELPARAM(2, 5));
    EXPECT_EQ(0, edit.GetCaret().offset);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(UEditCtrlTest, WordMovesStopBeforeBlanks)
{
    Load(u"alpha beta gamma");
    Click(2, 5);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(5, edit.GetCaret().offset);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(10, edit.GetCaret().offset);
    // Going back from 10 stops at 5, the end of "alpha", and not at 6 where "beta" begins: moves
    // to the left stop before the blank too.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(5, edit.GetCaret().offset);
}

TEST_F(UEditCtrlTest, WrappedMixedScriptTextMovesByLines)
{
    Load(u"Latin words \u65E5\u672C\u8A9E\u306E\u6587\u7AE0 \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 "
         u"more latin words to wrap around");
    // Up and Down need a second line to move to, so the test stops here if the text fits in one.
    ASSERT_GT(edit.GetRenderer()->GetLines().size(), 1u);
    Click(2, 5);
    const int firstY = edit.GetCaretPoint().y;
    Key(Qt::Key_Down);
    EXPECT_GT(edit.GetCaretPoint().y, firstY);
    Key(Qt::Key_Up);
    EXPECT_EQ(firstY, edit.GetCaretPoint().y);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(edit.HasSelection());
    uitest::ProcessEvents(20);
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_selection");
}

TEST_F(UEditCtrlTest, RightToLeftTextIsFlushRightAndEditable)
{
    Load(u"\u05E9\u05DC\u05D5\u05DD", 1255);
    const auto& line = *edit.GetRenderer()->GetLines()[0];
    EXPECT_EQ(240, line.m_Rect.right);
    Click(238, 5);
    // Home goes to the logical start, which in a right-to-left line is at the right edge. The
    // typed letter therefore comes first in the stored text although it is drawn rightmost.
    Key(Qt::Key_Home);
    Type(u"\u05D0");
    EXPECT_EQ(u"\u05D0\u05E9\u05DC\u05D5\u05DD", Tagged());
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_hebrew");
}

} // namespace

namespace {

TEST_F(UEditCtrlTest, CutAndPasteMoveTextThroughTheClipboardInAnyScript)
{
    Load(u"\u65E5\u672C alpha");
    Click(2, 5);
    Key(Qt::Key_Right, Qt::ShiftModifier, 2);
    // The text was loaded under code page 1252, which has neither of these characters, so they
    // only survive if the clipboard carries them as Unicode.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(u" alpha", Tagged());
    Key(Qt::Key_End);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(u" alpha\u65E5\u672C", Tagged());
}

TEST_F(UEditCtrlTest, EscapeGivesTheFirstRunBackItsTextFromWhenTheFocusCame)
{
    Load(u"term");
    // Takes the focus away first, so that the click brings it back when "term" is already loaded
    // and that text is the one saved.
    host.SetFocus();
    uitest::ProcessEvents(10);
    Click(2, 5); // takes the focus: the text is saved
    Key(Qt::Key_End);
    Type(u"s and more");
    Key(Qt::Key_Escape);
    EXPECT_EQ(u"term", Tagged());
}

TEST_F(UEditCtrlTest, ApplyLinkSplitsTheSelectedPartIntoALinkRun)
{
    Load(u"<B>see pressure valve</B> here");
    Click(2, 5);
    Key(Qt::Key_Right, Qt::NoModifier, 4);
    Key(Qt::Key_Right, Qt::ShiftModifier, 8);
    // The selection covers "pressure", 8 characters from offset 4. The run is split in three: the
    // outer parts keep their bold, while the link run loses it.
    edit.ApplyLink(u"12:1");
    EXPECT_EQ(u"<B>see </B><A=12:1>pressure</A><B> valve</B> here", Tagged());
}

} // namespace
