/*
 * Imports small hand-written files into a termbase and checks the rows, the log and the next
 * concept number that result, for delimited text, MultiTerm text and ZTX. A test fills m_settings,
 * then mostly calls Import, which writes the bytes to a file, runs an engine on it and keeps the
 * log; the MultiTerm and ZTX fixtures preset the format in SetUp. The SplitLine tests do without a
 * database and call the line splitter directly. Run answers 0 for an import that finished or was
 * stopped by the user and -1 for one that failed. Monitors play the user where a test needs a
 * pause, a stop or a decision on duplicates.
 */
#include <gtest/gtest.h>

#include <string>

#include "quoted_field_cases.h"
#include "tbx_fixture.h"
#include "termbase/exchange/importobject.h"

using namespace tbx_test;

namespace {

// The label names the target field of a text or pick-list column and is empty for a term column. A
// skip of 1 leaves the column out of the import. Start and width are set by the fixed-width test
// itself.
CTabDelimColumn Column(int type, const char* label, const char* code, int skip = 0)
{
    CTabDelimColumn c;
    c.m_nFieldType = type;
    c.m_strLabel = CUString(label);
    c.m_strLanguageCode = code;
    c.m_nSkip = skip;
    return c;
}

class ImportTest : public ExchangeTest {
protected:
    // m_settings must be complete before the call, since the engine takes it in its constructor.
    // Mode 0 imports, while mode 1, used by the analysis test, collects names. The log is copied
    // out because the engine ends with this method.
    int Import(const std::string& bytes)
    {
        WriteFile(m_file, bytes);
        m_settings.m_strPath = m_file.c_str();
        CWzdImportObject engine(&Db(), &m_monitor, m_settings);
        engine.SetMode(0);
        const int result = engine.Run();
        m_log = std::string(static_cast<LPCSTR>(engine.GetLog()), engine.GetLog().GetLength());
        return result;
    }

    // Descending LCID puts English (1033) before German (1031) in the expected rows; within a
    // language the terms follow their index.
    Rows Terms() { return Query(Db(), "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain ORDER BY ConceptID, LCID DESC, LangIndex"); }

    std::string m_file = FreshPath("import.txt");
    CImportSettings m_settings;
    RecordingMonitor m_monitor;
    std::string m_log;
};

} // namespace

TEST(SplitLine, DelimitersAndQualifiers)
{
    struct Case {
        const char* line;
        BOOL qualifier;
        std::vector<std::string> cells;
    };
    // Three columns are set up, so three cells come back whatever the line holds: "a" is padded
    // with empty cells and "a,b,c,d,e" loses d and e. With the qualifier on, a doubled quote
    // stands for one quote, and a quote that is not closed takes the rest of the line, commas
    // included, leaving the third cell empty. Blanks and tabs at the end of a cell are trimmed.
    const Case cases[] = {
        {"a,,c", FALSE, {"a", "", "c"}},
        {",b,c", FALSE, {"", "b", "c"}},
        {"a,b,c,d,e", FALSE, {"a", "b", "c"}},
        {"a", FALSE, {"a", "", ""}},
        {"\"x, y\",b,c", TRUE, {"x, y", "b", "c"}},
        {"\"say \"\"hi\"\"\",b,c", TRUE, {"say \"hi\"", "b", "c"}},
        {"a,\"open, rest,of line", TRUE, {"a", "open, rest,of line", ""}},
        {"a  ,b\t,c", FALSE, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CImportSettings settings;
        settings.m_bQualifierUsed = c.qualifier;
        settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE"),
                              Column(IMPORT_COLUMN_TERM, "", "FR-FR")};
        // Neither a database nor a monitor is needed, because the splitter is called alone and the
        // engine is not run.
        CWzdImportObject engine(nullptr, nullptr, settings);
        std::vector<std::unique_ptr<CImportTermCell>> cells;
        engine.SplitLine(0, IMPORT_LAYOUT_DELIMITED, cells, c.line, CUString(), u',', u'"');
        ASSERT_EQ(3u, cells.size()) << c.line;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(0, cells[i]->m_strText.Compare(CUString(c.cells[i].c_str()))) << c.line << " cell " << i;
    }
}

TEST(SplitLine, QualifiedFieldsInAnsiAndUnicodeLines)
{
    CImportSettings settings;
    settings.m_bQualifierUsed = TRUE;
    settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE"),
                          Column(IMPORT_COLUMN_TERM, "", "FR-FR")};
    CWzdImportObject engine(nullptr, nullptr, settings);
    for (const QuotedFieldCase& c : QuotedFieldCases()) {
        // The same line goes once through the ANSI argument and once through the UTF-16 one, with
        // the other left empty, so a splitter that read the wrong one would find no text.
        for (int unicode : {0, 1}) {
            std::vector<std::unique_ptr<CImportTermCell>> cells;
            engine.SplitLine(unicode, IMPORT_LAYOUT_DELIMITED, cells, unicode ? CString() : CString(c.line),
                             unicode ? CUString(c.line) : CUString(), c.delimiter, u'"');
            ASSERT_EQ(3u, cells.size()) << c.line;
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(0, cells[i]->m_strText.Compare(CUString(c.cells[i].c_str())))
                    << c.line << " cell " << i << (unicode ? " (UTF-16)" : " (ANSI)");
        }
    }
}

TEST(SplitLine, FixedWidthCutsByStartAndWidth)
{
    CImportSettings settings;
    CTabDelimColumn english = Column(IMPORT_COLUMN_TERM, "", "EN-US");
    english.m_nStart = 0;
    english.m_nWidth = 6;
    CTabDelimColumn note = Column(IMPORT_COLUMN_TEXT, "Note", "EN-US");
    note.m_nStart = 6;
    note.m_nWidth = 20;
    settings.m_Columns = {english, note};
    CWzdImportObject engine(nullptr, nullptr, settings);
    std::vector<std::unique_ptr<CImportTermCell>> cells;
    // The line is 14 characters long. Characters 0 to 5 are "court ", which trims to "court". The
    // second column starts at 6 and asks for 20 characters, more than the remaining 8, so it takes
    // what is there and trims it to "a note".
    engine.SplitLine(0, IMPORT_LAYOUT_FIXED, cells, "court a note  ", CUString(), u'\t', u'"');
    // A text column makes no cell of its own: it becomes a field inside the term cell of its
    // language.
    ASSERT_EQ(1u, cells.size());
    EXPECT_EQ(0, cells[0]->m_strText.Compare(u"court"));
    ASSERT_EQ(1u, cells[0]->m_Fields.size());
    EXPECT_EQ(0, cells[0]->m_Fields[0]->m_strText.Compare(u"a note"));
}

TEST_F(ImportTest, FirstRowSkippedOnlyWhenAsked)
{
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US")};
    for (BOOL skip : {TRUE, FALSE}) {
        // Each pass starts empty; otherwise the second would meet the "court" of the first.
        SwitchToFreshTermBase();
        m_settings.m_bFirstRowNames = skip;
        ASSERT_EQ(0, Import("English\r\ncourt\r\n"));
        EXPECT_EQ(skip ? 1u : 2u, Terms().size());
    }
}

TEST_F(ImportTest, LanguageIndexesCountPerLanguage)
{
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE"),
                            Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_TEXT, "Note", "DE")};
    ASSERT_EQ(0, Import("court\tGericht\ttribunal\tein Hinweis\r\n"));
    // Places are counted per language, not per column: "tribunal" is in the third column but is
    // the second English term, and "Gericht" between the two does not move it.
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}, {"1", "1033", "2", "tribunal"}, {"1", "1031", "1", "Gericht"}}), Terms());
    // The German value belongs to the German term, not to a place two.
    EXPECT_EQ((Rows{{"1", "1031", "1", "ein Hinweis"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, TextValue FROM GDTextValues"));
    EXPECT_EQ("2", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
}

TEST_F(ImportTest, DuplicateModes)
{
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_PICKLIST, "Domain", "EN-US")};
    struct Case {
        int mode;
        int answer;
        const char* term;
        int asked;
    };
    // The two terms differ in case alone and still count as duplicates. Overwriting changes the
    // stored spelling to "Court", preserving keeps "court". The answer matters in the prompt mode
    // and is 0 in the other two, where the monitor must not be asked.
    const Case cases[] = {{IMPORT_DUPLICATE_OVERWRITE, 0, "Court", 0},
                          {IMPORT_DUPLICATE_PRESERVE, 0, "court", 0},
                          {IMPORT_DUPLICATE_PROMPT, TBX_DUPLICATE_OVERWRITE, "Court", 1},
                          {IMPORT_DUPLICATE_PROMPT, TBX_DUPLICATE_PRESERVE, "court", 1}};
    for (const Case& c : cases) {
        SwitchToFreshTermBase();
        m_settings.m_nDuplicateMode = c.mode;
        m_monitor.m_nAnswer = c.answer;
        m_monitor.m_nAsked = 0;
        ASSERT_EQ(0, Import("court\tLaw\r\nCourt\tTrade\r\n"));
        EXPECT_EQ((Rows{{"1", "1033", "1", c.term}}), Terms()) << c.mode;
        EXPECT_EQ(c.asked, m_monitor.m_nAsked);
        // The found concept keeps its first value; the new pick-list value is
        // still added to the list. The second line used up concept number 2.
        EXPECT_EQ((Rows{{"1", "1"}}), Query(Db(), "SELECT ConceptID, ValueID FROM GDAttributeValues"));
        EXPECT_EQ((Rows{{"1", "Law"}, {"2", "Trade"}}), Query(Db(), "SELECT ValueID, AttributeValue FROM GDAttributes"));
        EXPECT_EQ("3", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
    }
}

TEST_F(ImportTest, SkippedTermColumnNeverAttachesValuesToThePreviousConcept)
{
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE", 1),
                            Column(IMPORT_COLUMN_TEXT, "Note", "DE")};
    // The German term is skipped, so the German note has no term to belong to. It is dropped: it
    // goes neither to "court" in the same line nor to an earlier concept.
    ASSERT_EQ(0, Import("court\tGericht\tHinweis\r\n"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}}), Terms());
    EXPECT_TRUE(Query(Db(), "SELECT * FROM GDTextValues").empty());
}

TEST_F(ImportTest, FileValuesReachTheDatabaseOnlyAsBoundParameters)
{
    // Quotes and SQL text appear in a term, a pick-list value, a text value and even a field name.
    // The values must come back character for character, and the two field rows must still be
    // there although one value spells out a DELETE.
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_PICKLIST, "Domain", "EN-US"),
                            Column(IMPORT_COLUMN_TEXT, "x'); DROP TABLE GDMain; --", "EN-US")};
    ASSERT_EQ(0, Import("it's\tR' OR '1'='1\t\"; DELETE FROM GDFields; --\r\n"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "it's"}}), Terms());
    EXPECT_EQ((Rows{{"R' OR '1'='1"}}), Query(Db(), "SELECT AttributeValue FROM GDAttributes"));
    EXPECT_EQ((Rows{{"\"; DELETE FROM GDFields; --"}}), Query(Db(), "SELECT TextValue FROM GDTextValues"));
    EXPECT_EQ(2u, Query(Db(), "SELECT * FROM GDFields").size());
}

TEST_F(ImportTest, Utf16FileWithQualifiers)
{
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE")};
    m_settings.m_bQualifierUsed = TRUE;
    m_settings.m_chDelimiter = u',';
    std::string bytes = "\xFF\xFE";
    // After the byte order mark FF FE each unit is written low byte first: "a" becomes 61 00 and
    // "ß" (U+00DF) becomes DF 00. The braces build a string of two characters, so the zero bytes
    // are kept.
    for (char16_t unit : std::u16string(u"\"a, b\",Stra\u00dfe\r\n"))
        bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    ASSERT_EQ(0, Import(bytes));
    // The query answers in UTF-8, where "ß" is C3 9F. The literal is split because 9F followed by
    // "e" would be read as one hex escape.
    EXPECT_EQ((Rows{{"1", "1033", "1", "a, b"}, {"1", "1031", "1", "Stra\xc3\x9f" "e"}}), Terms());
    EXPECT_NE(std::string::npos, m_log.find("File importing is Unicode."));
}

namespace {

// Pauses after the first line, then goes on or stops.
class PausingImportMonitor : public RecordingMonitor {
public:
    // The first call sets the pause, the second leaves it standing and the third answers it. The
    // third call comes only if the paused engine keeps calling here, so a wait that did not pump
    // messages would hang the test.
    void PumpMessages() override
    {
        ++m_nPumps;
        if (m_nPumps == 1)
            m_pEngine->SetState(IMPORT_STATE_PAUSE);
        else if (m_nPumps == 3)
            m_pEngine->SetState(m_nAnswerState);
    }
    CWzdImportObject* m_pEngine = nullptr;
    int m_nPumps = 0, m_nAnswerState = IMPORT_STATE_GO_ON;
};

} // namespace

TEST_F(ImportTest, PauseAndStopWithoutAWindow)
{
    m_settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US")};
    for (int answer : {IMPORT_STATE_GO_ON, IMPORT_STATE_STOP}) {
        SwitchToFreshTermBase();
        WriteFile(m_file, "one\r\ntwo\r\nthree\r\n");
        m_settings.m_strPath = m_file.c_str();
        PausingImportMonitor monitor;
        monitor.m_nAnswerState = answer;
        CWzdImportObject engine(&Db(), &monitor, m_settings);
        monitor.m_pEngine = &engine;
        // A stopped import returns 0 just as a finished one does; the log and the rows tell them
        // apart.
        EXPECT_EQ(0, engine.Run());
        const std::string log = static_cast<LPCSTR>(engine.GetLog());
        EXPECT_NE(std::string::npos, log.find("Paused: "));
        if (answer == IMPORT_STATE_GO_ON) {
            EXPECT_NE(std::string::npos, log.find("UnPaused: "));
            EXPECT_NE(std::string::npos, log.find("Imported Successfully Completed: "));
            EXPECT_EQ(3u, Terms().size());
        } else {
            // What was read before the stop is kept.
            EXPECT_EQ(1u, Terms().size());
            // One concept was stored before the stop, so the number after it must be saved as
            // well; a stale 1 would be given out twice.
            EXPECT_EQ("2", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
        }
    }
}

namespace {

// Stops the import at its first look at the state word.
class StoppingImportMonitor : public RecordingMonitor {
public:
    void PumpMessages() override { m_pEngine->SetState(IMPORT_STATE_STOP); }
    CWzdImportObject* m_pEngine = nullptr;
};

} // namespace

TEST_F(ImportTest, ImportStoppedByTheUserIsNotLoggedAsCompleted)
{
    struct Case {
        int format;
        const char* file;
    };
    const Case cases[] = {
        {IMPORT_FORMAT_TEXT, "one\r\ntwo\r\n"},
        {IMPORT_FORMAT_MULTITERM, "**\r\n<English>one\r\n**\r\n<English>two\r\n**\r\n"},
        {IMPORT_FORMAT_ZTX, "<?xml version = \"1.0\"?>\r\n<termbase>\r\n<concept id =\"1\">\r\n<lang id=\"1033\">\r\n"
                            "<entry id=\"1\">\r\n<term>one</term>\r\n</entry>\r\n</lang>\r\n</concept>\r\n"
                            "<concept id =\"2\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>two</term>\r\n"
                            "</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n"},
    };
    for (const Case& c : cases) {
        SwitchToFreshTermBase();
        WriteFile(m_file, c.file);
        CImportSettings settings = m_settings;
        settings.m_nFormat = c.format;
        settings.m_strPath = m_file.c_str();
        // The columns serve the text case and the language map below serves the MultiTerm case;
        // setting both lets one loop run the three formats.
        settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US")};
        settings.m_Languages = {{"English", 1033}};
        StoppingImportMonitor monitor;
        CWzdImportObject engine(&Db(), &monitor, settings);
        monitor.m_pEngine = &engine;
        EXPECT_EQ(0, engine.Run()) << c.format;
        const std::string log = static_cast<LPCSTR>(engine.GetLog());
        EXPECT_EQ(std::string::npos, log.find("Successfully Completed")) << c.format << log;
        EXPECT_TRUE(log.ends_with("USER BREAKED - IMPORT ABORTED")) << c.format << log;
    }
}

TEST_F(ImportTest, MissingFileIsAnInternalError)
{
    m_settings.m_strPath = FreshPath("missing.txt").c_str();
    CWzdImportObject engine(&Db(), &m_monitor, m_settings);
    EXPECT_EQ(-1, engine.Run());
    EXPECT_EQ(std::vector<std::string>{"Can't Open File."}, m_messages.m_texts);
}

// ---- MultiTerm text -----------------------------------------------------

class MultiTermImportTest : public ImportTest {
protected:
    // The names in angle brackets in a file are matched with these settings: "English" and
    // "German" begin a term of that language, "Note" fills a text field of the term before it.
    void SetUp() override
    {
        ImportTest::SetUp();
        m_settings.m_nFormat = IMPORT_FORMAT_MULTITERM;
        m_settings.m_Languages = {{"English", 1033}, {"German", 1031}};
        CMultiTermField note;
        note.m_strName = "Note";
        note.m_nType = MULTITERM_FIELD_TEXT;
        m_settings.m_Fields = {note};
    }
};

TEST_F(MultiTermImportTest, AlternatingLanguagesStayInOneConcept)
{
    // Two concepts, split by "**". A change of language does not begin a new concept: "tribunal"
    // after the German lines becomes English place 2 of concept 1, and "Hinweis" goes to
    // "Gericht", the term line just before it.
    ASSERT_EQ(0, Import("**\r\n<English>court\r\n<German>Gericht\r\n<Note>Hinweis\r\n<English>tribunal\r\n"
                        "**\r\n<English>judge\r\n**\r\n"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}, {"1", "1033", "2", "tribunal"}, {"1", "1031", "1", "Gericht"},
                    {"2", "1033", "1", "judge"}}),
              Terms());
    EXPECT_EQ((Rows{{"1", "1031", "1", "Hinweis"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, TextValue FROM GDTextValues"));
    EXPECT_EQ("3", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
    EXPECT_EQ(std::string::npos, m_log.find("not imported"));
}

TEST_F(MultiTermImportTest, LinesBeforeTheFirstSeparatorFormAnEntry)
{
    // The first entry has no "**" before it and the last has none after it, yet both are stored.
    // "orphan" comes before any term of its entry and has nothing to belong to, so just "its note"
    // is found.
    ASSERT_EQ(0, Import("<Note>orphan\r\n<English>first\r\n<Note>its note\r\n**\r\n<English>second\r\n"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "first"}, {"2", "1033", "1", "second"}}), Terms());
    EXPECT_EQ((Rows{{"1", "its note"}}), Query(Db(), "SELECT ConceptID, TextValue FROM GDTextValues"));
}

TEST_F(MultiTermImportTest, AnalysisCollectsNamesButNotSystemFields)
{
    WriteFile(m_file, "**\r\n<Entry Number>1\r\n<Creation Date>x\r\n<English>a\r\n<Note>n\r\n<German>b\r\n<English>c\r\n");
    m_settings.m_strPath = m_file.c_str();
    CWzdImportObject engine(&Db(), &m_monitor, m_settings);
    // Mode 1 reads the file to collect names in m_FieldNames, in the order of first appearance.
    // "English" occurs twice and is listed once; "Entry Number" and "Creation Date" are left out.
    engine.SetMode(1);
    ASSERT_EQ(0, engine.Run());
    ASSERT_EQ(3u, engine.m_FieldNames.size());
    EXPECT_EQ(0, engine.m_FieldNames[0].Compare(u"English"));
    EXPECT_EQ(0, engine.m_FieldNames[1].Compare(u"Note"));
    EXPECT_EQ(0, engine.m_FieldNames[2].Compare(u"German"));
}

TEST_F(MultiTermImportTest, FieldWithoutRecordAbortsBeforeWriting)
{
    // With this flag off the import gives up before the first term is written, though the file
    // itself is well formed.
    m_settings.m_Fields[0].m_bHasRecord = false;
    EXPECT_EQ(-1, Import("**\r\n<English>court\r\n"));
    EXPECT_NE(std::string::npos, m_log.find("Error Fields Not Created Aborting Import..."));
    EXPECT_TRUE(Terms().empty());
}

// ---- ZTX --------------------------------------------------------------------

class ZtxImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        m_settings.m_nFormat = IMPORT_FORMAT_ZTX;
    }
};

namespace {

const char kHead[] = "<?xml version = \"1.0\"?>\r\n<termbase>\r\n<configuration>\r\n<fields>\r\n"
                     "<field name =\"Note\" type = \"0\" length = \"250\" allowmultiple = \"0\">\r\n"
                     "<attributelist></attributelist>\r\n</field>\r\n</fields>\r\n</configuration>\r\n";

} // namespace

TEST_F(ZtxImportTest, DamagedOrHostileFilesFailWithNothingWritten)
{
    // In the third case the entities grow tenfold at each step, from 10 characters for a to
    // 10,000,000 for g, out of a short text. The last case passes its length of 11 because its
    // first byte is zero and a plain literal would end there.
    const std::string cases[] = {
        // Cut off in the middle of a concept.
        std::string(kHead) + "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>court</term>\r\n",
        // Not well-formed inside a term.
        std::string(kHead) + "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>a & b</term>\r\n"
                             "</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n",
        // An entity bomb.
        "<?xml version=\"1.0\"?><!DOCTYPE termbase [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]><termbase><configuration><fields>"
        "<field name=\"Note\" type=\"0\" length=\"5\" allowmultiple=\"0\"></field></fields></configuration>"
        "<concept id=\"1\"><lang id=\"1033\"><entry id=\"1\"><term>&g;</term></entry></lang></concept></termbase>",
        // An external entity.
        "<?xml version=\"1.0\"?><!DOCTYPE termbase [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><termbase>"
        "<concept id=\"1\"><lang id=\"1033\"><entry id=\"1\"><term>&x;</term></entry></lang></concept></termbase>",
        // Binary noise.
        std::string("\x00\x01\xff\xfe<<<>>>\x80", 11),
    };
    for (const std::string& bytes : cases) {
        SwitchToFreshTermBase();
        // The recorder keeps its texts from case to case, and each case expects exactly one.
        m_messages.m_texts.clear();
        EXPECT_EQ(-1, Import(bytes));
        EXPECT_EQ(std::vector<std::string>{"Error importing ZTX"}, m_messages.m_texts);
        EXPECT_TRUE(Terms().empty());
        // In the first two cases the field definition comes before the fault, so this shows that
        // definitions already read do not stay either.
        EXPECT_TRUE(Query(Db(), "SELECT * FROM GDFields").empty());
        EXPECT_EQ("1", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
        EXPECT_NE(std::string::npos, m_log.find("INTERNAL ERROR OCCURED - IMPORT ABORTED"));
    }
}

TEST_F(ZtxImportTest, FieldValueOutsideAnyConceptIsAnError)
{
    EXPECT_EQ(-1, Import(std::string(kHead) + "<fieldvalue name = \"Note\" type = \"0\" value = \"lost\">\r\n"
                                              "</fieldvalue>\r\n</termbase>\r\n"));
    EXPECT_NE(std::string::npos, m_log.find("A field value comes before any term of its concept (line 10)"));
    EXPECT_TRUE(Query(Db(), "SELECT * FROM GDFields").empty());
}

// A concept exported with the term of a language unmarked starts with that
// language's values; they belong to the concept, whose first term comes later.
TEST_F(ZtxImportTest, FieldValuesBeforeTheConceptsFirstTermBelongToIt)
{
    EXPECT_EQ(0, Import(std::string(kHead) +
                        "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term></term>\r\n"
                        "<fieldvalue name = \"Note\" type = \"0\" value = \"kept\">\r\n</fieldvalue>\r\n</entry>\r\n"
                        "</lang>\r\n<lang id=\"1031\">\r\n<entry id=\"1\">\r\n<term>Gericht</term>\r\n</entry>\r\n"
                        "</lang>\r\n</concept>\r\n"
                        // A concept without any term has nothing to hang its value on.
                        "<concept id =\"2\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term></term>\r\n"
                        "<fieldvalue name = \"Note\" type = \"0\" value = \"dropped\">\r\n</fieldvalue>\r\n"
                        "</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n"))
        << m_log;
    EXPECT_EQ((Rows{{"1", "1031", "1", "Gericht"}}), Query(Db(), "SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain"));
    // The value keeps its own language and place, 1033 and 1, although the concept has no English
    // term row. The German term is enough to keep the concept and the value with it.
    EXPECT_EQ((Rows{{"1", "1033", "1", "kept"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, TextValue FROM GDTextValues"));
    // Concept 2 stored nothing and so used up no number: the next one is 2, not 3.
    EXPECT_EQ("2", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
}

// The import reads a file once when its fields are defined before its
// concepts; fields defined after a concept must still reach that concept.
TEST_F(ZtxImportTest, FieldsDefinedAfterAConceptStillTakeItsValues)
{
    // The fields block stands between the two concepts. When "late" and "law" are met, their
    // fields are not defined yet, so a single pass in file order would have nowhere to put them.
    ASSERT_EQ(0, Import("<?xml version = \"1.0\"?>\r\n<termbase>\r\n"
                        "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>court</term>\r\n"
                        "<fieldvalue name = \"Note\" type = \"0\" value = \"late\">\r\n</fieldvalue>\r\n"
                        "<fieldvalue name = \"Dom\" type = \"1\" value = \"law\">\r\n</fieldvalue>\r\n"
                        "</entry>\r\n</lang>\r\n</concept>\r\n<configuration>\r\n<fields>\r\n"
                        "<field name =\"Note\" type = \"0\" length = \"250\" allowmultiple = \"0\">\r\n"
                        "<attributelist></attributelist>\r\n</field>\r\n"
                        "<field name =\"Dom\" type = \"1\" length = \"50\">\r\n"
                        "<attributelist><value id=\"1\">law</value>\r\n</attributelist>\r\n</field>\r\n"
                        "</fields>\r\n</configuration>\r\n"
                        "<concept id =\"2\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>judge</term>\r\n"
                        "</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n"))
        << m_log;
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}, {"2", "1033", "1", "judge"}}), Terms());
    EXPECT_EQ((Rows{{"1", "Note"}, {"2", "Dom"}}), Query(Db(), "SELECT FieldID, FieldName FROM GDFields ORDER BY FieldID"));
    EXPECT_EQ((Rows{{"1", "1", "late"}}), Query(Db(), "SELECT ConceptID, FieldID, TextValue FROM GDTextValues"));
    EXPECT_EQ((Rows{{"1", "2", "1"}}), Query(Db(), "SELECT ConceptID, FieldID, ValueID FROM GDAttributeValues"));
    EXPECT_EQ("3", Query(Db(), "SELECT NextConceptID FROM GDSettings")[0][0]);
}

// A term keeps the first value of a field; each term of each concept is
// judged on its own, whatever number the run's first concept gets.
TEST_F(ZtxImportTest, ASecondValueOfAFieldOnATermKeepsTheFirst)
{
    // Starting at 5 makes the stored numbers, 5 and 6, differ from the ids 1 and 2 in the file, so
    // mixing them up would show.
    Exec("UPDATE GDSettings SET NextConceptID = 5");
    // Builds one entry with its term and one Note element per text. kHead defines Note with
    // allowmultiple 0, so a term has no room for a second note.
    const auto entry = [](const char* id, const char* term, std::initializer_list<const char*> notes) {
        std::string xml = std::string("<entry id=\"") + id + "\">\r\n<term>" + term + "</term>\r\n";
        for (const char* note : notes)
            xml += std::string("<fieldvalue name = \"Note\" type = \"0\" value = \"") + note + "\">\r\n</fieldvalue>\r\n";
        return xml + "</entry>\r\n";
    };
    ASSERT_EQ(0, Import(std::string(kHead) + "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n" +
                        entry("1", "court", {"first", "second"}) + entry("2", "tribunal", {"other", "again"}) +
                        "</lang>\r\n<lang id=\"1031\">\r\n" + entry("1", "Gericht", {"de", "de2"}) +
                        "</lang>\r\n</concept>\r\n<concept id =\"2\">\r\n<lang id=\"1033\">\r\n" +
                        entry("1", "judge", {"third", "fourth"}) + "</lang>\r\n</concept>\r\n</termbase>\r\n"))
        << m_log;
    // Four terms with two notes each leave four rows. "other" and "de" are there because the check
    // is made per concept, language and place: a note already on "court" does not count against
    // them. Sorting by rowid lists the rows as they were inserted.
    EXPECT_EQ((Rows{{"5", "1033", "1", "first"}, {"5", "1033", "2", "other"}, {"5", "1031", "1", "de"},
                    {"6", "1033", "1", "third"}}),
              Query(Db(), "SELECT ConceptID, LCID, LangIndex, TextValue FROM GDTextValues ORDER BY rowid"));
}

TEST_F(ZtxImportTest, UnstorableNextConceptIDIsAnError)
{
    // This is the largest signed 32-bit number. The concept itself could take it, but the number
    // after it, 2147483648, does not fit, and the term is then not kept either.
    Exec("UPDATE GDSettings SET NextConceptID = 2147483647");
    EXPECT_EQ(-1, Import(std::string(kHead) + "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n"
                                              "<term>court</term>\r\n</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n"));
    EXPECT_NE(std::string::npos, m_log.find("The next concept number could not be stored."));
    EXPECT_TRUE(Terms().empty());
}

TEST_F(ZtxImportTest, EntriesWithoutTermsAndUnknownValuesWriteNothing)
{
    // Ids in the file are not kept: concept 9 becomes 1, and value 7 becomes 1 within its field.
    // "undeclared" is not in the list of Dom and is dropped without an error, and the entry with
    // id -1 and an empty term adds no row.
    ASSERT_EQ(0, Import("<?xml version = \"1.0\"?>\r\n<termbase>\r\n<configuration>\r\n<fields>\r\n"
                        "<field name =\"Kind\" type = \"1\" length = \"-1\" allowmultiple = \"1\">\r\n"
                        "<attributelist><value id=\"1\">a</value>\r\n</attributelist>\r\n</field>\r\n"
                        "<field name =\"Dom\" type = \"1\" length = \"50\">\r\n"
                        "<attributelist><value id=\"7\">x &amp; y</value>\r\n</attributelist>\r\n</field>\r\n"
                        "</fields>\r\n</configuration>\r\n"
                        "<concept id =\"9\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>court</term>\r\n"
                        "<fieldvalue name = \"Dom\" type = \"1\" value = \"undeclared\">\r\n</fieldvalue>\r\n"
                        "<fieldvalue name = \"Dom\" type = \"1\" value = \"x &amp; y\">\r\n</fieldvalue>\r\n"
                        "</entry>\r\n</lang>\r\n<lang id=\"1031\">\r\n<entry id=\"-1\">\r\n<term></term>\r\n"
                        "</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n"));
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}}), Terms());
    // Length -1 is kept as it stands; no allowmultiple attribute: several values allowed.
    EXPECT_EQ((Rows{{"1", "Kind", "1", "-1", "1"}, {"2", "Dom", "1", "50", "1"}}),
              Query(Db(), "SELECT FieldID, FieldName, FieldType, FieldLength, AllowMultiple FROM GDFields"));
    EXPECT_EQ((Rows{{"1", "1", "a"}, {"2", "1", "x &amp; y"}}),
              Query(Db(), "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes ORDER BY FieldID"));
    EXPECT_EQ((Rows{{"1", "2", "1"}}), Query(Db(), "SELECT ConceptID, FieldID, ValueID FROM GDAttributeValues"));
}

TEST_F(ZtxImportTest, ARowTheDatabaseRefusesIsReportedAndTheRestImported)
{
    // Two entries with the same place in one language: the second term
    // cannot be stored under the same key.
    ASSERT_EQ(0, Import(std::string(kHead) +
                        "<concept id =\"1\">\r\n<lang id=\"1033\">\r\n"
                        "<entry id=\"1\">\r\n<term>court</term>\r\n</entry>\r\n"
                        "<entry id=\"1\">\r\n<term>tribunal</term>\r\n</entry>\r\n"
                        "</lang>\r\n</concept>\r\n"
                        "<concept id =\"2\">\r\n<lang id=\"1033\">\r\n<entry id=\"1\">\r\n<term>judge</term>\r\n"
                        "</entry>\r\n</lang>\r\n</concept>\r\n</termbase>\r\n"));
    // The place comes from the entry id, so "tribunal" collides with "court" at place 1 of concept
    // 1. Just that row is left out; concept 2 is imported as usual.
    EXPECT_EQ((Rows{{"1", "1033", "1", "court"}, {"2", "1033", "1", "judge"}}), Terms());
    // kHead has nine lines and "tribunal" stands on the seventh line after them, which gives 16. A
    // refused row is logged but does not fail the import, so the success line still follows.
    EXPECT_NE(std::string::npos, m_log.find("Line 16 not imported: "));
    EXPECT_NE(std::string::npos, m_log.find("Imported Successfully Completed: "));
}
