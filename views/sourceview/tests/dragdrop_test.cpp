// Dragging the selection out of a segment view with the mouse: what the
// drop target gets, which effects the source allows, the text a move takes
// away (one undo level), and a press that never became a drag.
#include "source_fixture.h"

#include "afxui/afxole.h"
#include "textcore/segdata.h"
#include "ui_environment.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window that takes dropped text: moved without Ctrl, copied with it.
class DropPane : public CTranPaneView {
public:
    std::u16string dropped;
    DROPEFFECT effect = DROPEFFECT_NONE;
    int entered = 0;

    DROPEFFECT OnDragEnter(COleDataObject* pData, DWORD keys, CPoint pt) override
    {
        entered++;
        CSourceView::OnDragEnter(pData, keys, pt);
        return OnDragOver(pData, keys, pt);
    }
    DROPEFFECT OnDragOver(COleDataObject* pData, DWORD keys, CPoint) override
    {
        if (!pData->IsDataAvailable(CF_UNICODETEXT))
            return DROPEFFECT_NONE;
        return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    BOOL OnDrop(COleDataObject* pData, DROPEFFECT dropEffect, CPoint) override
    {
        HGLOBAL h = pData->GetGlobalData(CF_UNICODETEXT);
        if (h == NULL)
            return FALSE;
        dropped = static_cast<const char16_t*>(GlobalLock(h));
        GlobalUnlock(h);
        GlobalFree(h);
        effect = dropEffect;
        return TRUE;
    }
};

struct Doc {
    SourceViewFixture f{300, 160, true};
    DropPane* pane = new DropPane;
    POSITION src, tran;
    Doc()
    {
        src = f.AddText(1, u"Source words here");
        f.AddText(2, u"More source");
        tran = f.AddText(1, u"Translated words here", true);
        f.AddText(2, u"More translation", true);
        f.Open();
        f.m_doc->EnableUndo(TRUE);
        f.m_pFrame->SetWindowPos(NULL, 0, 0, 3 * 300 + 16, 190, SWP_NOZORDER | SWP_NOMOVE);
        CCreateContext context;
        context.m_pCurrentDoc = f.m_doc.get();
        pane->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(608, 0, 908, 160), f.m_pFrame, AFX_IDW_PANE_FIRST + 2, &context);
        pane->OnInitialUpdate();
        f.Paint();
    }
    std::u16string TranText()
    {
        return reinterpret_cast<const char16_t*>((const WCHAR*)f.m_doc->m_TranSegList.GetAt(tran).m_strText);
    }
    // Presses inside the selection of `from` at `at` and lets go over the
    // drop pane (with Ctrl when copy is wanted).
    void DragToPane(CSourceView* from, CPoint at, bool ctrl, CWnd* over = NULL)
    {
        QWidget* source = uitest::Widget(from->m_hWnd);
        QWidget* target = uitest::Widget((over != NULL ? over : pane)->m_hWnd);
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint local(60, 40);
        QTimer::singleShot(0, [=] {
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::NoButton,
                             Qt::LeftButton, mods);
            QApplication::sendEvent(target, &move);
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(local), QPointF(target->mapToGlobal(local)),
                           Qt::LeftButton, Qt::NoButton, mods);
            QApplication::sendEvent(target, &up);
        });
        const QPoint press(at.x, at.y);
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), QPointF(source->mapToGlobal(press)), Qt::LeftButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(source, &down);
        f.Paint();
    }
    CPoint At(CSourceView* v, POSITION pos, int offset)
    {
        const CPoint pt = v->GetTextPos(pos, offset, 0);
        return CPoint(pt.x + 1, pt.y + v->m_nLineHeight / 2);
    }
};

TEST(SourceViewDragDrop, TheSourceViewOffersItsSelectionForCopyingOnly)
{
    Doc d;
    CSourceView* v = d.f.m_pSource;
    v->SetSelection(d.src, d.src, 7, 12);
    d.DragToPane(v, d.At(v, d.src, 9), false); // a move is refused
    EXPECT_EQ(1, d.pane->entered);
    EXPECT_EQ(u"", d.pane->dropped);

    v->SetSelection(d.src, d.src, 7, 12);
    d.DragToPane(v, d.At(v, d.src, 9), true);
    EXPECT_EQ(u"words", d.pane->dropped);
    EXPECT_EQ(DROPEFFECT_COPY, d.pane->effect);
    EXPECT_FALSE(v->m_bDragSource);
    EXPECT_EQ(u"Source words here",
              std::u16string(reinterpret_cast<const char16_t*>((const WCHAR*)d.f.m_doc->m_SourceSegList.GetAt(d.src).m_strText)));

    // Let go over the source view itself: it takes no drop, and the
    // selection and the caret (at the press) are as they were when the
    // drag began, whatever the passing drag did to them.
    d.pane->dropped.clear();
    v->SetSelection(d.src, d.src, 7, 12);
    d.DragToPane(v, d.At(v, d.src, 9), true, v);
    EXPECT_TRUE(v->m_bDragVisited);
    EXPECT_EQ(u"", d.pane->dropped);
    EXPECT_EQ(d.src, v->m_posSelStart);
    EXPECT_EQ(7, v->m_nSelStart);
    EXPECT_EQ(12, v->m_nSelEnd);
    EXPECT_EQ(9, v->m_nCaretOffset);
}

TEST(SourceViewDragDrop, MovingOutOfTheTranslationTakesTheTextAwayAsOneUndoLevel)
{
    Doc d;
    CSourceView* v = d.f.m_pTran;
    CSegData confirmed = d.f.m_doc->m_SegDataArr.GetAt(1);
    confirmed.m_nFlags |= 0x10;
    d.f.m_doc->EnableUndo(FALSE); // the segment was confirmed before
    d.f.m_doc->m_SegDataArr.SetAt(1, confirmed);
    d.f.m_doc->EnableUndo(TRUE);
    v->SetSelection(d.tran, d.tran, 10, 16);
    d.DragToPane(v, d.At(v, d.tran, 12), false);
    EXPECT_EQ(u" words", d.pane->dropped);
    EXPECT_EQ(DROPEFFECT_MOVE, d.pane->effect);
    EXPECT_EQ(u"Translated here", d.TranText());
    EXPECT_TRUE(v->IsSelectionEmpty());
    EXPECT_EQ(0x40, d.f.m_doc->m_SegDataArr.GetAt(1).m_nFlags & 0x50); // edited, no longer confirmed
    d.f.m_doc->Undo();
    EXPECT_EQ(u"Translated words here", d.TranText());
    EXPECT_EQ(0x10, d.f.m_doc->m_SegDataArr.GetAt(1).m_nFlags & 0x50);
    EXPECT_FALSE(d.f.m_doc->CanUndo());

    // A locked segment is copied, never moved.
    CSegData data = d.f.m_doc->m_SegDataArr.GetAt(1);
    data.m_nFlags |= 0x10000;
    d.f.m_doc->m_SegDataArr.SetAt(1, data);
    d.pane->dropped.clear();
    v->SetSelection(d.tran, d.tran, 10, 16);
    d.DragToPane(v, d.At(v, d.tran, 12), false);
    EXPECT_EQ(u"", d.pane->dropped);
    EXPECT_EQ(u"Translated words here", d.TranText());
}

TEST(SourceViewDragDrop, TextDraggedFromAnotherProgramReachesTheDropTarget)
{
    Doc d;
    QWidget* target = uitest::Widget(d.pane->m_hWnd);
    QMimeData mime;
    mime.setText(QString::fromUtf16(u"from elsewhere \u00E9"));
    QDragEnterEvent enter(QPoint(40, 30), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(Qt::CopyAction, enter.dropAction());
    QDropEvent drop(QPointF(40, 30), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(u"from elsewhere \u00E9", d.pane->dropped);
    EXPECT_EQ(DROPEFFECT_COPY, d.pane->effect);

    // The source view takes nothing from anybody, but notes the visit.
    QDragEnterEvent over(QPoint(80, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(uitest::Widget(d.f.m_pSource->m_hWnd), &over);
    EXPECT_FALSE(over.isAccepted());
    EXPECT_TRUE(d.f.m_pSource->m_bDragVisited);
    EXPECT_TRUE(d.f.m_pSource->m_bDragInside);
}

TEST(SourceViewDragDrop, APressInsideTheSelectionThatNeverMovesIsAClick)
{
    Doc d;
    CSourceView* v = d.f.m_pSource;
    v->SetSelection(d.src, d.src, 7, 12);
    const CPoint at = d.At(v, d.src, 9);
    // The button is already up when the drag would start.
    v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(d.src, v->m_posCaret);
    EXPECT_EQ(9, v->m_nCaretOffset);
    EXPECT_EQ(nullptr, v->m_posSelEnd);
    EXPECT_FALSE(v->m_bMouseSelect);
    EXPECT_EQ(0, d.pane->entered);
}

} // namespace
