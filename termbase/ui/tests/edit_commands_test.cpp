// The Edit menu's commands: they act on the text control that has the
// keyboard focus and are off while the focus is anywhere else.
#include <gtest/gtest.h>

#include <QTest>

#include <map>

#include "afxui/controls.h"
#include "afxui/wininput.h"
#include "resource.h"
#include "structure_fixture.h"
#include "termbase/ui/ueditctrl.h"
#include "ui_environment.h"

using namespace structure_test;

namespace {

std::u16string U(const CUString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(static_cast<const WCHAR*>(text)),
                          static_cast<size_t>(text.GetLength()));
}

struct RecordedState : CCmdUI {
    BOOL m_bOn = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bOn = bOn;
        m_bEnableChanged = TRUE;
    }
};

const UINT kEditCommands[] = {ID_EDIT_UNDO,  ID_EDIT_CUT,       ID_EDIT_COPY,
                              ID_EDIT_PASTE, ID_TB_EDIT_DELETE, ID_TB_SELECT_ALL};

class EditCommands : public MainWindow {
protected:
    // Which of the Edit menu's commands are on, as "cut copy ..." in table order.
    std::string EnabledCommands()
    {
        static const std::map<UINT, const char*> names = {{ID_EDIT_UNDO, "undo"},       {ID_EDIT_CUT, "cut"},
                                                          {ID_EDIT_COPY, "copy"},       {ID_EDIT_PASTE, "paste"},
                                                          {ID_TB_EDIT_DELETE, "delete"}, {ID_TB_SELECT_ALL, "all"}};
        std::string on;
        for (UINT id : kEditCommands) {
            RecordedState state;
            state.m_nID = id;
            EXPECT_TRUE(m_pFrame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, NULL)) << id;
            if (state.m_bOn)
                on += std::string(on.empty() ? "" : " ") + names.at(id);
        }
        return on;
    }
    static std::u16string ClipboardUnicode()
    {
        std::u16string text;
        if (!::OpenClipboard(NULL))
            return text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const char16_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
        return text;
    }
    static void EmptyTheClipboard()
    {
        ASSERT_TRUE(::OpenClipboard(NULL));
        ::EmptyClipboard();
        ::CloseClipboard();
    }
};

TEST_F(EditCommands, ActOnTheFocusedTermEditAndAreOffWithoutOne)
{
    EmptyTheClipboard();
    View().SetFocus();
    Pause();
    EXPECT_EQ(EnabledCommands(), "");

    // The focus comes from a click into the first block's term.
    CUEditCtrl& term = View().Block(0).Term();
    QTest::mouseClick(uitest::Widget(term.m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
    Pause();
    EXPECT_EQ(EnabledCommands(), "undo all"); // nothing chosen, nothing to paste
    Command(ID_TB_SELECT_ALL);
    EXPECT_EQ(EnabledCommands(), "undo cut copy delete all");
    Command(ID_EDIT_CUT);
    EXPECT_EQ(std::string(View().BlockTermText(0)), "");
    EXPECT_EQ(ClipboardUnicode(), u"keyboard");
    EXPECT_EQ(EnabledCommands(), "undo paste all");
    Command(ID_EDIT_PASTE);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(std::string(View().BlockTermText(0)), "keyboardkeyboard");
    Command(ID_TB_SELECT_ALL);
    Command(ID_TB_EDIT_DELETE);
    EXPECT_EQ(std::string(View().BlockTermText(0)), "");

    // A read-only edit offers nothing that changes it.
    term.SetText(u"keyboard", 1033);
    term.SetEditable(FALSE);
    Command(ID_TB_SELECT_ALL);
    EXPECT_EQ(EnabledCommands(), "undo all");
}

TEST_F(EditCommands, ReachTheUnicodeEditControlWithTheFocus)
{
    EmptyTheClipboard();
    CUEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 120, 250, 160}, &View(), 3000));
    edit.SetText(u"<B>Tasten</B>", 1031);
    edit.SetCodePage(1252, 0);
    edit.LayoutToWidth(240);
    edit.ResetPositions();
    // The focus comes from a click, which also keeps the text for Undo.
    QTest::mouseClick(uitest::Widget(edit.m_hWnd), Qt::LeftButton, {}, QPoint(4, 8));
    Pause();
    EXPECT_EQ(EnabledCommands(), "undo all");

    Command(ID_TB_SELECT_ALL);
    EXPECT_EQ(EnabledCommands(), "undo cut copy delete all");
    Command(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardUnicode(), u"Tasten");
    Command(ID_TB_EDIT_DELETE);
    EXPECT_EQ(U(edit.GetPlainText(1031)), u"");
    EXPECT_EQ(EnabledCommands(), "undo paste all");
    Command(ID_EDIT_PASTE);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(U(edit.GetTaggedText(1031)), u"<B>TastenTasten</B>");
    // Undo gives back the text the edit had when the focus came.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(U(edit.GetTaggedText(1031)), u"<B>Tasten</B>");

    edit.SetEditable(FALSE);
    Command(ID_TB_SELECT_ALL);
    EXPECT_EQ(EnabledCommands(), "undo all");
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "edit_commands_unicode_edit");
    edit.DestroyWindow();
}

} // namespace
