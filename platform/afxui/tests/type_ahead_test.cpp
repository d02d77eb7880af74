// Keys typed at once after the key that opens a dialog reach the dialog,
// modal or modeless, in the order typed, although the display makes it
// active only a moment later; the window behind it gets none of them. The
// dialog's first field has the focus with its text selected, so what is
// typed replaces it. Text an input method makes of keys goes in its turn.
#include "fixtures/name_dialog.h"
#include "ui_environment.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Opens the dialog on F2 and keeps what is typed into it.
class OpenerWnd : public CWnd {
public:
    explicit OpenerWnd(bool bModal) : m_bModal(bModal) {}

    bool m_bModal;
    std::string m_typed;
    std::unique_ptr<NameDialog> m_pDialog;
    int m_nResult = 0;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT)
    {
        if (nChar != VK_F2 || m_pDialog != nullptr)
            return;
        m_pDialog = std::make_unique<NameDialog>();
        if (m_bModal) {
            m_nResult = (int)m_pDialog->DoModal();
        } else if (m_pDialog->Create(IDD_SAMPLE, this)) {
            m_pDialog->ShowWindow(SW_SHOW);
        }
    }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { m_typed += (char)nChar; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OpenerWnd, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

// Queued as the display queues a typist's keys, all for the window that
// has the focus when they are typed.
void QueueKey(QWidget* widget, Qt::Key key, const QString& text = QString())
{
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// Text an input method made of keys (a composed letter), queued the same.
void QueueInputMethodText(QWidget* widget, const QString& text)
{
    auto* event = new QInputMethodEvent;
    event->setCommitString(text);
    QApplication::postEvent(widget, event);
}

// F2 opens the dialog; Enter typed ahead ends it, as its OK button does.
// An input method's text takes its turn among the keys.
TEST(TypeAhead, KeysQueuedBehindTheKeyThatOpensADialogReachItsFieldAndNotTheWindowBehind)
{
    const struct {
        const char* name;
        std::function<void(QWidget*)> typeAhead;
        const char* nameTyped;
    } rows[] = {
        {"keys",
         [](QWidget* widget) {
             QueueKey(widget, Qt::Key_F2);
             QueueKey(widget, Qt::Key_7, "7");
             QueueKey(widget, Qt::Key_Return, "\r");
         },
         "7"},
        {"keys and an input method's text between them",
         [](QWidget* widget) {
             QueueKey(widget, Qt::Key_F2);
             QueueKey(widget, Qt::Key_7, "7");
             QueueInputMethodText(widget, "8");
             QueueKey(widget, Qt::Key_9, "9");
             QueueKey(widget, Qt::Key_Return, "\r");
         },
         "789"},
    };
    for (const auto& row : rows) {
        for (const bool modal : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (modal ? ", modal" : ", modeless"));
            OpenerWnd opener(modal);
            ASSERT_TRUE(opener.CreateEx(0, AfxRegisterWndClass(0), "Opener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                        10, 300, 200, NULL, NULL));
            opener.SetFocus();
            ASSERT_TRUE(uitest::FocusComesTo(opener.m_hWnd, "the focus in the opening window"));

            row.typeAhead(uitest::Widget(opener.m_hWnd));
            EXPECT_TRUE(uitest::WaitUntil(
                [&opener] {
                    return opener.m_pDialog != nullptr &&
                           (opener.m_bModal ? opener.m_nResult != 0 : !opener.m_pDialog->IsWindowVisible());
                },
                "the dialog ended by the Enter typed last"));
            ASSERT_NE(nullptr, opener.m_pDialog);
            EXPECT_STREQ(row.nameTyped, opener.m_pDialog->m_strName);
            if (modal) {
                EXPECT_EQ(IDOK, opener.m_nResult);
            }
            EXPECT_EQ("", opener.m_typed);
            opener.m_pDialog.reset();
            opener.DestroyWindow();
        }
    }
}

} // namespace
