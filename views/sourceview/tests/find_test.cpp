// The find engine of the segment views: matches across the text items of
// one segment but never across segments, the whole-word, case and
// direction options, wrapping around, and Replace All.
#include "source_fixture.h"

#include "dialogs_editor.h"
#include "sourceview_edit_ids.h"
#include "textcore/segnav.h"
#include "ui_environment.h"
#include "views/findreplacedlg.h"

#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

// Puts the caret, the selection and the search text straight into the view, runs FindNext or
// clicks the dialog's buttons, and compares the resulting selection, message boxes and item texts.
// A search without caret and selection covers the whole document, while one that starts at a caret
// may ask about wrapping, so answers are queued before the call. Boxes are counted, which is why
// those shown while opening are cleared first. The replace tests share a translation in which one
// match lies across a tag, and they use Undo to see how many levels were made.
constexpr int kNotFoundBox = IDS_FIND_NOT_FOUND;

// Narrows each character to a char, so it suits plain ASCII texts only.
std::string Text(CSourceView* pView, POSITION pos)
{
    const CUString& t = pView->GetSegList().GetAt(pos).m_strText;
    std::string out;
    for (int i = 0; i < t.GetLength(); i++)
        out += (char)t[i];
    return out;
}

// Expected messages come from the string resources by id, so the tests don't depend on the
// wording.
std::string LoadText(UINT id)
{
    CString s;
    s.LoadString(id);
    return (LPCSTR)s;
}

// A search from nowhere (no caret, no selection) covers the document.
BOOL SearchFromTop(CSourceView* pView, const char16_t* what, int bDown = 1, int bCase = 0, int bWord = 0)
{
    pView->m_posCaret = NULL;
    // A selection left from an earlier search would become the starting point, so it is cleared
    // together with the caret.
    pView->m_posSelStart = pView->m_posSelEnd = NULL;
    pView->m_strFind = CUString(what);
    return pView->FindNext(bDown, bCase, bWord, 0);
}

TEST(SourceViewFind, AWordSplitByATagIsFoundInsideASegmentButNotAcrossTwo)
{
    SourceViewFixture f(400, 240, false);
    f.AddText(1, u"Across seg bo");
    f.AddText(2, u"ld is not one word");
    const POSITION bo = f.AddText(3, u"A bo");
    f.AddTag(3, SEG_BOLD, "<b>");
    const POSITION ld = f.AddText(3, u"ld word", false, SEG_BOLD);
    f.AddTag(3, SEG_BOLD | SEG_CLOSING, "</b>");
    f.Open();
    f.m_boxes.Clear();
    CSourceView* v = f.m_pSource;

    // "bo" at the end of segment 1 and "ld" at the start of segment 2 would match first if
    // segments were joined. The match accepted runs from offset 2 of "A bo" to offset 2 of "ld
    // word".
    ASSERT_TRUE(SearchFromTop(v, u"bold"));
    EXPECT_EQ(bo, v->m_posSelStart);
    EXPECT_EQ(2, v->m_nSelStart);
    EXPECT_EQ(ld, v->m_posSelEnd);
    EXPECT_EQ(2, v->m_nSelEnd);
    EXPECT_EQ(ld, v->m_posCaret);

    // Backward the same match is found from its end.
    v->m_posCaret = ld;
    // 7 is the length of "ld word", so the backward search starts at the very end of the segment.
    // The search text is still the one set by SearchFromTop.
    v->m_nCaretOffset = 7;
    v->m_posSelStart = v->m_posSelEnd = NULL;
    ASSERT_TRUE(v->FindNext(0, 0, 0, 0));
    EXPECT_EQ(bo, v->m_posSelStart);
    EXPECT_EQ(2, v->m_nSelStart);

    // From the match on there is nothing more: the user is asked about
    // wrapping, says No, and the selection goes.
    v->m_posCaret = v->m_posSelEnd;
    v->m_nCaretOffset = v->m_nSelEnd;
    f.m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(v->FindNext(1, 0, 0, 0));
    // After No there is just the question; no second box reports that nothing was found.
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ(LoadText(625), f.m_boxes.Boxes()[0].text);
    EXPECT_EQ("Find", f.m_boxes.Boxes()[0].caption);
    EXPECT_EQ(nullptr, v->m_posSelStart);
}

struct OptionCase {
    const char* name;
    std::u16string text;
    std::u16string what;
    int bDown, bCase, bWord;
    int expected; // offset of the match's start, -1 none
};

// Every case runs on a document of one segment with one text item, so the start and the end of a
// match are offsets in the same item.
class FindOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(FindOptions, FindsWhereATranslatorExpects)
{
    const OptionCase& c = GetParam();
    SourceViewFixture f(400, 200, false);
    const POSITION item = f.AddText(1, c.text);
    f.Open();
    f.m_boxes.Clear();
    CSourceView* v = f.m_pSource;
    const BOOL found = SearchFromTop(v, c.what.c_str(), c.bDown, c.bCase, c.bWord);
    if (c.expected < 0) {
        EXPECT_FALSE(found);
        // A search over the whole document does not offer wrapping.
        ASSERT_EQ(1u, f.m_boxes.Boxes().size());
        EXPECT_EQ(LoadText(kNotFoundBox), f.m_boxes.Boxes()[0].text);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(item, v->m_posSelStart);
    EXPECT_EQ(c.expected, v->m_nSelStart);
    // The end lies just behind the match: "bOLD" found at 2 ends at 6.
    EXPECT_EQ(c.expected + (int)c.what.size(), v->m_nSelEnd);
}

// In "other the" the first "the" sits at offset 1 inside a word, so the whole-word search goes on
// to 6. In "A Bold move bold" the matching case skips offset 2 and finds 12. The two "ab ab ab"
// cases differ in direction only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindOptions,
    testing::Values(OptionCase{"WholeWordSkipsTheInsideOfAWord", u"other the", u"the", 1, 0, 1, 6},
                    OptionCase{"WholeWordBeforeAComma", u"the, end", u"the", 1, 0, 1, 0},
                    OptionCase{"WholeWordNowhere", u"other bathe", u"the", 1, 0, 1, -1},
                    OptionCase{"CaseIgnored", u"A Bold move", u"bOLD", 1, 0, 0, 2},
                    OptionCase{"CaseMatched", u"A Bold move bold", u"bold", 1, 1, 0, 12},
                    OptionCase{"BackwardFindsTheLastOne", u"ab ab ab", u"ab", 0, 0, 0, 6},
                    OptionCase{"ForwardFindsTheFirstOne", u"ab ab ab", u"ab", 1, 0, 0, 0}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(SourceViewFind, WholeWordLooksAtTheNeighbouringItemsOfTheSegment)
{
    SourceViewFixture f(400, 200, false);
    f.AddText(1, u"say the");
    f.AddTag(1, SEG_BOLD, "<b>");
    f.AddText(1, u"re", false, SEG_BOLD); // "there": not the word
    f.AddTag(1, SEG_BOLD | SEG_CLOSING, "</b>");
    const POSITION second = f.AddText(2, u"and the");
    f.AddTag(2, SEG_BOLD, "<b>");
    f.AddText(2, u" end", false, SEG_BOLD);
    f.AddTag(2, SEG_BOLD | SEG_CLOSING, "</b>");
    f.Open();
    f.m_boxes.Clear();
    // In segment 1 the item after the tag continues the word with "re", so "the" is rejected
    // there. In segment 2 the next item starts with a space, which ends the word, and the match at
    // offset 4 counts.
    ASSERT_TRUE(SearchFromTop(f.m_pSource, u"the", 1, 0, 1));
    EXPECT_EQ(second, f.m_pSource->m_posSelStart);
    EXPECT_EQ(4, f.m_pSource->m_nSelStart);
}

TEST(SourceViewFind, ASearchResumesInsideTheSelectionSoOverlapsAreFound)
{
    SourceViewFixture f(400, 200, false);
    const POSITION item = f.AddText(1, u"aaaa");
    f.Open();
    f.m_boxes.Clear();
    CSourceView* v = f.m_pSource;
    v->m_strFind = CUString(u"aa");
    v->m_posSelStart = v->m_posSelEnd = v->m_posCaret = item;
    v->m_nSelStart = 0;
    v->m_nSelEnd = v->m_nCaretOffset = 2;
    // The selection covers 0 to 2 of "aaaa". The search goes on one character after its start and
    // finds 1 to 3; going on from its end would give 2 to 4.
    ASSERT_TRUE(v->FindNext(1, 0, 0, 0));
    EXPECT_EQ(1, v->m_nSelStart);
    EXPECT_EQ(3, v->m_nSelEnd);
}

TEST(SourceViewFind, WrappingIsOfferedOnceThenNothingFoundIsReported)
{
    SourceViewFixture f(400, 200, false);
    const POSITION item = f.AddText(1, u"needle");
    f.AddText(2, u"hay");
    f.Open();
    f.m_boxes.Clear();
    CSourceView* v = f.m_pSource;
    v->m_strFind = CUString(u"needle");
    v->m_posSelStart = v->m_posSelEnd = NULL;
    v->m_posCaret = item;
    v->m_nCaretOffset = 2; // inside the only match
    f.m_boxes.QueueAnswer(IDYES);
    // From offset 2 only "edle" and "hay" remain, neither of which matches, so the question comes
    // up and Yes restarts the search from the top.
    ASSERT_TRUE(v->FindNext(1, 0, 0, 0)); // wraps and finds it
    EXPECT_EQ(0, v->m_nSelStart);
    v->m_strFind = CUString(u"absent");
    f.m_boxes.QueueAnswer(IDYES);
    EXPECT_FALSE(v->FindNext(1, 0, 0, 0));
    // One question from the first search, then a question and the final report from the second.
    // The second search does not ask again after wrapping.
    ASSERT_EQ(3u, f.m_boxes.Boxes().size());
    EXPECT_EQ(LoadText(625), f.m_boxes.Boxes()[1].text);
    EXPECT_EQ(LoadText(kNotFoundBox), f.m_boxes.Boxes()[2].text);
}

TEST(SourceViewFind, ACaretAtTheEndOfTheLastItemAsksBeforeSearchingFromTheTop)
{
    SourceViewFixture f(400, 200, false);
    const POSITION item = f.AddText(1, u"needle and needle");
    f.Open();
    f.m_boxes.Clear();
    CSourceView* v = f.m_pSource;
    v->m_strFind = CUString(u"needle");
    v->m_posSelStart = v->m_posSelEnd = NULL;
    v->m_posCaret = item;
    // 17 is the length of the text, so nothing is left ahead of the caret although two matches lie
    // behind it.
    v->m_nCaretOffset = 17;
    f.m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(v->FindNext(1, 0, 0, 0));
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ(LoadText(625), f.m_boxes.Boxes()[0].text);
    EXPECT_EQ(17, v->m_nCaretOffset);
}

// Case folding follows the rules of the view's language (the dotless i of
// Turkish), and the search leaves the process locale and the conversion
// code page as they were.
TEST(SourceViewFind, CaseFoldsByTheViewLanguageWithoutTouchingTheProcessLocale)
{
    SourceViewFixture f(400, 200, false);
    f.AddText(1, u"\u0131stanbul"); // dotless i
    f.Open();
    f.m_boxes.Clear();
    CSourceView* v = f.m_pSource;
    // Copied into a string, because a later setlocale call may overwrite the buffer it returned.
    const std::string localeBefore = std::setlocale(LC_CTYPE, NULL);
    // A value other than 0, so that a search that merely reset the code page would be noticed.
    g_mbcp = 1250;

    // The whole-document form of the search (as Replace All runs it) does
    // not move the caret, whose display sets the code page of its own.
    v->m_strFind = CUString(u"ISTANBUL");
    f.m_doc->m_strSourceLang = "TR";
    EXPECT_TRUE(v->FindNext(1, 0, 0, 1));
    f.m_doc->m_strSourceLang = "EN-US";
    // This form of the search keeps its place between calls; without the reset the second search
    // might fail just because it started behind the first match.
    v->m_posFindFwd = NULL;
    EXPECT_FALSE(v->FindNext(1, 0, 0, 1));

    EXPECT_EQ(localeBefore, std::setlocale(LC_CTYPE, NULL));
    EXPECT_EQ(1250u, g_mbcp);
    // A global, so it is put back for the tests that follow.
    g_mbcp = 0;
}

// The translation holds "bold" three times: inside segment 1, across the tag in segment 3, and
// again in that segment's second item. Undo is switched on only after everything is loaded, so
// that what CanUndo reports comes from the test's own edits.
class ReplaceInTranslation : public testing::Test {
protected:
    ReplaceInTranslation()
    {
        m_first = f.AddText(1, u"A bold start", true);
        f.AddText(2, u"Not here", true);
        m_third = f.AddText(3, u"bo", true);
        f.AddTag(3, SEG_BOLD, "<b>", true);
        m_fourth = f.AddText(3, u"ld and bold", true, SEG_BOLD);
        f.AddTag(3, SEG_BOLD | SEG_CLOSING, "</b>", true);
        for (int n = 1; n <= 3; n++)
            f.AddText(n, u"source", false);
        f.Open();
    f.m_boxes.Clear();
        f.m_doc->EnableUndo(1);
        f.m_doc->MarkUndoLevel();
    }

    // Goes through the real dialog and its button instead of calling the view. The view must know
    // the dialog before the click, and the pointer is cleared once the dialog is destroyed so that
    // it does not dangle.
    void ReplaceAll(const char16_t* find, const char16_t* replace)
    {
        LOGFONT font{};
        auto* pDlg = new CFindReplaceDlg(font);
        ASSERT_TRUE(pDlg->Create(FALSE, find, replace, FR_DOWN | FR_K63_REPLACE_ALLOWED | FR_K63_TRANSLATION_SIDE,
                                 f.m_pTran));
        f.m_pTran->m_pFindDlg = pDlg;
        uitest::ProcessEvents(10);
        QTest::mouseClick(uitest::DialogItemWidget(pDlg->m_hWnd, IDC_REPLACE_ALL), Qt::LeftButton);
        uitest::ProcessEvents(10);
        pDlg->DestroyWindow();
        f.m_pTran->m_pFindDlg = NULL;
    }

    SourceViewFixture f{360, 220, true};
    POSITION m_first, m_third, m_fourth;
};

TEST_F(ReplaceInTranslation, TheFindCommandOpensOneDialogOverTheSelection)
{
    CTranPaneView* v = f.m_pTran;
    v->m_posSelStart = v->m_posSelEnd = m_first;
    v->m_nSelStart = 6;
    // "bold" covers 2 to 6 of "A bold start"; with start 6 and end 2 the dialog must still get the
    // word the right way round.
    v->m_nSelEnd = 2; // selected backwards
    v->DoFindReplace(FALSE, TRUE);
    CFindReplaceDlg* pDlg = v->m_pFindDlg;
    ASSERT_NE(nullptr, pDlg);
    EXPECT_TRUE(pDlg->m_strFindInit == CUString(u"bold"));
    EXPECT_EQ(1, pDlg->m_nDirection);
    EXPECT_TRUE(pDlg->m_bReplaceAllowed);
    EXPECT_EQ("Tran", std::string((LPCSTR)pDlg->m_strSection));
    // The search runs from the selection, put in order.
    EXPECT_EQ(2, v->m_nFindFwd);
    EXPECT_EQ(6, v->m_nFindBack);
    // Asked for with another first argument, the open dialog is kept and no second one is made.
    v->DoFindReplace(TRUE, TRUE);
    EXPECT_EQ(pDlg, v->m_pFindDlg);
    pDlg->DestroyWindow();
    v->m_pFindDlg = NULL;

    // Format paste keeps the dialog away from the translation.
    f.m_doc->m_bFmtPaintMode = TRUE;
    // No dialog is open at this point, so a pointer that is still null afterwards shows that the
    // request was refused.
    v->DoFindReplace(TRUE, TRUE);
    f.m_doc->m_bFmtPaintMode = FALSE;
    EXPECT_EQ(nullptr, v->m_pFindDlg);
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ(LoadText(IDS_FIND_IN_FMTPASTE), f.m_boxes.Boxes()[0].text);
}

TEST_F(ReplaceInTranslation, ReportsTheCountAndIsOneUndoLevel)
{
    ReplaceAll(u"bold", u"strong");
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ("3 strings were replaced", f.m_boxes.Boxes()[0].text);
    EXPECT_EQ("A strong start", Text(f.m_pTran, m_first));
    // The match over the tag: the new text takes the first item's place.
    EXPECT_EQ("strong", Text(f.m_pTran, m_third));
    // The first two letters of this item belonged to the match over the tag and went with it; the
    // later "bold" is a match of its own.
    EXPECT_EQ(" and strong", Text(f.m_pTran, m_fourth));
    EXPECT_TRUE(f.m_doc->IsModified());
    f.Save("find_replace_all");

    // A single Undo has to bring back all three places, and CanUndo below confirms that no further
    // level is left.
    f.m_doc->Undo();
    EXPECT_EQ("A bold start", Text(f.m_pTran, m_first));
    EXPECT_EQ("bo", Text(f.m_pTran, m_third));
    EXPECT_EQ("ld and bold", Text(f.m_pTran, m_fourth));
    EXPECT_FALSE(f.m_doc->CanUndo());
}

TEST_F(ReplaceInTranslation, ReplaceChangesTheFoundTextAndMovesOnToTheNext)
{
    LOGFONT font{};
    auto* pDlg = new CFindReplaceDlg(font);
    ASSERT_TRUE(pDlg->Create(FALSE, u"bold", u"strong", FR_DOWN | FR_K63_REPLACE_ALLOWED | FR_K63_TRANSLATION_SIDE,
                             f.m_pTran));
    f.m_pTran->m_pFindDlg = pDlg;
    // Without a caret the first Find Next starts at the top of the translation.
    f.m_pTran->m_posCaret = NULL;
    uitest::ProcessEvents(10);
    const HWND hDlg = pDlg->m_hWnd;
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, IDC_FIND_NEXT), Qt::LeftButton);
    EXPECT_EQ(m_first, f.m_pTran->m_posSelStart);
    EXPECT_EQ(2, f.m_pTran->m_nSelStart);
    // Replace works on the match already selected, then searches on, so each click both changes a
    // text and selects the next match.
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, IDC_REPLACE), Qt::LeftButton);
    EXPECT_EQ("A strong start", Text(f.m_pTran, m_first));
    // The next match is selected: the one over the tag in segment 3.
    EXPECT_EQ(m_third, f.m_pTran->m_posSelStart);
    EXPECT_EQ(m_fourth, f.m_pTran->m_posSelEnd);
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, IDC_REPLACE), Qt::LeftButton);
    EXPECT_EQ("strong", Text(f.m_pTran, m_third));
    // Just the match over the tag was replaced by the second click; the last "bold" is still
    // there, unlike after Replace All.
    EXPECT_EQ(" and bold", Text(f.m_pTran, m_fourth));
    f.m_pTran->m_pFindDlg = NULL;
    pDlg->DestroyWindow();
    // One undo level a replacement.
    f.m_pTran->m_posCaret = NULL;
    f.m_pTran->ClearSelection(0);
    // Takes back the second replacement alone: segment 3 has "bo" again while segment 1 keeps
    // "strong".
    f.m_doc->Undo();
    EXPECT_EQ("bo", Text(f.m_pTran, m_third));
    EXPECT_EQ("A strong start", Text(f.m_pTran, m_first));
}

TEST_F(ReplaceInTranslation, PastingThreeLinesOverTwoSegmentsFillsBothAndDropsTheThird)
{
    CSourceView* v = f.m_pTran;
    POSITION second = FindSegment(v->GetSegList(), NULL, 2);
    v->m_posSelStart = m_first;
    v->m_nSelStart = 2;
    v->m_posSelEnd = second;
    v->m_nSelEnd = 3;
    // Has to be a writable array, since ReplaceSelection writes into it. It mixes both kinds of
    // line break, and each ends a line.
    WCHAR text[] = u"one\r\ntwo\nthree";
    // The first line replaces "bold start" and gives "A one". The second replaces "Not" and gives
    // "two here". The selection has no segment for "three", and the caret ends up behind "two".
    v->ReplaceSelection(text, 1);
    EXPECT_EQ("A one", Text(v, m_first));
    EXPECT_EQ("two here", Text(v, second));
    EXPECT_EQ(second, v->m_posCaret);
    EXPECT_EQ(3, v->m_nCaretOffset);
    EXPECT_EQ(0, text[3]); // the line breaks are overwritten
}

TEST(SourceViewFind, TheDialogStartsWithTheSelectedTextOfOneSegment)
{
    SourceViewFixture f(400, 200, false);
    const POSITION first = f.AddText(1, u"ab");
    f.AddTag(1, SEG_BOLD, "<b>");
    const POSITION bold = f.AddText(1, u"cdef", false, SEG_BOLD);
    f.AddTag(1, SEG_BOLD | SEG_CLOSING, "</b>");
    const POSITION next = f.AddText(2, u"ghi");
    f.Open();
    CSourceView* v = f.m_pSource;
    // The caller owns the returned array, so it goes into a unique_ptr. A null result becomes
    // "<null>" to keep it apart from an empty string.
    auto text = [&](int bUseLast) {
        std::unique_ptr<WCHAR[]> p(v->GetFindString(bUseLast));
        return p ? std::u16string(p.get()) : std::u16string(u"<null>");
    };
    v->m_posSelStart = first;
    v->m_nSelStart = 1;
    v->m_posSelEnd = bold;
    v->m_nSelEnd = 2;
    // "b" from offset 1 of "ab" and "cd" from the bold item; the tag between them adds nothing.
    EXPECT_EQ(u"bcd", text(0));
    v->m_posSelEnd = next; // into the next segment: only this segment's part
    v->m_nSelEnd = 2;
    EXPECT_EQ(u"bcdef", text(0));
    v->m_posSelStart = v->m_posSelEnd = NULL;
    v->m_strFind = CUString(u"last");
    // With no selection the argument decides: 1 falls back to the last search text, 0 gives null.
    EXPECT_EQ(u"last", text(1));
    EXPECT_EQ(u"<null>", text(0));
}

// The source is bold in part, the translation (as typed) is not: after
// an edit the segment's record asks for format paint.
TEST(DeleteSelection, ATranslationWithoutTheSourceFormattingIsMarkedForFormatPaint)
{
    SourceViewFixture f(360, 200, true);
    f.AddTag(1, SEG_BOLD, "<b>");
    f.AddText(1, u"Bold", false, SEG_BOLD);
    f.AddTag(1, SEG_BOLD | SEG_CLOSING, "</b>");
    f.AddText(1, u" text");
    const POSITION tran = f.AddText(1, u"Fett Text", true);
    f.Open();
    CSourceView* v = f.m_pTran;
    // Checks that the mark is not there from loading, so that it can only come from the deletion.
    ASSERT_FALSE(f.m_doc->m_SegDataArr.ElementAt(1).m_nFlags & SD_FMTPAINT);
    v->m_posSelStart = v->m_posSelEnd = tran;
    v->m_nSelStart = 0;
    // Covers "Fett " with its space, which leaves "Text" with the caret at its start.
    v->m_nSelEnd = 5;
    ASSERT_TRUE(v->DeleteSelection(0, 1));
    EXPECT_EQ("Text", Text(v, tran));
    EXPECT_EQ(tran, v->m_posCaret);
    EXPECT_EQ(0, v->m_nCaretOffset);
    EXPECT_EQ(nullptr, v->m_posSelStart);
    EXPECT_EQ(SD_FMTPAINT | SD_FMTPAINTSEEN, f.m_doc->m_SegDataArr.ElementAt(1).m_nFlags & (SD_FMTPAINT | SD_FMTPAINTSEEN));
    EXPECT_TRUE(f.m_doc->IsModified());
    EXPECT_FALSE(v->DeleteSelection(0, 1)); // nothing selected any more
}

TEST_F(ReplaceInTranslation, NothingToReplaceSaysSoAndChangesNothing)
{
    ReplaceAll(u"absent", u"x");
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ(LoadText(kNotFoundBox), f.m_boxes.Boxes()[0].text);
    EXPECT_EQ("A bold start", Text(f.m_pTran, m_first));
    // A run without matches must not leave an empty undo level behind.
    EXPECT_FALSE(f.m_doc->CanUndo());
}

TEST_F(ReplaceInTranslation, AnEmptyReplacementDeletesTheMatches)
{
    ReplaceAll(u"bold ", u"");
    EXPECT_EQ("A start", Text(f.m_pTran, m_first));
    // The match took "bo" and the "ld " behind the tag. The first item stays in the list with an
    // empty text, so its position can still be read.
    EXPECT_EQ("", Text(f.m_pTran, m_third));
    EXPECT_EQ("and bold", Text(f.m_pTran, m_fourth)); // the last "bold" has no space behind it
}

TEST_F(ReplaceInTranslation, ALockedSegmentIsLeftAsItIs)
{
    const_cast<CSegData&>(f.m_doc->m_SegDataArr.ElementAt(1)).m_nFlags = SD_LOCKED; // as loaded, no undo
    // "A bold" occurs in segment 1 only, so with that segment locked there is nothing to change
    // and no undo level may appear.
    ReplaceAll(u"A bold", u"B");
    EXPECT_EQ("A bold start", Text(f.m_pTran, m_first));
    EXPECT_FALSE(f.m_doc->CanUndo());
}

} // namespace
