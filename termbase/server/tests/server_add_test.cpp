// Add writes a concept, its two terms and the user's languages as one unit
// of work: a dead disk at any write, or the process killed at any moment,
// leaves every concept of the file whole, and a failed Add says so.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "afx/msgbox_capture.h"
#include "com/safearray.h"
#include "dao/dao.h"
#include "dao/engine.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"
#include "tbserverids.h"
#include "tbserverobject.h"
#include "win/oleauto.h"
#include "win/registry.h"
#include "server_test_files.h"

namespace {

using tbservertest::FoundTranslations;
using tbservertest::kEnglish;
using tbservertest::kGerman;
using tbservertest::TestPath;

// A termbase with the concept "machine" = "Maschine".
void MakeTermBase(const std::string& path)
{
    // A file left by an earlier run goes first, so that the base holds exactly the one concept the
    // tests count from.
    std::remove(path.c_str());
    ASSERT_TRUE(CreateTermBaseDatabase(path.c_str()));
    CTermBaseSession session;
    ASSERT_TRUE(session.Open(path.c_str()));
    const long conceptID = TakeNextConceptID(&session.m_DB);
    for (const auto& [lcid, text] : {std::pair<long, const char16_t*>{kEnglish, u"machine"}, {kGerman, u"Maschine"}}) {
        CTermVal term;
        term.m_nConceptID = conceptID;
        term.m_nLCID = lcid;
        term.m_strText = CUString(text);
        ASSERT_TRUE(term.Save(&session.m_DB, FALSE));
    }
    session.Close();
}

// What the file holds: the languages of each concept's terms, and the rows
// of the users' displayed languages.
struct FileContents {
    // A multiset keeps a language that comes twice, so that a doubled term shows as a broken
    // concept; a set would hide it.
    std::map<long, std::multiset<long>> concepts;
    long languageRows = 0;
};

// Reads over a connection of its own, once the server or the killed process is gone: the checks
// see what reached the file, not an index in memory.
FileContents ReadFile(const std::string& path)
{
    FileContents contents;
    CDaoDatabase db;
    db.Open(path.c_str());
    CSimpleTermsSet terms(&db, TRUE, FALSE);
    terms.Open(dbOpenSnapshot);
    for (; !terms.IsEOF(); terms.MoveNext())
        contents.concepts[terms.m_ConceptID].insert(terms.m_LCID);
    terms.Close();
    CMinMaxRecordSet languages(&db);
    languages.Open(dbOpenSnapshot, "SELECT COUNT(*) As MinMax FROM GDLanguages");
    contents.languageRows = languages.m_MinMax;
    languages.Close();
    db.Close();
    return contents;
}

// The concepts that lack one of the two terms (or have more).
std::vector<long> BrokenConcepts(const FileContents& contents)
{
    // A concept without any term has no entry in the map and is not reported here; the tests check
    // the number of concepts besides.
    const std::multiset<long> whole = {kGerman, kEnglish};
    std::vector<long> broken;
    for (const auto& [conceptID, languages] : contents.concepts)
        if (languages != whole)
            broken.push_back(conceptID);
    return broken;
}

// S_OK is expected of a failed Add too: the failure shows as identifier 0. Starting from -1 keeps
// an identifier that Add never set apart from that 0.
LONG AddPair(CTermBaseServer& server, const char16_t* source, const char16_t* target)
{
    BSTR sourceText = SysAllocString(source);
    BSTR targetText = SysAllocString(target);
    LONG sourceLCID = kEnglish, targetLCID = kGerman, conceptID = -1;
    EXPECT_EQ(server.Add(&sourceText, &targetText, &sourceLCID, &targetLCID, &conceptID), S_OK);
    SysFreeString(sourceText);
    SysFreeString(targetText);
    return conceptID;
}

class ServerAddTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_base = TestPath("add-base.tdb");
        MakeTermBase(m_base);
    }
    void TearDown() override
    {
        DaoSetWriteFault(0);
        // Opening a termbase makes the server remember it.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTBaseServerKey);
    }

    std::string FreshCopy(const std::string& name)
    {
        const std::string path = TestPath(name);
        // The fault test copies to the same name in each round, so the copy must replace the file
        // the round before has changed.
        std::filesystem::copy_file(m_base, path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    std::string m_base;
};

// Fails the first write of an Add, then the second and so on, each on a fresh copy, until k is
// past the last write and the Add goes through. With five writes, k from 1 to 5 would fail and 6
// would end the loop.
TEST_F(ServerAddTest, AddFailingAtAnyWriteLeavesNothingAndSaysSo)
{
    const long languageRows = ReadFile(m_base).languageRows;
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE("write " + std::to_string(k));
        const std::string path = FreshCopy("add-fault.tdb");
        CMessageBoxCapture boxes;
        LONG conceptID = 0;
        {
            CTermBaseServer server;
            ASSERT_TRUE(server.OpenFile(path.c_str()));
            // This find comes before the fault is set, so that k counts the writes of Add alone
            // and not those of opening or loading.
            ASSERT_EQ(FoundTranslations(server, u"Descale the machine"), std::vector<std::string>{"Maschine"});
            DaoSetWriteFault(k);
            conceptID = AddPair(server, u"descale", u"entkalken");
            // Lifted before anything else runs: the finds and the read of the file below need a
            // working disk.
            DaoSetWriteFault(0);
            if (conceptID == 0) {
                EXPECT_FALSE(boxes.Boxes().empty()) << "a failed Add is shown";
                // The server that failed must not answer with the new term either: its index has
                // to agree with the file.
                EXPECT_EQ(FoundTranslations(server, u"Descale the machine"), std::vector<std::string>{"Maschine"});
            } else {
                EXPECT_EQ(FoundTranslations(server, u"Descale the machine"),
                          (std::vector<std::string>{"entkalken", "Maschine"}));
            }
        }
        const FileContents contents = ReadFile(path);
        EXPECT_EQ(BrokenConcepts(contents), std::vector<long>{});
        // The concept and the user's two languages come together.
        EXPECT_EQ(contents.concepts.size(), conceptID == 0 ? 1u : 2u);
        // Either both language rows are there or neither; one alone would mean that the Add was
        // split.
        EXPECT_EQ(contents.languageRows, languageRows + (conceptID == 0 ? 0 : 2));
        if (conceptID != 0 || k >= 200)
            break;
    }
    // Leaving the loop at 4 or later means that at least three Adds met a fault; a fault that
    // never struck would end it at 1.
    EXPECT_GT(k, 3) << "an Add writes more than a few times";
    EXPECT_LT(k, 200) << "the Add never went through";
}

// Adds pairs again and again; says on the pipe when the first is written.
[[noreturn]] void AddForever(const std::string& path, int readyFd)
{
    CMessageBoxCapture boxes;
    CTermBaseServer server;
    if (!server.OpenFile(path.c_str()))
        _exit(2);
    for (int n = 0;; ++n) {
        // The letters repeat after 26 Adds, and each round starts again at "term a": a pair the
        // file already holds must still make a new concept for the count at the end to hold.
        const std::u16string source = u"term " + std::u16string(1, static_cast<char16_t>(u'a' + n % 26));
        if (AddPair(server, source.c_str(), u"Begriff") < 1)
            _exit(3);
        // The byte goes out only after the first Add has returned, so that the kill cannot come
        // before one concept is written.
        if (n == 0 && write(readyFd, "r", 1) != 1)
            _exit(4);
    }
}

// All rounds work on one file, so each adder also has to open and go on from what the kill before
// it left behind.
TEST_F(ServerAddTest, ProcessKilledDuringAddsLeavesEveryConceptWhole)
{
    const std::string path = FreshCopy("add-killed.tdb");
    std::mt19937 rng(20261215);
    size_t concepts = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        // The parent has no connection to the file open at the fork; ReadFile closes its own
        // before each round ends.
        const pid_t adder = fork();
        if (adder == 0) {
            close(ready[0]);
            AddForever(path, ready[1]);
        }
        // With the parent's write end closed, an adder that dies early makes the read below return
        // 0 and fail the test; left open, it would block for good.
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(1, read(ready[0], &signal, 1)) << "the adder could not start";
        close(ready[0]);
        // An Add takes tens of milliseconds (its commit waits for the disk).
        usleep(std::uniform_int_distribution<useconds_t>(0, 200000)(rng));
        kill(adder, SIGKILL);
        int status = 0;
        ASSERT_EQ(adder, waitpid(adder, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the adder stopped by itself: " << WEXITSTATUS(status);

        const FileContents contents = ReadFile(path);
        ASSERT_EQ(BrokenConcepts(contents), std::vector<long>{});
        concepts = contents.concepts.size();
    }
    // The base's one concept and at least one from each of 30 rounds make 31 or more.
    EXPECT_GT(concepts, 30u) << "every round adds at least one concept";
}

} // namespace
