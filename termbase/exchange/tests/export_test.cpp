/*
 * Runs the termbase export on a sample database and compares the files it writes, often byte for
 * byte, with expected texts in ZTX, MultiTerm and tab-delimited form. A test fills the database,
 * sets up an engine by hand or with MakeExport, runs it, then reads the output file and the log.
 * Run does the export in one call, while Start and Join split it, so that a monitor or the test
 * itself can pause, resume or stop the worker in between. The closing tests check how terms are
 * counted and named when a code page cannot hold their letters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tbx_fixture.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/tbfilters.h"
#include "termbase/tblanguages.h"

using namespace tbx_test;

namespace {

std::string Text(const CString& text)
{
    return std::string(static_cast<LPCSTR>(text), text.GetLength());
}

// Every line end of a golden text as the file holds it.
std::string Crlf(const std::string& text)
{
    // Each line feed gets a carriage return in front of it. The input must hold bare line feeds,
    // as one that already had both would come out with two carriage returns.
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// MakeExport returns an engine that is set up but not yet started, and the caller owns it. Field 0
// stands for the term itself, 1 and 2 for the sample's Domain and Note. Runs within one test share
// m_out, so a later run must replace what an earlier one left.
class ExportTest : public ExchangeTest {
protected:
    // English and German with the term and both fields marked.
    std::unique_ptr<CWzdExportObject> MakeExport(int format, IExchangeMonitor* pMonitor = nullptr)
    {
        auto engine = std::make_unique<CWzdExportObject>(&Db(), pMonitor);
        engine->SetFormat(format);
        engine->SetPath(m_out.c_str());
        for (long lcid : {1033L, 1031L}) {
            engine->AddLanguage(lcid);
            for (long field : {0L, 1L, 2L})
                engine->SelectField(lcid, field);
        }
        return engine;
    }

    std::string m_out = FreshPath("export.out");
};

// The bold tag around "court" stays markup, while the ampersands in "R&D" and "a & b" are escaped.
// A concept without a German term still gets a German block, with entry id -1 and an empty term,
// but a field without a value gets no fieldvalue element.
const char kGoldenZtx[] = "<?xml version = \"1.0\"?>\n"
                          "<termbase>\n"
                          "<configuration>\n"
                          "<fields>\n"
                          "<field name =\"Domain\" type = \"1\" length = \"50\" allowmultiple = \"1\">\n"
                          "<attributelist><value id=\"1\">Law</value>\n"
                          "<value id=\"2\">R&amp;D</value>\n"
                          "</attributelist>\n"
                          "</field>\n"
                          "<field name =\"Note\" type = \"0\" length = \"250\" allowmultiple = \"0\">\n"
                          "<attributelist></attributelist>\n"
                          "</field>\n"
                          "</fields>\n"
                          "</configuration>\n"
                          "<concept id =\"1\">\n"
                          "<lang id=\"1033\">\n"
                          "<entry id=\"1\">\n"
                          "<term><B>court</B></term>\n"
                          "<fieldvalue name = \"Domain\" type = \"1\" value = \"Law\">\n"
                          "</fieldvalue>\n"
                          "<fieldvalue name = \"Note\" type = \"0\" value = \"a &amp; b\">\n"
                          "</fieldvalue>\n"
                          "</entry>\n"
                          "</lang>\n"
                          "<lang id=\"1031\">\n"
                          "<entry id=\"1\">\n"
                          "<term>Gericht</term>\n"
                          "</entry>\n"
                          "</lang>\n"
                          "</concept>\n"
                          "<concept id =\"2\">\n"
                          "<lang id=\"1033\">\n"
                          "<entry id=\"1\">\n"
                          "<term>tribunal</term>\n"
                          "</entry>\n"
                          "</lang>\n"
                          "<lang id=\"1031\">\n"
                          "<entry id=\"-1\">\n"
                          "<term></term>\n"
                          "</entry>\n"
                          "</lang>\n"
                          "</concept>\n"
                          "</termbase>\n";

} // namespace

TEST_F(ExportTest, ZtxGoldenBytes)
{
    FillSample();
    auto engine = MakeExport(EXPORT_ZTX);
    ASSERT_EQ(EXPORT_DONE, engine->Run());
    EXPECT_EQ(Crlf(kGoldenZtx), ReadFile(m_out));
    EXPECT_NE(std::string::npos, Text(engine->GetLog()).find("Exporting Successfully Completed: "));
}

// Unlike in ZTX, tags are gone and ampersands are plain. Concept 2 lacks a German term, yet its
// German line is written with nothing after the name.
TEST_F(ExportTest, MultiTermGoldenBytes)
{
    FillSample();
    auto engine = MakeExport(EXPORT_MULTITERM);
    ASSERT_EQ(EXPORT_DONE, engine->Run());
    const std::string english = static_cast<LPCSTR>(GetShortLanguageName(1033));
    const std::string german = static_cast<LPCSTR>(GetShortLanguageName(1031));
    const std::string golden = "**\n"
                               "<Creation Date>07.03.2002 - 09:05:00\n"
                               "<Created By>anna\n"
                               "<Change Date>07.03.2002 - 09:05:00\n"
                               "<Changed By>anna\n"
                               "<Entry Number>1\n"
                               "<" + english + ">court\n"
                               "<Domain>Law\n"
                               "<Note>a & b\n"
                               "<" + german + ">Gericht\n"
                               "**\n"
                               "<Creation Date>07.03.2002 - 09:05:00\n"
                               "<Created By>anna\n"
                               "<Change Date>07.03.2002 - 09:05:00\n"
                               "<Changed By>anna\n"
                               "<Entry Number>2\n"
                               "<" + english + ">tribunal\n"
                               "<" + german + ">\n"
                               "**\n";
    EXPECT_EQ(Crlf(golden), ReadFile(m_out));
}

TEST_F(ExportTest, TabGoldenBytesWithAndWithoutNames)
{
    FillSample();
    auto engine = MakeExport(EXPORT_TAB);
    ASSERT_EQ(EXPORT_DONE, engine->Run());
    // Each cell is followed by a tab, the last one too. Concept 1 gives four cells: term, Law, the
    // note and Gericht. Concept 2 gives two: "tribunal" and an empty one for the missing German
    // term, while its absent Domain and Note take no place at all. A blank line closes the file.
    EXPECT_EQ("<B>court</B>\tLaw\ta &amp; b\tGericht\t\r\ntribunal\t\t\r\n\r\n", ReadFile(m_out));

    engine = MakeExport(EXPORT_TAB);
    engine->SetFieldNames(TRUE);
    ASSERT_EQ(EXPORT_DONE, engine->Run());
    const std::string english = static_cast<LPCSTR>(GetShortLanguageName(1033));
    const std::string german = static_cast<LPCSTR>(GetShortLanguageName(1031));
    EXPECT_EQ(english + ": <B>court</B>\tDomain: Law\tNote: a &amp; b\t" + german + ": Gericht\t\r\n" + english +
                  ": tribunal\t" + german + ": \t\r\n\r\n",
              ReadFile(m_out));
}

TEST_F(ExportTest, EmptyExportsHaveExactBytes)
{
    // No concept has a term in the chosen language.
    FillSample();
    // Finding nothing to export still counts as done. The tab format leaves its closing line end,
    // the others yield no bytes, not even an XML declaration.
    for (int format : {EXPORT_ZTX, EXPORT_MULTITERM, EXPORT_TAB, EXPORT_DXLT}) {
        CWzdExportObject engine(&Db(), nullptr);
        engine.SetFormat(format);
        engine.SetPath(m_out.c_str());
        engine.AddLanguage(1036);
        engine.SelectField(1036, 0);
        ASSERT_EQ(EXPORT_DONE, engine.Run());
        EXPECT_EQ(format == EXPORT_TAB ? "\r\n" : "", ReadFile(m_out)) << format;
    }
}

TEST_F(ExportTest, MultiTermDropsTagsButKeepsLiteralTagText)
{
    // The stored "&lt;B&gt;" is text the user typed: it must survive, while
    // the real bold tags go.
    AddTerm(1, 1033, 1, "<B>x</B> &lt;B&gt; y &amp; z");
    // Tags have to be removed before entities are decoded. In the other order "&lt;B&gt;" would
    // first turn into "<B>" and then be dropped as a tag, and the typed text would be lost.
    CWzdExportObject engine(&Db(), nullptr);
    engine.SetFormat(EXPORT_MULTITERM);
    engine.SetPath(m_out.c_str());
    engine.AddLanguage(1033);
    engine.SelectField(1033, 0);
    ASSERT_EQ(EXPORT_DONE, engine.Run());
    const std::string english = static_cast<LPCSTR>(GetShortLanguageName(1033));
    EXPECT_NE(std::string::npos, ReadFile(m_out).find("<" + english + ">x <B> y & z\r\n"));
}

TEST_F(ExportTest, FileThatCannotBeWrittenIsAnInternalError)
{
    FillSample();
    CWzdExportObject engine(&Db(), nullptr);
    engine.SetFormat(EXPORT_ZTX);
    engine.SetPath((m_out + ".missing/out.ztx").c_str());
    engine.AddLanguage(1033);
    engine.SelectField(1033, 0);
    // Start succeeds all the same: the failure belongs to the run and comes back from Join.
    ASSERT_TRUE(engine.Start());
    EXPECT_EQ(EXPORT_ERROR, engine.Join());
    const std::string log = Text(engine.GetLog());
    // The abort text is 39 characters long and must be the very end of the log. With a shorter log
    // the subtraction would wrap and substr would throw, which also fails the test.
    EXPECT_EQ("INTERNAL ERROR OCCURED - EXPORT ABORTED", log.substr(log.size() - 39));
}

namespace {

// Pauses the run at the first concept, then answers as told.
class PausingMonitor : public RecordingMonitor {
public:
    void SetProgressPos(long pos) override
    {
        RecordingMonitor::SetProgressPos(pos);
        if (pos == 1 && m_pEngine != nullptr)
            m_pEngine->SetState(EXPORT_STATE_PAUSE);
    }
    // Set after the engine exists, because the engine takes the monitor in its constructor, and
    // before Start, or the first concept could pass without a pause.
    CWzdExportObject* m_pEngine = nullptr;
};

} // namespace

TEST_F(ExportTest, PauseWaitsOnTheWorkerUntilGoOnOrStop)
{
    FillSample();
    for (int answer : {EXPORT_STATE_GO_ON, EXPORT_STATE_STOP}) {
        // Declared before the engine so that it is destroyed after it: a running worker may still
        // call the monitor.
        PausingMonitor monitor;
        auto engine = MakeExport(EXPORT_ZTX, &monitor);
        monitor.m_pEngine = engine.get();
        ASSERT_TRUE(engine->Start());
        // The worker waits in the pause until it is answered.
        for (int i = 0; i < 500 && Text(engine->GetLog()).find("Paused: ") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The loop above gives the worker up to 500 times 2 ms, one second, to log its pause. The
        // extra 20 ms check that the pause holds while no answer comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(EXPORT_STATE_PAUSE, engine->GetState());
        engine->SetState(answer);
        const int result = engine->Join();
        const std::string log = Text(engine->GetLog());
        if (answer == EXPORT_STATE_GO_ON) {
            EXPECT_EQ(EXPORT_DONE, result);
            EXPECT_NE(std::string::npos, log.find("UnPaused: "));
            EXPECT_EQ(Crlf(kGoldenZtx), ReadFile(m_out));
        } else {
            EXPECT_EQ(EXPORT_STOPPED, result);
            EXPECT_EQ("USER BREAKED - EXPORT ABORTED", log.substr(log.size() - 29));
        }
    }
}

TEST_F(ExportTest, DestroyingARunningExportJoinsTheWorker)
{
    FillSample();
    PausingMonitor monitor;
    {
        auto engine = MakeExport(EXPORT_ZTX, &monitor);
        monitor.m_pEngine = engine.get();
        ASSERT_TRUE(engine->Start());
        // Left in its pause: the destructor must stop and join it.
    }
    // Reaching this point is the check: a destructor that waited forever for the paused worker
    // would not get here.
    SUCCEED();
}

TEST_F(ExportTest, FilterExportsItsConceptsEvenWithoutTerms)
{
    FillSample();
    CFilterObj filter;
    filter.m_strFilterName = "only two";
    auto condition = std::make_unique<CFilterConditionObj>();
    condition->m_nFilterID = 1;
    // Field 0 is the term, so the condition asks for an English term equal to "tribunal", which is
    // concept 2.
    condition->m_nFieldID = 0;
    condition->m_nLCID = 1033;
    condition->m_nOperatorID = FILTER_OP_EQUALS;
    condition->m_strValue = CUString("tribunal");
    filter.m_Conditions.push_back(std::move(condition));
    filter.m_pDatabase = &Db();
    auto engine = MakeExport(EXPORT_TAB);
    // The engine gets the address of the filter, which therefore has to outlive the run.
    engine->SetFilter(&filter);
    ASSERT_EQ(EXPORT_DONE, engine->Run());
    EXPECT_EQ("tribunal\t\t\r\n\r\n", ReadFile(m_out));
    EXPECT_NE(std::string::npos, Text(engine->GetLog()).find("Filter Selected: only two"));
}

TEST_F(ExportTest, AFileThatCannotBeCreatedStopsTheRunWithTheFileError)
{
    FillSample();
    m_out = FreshPath("no-such-folder") + "/export.out";
    auto engine = MakeExport(EXPORT_ZTX);
    EXPECT_EQ(EXPORT_ERROR, engine->Run());
    EXPECT_EQ(1u, m_messages.m_texts.size());
}

TEST_F(ExportTest, CodePageFormatsCountTheTermsThatLostLettersAndNameTheFirst)
{
    // German's code page has "ó" but neither the Greek letters nor "Ł" and
    // "ź"; the second concept loses nothing. The own XML keeps every letter.
    AddTerm(1, 1031, 1, "<B>Αλφάβητο</B> Łódź");
    AddTerm(2, 1031, 1, "Haus");
    const std::string german = static_cast<LPCSTR>(GetShortLanguageName(1031));
    const struct {
        int format;
        std::string written;
        int lost;
    } cases[] = {
        {EXPORT_TAB, "<B>????????" "</B> ?\xF3" "d?\t\r\nHaus\t\r\n", 1},
        {EXPORT_MULTITERM, "<" + german + ">???????? ?\xF3" "d?\r\n", 1},
        {EXPORT_ZTX, "<term><B>Αλφάβητο</B> Łódź</term>", 0},
    };
    for (const auto& c : cases) {
        CWzdExportObject engine(&Db(), nullptr);
        engine.SetFormat(c.format);
        engine.SetPath(m_out.c_str());
        engine.AddLanguage(1031);
        engine.SelectField(1031, 0);
        ASSERT_EQ(EXPORT_DONE, engine.Run());
        EXPECT_NE(std::string::npos, ReadFile(m_out).find(c.written)) << c.format;
        // Ten letters are lost, but within one term, so the count is 1: it counts terms, not
        // letters.
        EXPECT_EQ(c.lost, engine.GetLostLetterTerms()) << c.format;
        const std::string log = Text(engine.GetLog());
        if (c.lost == 0) {
            EXPECT_NE(std::string::npos, log.find("Exporting Successfully Completed: ")) << log;
            continue;
        }
        EXPECT_TRUE(CUString(u"Αλφάβητο Łódź") == engine.GetFirstLostLetterTerm()) << c.format;
        EXPECT_EQ(std::string::npos, log.find("Successfully")) << log;
        EXPECT_NE(std::string::npos, log.find("Exporting completed: ")) << log;
        EXPECT_NE(std::string::npos, log.find("1 term lost letters that its code page lacks")) << log;
    }
}

TEST_F(ExportTest, AFieldValueThatLostLettersCountsItsTerm)
{
    AddTerm(1, 1031, 1, "Łódź");
    AddTerm(2, 1031, 1, "Haus");
    // FillSample is not used here, so the Note field is created by hand, with the number 2 that
    // SelectField names below.
    Exec("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (2, 'Note', 0, 250, 0)");
    Exec("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, TextFormat, IndexString) "
         "VALUES (2, 1031, 1, 2, 'Ωμέγα', '1', 'ωμεγα')");
    for (int format : {EXPORT_TAB, EXPORT_MULTITERM}) {
        CWzdExportObject engine(&Db(), nullptr);
        engine.SetFormat(format);
        engine.SetPath(m_out.c_str());
        engine.AddLanguage(1031);
        engine.SelectField(1031, 0);
        engine.SelectField(1031, 2);
        ASSERT_EQ(EXPORT_DONE, engine.Run());
        // "Łódź" loses letters in the term itself, "Haus" through its Greek note, which makes 2.
        // The one named is the term of concept 1.
        EXPECT_EQ(2, engine.GetLostLetterTerms()) << format;
        EXPECT_TRUE(CUString(u"Łódź") == engine.GetFirstLostLetterTerm()) << format;
        EXPECT_NE(std::string::npos, Text(engine.GetLog()).find("2 terms lost letters that their code page lacks, the first"))
            << format;
    }
}
