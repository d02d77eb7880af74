// Auto-propagation of a confirmed segment and the insertion of hits, with
// the record each leaves behind.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "../../applytm/tests/memory_fixture.h"
#include "afxui/menu.h"
#include "afxui/winmenu.h"
#include "document/tmsegdata.h"

namespace {

// Segment 1 is the confirmed source of the propagation. Segments 2 and 5 repeat its text, 3
// differs by one word and 4 shares none. Segment 5 is already translated at 100 without the
// propagated flag, which is what protects it until a test sets that flag.
class PropagateTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillPairs(m_doc, {{"Switch the unit off first.", "Zuerst das Geraet ausschalten."},
                          {"Switch the unit off first.", ""},
                          {"Switch the unit off at first.", ""},
                          {"Something else entirely different here.", ""},
                          {"Switch the unit off first.", "Schon fertig."}});
        m_doc.m_bAutoMatch = 0;
        Record(m_doc, 1).m_nFlags = SD_ACCEPTED;
        Record(m_doc, 5).m_nFlags = SD_MATCHED;
        Record(m_doc, 5).m_dScore = 100.0;
        // Closes the setup as its own undo step, so an Undo in a test takes back only what the
        // test did.
        m_doc.MarkUndoLevel();
    }
    CMessageBoxCapture m_boxes;
    CTestDoc m_doc;
};

TEST_F(PropagateTest, IdenticalSegmentsGetTheTranslationProvisionallyAndTheProcessLocaleStays)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returns.
    const std::string localeBefore = std::setlocale(LC_CTYPE, nullptr);
    // At 100 only identical sources qualify: segment 2 is filled, while segment 3 with its extra
    // "at" stays empty.
    m_doc.m_dAutoPropAccept = 100.0;
    m_doc.AutoPropogate(1, 0);
    EXPECT_EQ(localeBefore, std::setlocale(LC_CTYPE, nullptr));
    EXPECT_EQ("Zuerst das Geraet ausschalten.", TranslationOf(m_doc, 2));
    EXPECT_EQ(100.0, Record(m_doc, 2).m_dScore);
    // SD_ACCEPTED is in the mask to show that it is not set: a propagated translation still waits
    // for confirmation.
    EXPECT_EQ(SD_MATCHED | SD_PROPAGATED, Record(m_doc, 2).m_nFlags & (SD_MATCHED | SD_PROPAGATED | SD_ACCEPTED));
    EXPECT_EQ("", TranslationOf(m_doc, 3));            // below the acceptance
    EXPECT_EQ("Schon fertig.", TranslationOf(m_doc, 5)); // at 100 and not provisional
    EXPECT_EQ(2, m_doc.m_nPropNearestAfter);
    // One Undo has to restore the record as well as the text, so both are checked.
    m_doc.Undo();
    EXPECT_EQ("", TranslationOf(m_doc, 2));
    EXPECT_EQ(0.0, Record(m_doc, 2).m_dScore);
}

TEST_F(PropagateTest, CloseSegmentsTakeTheirFuzzyScoreAndProvisionalOnesAreReplacedAgain)
{
    // With the propagated flag, segment 5 counts as provisional, so its "Schon fertig." may be
    // overwritten. Without the flag it was kept in the test above.
    Record(m_doc, 5).m_nFlags = SD_MATCHED | SD_PROPAGATED;
    m_doc.m_dAutoPropAccept = 70.0;
    m_doc.m_bAutoPropogateFromNext = 0;
    m_doc.AutoPropogate(1, 0);
    EXPECT_EQ("Zuerst das Geraet ausschalten.", TranslationOf(m_doc, 3));
    // Only the range is fixed, from 70 up to but not including 100, so the test does not depend on
    // the exact fuzzy score.
    EXPECT_LT(Record(m_doc, 3).m_dScore, 100.0);
    EXPECT_GE(Record(m_doc, 3).m_dScore, 70.0);
    EXPECT_EQ("Zuerst das Geraet ausschalten.", TranslationOf(m_doc, 5));
    EXPECT_EQ("", TranslationOf(m_doc, 4));
}

TEST_F(PropagateTest, PastingAHitSetsTheRecordByItsOrigin)
{
    CUndoSegList hitList;
    AddItem(hitList, 1, "Erster Treffer.");
    AddItem(hitList, 2, "Maschinell.");
    // A hit's number in hitList is its index here. Two hits therefore need three entries, and
    // entry 0 only fills the gap.
    CArray<CTMSegData, CTMSegData&> hits;
    CTMSegData hit;
    hit.m_dScore = 87.5;
    hits.Add(hit);
    hits.Add(hit);
    hits.Add(hit);
    hits.ElementAt(2).m_dScore = 0.0; // machine translation
    // Set beforehand so that the exact comparison after the first insertion proves both flags are
    // cleared.
    Record(m_doc, 2).m_nFlags = SD_ACCEPTED | SD_EDITED;
    // As in the editor, every segment has its translation items.
    m_doc.BuildNonTranslatedSegs(0);

    EXPECT_TRUE(m_doc.InsertIntoTranslation(hitList, hits, 0, 2, 1, 1));
    EXPECT_EQ("Erster Treffer.", TranslationOf(m_doc, 2));
    EXPECT_EQ(87.5, Record(m_doc, 2).m_dScore);
    EXPECT_EQ(SD_MATCHED, Record(m_doc, 2).m_nFlags);

    EXPECT_TRUE(m_doc.InsertIntoTranslation(hitList, hits, 0, 3, 2, 1));
    // Hit 2 carries the score 0.0, which marks it as machine translation; the record gets 75.0 and
    // SD_MT instead of the zero.
    EXPECT_EQ(75.0, Record(m_doc, 3).m_dScore);
    EXPECT_EQ(SD_MATCHED | SD_MT, Record(m_doc, 3).m_nFlags);

    // Copying the source text clears translated and score; nothing to
    // insert is a failure that changes nothing.
    EXPECT_TRUE(m_doc.InsertIntoTranslation(m_doc.m_SourceSegList, hits, 1, 3, 3, 0));
    EXPECT_EQ("Switch the unit off at first.", TranslationOf(m_doc, 3));
    EXPECT_EQ(0.0, Record(m_doc, 3).m_dScore);
    EXPECT_EQ(0, Record(m_doc, 3).m_nFlags & SD_MATCHED);
}

TEST_F(PropagateTest, InsertIntoTranslationReportsAFailedInsertion)
{
    CUndoSegList hitList;
    AddItem(hitList, 1, "Treffer.");
    // Left empty, since both calls are expected to fail and no score is needed.
    CArray<CTMSegData, CTMSegData&> hits;
    // Kept for comparison, so the test holds whatever flags FillPairs gives a new record.
    const LONG flags = Record(m_doc, 2).m_nFlags;
    EXPECT_FALSE(m_doc.InsertIntoTranslation(hitList, hits, 0, 2, 7, 1)); // no hit 7 in the list
    EXPECT_FALSE(m_doc.InsertIntoTranslation(hitList, hits, 0, 99, 1, 1)); // no segment 99
    EXPECT_EQ(flags, Record(m_doc, 2).m_nFlags);
    EXPECT_EQ("", TranslationOf(m_doc, 2));
}

TEST_F(PropagateTest, FormatPaintFlagsFollowTheTranslationsFormatting)
{
    // Replaces the fixture's five pairs, so only these two segments exist from here on.
    FillPairs(m_doc, {{"Plain.", "Schlicht."}, {"Tagged.", "Markiert."}});
    // The source list is edited by hand below, and these steps are kept out of the undo record
    // until it is enabled again.
    m_doc.EnableUndo(FALSE);
    POSITION text = Record(m_doc, 2).m_posSource;
    CSegment open;
    open.m_nSegNum = 2;
    open.m_nTagId = 7;
    open.m_strText = CUString("<x>");
    // Copied from the opening tag to share its segment number and tag id 7, which make the two a
    // pair.
    CSegment close = open;
    close.m_dwFlags = SEG_CLOSING;
    close.m_strText = CUString("</x>");
    CSegment words;
    words.m_nSegNum = 2;
    words.m_dwFlags = SEG_TEXT;
    words.m_strText = CUString("words.");
    // Tags around part of the text are formatting the translation lacks.
    POSITION after = m_doc.m_SourceSegList.InsertAfter(text, open);
    // Each insertion goes after the one before it, so the source becomes Tagged.<x>words.</x> in
    // that order.
    after = m_doc.m_SourceSegList.InsertAfter(after, words);
    m_doc.m_SourceSegList.InsertAfter(after, close);
    m_doc.EnableUndo(TRUE);
    Record(m_doc, 1).m_nFlags = SD_FMTPAINT; // stale: cleared
    m_doc.CheckFmtPaintRequired();
    EXPECT_EQ(SD_FMTPAINT | SD_FMTPAINTSEEN, Record(m_doc, 2).m_nFlags & (SD_FMTPAINT | SD_FMTPAINTSEEN));
    EXPECT_EQ(0, Record(m_doc, 1).m_nFlags & SD_FMTPAINT);
    // Segment 2 alone is counted, as the stale flag of segment 1 was cleared by the check.
    EXPECT_EQ(1, m_doc.GetNumSegsFmtPaintReqd());
}

} // namespace

namespace {

TEST_F(PropagateTest, UnpairedTagsInATranslationAreRepairedFromTheSource)
{
    FillPairs(m_doc, {{"Plain.", "Schlicht."}, {"Tagged.", "Markiert."}});
    CSegment close;
    close.m_nSegNum = 2;
    close.m_nTagId = 3;
    close.m_dwFlags = SEG_CLOSING;
    close.m_strText = CUString("</x>");
    // Segment 2 is the last one, so the tail of the list is the end of its translation.
    m_doc.m_TranSegList.AddTail(close); // a closing tag without its opening one
    // Makes the stray tag part of the state that Undo returns to, as the last list comparison
    // expects.
    m_doc.MarkUndoLevel();
    m_doc.InconsistencySearchAndAutoCorrect();
    // The source's tags around the translator's own words.
    EXPECT_EQ("<file>|Schlicht.|Markiert.|", ListText(m_doc.m_TranSegList));
    m_doc.Undo();
    EXPECT_EQ("<file>|Schlicht.|Markiert.|</x>|", ListText(m_doc.m_TranSegList));
    EXPECT_EQ(0, Record(m_doc, 2).m_nFlags & SD_ACCEPTED);
}

} // namespace

namespace {

// A document whose main menu is a bar built by the test.
class CMenuDoc : public CTestDoc {
public:
    // Not owned: the test keeps the bar alive during the calls. While it is null, FindPopup finds
    // nothing and the menu methods return without a change.
    CMenu* m_pBar = nullptr;
    // The paste menu methods reach the menu only through this call, so overriding it is enough to
    // run them without a main window.
    CMenu* GetMainMenu() override { return m_pBar; }
};

std::vector<std::string> Items(CMenu& popup)
{
    std::vector<std::string> items;
    for (UINT i = 0; i < popup.GetMenuItemCount(); ++i) {
        CString text;
        popup.GetMenuString(i, text, MF_BYPOSITION);
        // Separators are told by their state, not their text, and shown as "-".
        items.push_back((popup.GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) ? "-" : std::string(text));
    }
    return items;
}

TEST(PasteMenus, HitItemsComeAndGoWithTheirSeparator)
{
    CMessageBoxCapture boxes;
    CMenuDoc doc;
    CMenu bar, tm, glos;
    bar.CreateMenu();
    tm.CreatePopupMenu();
    // FindPopup goes by the id of a popup's first item, so this has to be the id that
    // SetPasteOptionMenu looks for; the caption plays no part.
    tm.AppendMenu(MF_STRING, 50016, "&New");
    glos.CreatePopupMenu();
    glos.AppendMenu(MF_STRING, 50045, "&Open");
    // Detach hands the popup over to the bar, which destroys it with itself. Otherwise the
    // destructor of tm would destroy it a second time.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(tm.Detach()), "&Translation Memory");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(glos.Detach()), "Term&Base");
    doc.m_pBar = &bar;

    doc.SetPasteOptionMenu(10);
    CMenu* popup = bar.GetSubMenu(0);
    ASSERT_NE(nullptr, popup);
    std::vector<std::string> items = Items(*popup);
    // The first item, the separator and ten hits make 12, so hit 1 is at index 2 and hit 10 at
    // index 11.
    ASSERT_EQ(12u, items.size());
    EXPECT_EQ("-", items[1]);
    EXPECT_EQ("Paste Option &1\tAlt-1", items[2]);
    EXPECT_EQ("Paste Option 1&0\tAlt-0", items[11]);
    doc.SetPasteOptionMenu(0);
    EXPECT_EQ((std::vector<std::string>{"&New"}), Items(*popup));

    doc.SetGlosPasteOptionMenu(12);
    items = Items(*bar.GetSubMenu(1));
    // Twelve hits still give only ten numbered items. With the first item, the separator and the
    // entry for choosing by number that makes 13.
    ASSERT_EQ(13u, items.size());
    EXPECT_EQ("Paste Option Number...", items.back());
    doc.SetGlosPasteOptionMenu(0);
    EXPECT_EQ((std::vector<std::string>{"&Open"}), Items(*bar.GetSubMenu(1)));
}

} // namespace
