// Keyboard editing of the translation view: typing, Enter that confirms and
// un-confirms, Backspace and Delete that never join segments, locked
// segments, overtype, undo steps, and multibyte input assembled from the
// character messages.
#include "tran_fixture.h"

#include "ui_environment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Doc {
    TranViewFixture f{380, 240};
    POSITION hallo, zwei, dinge, locked, ende;
    Doc()
    {
        f.Add(1, u"Hello", false);
        f.Add(2, u"Two things", false);
        f.Add(3, u"Locked", false);
        f.Add(4, u"End", false);
        hallo = f.Add(1, u"Hallo", true);
        zwei = f.Add(2, u"Zwei", true);
        f.Add(2, u"<b>", true, 0x400);
        dinge = f.Add(2, u"Dinge", true);
        f.Add(2, u"</b>", true, 0x400 | SEG_CLOSING);
        locked = f.Add(3, u"Gesperrt", true);
        ende = f.Add(4, u"Ende", true);
        f.m_doc->m_SegDataArr.SetSize(5);
        f.Open();
        f.Record(3).m_nFlags = SD_LOCKED;
    }
    CTranView* v() { return f.m_pTran; }
    std::pair<POSITION, int> Caret() { return {v()->m_posCaret, v()->m_nCaretOffset}; }
};

using Place = std::pair<POSITION, int>;

// The "OVR" status pane as the frame asks the view about it.
class CPaneState : public CCmdUI {
public:
    BOOL m_bEnabled = -1;
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
};

BOOL OvrPaneEnabled(CTranView* v)
{
    CPaneState state;
    state.m_nID = ID_INDICATOR_OVR;
    state.DoUpdate(v, FALSE);
    return state.m_bEnabled;
}

TEST(TranViewTyping, AScriptedSessionEditsConfirmsAndRefusesAsATranslatorExpects)
{
    Doc d;
    CK63SubstDoc& doc = *d.f.m_doc;
    d.f.Record(1).m_nFlags = SD_MATCHED;
    d.f.Record(1).m_dScore = 85.0;
    d.f.PlaceCaret(d.hallo, 5);

    // Typing edits the item at the caret and marks the segment edited, its
    // memory score gone.
    d.f.Type("!?");
    EXPECT_EQ(u"Hallo!?", d.f.TranText(1));
    EXPECT_EQ(Place(d.hallo, 7), d.Caret());
    EXPECT_EQ(SD_EDITED, d.f.Record(1).m_nFlags & (SD_EDITED | SD_MATCHED | SD_ACCEPTED));
    EXPECT_EQ(0.0, d.f.Record(1).m_dScore);
    EXPECT_TRUE(doc.IsModified());

    // Enter confirms and moves to the next segment's first text; it never
    // types a character.
    d.f.Char(13);
    EXPECT_EQ(u"Hallo!?", d.f.TranText(1));
    EXPECT_TRUE(d.f.Record(1).m_nFlags & SD_ACCEPTED);
    EXPECT_EQ(Place(d.zwei, 0), d.Caret());
    // Enter on a confirmed segment un-confirms it and still moves on.
    d.f.PlaceCaret(d.hallo, 2);
    d.f.Char(13);
    EXPECT_FALSE(d.f.Record(1).m_nFlags & SD_ACCEPTED);
    EXPECT_EQ(Place(d.zwei, 0), d.Caret());

    // Backspace at the start of a segment does not join it to the one before.
    d.f.Char(8);
    EXPECT_EQ(u"Hallo!?", d.f.TranText(1));
    EXPECT_EQ(u"ZweiDinge", d.f.TranText(2));
    // At the start of an item it deletes the previous item's last character.
    d.f.PlaceCaret(d.dinge, 0);
    d.f.Char(8);
    EXPECT_EQ(u"ZweDinge", d.f.TranText(2));
    EXPECT_EQ(Place(d.zwei, 3), d.Caret());
    // Delete at the end of an item deletes the next item's first character.
    d.f.Key(VK_DELETE);
    EXPECT_EQ(u"Zweinge", d.f.TranText(2));
    // Delete at the end of a segment does not join it to the next.
    d.f.PlaceCaret(d.dinge, 4);
    d.f.Key(VK_DELETE);
    EXPECT_EQ(u"Zweinge", d.f.TranText(2));
    EXPECT_EQ(u"Gesperrt", d.f.TranText(3));

    // A locked segment refuses typing, Backspace and Delete; Enter leaves
    // its record alone and moves on.
    d.f.PlaceCaret(d.locked, 3);
    d.f.Type("x");
    d.f.Char(8);
    d.f.Key(VK_DELETE);
    EXPECT_EQ(u"Gesperrt", d.f.TranText(3));
    d.f.Char(13);
    EXPECT_EQ(SD_LOCKED, d.f.Record(3).m_nFlags);
    EXPECT_EQ(Place(d.ende, 0), d.Caret());
    // Enter in the last segment confirms it and leaves the caret there.
    d.f.Char(13);
    EXPECT_TRUE(d.f.Record(4).m_nFlags & SD_ACCEPTED);
    EXPECT_EQ(Place(d.ende, 0), d.Caret());

    // Overtype replaces; at the end of an item it goes on in the segment's
    // next non-empty text.
    EXPECT_FALSE(OvrPaneEnabled(d.v()));
    d.f.Key(VK_INSERT);
    EXPECT_TRUE(d.v()->IsOvertype());
    EXPECT_TRUE(OvrPaneEnabled(d.v()));
    d.f.Type("Fi");
    EXPECT_EQ(u"Fide", d.f.TranText(4));
    EXPECT_FALSE(d.f.Record(4).m_nFlags & SD_ACCEPTED); // an edit un-confirms
    d.f.PlaceCaret(d.zwei, 3);
    d.f.Type("X");
    EXPECT_EQ(u"ZweXnge", d.f.TranText(2));
    d.f.Key(VK_INSERT);
    EXPECT_FALSE(d.v()->IsOvertype());
    EXPECT_FALSE(OvrPaneEnabled(d.v()));
}

TEST(TranViewTyping, EachCommandIsOneUndoStepAndATypedRunIsOne)
{
    Doc d;
    CK63SubstDoc& doc = *d.f.m_doc;
    doc.ClearUndoBuffer();
    d.f.PlaceCaret(d.ende, 4);
    d.f.Type("abc");
    d.f.Char(13);
    ASSERT_EQ(u"Endeabc", d.f.TranText(4));
    ASSERT_TRUE(d.f.Record(4).m_nFlags & SD_ACCEPTED);

    doc.Undo(); // the confirmation
    EXPECT_FALSE(d.f.Record(4).m_nFlags & SD_ACCEPTED);
    EXPECT_EQ(u"Endeabc", d.f.TranText(4));
    doc.Undo(); // the typed run, with the record as it was before it
    EXPECT_EQ(u"Ende", d.f.TranText(4));
    EXPECT_EQ(0, d.f.Record(4).m_nFlags);
    doc.Redo();
    EXPECT_EQ(u"Endeabc", d.f.TranText(4));
}

TEST(TranViewTyping, TypingAfterAnUndoThatShortenedTheItemEditsAndUndoesWhereTheTextNowEnds)
{
    Doc d;
    CK63SubstDoc& doc = *d.f.m_doc;
    doc.ClearUndoBuffer();
    d.f.PlaceCaret(d.ende, 4);
    d.f.Type("abc");
    doc.Undo(); // the caret still stands after "Endeabc"
    ASSERT_EQ(u"Ende", d.f.TranText(4));
    d.f.Type("x");
    EXPECT_EQ(u"Endex", d.f.TranText(4));
    EXPECT_EQ(Place(d.ende, 5), d.Caret());
    doc.Undo();
    EXPECT_EQ(u"Ende", d.f.TranText(4));
    d.f.PlaceCaret(d.ende, 9);
    d.f.Char(8);
    EXPECT_EQ(u"End", d.f.TranText(4));
}

TEST(TranViewTyping, TypingReplacesTheSelectionAndControlCharactersAreRefused)
{
    Doc d;
    d.v()->m_posSelStart = d.zwei;
    d.v()->m_nSelStart = 1;
    d.v()->m_posSelEnd = d.dinge;
    d.v()->m_nSelEnd = 2;
    d.v()->m_posCaret = d.dinge;
    d.v()->m_nCaretOffset = 2;
    d.f.Type("u");
    EXPECT_EQ(u"Zunge", d.f.TranText(2));
    EXPECT_EQ(Place(d.zwei, 2), d.Caret());
    d.f.Char(0x07); // a control character types nothing
    d.f.Char(0x1B);
    EXPECT_EQ(u"Zunge", d.f.TranText(2));
    d.f.Char(9); // Tab is text
    EXPECT_EQ(u"Zu\tnge", d.f.TranText(2));
}

TEST(TranViewTyping, ShiftControlSpaceTypesANoBreakSpaceOnce)
{
    Doc d;
    d.f.PlaceCaret(d.ende, 4);
    d.f.Key(VK_SPACE, true, true);
    EXPECT_EQ(u"Ende\u00A0", d.f.TranText(4));
}

TEST(TranViewTyping, FormatPaintBitsFollowConfirmingAndTypingIntoAnEmptyItem)
{
    TranViewFixture f(300, 160);
    // Segment 1's source has tags around a word that its translation lacks.
    f.Add(1, u"Tagged ", false);
    CSegment tag;
    tag.m_nSegNum = 1;
    tag.m_nTagId = 7;
    tag.m_strText = CUString("<x>");
    f.m_doc->m_SourceSegList.AddTail(tag);
    f.Add(1, u"words.", false);
    tag.m_dwFlags = SEG_CLOSING;
    tag.m_strText = CUString("</x>");
    f.m_doc->m_SourceSegList.AddTail(tag);
    f.Add(2, u"Plain.", false);
    f.Add(3, u"More ", false);
    tag.m_nSegNum = 3;
    tag.m_dwFlags = 0;
    tag.m_strText = CUString("<x>");
    f.m_doc->m_SourceSegList.AddTail(tag);
    f.Add(3, u"tags.", false);
    tag.m_dwFlags = SEG_CLOSING;
    tag.m_strText = CUString("</x>");
    f.m_doc->m_SourceSegList.AddTail(tag);
    POSITION tagged = f.Add(1, u"Markiert.", true);
    POSITION plain = f.Add(2, u"Schlicht.", true);
    POSITION empty = f.Add(3, u"", true);
    f.m_doc->m_SegDataArr.SetSize(4);
    f.Open();
    // Typing into an empty item asks again what the format painter must do.
    f.PlaceCaret(empty, 0);
    f.Type("M");
    EXPECT_EQ(SD_EDITED | SD_FMTPAINT | SD_FMTPAINTSEEN, f.Record(3).m_nFlags);
    f.PlaceCaret(tagged, 0);
    f.Char(13);
    EXPECT_EQ(SD_ACCEPTED | SD_FMTPAINT | SD_FMTPAINTSEEN, f.Record(1).m_nFlags);
    f.PlaceCaret(plain, 0);
    f.Char(13);
    EXPECT_EQ(SD_ACCEPTED, f.Record(2).m_nFlags);
}

TEST(TranViewTyping, ConfirmingWithAutoPropagationFillsTheSameSourceElsewhere)
{
    TranViewFixture f(300, 160);
    f.Add(1, u"The same sentence.", false);
    f.Add(2, u"Another sentence.", false);
    f.Add(3, u"The same sentence.", false);
    POSITION first = f.Add(1, u"Derselbe Satz.", true);
    f.Add(2, u"Ein anderer Satz.", true);
    f.Add(3, u"", true);
    f.m_doc->m_SegDataArr.SetSize(4);
    f.m_doc->m_bAutoPropogate = 1;
    f.Open();
    f.PlaceCaret(first, 0);
    f.Char(13);
    EXPECT_TRUE(f.Record(1).m_nFlags & SD_ACCEPTED);
    EXPECT_EQ(u"Derselbe Satz.", f.TranText(3));
    EXPECT_TRUE(f.Record(3).m_nFlags & SD_PROPAGATED);
    EXPECT_EQ(u"Ein anderer Satz.", f.TranText(2));
}

TEST(TranViewTyping, ControlBackspaceAndControlDeleteRemoveAWord)
{
    Doc d;
    d.f.PlaceCaret(d.ende, 4);
    d.f.Type(" gut");
    d.f.Key(VK_BACK, true);
    EXPECT_EQ(u"Ende ", d.f.TranText(4));
    d.f.PlaceCaret(d.ende, 0);
    d.f.Key(VK_DELETE, true);
    EXPECT_EQ(u"", d.f.TranText(4));
    d.f.Key(VK_DELETE, true); // nothing left to delete: a beep, no change
    EXPECT_EQ(u"", d.f.TranText(4));
    EXPECT_EQ(u"ZweiDinge", d.f.TranText(2));
}

// Characters arrive as bytes of the process code page (UTF-8 here); the
// view assembles them, so a multibyte character is typed once, whole.
TEST(TranViewTyping, MultibyteCharactersAreTypedOnceWhenComplete)
{
    Doc d;
    d.f.PlaceCaret(d.ende, 4);
    d.f.Type("\xE7\xBF");
    EXPECT_EQ(u"Ende", d.f.TranText(4)); // still waiting for the third byte
    d.f.Type("\xBB");
    EXPECT_EQ(u"Ende\u7FFB", d.f.TranText(4));
    d.f.Type("\xF0\x9F\x98\x80"); // outside the BMP: a surrogate pair
    EXPECT_EQ(u"Ende\u7FFB\U0001F600", d.f.TranText(4));
    d.f.Char(0x8BD1); // a UTF-16 unit is typed as it is, not cut to a byte
    EXPECT_EQ(u"Ende\u7FFB\U0001F600\u8BD1", d.f.TranText(4));
}

TEST(TranViewTyping, AStrayByteNeverHoldsBackOrLosesTheKeysTypedAfterIt)
{
    Doc d;
    d.f.PlaceCaret(d.ende, 4);
    d.f.Type("\x80" "a");
    EXPECT_EQ(u"Endea", d.f.TranText(4)); // typed at once, not held back
    d.f.Type("bc");
    EXPECT_EQ(u"Endeabc", d.f.TranText(4));
    d.f.Type("\xE7\xBF" "d\xE7\xBF\xBB");
    EXPECT_EQ(u"Endeabcd\u7FFB", d.f.TranText(4));
}

TEST(TranViewTyping, KeysFromTheDisplayAreTypedWholeInAnyScript)
{
    Doc d;
    d.f.PlaceCaret(d.ende, 4);
    QWidget* widget = uitest::Widget(d.v()->m_hWnd);
    const QString typed = QString::fromUtf16(u" Gr\u00F6\u00DFe \u7FFB\u05E9 \U0001F600");
    for (int i = 0; i < typed.size(); i++) {
        // A character outside the BMP comes as one key with two units.
        const int n = typed[i].isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, n));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, n));
        QApplication::sendEvent(widget, &release);
        i += n - 1;
    }
    d.f.Paint();
    EXPECT_EQ(u"Ende Gr\u00F6\u00DFe \u7FFB\u05E9 \U0001F600", d.f.TranText(4));
}

TEST(TranViewTyping, ALongInputMethodResultIsTypedWhole)
{
    Doc d;
    d.f.PlaceCaret(d.ende, 4);
    std::string bytes;
    std::u16string want = u"Ende";
    for (int i = 0; i < 300; i++) {
        bytes += "\xE7\xBF\xBB"; // U+7FFB, three bytes each
        want += u'\u7FFB';
    }
    d.f.Type(bytes);
    EXPECT_EQ(want, d.f.TranText(4));
}


// Every item of the translation: segment, flags and text.
std::vector<std::tuple<long, DWORD, std::u16string>> TranItems(CK63SubstDoc& doc)
{
    std::vector<std::tuple<long, DWORD, std::u16string>> items;
    for (POSITION pos = doc.m_TranSegList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = doc.m_TranSegList.GetNext(pos);
        items.emplace_back(item.m_nSegNum, item.m_dwFlags, U16(item.m_strText));
    }
    return items;
}

struct KeyOnATag {
    const char* name;
    bool opening;             // the caret on the bold opening tag, else on its closing tag
    UINT key;                 // a character, or a key when chr is 0
    UINT chr;
    std::u16string text;      // the second segment's text after the key
};

// Whatever left the caret on a tag, a key writes only into the text of
// the caret's segment, from the text nearest the tag; Home and End keep to
// the segment.
TEST(TranViewTyping, AKeyWithTheCaretOnATagGoesIntoTheNearestTextOfThatSegment)
{
    const KeyOnATag cases[] = {
        {"letter after the opening tag", true, 0, 'x', u"ZweixDinge"},
        {"letter before the closing tag", false, 0, 'x', u"ZweiDingex"},
        {"Backspace", true, 0, 8, u"ZweDinge"},
        {"Delete", true, VK_DELETE, 0, u"Zweiinge"},
        {"Delete before the closing tag", false, VK_DELETE, 0, u"ZweiDinge"},
        {"Home", true, VK_HOME, 0, u"ZweiDinge"},
        {"End", false, VK_END, 0, u"ZweiDinge"},
    };
    for (const KeyOnATag& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d;
        CUndoSegList& list = d.f.m_doc->m_TranSegList;
        POSITION tag = d.dinge;
        c.opening ? list.GetPrev(tag) : list.GetNext(tag);
        ASSERT_FALSE(list.GetAt(tag).m_dwFlags & SEG_TEXT);
        auto before = TranItems(*d.f.m_doc);
        d.v()->m_posCaret = tag;
        d.v()->m_nCaretOffset = 0;
        if (c.chr != 0)
            d.f.Char(c.chr);
        else
            d.f.Key(c.key);
        EXPECT_EQ(c.text, d.f.TranText(2));
        // No tag and no other segment changed.
        auto after = TranItems(*d.f.m_doc);
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); i++) {
            if (before[i] != after[i]) {
                EXPECT_TRUE(std::get<0>(after[i]) == 2 && (std::get<1>(after[i]) & SEG_TEXT)) << i;
            }
        }
        ASSERT_NE(d.v()->m_posCaret, nullptr);
        EXPECT_EQ(2, list.GetAt(d.v()->m_posCaret).m_nSegNum);
        EXPECT_TRUE(list.GetAt(d.v()->m_posCaret).m_dwFlags & SEG_TEXT);
    }
}

// A segment without any text takes no key: nothing changes anywhere and
// the caret stays on its tag.
TEST(TranViewTyping, AKeyInASegmentWithoutTextChangesNothing)
{
    for (UINT key : {UINT('x'), UINT(8), UINT(VK_DELETE), UINT(VK_HOME), UINT(VK_END)}) {
        SCOPED_TRACE(key);
        TranViewFixture f{380, 240};
        f.Add(1, u"One", false);
        f.Add(2, u"Picture", false);
        f.Add(3, u"Three", false);
        f.Add(1, u"Eins", true);
        const POSITION picture = f.Add(2, u"<img>", true, 0x400 | SEG_STANDALONE);
        f.Add(3, u"Drei", true);
        f.Open();
        auto before = TranItems(*f.m_doc);
        f.m_pTran->m_posCaret = picture;
        f.m_pTran->m_nCaretOffset = 0;
        if (key == VK_DELETE || key == VK_HOME || key == VK_END)
            f.Key(key);
        else
            f.Char(key);
        EXPECT_EQ(before, TranItems(*f.m_doc));
        EXPECT_EQ(picture, f.m_pTran->m_posCaret);
    }
}

} // namespace
