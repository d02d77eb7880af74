// The document and the real memory server: created by ProgID once the
// server is registered, opened exclusively, closed when the document goes.
// Also the document's own automation object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <sys/wait.h>

#include "../../substdoc/tests/test_doc.h"
#include "com/com.h"
#include "com/ole_app.h"
#include "document/bstrholder.h"
#include "document/substdoc_dispatch.h"
#include "document/tmclient.h"

namespace {

// Registers the server library through the shell and returns the tool's exit code, or -1 when the
// command did not end normally, so callers need only compare with 0.
int RunRegsvr()
{
    const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: a tool that exits with 3 arrives as
    // 768, and WEXITSTATUS turns that back into 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Registration has to come before the document is built, because the memory object is expected to
// exist as soon as the constructor is done.
TEST(TMClient, DocumentCreatesTheRegisteredServerAndOpensMemoriesExclusively)
{
    ASSERT_EQ(0, RunRegsvr());
    // The result is kept because a successful CoInitialize, S_FALSE for an already initialised
    // thread included, needs its own CoUninitialize.
    const HRESULT com = CoInitialize(NULL);
    {
        // The inner scope ends the document, and with it the server object it holds, before COM is
        // shut down.
        CMessageBoxCapture boxes;
        CTestDoc doc;
        EXPECT_TRUE(boxes.Boxes().empty());
        ASSERT_NE(nullptr, doc.m_pTMObj);
        EXPECT_EQ(nullptr, doc.m_pTMOObj); // the ODBC twin is not installed
        // Masking with the one bit leaves the server free to have other options set.
        EXPECT_EQ(TMOPTION_EXCLUSIVE, doc.m_pTMObj->GetOptions() & TMOPTION_EXCLUSIVE);
        EXPECT_EQ(0, doc.m_pTMObj->IsOpen());
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

// The application may not exit while the document lives and may again once it is gone, so the two
// checks stand on either side of the inner scope's end.
TEST(DocumentAutomation, DocumentIsADispatchObjectWithoutMembersThatHoldsTheApplication)
{
    CMessageBoxCapture boxes;
    {
        CTestDoc doc;
        EXPECT_FALSE(AfxOleCanExitApp());
        // FALSE asks for the pointer without an added reference, so it must not be released here.
        IDispatch* dispatch = doc.GetIDispatch(FALSE);
        ASSERT_NE(nullptr, dispatch);
        void* same = nullptr;
        ASSERT_EQ(S_OK, dispatch->QueryInterface(IID_IK63SubstDocument, &same));
        // The pointer from QueryInterface does carry its own reference, which has to be given back
        // or the document's count would stay too high.
        static_cast<IDispatch*>(same)->Release();
        OLECHAR name[] = u"Anything";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        EXPECT_EQ(DISP_E_UNKNOWNNAME, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        // The variable started at 0, so finding DISPID_UNKNOWN shows that the failing lookup wrote
        // it.
        EXPECT_EQ(DISPID_UNKNOWN, id);
    }
    EXPECT_TRUE(AfxOleCanExitApp());
}

} // namespace

// The members no part of the editor calls reach the server with their
// arguments in the server's order and types: a memory is walked, filtered,
// exported and imported through the client alone.
class TMClientMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, RunRegsvr());
        m_com = CoInitialize(NULL);
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        m_dir = std::filesystem::temp_directory_path() / ("k63_tmclient_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(m_tm.CreateDispatch("K63TMObj.K63TMObj.1"));
        m_tm.SetOptions(TMOPTION_NO_MESSAGES);
    }
    void TearDown() override
    {
        // The order matters: the memory is closed before its directory is deleted, and the object
        // is released while COM is still initialised.
        m_tm.Close();
        m_tm.ReleaseDispatch();
        std::filesystem::remove_all(m_dir);
        if (SUCCEEDED(m_com))
            CoUninitialize();
    }
    CString PathOf(const char* name) const { return CString((m_dir / name).string().c_str()); }
    // A fresh memory holding the given EN-US/DE pairs, stored from one
    // source file, left open.
    void CreateMemory(const char* name, std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        // The BSTRs go to the server by address, so each argument needs a named holder that lives
        // through the call. The function returns void because a failing ASSERT leaves it with a
        // plain return.
        CBstrHolder file{PathOf(name)};
        // The two calls report success in opposite ways: Create answers 0 when it worked, while
        // Update answers 1 for a unit it recorded.
        ASSERT_EQ(0, m_tm.Create(&file));
        for (const auto& [source, translation] : pairs) {
            CBstrHolder s{CString(source)}, sl{CString("EN-US")}, t{CString(translation)}, tl{CString("DE")};
            CBstrHolder sourceFile{CString("manual.rtf")}, project{CString("")};
            ASSERT_EQ(1, m_tm.Update(&s, &sl, &t, &tl, &sourceFile, &project, 0x2, 0));
        }
    }

    IK63TMObj m_tm;
    // Starts as a failure so that TearDown does not call CoUninitialize when SetUp stops at the
    // registration, before COM was initialised.
    HRESULT m_com = E_FAIL;
    std::filesystem::path m_dir;
};

// The first two units share their source text but differ in translation, which gives the duplicate
// selection something to find; the third has a source of its own.
TEST_F(TMClientMembers, SelectionsDuplicatesAndFiltersWalkTheMemory)
{
    CreateMemory("walk.mdb", {{"Open the file.", "Datei öffnen."},
                              {"Open the file.", "Öffnen Sie die Datei."},
                              {"Close the window.", "Fenster schließen."}});
    CBstrHolder sl{CString("EN-US")}, tl{CString("DE")}, none1, none2, none3;
    // The return value is the number of units selected, here all three stored ones. The three
    // empty holders stand for criteria left open.
    ASSERT_EQ(3, m_tm.SelectTranslations(&sl, &tl, &none1, &none2, &none3));
    long id = 0, sourcePage = 0, targetPage = 0, uses = -1;
    DATE created = 0, lastUsed = 0, lastModified = 0;
    CBstrHolder source, translation, createdBy, modifiedBy, sourceFile;
    ASSERT_NE(0, m_tm.GetSelectedTranslation(0x1000, 0, &id, &sourcePage, &source, &targetPage, &translation, &uses,
                                             &created, &createdBy, &lastUsed, &lastModified, &modifiedBy,
                                             &sourceFile));
    EXPECT_GT(id, 0);
    EXPECT_EQ(u"Open the file.", source.Text());
    EXPECT_EQ(u"Datei öffnen.", translation.Text());
    EXPECT_GT(created, 0.0);
    EXPECT_EQ(u"manual.rtf", sourceFile.Text());

    EXPECT_GT(m_tm.SelectDuplicates(&sl, &tl), 0);
    // The holders are emptied before they are used again. The duplicate has the same source text
    // as the unit read before, so a leftover string would let the check below pass by itself.
    source.Reset();
    translation.Reset();
    sourceFile.Reset();
    createdBy.Reset();
    modifiedBy.Reset();
    ASSERT_NE(0, m_tm.GetSelectedDuplicate(1, 0, &id, &sourcePage, &source, &targetPage, &translation,
                                           &uses, &created, &createdBy, &lastUsed, &lastModified, &modifiedBy,
                                           &sourceFile));
    EXPECT_EQ(u"Open the file.", source.Text());

    CBstrHolder name{CString("Files")}, text{CString("file")}, empty1, empty2, conditions;
    // The arguments run name, source text, source language, target text, target language,
    // conditions. GetFilter hands them back in the same order, into separate holders, so the
    // comparison is not made with the inputs.
    ASSERT_NE(0, m_tm.AddFilter(&name, &text, &sl, &empty1, &tl, &conditions));
    EXPECT_NE(0, m_tm.IsExistingFilter(&name));
    CBstrHolder gotName, gotSource, gotSourceLang, gotTarget, gotTargetLang, gotConditions;
    ASSERT_NE(0, m_tm.GetFilter(0x1, &gotName, &gotSource, &gotSourceLang, &gotTarget, &gotTargetLang,
                                &gotConditions));
    EXPECT_EQ(u"Files", gotName.Text());
    EXPECT_EQ(u"file", gotSource.Text());
    EXPECT_NE(0, m_tm.DeleteFilter(&name));
    EXPECT_EQ(0, m_tm.IsExistingFilter(&name));
}

TEST_F(TMClientMembers, FrequentUnitsExportAndImportCarryTheUnits)
{
    CreateMemory("main.mdb", {{"Save the file.", "Datei speichern."}, {"Print the page.", "Seite drucken."}});
    CBstrHolder lang{CString("DE")};
    long id = 0, page = 0;
    CBstrHolder text;
    // Two calls bring the use count of unit 1, the first pair stored, to 2. The export further
    // down reads that figure back.
    m_tm.SetUsed(1, &lang);
    m_tm.SetUsed(1, &lang);
    ASSERT_NE(0, m_tm.GetFirstFRUSegment(&lang, 2, &id, &page, &text));
    EXPECT_EQ(1, id);
    EXPECT_EQ(u"Datei speichern.", text.Text());
    CBstrHolder nextLang, nextText;
    // Zero marks the end of the walk, as only one unit has been used.
    EXPECT_EQ(0, m_tm.GetNextFRUSegment(&id, &nextLang, &page, &nextText)) << "the other unit was never used";
    CBstrHolder ids, totals, words;
    m_tm.GetSourcesInOrderOfFOU(&ids, &totals, &words);
    EXPECT_TRUE(ids.IsEmpty()) << "no source document was analysed";

    // A walk of the pair's units, then a copy into another memory.
    CBstrHolder noTarget, sl{CString("EN-US")}, tl{CString("DE")}, conditions;
    // The return value is the number of units the walk will deliver. Each Export or ExportSimple
    // call then takes the next one.
    ASSERT_EQ(2, m_tm.PrepareExport(&noTarget, &sl, &tl, &conditions));
    long sourcePage = 0, targetPage = 0, uses = 0;
    DATE created = 0, lastUsed = 0, lastModified = 0;
    CBstrHolder exSl, source, exTl, translation, createdBy, modifiedBy, sourceFile, project;
    ASSERT_EQ(1, m_tm.Export(&id, &exSl, &sourcePage, &source, &exTl, &targetPage, &translation, &uses, &created,
                             &createdBy, &lastUsed, &lastModified, &modifiedBy, &sourceFile, &project));
    EXPECT_EQ(u"Save the file.", source.Text());
    EXPECT_EQ(u"Datei speichern.", translation.Text());
    EXPECT_EQ(2, uses);
    source.Reset();
    translation.Reset();
    exSl.Reset();
    exTl.Reset();
    // ExportSimple continues the walk that Export began, so it delivers the second unit and not
    // the first again.
    ASSERT_EQ(1, m_tm.ExportSimple(&id, &exSl, &sourcePage, &source, &exTl, &targetPage, &translation));
    EXPECT_EQ(u"Print the page.", source.Text());

    m_tm.Close();
    CreateMemory("other.mdb", {});
    // CreateMemory leaves the new memory open, so it is closed here before Open is tried on the
    // same file.
    m_tm.Close();
    CBstrHolder main{PathOf("main.mdb")}, other{PathOf("other.mdb")};
    ASSERT_EQ(0, m_tm.Open(&other));
    const unsigned long before = m_tm.ChangeCount();
    // PrepareImport only counts the units waiting in the other memory; ImportCopy does the storing
    // and answers with the same 2. The change count is taken before both.
    ASSERT_EQ(2, m_tm.PrepareImport(&main, &sl, &tl, 0));
    EXPECT_EQ(2, m_tm.ImportCopy(0));
    EXPECT_GT(m_tm.ChangeCount(), before) << "an import changes what the memory holds";
    CBstrHolder none1, none2, none3;
    // This memory was created empty, so both units found here must have come through the import.
    EXPECT_EQ(2, m_tm.SelectTranslations(&sl, &tl, &none1, &none2, &none3));
}
