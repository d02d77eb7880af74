// The termbase server as the editor meets it: registered with the
// registration tool, created by ProgID and called through the function
// table of its interface, its term records read as the editor reads them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "regsvr_run.h"
#include "afx/msgbox_capture.h"
#include "com/com.h"
#include "com/safearray.h"
#include "dao/dao.h"
#include "document/termbaseserver.h"
#include "termbase/tbdelete.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"
#include "tbserverids.h"
#include "tbserversettings.h"
#include "win/oleauto.h"
#include "win/registry.h"
#include "server_test_files.h"
#include "waiting_program.h"

namespace {

using tbservertest::kEnglish;
using tbservertest::kGerman;
using tbservertest::TestPath;

std::string Narrow(const WCHAR* text)
{
    CString bytes;
    UnicodeToUtf8(CUString(text), bytes);
    return std::string(bytes);
}

// A termbase with English and German terms of a few concepts.
bool MakeTermBase(const std::string& path)
{
    std::remove(path.c_str());
    if (!CreateTermBaseDatabase(path.c_str()))
        return false;
    CTermBaseSession session;
    if (!session.Open(path.c_str()))
        return false;
    const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"water tank", u"Wassertank"}, {u"tank", u"Tank"}, {u"machine", u"Maschine"}, {u"water", u"Wasser"}};
    for (const auto& [english, german] : pairs) {
        const long conceptID = TakeNextConceptID(&session.m_DB);
        for (const auto& [lcid, text] : {std::pair<long, const char16_t*>{kEnglish, english}, {kGerman, german}}) {
            CTermVal term;
            term.m_nConceptID = conceptID;
            term.m_nLCID = lcid;
            term.m_strText = CUString(text);
            if (!term.Save(&session.m_DB, FALSE))
                return false;
        }
    }
    session.Close();
    return true;
}

// The records of a find answer, read as the editor's document reads them:
// a one-dimensional array of records of the record's size, element by
// element from the lower to the upper bound.
template <class Record>
std::vector<Record> ReadRecords(VARIANT& answer)
{
    std::vector<Record> records;
    EXPECT_NE(answer.vt & VT_ARRAY, 0);
    SAFEARRAY* array = answer.parray;
    if (array == NULL)
        return records;
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(array), sizeof(Record));
    LONG lower = 0, upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    for (LONG i = lower; i <= upper; ++i) {
        Record record{};
        EXPECT_EQ(SafeArrayGetElement(array, &i, &record), S_OK);
        records.push_back(record);
    }
    SafeArrayDestroy(array);
    answer.vt = VT_EMPTY;
    return records;
}

// The threads of this process.
size_t ThreadCount()
{
    std::error_code ec;
    const std::filesystem::directory_iterator tasks("/proc/self/task", ec);
    return ec ? 0 : static_cast<size_t>(std::distance(tasks, std::filesystem::directory_iterator()));
}

// Threads end unseen: this looks again until this process has no more than count.
bool AwaitThreadCount(size_t count, std::chrono::steady_clock::duration bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (ThreadCount() > count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class TermBaseServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY));
        m_com = CoInitialize(NULL);
        m_path = TestPath("server.tdb");
        ASSERT_TRUE(MakeTermBase(m_path));
        // The server opens the termbase it was left with.
        RememberTermBase(m_path.c_str(), TRUE);
    }
    void TearDown() override
    {
        for (IK63TermBaseServer* server : m_servers)
            server->Release();
        if (SUCCEEDED(m_com))
            CoUninitialize();
        RegDeleteKeyA(HKEY_CURRENT_USER, kTBaseServerKey);
        EXPECT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY, "/u"));
    }

    // A new server object as the editor makes it: by ProgID, then its own
    // interface asked of the dispatch interface.
    IK63TermBaseServer* CreateServer()
    {
        CLSID clsid;
        if (CLSIDFromProgID(u"K63TBaseObj.K63TBase.1", &clsid) != S_OK)
            return NULL;
        IDispatch* object = NULL;
        if (CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)) !=
            S_OK)
            return NULL;
        void* server = NULL;
        const HRESULT hr = object->QueryInterface(IID_IK63TermBaseServer, &server);
        object->Release();
        if (FAILED(hr))
            return NULL;
        m_servers.push_back(static_cast<IK63TermBaseServer*>(server));
        return m_servers.back();
    }

    // The program started through a server released and unloaded at once,
    // and let end then: what went wrong, or nothing.
    std::string ProgramEndsAfterUnload(void (*unload)())
    {
        const auto bound = std::chrono::seconds(30);
        WaitingProgram program(TestPath("waiting"));
        setenv("K63_TERMBASE_PROGRAM", program.Path().c_str(), 1);
        IK63TermBaseServer* server = CreateServer();
        if (server == NULL)
            return "no server";
        const size_t threads = ThreadCount();
        LONG conceptID = 3, sourceLCID = kEnglish, targetLCID = kGerman;
        if (server->ViewConcept(&conceptID, &sourceLCID, &targetLCID) != S_OK)
            return "the program did not start";
        if (program.AwaitStart(bound) <= 0)
            return "the program did not tell it runs";
        m_servers.clear();
        server->Release();
        unload();
        if (void* module = dlopen(K63TBASE_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(module);
            return "the server's module stayed loaded";
        }
        program.LetEnd();
        if (!program.AwaitEnd(bound))
            return "the program did not end";
        if (!program.AwaitReaped(bound))
            return "the program was left a zombie";
        if (!AwaitThreadCount(threads, bound))
            return "the thread that reaps the program stayed";
        return "";
    }

    static LONG Language(IK63TermBaseServer* server, const char16_t* code, LONG* found = NULL)
    {
        BSTR text = SysAllocString(code);
        LONG index = -1, known = -1;
        EXPECT_EQ(server->GetLanguageIndex(&text, &index, &known), S_OK);
        SysFreeString(text);
        if (found != NULL)
            *found = known;
        return index;
    }

    static VARIANT Find(IK63TermBaseServer* server, const char16_t* text, LONG nArg)
    {
        BSTR source = SysAllocString(text);
        VARIANT answer;
        VariantInit(&answer);
        EXPECT_EQ(server->FindTerms(&source, Language(server, u"EN-US"), Language(server, u"DE"), nArg, &answer),
                  S_OK);
        SysFreeString(source);
        return answer;
    }

    HRESULT m_com = E_FAIL;
    std::string m_path;
    std::vector<IK63TermBaseServer*> m_servers;
};

TEST_F(TermBaseServerTest, ReadsTermRecordsThroughTheFunctionTableAsTheEditorDoes)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    LONG open = 0;
    ASSERT_EQ(server->IsGlossaryOpen(&open), S_OK);
    ASSERT_EQ(open, 1);

    // U+1F600 takes two UTF-16 units before the terms.
    const char16_t* text = u"\U0001F600 Remove the water tank from the machine.";
    VARIANT answer = Find(server, text, 0);
    const std::vector<TERMWORD> words = ReadRecords<TERMWORD>(answer);
    // The tank inside the water tank is no term of its own for a replacement.
    ASSERT_EQ(words.size(), 3u);
    const struct {
        LONG start, length;
        const char* replacement;
    } expected[] = {{14, 10, "Wassertank"}, {14, 5, "Wasser"}, {34, 7, "Maschine"}};
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].nStart, expected[i].start) << i;
        EXPECT_EQ(words[i].nLength, expected[i].length) << i;
        EXPECT_EQ(Narrow(words[i].pszReplacement), expected[i].replacement) << i;
        EXPECT_EQ(words[i].bDrop, 0) << i;
    }

    // For the glossary pane every term pair, nested ones too.
    answer = Find(server, text, 1);
    std::vector<std::string> pairs;
    for (const TERMPAIR& pair : ReadRecords<TERMPAIR>(answer))
        pairs.push_back(Narrow(pair.pszSource) + "=" + Narrow(pair.pszTarget));
    EXPECT_EQ(pairs, (std::vector<std::string>{"water tank=Wassertank", "water=Wasser", "tank=Tank",
                                               "machine=Maschine"}));
}

TEST_F(TermBaseServerTest, LanguageCodesMapToTheTermbasesLanguages)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    const struct {
        const char16_t* code;
        LONG index, found;
    } cases[] = {{u"EN-US", kEnglish, 1}, {u"en-us", kEnglish, 1}, {u"DE", kGerman, 1},
                 {u"DE-AT", kGerman, 1},  // the termbase's own German
                 {u"FR", 1036, 1},        // a language terms can be added in
                 {u"XX", 0, 0}};
    for (const auto& c : cases) {
        LONG found = -1;
        EXPECT_EQ(Language(server, c.code, &found), c.index) << Narrow(c.code);
        EXPECT_EQ(found, c.found) << Narrow(c.code);
    }
}

TEST_F(TermBaseServerTest, AddedTermPairIsAConceptFoundAtOnceAndShownToTheUser)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    BSTR source = SysAllocString(u"descale");
    BSTR target = SysAllocString(u"entkalken");
    LONG sourceLCID = kEnglish, targetLCID = kGerman, conceptID = 0;
    ASSERT_EQ(server->Add(&source, &target, &sourceLCID, &targetLCID, &conceptID), S_OK);
    SysFreeString(source);
    SysFreeString(target);
    EXPECT_EQ(conceptID, 5) << "the concept after the four made";

    VARIANT answer = Find(server, u"Descale the machine.", 0);
    const std::vector<TERMWORD> words = ReadRecords<TERMWORD>(answer);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Narrow(words[0].pszReplacement), "entkalken");

    // In the file: the concept's two terms, and both languages displayed for
    // the user the server works as.
    CDaoDatabase db;
    db.Open(m_path.c_str());
    CMinMaxRecordSet terms(&db);
    terms.Open(dbOpenSnapshot, "SELECT COUNT(*) As MinMax FROM GDMain WHERE ConceptID = 5");
    EXPECT_EQ(terms.m_MinMax, 2);
    terms.Close();
    CMinMaxRecordSet languages(&db);
    languages.Open(dbOpenSnapshot, "SELECT COUNT(*) As MinMax FROM GDLanguages WHERE LCID IN (1033, 1031)");
    EXPECT_EQ(languages.m_MinMax, 2);
    languages.Close();
    db.Close();
}

// The termbase program works on the same file while the editor runs: what
// it adds, changes and deletes is what the next find of the same server
// object sees.
TEST_F(TermBaseServerTest, FindSeesWhatTheTermbaseProgramChangedSinceTheLastFind)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    const char16_t* text = u"Descale the machine, then fill the water tank.";
    auto pairs = [&] {
        VARIANT answer = Find(server, text, 1);
        std::vector<std::string> found;
        for (const TERMPAIR& pair : ReadRecords<TERMPAIR>(answer))
            found.push_back(Narrow(pair.pszSource) + "=" + Narrow(pair.pszTarget));
        return found;
    };
    ASSERT_EQ(pairs(), (std::vector<std::string>{"machine=Maschine", "water tank=Wassertank", "water=Wasser",
                                                 "tank=Tank"}));

    CTermBaseSession program;
    ASSERT_TRUE(program.Open(m_path.c_str()));
    CDaoDatabase& db = program.m_DB;
    // Added: a new concept.
    const long added = TakeNextConceptID(&db);
    for (const auto& [lcid, term] : {std::pair<long, const char16_t*>{kEnglish, u"descale"}, {kGerman, u"entkalken"}}) {
        CTermVal value;
        value.m_nConceptID = added;
        value.m_nLCID = lcid;
        value.m_strText = CUString(term);
        ASSERT_TRUE(value.Save(&db, FALSE));
    }
    // Changed: the translation of "machine" (concept 3).
    {
        CTermsSet set(&db);
        set.m_strFilter = "ConceptID = 3 AND LCID = 1031";
        set.Open(dbOpenDynaset);
        ASSERT_FALSE(set.IsEOF());
        CTermVal value(&set);
        set.Close();
        value.m_strText = CUString(u"Ger\u00e4t");
        ASSERT_TRUE(value.Save(&db, FALSE));
    }
    // Deleted: the concept of "tank" (concept 2).
    ASSERT_TRUE(DeleteConceptRows(&db, 2));
    program.Close();

    EXPECT_EQ(pairs(), (std::vector<std::string>{"descale=entkalken", "machine=Ger\u00e4t", "water tank=Wassertank",
                                                 "water=Wasser"}));
}

TEST_F(TermBaseServerTest, ClosedTermbaseFindsNothingAndStaysClosedForTheNextStart)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->Close(), S_OK);
    LONG open = 1;
    EXPECT_EQ(server->IsGlossaryOpen(&open), S_OK);
    EXPECT_EQ(open, 0);
    BSTR text = SysAllocString(u"the water tank");
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(server->FindTerms(&text, kEnglish, kGerman, 0, &answer), S_OK);
    SysFreeString(text);
    EXPECT_TRUE(ReadRecords<TERMWORD>(answer).empty());

    IK63TermBaseServer* next = CreateServer();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->IsGlossaryOpen(&open), S_OK);
    EXPECT_EQ(open, 0);
}

TEST_F(TermBaseServerTest, LateBoundNamesHaveTheirDispatchIdentifiers)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    const char16_t* names[] = {u"FindInText",          u"Open",        u"Close", u"IsGlossaryOpen",
                               u"GetLCIDFromLangCode", u"ViewConcept", u"Add",   u"ViewMiniBrowser"};
    for (DISPID expected = 1; expected <= 8; ++expected) {
        std::u16string name = names[expected - 1];
        LPOLESTR text = name.data();
        DISPID dispid = 0;
        EXPECT_EQ(server->GetIDsOfNames(IID_NULL, &text, 1, 0, &dispid), S_OK);
        EXPECT_EQ(dispid, expected);
    }
    // IsGlossaryOpen late-bound, its flag by reference.
    LONG open = 0;
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4 | VT_BYREF;
    arg.plVal = &open;
    DISPPARAMS params = {&arg, NULL, 1, 0};
    EXPECT_EQ(server->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, NULL, NULL, NULL), S_OK);
    EXPECT_EQ(open, 1);
}

TEST_F(TermBaseServerTest, ViewConceptStartsTheTermbaseProgramAtTheConcept)
{
    IK63TermBaseServer* server = CreateServer();
    ASSERT_NE(server, nullptr);
    const std::string script = TestPath("program.sh");
    const std::string written = TestPath("program.args");
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" > \"" << written << ".part\" && mv \"" << written << ".part\" \""
                          << written << "\"\n";
    ASSERT_EQ(std::system(("chmod +x \"" + script + "\"").c_str()), 0);
    const char* previous = std::getenv("K63_TERMBASE_PROGRAM");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("K63_TERMBASE_PROGRAM", script.c_str(), 1);
    LONG conceptID = 3, sourceLCID = kEnglish, targetLCID = kGerman;
    EXPECT_EQ(server->ViewConcept(&conceptID, &sourceLCID, &targetLCID), S_OK);
    if (previous != nullptr)
        setenv("K63_TERMBASE_PROGRAM", kept.c_str(), 1);
    else
        unsetenv("K63_TERMBASE_PROGRAM");

    std::string args;
    for (int i = 0; i < 100 && args.empty(); ++i) {
        std::ifstream in(written);
        std::getline(in, args);
        if (args.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(args, m_path + " 3");
}

// The termbase program outlives the server that started it, and the
// editor frees unused libraries whenever a document closes its memory: the
// server's module is unloaded while the program runs, and nothing of it may
// run when the program ends. Each way the module goes, in a process of its
// own that starts afresh: a process that made the module keep locals of its
// thread keeps the module for good.
TEST_F(TermBaseServerTest, TheTermbaseProgramEndsAfterTheServersModuleWasUnloaded)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, void (*)()> unloads[] = {{"CoFreeUnusedLibraries", &CoFreeUnusedLibraries},
                                                          {"CoUninitialize", &CoUninitialize}};
    for (const auto& [name, unload] : unloads) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(
            {
                const std::string failure = ProgramEndsAfterUnload(unload);
                std::fputs(failure.c_str(), stderr);
                std::fflush(stderr);
                ::_exit(failure.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
