// The read-only display of a concept entry loaded from a small termbase:
// one row for the language and term, one per field value, and a second
// entry replacing the first.
#include "termbase/concept/conceptdisplay.h"

#include "tb_test_support.h"
#include "ui_environment.h"

#include "termbase/concept/conceptdisplayrows.h"
#include "termbase/concept/simpleconceptobject.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbvfield.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The INSERT statements in SetUp write this same 1033 as a literal; the two must agree or Load
// finds no rows.
constexpr long kEnglish = 1033;

// Copies by explicit length into a standard string, so that gtest can compare the text with u""
// literals.
std::u16string Wide(const CUString& s)
{
    return std::u16string(static_cast<const WCHAR*>(s), (size_t)s.GetLength());
}

// The viewer is created with WS_CHILD and therefore needs a live parent; this top-level popup
// serves as one and is what the screenshot captures.
class Host : public CWnd {
public:
    BOOL CreatePopup()
    {
        return CreateEx(
            0, AfxRegisterWndClass(0), "Concept", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 220, nullptr, nullptr);
    }
};

// Each test starts with a fresh database of two English concepts. Concept 1 has one term, a text
// value and a pick value; concept 2 has a term and nothing else. The entry objects read it through
// the open session, and the tests then inspect the rows the viewer built from them.
class ConceptDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = tb_test::FreshPath("display.tdb");
        ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        CFieldsDBCache cache(&m_session.m_DB);
        CField* note = cache.NewField(FIELD_TEXT, "Definition");
        CField* domain = cache.NewField(FIELD_PICKLIST, "Domain");
        // The field ids are pasted into the SQL below, so the definitions are saved before any id
        // is read.
        cache.SaveFieldDefs();
        const long law = cache.GetValueID(domain->m_nFieldID, CUString(u"Law"));
        Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES "
                "(1, 1033, 1, 'income <B>tax</B>', 'income tax')");
        Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES "
                "(2, 1033, 1, 'levy', 'levy')");
        CString sql;
        // ConceptID, LCID and LangIndex together tie a field value to its term; (1, 1033, 1) is
        // the row of 'income tax' above.
        sql.Format("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, IndexString) VALUES "
                   "(1, 1033, 1, %ld, 'A tax on the <I>income</I> of a person.', 'a tax')",
            note->m_nFieldID);
        Execute(sql);
        sql.Format("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, "
                   "%ld, %ld)",
            domain->m_nFieldID, law);
        Execute(sql);
        // Comes after the last use of note and domain, whose ids the statements above needed.
        CFieldsDBCache::FreeFieldDefs();
        ASSERT_TRUE(host.CreatePopup());
    }
    void TearDown() override
    {
        // The child window goes before its parent, and the database is closed only when no window
        // is left.
        viewer.DestroyWindow();
        host.DestroyWindow();
        CFieldsDBCache::FreeFieldDefs();
        m_session.Close();
    }
    void Execute(const CString& sql) { m_session.m_DB.Execute(sql, dbFailOnError); }

    std::string m_path;
    CTermBaseSession m_session;
    tb_test::MessageLog m_messages;
    Host host;
    CSimpleConceptViewer viewer;
};

TEST_F(ConceptDisplayTest, AnEntrySetBeforeTheWindowShowsItsLanguageTermAndFields)
{
    CSimpleConceptObject entry;
    // Load returns the number of the next term to visit, and -1 says that none follows: concept 1
    // has a single English term.
    ASSERT_EQ(-1, entry.Load(kEnglish, 1, -1));
    // No window exists yet, so the viewer has to keep the rows and lay them out once Create runs.
    // The next test takes the opposite order.
    viewer.SetConcept(&entry);
    ASSERT_TRUE(viewer.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 400, 180}, &host, 100));
    // Lets pending layout and paint events run, otherwise the screenshot and the pixel counts
    // below could see an unpainted window.
    uitest::ProcessEvents(30);
    uitest::SaveScreenshot(host.m_hWnd, "tbconcept_viewer");

    const auto& rows = viewer.GetRows().GetRows();
    // One row for language and term, one for Definition, one for Domain. A hard assertion, because
    // the lines below index rows 0 to 2.
    ASSERT_EQ(3u, rows.size());
    // The rectangle runs from x 10 to 400, so the viewer is 390 wide and the caption column takes
    // a third of it, 130.
    EXPECT_EQ(390 / 3, viewer.GetCaptionWidth());
    EXPECT_EQ(u"income tax", Wide(rows[0]->value.GetPlainText(kEnglish)));
    // A set, so the test does not depend on which of the two fields comes first.
    std::set<std::u16string> captions{Wide(rows[1]->field->m_strCaption), Wide(rows[2]->field->m_strCaption)};
    EXPECT_EQ((std::set<std::u16string>{u"Definition", u"Domain"}), captions);
    // Rows follow each other downwards, each at least one line tall.
    for (size_t i = 1; i < rows.size(); i++) {
        // A row may start right at the bottom of the one above; the gap is limited to kRowGap and
        // must not be negative.
        EXPECT_GE(rows[i]->rect.top, rows[i - 1]->rect.bottom);
        EXPECT_LE(rows[i]->rect.top - rows[i - 1]->rect.bottom, CConceptDisplayRows::kRowGap);
        EXPECT_GT(rows[i]->rect.bottom - rows[i]->rect.top, 8);
    }
    // The total height ends with the last row, with no margin added below it.
    EXPECT_EQ(rows.back()->rect.bottom, viewer.GetRows().GetTotalHeight());

    // Ink in both columns of the first row: the display was painted.
    const QImage image = uitest::Widget(viewer.m_hWnd)->grab().toImage();
    // Counts the pixels of the first row darker than middle grey: black text has grey value 0 and
    // counts, a white background has 255 and does not.
    auto inkBetween = [&](int left, int right) {
        int ink = 0;
        for (int x = left; x < right; x++)
            for (int y = rows[0]->rect.top; y < rows[0]->rect.bottom; y++)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkBetween(0, viewer.GetCaptionWidth()), 10);
    // Skips the pixel column at the caption width, so a separator drawn there would not pass for
    // text: columns 0 to 129 are checked above, 131 to 389 here.
    EXPECT_GT(inkBetween(viewer.GetCaptionWidth() + 1, 390), 10);
}

TEST_F(ConceptDisplayTest, ASecondEntryReplacesTheRowsOfTheFirst)
{
    // With the window already there, each SetConcept has to rebuild the rows of a live display.
    ASSERT_TRUE(viewer.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 400, 180}, &host, 100));
    CSimpleConceptObject first;
    first.Load(kEnglish, 1, -1);
    viewer.SetConcept(&first);
    ASSERT_EQ(3u, viewer.GetRows().GetRows().size());
    CSimpleConceptObject second; // no field values: the language row alone
    second.Load(kEnglish, 2, -1);
    viewer.SetConcept(&second);
    ASSERT_EQ(1u, viewer.GetRows().GetRows().size());
    EXPECT_EQ(u"levy", Wide(viewer.GetRows().GetRows()[0]->value.GetPlainText(kEnglish)));
    viewer.RemoveAllLines();
    EXPECT_TRUE(viewer.GetRows().GetRows().empty());
    // Runs the outstanding paint events while the list is empty, so drawing with no rows is
    // exercised too.
    uitest::ProcessEvents(20);
}

TEST_F(ConceptDisplayTest, TheScrollingViewShowsTheSameRowsOnAPageOf3000Pixels)
{
    CCreateContext context;
    // The frame creates its view from this run-time class during Create, which is why the view is
    // never constructed here.
    context.m_pNewViewClass = RUNTIME_CLASS(CSimpleConceptView2);
    // Allocated with new and never deleted here: a CFrameWnd deletes itself once its window has
    // been destroyed.
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(
        pFrame->Create(NULL, "Concept view", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 240), NULL, NULL, 0, &context));
    // Sends the initial update to the view, which a scrolling view needs before it is first shown;
    // there is no document to pass.
    pFrame->InitialUpdateFrame(NULL, TRUE);
    // The frame gives its main view this id. The static_cast is sound only because the context
    // above names exactly this class.
    auto* pView = static_cast<CSimpleConceptView2*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(nullptr, pView);
    CSimpleConceptObject entry;
    entry.Load(kEnglish, 1, -1);
    pView->SetConcept(&entry);
    uitest::ProcessEvents(30);
    uitest::SaveScreenshot(pFrame->m_hWnd, "tbconcept_view");
    EXPECT_EQ(3u, pView->GetRows().GetRows().size());
    // The page size is fixed and does not follow the height of the three rows.
    EXPECT_EQ(CSize(3000, 3000), pView->GetTotalSize());
    // Destroys the view together with the frame; neither pointer may be used afterwards.
    pFrame->DestroyWindow();
}

} // namespace
