// The input context of a routed window: what the display's input-method
// events become as messages and strings, and reading parts into buffers
// that are too short.
#include "imm/imm.h"

#include "ui_environment.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Keeps every IME message it handles in seen, in order of arrival. The handlers return 0 without
// calling the base class, so the record is their only effect.
class ImeWindow : public CFrameWnd {
public:
    struct Seen {
        UINT message;
        LPARAM lParam;
    };
    std::vector<Seen> seen;

protected:
    LRESULT OnStart(WPARAM, LPARAM l) { return Note(WM_IME_STARTCOMPOSITION, l); }
    LRESULT OnComposition(WPARAM, LPARAM l) { return Note(WM_IME_COMPOSITION, l); }
    LRESULT OnEnd(WPARAM, LPARAM l) { return Note(WM_IME_ENDCOMPOSITION, l); }
    // The notification code travels in wParam, so it is stored in the lParam field here. That is
    // why the tests compare seen[2].lParam with IMN_OPENCANDIDATE.
    LRESULT OnNotify(WPARAM w, LPARAM) { return Note(WM_IME_NOTIFY, (LPARAM)w); }
    LRESULT Note(UINT message, LPARAM l)
    {
        seen.push_back({message, l});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ImeWindow, CFrameWnd)
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnStart)
    ON_MESSAGE(WM_IME_COMPOSITION, OnComposition)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnEnd)
    ON_MESSAGE(WM_IME_NOTIFY, OnNotify)
END_MESSAGE_MAP()

struct Window {
    // Held by a plain pointer because an MFC frame deletes itself once its window is destroyed.
    // The destructor therefore calls DestroyWindow and has no delete.
    ImeWindow* w = new ImeWindow;
    Window()
    {
        w->Create(NULL, "Input", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100));
        // EXPECT and not ASSERT, since a constructor cannot use the fatal form, which returns from
        // the function.
        EXPECT_TRUE(ImmRouteWindow(w->m_hWnd));
    }
    ~Window() { w->DestroyWindow(); }
    // One call is one step of the input method: preedit text alone composes, commit text alone
    // finishes, and both empty takes the preedit back. sendEvent delivers before it returns, so
    // seen can be read straight afterwards.
    void Send(const QString& preedit, const QString& commit, bool target = false)
    {
        QList<QInputMethodEvent::Attribute> attrs;
        QTextCharFormat format;
        // A background colour marks the text as the clause being converted. The tests expect the
        // candidate notification and ATTR_TARGET_CONVERTED from it.
        if (target)
            format.setBackground(Qt::blue);
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, (int)preedit.size(), format);
        // For a Cursor attribute the first number is the position and a length other than 0 makes
        // it visible. Position 1 is what GCS_CURSORPOS is expected to give below.
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1, QVariant());
        QInputMethodEvent event(preedit, attrs);
        event.setCommitString(commit);
        QApplication::sendEvent(uitest::Widget(w->m_hWnd), &event);
    }
    std::vector<UINT> Messages()
    {
        std::vector<UINT> out;
        for (const auto& s : w->seen)
            out.push_back(s.message);
        return out;
    }
};

TEST(InputContext, PreeditCommitAndCancelArriveAsCompositionMessages)
{
    Window win;
    win.Send(QString::fromUtf16(u"\u304B"), QString());
    win.Send(QString::fromUtf16(u"\u304B\u3093"), QString(), true);
    win.Send(QString(), QString::fromUtf16(u"\u7F36"));
    // The first Send gives the start and a composition, the second opens the candidates before its
    // composition, and the third closes them, delivers the result and ends.
    const std::vector<UINT> expected = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_NOTIFY,
                                        WM_IME_COMPOSITION, WM_IME_NOTIFY, WM_IME_COMPOSITION,
                                        WM_IME_ENDCOMPOSITION};
    EXPECT_EQ(expected, win.Messages());
    const auto& seen = win.w->seen;
    EXPECT_EQ(IMN_OPENCANDIDATE, seen[2].lParam);
    EXPECT_EQ(IMN_CLOSECANDIDATE, seen[4].lParam);
    EXPECT_TRUE(seen[1].lParam & GCS_COMPSTR);
    EXPECT_FALSE(seen[1].lParam & GCS_RESULTSTR);
    // Masking with both bits checks two things at once: the result is present and the composition
    // string is absent.
    EXPECT_EQ(GCS_RESULTSTR, seen[5].lParam & (GCS_RESULTSTR | GCS_COMPSTR));

    // A preedit taken back: a composition message without parts, then the end.
    win.w->seen.clear();
    win.Send(QString::fromUtf16(u"\u3042"), QString());
    win.Send(QString(), QString());
    const std::vector<UINT> cancelled = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                         WM_IME_ENDCOMPOSITION};
    // Fatal on a mismatch, because seen[2] is read next and must exist.
    ASSERT_EQ(cancelled, win.Messages());
    EXPECT_EQ(0, win.w->seen[2].lParam);
}

TEST(InputContext, PartsAreReadWholeOrCutToTheBufferNeverPastIt)
{
    Window win;
    win.Send(QString::fromUtf16(u"\u306B\u307B\u3093\u3054"), QString(), true);
    HIMC hIMC = ImmGetContext(win.w->m_hWnd);
    ASSERT_NE(nullptr, hIMC);
    // A null buffer of length 0 asks for the size in bytes: four characters of two bytes make 8.
    // Attributes take one byte a character, hence 4 below.
    EXPECT_EQ(8, ImmGetCompositionStringW(hIMC, GCS_COMPSTR, NULL, 0));
    EXPECT_EQ(4, ImmGetCompositionStringW(hIMC, GCS_COMPATTR, NULL, 0));
    EXPECT_EQ(1, ImmGetCompositionStringW(hIMC, GCS_CURSORPOS, NULL, 0));

    // A buffer of 5 bytes takes two whole characters; the guard stays.
    char buffer[16];
    std::memset(buffer, 0x5A, sizeof buffer);
    EXPECT_EQ(4, ImmGetCompositionStringW(hIMC, GCS_COMPSTR, buffer, 5));
    EXPECT_EQ(0, std::memcmp(buffer, u"\u306B\u307B", 4));
    for (size_t i = 4; i < sizeof buffer; i++)
        EXPECT_EQ(0x5A, (unsigned char)buffer[i]) << i;
    std::memset(buffer, 0x5A, sizeof buffer);
    // Room for two of the four attributes, so byte 2 must keep the fill value.
    EXPECT_EQ(2, ImmGetCompositionStringW(hIMC, GCS_COMPATTR, buffer, 2));
    EXPECT_EQ(ATTR_TARGET_CONVERTED, buffer[0]);
    EXPECT_EQ(0x5A, (unsigned char)buffer[2]);

    // The ANSI form counts bytes: the cursor after one character of three
    // bytes (UTF-8 process code page) is 3, with one attribute a byte.
    EXPECT_EQ(12, ImmGetCompositionStringA(hIMC, GCS_COMPSTR, NULL, 0));
    EXPECT_EQ(3, ImmGetCompositionStringA(hIMC, GCS_CURSORPOS, NULL, 0));
    EXPECT_EQ(12, ImmGetCompositionStringA(hIMC, GCS_COMPATTR, NULL, 0));
    std::memset(buffer, 0x5A, sizeof buffer);
    // Seven bytes hold two characters of three bytes, so 6 are written and byte 6 keeps its fill.
    EXPECT_EQ(6, ImmGetCompositionStringA(hIMC, GCS_COMPSTR, buffer, 7)); // whole characters
    EXPECT_EQ(0x5A, (unsigned char)buffer[6]);
    EXPECT_TRUE(ImmReleaseContext(win.w->m_hWnd, hIMC));
    EXPECT_EQ(nullptr, ImmGetContext(NULL));
}

} // namespace
