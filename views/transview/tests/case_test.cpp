// Case and script conversion of the selected translation text: exactly the
// selected characters change (tags stay), touched segments lose their
// confirmation, the F12 cycle replaces its previous step, and the
// commands are refused on locked segments.
#include "tran_fixture.h"

#include "tranview_case_ids.h"

#include <gtest/gtest.h>

namespace {

// Used with |= to mark a record and with & to test it. The test after conversion expects zero, so
// both bits have to be gone, not just one.
constexpr LONG CONFIRMED = 0x10 | 0x20; // accepted and memory-applied

// The translation of segment 1 is split into text, bold tag and text, so a selection can run
// across a tag. The stored positions are used again after commands and undo, so the tests also
// rely on a conversion leaving these items in place.
struct Doc {
    TranViewFixture f{420, 160};
    POSITION head, tag, tail, other;
    Doc()
    {
        f.Add(1, u"Source", false);
        f.Add(2, u"Other source", false);
        head = f.Add(1, u"the cAT sat", true);
        tag = f.Add(1, u"<g type=\"bold\">", true, SEG_BOLD);
        tail = f.Add(1, u"on the mat", true);
        other = f.Add(2, u"o'neil-smith came", true);
        f.Open();
        // Empties the undo buffer after the setup, so that a later CanUndo() answers only for what
        // the test itself did.
        f.m_doc->ClearUndoBuffer();
    }
    CTranView* v() { return f.m_pTran; }
    std::u16string Text(POSITION pos) { return U16(f.m_doc->m_TranSegList.GetAt(pos).m_strText); }
    void Select(POSITION from, int a, POSITION to, int b)
    {
        v()->SetSelection(from, to, a, b);
        // The caret is put by hand at the end of the selection, so that the two agree.
        v()->m_posCaret = to;
        v()->m_nCaretOffset = b;
    }
    void Command(UINT id) { v()->SendMessage(WM_COMMAND, id, 0); f.Paint(); }
    bool Enabled(UINT id)
    {
        // Overrides Enable to record the answer, so no menu is needed. DoUpdate gets FALSE and so
        // does not disable a command without a handler; such a command keeps the initial false.
        struct Probe : CCmdUI {
            bool enabled = false;
            void Enable(BOOL b) override { enabled = b != FALSE; }
        } probe;
        probe.m_nID = id;
        probe.DoUpdate(v(), FALSE);
        return probe.enabled;
    }
};

TEST(TranViewCase, ASelectionAcrossATagConvertsExactlyTheSelectedTextAndKeepsTheSelection)
{
    Doc d;
    // A confirmed record with a full score is set up first, since otherwise the checks for zero
    // below would prove nothing.
    d.f.Record(1).m_nFlags |= CONFIRMED;
    d.f.Record(1).m_dScore = 100.0;
    // Offset 4 starts at "cAT sat" and offset 6 ends after "on the", so "the " and " mat" lie
    // outside and must keep their case.
    d.Select(d.head, 4, d.tail, 6);
    d.Command(ID_FORMAT_CASE_UPPER);
    EXPECT_EQ(u"the CAT SAT", d.Text(d.head));
    EXPECT_EQ(u"<g type=\"bold\">", d.Text(d.tag));
    EXPECT_EQ(u"ON THE mat", d.Text(d.tail));
    EXPECT_EQ(d.head, d.v()->m_posSelStart);
    EXPECT_EQ(6, d.v()->m_nSelEnd);
    EXPECT_EQ(0, d.f.Record(1).m_nFlags & CONFIRMED);
    EXPECT_EQ(0.0, d.f.Record(1).m_dScore);
    d.f.Save("tranview_case_upper");

    // One undo level a command.
    d.f.m_doc->Undo();
    EXPECT_EQ(u"the cAT sat", d.Text(d.head));
    EXPECT_EQ(u"on the mat", d.Text(d.tail));
}

TEST(TranViewCase, TitleCaseStartsWordsOnlyAfterBlanksAndWidthCommandsKeepToTheirScript)
{
    struct Case {
        UINT id;
        std::u16string before, after;
    };
    // Title case also lowers the rest of a word (cAT to Cat), and toggling flips each letter. The
    // full-width row turns the blank into U+3000 but leaves the katakana; the half-width row turns
    // U+30AB into U+FF76 but leaves the full-width A.
    const Case cases[] = {
        {ID_FORMAT_CASE_TITLE, u"the cAT sat", u"The Cat Sat"},
        {ID_FORMAT_CASE_TITLE, u"o'neil-smith came", u"O'neil-smith Came"},
        {ID_FORMAT_CASE_TOGGLE, u"the cAT sat", u"THE Cat SAT"},
        {ID_FORMAT_CASE_FULLWIDTHE, u"AB1 \u30AB", u"\uFF21\uFF22\uFF11\u3000\u30AB"},
        {ID_FORMAT_CASE_HALFWIDTHK, u"\uFF21\u30AB", u"\uFF21\uFF76"},
    };
    for (const Case& c : cases) {
        Doc d;
        d.f.m_doc->m_TranSegList.WriteGetAt(d.other).m_strText = CUString(reinterpret_cast<const WCHAR*>(c.before.c_str()));
        d.f.m_doc->ClearUndoBuffer();
        d.Select(d.other, 0, d.other, (int)c.before.size());
        d.Command(c.id);
        EXPECT_EQ(c.after, d.Text(d.other)) << c.id;
    }
}

TEST(TranViewCase, F12CyclesThroughTheCasesOfTheOriginalAndOneUndoRestoresIt)
{
    Doc d;
    d.Select(d.head, 0, d.head, 11);
    // The fourth step toggles the original, not the step before it: toggling "The Cat Sat" would
    // give "tHE cAT sAT". The fifth step wraps round to lowercase.
    const std::u16string steps[] = {u"the cat sat", u"THE CAT SAT", u"The Cat Sat", u"THE Cat SAT", u"the cat sat"};
    for (const auto& want : steps) {
        d.Command(ID_FORMAT_CASE_CYCLE);
        EXPECT_EQ(want, d.Text(d.head));
    }
    d.f.m_doc->Undo();
    EXPECT_EQ(u"the cAT sat", d.Text(d.head));
    EXPECT_FALSE(d.f.m_doc->CanUndo());

    // A menu command does not arm the cycle: F12 then starts at lowercase,
    // and does not undo the menu command's change.
    d.Select(d.head, 0, d.head, 11);
    d.Command(ID_FORMAT_CASE_UPPER);
    d.Command(ID_FORMAT_CASE_CYCLE);
    EXPECT_EQ(u"the cat sat", d.Text(d.head));
    d.f.m_doc->Undo();
    EXPECT_EQ(u"THE CAT SAT", d.Text(d.head));
}

TEST(TranViewCase, LockedOrEmptySelectionsDisableTheCommandsAndChangeNothing)
{
    Doc d;
    d.Select(d.head, 2, d.head, 2);
    EXPECT_FALSE(d.Enabled(ID_FORMAT_CASE_LOWER));
    d.Select(d.head, 0, d.other, 3);
    EXPECT_TRUE(d.Enabled(ID_FORMAT_CASE_LOWER));
    EXPECT_TRUE(d.Enabled(ID_TOOLS_AUTOMATCH));
    // Locking one of the two selected segments is enough to refuse the whole selection, so the
    // text of the unlocked segment 1 must stay as well.
    d.f.Record(2).m_nFlags |= 0x10000;
    EXPECT_FALSE(d.Enabled(ID_FORMAT_CASE_CYCLE));
    d.Command(ID_FORMAT_CASE_UPPER);
    d.Command(ID_FORMAT_CASE_CYCLE);
    EXPECT_EQ(u"the cAT sat", d.Text(d.head));
    EXPECT_EQ(u"o'neil-smith came", d.Text(d.other));
    EXPECT_FALSE(d.f.m_doc->CanUndo());
}

} // namespace
