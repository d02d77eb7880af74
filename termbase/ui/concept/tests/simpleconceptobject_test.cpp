// One concept entry in one language, on a small termbase made by each test:
// walking a language's terms, filling from import records and writing back
// with fresh identifiers, export texts, and replacing text in term and fields.
#include "termbase/concept/simpleconceptobject.h"

#include "tb_test_support.h"

#include "termbase/exchange/importrow.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tb_test::Query;
using tb_test::Rows;

constexpr long kEnglish = 1033;
constexpr long kGerman = 1031;

std::u16string Wide(const CUString& s)
{
    return std::u16string(static_cast<const WCHAR*>(s), (size_t)s.GetLength());
}

// No length is passed, so the text ends at the literal's terminating zero.
CUString U(const char16_t* s)
{
    return CUString(reinterpret_cast<const WCHAR*>(s));
}

// An import record whose columns it frees.
struct Record {
    explicit Record(long lcid) : language(lcid) {}
    // Freeing in the destructor covers tests that an ASSERT leaves early. Column pointers obtained
    // from the record are invalid from here on.
    ~Record() { language.DeleteColumns(); }
    // A null value leaves the column empty: the export tests want GetColumnValues to fill it, and
    // the pick list test sets m_PickValues itself. Passes on the null that AddColumn may return.
    CImportColumn* Column(const char* name, const char16_t* value)
    {
        CImportColumn* column = language.AddColumn(name);
        if (column != nullptr && value != nullptr)
            column->m_strValue = U(value);
        return column;
    }
    CImportLanguage language;
};

// Every test gets its own database with a text field Note, a pick list Domain and the single pick
// value Law, but no terms. Tests add rows directly in SQL or through Save, and check results with
// SQL as well, so that a fault in Load cannot hide one in Save.
class SimpleConceptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = tb_test::FreshPath("concept.tdb");
        ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        CFieldsDBCache cache(Db());
        CField* note = cache.NewField(FIELD_TEXT, "Note");
        CField* domain = cache.NewField(FIELD_PICKLIST, "Domain");
        cache.SaveFieldDefs();
        // The ids are copied into members because the tests need them after the definitions are
        // released below.
        m_noteID = note->m_nFieldID;
        m_domainID = domain->m_nFieldID;
        // Puts Law into the empty pick list; it is the one GDAttributes row that the import test
        // counts later.
        m_lawID = cache.GetValueID(m_domainID, U(u"Law"));
        CFieldsDBCache::FreeFieldDefs();
    }
    void TearDown() override
    {
        CFieldsDBCache::FreeFieldDefs();
        // One test closes the session itself, so this can be the second Close.
        m_session.Close();
    }
    CDaoDatabase* Db() { return &m_session.m_DB; }
    // The text is pasted between single quotes, so it must not contain one. It also goes unchanged
    // into IndexString, without being turned into an index form.
    void AddTerm(long conceptID, long lcid, long langIndex, const char* text)
    {
        CString sql;
        sql.Format(
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) VALUES (%ld, %ld, %ld, '%s', '%s')",
            conceptID, lcid, langIndex, text, text);
        Db()->Execute(sql, dbFailOnError);
    }
    // Attaches the note to the term with the same concept, language and number; the quoting limit
    // of AddTerm applies here too.
    void AddNote(long conceptID, long lcid, long langIndex, const char* text)
    {
        CString sql;
        sql.Format("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, IndexString) "
                   "VALUES (%ld, %ld, %ld, %ld, '%s', '%s')",
            conceptID, lcid, langIndex, m_noteID, text, text);
        Db()->Execute(sql, dbFailOnError);
    }

    std::string m_path;
    CTermBaseSession m_session;
    // Gathers the messages raised during a test; some tests require that it stays empty.
    tb_test::MessageLog m_messages;
    long m_noteID = 0;
    long m_domainID = 0;
    long m_lawID = 0;
};

TEST_F(SimpleConceptTest, LoadingWalksTheLanguagesTermsOneMainTermAtATime)
{
    // The numbers 1, 2 and 5 leave a gap on purpose: the walk must follow the numbers present and
    // not count up by one.
    AddTerm(7, kEnglish, 1, "one");
    AddTerm(7, kEnglish, 2, "two");
    AddTerm(7, kEnglish, 5, "five");
    AddTerm(7, kGerman, 1, "eins");
    AddNote(7, kEnglish, 2, "second note");
    struct Case {
        long lcid;
        long langIndex;
        // The number of the next term in the language, -1 after the last one, or -2 when nothing
        // was found.
        int result;
        const char16_t* term;
        const char16_t* synonyms;
    };
    // Passing -1 starts at the first term. Feeding each result back in visits 1, 2 and 5 and then
    // ends with -1. Synonyms are only the later terms, so "two" lists "five" but not "one". Number
    // 6 and language 1036 have no rows and give -2 with empty texts.
    const Case cases[] = {
        {kEnglish, -1, 2, u"one", u" -two-   -five-  "},
        {kEnglish, 2, 5, u"two", u" -five-  "},
        {kEnglish, 5, -1, u"five", u""},
        {kEnglish, 6, -2, u"", u""},
        {1036, -1, -2, u"", u""},
    };
    for (const Case& c : cases) {
        CSimpleConceptObject entry;
        EXPECT_EQ(c.result, entry.Load(c.lcid, 7, c.langIndex)) << c.langIndex;
        EXPECT_EQ(std::u16string(c.term), Wide(entry.m_Term.m_strText)) << c.langIndex;
        EXPECT_EQ(std::u16string(c.synonyms), Wide(entry.GetSynonyms())) << c.langIndex;
    }
    // The note hangs on term 2, so this checks that fields are loaded for the chosen term and not
    // just for the first.
    CSimpleConceptObject second;
    second.Load(kEnglish, 7, 2);
    // Gives null both when the field has no value and when the value is not a text, and the
    // assertion catches either.
    auto* note = dynamic_cast<CTextFieldVal*>(second.m_Fields.GetFieldValue(m_noteID));
    ASSERT_NE(nullptr, note);
    EXPECT_EQ(u"second note", Wide(note->m_strText));
    EXPECT_TRUE(m_messages.m_texts.empty());
}

TEST_F(SimpleConceptTest, SavingNewEntriesTakesConceptAndTermNumbers)
{
    {
        Record english(kEnglish);
        english.Column("TERM", u"house");
        CSimpleConceptObject entry;
        // Concept and term number are both -1, which leaves it to Save to assign them; the new
        // numbers are then read back from the entry.
        entry.SetFromImport(english.language, -1, -1);
        EXPECT_EQ(1, entry.Save(nullptr));
        EXPECT_EQ(1, entry.m_nConceptID);
        EXPECT_EQ(1, entry.m_nLangIndex);
    }
    // The first concept took number 1, so the counter has moved on to 2.
    EXPECT_EQ(Query(*Db(), "SELECT NextConceptID FROM GDSettings"), (Rows{{"2"}}));
    // Here the concept is given and only the term number is open. Numbers count per language: Haus
    // is the first German term and gets 1, home is the second English one and gets 2.
    for (const auto& [lcid, text] : {std::pair{kGerman, u"Haus"}, std::pair{kEnglish, u"home"}}) {
        Record record(lcid);
        record.Column("TERM", text);
        CSimpleConceptObject entry;
        entry.SetFromImport(record.language, 1, -1);
        EXPECT_EQ(1, entry.Save(nullptr));
    }
    // Save also writes the index form, here the lower-case text: Haus becomes haus.
    EXPECT_EQ(Query(*Db(),
                  "SELECT LCID, LangIndex, GDString, IndexString FROM GDMain WHERE ConceptID = 1 "
                  "ORDER BY LCID, LangIndex"),
        (Rows{{"1031", "1", "Haus", "haus"}, {"1033", "1", "house", "house"}, {"1033", "2", "home", "home"}}));
    // Adding terms to an existing concept must not use up a concept number.
    EXPECT_EQ(Query(*Db(), "SELECT NextConceptID FROM GDSettings"), (Rows{{"2"}}));
}

TEST_F(SimpleConceptTest, ImportedFieldsWithoutIndexFormOrUnknownPickTextsWriteNothing)
{
    Record record(kEnglish);
    record.Column("TERM", u"tax");
    // Nothing but punctuation and blanks, so no index form is left and Save writes no text row.
    record.Column("Note", u" -- ... ");
    CImportColumn* domain = record.Column("Domain", nullptr);
    ASSERT_NE(nullptr, domain);
    // Three texts yield two ids: "  Law " matches after trimming, "Sport" is unknown and becomes
    // -1, and the blank one is dropped.
    domain->m_PickValues = {U(u"  Law "), U(u"Sport"), U(u"   ")};
    CSimpleConceptObject entry;
    entry.SetFromImport(record.language, -1, -1);
    auto* pick = dynamic_cast<CAttrFieldVal*>(entry.m_Fields.GetFieldValue(m_domainID));
    ASSERT_NE(nullptr, pick);
    EXPECT_EQ((std::vector<long>{m_lawID, -1}), pick->m_CurrentIDs);
    EXPECT_EQ(1, entry.Save(nullptr));
    EXPECT_EQ(Query(*Db(), "SELECT COUNT(*) FROM GDTextValues"), (Rows{{"0"}}));
    // The -1 kept for Sport stays in memory only; Save writes just the known value.
    EXPECT_EQ(Query(*Db(), "SELECT FieldID, ValueID FROM GDAttributeValues"),
        (Rows{{std::to_string(m_domainID), std::to_string(m_lawID)}}));
    // The import never grows the pick list.
    EXPECT_EQ(Query(*Db(), "SELECT COUNT(*) FROM GDAttributes"), (Rows{{"1"}}));
}

TEST_F(SimpleConceptTest, ExportColumnsAreDecodedAndWithoutTags)
{
    AddTerm(3, kEnglish, 1, "a<B>b</B>");
    AddNote(3, kEnglish, 1, "x &amp; <I>y</I>");
    Db()->Execute("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (3, 1033, 1, "
            + CString(std::to_string(m_domainID).c_str()) + ", " + CString(std::to_string(m_lawID).c_str()) + ")",
        dbFailOnError);
    CSimpleConceptObject entry;
    ASSERT_EQ(-1, entry.Load(kEnglish, 3, -1));
    Record record(kEnglish);
    // The null columns choose what is exported; GetColumnValues fills them in from the entry.
    record.Column("TERM", nullptr);
    record.Column("Note", nullptr);
    record.Column("Domain", nullptr);
    entry.GetColumnValues(record.language);
    // The term's column is found under field id 0, the others under the ids of their fields.
    EXPECT_EQ(u"ab", Wide(record.language.FindColumn(0)->m_strValue));
    EXPECT_EQ(u"x & y", Wide(record.language.FindColumn(m_noteID)->m_strValue));
    // Compares the first three characters only, so whatever may follow the pick text is left open.
    EXPECT_EQ(u"Law", Wide(record.language.FindColumn(m_domainID)->m_strValue).substr(0, 3));
}

TEST_F(SimpleConceptTest, ExportColumnsKeepAngleBracketsTheUserTyped)
{
    // Holds both typed brackets, stored as entities, and real tags. Tags must go before entities
    // are decoded: "a &lt;b&gt; c" then becomes "a <b> c". The other order would take the typed
    // <b> for a tag and lose it.
    AddTerm(5, kEnglish, 1, "a &lt;b&gt; <B>c</B>");
    AddNote(5, kEnglish, 1, "a &lt;b&gt; c");
    CSimpleConceptObject entry;
    ASSERT_EQ(-1, entry.Load(kEnglish, 5, -1));
    Record record(kEnglish);
    record.Column("TERM", nullptr);
    record.Column("Note", nullptr);
    entry.GetColumnValues(record.language);
    EXPECT_EQ(u"a <b> c", Wide(record.language.FindColumn(0)->m_strValue));
    EXPECT_EQ(u"a <b> c", Wide(record.language.FindColumn(m_noteID)->m_strValue));
}

TEST_F(SimpleConceptTest, ReplacingChangesEachOriginalOccurrenceOnceWithoutRegardToCase)
{
    struct Case {
        const char16_t* text;
        const char16_t* find;
        const char16_t* replacement;
        const char16_t* expected;
    };
    // "banana" has three hits, each replaced once. Searching again inside the inserted "aa" would
    // find "a" without end. In "aab a" an empty replacement deletes three letters and leaves "b ".
    const Case cases[] = {
        {u"banana", u"a", u"aa", u"baanaanaa"}, {u"aab a", u"a", u"", u"b "},
        {u"Tax TAX tax", u"TAX", u"duty", u"duty duty duty"},
        {u"unchanged", u"", u"x", u"unchanged"}, // an empty find text must not loop
    };
    for (const Case& c : cases) {
        CSimpleConceptObject entry;
        // The entry was not loaded, so its language has to be set by hand before Replace.
        entry.m_nLCID = kEnglish;
        entry.m_Term.m_strText = U(c.text);
        // The result is 1 even for the last case, where nothing is replaced.
        EXPECT_EQ(1, entry.Replace(U(c.find), U(c.replacement)));
        // The four inputs are 6, 5, 11 and 9 characters long, so the length printed on failure
        // tells which case it was.
        EXPECT_EQ(std::u16string(c.expected), Wide(entry.m_Term.m_strText)) << Wide(U(c.text)).size();
    }
}

TEST_F(SimpleConceptTest, AReplacementInTermAndNoteIsWrittenBySave)
{
    AddTerm(4, kEnglish, 1, "income tax");
    AddNote(4, kEnglish, 1, "Tax on income");
    CSimpleConceptObject entry;
    entry.Load(kEnglish, 4, -1);
    // Matches "tax" in the term and "Tax" in the note. The replacement goes in as given, so the
    // note starts with a small "levy".
    entry.Replace(U(u"TAX"), U(u"levy"));
    // Saving a loaded entry rewrites its rows: each query below returns one row, with the index
    // form renewed as well.
    EXPECT_EQ(1, entry.Save(nullptr));
    EXPECT_EQ(Query(*Db(), "SELECT GDString, IndexString FROM GDMain WHERE ConceptID = 4"),
        (Rows{{"income levy", "income levy"}}));
    EXPECT_EQ(Query(*Db(), "SELECT TextValue, IndexString FROM GDTextValues WHERE ConceptID = 4"),
        (Rows{{"levy on income", "levy on income"}}));
}

TEST_F(SimpleConceptTest, WithoutAnOpenTermbaseNothingIsReadOrWritten)
{
    // Closed after SetUp has opened it, so Load and Save run without a database. Load then answers
    // as for a missing term, Save returns 0, and neither raises a message.
    m_session.Close();
    CSimpleConceptObject entry;
    EXPECT_EQ(-2, entry.Load(kEnglish, 1, -1));
    entry.m_nLCID = kEnglish;
    EXPECT_EQ(0, entry.Save(nullptr));
    EXPECT_TRUE(m_messages.m_texts.empty());
}

} // namespace
