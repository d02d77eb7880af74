// Input-method composition typed into an editable segment view: the
// composition lives in the text with its conversion states, a commit is
// one undo level, and a cancel or closing the input method leaves the text
// as it was.
#include "source_fixture.h"

#include "imm/imm.h"
#include "textcore/segdata.h"
#include "ui_environment.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QTextCharFormat>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

enum class Clause { Input, Converted, Target };

struct Part {
    std::u16string text;
    Clause kind;
};

struct Doc {
    SourceViewFixture f{380, 200, true, "Noto Sans CJK JP"};
    POSITION item;
    Doc()
    {
        f.AddText(1, u"Source sentence");
        f.AddText(1, u"abc def", true);
        f.Open();
        f.m_doc->EnableUndo(TRUE);
        v()->m_bIMEInView = TRUE;
        item = f.m_doc->m_TranSegList.GetHeadPosition();
        v()->SetFocus();
        v()->m_posCaret = item;
        v()->m_nCaretOffset = 3;
        v()->OnSetCaret(0);
        f.Paint();
    }
    CSourceView* v() { return f.m_pTran; }
    QWidget* Widget() { return uitest::Widget(v()->m_hWnd); }
    std::u16string Text() { return reinterpret_cast<const char16_t*>((const WCHAR*)f.m_doc->m_TranSegList.GetAt(item).m_strText); }

    // A preedit made of clauses, with the cursor at `cursor`, and a commit.
    void Send(const std::vector<Part>& parts, int cursor, const std::u16string& commit = u"")
    {
        QList<QInputMethodEvent::Attribute> attrs;
        QString preedit;
        for (const Part& p : parts) {
            QTextCharFormat format;
            if (p.kind == Clause::Input)
                format.setUnderlineStyle(QTextCharFormat::DotLine);
            else
                format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            if (p.kind == Clause::Target)
                format.setBackground(Qt::darkBlue);
            const QString text = QString::fromStdU16String(p.text);
            attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, (int)preedit.size(), (int)text.size(), format);
            preedit += text;
        }
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursor, 1, QVariant());
        QInputMethodEvent event(preedit, attrs);
        event.setCommitString(QString::fromStdU16String(commit));
        QApplication::sendEvent(Widget(), &event);
        f.Paint();
    }
    std::vector<int> States(int from, int to)
    {
        std::vector<int> states;
        for (int i = from; i < to; i++)
            states.push_back(i < v()->m_arrIMEFormat.GetSize() ? v()->m_arrIMEFormat.GetAt(i) : -1);
        return states;
    }
};

TEST(SourceViewInputMethod, PreeditThenCommitOfJapaneseIsOneUndoLevel)
{
    Doc d;
    CSourceView* v = d.v();
    // The reading as it is typed: in the text, dotted, caret at its end.
    d.Send({{u"\u306B\u307B", Clause::Input}}, 2);
    d.Send({{u"\u306B\u307B\u3093", Clause::Input}}, 3);
    EXPECT_EQ(u"abc\u306B\u307B\u3093 def", d.Text());
    EXPECT_EQ(3, v->m_nIMEStart);
    EXPECT_EQ(6, v->m_nIMEEnd);
    EXPECT_EQ((std::vector<int>{4, 4, 4, 0}), d.States(3, 7));
    EXPECT_EQ(6, v->m_nCaretOffset);
    EXPECT_FALSE(v->m_bCaretHidden);
    d.f.Save("sourceview_ime_reading");

    // Converting: the target clause highlighted, the caret hidden and
    // placed where the input method's cursor is.
    d.Send({{u"\u65E5\u672C", Clause::Target}, {u"\u8A9E", Clause::Converted}}, 0);
    EXPECT_EQ(u"abc\u65E5\u672C\u8A9E def", d.Text());
    EXPECT_EQ((std::vector<int>{1, 1, 2, 0}), d.States(3, 7));
    EXPECT_TRUE(v->m_bCaretHidden);
    EXPECT_EQ(3, v->m_nCaretOffset);
    d.f.Save("sourceview_ime_converting");

    // The candidate list opens one line height and 4 pixels below the caret.
    HIMC hIMC = ImmGetContext(v->m_hWnd);
    CANDIDATEFORM form{};
    ASSERT_TRUE(ImmGetCandidateWindow(hIMC, 0, &form));
    EXPECT_EQ(v->m_ptCaret.y + v->m_nLineHeight + 4, form.ptCurrentPos.y);
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QApplication::sendEvent(d.Widget(), &query);
    EXPECT_EQ(form.ptCurrentPos.y, query.value(Qt::ImCursorRectangle).toRect().top());

    // Committing: plain text, no composition left.
    d.Send({}, 0, u"\u65E5\u672C\u8A9E");
    EXPECT_EQ(u"abc\u65E5\u672C\u8A9E def", d.Text());
    EXPECT_EQ(v->m_nIMEStart, v->m_nIMEEnd);
    EXPECT_EQ(0, v->m_arrIMEFormat.GetSize());
    EXPECT_EQ(6, v->m_nCaretOffset);
    EXPECT_FALSE(v->m_bCaretHidden);
    EXPECT_TRUE(d.f.m_doc->IsModified());

    // One undo takes the whole typing back.
    ASSERT_TRUE(d.f.m_doc->CanUndo());
    d.f.m_doc->Undo();
    EXPECT_EQ(u"abc def", d.Text());
    EXPECT_FALSE(d.f.m_doc->CanUndo());
}

TEST(SourceViewInputMethod, CancellingOrClosingTheInputMethodLeavesTheTextAsItWas)
{
    Doc d;
    CSourceView* v = d.v();
    d.Send({{u"\u306B\u307B", Clause::Input}}, 2);
    ASSERT_EQ(u"abc\u306B\u307B def", d.Text());
    d.Send({}, 0); // the input method took the preedit back
    EXPECT_EQ(u"abc def", d.Text());
    EXPECT_EQ(3, v->m_nCaretOffset);

    d.Send({{u"\u304B", Clause::Input}}, 1);
    ImmNotifyIME(ImmGetContext(v->m_hWnd), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    d.f.Paint();
    EXPECT_EQ(u"abc def", d.Text());

    d.Send({{u"\u3055\u304F\u3089", Clause::Input}}, 3);
    ImmSetOpenStatus(ImmGetContext(v->m_hWnd), FALSE);
    d.f.Paint();
    EXPECT_EQ(u"abc def", d.Text());
    EXPECT_EQ(v->m_nIMEStart, v->m_nIMEEnd);
    ImmSetOpenStatus(ImmGetContext(v->m_hWnd), TRUE);

    // Completing from the program commits what is composed.
    d.Send({{u"\u732B", Clause::Converted}}, 1);
    ImmNotifyIME(ImmGetContext(v->m_hWnd), NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    d.f.Paint();
    EXPECT_EQ(u"abc\u732B def", d.Text());
}

TEST(SourceViewInputMethod, MovingTheCaretAwayEndsTheCompositionAndKeepsItsText)
{
    Doc d;
    CSourceView* v = d.v();
    d.Send({{u"\u306B\u307B", Clause::Input}}, 2);
    v->m_nCaretOffset = 0;
    v->OnSetCaret(1);
    d.f.Paint();
    EXPECT_EQ(v->m_nIMEStart, v->m_nIMEEnd);
    EXPECT_EQ(0, v->m_arrIMEFormat.GetSize());
    EXPECT_EQ(0, ImmGetCompositionStringW(ImmGetContext(v->m_hWnd), GCS_COMPSTR, NULL, 0));
    EXPECT_EQ(u"abc\u306B\u307B def", d.Text());
    // The next composition goes where the caret is now.
    d.Send({}, 0, u"\u732B");
    EXPECT_EQ(u"\u732Babc\u306B\u307B def", d.Text());
}

TEST(SourceViewInputMethod, CompositionLongerThanAnOldFixedBufferGoesInWhole)
{
    Doc d;
    std::u16string reading;
    for (int i = 0; i < 300; i++)
        reading += (char16_t)(u'\u3042' + i % 80);
    d.Send({{reading, Clause::Input}}, (int)reading.size());
    EXPECT_EQ(u"abc" + reading + u" def", d.Text());
    EXPECT_EQ(3 + 300, d.v()->m_nIMEEnd);
    d.Send({}, 0, reading);
    EXPECT_EQ(u"abc" + reading + u" def", d.Text());
}

TEST(SourceViewInputMethod, ALockedSegmentTakesNoComposition)
{
    Doc d;
    CSegData data = d.f.m_doc->m_SegDataArr.GetAt(1);
    data.m_nFlags |= 0x10000;
    d.f.m_doc->m_SegDataArr.SetAt(1, data);
    d.Send({{u"\u306B", Clause::Input}}, 1);
    d.Send({}, 0, u"\u306B");
    EXPECT_EQ(u"abc def", d.Text());
    // The read-only source view leaves composition to the default handling.
    d.f.m_pSource->SendMessage(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_EQ(u"Source sentence",
              std::u16string(reinterpret_cast<const char16_t*>(
                  (const WCHAR*)d.f.m_doc->m_SourceSegList.GetHead().m_strText)));
}

} // namespace
