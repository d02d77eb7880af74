// Export a termbase and import the file into a fresh one: what the format
// carries comes back the same.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tbx_fixture.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/exchange/importobject.h"
#include "termbase/tblanguages.h"

using namespace tbx_test;

namespace {

// Export and import share m_file, so a second export in one test writes to the same path again.
// The helpers work on whatever termbase Db() has open at that moment, which is why a test must
// export before it switches to a fresh one.
class RoundTripTest : public ExchangeTest {
protected:
    // Marks fields 0 to 3 for both languages, although FillSample defines only fields 1 and 2;
    // field 3 exists once FillHardSample has added it. The assertion at the end leaves only this
    // helper, so the calling test goes on after a failure.
    void Export(int format)
    {
        CWzdExportObject engine(&Db(), nullptr);
        engine.SetFormat(format);
        engine.SetPath(m_file.c_str());
        for (long lcid : {1033L, 1031L}) {
            engine.AddLanguage(lcid);
            for (long field : {0L, 1L, 2L, 3L})
                engine.SelectField(lcid, field);
        }
        ASSERT_EQ(EXPORT_DONE, engine.Run());
    }

    // Fills in the path only; the caller must have set the format and, for the text formats, the
    // languages, fields or columns. The tests take 0 as success and print the log kept in
    // m_monitor when they get anything else.
    int Import(CImportSettings& settings)
    {
        settings.m_strPath = m_file.c_str();
        CWzdImportObject engine(&Db(), &m_monitor, settings);
        engine.SetMode(0);
        return engine.Run();
    }

    // Terms, values and pick lists, with tags, entities, quotes and line
    // breaks that are hard on any exchange format.
    void FillHardSample()
    {
        FillSample();
        // The field name itself carries quotes, an ampersand and an angle bracket, so names are
        // put to the test as well as values.
        Exec("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) "
             "VALUES (3, 'Say \"so\" & <more>', 0, 250, 0)");
        AddTerm(3, 1033, 1, "<A=http://x.test/?a=1&amp;b=\"2\">link</A> &nbsp;&lt;i&gt; <I>it</I>");
        AddTerm(3, 1033, 2, "second <U>synonym</U>");
        // The literal is split because a hex escape takes every hex digit that follows it: without
        // the break, the letter e would be read as part of \x9f.
        AddTerm(3, 1031, 1, "Stra\xc3\x9f" "e \xe2\x82\xac");
        // The value hangs on LangIndex 2, the synonym, so it must come back on that term and not
        // merely on the concept's first English one.
        Exec("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, TextFormat, IndexString) "
             "VALUES (3, 1033, 2, 3, 'line one\r\nline \"two\"&nbsp;&lt;x&gt;', '1', 'line')");
        Exec("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (3, 1031, 1, 1, 2)");
        // FillSample left the counter at 3, the number just used by hand for the new concept, so
        // it has to move on to 4.
        Exec("UPDATE GDSettings SET NextConceptID = 4");
    }

    // Exports the marked languages, each with its marked fields (0 the term).
    std::string ExportMarked(int format, const std::vector<std::pair<long, std::vector<long>>>& marks)
    {
        CWzdExportObject engine(&Db(), nullptr);
        engine.SetFormat(format);
        engine.SetPath(m_file.c_str());
        for (const auto& [lcid, fields] : marks) {
            engine.AddLanguage(lcid);
            for (long field : fields)
                engine.SelectField(lcid, field);
        }
        // EXPECT is needed here because the ASSERT macros return without a value, which a function
        // returning a string does not allow.
        EXPECT_EQ(EXPORT_DONE, engine.Run()) << format;
        return static_cast<LPCSTR>(engine.GetLog());
    }

    std::string m_file = FreshPath("roundtrip.out");
    RecordingMonitor m_monitor;
};

} // namespace

TEST_F(RoundTripTest, ZtxGivesBackEveryConceptTermValueAndPickList)
{
    FillHardSample();
    // Another value of the pick list that no term uses travels too.
    Exec("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue, AttributeFormat) VALUES (1, 3, '\"quoted\"', '1')");
    // The dump must be taken before the switch, since Db() gives the new, empty termbase
    // afterwards.
    const std::string before = Dump(Db());
    Export(EXPORT_ZTX);
    SwitchToFreshTermBase();
    CImportSettings settings;
    settings.m_nFormat = IMPORT_FORMAT_ZTX;
    ASSERT_EQ(0, Import(settings)) << static_cast<LPCSTR>(m_monitor.m_strLog);
    // The concepts are numbered anew from 1, as they were.
    EXPECT_EQ(before, Dump(Db()));
    // Dump does not read GDSettings, so the counter is checked apart: concepts 1, 2 and 3 leave 4
    // as the next number.
    EXPECT_EQ("4", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
    EXPECT_TRUE(m_messages.m_texts.empty());
}

// The file goes back into the termbase it was exported from, with no switch between. Fields and
// pick-list values are matched to the stored ones and stay at two each, while concepts 1 and 2 are
// added again as 3 and 4.
TEST_F(RoundTripTest, ZtxImportedTwiceFindsFieldsAndValues)
{
    FillSample();
    Export(EXPORT_ZTX);
    CImportSettings settings;
    settings.m_nFormat = IMPORT_FORMAT_ZTX;
    ASSERT_EQ(0, Import(settings));
    EXPECT_EQ(2u, Query(Db(), "SELECT * FROM GDFields").size());
    EXPECT_EQ(2u, Query(Db(), "SELECT * FROM GDAttributes").size());
    const Rows concepts = Query(Db(), "SELECT DISTINCT ConceptID FROM GDMain ORDER BY ConceptID");
    EXPECT_EQ((Rows{{"1"}, {"2"}, {"3"}, {"4"}}), concepts);
}

TEST_F(RoundTripTest, MultiTermGivesBackTermsAndSelectedValues)
{
    FillSample();
    Export(EXPORT_MULTITERM);
    SwitchToFreshTermBase();
    CImportSettings settings;
    settings.m_nFormat = IMPORT_FORMAT_MULTITERM;
    settings.m_Languages = {{GetShortLanguageName(1033), 1033}, {GetShortLanguageName(1031), 1031}};
    CMultiTermField domain, note;
    domain.m_strName = "Domain";
    domain.m_nType = MULTITERM_FIELD_PICKLIST;
    note.m_strName = "Note";
    note.m_nType = MULTITERM_FIELD_TEXT;
    // The order counts: Domain comes first and gets field number 1, Note gets 2, and the expected
    // rows below rely on it.
    settings.m_Fields = {domain, note};
    ASSERT_EQ(0, Import(settings)) << static_cast<LPCSTR>(m_monitor.m_strLog);
    // The format carries no tags; field numbers follow the field list.
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}, {"1", "1031", "1", "Gericht"}, {"2", "1033", "1", "tribunal"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain ORDER BY ConceptID, LCID DESC"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "2", "a &amp; b"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, FieldID, TextValue FROM GDTextValues"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "1", "1"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, FieldID, ValueID FROM GDAttributeValues"));
    // FillSample stores two values for Domain, but only Law is used by a term. The unused one does
    // not travel in this format, whereas the ZTX test expects it back.
    EXPECT_EQ((Rows{{"1", "1", "Law"}}), Query(Db(), "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes"));
    EXPECT_EQ("3", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
}

TEST_F(RoundTripTest, TabDelimitedGivesBackTermsAndValues)
{
    FillSample();
    Export(EXPORT_TAB);
    SwitchToFreshTermBase();
    CImportSettings settings;
    settings.m_nFormat = IMPORT_FORMAT_TEXT;
    const auto column = [](int type, const char* label, const char* code) {
        CTabDelimColumn c;
        c.m_nFieldType = type;
        c.m_strLabel = CUString(label);
        c.m_strLanguageCode = code;
        return c;
    };
    // The columns follow the order in which Export marks them: the English term with its fields 1
    // and 2, then the German term.
    settings.m_Columns = {column(IMPORT_COLUMN_TERM, "", "EN-US"), column(IMPORT_COLUMN_PICKLIST, "Domain", "EN-US"),
                          column(IMPORT_COLUMN_TEXT, "Note", "EN-US"), column(IMPORT_COLUMN_TERM, "", "DE")};
    ASSERT_EQ(0, Import(settings)) << static_cast<LPCSTR>(m_monitor.m_strLog);
    // Tags are kept; the entities of the term come back escaped as stored.
    EXPECT_EQ((Rows{{"1", "1033", "1", "&lt;B&gt;court&lt;/B&gt;"}, {"1", "1031", "1", "Gericht"},
                    {"2", "1033", "1", "tribunal"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain ORDER BY ConceptID, LCID DESC"));
    // The note's entity makes the trip unchanged, unlike the tags of the term, whose angle
    // brackets return as entities.
    EXPECT_EQ((Rows{{"1", "1033", "1", "a &amp; b"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, TextValue FROM GDTextValues"));
    EXPECT_EQ((Rows{{"1", "Law"}}), Query(Db(), "SELECT ValueID, AttributeValue FROM GDAttributes"));
}

// The termbase's own exports come back whatever the wizard marked: values
// of a language whose term was not marked belong to their concept, a
// language marked without fields gives bare entries, and pick-list fields
// of length -1 (made by the legacy conversion) keep their values.
TEST_F(RoundTripTest, ZtxExportsComeBackWhateverWasMarked)
{
    // Field 0 is the term, so the second list marks a language's values without its term.
    const std::vector<long> all = {0, 1, 2, 3}, values = {1, 2, 3};
    struct Case {
        const char* name;
        std::vector<std::pair<long, std::vector<long>>> marks;
        std::vector<const char*> lost; // what the export leaves out
    };
    // The SQL of each case describes what its export drops. It is run on the source termbase after
    // the export, which turns the source into the expected result.
    const Case cases[] = {
        {"everything", {{1033, all}, {1031, all}}, {}},
        {"no term in the first language", {{1033, values}, {1031, all}}, {"DELETE FROM GDMain WHERE LCID = 1033"}},
        {"no term in the second language", {{1033, all}, {1031, values}}, {"DELETE FROM GDMain WHERE LCID = 1031"}},
        {"no term in any language",
         {{1033, values}, {1031, values}},
         {"DELETE FROM GDMain", "DELETE FROM GDTextValues", "DELETE FROM GDAttributeValues"}},
        {"a language without fields",
         {{1033, all}, {1031, {}}},
         {"DELETE FROM GDMain WHERE LCID = 1031", "DELETE FROM GDTextValues WHERE LCID = 1031",
          "DELETE FROM GDAttributeValues WHERE LCID = 1031"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a new source, because the round before ran its deletions and then an
        // import. The message log is not emptied between rounds, so a box shown in one case also
        // fails the cases after it.
        SwitchToFreshTermBase();
        FillSample();
        Exec("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) "
             "VALUES (3, 'Gender', 1, -1, 1)");
        Exec("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue, AttributeFormat) VALUES (3, 1, 'masc', '1')");
        Exec("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1031, 1, 3, 1)");
        Exec("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, TextFormat, IndexString) "
             "VALUES (1, 1031, 1, 2, 'de note', '1', 'de note')");
        // The export must come before the deletions; otherwise the file would lack the rows for
        // the simpler reason that they were no longer stored.
        ExportMarked(EXPORT_ZTX, c.marks);
        for (const char* sql : c.lost)
            Exec(sql);
        const std::string expected = Dump(Db());
        // Imported concepts are numbered from 1 without gaps, so the next number is their count
        // plus one. With no English terms only concept 1 is left, which gives 2; with no terms at
        // all the result is 1. A case that dropped concept 1 but kept 2 would not compare equal,
        // as the dump includes the numbers.
        const std::string concepts = Query(Db(), "SELECT COUNT(*) + 1 FROM (SELECT DISTINCT ConceptID FROM GDMain)")[0][0];

        SwitchToFreshTermBase();
        CImportSettings settings;
        settings.m_nFormat = IMPORT_FORMAT_ZTX;
        ASSERT_EQ(0, Import(settings)) << static_cast<LPCSTR>(m_monitor.m_strLog);
        EXPECT_EQ(expected, Dump(Db()));
        EXPECT_EQ(concepts, Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
        EXPECT_TRUE(m_messages.m_texts.empty());
    }
}

TEST_F(RoundTripTest, LanguageMarkedWithoutFieldsExportsInEveryFormat)
{
    FillSample();
    for (int format : {EXPORT_ZTX, EXPORT_MULTITERM, EXPORT_TAB}) {
        // German is added with no field selected at all, not even its term. The English term of
        // concept 2 must still reach the file in each format, and the log must show no internal
        // error.
        const std::string log = ExportMarked(format, {{1033, {0}}, {1031, {}}});
        EXPECT_EQ(std::string::npos, log.find("INTERNAL ERROR")) << format << log;
        EXPECT_NE(std::string::npos, ReadFile(m_file).find("tribunal")) << format;
    }
}
