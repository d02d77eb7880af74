/*
 * Follows a terminology backup in text form from the single line to the rows in the termbase. A
 * line is split into name and value, an analysis sorts the names into languages and fields,
 * BuildLanguageMap turns both into import columns, and RunImport fills those columns entry by
 * entry and writes them. The import tests therefore build the map first and then set the path.
 * Results are read back with SQL, and problems are looked for in the recorded messages.
 */
#include <gtest/gtest.h>

#include "tbx_fixture.h"
#include "termbase/exchange/importrow.h"
#include "termbase/exchange/multitermbackup.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"

using namespace tbx_test;

namespace {

// Reduces the list to its names in order, so one comparison covers content, order and repeated
// names.
std::vector<std::string> Names(const std::vector<CBackupLanguage>& languages)
{
    std::vector<std::string> names;
    for (const CBackupLanguage& language : languages)
        names.emplace_back(static_cast<LPCSTR>(language.m_strName));
    return names;
}

std::vector<std::string> Names(const std::vector<CBackupField>& fields)
{
    std::vector<std::string> names;
    for (const CBackupField& field : fields)
        names.emplace_back(static_cast<LPCSTR>(field.m_strName));
    return names;
}

class MultiTermBackupTest : public ExchangeTest {
protected:
    std::string WriteBackup(const std::string& text)
    {
        const std::string path = FreshPath("backup.txt");
        WriteFile(path, text);
        return path;
    }

    // English and German mapped, with the fields Subject (pick list) and
    // Note (text).
    void MapEnglishGerman(CMultiTermBackup& backup)
    {
        // The termbase has no fields yet in the tests that call this, so Subject gets ID 1 and
        // Note ID 2, the numbers used in later lookups and queries. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(BACKUP_MAP_DONE,
            backup.BuildLanguageMap(
                &Db(), {{"English", 1033}, {"German", 1031}}, {{"Subject", FIELD_PICKLIST}, {"Note", FIELD_TEXT}}));
    }

    // The language must be in the map, since at() throws for an unknown name. Field ID 0 gives the
    // term column.
    CImportColumn* Column(CMultiTermBackup& backup, const char* language, long fieldID)
    {
        return backup.m_LanguageMap.at(language)->FindColumn(fieldID);
    }
};

} // namespace

TEST(MultiTermLineTest, NameIsBetweenTheFirstBracketsAndTheValueIsTheRest)
{
    // A closing bracket before the first opening one is ignored: "x>y<Note>v" still gives "Note"
    // and "v". Later brackets and outer blanks belong to the value. Where no name is found, both
    // outputs are empty.
    struct Case {
        const char* line;
        BOOL parsed;
        const char* name;
        const char* value;
    } cases[] = {
        {"<English>court", TRUE, "English", "court"},
        {"<Note>", TRUE, "Note", ""},
        {"junk<Note> a <b> c ", TRUE, "Note", " a <b> c "},
        {"a > b <c", FALSE, "", ""},
        {"x>y<Note>v", TRUE, "Note", "v"},
        {"** ", FALSE, "", ""},
    };
    for (const Case& c : cases) {
        CString name, value;
        EXPECT_EQ(c.parsed, ParseMultiTermLine(c.line, name, value)) << c.line;
        EXPECT_STREQ(c.name, name) << c.line;
        EXPECT_STREQ(c.value, value) << c.line;
    }
}

TEST(MultiTermLineTest, NamesResolveToCatalogueLanguagesByTheirWords)
{
    // Case does not matter, and a word may match inside a catalogue name, which is why ordinary
    // field names can turn into languages. Blanks alone contain no word and find nothing.
    struct Case {
        const char* name;
        long lcid;
    } cases[] = {
        {"English", 1033},
        {"German", 1031},
        {"ENGLISH", 1033},
        {"Notes on usage", 12289}, // "ON" is found in "Arabic (Lebanon)"
        {"Subject", -1},
        {"   ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lcid, MultiTermLanguageForName(c.name)) << c.name;
    // The program writes its short names; the words find the language again.
    EXPECT_NE(-1, MultiTermLanguageForName(GetShortLanguageName(1031)));
}

TEST_F(MultiTermBackupTest, AnalysisClassesEachNameOnceAndLaterAnalysesOnlyAdd)
{
    CMultiTermBackupAnalysis analysis;
    RecordingMonitor monitor;
    // English and Note occur repeatedly or between other names but are listed once, in order of
    // first appearance. Creation Date, Entry Number, Entry Class and Graphic are left out of both
    // lists, and lines without a bracketed name add nothing.
    const std::string first = "**\r\n<Creation Date>07.03.2002 - 09:05:00\r\n<Entry Number>1\r\n<Subject>Law\r\n"
                              "<English>court\r\n<Note>a place\r\n<German>Gericht\r\n<English>tribunal\r\n"
                              "<Entry Class>x\r\n<Graphic>y\r\nno name here\r\n**\r\n";
    ASSERT_TRUE(analysis.Analyse(WriteBackup(first).c_str(), &monitor));
    EXPECT_EQ((std::vector<std::string>{"English", "German"}), Names(analysis.m_Languages));
    EXPECT_EQ((std::vector<std::string>{"Subject", "Note"}), Names(analysis.m_Fields));
    EXPECT_EQ(1033, analysis.m_Languages[0].m_nLCID);
    // New fields start as text; another type has to be chosen before the map is built.
    EXPECT_EQ(FIELD_TEXT, analysis.m_Fields[0].m_nType);
    // Progress counts bytes of the file, line ends included, and must finish exactly at the upper
    // bound.
    EXPECT_EQ(static_cast<long>(first.size()), monitor.m_nUpper);
    EXPECT_EQ(monitor.m_nUpper, monitor.m_nPos);

    // The second file mentions neither English nor German, yet both stay, and the known Note is
    // not added again. The monitor may be omitted.
    ASSERT_TRUE(analysis.Analyse(WriteBackup("<French>cour\r\n<Note>x\r\n<Source>y\r\n").c_str()));
    EXPECT_EQ((std::vector<std::string>{"English", "German", "French"}), Names(analysis.m_Languages));
    EXPECT_EQ((std::vector<std::string>{"Subject", "Note", "Source"}), Names(analysis.m_Fields));

    // A file that cannot be opened returns FALSE and leaves the three collected languages
    // untouched.
    EXPECT_FALSE(analysis.Analyse((m_path + ".missing").c_str()));
    EXPECT_EQ(3u, analysis.m_Languages.size());
}

TEST_F(MultiTermBackupTest, LanguageMapCreatesMissingFieldsAndRewritesTheMapTable)
{
    // Subject exists as type 0, while the list below asks for a pick list; the map must use the
    // existing field instead of changing or doubling it.
    Exec("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (1, 'Subject', 0, "
         "50, 0)");
    CMultiTermBackup backup;
    // "Note" and "note" differ only in case and become two fields with their own types.
    const std::vector<CBackupField> fields
        = {{"Subject", FIELD_PICKLIST}, {"Note", FIELD_PICKLIST}, {"note", FIELD_TEXT}};
    ASSERT_EQ(BACKUP_MAP_DONE,
        backup.BuildLanguageMap(&Db(), {{"English", 1033}, {"Engl'sh", 1033}, {"German", 1031}}, fields));
    // An existing field keeps its type; names are exact.
    EXPECT_EQ((Rows{{"1", "Subject", "0"}, {"2", "Note", "1"}, {"3", "note", "0"}}),
        Query(Db(), "SELECT FieldID, FieldName, FieldType FROM GDFields ORDER BY FieldID"));
    // A name with an apostrophe is stored like any other.
    EXPECT_EQ((Rows{{"1033", "English"}, {"1033", "Engl'sh"}, {"1031", "German"}}),
        Query(Db(), "SELECT LCID, ImportLang FROM GDTradosImportLangs"));
    ASSERT_EQ(3u, backup.m_Languages.size());
    // Each of the three languages has one term column and three field columns, 3 x 4 = 12. English
    // and Engl'sh share an LCID but not their columns.
    EXPECT_EQ(12u, backup.m_Columns.size());
    // The map only points to the objects that m_Languages owns, so entries taken from it end with
    // the next rebuild.
    EXPECT_EQ(backup.m_Languages[1].get(), backup.m_LanguageMap.at("Engl'sh"));
    EXPECT_EQ(0, backup.m_Columns[0]->m_nFieldID);
    EXPECT_EQ(2, Column(backup, "German", 2)->m_nFieldID);

    // A second Next rebuilds everything; the table holds only the new map.
    ASSERT_EQ(BACKUP_MAP_DONE, backup.BuildLanguageMap(&Db(), {{"German", 1031}}, fields));
    EXPECT_EQ((Rows{{"1031", "German"}}), Query(Db(), "SELECT LCID, ImportLang FROM GDTradosImportLangs"));
    // One language remains with its term and three fields, so nothing of the earlier twelve
    // columns is left.
    EXPECT_EQ(4u, backup.m_Columns.size());
    EXPECT_EQ(1u, backup.m_LanguageMap.size());
    EXPECT_TRUE(m_messages.m_texts.empty());
}

TEST_F(MultiTermBackupTest, ImportWritesConceptsSynonymsAndEntryLevelValues)
{
    CMultiTermBackup backup;
    MapEnglishGerman(backup);
    CImportColumn* pGermanNote = Column(backup, "German", 2);
    // The rule needs a Note line to act on: Gericht has none and gets no note, while the empty one
    // after the last term becomes "n/a".
    pGermanNote->m_nRuleKind = IMPORT_RULE_WHEN_EMPTY;
    pGermanNote->m_strReplacement = CUString("n/a");
    // A line of exactly two asterisks separates entries, and the end of the file closes the last
    // one. Fields before the first language line belong to the whole entry: Law goes to court,
    // tribunal and Gericht, while Civil goes to court alone. A name outside the map is dropped
    // together with its continuation lines, so "dropped too" must not end up in the note of
    // tribunal.
    backup.m_strPath = WriteBackup("**\r\n"
                                   "<Entry Number>1\r\n"
                                   "<Subject>Law\r\n"
                                   "<English>court\r\n"
                                   "<Subject>Civil\r\n"
                                   "<Note>term note\r\n"
                                   "<English>tribunal\r\n"
                                   "<Note>first\r\n"
                                   "\r\n"
                                   "second & more\r\n"
                                   "** \r\n"
                                   "<Unknown>dropped\r\n"
                                   "dropped too\r\n"
                                   "<German>Gericht\r\n"
                                   "**\r\n"
                                   "<Note>entry note\r\n"
                                   "<German>Haus\r\n"
                                   "<Note>term note\r\n"
                                   "**\r\n"
                                   "<German>B\xE4ume\r\n"
                                   "<Note>\r\n")
                           .c_str();
    RecordingMonitor monitor;
    // The result 1 means success and is not a count, since three concepts are written.
    ASSERT_EQ(1, backup.RunImport(&Db(), &monitor));
    EXPECT_TRUE(m_messages.m_texts.empty());
    EXPECT_GT(monitor.m_nUpper, 0);

    // The file's first, empty entry takes no concept and writes nothing.
    EXPECT_EQ((Rows{{"1", "1031", "1", "Gericht"}, {"1", "1033", "1", "court"}, {"1", "1033", "2", "tribunal"},
                  {"2", "1031", "1", "Haus"}, {"3", "1031", "1", "B\xC3\xA4ume"}}), // read in the language's code page
        Query(Db(), "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain ORDER BY ConceptID, LCID, LangIndex"));
    // Continuations join with a line feed, empty lines add nothing, "** "
    // continues; an entry-level text value wins over the term's own, also
    // for a language without a term line; the rule fires on an empty line.
    EXPECT_EQ((Rows{{"1", "1033", "1", "term note"}, {"1", "1033", "2", "first\nsecond &amp; more\n** "},
                  {"2", "1031", "1", "entry note"}, {"2", "1033", "1", "entry note"}, {"3", "1031", "1", "n/a"}}),
        Query(Db(),
            "SELECT ConceptID, LCID, LangIndex, TextValue FROM GDTextValues WHERE FieldID = 2 "
            "ORDER BY ConceptID, LCID, LangIndex"));
    // Pick-list values of the entry and of the term are both kept.
    EXPECT_EQ((Rows{{"1", "1031", "1", "Law"}, {"1", "1033", "1", "Civil"}, {"1", "1033", "1", "Law"},
                  {"1", "1033", "2", "Law"}}),
        Query(Db(),
            "SELECT v.ConceptID, v.LCID, v.LangIndex, a.AttributeValue FROM GDAttributeValues v "
            "INNER JOIN GDAttributes a ON a.FieldID = v.FieldID AND a.ValueID = v.ValueID "
            "ORDER BY v.ConceptID, v.LCID, v.LangIndex, a.AttributeValue"));
    // Concepts 1 to 3 were used, and the empty entry at the start took no number.
    EXPECT_EQ((Rows{{"4"}}), Query(Db(), "SELECT NextConceptID FROM GDSettings"));
    // Values must not leak into the next entry or run, so the columns end up empty, but their
    // rules stay for another import with the same map.
    for (const auto& column : backup.m_Columns)
        EXPECT_TRUE(column->m_strValue.IsEmpty() && column->m_PickValues.empty());
    EXPECT_EQ(IMPORT_RULE_WHEN_EMPTY, pGermanNote->m_nRuleKind);
}

TEST_F(MultiTermBackupTest, EntryWithoutAnyTermWritesNoValues)
{
    CMultiTermBackup backup;
    MapEnglishGerman(backup);
    // The first entry has an English line without text, which does not count as a term, so its
    // Subject and both notes are discarded. Haus then becomes concept 1, and its Subject, given
    // after the term, is stored normally.
    backup.m_strPath = WriteBackup("**\r\n<Subject>Law\r\n<Note>no term\r\n<English>\r\n<Note>empty term\r\n"
                                   "**\r\n<German>Haus\r\n<Subject>Law\r\n**\r\n")
                           .c_str();
    ASSERT_EQ(1, backup.RunImport(&Db()));
    EXPECT_EQ((Rows{{"1", "1031", "1", "Haus"}}), Query(Db(), "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain"));
    EXPECT_TRUE(Query(Db(), "SELECT * FROM GDTextValues").empty());
    EXPECT_EQ((Rows{{"1", "1031", "1"}}), Query(Db(), "SELECT ConceptID, LCID, LangIndex FROM GDAttributeValues"));
    // Only one number was used; the entry without a term did not leave a gap.
    EXPECT_EQ((Rows{{"2"}}), Query(Db(), "SELECT NextConceptID FROM GDSettings"));
}

TEST_F(MultiTermBackupTest, MissingOrEmptyFilesAreReportedAndImportNothing)
{
    CMultiTermBackup backup;
    MapEnglishGerman(backup);
    // The same map serves both attempts; only the path changes in between.
    backup.m_strPath = (m_path + ".missing").c_str();
    EXPECT_EQ(0, backup.RunImport(&Db()));
    backup.m_strPath = WriteBackup("").c_str();
    EXPECT_EQ(0, backup.RunImport(&Db()));
    ASSERT_EQ(2u, m_messages.m_texts.size());
    // The first message has to name the file, so only that part of its text is compared.
    EXPECT_NE(std::string::npos, m_messages.m_texts[0].find(".missing"));
    EXPECT_EQ("There is no data to import in to the database", m_messages.m_texts[1]);
    EXPECT_TRUE(Query(Db(), "SELECT ConceptID FROM GDMain").empty());
}

TEST_F(MultiTermBackupTest, RefusedRowLeavesTheTermbaseAsItWas)
{
    CMultiTermBackup backup;
    MapEnglishGerman(backup);
    // Only the first entry has a note. The second could be stored without GDTextValues, yet it
    // must not be written either, because the import succeeds or fails as a whole.
    backup.m_strPath = WriteBackup("<English>court\r\n<Note>n\r\n**\r\n<English>tribunal\r\n").c_str();
    // Dropped after the map is built, so that the failure falls into the import itself.
    Exec("DROP TABLE GDTextValues");
    EXPECT_EQ(0, backup.RunImport(&Db()));
    EXPECT_EQ(1u, m_messages.m_texts.size());
    EXPECT_TRUE(Query(Db(), "SELECT ConceptID FROM GDMain").empty());
    // The counter is back at 1 as well, so a later import starts with the number this one would
    // have used.
    EXPECT_EQ((Rows{{"1"}}), Query(Db(), "SELECT NextConceptID FROM GDSettings"));
}

TEST_F(MultiTermBackupTest, AFieldTheTermbaseRefusesLeavesNoHalfBuiltMap)
{
    CMultiTermBackup backup;
    // A complete map is built first, so the empty containers below show that a failed rebuild also
    // gives up the old map.
    MapEnglishGerman(backup);
    // A name of 300 characters is more than the termbase accepts for a field. Note already exists,
    // so this is the only field left to create.
    const CString tooLong(std::string(300, 'x').c_str());
    EXPECT_EQ(BACKUP_MAP_FIELD_FAILED,
        backup.BuildLanguageMap(&Db(), {{"English", 1033}}, {{"Note", FIELD_TEXT}, {tooLong, FIELD_TEXT}}));
    // Columns and map are cleared together, so no entry can point to a language whose columns are
    // gone.
    EXPECT_TRUE(backup.m_Columns.empty());
    EXPECT_TRUE(backup.m_LanguageMap.empty());
    ASSERT_FALSE(m_messages.m_texts.empty());
    EXPECT_EQ("Failed to create field", m_messages.m_texts.back());
}
