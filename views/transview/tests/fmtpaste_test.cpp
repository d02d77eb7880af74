// Format paste into the translation: the pending source format wrapped
// around the selection or put in at the caret, moved rather than copied,
// removed again, refused in locked segments, and started by Enter or by
// releasing Shift.
#include "tran_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD BOLD = SEG_BOLD;
// A closing tag carries the format bit of its opening tag with SEG_CLOSING added.
constexpr DWORD BOLD_END = SEG_BOLD | SEG_CLOSING;

// The source holds a bold pair in segment 1 and a stand-alone tag in segment 2. The translations
// start without tags, one text item each, so any tag or split that Items() shows comes from a
// paste.
struct Doc {
    TranViewFixture f{420, 200};
    POSITION srcOpen, srcClose, srcMarker, tran1, tran2, locked;
    Doc()
    {
        f.Add(1, u"Hello ", false);
        srcOpen = f.Add(1, u"<b>", false, BOLD);
        f.Add(1, u"bold", false);
        srcClose = f.Add(1, u"</b>", false, BOLD_END);
        f.Add(1, u" world", false);
        f.Add(2, u"See ", false);
        srcMarker = f.Add(2, u"<x/>", false, SEG_STANDALONE);
        f.Add(2, u" here", false);
        f.Add(3, u"Locked", false);
        tran1 = f.Add(1, u"Hallo fett Welt", true);
        tran2 = f.Add(2, u"Siehe hier", true);
        locked = f.Add(3, u"Gesperrt", true);
        f.m_doc->m_SegDataArr.SetSize(4);
        f.Open();
        f.Record(3).m_nFlags = SD_LOCKED;
        f.m_doc->m_bFmtPaintMode = TRUE;
        // With this set, Enter does the pasting. The test for releasing Shift sets it back to 0.
        f.m_doc->m_bEnterConfFP = 1;
    }
    CTranView* v() { return f.m_pTran; }
    // Names the source items to paste: the opening and closing tag for a pair, the same item twice
    // for a stand-alone tag, or NULL twice for nothing pending.
    void Pending(POSITION first, POSITION last)
    {
        f.m_doc->m_posFmtPaintStart = first;
        f.m_doc->m_posFmtPaintEnd = last;
    }
    void Select(POSITION pos, int from, int to)
    {
        v()->SetSelection(pos, pos, from, to);
        v()->m_posCaret = pos;
        v()->m_nCaretOffset = to;
    }
    // The translation list as text: tags as they read, items apart by |.
    std::string Items()
    {
        std::string s;
        CUndoSegList& list = f.m_doc->m_TranSegList;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            const CSegment& item = list.GetNext(pos);
            // The bar depends on text already being there, so an empty first item would go unseen.
            // That does not matter here, since the tags in this fixture have text.
            if (!s.empty())
                s += '|';
            // Narrowing to char loses nothing, as the texts here are plain ASCII.
            for (char16_t c : U16(item.m_strText))
                s += (char)c;
        }
        return s;
    }
};

TEST(TranViewFormatPaste, EnterWrapsTheSelectionAndTheFormatMovesOnASecondPaste)
{
    Doc d;
    d.Pending(d.srcOpen, d.srcClose);
    d.Select(d.tran1, 6, 10); // "fett"
    d.f.Char(13);
    // The single item has been split into "Hallo ", the opening tag, "fett", the closing tag and "
    // Welt".
    EXPECT_EQ("Hallo |<b>|fett|</b>| Welt|Siehe hier|Gesperrt", d.Items());
    EXPECT_EQ(nullptr, d.v()->m_posSelStart);
    d.f.Save("tranview_format_pasted");

    // The pair moves to the new place; the text closes up behind it.
    POSITION hallo = d.f.m_doc->m_TranSegList.GetHeadPosition();
    d.Select(hallo, 0, 5);
    d.f.Char(13);
    // Only "Hallo" was selected, so its trailing blank stays outside the pair. With the old tags
    // gone, that blank, "fett" and " Welt" join again into the one item " fett Welt".
    EXPECT_EQ("<b>|Hallo|</b>| fett Welt|Siehe hier|Gesperrt", d.Items());

    // The move is one undo step: taking out the old pair and putting in the new one come back
    // together. The second undo then reverts the first paste.
    d.f.m_doc->Undo();
    EXPECT_EQ("Hallo |<b>|fett|</b>| Welt|Siehe hier|Gesperrt", d.Items());
    d.f.m_doc->Undo();
    EXPECT_EQ("Hallo fett Welt|Siehe hier|Gesperrt", d.Items());
}

TEST(TranViewFormatPaste, RemovingTakesThePairOutOfTheParagraphAndKeepsTheText)
{
    Doc d;
    d.Pending(d.srcOpen, d.srcClose);
    d.Select(d.tran1, 6, 10);
    d.f.Char(13);
    d.v()->RemoveNextFormat();
    // No bar is left inside the first translation, so the three pieces of text have been joined
    // into one item again.
    EXPECT_EQ("Hallo fett Welt|Siehe hier|Gesperrt", d.Items());
}

TEST(TranViewFormatPaste, AStandAloneTagGoesInAtTheCaretWithoutASelection)
{
    Doc d;
    d.Pending(d.srcMarker, d.srcMarker);
    // Offset 6 lies just after "Siehe ", so the item is split there and the tag stands between the
    // halves.
    d.f.PlaceCaret(d.tran2, 6);
    d.f.Char(13);
    EXPECT_EQ("Hallo fett Welt|Siehe |<x/>|hier|Gesperrt", d.Items());
}

TEST(TranViewFormatPaste, NothingChangesInALockedSegmentOrWithoutAPendingFormat)
{
    Doc d;
    d.Pending(d.srcOpen, d.srcClose);
    d.Select(d.locked, 0, 4);
    d.f.Char(13);
    // Each half of the test withholds one condition only: first the segment is locked with a
    // format pending, now the segment is free but nothing is pending. The check on IsModified
    // covers both.
    d.Pending(NULL, NULL);
    d.Select(d.tran1, 0, 5);
    d.f.Char(13);
    EXPECT_EQ("Hallo fett Welt|Siehe hier|Gesperrt", d.Items());
    EXPECT_FALSE(d.f.m_doc->IsModified());

    // An empty selection gets no pair.
    d.Pending(d.srcOpen, d.srcClose);
    d.Select(d.tran1, 3, 3);
    d.f.Char(13);
    EXPECT_EQ("Hallo fett Welt|Siehe hier|Gesperrt", d.Items());
}

TEST(TranViewFormatPaste, ReleasingShiftPastesWhenEnterDoesNotConfirm)
{
    Doc d;
    d.f.m_doc->m_bEnterConfFP = 0;
    d.Pending(d.srcOpen, d.srcClose);
    // The selection ends at the end of the item, and no empty text item may be left behind the
    // closing tag.
    d.Select(d.tran1, 11, 15); // "Welt"
    d.v()->SendMessage(WM_KEYUP, VK_SHIFT, 0);
    d.f.Paint();
    EXPECT_EQ("Hallo fett |<b>|Welt|</b>|Siehe hier|Gesperrt", d.Items());
}

TEST(TranViewFormatPaste, AFormatWithoutMarkupCoversTheWholeSegmentInThatDataType)
{
    TranViewFixture f{420, 120};
    f.Add(1, u"x", false);
    // These tags have no text, so they can only be told apart by their flags, which is what the
    // checks below compare.
    POSITION open = f.Add(1, u"", false, BOLD);
    f.Add(1, u"y", false);
    POSITION close = f.Add(1, u"", false, BOLD_END);
    POSITION tran = f.Add(1, u"Ganzer Satz", true);
    f.Add(2, u"z", false);
    f.Add(2, u"Weiter", true);
    f.Open();
    f.m_doc->m_strDataType = "FOU";
    f.m_doc->m_bFmtPaintMode = TRUE;
    f.m_doc->m_posFmtPaintStart = open;
    f.m_doc->m_posFmtPaintEnd = close;
    // Offsets 2 to 4 select just "nz", yet the pair must enclose all of "Ganzer Satz".
    f.m_pTran->SetSelection(tran, tran, 2, 4);
    f.m_pTran->m_posCaret = tran;
    f.m_pTran->m_nCaretOffset = 4;
    f.Char(13);
    CUndoSegList& list = f.m_doc->m_TranSegList;
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(BOLD, list.GetNext(pos).m_dwFlags);
    EXPECT_EQ(u"Ganzer Satz", U16(list.GetNext(pos).m_strText));
    EXPECT_EQ(BOLD_END, list.GetNext(pos).m_dwFlags);
    // "Weiter" follows directly after the closing tag, so the pair ends with segment 1 and does
    // not reach into segment 2.
    EXPECT_EQ(u"Weiter", U16(list.GetNext(pos).m_strText));
}

// Pairs pasted over tags that stand in the translation already: a tag
// opened inside the selection and closed beyond it ends up outside the new
// pair, one closed right after the selection stays inside it; a copy of the
// source group the pair encloses goes inside the pair; in a document of
// whole-segment formats the tags beyond the segment's text count too.
TEST(TranViewFormatPaste, TagsThatWouldCrossTheNewPairMoveOutsideIt)
{
    struct Item {
        int seg;
        const char16_t* text;
        DWORD flags;
    };
    // The pending tags and the selection ends are given as indexes into the two item lists,
    // because positions exist only once the items have been added. Each selection end is an item
    // index followed by a character offset in that item.
    struct Case {
        const char* name;
        std::vector<Item> source;
        int pendingFirst, pendingLast;
        std::vector<Item> tran;
        int anchor, anchorIndex, end, endIndex;
        const char* dataType;
        const char* expected;
    };
    const std::vector<Item> boldAroundY{{1, u"x", SEG_TEXT}, {1, u"<b>", BOLD}, {1, u"y", SEG_TEXT},
                                        {1, u"</b>", BOLD_END}};
    // Builds a translation with an italic pair around the given text. With "B C" a selection
    // ending at offset 1 stops before the closing tag's text item ends; with "B" the same offset
    // reaches the tag itself.
    auto crossing = [](const char16_t* inner) {
        return std::vector<Item>{{1, u"A ", SEG_TEXT},
                                 {1, u"<i>", SEG_ITALIC},
                                 {1, inner, SEG_TEXT},
                                 {1, u"</i>", SEG_ITALIC | SEG_CLOSING},
                                 {1, u" D", SEG_TEXT}};
    };
    // In the first row the selection covers "A ", the italic tag and "B", but italic closes only
    // after " C"; its opening tag therefore moves behind the new closing tag, and "B" loses the
    // italic. In the third row offsets 0 to 9 select "Speichern", and the tag before it is drawn
    // in. In the last row the new tags have no text, so they show as the leading bar and the
    // double bar.
    const Case cases[] = {
        {"closed beyond the selection", boldAroundY, 1, 3, crossing(u"B C"), 0, 0, 2, 1, "",
         "<b>|A B|</b>|<i>| C|</i>| D"},
        {"closed right after the selection", boldAroundY, 1, 3, crossing(u"B"), 0, 0, 2, 1, "",
         "<b>|A |<i>|B|</i>|</b>| D"},
        {"a copy of the source group before the word",
         {{1, u"Click ", SEG_TEXT},
          {1, u"<b>", BOLD},
          {1, u"<ph/>", SEG_STANDALONE},
          {1, u"Save", SEG_TEXT},
          {1, u"</b>", BOLD_END},
          {1, u" now", SEG_TEXT}},
         1, 4,
         {{1, u"Klicken Sie ", SEG_TEXT}, {1, u"<ph/>", SEG_STANDALONE}, {1, u"Speichern jetzt", SEG_TEXT}}, 2, 0,
         2, 9, "", "Klicken Sie |<b>|<ph/>|Speichern|</b>| jetzt"},
        {"a whole-segment format with tags outside the segment",
         {{1, u"x", SEG_TEXT}, {1, u"", BOLD}, {1, u"y", SEG_TEXT}, {1, u"", BOLD_END}, {2, u"z", SEG_TEXT}}, 1, 3,
         {{1, u"<i>", SEG_ITALIC},
          {1, u"Ganzer Satz", SEG_TEXT},
          {2, u"Weiter", SEG_TEXT},
          {2, u"</i>", SEG_ITALIC | SEG_CLOSING}},
         1, 2, 1, 4, "FOU", "|Ganzer Satz||<i>|Weiter|</i>"},
    };
    for (const Case& c : cases) {
        // Each row gets its own fixture, so no tags, selection or pending format carry over from
        // the row before.
        TranViewFixture f{420, 120};
        // Filled in the order of the row's items, so that an index in the row picks the matching
        // position.
        std::vector<POSITION> source, tran;
        for (const Item& item : c.source)
            source.push_back(f.Add(item.seg, item.text, false, item.flags));
        for (const Item& item : c.tran)
            tran.push_back(f.Add(item.seg, item.text, true, item.flags));
        f.Open();
        f.m_doc->m_strDataType = c.dataType;
        f.m_doc->m_bFmtPaintMode = TRUE;
        f.m_doc->m_posFmtPaintStart = source[(size_t)c.pendingFirst];
        f.m_doc->m_posFmtPaintEnd = source[(size_t)c.pendingLast];
        f.m_pTran->SetSelection(tran[(size_t)c.anchor], tran[(size_t)c.end], c.anchorIndex, c.endIndex);
        f.m_pTran->m_posCaret = tran[(size_t)c.end];
        f.m_pTran->m_nCaretOffset = c.endIndex;
        f.Char(13);
        std::string items;
        for (POSITION pos = f.m_doc->m_TranSegList.GetHeadPosition(); pos != NULL;) {
            // Compares with the head position instead of testing whether the string is empty,
            // because the first item can be a tag without text and still needs its bar after it.
            if (pos != f.m_doc->m_TranSegList.GetHeadPosition())
                items += '|';
            for (char16_t ch : U16(f.m_doc->m_TranSegList.GetNext(pos).m_strText))
                items += (char)ch;
        }
        EXPECT_EQ(c.expected, items) << c.name;
    }
}

} // namespace
