// The editor document: its settings written back, the document kinds by
// extension, the file held against other programs, and the skeleton
// carried into a document saved under a new name.
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "afx/file.h"
#include "dockind.h"
#include "openfilehandle.h"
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
    // The unique_ptr owns the document. OnCloseDocument deletes an auto-delete document itself, so
    // leaving this flag on would free the object a second time when the pointer goes out of scope.
    doc->m_bAutoDelete = FALSE;
    return doc;
}

// Leaves a closed file at path with languages that later checks read back. The ASSERT ends just
// this helper when it fails, so the calling test runs on. Closing matters because a document still
// holds its file after a save, and the next open would be refused.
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
    // Read returns the number of bytes it got; cutting the buffer to it keeps the zero padding out
    // of the comparison.
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return bytes;
}

class EditorDocument : public editortest::EditorTest {};

TEST_F(EditorDocument, SettingsAreWrittenBackScoresAsTwoDecimals)
{
    // The settings are put in place before MakeDoc because the document reads them while it is
    // constructed. This one cannot be parsed and comes back as 100.0 below.
    WriteCmnSettingsString("ConcordanceMinMatch", "not a number");
    WriteCmnSettingsString("TMFuzMatchAccept", "72.5");
    WriteCmnSettingsInt("MaxUndoMem", 4096);
    WriteCmnSettingsInt("TMUseAMDateTime", 0);
    WriteCmnSettingsInt("TMUseAMNumeric", 0);
    WriteCmnSettingsInt("TMUseAMAcronym", 0);
    {
        // The block ends the document's life before the settings are read again: nothing in it
        // saves explicitly, so the values checked afterwards are those written as the document
        // goes away. The field changed to 25 shows that the current members are written, not the
        // values first read.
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
    // The fallback of 7 differs from the expected 1, so a missing entry would fail here instead of
    // passing by way of its default.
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
    // Scores are padded to five characters, so 5.0 gets a leading blank while 72.0 fills the
    // width. The " 85" case above shows that ParseScore accepts such a blank, which lets a
    // formatted score be read back.
    EXPECT_EQ(std::string(CSubstDoc::FormatScore(5.0)), " 5.00");
}

// One call of DocumentFlagsForPath: the path, the flags the document had before, and the flags it
// must have afterwards.
struct KindCase {
    const char* path;
    DWORD previous;
    DWORD expected;
};

TEST(DocumentKind, FollowsTheExtension)
{
    // For .duv and .iad the previous flags are replaced outright, in either letter case. For .ttd
    // they are kept and 0x73 is added: 0x81 | 0x73 gives 0xF3, and 1 | 0x73 gives 0x73. The last
    // row has its dot in a folder name, which must not count as an extension.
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
    // Both files are opened in the same document with no close between them, the alignment file
    // first, so a kind carried over from the previous file would show in the second check. The
    // mask 0xF picks the kind out of the other flag bits.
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
    // The child reports through its exit status: 0 when the open was refused, 1 when it succeeded.
    // It leaves with _exit so that the copied test process runs no exit handlers and does not
    // flush the parent's buffered output a second time.
    if (child == 0) {
        CFile probe;
        _exit(probe.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning just for a normal exit, hence WIFEXITED first; a child killed by a
    // signal counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could open the held file";

    // A second editor document is refused with a message saying why, and
    // keeps what it had.
    SaveSmallDocument(Path("other.duv"));
    auto second = MakeDoc();
    ASSERT_TRUE(second->OnOpenDocument(Path("other.duv").c_str()));
    // Messages from constructing and opening the documents are dropped here, so the box found
    // below must come from the refused open.
    m_boxes.Clear();
    EXPECT_FALSE(second->OnOpenDocument(path.c_str()));
    EXPECT_TRUE(SawBox("is open in another Zef Edit window or program"));
    EXPECT_TRUE(second->IsFileHeld());

    // Saving lets go of the file for the save only.
    EXPECT_TRUE(first->OnSaveDocument(path.c_str()));
    EXPECT_TRUE(first->IsFileHeld());
    first->OnCloseDocument();
    EXPECT_FALSE(first->IsFileHeld());
    // The same document that was refused before now succeeds, without being closed first, which
    // shows that it was the hold of the first document that stood in its way.
    EXPECT_TRUE(second->OnOpenDocument(path.c_str()));
    second->OnCloseDocument();
}

TEST_F(EditorDocument, AutoSaveAndSaveAsKeepHoldingTheDocumentsOwnFile)
{
    const std::string path = Path("autosaved.duv");
    const std::string backup = Path("autosaved.backup.duv");
    SaveSmallDocument(path);
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    // OnOpenDocument is called directly here, and in MFC it is the caller that records the path
    // afterwards. The test does that itself so that the document knows which file is its own.
    doc->SetPathName(path.c_str(), FALSE);
    doc->m_bAutoSaveEnabled = 1;
    doc->m_nAutoSaveDelay = 5;
    // The second round starts from the state the first auto-save left behind, with the backup
    // already there, so a hold lost or moved to the backup in round one would also show in round
    // two.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        doc->SetModifiedFlag(TRUE);
        // Sets the last auto-save 600 seconds back, so that the delay of 5 has run out and
        // CheckAutoSave acts at once without the test having to wait.
        doc->m_tLastAutoSave = std::time(NULL) - 10 * 60;
        doc->CheckAutoSave();
        ASSERT_TRUE(std::filesystem::exists(backup));
        // The holder is doc, in this same process, and still counts as "elsewhere" for this query.
        // The backup must not be held, since it is a copy and not the document's own file.
        EXPECT_TRUE(COpenFileHandle::IsHeldElsewhere(path.c_str()));
        EXPECT_FALSE(COpenFileHandle::IsHeldElsewhere(backup.c_str()));
        // A second editor is told the document is in use.
        auto second = MakeDoc();
        m_boxes.Clear();
        EXPECT_FALSE(second->OnOpenDocument(path.c_str()));
        EXPECT_TRUE(SawBox("is open in another Zef Edit window or program"));
    }
    const std::string renamed = Path("renamed.duv");
    // TRUE makes the new path the document's own, as in MFC's DoSave. The hold has to move with
    // it: the new file is held and the old one is free again.
    ASSERT_TRUE(doc->DoSave(renamed.c_str(), TRUE));
    EXPECT_TRUE(COpenFileHandle::IsHeldElsewhere(renamed.c_str()));
    EXPECT_FALSE(COpenFileHandle::IsHeldElsewhere(path.c_str()));
    doc->OnCloseDocument();
    EXPECT_FALSE(COpenFileHandle::IsHeldElsewhere(renamed.c_str()));
}

TEST_F(EditorDocument, SaveUnderANewNameCarriesTheSkeleton)
{
    const std::string skeleton = Path("packed.skl");
    {
        CZFile file("skl", static_cast<const char*>(nullptr));
        ASSERT_TRUE(file.Open(skeleton.c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Write("SKELETON", 8);
        // The skeleton has to be complete on disk before SavePrependedSKLDoc reads it by path.
        file.Close();
    }
    const std::string first = Path("first.duv");
    // Makes first.duv with the skeleton in it before the document has been saved at all. The first
    // save then has to keep the entry of the file it writes over, and the second has to bring it
    // into a file that did not exist.
    ASSERT_TRUE(SavePrependedSKLDoc(first.c_str(), skeleton.c_str()));
    auto doc = MakeDoc();
    doc->SetPathName(first.c_str(), FALSE);
    doc->m_strSourceLang = "EN-US";
    ASSERT_TRUE(doc->OnSaveDocument(first.c_str()));
    const std::string second = Path("second.duv");
    ASSERT_TRUE(doc->OnSaveDocument(second.c_str()));
    // The editor holds its own file; the files are read once it has let go.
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
    // An unmodified document would let SaveModified return TRUE without asking, so the FALSE below
    // can come from the busy flag alone. MFC goes on with closing or replacing a document just
    // when SaveModified returns TRUE.
    doc->SetModifiedFlag(FALSE);
    doc->m_bTMBusy = 1;
    EXPECT_FALSE(doc->SaveModified());
    doc->m_bTMBusy = 0;
    EXPECT_TRUE(doc->SaveModified());
}

TEST_F(EditorDocument, WithoutTheFilterHostOnlyOpenTagFilesAreOffered)
{
    auto doc = MakeDoc();
    // Nothing but the construction has happened yet, so the message comes from there, and the
    // document is still usable with the shorter filter.
    EXPECT_TRUE(SawBox("Unable to load Filter control module!"));
    EXPECT_EQ(std::string(doc->m_strFileOpenFilter), "OpenTag Files (*.otf)|*.otf|All Files (*.*)|*.*||");
}

TEST(FileOpenFilter, GathersEachFiltersPairsOnceWithoutAllFiles)
{
    AddDLLToResourceChain();
    CString collected;
    // The three calls add to one string. The first adds the HTML pair and drops All Files, the
    // second adds RTF but not HTML again, and the third, having no bars to split at, adds nothing.
    CSubstDoc::CollectFilterPairs("HTML Files (*.htm)|*.htm;*.html|All Files (*.*)|*.*||", collected);
    CSubstDoc::CollectFilterPairs("RTF Files (*.rtf)|*.rtf|HTML Files (*.htm)|*.htm;*.html|", collected);
    CSubstDoc::CollectFilterPairs("broken filter without bars", collected);
    EXPECT_EQ(std::string(collected), "HTML Files (*.htm)|*.htm;*.html|RTF Files (*.rtf)|*.rtf|");
    // The collected pairs go between the OpenTag pair and a single All Files pair. The final
    // double bar ends the list, as MFC's file dialog expects, which is why the collected string
    // must not contain one.
    EXPECT_EQ(std::string(CSubstDoc::FileOpenFilter(collected)),
              "OpenTag Files (*.otf)|*.otf|HTML Files (*.htm)|*.htm;*.html|RTF Files (*.rtf)|*.rtf|"
              "All Files (*.*)|*.*||");
}

TEST_F(EditorDocument, AWorkflowContainerWithoutItsComponentIsNotOpened)
{
    SaveSmallDocument(Path("box.ttd"));
    auto doc = MakeDoc();
    m_boxes.Clear();
    EXPECT_FALSE(doc->OnOpenDocument(Path("box.ttd").c_str()));
    EXPECT_TRUE(SawBox("Failed to load TTDAPI dll"));
    EXPECT_FALSE(doc->IsFileHeld());
}

TEST_F(EditorDocument, AFailedSaveKeepsHoldingTheDocumentsOwnFile)
{
    const std::string path = Path("own.duv");
    SaveSmallDocument(path);
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->SetPathName(path.c_str(), FALSE);
    // None of these folders exists, so the save cannot succeed. Since a save lets go of the file
    // while it runs, the failing path has to take the hold on own.duv again.
    EXPECT_FALSE(doc->OnSaveDocument(Path("no/such/folder/x.duv").c_str()));
    EXPECT_TRUE(doc->IsFileHeld());
    EXPECT_TRUE(COpenFileHandle::IsHeldElsewhere(path.c_str()));
    doc->OnCloseDocument();
    EXPECT_FALSE(COpenFileHandle::IsHeldElsewhere(path.c_str()));
}

TEST_F(EditorDocument, AFailedSaveOfANewDocumentHoldsNothingAndLeavesNoFile)
{
    auto doc = MakeDoc();
    // A folder where the file cannot be made: a file of that name is in
    // the way of the container built beside it.
    const std::string folder = Path("plain-file");
    // The temporary stream is destroyed at the end of this statement, so the file is on disk
    // before the save. Using a file as a folder fails whatever rights the user has, unlike a
    // write-protected folder.
    std::ofstream(folder) << "x";
    const std::string target = folder + "/new.duv";
    EXPECT_FALSE(doc->OnSaveDocument(target.c_str()));
    EXPECT_FALSE(doc->IsFileHeld());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(EditorDocument, AFailedOpenKeepsHoldingTheOpenDocumentsFile)
{
    const std::string path = Path("kept.duv");
    SaveSmallDocument(path);
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->SetPathName(path.c_str(), FALSE);
    // The missing file has the alignment extension on purpose: if the failed open had already
    // changed the kind, the check for a translation document below would notice.
    EXPECT_FALSE(doc->OnOpenDocument(Path("missing.iad").c_str()));
    EXPECT_TRUE(COpenFileHandle::IsHeldElsewhere(path.c_str()));
    EXPECT_EQ(doc->m_dwFileType & 0xF, DOCTYPE_TRANSLATION);
    EXPECT_EQ(std::string(doc->m_strSourceLang), "EN-US");
    doc->OnCloseDocument();
}

// The document's archive bytes, as its entry holds them.
std::string Archived(CSubstDoc& doc)
{
    CMemFile file;
    {
        // The archive buffers what it is given and passes the rest on when closed, so the length
        // is taken after this block.
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    // Writing left the position at the end of the file; without the rewind nothing would be read.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Writes the bytes as they are, without going through CSubstDoc, so a test can produce a file that
// no save would.
void WriteDocumentEntry(const std::string& path, const std::string& bytes)
{
    CZFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
}

// Joins the texts in list order with a bar after each, so that a lost, added or moved segment
// changes the result as well as a changed text.
std::string SourceTexts(CSubstDoc& doc)
{
    std::string texts;
    for (POSITION pos = doc.m_SourceSegList.GetHeadPosition(); pos != NULL;)
        texts += std::string(CString(doc.m_SourceSegList.GetNext(pos).m_strText)) + "|";
    return texts;
}

TEST_F(EditorDocument, ADamagedFileOpenedOverADocumentLeavesItWholeAndSaved)
{
    const std::string good = Path("good.duv");
    {
        auto doc = MakeDoc();
        doc->m_strSourceLang = "EN-US";
        for (int i = 1; i <= 65; ++i) {
            CSegment seg;
            seg.m_nSegNum = i;
            seg.m_strText = CUString(("source " + std::to_string(i)).c_str());
            doc->m_SourceSegList.AddTail(seg);
        }
        ASSERT_TRUE(doc->OnSaveDocument(good.c_str()));
        doc->OnCloseDocument();
    }
    // A text whose length prefix reads 0xFFFFFFFF, with room behind it for
    // the 0x65 UTF-16 units a misreading of it as the marker would take.
    auto empty = MakeDoc();
    const std::string emptyBytes = Archived(*empty);
    empty->OnCloseDocument();
    std::string damaged = emptyBytes.substr(0, emptyBytes.size() - 6); // the header
    // The explicit lengths are needed because a string built from a plain literal would end at the
    // first zero byte.
    damaged += std::string("\0\0\x01\0", 4) + std::string(16, '\0');
    // MFC writes long string lengths in steps: a byte 0xFF announces 16 bits, 0xFFFF there
    // announces 32 bits. Seven 0xFF bytes (1 + 2 + 4) thus give the length 0xFFFFFFFF. Behind the
    // 0x65 come 202 bytes, which is 101 units of two bytes.
    damaged += std::string(7, '\xFF') + "\x65" + std::string(2 * 0x65, 'a') + std::string(2, '\0');
    const std::string bad = Path("damaged.duv");
    WriteDocumentEntry(bad, damaged);

    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnOpenDocument(good.c_str()));
    doc->SetPathName(good.c_str(), FALSE);
    const std::string before = SourceTexts(*doc);
    ASSERT_EQ(doc->m_SourceSegList.GetCount(), 65);

    // The read fails inside the segments, after the header has been accepted as valid, so the
    // document must get back both its texts and its path.
    EXPECT_FALSE(doc->OnOpenDocument(bad.c_str()));
    EXPECT_TRUE(SawBox(bad.c_str())) << AllBoxes();
    EXPECT_EQ(SourceTexts(*doc), before);
    EXPECT_EQ(std::string(doc->GetPathName()), good);
    // Saving and reopening shows that the restored document is whole on disk as well, not just in
    // the list compared above.
    ASSERT_TRUE(doc->OnSaveDocument(good.c_str()));
    doc->OnCloseDocument();

    auto again = MakeDoc();
    ASSERT_TRUE(again->OnOpenDocument(good.c_str()));
    EXPECT_EQ(SourceTexts(*again), before);
    again->OnCloseDocument();
}

// The length of the whole index entry in bytes, and the number of warnings expected for it.
struct IndexEntryCase {
    int bytes;
    long warnings;
};

TEST_F(EditorDocument, MifIndexEntriesLongerThan255BytesAreCountedAtSave)
{
    for (const IndexEntryCase c : {IndexEntryCase{255, 0}, IndexEntryCase{256, 1}}) {
        auto doc = MakeDoc();
        doc->m_strDataType = "MIF";
        doc->m_nTargetCP = 1252;
        CSegment open;
        open.m_dwFlags = 0x80000;
        CSegment text;
        text.m_dwFlags = 0x20;
        // Two items of text inside one entry, in a code page of one byte a
        // character.
        text.m_strText = CUString(std::string(static_cast<size_t>(c.bytes - 5), 'x').c_str());
        CSegment more = text;
        // Five characters and, in code page 1252, five bytes, which is why the first item has
        // c.bytes - 5: 250 + 5 = 255 stays within the limit, 251 + 5 = 256 exceeds it. Neither
        // item is too long alone, so the lengths must be added up over the entry. Counted in UTF-8
        // this word would take six bytes and the first case would warn wrongly.
        more.m_strText = CUString(u"\u00e9tude");
        CSegment close = open;
        // The closing item carries the flags of the opening one plus the top bit; the text between
        // the two makes up the entry.
        close.m_dwFlags |= 0x80000000;
        for (CSegment* item : {&open, &text, &more, &close})
            doc->m_TranSegList.AddTail(*item);
        m_boxes.Clear();
        EXPECT_EQ(doc->WarnLongIndexEntries(), c.warnings) << c.bytes;
        EXPECT_EQ(SawBox("MIF index entries with more than 255 characters"), c.warnings > 0);
    }
}

TEST_F(EditorDocument, SaveWarnsOfSegmentsThatNeedFormatPainting)
{
    auto doc = MakeDoc();
    CSegData data;
    // Element 3 is set before the flags are, so it stays without them. Elements 1 and 2 get them,
    // and the expected 2 is the number of flagged elements, not the size of the array.
    doc->m_SegDataArr.SetAtGrow(3, data);
    data.m_nFlags = 0x3000;
    doc->m_SegDataArr.SetAtGrow(1, data);
    doc->m_SegDataArr.SetAtGrow(2, data);
    EXPECT_EQ(doc->WarnFormatPaintRequired(), 2);
    EXPECT_TRUE(SawBox("Warning 2 segment(s) require format painting."));
}

} // namespace
