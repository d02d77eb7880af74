// The editor's command line: the switches N and T beside the framework's
// own parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "substcmdline.h"

namespace {

// One row: the arguments a user types after the program name, then the four values the parsed info
// must hold.
struct CommandLineCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<const char*> args;
    int shellCommand;
    const char* fileName;
    int newDocument;
    const char* tmPath;
};

class EditorCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(EditorCommandLine, GivesTheStartUpPath)
{
    const CommandLineCase& c = GetParam();
    // The program name takes the first place, as in main; the row without arguments expects an
    // empty file name, so it must not be read as a document. The casts only fit the parameter's
    // type: the strings are literals and must not be written to.
    std::vector<char*> argv{const_cast<char*>("K63Subst")};
    for (const char* arg : c.args)
        argv.push_back(const_cast<char*>(arg));
    CSubstCommandLineInfo info;
    AfxParseCommandLine(info, static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(info.m_nShellCommand, c.shellCommand);
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(static_cast<LPCSTR>(info.m_strFileName), c.fileName);
    EXPECT_EQ(info.m_bNewDocument, c.newDocument);
    EXPECT_STREQ(static_cast<LPCSTR>(info.m_strTMPath), c.tmPath);
}

// A leading slash marks a switch but also starts an absolute path: /home/me/a.duv must open as a
// document, while /T/home/me/tm/big.mdb must give the memory path with its own slash kept.
INSTANTIATE_TEST_SUITE_P(
    Switches, EditorCommandLine,
    testing::Values(CommandLineCase{"Nothing", {}, CCommandLineInfo::FileNew, "", 0, ""},
                    CommandLineCase{"SlashN", {"/N"}, CCommandLineInfo::FileNew, "", 1, ""},
                    CommandLineCase{"DashLowerN", {"-n"}, CCommandLineInfo::FileNew, "", 1, ""},
                    // Only the single letter N is the switch.
                    CommandLineCase{"LongerSwitchIsNotN", {"/New"}, CCommandLineInfo::FileNew, "", 0, ""},
                    CommandLineCase{"TWithName", {"/Tmemory.mdb"}, CCommandLineInfo::FileNew, "", 0, "memory.mdb"},
                    CommandLineCase{"DashLowerTWithPath", {"-t/home/me/tm/big.mdb"}, CCommandLineInfo::FileNew, "", 0, "/home/me/tm/big.mdb"},
                    CommandLineCase{"SlashTWithPath", {"/T/home/me/tm/big.mdb"}, CCommandLineInfo::FileNew, "", 0, "/home/me/tm/big.mdb"},
                    CommandLineCase{"TAlone", {"/T"}, CCommandLineInfo::FileNew, "", 0, ""},
                    CommandLineCase{"AbsoluteDocumentPath", {"/home/me/a.duv"}, CCommandLineInfo::FileOpen, "/home/me/a.duv", 0, ""},
                    CommandLineCase{"DocumentAndN", {"doc.duv", "/N"}, CCommandLineInfo::FileOpen, "doc.duv", 1, ""},
                    CommandLineCase{"TAndDocument", {"-Tm.mdb", "doc.duv"}, CCommandLineInfo::FileOpen, "doc.duv", 0, "m.mdb"}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

} // namespace
