// After a dialog or a message box over the editor closes, the keyboard
// works again at once: the focus is back in the pane that had it, so the
// program's keys (Ctrl+G here) reach it without a click into the document.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "afxui/display.h"
#include "afxui/qt.h"
#include "docframe_fixture.h"

using editortest::DocFrameTest;

namespace {

class FocusReturn : public DocFrameTest {
protected:
    HWND FocusedWindow() const { return AfxHandleFromWidget(QApplication::focusWidget()); }

    // Ctrl+G as the user types it into whatever has the focus; true when
    // the Go To dialog came (it is closed again).
    bool CtrlGOpensGoTo()
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            return false;
        bool shown = false;
        uitest::WhenWindowShows("Go To...", [&shown](HWND hDlg) {
            shown = true;
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier);
        QApplication::sendEvent(focus, &release);
        uitest::ProcessEvents(50);
        return shown;
    }
};

TEST_F(FocusReturn, TheKeysReachThePaneThatHadTheFocusAfterADialogOrABox)
{
    Open([](CSubstDoc& doc) { FillPairs(doc, {{"Good morning.", "Guten Morgen."}, {"Thank you.", "Danke."}}); });
    ASSERT_FALSE(HasFatalFailure());
    for (CView* pPane : {static_cast<CView*>(m_pSource), static_cast<CView*>(m_pTran)}) {
        SCOPED_TRACE(pPane == m_pTran ? "translation" : "source");
        pPane->SetFocus();
        uitest::ProcessEvents(10);
        ASSERT_EQ(pPane->m_hWnd, FocusedWindow());

        // A dialog opened by a key.
        EXPECT_TRUE(CtrlGOpensGoTo());
        EXPECT_EQ(pPane->m_hWnd, FocusedWindow());

        // A message box as the display shows it.
        IMessageBoxSink* pCapture = AfxGetMessageBoxSink();
        AfxShowMessageBoxesOnDisplay();
        uitest::WhenDisplayDialogShows("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
        AfxMessageBox("A message.", MB_OK);
        AfxSetMessageBoxSink(pCapture);
        uitest::ProcessEvents(10);
        EXPECT_EQ(pPane->m_hWnd, FocusedWindow());
        EXPECT_TRUE(CtrlGOpensGoTo());
    }
}

} // namespace
