// The related-term dialogs on a small termbase: the terms they offer (all,
// or by prefix), adding the marked ones with their reverse links, taking a
// link target, and removing members.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "related_ids.h"
#include "tb_sample.h"
#include "tbrelateddlgs.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

// Keeps only the low byte of each character, so it is exact for texts like the plain ASCII sample
// terms and would garble anything wider.
std::string Narrow(const CUString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Sends the dialog the notification a real click produces: the control's id in the low word,
// BN_CLICKED in the high word, the button's handle as lParam. SendMessage returns after the
// handler has run, so a caller can read the outcome on the next line. A message box raised by the
// handler opens inside this call too, which is why its answer must be queued beforehand.
void Click(HWND hDlg, int id)
{
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

class RelatedTerms : public testing::Test {
protected:
    // Starts every test from the same state: the block is screen, with screw as its one related
    // term, and Lists() would give "3>7:1 6>3:1 ". The expectations in the tests build on exactly
    // these rows.
    void SetUp() override
    {
        const std::string path = TestPath("related.tdb");
        ASSERT_TRUE(MakeSampleTermBase(path, "anna"));
        ASSERT_TRUE(m_session.Open(path.c_str()));
        // English: 1 keyboard, 3 screen (the block), 6 scroll bar, 7 screw,
        // 8 R&D, 9 zoom; French 10 zoologie after the English run.
        const char* rows[] = {
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (6, 1033, 1, 'scroll bar', 'scroll bar')",
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (7, 1033, 1, 'screw', 'screw')",
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (8, 1033, 1, 'R&amp;D', 'r&d')",
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (9, 1033, 1, 'zoom', 'zoom')",
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (10, 1036, 1, 'zoologie', 'zoologie')",
            // Screen names screw; scroll bar names screen already.
            "INSERT INTO GDRelations (RelationID, ConceptID, LCID) VALUES (1, 3, 1033)",
            "INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) VALUES (1, 7, 1)",
            "INSERT INTO GDRelations (RelationID, ConceptID, LCID) VALUES (2, 6, 1033)",
            "INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) VALUES (2, 3, 1)",
        };
        // dbFailOnError makes a failed insert raise an error rather than leave a gap in the sample
        // that would show up later as a puzzling expectation failure.
        for (const char* sql : rows)
            m_session.m_DB.Execute(sql, dbFailOnError);
        // These three values identify the block's own term, concept 3's first English one; the
        // dialogs leave it out of what they offer.
        m_block.LCID = 1033;
        m_block.ConceptID = 3;
        m_block.LangIndex = 1;
        // Counts the calls, so that tests can tell a change that refreshes the block from one that
        // must not. The lambda holds this, so the block must not outlive the fixture.
        m_block.Refresh = [this] { ++m_refreshed; };
    }
    void TearDown() override { m_session.Close(); }

    // "concept:term number" of every member of every list, by list.
    std::string Lists()
    {
        CDaoRecordset set(&m_session.m_DB);
        // The LEFT JOIN keeps a list that has lost its last member: it still gives one row, with
        // nulls in place of the member. An inner join would hide the difference between an emptied
        // list and a deleted one.
        set.Open(dbOpenSnapshot, "SELECT GDRelations.ConceptID, GDRelationsDefs.RelatedConceptID, "
                                 "GDRelationsDefs.LangIndex FROM GDRelations LEFT JOIN GDRelationsDefs ON "
                                 "GDRelations.RelationID = GDRelationsDefs.RelationID "
                                 "ORDER BY GDRelations.ConceptID, GDRelationsDefs.RelatedConceptID");
        std::string lists;
        for (; !set.IsEOF(); set.MoveNext()) {
            lists += std::to_string(set.GetFieldValue(0).lVal) + ">";
            COleVariant related = set.GetFieldValue(1);
            // Anything but a long here is the null of a list without members, written as "-". A
            // list of concept 3 with members 1 and 7 reads "3>1:1 3>7:1 ", an empty one "3>- ".
            lists += related.vt == VT_I4 ? std::to_string(related.lVal) + ":" +
                                               std::to_string(set.GetFieldValue(2).lVal)
                                         : "-";
            lists += " ";
        }
        set.Close();
        return lists;
    }
    // Reads the texts through HitAt, the dialog's record behind each row, and sorts them so that
    // expectations don't hang on the list's order. The sort is by character code, which puts "R&D"
    // before "keyboard".
    static std::vector<std::string> Offered(CSelectRelatedTermDlg& dlg)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dlg.List().GetCount(); ++i)
            texts.push_back(Narrow(dlg.HitAt(i).Text));
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    CTermBaseSession m_session;
    CRelatedBlock m_block;
    int m_refreshed = 0;
    CMessageBoxCapture m_boxes;
};

TEST_F(RelatedTerms, GetAllTermsAsksFirstAndOffersTheOtherConceptsTermsNotYetRelated)
{
    std::vector<std::string> afterNo, afterYes;
    CSelectRelatedTermDlg dlg;
    // With TRUE for both flags, OK writes relations to the termbase; the link test passes FALSE
    // for both and gets its answer in m_strResult.
    dlg.Init(&m_block, TRUE, TRUE);
    // The callback has to be registered before DoModal, which blocks until something inside the
    // callback ends the dialog.
    uitest::WhenWindowShows("Select related term", [&](HWND hDlg) {
        m_boxes.QueueAnswer(IDNO);
        Click(hDlg, IDC_TB_RELATED_ALL);
        // Copied while the dialog is still up, since its list window is gone once DoModal returns.
        afterNo = Offered(dlg);
        m_boxes.QueueAnswer(IDYES);
        Click(hDlg, IDC_TB_RELATED_ALL);
        afterYes = Offered(dlg);
        uitest::ProcessEvents(30);
        uitest::SaveScreenshot(hDlg, "select_related_term_dialog");
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(afterNo.empty());
    // Not screen (the block's own) nor screw (already related); entities
    // turned back into characters.
    EXPECT_EQ(afterYes, (std::vector<std::string>{"R&D", "keyboard", "scroll bar", "zoom"}));
    // One question for each click: the No given first is not remembered, and neither click raises
    // a further box.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"This operation might take a long time, are you sure?",
                                                    "This operation might take a long time, are you sure?"}));
    EXPECT_EQ(m_refreshed, 0);
}

// One prefix to type, with the sorted terms it should offer and the box it should raise.
struct PrefixCase {
    const char* name;
    const char* prefix;
    std::vector<std::string> offered;
    const char* message; // nullptr: none
};

class RelatedPrefixes : public RelatedTerms, public testing::WithParamInterface<PrefixCase> {};

// Lets GoogleTest name the case in its output; without it the struct would be printed as raw
// bytes.
void PrintTo(const PrefixCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P(RelatedPrefixes, GetFilteredTermsOffersTheRunOfTermsBeginningWithThePrefix)
{
    const PrefixCase& c = GetParam();
    std::vector<std::string> offered;
    CSelectRelatedTermDlg dlg;
    dlg.Init(&m_block, TRUE, TRUE);
    uitest::WhenWindowShows("Select related term", [&](HWND hDlg) {
        ::SetDlgItemTextA(hDlg, IDC_TB_RELATED_PREFIX, c.prefix);
        Click(hDlg, IDC_TB_RELATED_FILTERED);
        offered = Offered(dlg);
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    EXPECT_EQ(offered, c.offered);
    // Compares the whole list of boxes, so a case with no message also fails if any box appears.
    EXPECT_EQ(BoxTexts(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

// "SCR" begins screen, screw and scroll bar whatever its case; screen is the block's own term and
// screw is related already, which leaves scroll bar. "scre" matches only those two, so terms are
// found but none remain, and the message differs from that for "q", which no index entry begins
// with. An empty prefix offers nothing and says nothing.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, RelatedPrefixes,
    testing::Values(PrefixCase{"OwnAndRelatedLeftOut", "SCR", {"scroll bar"}, nullptr},
                    // The language's last terms, none of the next language's.
                    PrefixCase{"LastOfTheLanguage", "zo", {"zoom"}, nullptr},
                    PrefixCase{"EntitiesStayAsStored", "r", {"R&amp;D"}, nullptr},
                    PrefixCase{"OnlyOwnAndRelated", "scre", {}, "No terms found"},
                    PrefixCase{"NoIndexEntry", "q", {}, "Unable to find items"},
                    PrefixCase{"EmptyPrefix", "", {}, nullptr}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

TEST_F(RelatedTerms, OkAddsTheMarkedTermsAndLinksThemBackOnlyWhereNotLinkedYet)
{
    CSelectRelatedTermDlg dlg;
    dlg.Init(&m_block, TRUE, TRUE);
    // Queued ahead of the dialog because the click on the all-terms button asks its question at
    // once.
    m_boxes.QueueAnswer(IDYES);
    uitest::WhenWindowShows("Select related term", [&](HWND hDlg) {
        Click(hDlg, IDC_TB_RELATED_ALL);
        for (int i = 0; i < dlg.List().GetCount(); ++i)
            if (dlg.HitAt(i).ConceptID == 1 || dlg.HitAt(i).ConceptID == 6)
                dlg.List().SetCheck(i, 1);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    // Marks keyboard (1) and scroll bar (6). Concept 3's list grows from 7 to 1, 6 and 7, concept
    // 1 gets a list of its own, and 6>3 must still appear only once.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Keyboard gets a new list naming screen; scroll bar's already did.
    EXPECT_EQ(Lists(), "1>3:1 3>1:1 3>6:1 3>7:1 6>3:1 ");
    // One refresh for the whole OK, although two terms were added.
    EXPECT_EQ(m_refreshed, 1);
}

TEST_F(RelatedTerms, OkBeforeAnyTermsWereFetchedChangesNothing)
{
    const std::string before = Lists();
    CSelectRelatedTermDlg dlg;
    dlg.Init(&m_block, TRUE, TRUE);
    uitest::WhenWindowShows("Select related term", [](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDOK, 0); });
    // OK with an empty list still closes the dialog as accepted; it just has nothing to write and
    // doesn't refresh the block.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Lists(), before);
    EXPECT_EQ(m_refreshed, 0);
}

TEST_F(RelatedTerms, ALinkTakesThePickedTermsTargetAndWritesNothing)
{
    const std::string before = Lists();
    // Row 0 is zoom, the only English term beginning with "zo", so the result is its concept and
    // term number, "9:1". Picking -1 clears the selection, and OK then gives an empty result.
    for (int pick : {0, -1}) {
        CSelectRelatedTermDlg dlg;
        dlg.Init(&m_block, FALSE, FALSE);
        uitest::WhenWindowShows("Select related term", [&](HWND hDlg) {
            ::SetDlgItemTextA(hDlg, IDC_TB_RELATED_PREFIX, "zo");
            Click(hDlg, IDC_TB_RELATED_FILTERED);
            dlg.List().SetCurSel(pick);
            ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(std::string(dlg.m_strResult), pick == 0 ? "9:1" : "");
    }
    EXPECT_EQ(Lists(), before);
}

TEST_F(RelatedTerms, RemovingDeletesTheMarkedMembersAndKeepsTheListAndTheReverseLinks)
{
    // Gives screen's list a second member, keyboard, so that one removal can leave a member behind
    // and the next can empty the list.
    m_session.m_DB.Execute("INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) VALUES (1, 1, 1)",
                           dbFailOnError);
    // Opens the dialog once, records every entry in the order shown, checks those whose text is in
    // marked, and confirms. The caller passes an empty vector for listed, as entries are appended
    // to it.
    auto removeMarked = [&](const std::vector<std::string>& marked, std::vector<std::string>& listed) {
        CRemoveRelatedDlg dlg;
        dlg.Init(&m_block, TRUE);
        uitest::WhenWindowShows("Remove related items", [&](HWND hDlg) {
            for (int i = 0; i < dlg.List().GetCount(); ++i) {
                CString text;
                dlg.List().GetText(i, text);
                listed.push_back(std::string(text));
                if (std::find(marked.begin(), marked.end(), std::string(text)) != marked.end())
                    dlg.List().SetCheck(i, 1);
            }
            if (listed.size() == 2)
                uitest::SaveScreenshot(hDlg, "remove_related_items_dialog");
            ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    };
    std::vector<std::string> first, second;
    removeMarked({"screw"}, first);
    EXPECT_EQ(first, (std::vector<std::string>{"keyboard", "screw"}));
    // Only the member row of screw is gone. Scroll bar's link to screen is a list of its own and
    // is untouched.
    EXPECT_EQ(Lists(), "3>1:1 6>3:1 ");
    removeMarked({"keyboard"}, second);
    EXPECT_EQ(second, (std::vector<std::string>{"keyboard"}));
    // Removing the last member leaves the list itself in place, hence "3>-" rather than no entry
    // for concept 3.
    EXPECT_EQ(Lists(), "3>- 6>3:1 ");
    EXPECT_EQ(m_refreshed, 2);
}

} // namespace
