// The termbase program on a real display: started under Xvfb on a small
// termbase, it opens it as the logged-in user, paints, saves a picture and ends.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tb_sample.h"
#include "typing_paces.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TermBaseProgram, OpensATermBaseShowsItsFirstConceptAndEndsByItself)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed: the program's own window cannot be shown here";
    const std::string dir = std::getenv("K63_TEST_DIR");
    const std::string tdb = dir + "/program.tdb";
    ASSERT_TRUE(MakeSampleTermBase(tdb, ::getpwuid(::geteuid())->pw_name));
    std::filesystem::create_directories(K63_SCREENSHOT_DIR);
    // A name of its own for the run under a window manager, which may run
    // at the same time as this one.
    const char* manager = std::getenv("K63_WINDOW_MANAGER");
    const std::string shot = std::string(K63_SCREENSHOT_DIR) + "/termbase_program" +
                             (manager != nullptr && *manager != '\0' ? "-managed" : "") + ".png";
    std::filesystem::remove(shot);
    const std::string log = dir + "/program.log";
    // Under the address checker the display's keyboard library reads a
    // counted string without its terminator, which strict string checks
    // would report as the program's fault.
    const std::string command = "env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" K63TERMBASE_EXIT_AFTER_PAINT='" + shot +
                                "' timeout 60 bash '" K63_ON_DISPLAY "' '" K63TERMBASE_PROGRAM "' '" +
                                tdb + "' >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(log);
    ASSERT_TRUE(std::filesystem::exists(shot)) << ReadText(log);
    EXPECT_GT(std::filesystem::file_size(shot), 5000u);
    // The user was found by the login name: no dialog, no message.
    EXPECT_EQ(ReadText(log).find("[message box]"), std::string::npos) << ReadText(log);
    const std::string settings = ReadText(std::getenv("K63_REGISTRY_FILE"));
    EXPECT_NE(settings.find("\"ShowSynonyms\""), std::string::npos) << settings;
    EXPECT_EQ(settings.find("\"ShowDebugMenu\""), std::string::npos);
    // The termbase opened from the command line heads the recent-file list.
    const size_t list = settings.find("Zef TermBase\\Recent File List]");
    ASSERT_NE(list, std::string::npos) << settings;
    EXPECT_NE(settings.find("\"File1\"=\"" + tdb + "\"", list), std::string::npos) << settings;
}

// Each menu of the bar has a letter of its own: Alt+T opens Tools alone,
// and Alt+B, X chooses TermBase > Exit, the first time, typed at once.
TEST(TermBaseProgram, AltWithTheMenusLettersEndsItThroughTermBaseExit)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 ||
        std::system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string dir = std::getenv("K63_TEST_DIR");
    const std::string results = dir + "/letters.txt";
    const std::string log = dir + "/letters.log";
    std::filesystem::remove(results);
    const std::string command = "env QT_QPA_PLATFORM=xcb timeout 150 bash '" K63_ON_DISPLAY "' python3 '" K63_DRIVE_MENU_LETTERS "' '" K63TERMBASE_PROGRAM "' '" +
                                results + "' >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
    EXPECT_EQ("ended\n", ReadText(results)) << ReadText(log);
}

// Alt+F4 alone, typed as soon as the program opened on a termbase has the
// keys, with no click into it: the program ends, whichever of its controls
// had the keys.
TEST(TermBaseProgram, AltF4RightAfterItOpensATermBaseEndsIt)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 ||
        std::system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string dir = std::getenv("K63_TEST_DIR");
    const std::string tdb = dir + "/closing.tdb";
    ASSERT_TRUE(MakeSampleTermBase(tdb, ::getpwuid(::geteuid())->pw_name));
    const std::string results = dir + "/alt-f4.txt";
    const std::string log = dir + "/alt-f4.log";
    std::filesystem::remove(results);
    const std::string command = "env QT_QPA_PLATFORM=xcb timeout 150 bash '" K63_ON_DISPLAY "' python3 '" K63_DRIVE_ALT_F4 "' '" K63TERMBASE_PROGRAM "' '" +
                                results + "' '" + tdb + "' >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
    EXPECT_EQ("ended\n", ReadText(results)) << ReadText(log);
}

} // namespace


// The Open dialog opened by keys, with a name typed at once after them.
namespace {

// A termbase's name typed at once after the keys that open the Open
// dialog, as a fast typist types, before the display has made the dialog
// active: Enter opens that termbase. Ctrl+O and Alt+B, O, in rounds.
TEST(TermBaseProgram, ANameTypedRightAfterTheKeysThatOpenTheOpenDialogOpensThatTermBase)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 ||
        std::system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string dir = std::getenv("K63_TEST_DIR");
    const char* const names[] = {"first.tdb", "second.tdb"};
    for (const char* name : names)
        ASSERT_TRUE(MakeSampleTermBase(dir + "/" + name, ::getpwuid(::geteuid())->pw_name));
    const std::string results = dir + "/open-keys.txt";
    const std::string log = dir + "/open-keys.log";
    std::filesystem::remove(results);
    const int rounds = 3;
    const std::string command = "env QT_QPA_PLATFORM=xcb timeout 300 bash '" K63_ON_DISPLAY "' python3 '" K63_DRIVE_OPEN_KEYS
                                "' '" K63TERMBASE_PROGRAM "' '" + dir + "/" + names[0] + "' '" + dir + "/" + names[1] +
                                "' " + std::to_string(rounds) + " '" + results + "' >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
    std::string expected;
    for (int round = 0; round < rounds; round++)
        for (const char* name : names)
            expected += std::string("opened ") + name + "\n";
    EXPECT_EQ(expected, ReadText(results)) << ReadText(log);
}

} // namespace


// The main window's shortcuts with its toolbar docked and floating.
namespace {

// The frame's shortcuts reach their commands whichever of its windows has
// the keys: Ctrl+O shows the Open dialog with the toolbar docked, floating
// (a double-click on its gripper floats it) and floating after a click
// into the main window, with no termbase open and with one.
TEST(TermBaseProgram, CtrlOShowsOpenWithTheToolbarDockedOrFloatingWithOrWithoutATermBase)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 ||
        std::system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    const std::string dir = std::getenv("K63_TEST_DIR");
    const std::string tdb = dir + "/shortcuts.tdb";
    ASSERT_TRUE(MakeSampleTermBase(tdb, ::getpwuid(::geteuid())->pw_name));
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {{"no termbase open", ""}, {"a termbase open", " '" + tdb + "'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string results = dir + "/shortcuts.txt";
        const std::string log = dir + "/shortcuts.log";
        // Settings of its own: each run starts with the toolbar docked.
        const std::string settings = dir + "/shortcuts.reg";
        std::filesystem::remove(results);
        std::filesystem::remove(settings);
        const std::string command = "env QT_QPA_PLATFORM=xcb K63_REGISTRY_FILE='" + settings + "' timeout 400 bash '" K63_ON_DISPLAY
                                    "' python3 '" K63_DRIVE_BAR_SHORTCUTS "' '" K63TERMBASE_PROGRAM "' '" + results + "'" +
                                    c.arguments + " >'" + log + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
        EXPECT_EQ("docked: Open shown\n"
                  "floating: Open shown\n"
                  "floating, after a click into the main window: Open shown\n",
                  ReadText(results))
            << ReadText(log);
        std::filesystem::remove(settings);
    }
}

} // namespace

// A new termbase made by keys typed ahead of its windows.
namespace {

class NewTermBaseKeys : public testing::TestWithParam<TypingPace> {};

// Ctrl+N, a name, Enter and Enter, typed before the display has made the
// New dialog active, all at once or at a typist's pace: the first Enter
// ends the dialog, the second answers the box that asks the new user's
// name, which the program shows only after it, and the structure is asked for.
TEST_P(NewTermBaseKeys, TheEnterTypedAfterTheNewDialogsOwnKeysAnswersTheUserBoxThatFollows)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 ||
        std::system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed: the program's own window cannot be driven here";
    // A folder of the row's own: the termbase made is new in it.
    const std::string dir = std::string(std::getenv("K63_TEST_DIR")) + "/" + GetParam().name;
    std::filesystem::create_directories(dir);
    const std::string results = dir + "/new-keys.txt";
    const std::string log = dir + "/new-keys.log";
    const std::string command = "env QT_QPA_PLATFORM=xcb timeout 300 bash '" K63_ON_DISPLAY "' python3 '" K63_DRIVE_NEW_KEYS
                                "' '" K63TERMBASE_PROGRAM "' '" + dir + "' fresh '" + results + "' " +
                                std::to_string(GetParam().ms) + " >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
    EXPECT_EQ("structure of fresh\n", ReadText(results)) << ReadText(log);
    EXPECT_TRUE(std::filesystem::exists(dir + "/fresh.tdb"));
}

INSTANTIATE_TEST_SUITE_P(TermBaseProgram, NewTermBaseKeys, testing::ValuesIn(kTypingPaces), PaceName);

} // namespace
