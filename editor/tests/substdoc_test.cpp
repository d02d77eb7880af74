// The editor document: its settings written back, the document kinds by
// extension, the file held against other programs, and the skeleton
// carried into a document saved under a new name.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "afx/file.h"
#include "dockind.h"
#include "editor_fixture.h"
#include "substdoc.h"
#include "exchange/sklparse.h"
#include "textcore/cmnsettings.h"
#include "textcore/zfile.h"

using editortest::Path;

namespace {

// A document on the stack: never deleted by the framework.
std::unique_ptr<CSubstDoc> MakeDoc()
{
    auto doc = std::make_unique<CSubstDoc>();
    doc->m_bAutoDelete = FALSE;
    return doc;
}

void SaveSmallDocument(const std::string& path)
{
    auto doc = MakeDoc();
    doc->m_strSourceLang = "EN-US";
    doc->m_strTargetLang = "DE";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    doc->OnCloseDocument();
}

std::string ReadEntry(const std::string& path, const char* entry)
{
    CZFile file(entry, "m");
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
        return "<none>";
    std::string bytes(256, '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return bytes;
}

class EditorDocument : public editortest::EditorTest {};

TEST_F(EditorDocument, SettingsAreWrittenBackScoresAsTwoDecimals)
{
    WriteCmnSettingsString("ConcordanceMinMatch", "not a number");
    WriteCmnSettingsString("TMFuzMatchAccept", "72.5");
    WriteCmnSettingsInt("MaxUndoMem", 4096);
    WriteCmnSettingsInt("TMUseAMDateTime", 0);
    WriteCmnSettingsInt("TMUseAMNumeric", 0);
    WriteCmnSettingsInt("TMUseAMAcronym", 0);
    {
        auto doc = MakeDoc();
        EXPECT_DOUBLE_EQ(doc->m_dConcordanceMinMatch, 100.0);
        EXPECT_DOUBLE_EQ(doc->m_dTMAccept, 72.5);
        EXPECT_EQ(doc->m_nMaxUndoMem, 4096);
        EXPECT_EQ(doc->m_nAutoTMLookupDelay, 500);
        EXPECT_EQ(doc->m_bAutoMatch, 0);
        doc->m_nConcordanceNumHits = 25;
    }
    EXPECT_EQ(std::string(GetCmnSettingsString("ConcordanceMinMatch", "")), "100.00");
    EXPECT_EQ(std::string(GetCmnSettingsString("TMFuzMatchAccept", "")), "72.50");
    EXPECT_EQ(std::string(GetCmnSettingsString("AutoFuzMatchAccept", "")), "100.00");
    EXPECT_EQ(GetCmnSettingsInt("ConcordanceNumHits", 0), 25u);
    EXPECT_EQ(GetCmnSettingsInt("MaxUndoMem", 0), 4096u);
    EXPECT_EQ(GetCmnSettingsInt("EnterConfFP", 7), 1u);
    EXPECT_EQ(GetCmnSettingsInt("AutoTMLookupDelay", 0), 500u);
}

TEST_F(EditorDocument, ScoresReadAsNumbersAndAnythingElseAsOneHundred)
{
    EXPECT_DOUBLE_EQ(CSubstDoc::ParseScore("70.0"), 70.0);
    EXPECT_DOUBLE_EQ(CSubstDoc::ParseScore(" 85"), 85.0);
    EXPECT_DOUBLE_EQ(CSubstDoc::ParseScore(""), 100.0);
    EXPECT_DOUBLE_EQ(CSubstDoc::ParseScore("abc"), 100.0);
    EXPECT_EQ(std::string(CSubstDoc::FormatScore(72.0)), "72.00");
    EXPECT_EQ(std::string(CSubstDoc::FormatScore(5.0)), " 5.00");
}

struct KindCase {
    const char* path;
    DWORD previous;
    DWORD expected;
};

TEST(DocumentKind, FollowsTheExtension)
{
    const KindCase cases[] = {
        {"/d/a.duv", 0x73, DOCTYPE_TRANSLATION},
        {"/d/A.DUV", 2, DOCTYPE_TRANSLATION},
        {"/d/a.iad", 1, DOCTYPE_ALIGNMENT},
        {"/d/a.IAD", 0x73, DOCTYPE_ALIGNMENT},
        {"/d/a.ttd", 1, 0x73},
        {"/d/a.ttd", 0x81, 0xF3},
        // Whatever else: a translation document, whatever came before.
        {"/d/a.txt", DOCTYPE_ALIGNMENT, DOCTYPE_TRANSLATION},
        {"/d/a.txt", 0x73, DOCTYPE_TRANSLATION},
        {"/d.iad/noext", DOCTYPE_ALIGNMENT, DOCTYPE_TRANSLATION},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(DocumentFlagsForPath(c.path, ".duv", c.previous), c.expected) << c.path << " after " << c.previous;
}

TEST_F(EditorDocument, UnknownExtensionOpensAsTranslationNotAsThePreviousKind)
{
    SaveSmallDocument(Path("a.iad"));
    SaveSmallDocument(Path("a.txt"));
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnOpenDocument(Path("a.iad").c_str()));
    EXPECT_EQ(doc->m_dwFileType & 0xF, DOCTYPE_ALIGNMENT);
    ASSERT_TRUE(doc->OnOpenDocument(Path("a.txt").c_str()));
    EXPECT_EQ(doc->m_dwFileType & 0xF, DOCTYPE_TRANSLATION);
    doc->OnCloseDocument();
}

TEST_F(EditorDocument, OpenFileIsHeldUntilClosedAndASecondInstanceIsToldItIsInUse)
{
    const std::string path = Path("held.duv");
    SaveSmallDocument(path);
    auto first = MakeDoc();
    ASSERT_TRUE(first->OnOpenDocument(path.c_str()));
    EXPECT_TRUE(first->IsFileHeld());

    // Another program (here a child process) cannot open the file at all.
    const pid_t child = fork();
    if (child == 0) {
        CFile probe;
        _exit(probe.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could open the held file";

    // A second editor document is refused with a message saying why, and
    // keeps what it had.
    SaveSmallDocument(Path("other.duv"));
    auto second = MakeDoc();
    ASSERT_TRUE(second->OnOpenDocument(Path("other.duv").c_str()));
    m_boxes.Clear();
    EXPECT_FALSE(second->OnOpenDocument(path.c_str()));
    EXPECT_TRUE(SawBox("is open in another Zef Edit window or program"));
    EXPECT_TRUE(second->IsFileHeld());

    // Saving lets go of the file for the save only.
    EXPECT_TRUE(first->OnSaveDocument(path.c_str()));
    EXPECT_TRUE(first->IsFileHeld());
    first->OnCloseDocument();
    EXPECT_FALSE(first->IsFileHeld());
    EXPECT_TRUE(second->OnOpenDocument(path.c_str()));
    second->OnCloseDocument();
}

TEST_F(EditorDocument, SaveUnderANewNameCarriesTheSkeleton)
{
    const std::string skeleton = Path("packed.skl");
    {
        CZFile file("skl", static_cast<const char*>(nullptr));
        ASSERT_TRUE(file.Open(skeleton.c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Write("SKELETON", 8);
        file.Close();
    }
    const std::string first = Path("first.duv");
    ASSERT_TRUE(SavePrependedSKLDoc(first.c_str(), skeleton.c_str()));
    auto doc = MakeDoc();
    doc->SetPathName(first.c_str(), FALSE);
    doc->m_strSourceLang = "EN-US";
    ASSERT_TRUE(doc->OnSaveDocument(first.c_str()));
    const std::string second = Path("second.duv");
    ASSERT_TRUE(doc->OnSaveDocument(second.c_str()));
    // The editor holds the file it saved last; the files are read once it
    // has let go.
    doc->OnCloseDocument();
    EXPECT_EQ(ReadEntry(first, "skl"), "SKELETON");
    EXPECT_EQ(ReadEntry(second, "skl"), "SKELETON");
    auto again = MakeDoc();
    EXPECT_TRUE(again->OnOpenDocument(second.c_str()));
    EXPECT_EQ(std::string(again->m_strSourceLang), "EN-US");
    again->OnCloseDocument();
}

TEST_F(EditorDocument, WhileAMemoryApplyRunsTheDocumentCannotBeClosedOrReplaced)
{
    auto doc = MakeDoc();
    doc->SetModifiedFlag(FALSE);
    doc->m_bTMBusy = 1;
    EXPECT_FALSE(doc->SaveModified());
    doc->m_bTMBusy = 0;
    EXPECT_TRUE(doc->SaveModified());
}

TEST_F(EditorDocument, SaveWarnsOfSegmentsThatNeedFormatPainting)
{
    auto doc = MakeDoc();
    CSegData data;
    doc->m_SegDataArr.SetAtGrow(3, data);
    data.m_nFlags = 0x3000;
    doc->m_SegDataArr.SetAtGrow(1, data);
    doc->m_SegDataArr.SetAtGrow(2, data);
    EXPECT_EQ(doc->WarnFormatPaintRequired(), 2);
    EXPECT_TRUE(SawBox("Warning 2 segment(s) require format painting."));
}

} // namespace
