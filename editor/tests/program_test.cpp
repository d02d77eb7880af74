// The editor program on a real display: started under Xvfb on the bundled
// sample, it paints its main window, saves a picture of it and ends; a
// document that another program holds is reported and not opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "afx/file.h"
#include "typing_paces.h"

namespace {

bool HaveXvfbRun()
{
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program on the document under Xvfb until it has painted; its
// message boxes are answered and printed to the log. The exit status. The
// bound leaves a loaded machine minutes: only a program that hangs meets it.
int RunProgram(const std::string& document, const std::string& shot, const std::string& log,
               const std::string& switches = "")
{
    // Under the address checker the display's keyboard library reads a
    // counted string without its terminator, which strict string checks
    // would report as the program's fault.
    const std::string command = "env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" K63SUBST_EXIT_AFTER_PAINT='" + shot +
                                "' timeout 300 bash '" K63_ON_DISPLAY "' '" K63SUBST_PROGRAM "' " + switches +
                                (document.empty() ? std::string() : " '" + document + "'") + " >'" + log + "' 2>&1";
    return std::system(command.c_str());
}

// A file of that name in the test's own folder.
std::string TestFile(const std::string& name)
{
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

// A copy of the sample in the test's folder: the sample itself is never
// held or changed by a test.
std::string CopyOfSample(const char* name)
{
    const std::string doc = TestFile(name);
    std::filesystem::copy_file(K63_SAMPLE_DOCUMENT, doc, std::filesystem::copy_options::overwrite_existing);
    return doc;
}

TEST(EditorProgram, StartsOnTheSampleShowsItsWindowAndEndsByItself)
{
    if (!HaveXvfbRun())
        GTEST_SKIP() << "Xvfb is not installed: the program's own window cannot be shown here";
    std::filesystem::create_directories(K63_SCREENSHOT_DIR);
    const std::string shot = std::string(K63_SCREENSHOT_DIR) + "/program_sample.png";
    std::filesystem::remove(shot);
    const std::string log = TestFile("program.log");
    ASSERT_EQ(RunProgram(CopyOfSample("sample.duv"), shot, log), 0) << ReadText(log);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    // Closing wrote the window's place, the pane layout and the settings
    // (in the test's own registry file) for the next start.
    const std::string settings = ReadText(std::getenv("K63_REGISTRY_FILE"));
    EXPECT_NE(settings.find("\"WindowPlacement\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"DocWndVert\""), std::string::npos);
    EXPECT_NE(settings.find("\"TMFuzMatchAccept\"=\"100.00\""), std::string::npos);
}

TEST(EditorProgram, ADocumentOpenInAnotherProgramIsReportedAndNotOpened)
{
    if (!HaveXvfbRun())
        GTEST_SKIP() << "Xvfb is not installed: the program's own window cannot be shown here";
    const std::string doc = CopyOfSample("held.duv");
    // This process holds the document as an editor that has it open does.
    CFile holder;
    ASSERT_TRUE(holder.Open(doc.c_str(), CFile::modeRead | CFile::shareExclusive));
    const std::string log = TestFile("second.log");
    RunProgram(doc, TestFile("second.png"), log);
    EXPECT_NE(ReadText(log).find("is open in another Zef Edit window or program"), std::string::npos)
        << ReadText(log);
    holder.Close();
}

int ExitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The drivers find the program's windows by name through xwininfo.
bool CanDriveTheProgram()
{
    return HaveXvfbRun() && std::system("command -v xwininfo >/dev/null 2>&1") == 0;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Runs a driver script on the program under Xvfb, its output into the log,
// within a bound; the driver's exit status.
// environment: more of it for the driver and the program, "NAME=value ...".
int Drive(const char* driver, const std::string& arguments, const std::string& log, int seconds = 300,
          const std::string& environment = "")
{
    const std::string command = "env QT_QPA_PLATFORM=xcb " + environment + " timeout " + std::to_string(seconds) +
                                " bash '" K63_ON_DISPLAY "' python3 " + Quoted(driver) + " " +
                                Quoted(K63SUBST_PROGRAM) + " " + arguments + " >" + Quoted(log) + " 2>&1";
    return ExitStatus(std::system(command.c_str()));
}

// Words of the sample's translation.
const char* const kSampleWords = "Kaffeemaschine";

// The text pdftotext finds in the file.
std::string TextOfPdf(const std::string& pdf)
{
    const std::string text = pdf + ".txt";
    std::filesystem::remove(text);
    std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str());
    return ReadText(text);
}

// Prints the document into a PDF file through the print verb.
int PrintIntoPdf(const std::string& document, const std::string& pdf, const std::string& log)
{
    std::filesystem::remove(pdf);
    return ExitStatus(RunProgram("", TestFile("unused.png"), log, "-pt '" + document + "' '" + pdf + "'"));
}

TEST(EditorProgram, ThePrintVerbWritesThePagesIntoAPdfFileOrRefusesWithoutAPrinter)
{
    if (!HaveXvfbRun())
        GTEST_SKIP() << "Xvfb is not installed: the program's own window cannot be shown here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string pdf = folder + "/printed.pdf";
    const std::string log = folder + "/print.log";
    // The printer named is a file: the document's pages go into it.
    const std::string printed = CopyOfSample("print.duv");
    ASSERT_EQ(PrintIntoPdf(printed, pdf, log), 0) << ReadText(log);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ReadText(log);
    const std::string info = folder + "/printed.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' >'" + info + "'").c_str()), 0);
    const std::string details = ReadText(info);
    const size_t pages = details.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << details;
    EXPECT_GE(std::atoi(details.c_str() + pages + 6), 1) << details;
    // The pages hold the sample's text as text.
    EXPECT_NE(TextOfPdf(pdf).find(kSampleWords), std::string::npos) << TextOfPdf(pdf);

    // A printer that is not there: said so, and the status is not 0.
    const std::string none = "-pt '" + printed + "' 'no such printer'";
    EXPECT_NE(ExitStatus(RunProgram("", folder + "/unused.png", log, none)), 0);
    EXPECT_NE(ReadText(log).find("was not printed"), std::string::npos) << ReadText(log);
}

} // namespace

namespace {

struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// What a driver writes, in the test's folder: the file of what it saw
// (none before it runs) and its log.
struct DriverFiles {
    explicit DriverFiles(const std::string& name) : results(TestFile(name + ".txt")), log(TestFile(name + ".log"))
    {
        std::filesystem::remove(results);
    }
    const std::string results;
    const std::string log;
};

// "<name> x y w h" from the driver's result file.
bool ReadPlace(const std::string& results, const std::string& name, Place& place)
{
    std::istringstream lines(results);
    std::string word;
    while (lines >> word) {
        Place read;
        lines >> read.x >> read.y >> read.width >> read.height;
        if (word == name) {
            place = read;
            return true;
        }
    }
    return false;
}

TEST(EditorProgram, TypingIntoTheFirstTranslationRightAfterStartWorksAndGoToOpensCentredOverTheWindow)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string doc = CopyOfSample("typed.duv");
    const DriverFiles driver("driven");
    EXPECT_EQ(Drive(K63_DRIVE_PROGRAM, Quoted(doc) + " qwertz " + Quoted(driver.results), driver.log, 150), 0)
        << ReadText(driver.log);
    Place frame, dialog;
    ASSERT_TRUE(ReadPlace(ReadText(driver.results), "main", frame)) << ReadText(driver.log);
    ASSERT_TRUE(ReadPlace(ReadText(driver.results), "dialog", dialog)) << "Go To did not open\n"
                                                                       << ReadText(driver.log);
    EXPECT_NEAR(dialog.x + dialog.width / 2, frame.x + frame.width / 2, 8);
    EXPECT_NEAR(dialog.y + dialog.height / 2, frame.y + frame.height / 2, 8);
    // What was typed and saved is in the document: its print shows it.
    const std::string pdf = folder + "/typed.pdf";
    ASSERT_EQ(PrintIntoPdf(doc, pdf, driver.log), 0) << ReadText(driver.log);
    EXPECT_NE(TextOfPdf(pdf).find("qwertz"), std::string::npos) << TextOfPdf(pdf);
}

// Counted as the program prints them under its test switch.
int CountBoxes(const std::string& log)
{
    int boxes = 0;
    for (size_t at = log.find("[message box]"); at != std::string::npos; at = log.find("[message box]", at + 1))
        boxes++;
    return boxes;
}

// Started with a memory as `make run` starts it, the start tells in boxes
// of the components it lacks. Answered with Enter alone, the keys reach
// the document's pane: Ctrl+G opens Go To without a click into it.
TEST(EditorProgram, KeysReachTheDocumentAfterTheStartUpBoxesAreAnsweredWithEnter)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    // The memory and termbase servers are registered: the boxes left say
    // what such a machine lacks.
    for (const char* server : {K63TM_LIBRARY, K63TBASE_LIBRARY})
        ASSERT_EQ(std::system(("'" K63_REGSVR "' /s '" + std::string(server) + "' 2>/dev/null").c_str()), 0);
    const std::string memory = folder + "/started.mdb";
    std::filesystem::copy_file(K63_SAMPLE_MEMORY, memory, std::filesystem::copy_options::overwrite_existing);
    const std::string doc = CopyOfSample("started.duv");
    const std::string memorySwitch = "'-T" + memory + "'";
    const std::string counted = folder + "/counted.log";
    ASSERT_EQ(RunProgram(doc, folder + "/counted.png", counted, memorySwitch), 0) << ReadText(counted);
    const int boxes = CountBoxes(ReadText(counted));
    ASSERT_GT(boxes, 0) << "no start-up box to answer\n" << ReadText(counted);

    const DriverFiles driver("keys");
    const std::string arguments
        = Quoted(driver.results) + " " + std::to_string(boxes) + " " + memorySwitch + " " + Quoted(doc);
    EXPECT_EQ(Drive(K63_DRIVE_START_KEYS, arguments, driver.log), 0) << ReadText(driver.log);
    const std::string driven = ReadText(driver.results);
    EXPECT_NE(driven.find("boxes " + std::to_string(boxes)), std::string::npos) << driven << ReadText(driver.log);
    EXPECT_NE(driven.find("goto"), std::string::npos) << "Ctrl+G did not reach the document\n"
                                                      << driven << ReadText(driver.log);
}

// Alt with a letter in the dialogs, typed at once: in Save As, Alt+N
// takes the keys to the name box and Alt+F and Alt+A, which mark nothing
// there, type nothing into it; in Find, neither does Alt+Q, and Alt+N
// ("Fi&nd what:") keeps the keys in the text looked for.
TEST(EditorProgram, AltWithALetterInADialogChoosesAControlOrNothingAndNeverTypes)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string doc = CopyOfSample("mnemonic.duv");
    std::ofstream(folder + "/reference.duv") << "x"; // the name box offers it for "re"
    const DriverFiles driver("alt");
    EXPECT_EQ(Drive(K63_DRIVE_ALT_LETTERS, Quoted(doc) + " " + Quoted(driver.results), driver.log), 0)
        << ReadText(driver.log);
    const std::string driven = ReadText(driver.results);
    EXPECT_NE(driven.find("saved as renamed.duv - Zef Edit\n"), std::string::npos) << driven << ReadText(driver.log);
    EXPECT_TRUE(std::filesystem::exists(folder + "/renamed.duv"));
    ASSERT_NE(driven.find("find closed"), std::string::npos) << driven << ReadText(driver.log);
    // The dialog's list of words looked for is kept in the settings.
    const std::string settings = ReadText(std::getenv("K63_REGISTRY_FILE"));
    const size_t list = settings.find("FindList]");
    ASSERT_NE(list, std::string::npos) << settings;
    EXPECT_EQ(settings.find("\"Item1\"=\"kaffee\"", list), settings.find("\"Item1\"", list)) << settings;
}

// The text of the document's print with no white space (lines break
// where the words that are there leave room), and without the lines of
// each page's foot: it holds the time of printing, and a long path name in
// front of that time runs into the page number, so that the text found
// there breaks up in ways of its own.
std::string PrintedWords(const std::string& document, const std::string& pdf, const std::string& log)
{
    if (PrintIntoPdf(document, pdf, log) != 0)
        return "not printed: " + ReadText(log);
    const std::string foot = std::filesystem::path(document).filename().string() + "-";
    const std::regex timeOfDay("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::istringstream lines(TextOfPdf(pdf));
    std::string words;
    for (std::string line; std::getline(lines, line);) {
        line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
                   line.end());
        if (line.find(foot) == std::string::npos && !std::regex_search(line, timeOfDay))
            words += line;
    }
    return words;
}

// A little of two texts around the place where they part.
std::string WhereTheyPart(const std::string& now, const std::string& was)
{
    const size_t at = (size_t)(std::mismatch(now.begin(), now.end(), was.begin(), was.end()).first - now.begin());
    const size_t from = at > 40 ? at - 40 : 0;
    return "now: " + now.substr(from, 80) + "\nwas: " + was.substr(from, 80);
}

// The seventh segment's translation in the sample.
const char* const kSeventhTranslation = "SetzenSiedenTank";

class GoToKeys : public testing::TestWithParam<TypingPace> {};

// Typed right after Ctrl+G, all at once or at a typist's pace while the
// display is too busy to bring Go To, a segment number and Enter reach Go
// To once it is there: the caret goes to that segment (a word typed next
// lands there) and no key goes into the translation.
TEST_P(GoToKeys, ANumberAndEnterTypedRightAfterCtrlGGoToThatSegmentAndChangeNoText)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string doc = CopyOfSample("ahead.duv");
    const DriverFiles driver("ahead");
    const std::string before = PrintedWords(doc, folder + "/ahead-before.pdf", driver.log);
    ASSERT_NE(before.find(kSeventhTranslation), std::string::npos) << before;

    EXPECT_EQ(Drive(K63_DRIVE_TYPE_AHEAD,
                    Quoted(doc) + " 7 qq " + Quoted(driver.results) + " " + std::to_string(GetParam().ms), driver.log),
              0)
        << ReadText(driver.log);
    ASSERT_NE(ReadText(driver.results).find("saved"), std::string::npos)
        << ReadText(driver.results) << ReadText(driver.log);

    std::string after = PrintedWords(doc, folder + "/ahead-after.pdf", driver.log);
    const size_t typed = after.find(std::string("qq") + kSeventhTranslation);
    ASSERT_NE(typed, std::string::npos) << "the word typed after Go To is not in front of the seventh segment\n"
                                        << after;
    after.erase(typed, 2);
    EXPECT_TRUE(after == before) << "the keys typed after Ctrl+G changed the text\n" << WhereTheyPart(after, before);
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, GoToKeys, testing::ValuesIn(kTypingPaces), PaceName);

} // namespace

namespace {

// F7 with nothing selected asks for the words to look up. Given up with
// Escape typed at once, the search shows no bar, and the keys typed next
// go into the segment the caret was in.
TEST(EditorProgram, KeysTypedAfterASearchGivenUpWithEscapeGoIntoTheSegmentAndNoConcordanceBarShows)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string doc = CopyOfSample("cancelled.duv");
    const DriverFiles driver("cancelled");
    EXPECT_EQ(Drive(K63_DRIVE_CANCELLED_SEARCH, Quoted(doc) + " 7 qq " + Quoted(driver.results), driver.log), 0)
        << ReadText(driver.log);
    ASSERT_NE(ReadText(driver.results).find("saved"), std::string::npos)
        << ReadText(driver.results) << ReadText(driver.log);
    const std::string after = PrintedWords(doc, folder + "/cancelled.pdf", driver.log);
    EXPECT_NE(after.find(std::string("qq") + kSeventhTranslation), std::string::npos)
        << "the word typed after the search is not in front of the seventh segment\n"
        << after;
}

// F7 and the words looked for with Enter, typed at once, run the search
// over the memory opened at the start: its bar of hits shows, floating,
// without taking the keys, and a word typed at once after it goes into the
// segment the caret was in.
TEST(EditorProgram, KeysTypedAfterAConcordanceSearchGoIntoTheSegmentAndNotIntoItsBar)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    ASSERT_EQ(std::system("'" K63_REGSVR "' /s '" K63TM_LIBRARY "' 2>/dev/null"), 0);
    const std::string memory = folder + "/searched.mdb";
    std::filesystem::copy_file(K63_SAMPLE_MEMORY, memory, std::filesystem::copy_options::overwrite_existing);
    const std::string doc = CopyOfSample("searched.duv");
    const DriverFiles driver("searched");
    EXPECT_EQ(Drive(K63_DRIVE_CANCELLED_SEARCH,
                    Quoted(doc) + " 7 qq " + Quoted(driver.results) + " tank " + Quoted("-T" + memory), driver.log),
              0)
        << ReadText(driver.log);
    ASSERT_NE(ReadText(driver.results).find("saved"), std::string::npos)
        << ReadText(driver.results) << ReadText(driver.log);
    const std::string after = PrintedWords(doc, folder + "/searched.pdf", driver.log);
    EXPECT_NE(after.find(std::string("qq") + kSeventhTranslation), std::string::npos)
        << "the word typed after the search is not in front of the seventh segment\n"
        << after;
}

// A copy of the sample memory in the test's HOME, where the program's file
// dialogs start, with the memory server registered: its path.
std::string SampleMemoryInHome(const char* name)
{
    EXPECT_EQ(std::system("'" K63_REGSVR "' /s '" K63TM_LIBRARY "' 2>/dev/null"), 0);
    const std::string memory = std::string(std::getenv("HOME")) + "/" + name;
    std::filesystem::copy_file(K63_SAMPLE_MEMORY, memory, std::filesystem::copy_options::overwrite_existing);
    return memory;
}

class MemoryOpenKeys : public testing::TestWithParam<TypingPace> {};

// Translation Memory > Open by keys, the memory's name typed into the
// display's file dialog (its completion list shows) and Enter: once the
// memory is open and the window has the display's keys, a word typed at
// once or at a slow typist's pace goes into the segment the caret was in,
// with no click or other program between.
TEST_P(MemoryOpenKeys, KeysTypedAfterAMemoryOpenedByKeysGoIntoTheSegment)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string memory = SampleMemoryInHome("opened.mdb");
    const std::string doc = CopyOfSample("opened.duv");
    const DriverFiles driver("memory-open");
    EXPECT_EQ(Drive(K63_DRIVE_MEMORY_OPEN_KEYS,
                    Quoted(doc) + " 7 " + Quoted(memory) + " qq " + Quoted(driver.results) + " " +
                        std::to_string(GetParam().ms),
                    driver.log),
              0)
        << ReadText(driver.log);
    std::filesystem::remove(memory);
    ASSERT_EQ("saved\n", ReadText(driver.results)) << ReadText(driver.log);
    const std::string after = PrintedWords(doc, folder + "/opened.pdf", driver.log);
    EXPECT_NE(after.find(std::string("qq") + kSeventhTranslation), std::string::npos)
        << "the word typed after the memory opened is not in front of the seventh segment\n"
        << after;
}

const TypingPace kAtOnceAndSlowly[] = {{"AtOnce", 0}, {"Every100ms", 100}};

INSTANTIATE_TEST_SUITE_P(EditorProgram, MemoryOpenKeys, testing::ValuesIn(kAtOnceAndSlowly), PaceName);

// A floating bar takes the mouse and gives the keys back: half a word
// typed into a segment, a click on the floating memory bar's caption, back
// to the main window, and the other half goes on in the segment typed in.
// A double-click on the caption docks the bar, one on its gripper floats
// it again, with the one caption it has however it came to float.
TEST(EditorProgram, LettersTypedAfterAClickOnAFloatingBarGoOnInTheSegmentTypedIn)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string folder = std::getenv("K63_TEST_DIR");
    const std::string doc = CopyOfSample("floating.duv");
    const DriverFiles driver("floating");
    std::filesystem::create_directories(K63_SCREENSHOT_DIR);
    EXPECT_EQ(Drive(K63_DRIVE_FLOATING_BAR,
                    Quoted(doc) + " 7 qqww " + Quoted(driver.results) + " " + Quoted(K63_SCREENSHOT_DIR), driver.log),
              0)
        << ReadText(driver.log);
    const std::string results = ReadText(driver.results);
    ASSERT_NE(results.find("saved"), std::string::npos) << results << ReadText(driver.log);
    const std::string after = PrintedWords(doc, folder + "/floating.pdf", driver.log);
    EXPECT_NE(after.find(std::string("qqww") + kSeventhTranslation), std::string::npos)
        << "the letters typed around the click on the bar are not together in front of the seventh segment\n"
        << after;
    EXPECT_NE(results.find("docked"), std::string::npos) << results;
    EXPECT_NE(results.find("floated again"), std::string::npos) << results;
    EXPECT_NE(results.find("floated by the user: Quon Translation Memory\n"), std::string::npos) << results;
    EXPECT_NE(results.find("floated again: Quon Translation Memory\n"), std::string::npos) << results;
}

} // namespace


// File dialogs opened by keys, with a name typed at once after them.
namespace {

class FileDialogKeys : public testing::TestWithParam<TypingPace> {};

// A name typed right after the keys that open a file dialog, all at once
// or at a typist's pace, before the display has made the dialog active: it
// replaces the dialog's default name whole, and Enter saves or opens under
// it. Save As by Alt+F, A, and Open by Ctrl+O, in rounds: three typed all
// at once, one at each typist's pace.
TEST_P(FileDialogKeys, ANameTypedRightAfterTheKeysThatOpenAFileDialogIsTheNameSavedOrOpened)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    // A folder of the row's own: the names saved under are new in it.
    const std::string folder = TestFile(GetParam().name);
    std::filesystem::create_directories(folder);
    const std::string doc = CopyOfSample((std::string(GetParam().name) + "/keyed.duv").c_str());
    const DriverFiles driver("file-dialog-keys");
    const int rounds = GetParam().ms == 0 ? 3 : 1;
    EXPECT_EQ(Drive(K63_DRIVE_FILE_DIALOG_KEYS,
                    Quoted(doc) + " " + std::to_string(rounds) + " " + Quoted(driver.results) + " " +
                        std::to_string(GetParam().ms),
                    driver.log),
              0)
        << ReadText(driver.log);
    std::string expected;
    for (int round = 1; round <= rounds; round++)
        expected += "saved as ahead" + std::to_string(round) + ".duv - Zef Edit\nopened keyed.duv - Zef Edit\n";
    EXPECT_EQ(expected, ReadText(driver.results)) << ReadText(driver.log);
    for (int round = 1; round <= rounds; round++)
        EXPECT_TRUE(std::filesystem::exists(folder + "/ahead" + std::to_string(round) + ".duv")) << round;
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, FileDialogKeys, testing::ValuesIn(kTypingPaces), PaceName);

} // namespace


// Keys for the display's dialogs typed at once, the pointer off every window.
namespace {

struct DisplayDialogKeys {
    const char* name;
    const char* outcome;
};

class DisplayDialogPaces : public testing::TestWithParam<TypingPace> {};

// A box over a dialog answered, the dialog has the keys again; the keys typed
// right after the ones that open a dialog, all at once or at a typist's
// pace, reach it, also the one that ends it.
TEST_P(DisplayDialogPaces, KeysTypedForADisplayDialogReachItAlsoAfterABoxOverItAndAsTheKeyThatEndsIt)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const DisplayDialogKeys cases[] = {
        {"refused", "the dialog has the keys\n"},
        {"print", "printed\n"},
    };
    const std::string doc = CopyOfSample("keyed.duv");
    for (const DisplayDialogKeys& row : cases) {
        const DriverFiles driver(std::string("display-dialog-") + row.name);
        EXPECT_EQ(Drive(K63_DRIVE_DISPLAY_DIALOG_KEYS,
                        Quoted(doc) + " " + row.name + " " + Quoted(driver.results) + " " +
                            std::to_string(GetParam().ms),
                        driver.log),
                  0)
            << row.name << ": " << ReadText(driver.log);
        EXPECT_EQ(row.outcome, ReadText(driver.results)) << row.name << ": " << ReadText(driver.log);
    }
    // The page printed into HOME goes: the next row prints under that name again.
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("HOME")))
        if (entry.path().extension() == ".pdf")
            std::filesystem::remove(entry.path());
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, DisplayDialogPaces, testing::ValuesIn(kTypingPaces), PaceName);

class LockedMemoryKeys : public testing::TestWithParam<TypingPace> {};

// New Translation Memory onto a memory that has a password: the password
// dialog that the file dialog's OK shows takes the password typed right
// after that OK, all at once or at a typist's pace, and the Enter after it
// makes the new memory in the locked one's place.
TEST_P(LockedMemoryKeys, APasswordTypedRightAfterTheNewMemorysNameReachesThePasswordDialog)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string memory = SampleMemoryInHome("locked.mdb");
    const std::string doc = CopyOfSample("locked.duv");
    const DriverFiles driver("locked-memory");
    EXPECT_EQ(Drive(K63_DRIVE_DISPLAY_DIALOG_KEYS,
                    Quoted(doc) + " password " + Quoted(driver.results) + " " + std::to_string(GetParam().ms),
                    driver.log),
              0)
        << ReadText(driver.log);
    EXPECT_EQ("replaced\n", ReadText(driver.results)) << ReadText(driver.log);
    std::filesystem::remove(memory);
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, LockedMemoryKeys, testing::ValuesIn(kTypingPaces), PaceName);

} // namespace


// The editor closed from outside, as a task bar or a manager's close
// button closes it, while a bar floats, a modal dialog is up or a job
// runs: it ends by itself, without a fault, once what runs is done.
namespace {

class ClosedFromOutside : public testing::TestWithParam<const char*> {};

TEST_P(ClosedFromOutside, TheProgramEndsCleanlyOnceWhatRunsIsDone)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    ASSERT_EQ(std::system("'" K63_REGSVR "' /s '" K63TM_LIBRARY "' 2>/dev/null"), 0);
    const std::string state = GetParam();
    const std::string memory = TestFile(state + ".mdb");
    std::filesystem::copy_file(K63_SAMPLE_MEMORY, memory, std::filesystem::copy_options::overwrite_existing);
    const std::string doc = CopyOfSample((state + ".duv").c_str());
    const DriverFiles driver("closed-" + state);
    EXPECT_EQ(Drive(K63_DRIVE_CLOSE_FROM_OUTSIDE, Quoted(doc) + " " + Quoted(memory) + " " + state + " " +
                                                      Quoted(driver.results),
                    driver.log),
              0)
        << ReadText(driver.log);
    EXPECT_EQ("ended 0\n", ReadText(driver.results)) << ReadText(driver.log);
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, ClosedFromOutside, testing::Values("bars", "dialog", "job"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(1, static_cast<char>(std::toupper(info.param[0]))) + (info.param + 1);
                         });

} // namespace


// Find closed and opened again by keys.
namespace {

class FindAgainKeys : public testing::TestWithParam<TypingPace> {};

// Escape closes Find and Ctrl+F typed right after it, at once or at a
// typist's pace, opens it again, with the keys.
TEST_P(FindAgainKeys, CtrlFTypedRightAfterTheEscapeThatClosesFindOpensItAgain)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string doc = CopyOfSample("find-again.duv");
    const DriverFiles driver("find-again");
    EXPECT_EQ(Drive(K63_DRIVE_FIND_AGAIN, Quoted(doc) + " " + Quoted(driver.results) + " " +
                                              std::to_string(GetParam().ms),
                    driver.log),
              0)
        << ReadText(driver.log);
    EXPECT_EQ("find open again\n", ReadText(driver.results)) << ReadText(driver.log);
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, FindAgainKeys, testing::ValuesIn(kTypingPaces), PaceName);

} // namespace


// Keys typed after a command that rewrites a segment: the letters land in
// the segment's text.
namespace {

// The second segment of the sample as the print shows its words: the
// translation the sample came with, and the source.
const char* const kSecondTranslation = "VielenDank,dassSiesichfürdieKaffeemaschineAroma300entschiedenhaben.";
const char* const kSecondSource = "ThankyouforchoosingtheAroma300coffeemaker.";

struct SegmentKeys {
    const char* name;
    bool termbase; // with the sample termbase open too
    std::vector<const char*> keys;
    const char* textNow; // the second segment's translation once the command ran
    const char* typed;   // what went into it after the command
};

const SegmentKeys kSegmentKeys[] = {
    {"PastedHit", false, {"ctrl+Down", "F8", "alt+1", "q", "z", "ctrl+s"}, kSecondTranslation, "qz"},
    {"CopiedSource", false, {"ctrl+Down", "F4", "q", "z", "ctrl+s"}, kSecondSource, "qz"},
    {"UndonePaste", false, {"ctrl+Down", "F8", "alt+1", "ctrl+z", "q", "z", "ctrl+s"}, kSecondTranslation, "qz"},
    {"PastedTermAfterAHit", true, {"ctrl+Down", "F8", "alt+1", "ctrl+F8", "alt+1", "ctrl+s"}, kSecondTranslation,
     "Kaffeemaschine"},
};

// Whether now is was with the second segment's translation become text
// with typed put somewhere into it.
bool TypedIntoTheSecondSegment(const std::string& now, const std::string& was, const std::string& text,
                               const std::string& typed)
{
    const size_t at = was.find(kSecondTranslation);
    if (at == std::string::npos)
        return false;
    for (size_t i = 0; i <= text.size(); i++) {
        std::string expected = was;
        expected.replace(at, std::strlen(kSecondTranslation), text.substr(0, i) + typed + text.substr(i));
        if (expected == now)
            return true;
    }
    return false;
}

// A row by its name in the test's listing.
void PrintTo(const SegmentKeys& row, std::ostream* os)
{
    *os << row.name;
}

class SegmentKeysTyped : public testing::TestWithParam<SegmentKeys> {};

// Keyboard only on a bare display, with the sample memory: the caret to
// the second segment, a command that rewrites it (a memory hit pasted, the
// source copied, a paste undone; a hit pasted, then the segment's terms
// looked up and term 1 pasted), letters and Ctrl+S. The saved document,
// printed, differs from the sample only by the letters (or the term)
// inside the segment's text.
TEST_P(SegmentKeysTyped, WhatIsTypedAfterTheCommandGoesIntoTheSegmentsTextAndNowhereElse)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const SegmentKeys& row = GetParam();
    const std::string name = std::string("segment-keys-") + row.name;
    const std::string doc = CopyOfSample((name + ".duv").c_str());
    const DriverFiles driver(name);
    const std::string was = PrintedWords(doc, TestFile(name + "-before.pdf"), driver.log);
    ASSERT_NE(was.find(kSecondTranslation), std::string::npos) << was;

    ASSERT_EQ(std::system("'" K63_REGSVR "' /s '" K63TM_LIBRARY "' 2>/dev/null"), 0);
    const std::string memory = TestFile(name + ".mdb");
    std::filesystem::copy_file(K63_SAMPLE_MEMORY, memory, std::filesystem::copy_options::overwrite_existing);
    std::string environment;
    if (row.termbase) {
        // The sample's own settings, with its termbase to open at start a
        // copy of the test's.
        const std::string termbase = TestFile(name + ".tdb");
        std::filesystem::copy_file(K63_SAMPLE_TERMBASE, termbase, std::filesystem::copy_options::overwrite_existing);
        std::string settings = ReadText(K63_SAMPLE_REGISTRY);
        const size_t at = settings.find(K63_SAMPLE_TERMBASE);
        ASSERT_NE(at, std::string::npos) << settings;
        settings.replace(at, std::strlen(K63_SAMPLE_TERMBASE), termbase);
        const std::string registry = TestFile(name + ".reg");
        std::ofstream(registry) << settings;
        environment = "K63_REGISTRY_FILE=" + Quoted(registry);
    }
    std::string keys;
    for (const char* key : row.keys)
        keys += std::string(" ") + key;
    EXPECT_EQ(Drive(K63_DRIVE_SEGMENT_KEYS, Quoted(doc) + " " + Quoted(driver.results) + " " + Quoted("-T" + memory) + keys,
                    driver.log, 300, environment),
              0)
        << ReadText(driver.log);
    ASSERT_EQ("saved\n", ReadText(driver.results)) << ReadText(driver.log);
    const std::string now = PrintedWords(doc, TestFile(name + "-after.pdf"), driver.log);
    EXPECT_TRUE(TypedIntoTheSecondSegment(now, was, row.textNow, row.typed))
        << "\"" << row.typed << "\" is not inside the second segment's text, or more changed\n"
        << WhereTheyPart(now, was);
}

INSTANTIATE_TEST_SUITE_P(EditorProgram, SegmentKeysTyped, testing::ValuesIn(kSegmentKeys),
                         [](const testing::TestParamInfo<SegmentKeys>& info) { return std::string(info.param.name); });

} // namespace
