// Input-method composition in the translation view: an input method that
// composes at the caret writes into the segment, one that keeps its own
// composition window gets it placed at the caret and has its result typed,
// and a switch of the input language changes the mode for the next
// composition.
#include "tran_fixture.h"

#include "imm/imm.h"
#include "ui_environment.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const DWORD AT_CARET = IME_PROP_AT_CARET | IME_PROP_UNICODE;

struct Doc {
    TranViewFixture f{380, 200, "Noto Sans CJK JP"};
    POSITION item;
    Doc()
    {
        f.Add(1, u"Source sentence", false);
        item = f.Add(1, u"abc def", true);
        f.Open();
        f.PlaceCaret(item, 3);
        f.m_doc->ClearUndoBuffer();
    }
    ~Doc() { SwitchInputMethod(AT_CARET); }
    CTranView* v() { return f.m_pTran; }

    // The user switches to an input method with these properties.
    void SwitchInputMethod(DWORD property)
    {
        ImmSetLayoutProperty(::GetKeyboardLayout(0), property);
        v()->SendMessage(WM_INPUTLANGCHANGE, 0, 0);
    }
    // A preedit, the target clause marked when `converting`, and a commit.
    void Send(const std::u16string& preedit, bool converting, const std::u16string& commit = u"")
    {
        QList<QInputMethodEvent::Attribute> attrs;
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        if (converting)
            format.setBackground(Qt::darkBlue);
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, (int)preedit.size(), format);
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, converting ? 0 : (int)preedit.size(), 1, QVariant());
        QInputMethodEvent event(QString::fromStdU16String(preedit), attrs);
        event.setCommitString(QString::fromStdU16String(commit));
        QApplication::sendEvent(uitest::Widget(v()->m_hWnd), &event);
        f.Paint();
    }
    POINT CompositionWindow()
    {
        COMPOSITIONFORM form{};
        HIMC hIMC = ImmGetContext(v()->m_hWnd);
        EXPECT_TRUE(ImmGetCompositionWindow(hIMC, &form));
        ImmReleaseContext(v()->m_hWnd, hIMC);
        return form.ptCurrentPos;
    }
    POINT Caret()
    {
        POINT caret{};
        ::GetCaretPos(&caret);
        return caret;
    }
};

std::u16string Repeat(char16_t ch, int n)
{
    return std::u16string((size_t)n, ch);
}

TEST(TranViewInputMethod, AnAtCaretInputMethodComposesInTheSegmentAndOneUndoTakesItBack)
{
    Doc d;
    ASSERT_TRUE(d.v()->IsIMEInPlace());
    d.Send(u"\u306B\u307B\u3093", false);
    EXPECT_EQ(u"abc\u306B\u307B\u3093 def", d.f.TranText(1));
    EXPECT_EQ(6, d.v()->m_nCaretOffset);
    d.Send(u"\u65E5\u672C", true);
    EXPECT_EQ(u"abc\u65E5\u672C def", d.f.TranText(1));
    EXPECT_TRUE(d.v()->m_bCaretHidden);
    EXPECT_EQ(1, d.v()->m_arrIMEFormat.GetAt(3));
    d.f.Save("tranview_ime_converting");

    // A result far longer than an input method's usual read arrives whole.
    const std::u16string result = Repeat(u'\u8A9E', 300);
    d.Send(u"", false, result);
    EXPECT_EQ(u"abc" + result + u" def", d.f.TranText(1));
    EXPECT_EQ(d.v()->IMEGetStart(), d.v()->IMEGetEnd());
    EXPECT_FALSE(d.v()->m_bCaretHidden);

    ASSERT_TRUE(d.f.m_doc->CanUndo());
    d.f.m_doc->Undo();
    EXPECT_EQ(u"abc def", d.f.TranText(1));
}

TEST(TranViewInputMethod, AWindowInputMethodComposesAtTheCaretAndItsLongResultIsTypedWhole)
{
    Doc d;
    d.SwitchInputMethod(IME_PROP_UNICODE);
    EXPECT_FALSE(d.v()->IsIMEInPlace());
    EXPECT_EQ(CSourceView::GetLocaleCodePage(), d.v()->GetKeyboardCodePage());

    // The composition stays in the input method's window, which stands at
    // the caret and follows it.
    d.Send(u"\u306B\u307B", false);
    EXPECT_EQ(u"abc def", d.f.TranText(1));
    EXPECT_EQ(d.Caret().x, d.CompositionWindow().x);
    d.f.PlaceCaret(d.item, 6);
    EXPECT_EQ(d.Caret().x, d.CompositionWindow().x);
    EXPECT_EQ(d.Caret().y, d.CompositionWindow().y);

    const std::u16string result = Repeat(u'\u65E5', 300);
    d.Send(u"", false, result);
    EXPECT_EQ(u"abc de" + result + u"f", d.f.TranText(1));

    // Back on an at-caret input method the next composition is in place.
    d.SwitchInputMethod(AT_CARET);
    EXPECT_TRUE(d.v()->IsIMEInPlace());
    d.Send(u"\u304B", false);
    EXPECT_EQ(u"abc de" + result + u"\u304Bf", d.f.TranText(1));
}

TEST(TranViewInputMethod, ALockedSegmentRefusesTheComposition)
{
    Doc d;
    d.f.Record(1).m_nFlags |= 0x10000;
    d.Send(u"\u306B", false, u"");
    d.Send(u"", false, u"\u65E5");
    EXPECT_EQ(u"abc def", d.f.TranText(1));
    EXPECT_FALSE(d.f.m_doc->CanUndo());
}

} // namespace
