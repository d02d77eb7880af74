// Paste, Paste Multibyte, Cut, Find and Replace of the translation view, as
// the menu commands reach it.
#include "tran_fixture.h"

#include "afxui/afxres.h"
#include "views/findreplacedlg.h"
#include "tranview_ids.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr UINT ID_FIND = 50018;

// The caller must have the clipboard open. SetClipboardData hands the block over to the system,
// which is why it has to be movable memory and is not freed here.
void PutBlock(UINT format, const void* bytes, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    SetClipboardData(format, h);
}

// Unicode text and 8-bit bytes, either left out when null.
void PutOnClipboard(const char16_t* unicode, const char* bytes)
{
    OpenClipboard(NULL);
    EmptyClipboard();
    // The length counts the terminator, so u"x" takes 4 bytes. An empty string still puts a block
    // holding just the terminator: the format is then present but has no text, unlike a null
    // argument.
    if (unicode != nullptr)
        PutBlock(CF_UNICODETEXT, unicode, (std::char_traits<char16_t>::length(unicode) + 1) * sizeof(char16_t));
    if (bytes != nullptr)
        PutBlock(CF_TEXT, bytes, std::strlen(bytes) + 1);
    CloseClipboard();
}

// Gives an empty string both when the clipboard cannot be opened and when it holds no Unicode
// text. The handle still belongs to the clipboard, so the text is copied out before closing.
std::u16string ClipboardUnicode()
{
    std::u16string text;
    if (!OpenClipboard(NULL))
        return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        text = static_cast<const char16_t*>(GlobalLock(h));
    CloseClipboard();
    return text;
}

// Stands in for a menu item and keeps what the update handler passes to Enable. The value -1 means
// that Enable was not called.
struct Enabled : CCmdUI {
    BOOL on = -1;
    void Enable(BOOL b) override { on = b; }
};

struct Doc {
    TranViewFixture f{380, 200};
    POSITION one, two, locked;
    Doc()
    {
        f.Add(1, u"One", false);
        f.Add(2, u"Two", false);
        f.Add(3, u"Three", false);
        one = f.Add(1, u"Eins", true);
        two = f.Add(2, u"Zwei", true);
        locked = f.Add(3, u"Drei", true);
        // Four entries make 3 a valid index, the highest segment number used here.
        f.m_doc->m_SegDataArr.SetSize(4);
        f.Open();
        // Assigned rather than or-ed in, so the lock is the only flag on this record.
        f.Record(3).m_nFlags = SD_LOCKED;
    }
    CTranView* v() { return f.m_pTran; }
    void Select(POSITION a, int ao, POSITION b, int bo)
    {
        v()->SetSelection(a, b, ao, bo);
        v()->m_posCaret = b;
        v()->m_nCaretOffset = bo;
    }
    BOOL IsEnabled(UINT id)
    {
        Enabled state;
        // Asks the view's command routing directly, the way a menu update would, so no menu has to
        // exist.
        v()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, NULL);
        return state.on;
    }
    void Command(UINT id)
    {
        v()->SendMessage(WM_COMMAND, id, 0);
        f.Paint();
    }
};

TEST(TranViewClipboard, PasteTakesTheUnicodeTextReplacesTheSelectionAndIsOneUndoStep)
{
    Doc d;
    PutOnClipboard(u"Zw\u00f6lf", "bytes");
    d.Select(d.two, 1, d.two, 3); // "we"
    d.Command(ID_EDIT_PASTE);
    // "Z", the pasted five characters and the remaining "i". The caret goes from offset 1 to 1 + 5
    // = 6. The 8-bit text on the clipboard is passed over because Unicode text is there too.
    EXPECT_EQ(u"ZZw\u00f6lfi", d.f.TranText(2));
    EXPECT_EQ(nullptr, d.v()->m_posSelStart);
    EXPECT_EQ(nullptr, d.v()->m_posSelEnd);
    EXPECT_EQ(6, d.v()->m_nCaretOffset); // after the pasted text
    EXPECT_TRUE(d.f.m_doc->IsModified());
    // A single undo has to bring back the replaced "we" and take out the pasted text.
    d.f.m_doc->Undo();
    EXPECT_EQ(u"Zwei", d.f.TranText(2));
}

TEST(TranViewClipboard, PasteMultibyteReadsTheBytesInTheTranslationsCodePage)
{
    Doc d;
    // The code page comes from the document. In 1251 the bytes CC E8 F0 are U+041C U+0438 U+0440,
    // while another code page would give other letters. The Unicode text put beside them must not
    // be used.
    d.f.m_doc->m_nTargetCP = 1251;
    // "Mir" in Cyrillic, as a program writing code page 1251 puts it.
    PutOnClipboard(u"ignored", "\xcc\xe8\xf0");
    d.f.PlaceCaret(d.one, 4);
    d.Command(ID_EDIT_PASTE_MULTIBYTE);
    EXPECT_EQ(u"Eins\u041c\u0438\u0440", d.f.TranText(1));
    EXPECT_EQ(0u, g_mbcp); // reset after the conversion

    // Plain Paste reads bytes alone in the system's code page.
    PutOnClipboard(nullptr, "ok");
    d.f.PlaceCaret(d.two, 0);
    d.Command(ID_EDIT_PASTE);
    EXPECT_EQ(u"okZwei", d.f.TranText(2));
}

TEST(TranViewClipboard, LockedSegmentsAndAnEmptyClipboardRefuseWithoutChange)
{
    Doc d;
    PutOnClipboard(u"new", nullptr);
    d.f.PlaceCaret(d.locked, 2);
    d.Command(ID_EDIT_PASTE);
    // The selection starts in an unlocked segment and ends in the locked one. Cut must refuse it
    // as a whole: "Zwei" stays, and the clipboard still holds "new" because nothing was copied
    // either.
    d.Select(d.two, 0, d.locked, 2);
    d.Command(ID_EDIT_CUT);
    EXPECT_EQ(u"Drei", d.f.TranText(3));
    EXPECT_EQ(u"Zwei", d.f.TranText(2));
    EXPECT_EQ(u"new", ClipboardUnicode());

    // Unicode text is on offer here but is empty, so pasting it must not even mark the document as
    // modified. That last check covers the refused commands above as well.
    PutOnClipboard(u"", nullptr);
    d.f.PlaceCaret(d.one, 0);
    d.Command(ID_EDIT_PASTE);
    EXPECT_EQ(u"Eins", d.f.TranText(1));
    EXPECT_FALSE(d.f.m_doc->IsModified());
}

TEST(TranViewClipboard, CutCopiesThenDeletesTheSelectionInOneUndoStep)
{
    Doc d;
    // Offsets 1 to 3 of "Eins" are "in", which leaves "Es".
    d.Select(d.one, 1, d.one, 3);
    d.Command(ID_EDIT_CUT);
    EXPECT_EQ(u"in", ClipboardUnicode());
    EXPECT_EQ(u"Es", d.f.TranText(1));
    d.f.m_doc->Undo();
    EXPECT_EQ(u"Eins", d.f.TranText(1));
}

TEST(TranViewClipboard, PasteAndCutAreOfferedOnlyWhereTheyCanWork)
{
    Doc d;
    PutOnClipboard(u"x", nullptr);
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_PASTE)); // the view opens with a caret
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_CUT));  // but no selection

    d.Select(d.one, 1, d.one, 1);
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_CUT)); // an empty selection
    d.Select(d.one, 1, d.one, 3);
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_PASTE_MULTIBYTE));

    d.f.m_doc->m_bTMBusy = 1; // a memory or termbase run
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_PASTE));
    d.f.m_doc->m_bTMBusy = 0;

    // One end in a locked segment disables both commands, although the selection starts in an
    // unlocked one.
    d.Select(d.two, 1, d.locked, 1);
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_PASTE));

    // Takes away the selection and the caret, so there is no place left to paste to although the
    // clipboard still holds text.
    d.v()->ClearSelection(0);
    d.v()->m_posSelStart = d.v()->m_posSelEnd = NULL;
    d.v()->m_posCaret = NULL;
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_PASTE));

    OpenClipboard(NULL);
    EmptyClipboard();
    CloseClipboard();
    // The caret is put back first, so that the refusal can only come from the emptied clipboard.
    d.f.PlaceCaret(d.one, 0);
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_PASTE));
}

TEST(TranViewFind, FindAndReplaceOpenOneDialogThatAllowsReplacing)
{
    Doc d;
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_FINDREPLACE));
    d.Command(ID_FIND);
    CFindReplaceDlg* pDlg = d.v()->m_pFindDlg;
    ASSERT_NE(nullptr, pDlg);
    EXPECT_TRUE(pDlg->m_bReplaceAllowed);
    EXPECT_EQ("Tran", std::string((LPCSTR)pDlg->m_strSection));
    // While the dialog is open both commands are disabled, and sending one anyway keeps the same
    // dialog instead of opening a second.
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_FINDREPLACE));
    EXPECT_FALSE(d.IsEnabled(ID_FIND));
    d.Command(ID_EDIT_FINDREPLACE);
    EXPECT_EQ(pDlg, d.v()->m_pFindDlg);
    pDlg->DestroyWindow();
    // The pointer is cleared by hand once the window is destroyed, so that the next command starts
    // with no dialog open.
    d.v()->m_pFindDlg = NULL;

    d.Command(ID_EDIT_FINDREPLACE);
    ASSERT_NE(nullptr, d.v()->m_pFindDlg);
    EXPECT_TRUE(d.v()->m_pFindDlg->m_bReplaceAllowed);
    d.v()->m_pFindDlg->DestroyWindow();
    d.v()->m_pFindDlg = NULL;

    // Not while format paste waits for a selection.
    d.f.m_doc->m_bFmtPaintMode = TRUE;
    d.Command(ID_EDIT_FINDREPLACE);
    EXPECT_EQ(nullptr, d.v()->m_pFindDlg);
    // An assertion that ends the test, because back() on an empty list of boxes would be
    // undefined.
    ASSERT_FALSE(d.f.m_boxes.Boxes().empty());
    EXPECT_EQ("The find and replace functions are not available in the translation window when in format paste mode.",
              d.f.m_boxes.Boxes().back().text);
}

} // namespace
