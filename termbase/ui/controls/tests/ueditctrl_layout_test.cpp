// The edit control after each edit: it rebuilds only the lines an edit can
// change and ends up laid out as a fresh layout would be, it is always as
// tall as its text and tells its host, it prompts when empty, and it
// composes input-method text at the caret.
#include "termbase/ui/ueditctrl.h"

#include "imm/imm.h"
#include "ui_environment.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCharFormat>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Edits text in a CUEditCtrl through Qt key, mouse and input-method events, then checks its lines,
// height, prompts and composition state. The usual path is Load, which replaces the text and lays
// it out, then Focus and CaretToEnd, then Type, Key or Compose; afterwards Tagged and the
// renderer's lines are read. Host is the parent window and records the height notices and picker
// calls it receives. Input-method properties belong to the keyboard layout and not to a window, so
// SetUp and TearDown both put them back to composing at the caret.
constexpr long kEnglish = 0x0409;
// Width of the window, of the control's layout and of the fresh layout it is compared with. Line
// breaks can only be compared while all three agree.
constexpr int kWidth = 200;

std::u16string U(const CUString& s)
{
    return std::u16string(static_cast<const WCHAR*>(s), s.GetLength());
}

// Where each line starts: (run index, character) pairs.
std::vector<std::pair<int, int>> LineStarts(const CUniscribeText& text)
{
    std::vector<std::pair<int, int>> starts;
    for (const auto& line : text.GetLines()) {
        // List positions belong to one text object and cannot be compared with those of another,
        // so the line's run is turned into its index by counting from the head.
        int run = 0;
        for (POSITION pos = text.GetRuns().GetHeadPosition(); pos != nullptr && pos != line->m_RunPos; run++)
            text.GetRuns().GetNext(pos);
        starts.emplace_back(run, line->m_CharStart);
    }
    return starts;
}

// Height notices are checked only in the wrapping test, which registers the host through
// SetNotifyTarget. The pick list test registers nothing: there the host is simply the parent given
// to Create.
class Host : public CWnd, public IUEditHeightListener, public IUEditValuePicker {
public:
    BOOL CreatePopup()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Edit layout host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320,
            220, nullptr, nullptr);
    }
    void OnEditHeightChanged(CUEditCtrl*, DWORD cookie, int newHeight, int delta) override
    {
        changes.push_back({cookie, newHeight, delta});
    }
    void PickValues() override { picks++; }

    struct Change {
        DWORD cookie;
        int height;
        int delta;
    };
    // One entry for each notice, in order of arrival, so the size also tells how many times the
    // host was told.
    std::vector<Change> changes;
    int picks = 0;
};

class UEditLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the control exists. A test that changes the property later has to send
        // WM_INPUTLANGCHANGE to the living control as well.
        ImmSetLayoutProperty(::GetKeyboardLayout(0), IME_PROP_AT_CARET | IME_PROP_UNICODE);
        ASSERT_TRUE(host.CreatePopup());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 10 + kWidth, 150}, &host, 1012));
        uitest::ProcessEvents(20);
    }
    void TearDown() override
    {
        edit.DestroyWindow();
        host.DestroyWindow();
        ImmSetLayoutProperty(::GetKeyboardLayout(0), IME_PROP_AT_CARET | IME_PROP_UNICODE);
    }
    // The order matters: the code page affects line breaking and direction, so it is set before
    // the layout, and the positions are reset last, when the new runs and lines are there to refer
    // to.
    void Load(const char16_t* tagged, int codePage = 1252)
    {
        edit.SetText(tagged, kEnglish);
        edit.SetCodePage(codePage, 0);
        edit.LayoutToWidth(kWidth);
        edit.ResetPositions();
    }
    QWidget* Widget() { return uitest::Widget(edit.m_hWnd); }
    void Focus()
    {
        edit.SetFocus();
        uitest::ProcessEvents(10);
    }
    // The caret after the last character, as Ctrl+End puts it.
    void CaretToEnd()
    {
        // Puts the caret at a known point in the first line, so that Ctrl+End starts from a valid
        // place.
        edit.PlaceCaretAt(1, 2, TRUE);
        QTest::keyClick(Widget(), Qt::Key_End, Qt::ControlModifier);
        uitest::ProcessEvents(5);
    }
    void Key(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; i++)
            QTest::keyClick(Widget(), key);
        uitest::ProcessEvents(5);
    }
    // Each UTF-16 unit travels as the text of its own key press, with no key code to go by. A
    // character outside the basic plane would arrive as two halves.
    void Type(const char16_t* text)
    {
        for (const QChar ch : QString::fromUtf16(text)) {
            QTest::sendKeyEvent(QTest::Press, Widget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, Widget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        uitest::ProcessEvents(10);
    }
    // A preedit (its first `target` units the target clause) and a commit.
    void Compose(const std::u16string& preedit, int target, const std::u16string& commit = u"")
    {
        // The attributes imitate the clauses of an input method: a dotted underline over the whole
        // preedit stands for raw input, and a background over the first target units marks the
        // clause being converted. With a target of 0 there is only raw input.
        QList<QInputMethodEvent::Attribute> attrs;
        QTextCharFormat input;
        input.setUnderlineStyle(QTextCharFormat::DotLine);
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, (int)preedit.size(), input);
        if (target > 0) {
            QTextCharFormat selected;
            selected.setBackground(Qt::darkBlue);
            attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, target, selected);
        }
        // The start places the cursor behind the last preedit character; a length other than 0
        // makes it visible.
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, (int)preedit.size(), 1, QVariant());
        QInputMethodEvent event(QString::fromStdU16String(preedit), attrs);
        // An event with an empty preedit and a commit string ends the composition and delivers its
        // result; with the default empty commit only the preedit changes.
        event.setCommitString(QString::fromStdU16String(commit));
        QApplication::sendEvent(Widget(), &event);
        uitest::ProcessEvents(10);
    }
    int WindowHeight()
    {
        RECT client{};
        // A client rectangle starts at 0, 0, so its bottom is the height.
        edit.GetClientRect(&client);
        return client.bottom;
    }
    std::u16string Tagged() { return U(edit.GetTaggedText(kEnglish)); }
    // Laid out afresh, the same text breaks where the control's lines do.
    void ExpectSameAsFreshLayout()
    {
        // Built from the tagged text with the settings Load uses by default. The code page is
        // fixed at 1252, so this check only suits texts loaded with that one.
        CUniscribeText fresh;
        fresh.SetCodePage(1252, 0);
        fresh.SetText(edit.GetTaggedText(kEnglish), kEnglish);
        fresh.SetRect(RECT{0, 0, kWidth, 0});
        CDC* pDC = edit.GetDC();
        fresh.Layout(pDC);
        edit.ReleaseDC(pDC);
        EXPECT_EQ(LineStarts(fresh), LineStarts(*edit.GetRenderer())) << std::string(Tagged().begin(), Tagged().end());
    }

    Host host;
    CUEditCtrl edit;
};

TEST_F(UEditLayoutTest, WrappingGrowsTheControlByOneLineAndDeletingShrinksItBack)
{
    edit.SetNotifyTarget(&host);
    Load(u"one two three");
    Focus();
    CaretToEnd();
    const int lineHeight = edit.GetRenderer()->GetLineHeight();
    const size_t lines = edit.GetRenderer()->GetLines().size();
    ASSERT_EQ(1u, lines);
    int typed = 0;
    // The limit of 60 words ends the loop if the text never wraps, and the assertion after it then
    // reports the failure.
    while (edit.GetRenderer()->GetLines().size() == 1 && typed < 60) {
        Type(u" word");
        typed++;
    }
    ASSERT_EQ(2u, edit.GetRenderer()->GetLines().size());
    // Loading the text and typing the words that still fit raise no notice, so the single entry
    // belongs to the wrap.
    ASSERT_EQ(1u, host.changes.size());
    EXPECT_EQ(lineHeight, host.changes[0].delta);
    EXPECT_EQ(2 * lineHeight, host.changes[0].height);
    EXPECT_EQ(2 * lineHeight, WindowHeight());
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_wrapped");

    // Five key strokes take back one " word", a blank and four letters: the word that caused the
    // wrap.
    Key(Qt::Key_Backspace, 5);
    ASSERT_EQ(1u, edit.GetRenderer()->GetLines().size());
    ASSERT_EQ(2u, host.changes.size());
    EXPECT_EQ(-lineHeight, host.changes[1].delta);
    EXPECT_EQ(lineHeight, WindowHeight());
}

TEST_F(UEditLayoutTest, EditsRebuildFromTheFirstChangedLineAndMatchAFreshLayout)
{
    Load(u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau");
    Focus();
    ASSERT_GE(edit.GetRenderer()->GetLines().size(), 3u);
    // Kept only to compare addresses. A line that is rebuilt gets new items, so the same address
    // after the edit shows that the first line was left alone.
    const CScriptItem* firstLineItem = edit.GetRenderer()->GetLines()[0]->m_Items[0].get();

    // Typing at the very end leaves the first line's shaped items alone.
    CaretToEnd();
    Type(u" upsilon phi");
    EXPECT_EQ(firstLineItem, edit.GetRenderer()->GetLines()[0]->m_Items[0].get());
    ExpectSameAsFreshLayout();

    // Deleting the first word of the second line lets later words move up.
    const auto starts = LineStarts(*edit.GetRenderer());
    // The height comes from the second line's own rectangle, so the caret lands in that line
    // whatever the font's line height is.
    edit.PlaceCaretAt(1, edit.GetRenderer()->GetLines()[1]->m_Rect.top + 2, TRUE);
    Key(Qt::Key_Home);
    QTest::keyClick(Widget(), Qt::Key_Delete, Qt::ControlModifier);
    uitest::ProcessEvents(5);
    ExpectSameAsFreshLayout();

    // Words typed in the first line push the rest down.
    QTest::keyClick(Widget(), Qt::Key_Home, Qt::ControlModifier);
    uitest::ProcessEvents(5);
    Type(u"prefix words ");
    ExpectSameAsFreshLayout();
    // Makes sure the edits did move line starts; otherwise the comparisons with a fresh layout
    // could agree without having tested anything.
    EXPECT_NE(starts, LineStarts(*edit.GetRenderer()));
}

TEST_F(UEditLayoutTest, AnEmptyControlPromptsByFocusAndKind)
{
    struct Case {
        const char* name;
        BOOL editable;
        bool focused;
        int codePage;
    };
    const Case cases[] = {
        {"tbcontrols_edit_prompt_value", TRUE, true, 1252},
        {"tbcontrols_edit_prompt_attribute", FALSE, true, 1252},
        {"tbcontrols_edit_prompt_unfocused", TRUE, false, 1252},
        {"tbcontrols_edit_prompt_rtl", TRUE, true, 1255},
    };
    // Filled in the order of the cases. The prompt's text cannot be read from pixels, so the width
    // of its ink tells one prompt from another.
    std::vector<int> inkWidths;
    for (const Case& c : cases) {
        edit.SetEditable(c.editable);
        Load(u"", c.codePage);
        if (c.focused)
            Focus();
        else
            host.SetFocus();
        edit.Invalidate();
        uitest::ProcessEvents(20);
        uitest::SaveScreenshot(edit.m_hWnd, c.name);
        const QImage image = Widget()->grab().toImage();
        // Starting with left at the image width and right at -1 makes the first dark pixel set
        // both. If there is none, right stays negative and the assertion below stops the test
        // before a width is stored.
        int left = image.width();
        int right = -1;
        for (int y = 0; y < 14 && y < image.height(); y++)
            for (int x = 0; x < image.width(); x++)
                if (qGray(image.pixel(x, y)) < 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << c.name;
        inkWidths.push_back(right - left);
        if (c.codePage == 1255)
            EXPECT_GT(right, kWidth - 6) << "a right-to-left prompt ends at the right edge";
        else
            EXPECT_LT(left, 4) << c.name << " " << left;
    }
    // Three different texts: field value, attribute values, click to edit.
    EXPECT_NE(inkWidths[0], inkWidths[1]);
    EXPECT_NE(inkWidths[0], inkWidths[2]);
}

TEST_F(UEditLayoutTest, ACompositionShowsInTheTextAndItsResultStaysAsPlainCharacters)
{
    Load(u"<B>ab</B>");
    edit.GetRenderer()->SetFaceName("Noto Sans CJK JP");
    // Load has already laid the text out in the former face, so the layout is made again for the
    // new one.
    edit.LayoutToWidth(kWidth);
    Focus();
    CaretToEnd();
    Compose(u"\u306B\u307B\u3093", 0);
    EXPECT_EQ(u"<B>ab\u306B\u307B\u3093</B>", Tagged());
    EXPECT_TRUE(edit.IsComposing());
    // "ab" takes offsets 0 and 1, so offset 2 is the first composed character.
    EXPECT_EQ(4, edit.GetCompositionMark(2)); // input, not yet converted
    EXPECT_FALSE(edit.IsCaretHidden());

    // A new preedit takes the place of the previous one: the three kana leave the text as the two
    // kanji come in.
    Compose(u"\u65E5\u672C", 2);
    EXPECT_EQ(u"<B>ab\u65E5\u672C</B>", Tagged());
    EXPECT_EQ(1, edit.GetCompositionMark(2)); // the target clause, inverted
    EXPECT_TRUE(edit.IsCaretHidden());
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_composing");
    Compose(u"\u65E5\u672C\u8A9E", 1);
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_composing_clauses");

    Compose(u"", 0, u"\u65E5\u672C");
    EXPECT_EQ(u"<B>ab\u65E5\u672C</B>", Tagged());
    uitest::SaveScreenshot(host.m_hWnd, "tbcontrols_edit_composed");
    EXPECT_FALSE(edit.IsComposing());
    EXPECT_FALSE(edit.IsCaretHidden());
    // Two letters and two committed characters: 2 + 2 = 4, right after the result.
    EXPECT_EQ(4, edit.GetCaret().offset);
}

TEST_F(UEditLayoutTest, AClickKeepsTheComposedCharactersAndClosingTheInputMethodRemovesThem)
{
    Load(u"text");
    Focus();
    CaretToEnd();
    Compose(u"\u304B\u306A", 0);
    QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 4));
    uitest::ProcessEvents(10);
    EXPECT_EQ(u"text\u304B\u306A", Tagged());
    EXPECT_FALSE(edit.IsComposing());
    HIMC hIMC = ImmGetContext(edit.m_hWnd);
    // The click has closed the input method as well as ending the composition, so it is opened
    // again before the next one.
    EXPECT_FALSE(ImmGetOpenStatus(hIMC));

    ImmSetOpenStatus(hIMC, TRUE);
    CaretToEnd();
    Compose(u"\u3055", 0);
    EXPECT_EQ(u"text\u304B\u306A\u3055", Tagged());
    // Closing while a composition is running takes out only that composition's character; the two
    // that the click turned into ordinary text stay.
    ImmSetOpenStatus(hIMC, FALSE);
    uitest::ProcessEvents(10);
    EXPECT_EQ(u"text\u304B\u306A", Tagged());
    ImmReleaseContext(edit.m_hWnd, hIMC);
}

// Fault pinned: switching the input method off or on deleted the selected text.
TEST_F(UEditLayoutTest, SwitchingTheInputMethodOffAndOnKeepsTheSelection)
{
    Load(u"keep this");
    Focus();
    // No composition is running, so switching has nothing to remove. With everything selected, a
    // deletion would show as an empty text.
    edit.SelectAll();
    HIMC hIMC = ImmGetContext(edit.m_hWnd);
    ImmSetOpenStatus(hIMC, FALSE);
    ImmSetOpenStatus(hIMC, TRUE);
    ImmReleaseContext(edit.m_hWnd, hIMC);
    EXPECT_EQ(u"keep this", Tagged());
}

TEST_F(UEditLayoutTest, OtherInputMethodsKeepTheirWindowAtTheCaret)
{
    Load(u"abc");
    Focus();
    // The new value replaces the whole property, so the at-caret flag is gone. The preedit is then
    // left to the input method's own window, and the text must stay "abc".
    ImmSetLayoutProperty(::GetKeyboardLayout(0), IME_PROP_SPECIAL_UI | IME_PROP_UNICODE);
    edit.SendMessage(WM_INPUTLANGCHANGE, 0, 0);
    CaretToEnd();
    Compose(u"\u306B", 0);
    EXPECT_EQ(u"abc", Tagged());
    // A layout that is neither at the caret nor special has its window moved.
    ImmSetLayoutProperty(::GetKeyboardLayout(0), IME_PROP_UNICODE);
    edit.SendMessage(WM_INPUTLANGCHANGE, 0, 0);
    Key(Qt::Key_Home);
    COMPOSITIONFORM form{};
    HIMC hIMC = ImmGetContext(edit.m_hWnd);
    ASSERT_TRUE(ImmGetCompositionWindow(hIMC, &form));
    ImmReleaseContext(edit.m_hWnd, hIMC);
    POINT caret{};
    ::GetCaretPos(&caret);
    // Both points are in client coordinates and can be compared directly. The Home key before this
    // moved the caret, and the window had to follow it.
    EXPECT_EQ(caret.x, form.ptCurrentPos.x);
    EXPECT_EQ(caret.y, form.ptCurrentPos.y);
}

TEST_F(UEditLayoutTest, APickListFieldHandsCompositionsToThePickerAndLongResultsAreCut)
{
    Load(u"Law");
    edit.SetEditable(FALSE);
    Focus();
    CaretToEnd();
    Compose(u"", 0, u"\u6CD5");
    // The committed character opens the picker and is itself dropped, as the unchanged "Law"
    // shows.
    EXPECT_EQ(1, host.picks);
    EXPECT_EQ(u"Law", Tagged());

    edit.SetEditable(TRUE);
    CaretToEnd();
    Compose(u"", 0, std::u16string(300, u'\u8A9E'));
    // The limit of 128 applies to the result and not to the field, which ends up with 3 + 128 =
    // 131 characters.
    EXPECT_EQ(u"Law" + std::u16string(128, u'\u8A9E'), Tagged());
}

} // namespace
