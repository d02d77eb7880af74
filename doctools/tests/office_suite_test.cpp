// The conversions through the real office suite, run headless: a document
// to RTF and back keeps its text, and a workbook's texts go to XML and
// come back translated. Skipped where the suite is not installed. And a
// start of the suite that is given up, with a stand-in for it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "office/cls_doc2rtf.h"
#include "office/cls_office_xml.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

int Regsvr(const std::string& switches)
{
    const std::string command = "\"" K63_REGSVR "\" /s " + switches + " \"" K63OFFICEHOST_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The suite's scripting bridge, which the macro script uses.
bool BridgeInstalled()
{
    return std::system("/usr/bin/python3 -c 'import uno' >/dev/null 2>&1") == 0;
}

bool SuiteInstalled()
{
    return std::system("command -v soffice >/dev/null 2>&1") == 0 && BridgeInstalled();
}

// The office host registered under the Office class names for the test.
class OfficeHostTest : public testing::Test {
protected:
    void Register()
    {
        ASSERT_EQ(Regsvr(""), 0);
        CoInitialize(NULL);
        folder = TestFolder() + "/suite/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (!folder.empty()) {
            CoFreeUnusedLibraries();
            CoUninitialize();
            Regsvr("/u");
        }
    }
    std::string folder;
};

class OfficeSuiteTest : public OfficeHostTest {
protected:
    void SetUp() override
    {
        if (!SuiteInstalled())
            GTEST_SKIP() << "the office suite is not installed";
        Register();
    }
};

TEST_F(OfficeSuiteTest, ADocumentGoesToRtfAndBackWithItsText)
{
    WriteBytes(folder + "letter_doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0 Dear translator,\\par "
                                          "this text must survive.\\par}");
    Held<clsDOC2RTF> convert;
    convert->SetRTFFile(U(folder + "letter_doc.rtf"));
    ASSERT_EQ(convert->RTF2DOC(), 0);
    EXPECT_EQ(convert->DOCFile(), U(folder + "letter.doc"));
    ASSERT_TRUE(Exists(folder + "letter.doc"));

    Held<clsDOC2RTF> back;
    back->SetDOCFile(U(folder + "letter.doc"));
    back->SetRTFFile(U(folder + "again.rtf"));
    ASSERT_EQ(back->DOC2RTF(), 0);
    const std::string rtf = ReadBytes(folder + "again.rtf");
    EXPECT_EQ(rtf.compare(0, 5, "{\\rtf"), 0);
    EXPECT_NE(rtf.find("this text must survive."), std::string::npos);
}

TEST_F(OfficeSuiteTest, AWorkbooksTextsGoToXmlAndComeBackTranslated)
{
    WriteBytes(folder + "book.csv", "Name,Count\nApple,3\n");
    ASSERT_EQ(std::system(("cd \"" + folder + "\" && soffice --headless -env:UserInstallation=file://" + folder +
                           "profile --convert-to xls book.csv >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_TRUE(Exists(folder + "book.xls"));
    {
        Held<clsXLSUtil> book;
        book->Converter().SetDocumentFile(U(folder + "book.xls"));
        ASSERT_EQ(book->Converter().Export(), 0);
    }
    std::string xml = ReadBytes(folder + "book_xls.xml");
    ASSERT_NE(xml.find(">Apple<"), std::string::npos) << xml;
    xml.replace(xml.find(">Apple<"), 7, ">Apfel<");
    WriteBytes(folder + "book_xls.xml", xml);
    {
        Held<clsXLSUtil> book;
        book->Converter().SetXmlFile(U(folder + "book_xls.xml"));
        ASSERT_EQ(book->Converter().Import(), 0);
        ASSERT_EQ(book->Converter().Export(), 0);
    }
    EXPECT_NE(ReadBytes(folder + "book_xls.xml").find(">Apfel<"), std::string::npos);
}

// Environment variables set for a while and put back as they were.
class EnvironmentChange {
public:
    EnvironmentChange() = default;
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;
    ~EnvironmentChange()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// What the stand-in office recorded: its two processes and its pipes, and
// whether it had made all it makes.
struct StandInRecord {
    std::vector<pid_t> processes;
    std::vector<std::string> pipes;
    bool ready = false;
};

StandInRecord ReadStandInRecord(const std::string& path)
{
    StandInRecord record;
    for (const std::string& name : {path, path + ".part"}) {
        std::ifstream in(name);
        if (!in)
            continue;
        record.ready = name == path;
        std::string line;
        std::getline(in, line);
        std::istringstream ids(line);
        for (pid_t pid = 0; ids >> pid;)
            record.processes.push_back(pid);
        while (std::getline(in, line))
            if (!line.empty())
                record.pipes.push_back(line);
        break;
    }
    return record;
}

// A process ended but not yet reaped by its parent counts as ended.
bool Running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const size_t name = text.rfind(')');
    const char state = name != std::string::npos && name + 2 < text.size() ? text[name + 2] : 'X';
    return state != 'Z' && state != 'X';
}

// A start of the suite that is given up ends every process it started and
// removes what they made: no profile in TMPDIR, no pipe in /tmp; the
// conversion fails. The suite is the test's stand-in, whose program starts
// the office as a child that never takes its pipe.
class GivenUpOfficeStart : public OfficeHostTest {
protected:
    void SetUp() override
    {
        if (!BridgeInstalled())
            GTEST_SKIP() << "the office suite's scripting bridge is not installed";
        ASSERT_NO_FATAL_FAILURE(Register());
        const std::string programs = folder + "bin";
        std::filesystem::create_directories(programs);
        WriteBytes(programs + "/soffice", "#!/bin/sh\nexec /usr/bin/python3 \"" K63_STALLED_OFFICE "\" \"$@\"\n");
        ::chmod((programs + "/soffice").c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_environment.Set("PATH", programs + ":" + (path ? path : "/usr/bin:/bin"));
        WriteBytes(folder + "book.xls", "never opened");
    }
    void TearDown() override
    {
        // What a failed run left is ended and removed here.
        for (const StandInRecord& record : m_records) {
            for (pid_t pid : record.processes)
                if (Running(pid))
                    ::kill(pid, SIGKILL);
            for (const std::string& pipe : record.pipes)
                ::unlink(pipe.c_str());
        }
        OfficeHostTest::TearDown();
    }

    // A workbook's export whose start of the suite is given up after the
    // seconds given (0: the script's own wait), or once the stand-in's
    // program ends; checks that nothing of it is left.
    StandInRecord ExportGivenUp(int seconds, bool programEnds)
    {
        const std::string recordPath = folder + "office.record";
        const std::string tmp = folder + "tmp";
        std::filesystem::remove(recordPath);
        std::filesystem::remove(recordPath + ".part");
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
        StandInRecord record;
        {
            EnvironmentChange run;
            run.Set("TMPDIR", tmp);
            run.Set("K63_STALLED_OFFICE_READY", recordPath);
            if (seconds > 0)
                run.Set("K63_OFFICE_START_SECONDS", std::to_string(seconds));
            if (programEnds)
                run.Set("K63_STALLED_OFFICE_EXITS", "1");
            Held<clsXLSUtil> book;
            book->Converter().SetDocumentFile(U(folder + "book.xls"));
            EXPECT_NE(book->Converter().Export(), 0) << "the conversion did not fail";
            record = ReadStandInRecord(recordPath);
            m_records.push_back(record);
        }
        for (pid_t pid : record.processes)
            EXPECT_FALSE(Running(pid)) << "process " << pid << " of the office still runs";
        for (const std::string& pipe : record.pipes)
            EXPECT_FALSE(Exists(pipe)) << pipe;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp))
            ADD_FAILURE() << "left in TMPDIR: " << entry.path();
        return record;
    }

    EnvironmentChange m_environment;
    std::vector<StandInRecord> m_records;
};

TEST_F(GivenUpOfficeStart, AnOfficeThatNeverTakesItsPipeIsEndedWithAllItMade)
{
    // On a slow machine the stand-in may not have made all it makes within
    // the wait: the start is then tried with a longer one.
    bool ready = false;
    for (int seconds = 2; !ready && seconds <= 32 && !HasFailure(); seconds *= 2)
        ready = ExportGivenUp(seconds, false).ready;
    EXPECT_TRUE(ready) << "the stand-in office never made its pipes";
}

TEST_F(GivenUpOfficeStart, AProgramEndingBeforeItsOfficeTakesThePipeLeavesNothingEither)
{
    EXPECT_TRUE(ExportGivenUp(0, true).ready);
}

} // namespace
