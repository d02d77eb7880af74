// The data behind a language block: which term a load shows and which
// become synonym links, the field values bound to the layout, and what a
// save writes or deletes.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "dao/dao.h"
#include "tb_sample.h"
#include "tblayoutlanguage.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

std::string Utf8(const CUString& text)
{
    CString out;
    UnicodeToUtf8(text, out);
    return std::string(out);
}

// Each test works on its own sample database with its own session, so the rows one test adds or
// deletes are not seen by the next. The message box capture is a member too, so a test can check
// that a save stayed silent or read what it showed.
class LayoutLanguage : public testing::Test {
protected:
    void SetUp() override
    {
        // K63_TEST_DIR has to be set, because a std::string cannot be built from a null getenv
        // result. The test's name becomes the file name, which keeps the databases apart.
        m_path = std::string(std::getenv("K63_TEST_DIR")) + "/" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".tdb";
        ASSERT_TRUE(MakeSampleTermBase(m_path, "tester"));
        ASSERT_TRUE(AddSampleFields(m_path));
        // The field definitions are freed through a static call and so are not tied to one
        // session. They are dropped here and again in TearDown, so that a test does not start with
        // definitions read from another test's database.
        CFieldsDBCache::FreeFieldDefs();
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        // The layout queries below filter on UserID = 1, and the French row saved in the last test
        // is looked up under that user as well.
        m_session.m_nUserID = 1;
        // Concept 1 in English: terms 1, 2 and 5.
        Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                "VALUES (1, 1033, 2, 'key<I>pad</I>', 'keypad')");
        // The jump from 2 to 5 is useful: a new synonym must get 6, the highest number plus one,
        // and not 4, the number of terms plus one.
        Execute("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                "VALUES (1, 1033, 5, 'keys', 'keys')");
    }
    void TearDown() override
    {
        CFieldsDBCache::FreeFieldDefs();
        m_session.Close();
    }
    void Execute(const char* sql) { m_session.m_DB.Execute(sql); }
    // Returns the first column of each row, followed by a semicolon: two rows give "2;5;" and an
    // empty result gives "". A value that is neither a string nor a 32-bit integer adds only its
    // semicolon.
    std::string Rows(const char* sql)
    {
        CDaoRecordset set(&m_session.m_DB);
        set.Open(dbOpenSnapshot, sql);
        std::string rows;
        for (; !set.IsEOF(); set.MoveNext()) {
            COleVariant v = set.GetFieldValue(0);
            if (v.vt == VT_BSTR)
                rows += std::string(V_BSTRT(&v), SysStringByteLen(v.bstrVal));
            else if (v.vt == VT_I4)
                rows += std::to_string(v.lVal);
            rows += ";";
        }
        set.Close();
        return rows;
    }
    // The user's English layout, as the main view reads it.
    void LoadEnglish(CLayoutLanguage& language)
    {
        CLayoutLanguageSet set(&m_session.m_DB);
        set.Open(dbOpenSnapshot,
                 "SELECT GDLanguages.LCID, GDLanguages.LanguageOrder FROM GDLanguages WHERE UserID = 1 AND LCID = 1033");
        // A fatal assertion leaves only this helper, not the test that called it. The set must
        // stand on a row, since the layout is loaded from it before it is closed.
        ASSERT_FALSE(set.IsEOF());
        language.LoadFieldLayout(&set);
        set.Close();
    }

    std::string m_path;
    CTermBaseSession m_session;
    CMessageBoxCapture m_boxes;
};

TEST_F(LayoutLanguage, TheTermAskedForIsMainAndTheOthersAreSynonymLinks)
{
    // A link reads -<A=concept:number>term</A>-, so two neighbours meet in a double dash, and
    // links come in ascending number. An index of -1 shows the lowest number, here 1, unless a new
    // synonym is asked for; then -1 stays and all three terms become links.
    const struct {
        long langIndex;
        BOOL newSynonym;
        const char* term;
        long shownIndex;
        const char* synonyms;
    } cases[] = {
        {-1, FALSE, "keyboard", 1, "-<A=1:2>key<I>pad</I></A>--<A=1:5>keys</A>-"},
        {5, FALSE, "keys", 5, "-<A=1:1>keyboard</A>--<A=1:2>key<I>pad</I></A>-"},
        {-1, TRUE, "", -1, "-<A=1:1>keyboard</A>--<A=1:2>key<I>pad</I></A>--<A=1:5>keys</A>-"},
        // A term deleted meanwhile: nothing is main, everything is a synonym.
        {7, FALSE, "", 7, "-<A=1:1>keyboard</A>--<A=1:2>key<I>pad</I></A>--<A=1:5>keys</A>-"},
    };
    CLayoutLanguage language;
    LoadEnglish(language);
    for (const auto& c : cases) {
        // The same object is loaded again for each case, so a load must replace what the last one
        // left: the third case has to clear "keys" from the term.
        language.LoadTerms(1, c.langIndex, c.newSynonym);
        EXPECT_EQ(Utf8(language.m_Term.m_strText), c.term) << c.langIndex;
        EXPECT_EQ(language.m_nLangIndex, c.shownIndex) << c.langIndex;
        EXPECT_EQ(Utf8(language.m_strSynonyms), c.synonyms) << c.langIndex;
    }
    // A language without a term for the concept shows nothing and saves nothing.
    language.LoadTerms(2, -1);
    EXPECT_TRUE(language.m_Term.m_strText.IsEmpty());
    EXPECT_TRUE(language.m_strSynonyms.IsEmpty());
    EXPECT_TRUE(language.m_strRelated.IsEmpty());
    // With the term empty and no row to delete, the save must neither insert a blank term nor show
    // a message.
    language.Save();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDMain WHERE ConceptID = 2 AND LCID = 1033"), "0;");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDTextValues WHERE ConceptID = 2"), "0;");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LayoutLanguage, ANewSynonymAndATermThatVanishedAreSavedUnderTheRightNumber)
{
    CLayoutLanguage language;
    LoadEnglish(language);
    language.LoadTerms(1, -1, TRUE);
    language.m_Term.m_strText = CUString("key set");
    language.Save();
    // The numbers 1, 2 and 5 are taken, so the term loaded with -1 is inserted as 6.
    EXPECT_EQ(Rows("SELECT LangIndex FROM GDMain WHERE ConceptID = 1 AND LCID = 1033 AND GDString = 'key set'"), "6;");

    // No term 9 exists at load time, yet the number is kept and the save inserts a row under it
    // instead of taking the next free one, 7.
    language.LoadTerms(1, 9);
    language.m_Term.m_strText = CUString("board");
    language.Save();
    EXPECT_EQ(Rows("SELECT LangIndex FROM GDMain WHERE ConceptID = 1 AND LCID = 1033 AND GDString = 'board'"), "9;");
}

TEST_F(LayoutLanguage, TheLayoutsFieldsGetTheTermsValuesAndSaveTheirEdits)
{
    CLayoutLanguage language;
    LoadEnglish(language);
    ASSERT_EQ(language.m_Layout.size(), 3u);
    // The argument picks the kind of field: 0 lists the text field 1, and 1 lists the attribute
    // fields 2 and 4. The term style has field number 0 and is held apart from the three layout
    // entries.
    EXPECT_EQ(std::string(language.GetFieldIDList(0)), "(1)");
    EXPECT_EQ(std::string(language.GetFieldIDList(1)), "(2,4)");
    ASSERT_NE(language.m_pTermStyle, nullptr);
    EXPECT_EQ(language.m_pTermStyle->m_nFieldID, 0);

    language.LoadTerms(1, -1);
    EXPECT_EQ(Utf8(language.m_Layout[0]->m_Caption.GetPlainText(1033)), "definition");
    EXPECT_EQ(Utf8(language.m_Layout[0]->m_Value.GetTaggedText(1033)), "<B>Input</B> device with keys");
    // Attribute values are joined with a comma and a space, and the trailing space is part of the
    // expected text.
    EXPECT_EQ(Utf8(language.m_Layout[1]->m_pField->m_strValueText), "Computing, Hardware ");
    EXPECT_TRUE(language.m_Layout[2]->m_pField->m_strValueText.IsEmpty());

    // Fault pinned: another cache reading the definitions again freed the
    // ones the layout's fields pointed to.
    CFieldsDBCache(&m_session.m_DB).LoadFieldDefs(TRUE, &m_session.m_DB);
    EXPECT_EQ(std::string(language.GetFieldIDList(1)), "(2,4)");
    // This compares pointers, not contents: the layout's field must refer to the very definition
    // that the language's own cache hands out.
    EXPECT_EQ(language.m_Layout[1]->m_pField->m_pField, language.m_FieldCache.GetField(2));

    // An untouched value writes nothing; an edited one is updated.
    language.StoreFieldEdits();
    language.Save();
    EXPECT_EQ(Rows("SELECT TextValue FROM GDTextValues WHERE ConceptID = 1"), "<B>Input</B> device with keys;");
    language.m_Layout[0]->m_Value.SetText(CUString("<I>Typing</I> device"), 1033);
    auto* status = dynamic_cast<CAttrFieldVal*>(language.m_Layout[2]->m_pField->m_pValue);
    ASSERT_NE(status, nullptr);
    // The two lists run in parallel. Value 2 is paired with a stored ID of -1 because it has no
    // row yet, and the save then inserts one.
    status->m_CurrentIDs.push_back(2);
    status->m_StoredIDs.push_back(-1);
    // Field edits go through StoreFieldEdits before Save, whereas a changed m_Term is saved
    // without that call in the tests above.
    language.StoreFieldEdits();
    language.Save();
    EXPECT_EQ(Rows("SELECT TextValue FROM GDTextValues WHERE ConceptID = 1"), "<I>Typing</I> device;");
    // The index string is derived again from the edited text, without tags and in lower case:
    // "<I>Typing</I> device" becomes "typing device".
    EXPECT_EQ(Rows("SELECT IndexString FROM GDTextValues WHERE ConceptID = 1"), "typing device;");
    EXPECT_EQ(Rows("SELECT ValueID FROM GDAttributeValues WHERE ConceptID = 1 AND FieldID = 4"), "2;");

    // A layout without visible fields asks for no values at all.
    CLayoutLanguage german;
    german.SetLanguage(1031, &m_session.m_DB);
    // With no fields the list is an empty string, not "()", and the term must still load.
    EXPECT_TRUE(german.GetFieldIDList(0).IsEmpty());
    EXPECT_TRUE(german.GetFieldIDList(1).IsEmpty());
    german.LoadTerms(1, -1);
    EXPECT_EQ(Utf8(german.m_Term.m_strText), "Tastatur");
}

TEST_F(LayoutLanguage, AnErasedTermGoesWithItsValuesAndRelationsAndLeavesTheOthers)
{
    Execute("INSERT INTO GDRelations (RelationID, ConceptID, LCID) VALUES (4, 1, 1033)");
    Execute("INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) VALUES (4, 3, 1)");
    CLayoutLanguage language;
    LoadEnglish(language);
    language.LoadTerms(1, -1);
    EXPECT_EQ(Utf8(language.m_strRelated), "-<A=3:1>screen</A>-");
    EXPECT_EQ(language.m_nRelationID, 4);

    // Emptying the main term's text is what makes the save delete it, along with its field values
    // and the relation loaded with it.
    language.m_Term.m_strText.Empty();
    language.Save();
    // The remaining synonyms keep their numbers; 2 and 5 are not moved up to fill the place of 1.
    EXPECT_EQ(Rows("SELECT LangIndex FROM GDMain WHERE ConceptID = 1 AND LCID = 1033 ORDER BY LangIndex"), "2;5;");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDTextValues WHERE ConceptID = 1"), "0;");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDAttributeValues WHERE ConceptID = 1"), "0;");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDRelations"), "0;");
    // Fault pinned: the list's members stayed and came back with the next
    // list that was given the freed identifier.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDRelationsDefs"), "0;");
    EXPECT_EQ(Rows("SELECT GDString FROM GDMain WHERE ConceptID = 1 AND LCID = 1031"), "Tastatur;");
}

// A save tells whether every row it had to write was written; a row gone
// behind its back fails it, after the reason was shown.
TEST_F(LayoutLanguage, ASaveFailsWhenARowItHadToWriteIsNotWritten)
{
    // A null entry leaves that part alone. The last case sets the text the sample began with, and
    // the save must still notice the missing row. Unlike term 9 above, which was already absent at
    // load, a row that vanishes after the load is not inserted again.
    const struct {
        const char* what;
        const char* term;
        const char* definition;
        const char* meanwhile;
        BOOL saved;
        std::vector<std::string> messages;
    } cases[] = {
        {"nothing changed", nullptr, nullptr, nullptr, TRUE, {}},
        {"the term changed", "keyboards", nullptr, nullptr, TRUE, {}},
        {"the definition's row deleted meanwhile", nullptr, "Typing device",
         "DELETE FROM GDTextValues WHERE ConceptID = 1", FALSE,
         {"Unable to find text field value : it may have been removed"}},
        {"the term's row deleted meanwhile", "keyboard", nullptr,
         "DELETE FROM GDMain WHERE ConceptID = 1 AND LCID = 1033 AND LangIndex = 1", FALSE,
         {"Unable to update the term : the concept may have been removed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The object is new for each case but the database is shared, so the order matters: the
        // deletions come last, and the final one removes the term that the other cases load.
        CLayoutLanguage language;
        LoadEnglish(language);
        language.LoadTerms(1, -1);
        if (c.term != nullptr)
            language.m_Term.m_strText = CUString(c.term);
        if (c.definition != nullptr)
            language.m_Layout[0]->m_Value.SetText(CUString(c.definition), 1033);
        language.StoreFieldEdits();
        // The row is deleted after the load and the stored edits but before the save, so the
        // object still counts on it.
        if (c.meanwhile != nullptr)
            Execute(c.meanwhile);
        // Only messages shown by the save itself are to be compared.
        m_boxes.Clear();
        EXPECT_EQ(language.Save(), c.saved);
        std::vector<std::string> messages;
        for (const auto& box : m_boxes.Boxes())
            messages.push_back(box.text);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(LayoutLanguage, SavingTheOrderWritesOnlyWhatChangedAndAlwaysTheLayout)
{
    CLayoutLanguage english;
    LoadEnglish(english);
    // Stored and unchanged: no language row is written, the term style is.
    english.SaveOrder();
    EXPECT_EQ(Rows("SELECT LanguageOrder FROM GDLanguages WHERE UserID = 1 AND LCID = 1033"), "1;");
    // Exactly one row is expected, so writing the style must not leave duplicates.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDUserLanguageFields WHERE LCID = 1033 AND FieldID = 0"), "1;");
    english.m_nOrder = 3;
    english.SaveOrder();
    EXPECT_EQ(Rows("SELECT LanguageOrder FROM GDLanguages WHERE UserID = 1 AND LCID = 1033"), "3;");

    CLayoutLanguage french;
    french.SetLanguage(1036, &m_session.m_DB);
    french.m_nOrder = 2;
    french.SaveOrder();
    // The flag must drop once the row has been inserted.
    EXPECT_FALSE(french.m_bNew);
    EXPECT_EQ(Rows("SELECT LanguageOrder FROM GDLanguages WHERE UserID = 1 AND LCID = 1036"), "2;");
    // Removal takes the language row and its layout rows, the term style included.
    EXPECT_TRUE(french.RemoveFromLayout());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDLanguages WHERE LCID = 1036"), "0;");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDUserLanguageFields WHERE LCID = 1036"), "0;");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace
