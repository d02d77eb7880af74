// Walking concepts in index order and along a filter result.
#include "tb_test_support.h"

#include "termbase/tbnavigation.h"
#include "termbase/tbsession.h"

using namespace tb_test;

namespace {

// Checks how a navigation set steps through five concepts, in index order or along a filter
// result. The view says what is shown, through its languages and its filter result; the navigation
// set holds the current concept and the flags for further steps. Each move starts from the current
// concept, so the tests set it first and the result of one step is the start of the next.
constexpr long kEnglish = 1033, kGerman = 1031, kFrench = 1036;

class NavigationTest : public TermBaseTest {
protected:
    void SetUp() override
    {
        TermBaseTest::SetUp();
        // 1 en, 2 fr only, 3 en+de, 4 de, 5 en
        AddTerm(1, kEnglish, 1, "one", "one");
        AddTerm(2, kFrench, 1, "deux", "deux");
        AddTerm(3, kEnglish, 1, "three", "three");
        AddTerm(3, kGerman, 1, "drei", "drei");
        AddTerm(4, kGerman, 1, "vier", "vier");
        AddTerm(5, kEnglish, 1, "five", "five");
        // The terms go in through the base class's handle, so it is closed just here, before the
        // session opens the same file.
        m_db.Close();
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        // French is left out, which hides concept 2.
        m_view.m_Languages.Add(kEnglish);
        m_view.m_Languages.Add(kGerman);
    }
    void TearDown() override { m_session.Close(); }

    CTermBaseSession m_session;
    CNavigationView m_view;
};

} // namespace

TEST_F(NavigationTest, WalksShownConceptsInIndexOrder)
{
    CNavigationSet nav(&m_session.m_DB);
    nav.m_nCurrentConcept = 1;
    std::vector<long> seen;
    // The loop ends with the first move that fails. That move leaves concept 5 current, and the
    // start, concept 1, is not among those seen.
    while (nav.Move(m_view, NULL, NAV_NEXT))
        seen.push_back(nav.m_nCurrentConcept);
    EXPECT_EQ(seen, (std::vector<long>{3, 4, 5})); // 2 has only French
    EXPECT_EQ(nav.m_nCurrentConcept, 5);
    EXPECT_FALSE(nav.m_bCanMoveNext);
    EXPECT_TRUE(nav.m_bCanMovePrev);

    EXPECT_TRUE(nav.Move(m_view, NULL, NAV_PREVIOUS));
    EXPECT_EQ(nav.m_nCurrentConcept, 4);
    EXPECT_TRUE(nav.Move(m_view, NULL, NAV_FIRST));
    EXPECT_EQ(nav.m_nCurrentConcept, 1);
    EXPECT_TRUE(nav.Move(m_view, NULL, NAV_FIRST)); // already there: still TRUE
    EXPECT_FALSE(nav.Move(m_view, NULL, NAV_PREVIOUS));
    EXPECT_EQ(nav.m_nCurrentConcept, 1);
    EXPECT_TRUE(nav.Move(m_view, NULL, NAV_LAST));
    EXPECT_EQ(nav.m_nCurrentConcept, 5);
}

TEST_F(NavigationTest, FromAnUnknownConceptEveryConceptIsReached)
{
    // Fault mended: the first row of the index was skipped, so the first
    // (or, backwards, the last) concept could not be reached.
    CNavigationSet nav(&m_session.m_DB);
    // With -1 there is no place in the index to start from, so the next step gives the first shown
    // concept. Concept 2 has no shown term and counts the same: going back from it gives 5, the
    // last one, not 1.
    nav.m_nCurrentConcept = -1;
    EXPECT_TRUE(nav.CanMove(m_view, NULL, NAV_NEXT));
    EXPECT_TRUE(nav.Move(m_view, NULL, NAV_NEXT));
    EXPECT_EQ(nav.m_nCurrentConcept, 1);
    nav.m_nCurrentConcept = 2; // French only
    EXPECT_TRUE(nav.Move(m_view, NULL, NAV_PREVIOUS));
    EXPECT_EQ(nav.m_nCurrentConcept, 5);
}

TEST_F(NavigationTest, WalksTheFilterResult)
{
    CNavigationView view;
    view.m_Languages.Add(kEnglish);
    for (long id : {1, 4, 5})
        view.m_FilterResult.Add(id); // 4 has no English term
    const CFilterObj* filter = reinterpret_cast<const CFilterObj*>(&view); // only its presence counts
    CNavigationSet nav(&m_session.m_DB);
    nav.m_nCurrentConcept = 1;
    // The step passes 4 and lands on 5, yet the result is FALSE. The position therefore has to be
    // read from m_nCurrentConcept.
    EXPECT_FALSE(nav.Move(view, filter, NAV_NEXT));
    EXPECT_EQ(nav.m_nCurrentConcept, 5);
    EXPECT_FALSE(nav.m_bCanMoveNext);
    nav.Move(view, filter, NAV_PREVIOUS);
    EXPECT_EQ(nav.m_nCurrentConcept, 1);
    nav.m_nCurrentConcept = 3; // not in the result: first and previous do nothing
    nav.Move(view, filter, NAV_FIRST);
    EXPECT_EQ(nav.m_nCurrentConcept, 3);
    nav.Move(view, filter, NAV_LAST);
    EXPECT_EQ(nav.m_nCurrentConcept, 5);
    // Concept 1 has no term with index 99 and still counts as shown under the filter; concept 4
    // does not, although it is in the result.
    EXPECT_TRUE(nav.TermIsShown(view, filter, 1, 99));
    EXPECT_FALSE(nav.TermIsShown(view, filter, 4, -1));
}

TEST_F(NavigationTest, ExistenceQueries)
{
    CNavigationSet nav(&m_session.m_DB);
    nav.m_nCurrentConcept = 1;
    // Concept 3 has a term with index 1 but none with index 2; -1 accepts any index. TermIsShown
    // leaves the current concept alone, while ConceptIsShown makes a shown concept the current one
    // and keeps the old one otherwise.
    EXPECT_TRUE(nav.TermIsShown(m_view, NULL, 3, 1));
    EXPECT_FALSE(nav.TermIsShown(m_view, NULL, 3, 2));
    EXPECT_FALSE(nav.TermIsShown(m_view, NULL, 2, -1));
    EXPECT_EQ(nav.m_nCurrentConcept, 1);
    EXPECT_TRUE(nav.ConceptIsShown(m_view, NULL, 4));
    EXPECT_EQ(nav.m_nCurrentConcept, 4);
    EXPECT_FALSE(nav.ConceptIsShown(m_view, NULL, 2));
    EXPECT_EQ(nav.m_nCurrentConcept, 4);
    // With no languages in the view, concept 2 passes as shown, but a move finds nowhere to go.
    CNavigationView none;
    EXPECT_TRUE(nav.TermIsShown(none, NULL, 2, -1));
    EXPECT_FALSE(nav.Move(none, NULL, NAV_NEXT));
}
