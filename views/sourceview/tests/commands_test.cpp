// The segment views' context menu and their small commands: copying the
// source segment into the translation, the debug word count and the
// overwrite indicator.
#include "source_fixture.h"

#include "sourceview_ids.h"
#include "textcore/segdata.h"
#include "ui_environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives the views' commands through real messages and update requests, then looks at the menu,
// the document or the message box that results. Menus run their own loop inside SendMessage, so a
// callback that records and closes the menu is registered before the message goes out. The copy
// command is sent to the source view but acts on the translation segment with the caret, and its
// permission is answered through the sink given to the document. The sink has to be in place
// before the command is asked for.
struct Enabled : CCmdUI {
    int state = -1;
    void Enable(BOOL bOn) override { state = bOn ? 1 : 0; }
};

// What the editor's document asks of its views.
struct Sink : ISegmentViewSink {
    // Not owned, and used without a check, so it has to be set before the document can ask.
    CSourceView* tran = NULL;
    int CanEditCurrent() override { return tran->CanEditCurrent(); }
};

class ResultPane : public CTranPaneView {
public:
    // This value is all that sets the pane apart from the ordinary translation pane, so the
    // missing menu follows from it.
    long GetViewType() override { return 64; }
};

// The window with the menu drawn where it opened.
void SaveWithMenu(HWND hFrame, QMenu* menu, const char* name)
{
    // The menu is a top-level window of its own and is not part of the frame's picture. It is
    // grabbed separately and painted at its screen position, converted to the frame's coordinates.
    QWidget* frame = uitest::Widget(hFrame);
    QPixmap shot = frame->grab();
    QPainter painter(&shot);
    painter.drawPixmap(menu->pos() - frame->mapToGlobal(QPoint(0, 0)), menu->grab());
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
}

TEST(SourceViewContextMenu, TheMenuKeyOpensTheEditMenuAtTheCaret)
{
    SourceViewFixture f(360, 160, false);
    const POSITION pos = f.AddText(1, u"Right-click for the menu");
    f.AddText(2, u"Second segment");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->SetFocus();
    v->SetSelection(pos, pos, 0, 5);
    v->m_posCaret = pos;
    v->m_nCaretOffset = 5;
    // The caret fields were set by hand; this call follows them before m_ptCaret is read for the
    // comparison below.
    v->OnSetCaret(0);
    f.Paint();

    QStringList items;
    QPoint shownAt;
    uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* w) {
        auto* menu = static_cast<QMenu*>(w);
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QString("-") : a->text());
        shownAt = menu->pos();
        SaveWithMenu(f.m_pFrame->m_hWnd, menu, "sourceview_context_menu");
        menu->close();
    });
    // (-1, -1) is how Windows marks a menu request from the keyboard. It is no mouse position, so
    // the view has to choose the place itself.
    v->SendMessage(WM_CONTEXTMENU, (WPARAM)v->m_hWnd, MAKELPARAM(-1, -1));
    ASSERT_EQ(6, items.size());
    EXPECT_EQ("Cu&t", items[0]);
    EXPECT_EQ("&Copy", items[1]);
    EXPECT_EQ("&Paste", items[2]);
    EXPECT_EQ("-", items[3]);
    EXPECT_EQ("&Split Segment", items[4]);
    EXPECT_EQ("&Join Segment", items[5]);
    CPoint caret = v->m_ptCaret;
    // m_ptCaret is in client coordinates while the menu reports its position on the screen.
    v->ClientToScreen(&caret);
    EXPECT_EQ(QPoint(caret.x, caret.y), shownAt);

    // From the keyboard: the menu key opens it there too (the window's
    // default handling turns the key into the menu request).
    shownAt = QPoint();
    uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* w) {
        shownAt = w->pos();
        static_cast<QMenu*>(w)->close();
    });
    v->SendMessage(WM_KEYDOWN, VK_APPS, 1);
    v->SendMessage(WM_KEYUP, VK_APPS, 1);
    EXPECT_EQ(QPoint(caret.x, caret.y), shownAt);
}

TEST(SourceViewContextMenu, AResultPaneShowsNoMenu)
{
    SourceViewFixture f(360, 160, false);
    f.AddText(1, u"Hit text");
    f.Open();
    ResultPane* pane = new ResultPane;
    CCreateContext context;
    context.m_pCurrentDoc = f.m_doc.get();
    pane->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 0, 200, 100), f.m_pFrame, AFX_IDW_PANE_FIRST + 3, &context);
    // A menu would hold this call in its loop; it comes straight back.
    pane->SendMessage(WM_CONTEXTMENU, (WPARAM)pane->m_hWnd, MAKELPARAM(-1, -1));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(w) != nullptr && w->isVisible());
}

TEST(SourceViewCommands, CopySourceToTranslationReplacesTheCaretSegmentAsOneUndoLevel)
{
    SourceViewFixture f(300, 160, true);
    f.AddText(1, u"Source one");
    f.AddText(2, u"Source two");
    f.AddText(1, u"Translation one", true);
    const POSITION tran2 = f.AddText(2, u"Translation two", true);
    f.Open();
    f.m_doc->EnableUndo(TRUE);
    Sink sink;
    sink.tran = f.m_pTran;
    f.m_doc->SetViewSink(&sink);
    // The caret in the translation picks the segment: with it in segment 2, "Source two" is what
    // gets copied.
    f.m_pTran->m_posCaret = tran2;
    f.m_pTran->m_nCaretOffset = 2;

    Enabled update;
    f.m_pSource->OnCmdMsg(ID_EDIT_COPY_SRC_TO_TRAN, CN_UPDATE_COMMAND_UI, &update, NULL);
    EXPECT_EQ(1, update.state);
    f.m_pSource->SendMessage(WM_COMMAND, ID_EDIT_COPY_SRC_TO_TRAN, 0);
    // Finds the first text item by segment number, because the copy replaces items and tran2 may
    // no longer be in the list. A segment without text gives an empty string.
    auto tranText = [&](int nSeg) {
        for (POSITION pos = f.m_doc->m_TranSegList.GetHeadPosition(); pos != NULL;) {
            const CSegment& s = f.m_doc->m_TranSegList.GetNext(pos);
            if (s.m_nSegNum == nSeg && (s.m_dwFlags & SEG_TEXT))
                return std::u16string(reinterpret_cast<const char16_t*>((const WCHAR*)s.m_strText));
        }
        return std::u16string();
    };
    EXPECT_EQ(u"Source two", tranText(2));
    EXPECT_EQ(u"Translation one", tranText(1));
    // The caret's old item went with the copy: the caret is on one of the
    // segment's present items.
    bool caretInList = false;
    for (POSITION pos = f.m_doc->m_TranSegList.GetHeadPosition(); pos != NULL; f.m_doc->m_TranSegList.GetNext(pos))
        caretInList = caretInList || pos == f.m_pTran->m_posCaret;
    // GetAt below is valid only for a position still in the list, so the test must stop here
    // otherwise.
    ASSERT_TRUE(caretInList);
    EXPECT_EQ(2, f.m_doc->m_TranSegList.GetAt(f.m_pTran->m_posCaret).m_nSegNum);
    EXPECT_TRUE(f.m_doc->IsModified());
    ASSERT_TRUE(f.m_doc->CanUndo());
    f.m_doc->Undo();
    EXPECT_EQ(u"Translation two", tranText(2));

    // A locked translation segment: the command is disabled.
    f.m_pTran->m_posCaret = f.m_doc->m_TranSegList.GetHeadPosition();
    // The caret was just moved to the head of the list, which is segment 1, so that is the record
    // to lock.
    CSegData data = f.m_doc->m_SegDataArr.GetAt(1);
    data.m_nFlags |= 0x10000;
    f.m_doc->m_SegDataArr.SetAt(1, data);
    Enabled locked;
    f.m_pSource->OnCmdMsg(ID_EDIT_COPY_SRC_FRMT_TO_TRAN, CN_UPDATE_COMMAND_UI, &locked, NULL);
    EXPECT_EQ(0, locked.state);
    // The sink is a local that is destroyed before the fixture and its document, so the document
    // must forget it first.
    f.m_doc->SetViewSink(NULL);
}

TEST(SourceViewCommands, CountWordsJoinsTheSegmentsOfTheSelectionWithASpace)
{
    SourceViewFixture f(300, 160, false);
    f.m_doc->m_strSourceLang = "en-US";
    const POSITION one = f.AddText(1, u"alpha beta gamma");
    const POSITION two = f.AddText(2, u"delta epsilon");
    f.Open();
    f.m_boxes.Clear(); // the document's own start-up messages
    // Offset 6 skips "alpha ". Joined without a space the text would hold "gammadelta" and count
    // as 2 words instead of 3.
    f.m_pSource->SetSelection(one, two, 6, 5); // "beta gamma" + "delta"
    f.m_pSource->SendMessage(WM_COMMAND, ID_DEBUG_COUNT_WORDS, 0);
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ("Number of Words = 3", f.m_boxes.Boxes()[0].text);
    // The type also carries the button bits; the mask leaves just the icon.
    EXPECT_EQ((UINT)MB_ICONINFORMATION, f.m_boxes.Boxes()[0].type & MB_ICONMASK);

    Enabled ovr;
    f.m_pSource->OnCmdMsg(ID_INDICATOR_OVR, CN_UPDATE_COMMAND_UI, &ovr, NULL);
    EXPECT_EQ(0, ovr.state); // the source view never types over
}

} // namespace
