// Data sources on the clipboard and read back as data objects, and a drag
// run by the framework's loop from one window onto another's drop target.
#include "ui_environment.h"

#include "afxui/afxole.h"
#include "win/system.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The handle comes back unlocked, and nothing in this helper frees it. The size is the caller's to
// count: "plain" goes in with 6, its five letters and the closing null.
HGLOBAL Block(const void* bytes, size_t n)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), bytes, n);
    GlobalUnlock(h);
    return h;
}

// Uses the handle up: the bytes are copied out before the block is freed, so a handle can be read
// this way once. The length comes from GlobalSize, not from a search for a null, so nulls stay in
// the result and the expected strings need an explicit length.
std::string Text(HGLOBAL h)
{
    std::string s(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return s;
}

class TargetView : public CView {
public:
    std::string dropped;
    // Counts the drags that went off without a drop; a drag that ends in OnDrop is expected to add
    // nothing.
    int left = 0;
    void OnDraw(CDC*) override {}
    DROPEFFECT OnDragOver(COleDataObject* pData, DWORD, CPoint) override
    {
        // Answers with copy alone, though the source allows copy and move, so the effect
        // DoDragDrop returns shows that the target's choice counted.
        return pData->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragEnter(COleDataObject* pData, DWORD keys, CPoint pt) override { return OnDragOver(pData, keys, pt); }
    void OnDragLeave() override { left++; }
    BOOL OnDrop(COleDataObject* pData, DROPEFFECT, CPoint) override
    {
        dropped = Text(pData->GetGlobalData(CF_TEXT));
        return TRUE;
    }
};

TEST(OleDataTransfer, ASourceGoesOnTheClipboardWholeAndStaysTheCallers)
{
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, Block("plain", 6));
    const UINT custom = RegisterClipboardFormat("K63 Test Format");
    source.CacheGlobalData((CLIPFORMAT)custom, Block("\x01\x02\x03", 3));
    source.SetClipboard();
    EXPECT_TRUE(source.HasFormat(CF_TEXT)); // still the caller's

    COleDataObject data;
    data.AttachClipboard();
    EXPECT_TRUE(data.IsDataAvailable((CLIPFORMAT)custom));
    EXPECT_TRUE(data.IsDataAvailable(CF_UNICODETEXT)); // text in every form
    EXPECT_EQ(std::string("\x01\x02\x03", 3), Text(data.GetGlobalData((CLIPFORMAT)custom)));
    EXPECT_EQ(std::string("plain\0", 6), Text(data.GetGlobalData(CF_TEXT)));
    // The same data object now reads straight from the source, without the clipboard between, so
    // the text forms the clipboard added are gone.
    data.Attach(&source);
    EXPECT_FALSE(data.IsDataAvailable(CF_UNICODETEXT)); // a source offers only what it holds
    EXPECT_EQ(NULL, data.GetGlobalData(CF_UNICODETEXT));
}

TEST(OleDataTransfer, TheDragLoopDropsOnTheTargetUnderTheMouseAndEscapeCancels)
{
    // As usual in MFC, a frame and a view delete themselves once their windows are destroyed. Both
    // therefore come from new, and neither pointer may be used after the DestroyWindow at the end.
    CFrameWnd* frame = new CFrameWnd;
    frame->Create(NULL, "Drag", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 200));
    auto* target = new TargetView;
    CCreateContext context;
    // The view takes the right half of the frame, from x 210 on, so the press at (20, 20) starts
    // the drag outside the target.
    target->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(210, 0, 410, 160), frame, AFX_IDW_PANE_FIRST, &context);
    COleDropTarget registration;
    ASSERT_TRUE(registration.Register(target));
    frame->ShowWindow(SW_SHOW);
    uitest::ProcessEvents(0);
    QWidget* frameWidget = uitest::Widget(frame->m_hWnd);
    QWidget* targetWidget = uitest::Widget(target->m_hWnd);

    auto drag = [&](bool escape) {
        COleDataSource source;
        source.CacheGlobalData(CF_TEXT, Block("dragged", 8));
        // The button goes down in the frame, as a press would start a drag.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(frameWidget->mapToGlobal(QPoint(20, 20))),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frameWidget, &press);
        // Queued before DoDragDrop, which blocks in its own loop until the drag ends; the timer
        // then fires inside that loop and plays the mouse.
        QTimer::singleShot(0, [=] {
            const QPoint at(50, 50);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(targetWidget->mapToGlobal(at)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(targetWidget, &move);
            // Escape follows the move, so the target has been entered by then and must be told of
            // the leave. The release is still sent and must drop nothing.
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(targetWidget, &key);
            }
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(targetWidget->mapToGlobal(at)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(targetWidget, &up);
        });
        return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    };
    EXPECT_EQ(DROPEFFECT_COPY, drag(false));
    EXPECT_EQ(std::string("dragged\0", 8), target->dropped);

    target->dropped.clear();
    EXPECT_EQ(DROPEFFECT_NONE, drag(true));
    EXPECT_EQ("", target->dropped);
    // The cancelled drag alone accounts for this: the first one ended in a drop.
    EXPECT_EQ(1, target->left);

    // A revoked window hears of no drag.
    registration.Revoke();
    EXPECT_EQ(DROPEFFECT_NONE, drag(false));
    EXPECT_EQ("", target->dropped);
    frame->DestroyWindow();
}

} // namespace
