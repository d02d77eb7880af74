// Saving into an existing container: replaced entries keep the entries
// around them, and a save that fails, is abandoned or dies part-way leaves
// the old container whole.
#include "container_bytes.h"
#include "container_calls.h"

#include "afx/archive.h"
#include "afx/exceptions.h"
#include "textcore/zfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each case writes a whole container, replaces one entry in it and compares the whole file, so a
// neighbour that was moved, cut or lost shows as well as a wrong new entry.
TEST(ContainerSaveTest, ReplacingEntryKeepsEntriesBehindIt)
{
    // The replacements are 3 and 150,000 bytes against an old document of 20,000, so the entries
    // behind it have to move towards the front in some cases and towards the back in others.
    const std::string shorter = "new";
    const std::string longer = NoiseLike(150000, 9);
    const std::string oldDoc = TextLike(20000);
    const std::string skl = NoiseLike(300000, 3);
    // The name is in place but the stream length is still 0, which marks an entry that was never
    // finished. A finished one cannot have that length, as even empty text compresses to 8 bytes.
    const std::string unfinishedDoc = Le32(1) + "-" + Le32(0) + "partial bytes";
    struct Case {
        const char* label;
        std::string before;
        const char* entry;
        std::string plain;
        std::string after;
    } cases[] = {
        {"'-' behind 'skl', shorter", ContainerBuilder().Entry("skl", skl).Entry("-", oldDoc).Bytes(), "-", shorter,
         ContainerBuilder().Entry("skl", skl).Entry("-", shorter).Bytes()},
        {"'-' behind 'skl', longer", ContainerBuilder().Entry("skl", skl).Entry("-", oldDoc).Bytes(), "-", longer,
         ContainerBuilder().Entry("skl", skl).Entry("-", longer).Bytes()},
        {"'-' in front of 'skl', shorter", ContainerBuilder().Entry("-", oldDoc).Entry("skl", skl).Bytes(), "-", shorter,
         ContainerBuilder().Entry("-", shorter).Entry("skl", skl).Bytes()},
        {"'-' in front of 'skl', longer", ContainerBuilder().Entry("-", oldDoc).Entry("skl", skl).Bytes(), "-", longer,
         ContainerBuilder().Entry("-", longer).Entry("skl", skl).Bytes()},
        {"'skl' between", ContainerBuilder().Entry("sklu", "u").Entry("skl", skl).Entry("-", oldDoc).Bytes(), "skl",
         shorter, ContainerBuilder().Entry("sklu", "u").Entry("skl", shorter).Entry("-", oldDoc).Bytes()},
        {"the first of two", ContainerBuilder().Entry("-", oldDoc).Entry("skl", skl).Entry("-", "2nd").Bytes(), "-",
         longer, ContainerBuilder().Entry("-", longer).Entry("skl", skl).Entry("-", "2nd").Bytes()},
        {"absent: added at the end", ContainerBuilder().Entry("skl", skl).Bytes(), "-", shorter,
         ContainerBuilder().Entry("skl", skl).Entry("-", shorter).Bytes()},
        // Nothing behind an unfinished entry can be found; it is replaced.
        {"unfinished", ContainerBuilder().Entry("skl", skl).Raw(unfinishedDoc).Bytes(), "-", shorter,
         ContainerBuilder().Entry("skl", skl).Entry("-", shorter).Bytes()},
    };
    const std::string path = TestPath("replace.xx");
    for (const Case& c : cases) {
        WriteFileBytes(path, c.before);
        // Opened without modeCreate, so the entries already in the file count and only the named
        // one is replaced.
        ASSERT_EQ(WriteEntry(path, c.entry, c.plain, CFile::modeReadWrite), 0) << c.label;
        EXPECT_TRUE(ReadFileBytes(path) == c.after) << c.label;
    }
}

TEST(ContainerSaveTest, DamagedContainerIsLeftAsItWas)
{
    const std::string path = TestPath("damaged.xx");
    // The broken entry stands in front of the wanted one. Its length of 0 does not tell where "-"
    // begins, so a save could not carry on without risking the intact entry behind it. The
    // "unfinished" case above differs in that the broken entry is itself the one replaced.
    const std::string bytes = ContainerBuilder().RawEntry("skl", "", 0).Entry("-", "doc").Bytes();
    // Both ways of letting go of the handle are tried, because a Close after the refused entry
    // must not put a new file in place either.
    for (bool bClose : {false, true}) {
        WriteFileBytes(path, bytes);
        ZStream* z = ZStreamOpen(path.c_str(), CFile::modeReadWrite);
        ASSERT_NE(z, nullptr);
        // Cleared first, so that the code checked below can only come from this call.
        SetLastError(0);
        EXPECT_EQ(ZStreamOpenEntry(z, "-", 1), ZSTREAM_E_UNFINISHED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
        if (bClose)
            EXPECT_EQ(ZStreamClose(z), 0);
        else
            EXPECT_EQ(ZStreamAbort(z), 0);
        EXPECT_TRUE(ReadFileBytes(path) == bytes) << (bClose ? "closed" : "aborted");
    }
}

// A disk file that fills up at its k-th write, half-way through it.
int g_nWritesLeft = 0;

class FillingFile : public CFile {
public:
    // Only the write that brings the counter to 0 fails. With g_nWritesLeft at 3, two writes
    // succeed, the third stores half its bytes and throws, and later ones go through because the
    // counter is then negative.
    void Write(const void* lpBuf, UINT nCount) override
    {
        if (--g_nWritesLeft == 0) {
            CFile::Write(lpBuf, nCount / 2);
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
        }
        CFile::Write(lpBuf, nCount);
    }
};

// Handed to ZStreamSetNewFileProc; the caller owns the new object.
CFile* NewFillingFile() { return new FillingFile; }

// The "-" entry that the tests replace lies between two others, so a save has entries to carry
// over on both sides.
class ContainerSaveFailureTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestFolder();
        m_path = m_folder + "/doc.xx";
        m_old = ContainerBuilder().Entry("skl", NoiseLike(200000, 4)).Entry("-", "old document").Entry("sklu", "u").Bytes();
        WriteFileBytes(m_path, m_old);
    }
    // The hook outlives the fixture, so it is reset here, where it also runs after an ASSERT has
    // ended a test early.
    void TearDown() override { ZStreamSetNewFileProc(NULL); }

    // Files starting with "zar" are what a save writes to before the container is replaced. None
    // may remain once it has failed or been given up.
    void ExpectOldContainerWhole(const std::string& label)
    {
        EXPECT_TRUE(ReadFileBytes(m_path) == m_old) << label;
        EXPECT_EQ(CountFilesStartingWith(m_folder, "zar"), 0) << label;
    }

    std::string m_folder;
    std::string m_path;
    std::string m_old;
};

TEST_F(ContainerSaveFailureTest, FailedSaveLeavesOldContainerWhole)
{
    const std::string doc = NoiseLike(400000, 5); // several full buffers
    ZStreamSetNewFileProc(NewFillingFile);
    bool bSaved = false;
    int nFailed = 0;
    // Each pass lets the save get one write further. If a save takes n writes, passes 1 to n fail
    // and pass n + 1 succeeds, so nFailed ends as n. The bound of 100 only stops the loop should
    // no save ever succeed.
    for (int k = 1; k < 100 && !bSaved; ++k) {
        g_nWritesLeft = k;
        // Declared outside the try so that the handler can still abort it; the archive inside is
        // gone by then.
        CZFile file;
        try {
            ASSERT_TRUE(file.Open(m_path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
            CArchive ar(&file, CArchive::store);
            ar.Write(doc.data(), static_cast<UINT>(doc.size()));
            ar.Close();
            file.Close();
            bSaved = true;
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, CFileException::diskFull) << "write " << k;
            // The exception is thrown as a pointer, and whoever catches it has to delete it.
            e->Delete();
            ++nFailed;
            file.Abort(); // as the document does with a failed save
            ExpectOldContainerWhole("write " + std::to_string(k));
        }
    }
    ASSERT_TRUE(bSaved);
    // Signature, entries carried over in front and behind, the new entry's
    // framing, buffers and trailer: each failed once.
    EXPECT_GE(nFailed, 12);
    ZStreamSetNewFileProc(NULL);
    // The successful save ran through the same failing file class, and its result must match a
    // container built in one go.
    EXPECT_TRUE(ReadFileBytes(m_path) ==
                ContainerBuilder().Entry("skl", NoiseLike(200000, 4)).Entry("-", doc).Entry("sklu", "u").Bytes());
    EXPECT_EQ(CountFilesStartingWith(m_folder, "zar"), 0);
}

TEST_F(ContainerSaveFailureTest, SaveAbandonedByExceptionKeepsOldDocument)
{
    // The file is torn down by the exception without Close or Abort: it must
    // not finish the half-written entry over the old one.
    try {
        // Leaving the scope normally would finish the entry, as WhatEachStateSupports in the
        // CZFile tests relies on. Here the destructor runs while an exception is under way and has
        // to drop the entry instead.
        CZFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar.Write("half a docu", 11);
        throw std::runtime_error("serialising failed");
    } catch (const std::runtime_error&) {
    }
    ExpectOldContainerWhole("unwound");
}

TEST_F(ContainerSaveFailureTest, AbortedSaveKeepsOldDocument)
{
    // The same abandoned save twice, first through the stream functions and then through CZFile.
    // The second starts from a file the first has left unchanged.
    ZStream* z = ZStreamOpen(m_path.c_str(), CFile::modeReadWrite);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(ZStreamOpenEntry(z, "-", 1), 0);
    ASSERT_EQ(ZStreamWrite(z, "new", 3), 0);
    EXPECT_EQ(ZStreamAbort(z), 0);
    ExpectOldContainerWhole("ZStreamAbort");

    CZFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("new", 3);
    file.Abort();
    ExpectOldContainerWhole("CZFile::Abort");
}

TEST_F(ContainerSaveFailureTest, SaveKilledMidwayLeavesOldContainer)
{
    // In this style the child is a fresh run of the test program that goes through SetUp itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string doc = NoiseLike(400000, 6);
    // _exit runs no destructors, so neither Close nor Abort gets a chance. Exit code 3 proves that
    // the child came through the write and did not end earlier for another reason.
    EXPECT_EXIT(
        {
            CZFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
            file.Write(doc.data(), static_cast<UINT>(doc.size()));
            _exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_TRUE(ReadFileBytes(m_path) == m_old);
}

// A save of path killed half-way, in a child process of this one (so that
// its files land in this test's folder).
void KillSaveMidway(const std::string& path, const std::string& doc)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CZFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write(doc.data(), static_cast<UINT>(doc.size()));
        // Ends the child at once: no destructor tidies up after the save, and the child does not
        // go on to run the rest of the tests.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without this check a child that failed before writing would pass for one killed midway. An
    // ASSERT here returns only from this function, not from the calling test.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

TEST_F(ContainerSaveFailureTest, WhatKilledSavesLeftGoesWithTheNextSaveOrOpen)
{
    const std::string doc = NoiseLike(400000, 6);
    KillSaveMidway(m_path, doc);
    KillSaveMidway(m_path, doc); // its own start removed the first one's
    ASSERT_EQ(CountFilesStartingWith(m_folder, "zar"), 1);
    // Merely opening the container for reading clears the leftover away, and the document read is
    // still the old one.
    EXPECT_EQ(ReadEntry(m_path, "-").data, "old document");
    EXPECT_EQ(CountFilesStartingWith(m_folder, "zar"), 0) << "opened";

    KillSaveMidway(m_path, doc);
    ASSERT_EQ(CountFilesStartingWith(m_folder, "zar"), 1);
    ASSERT_EQ(WriteEntry(m_path, "-", "saved", CFile::modeReadWrite), 0);
    EXPECT_EQ(CountFilesStartingWith(m_folder, "zar"), 0) << "saved";
    EXPECT_EQ(ReadEntry(m_path, "-").data, "saved");
}

TEST_F(ContainerSaveFailureTest, OnlyTheDocumentsOwnAbandonedFilesAreRemoved)
{
    namespace fs = std::filesystem;
    KillSaveMidway(m_path, "half");
    // The name of the leftover is looked up rather than assumed, since part of it varies.
    std::string left;
    for (const auto& e : fs::directory_iterator(m_folder))
        if (e.path().filename().string().rfind("zar", 0) == 0)
            left = e.path().filename().string();
    ASSERT_FALSE(left.empty());
    // The part from '~' on ties the file to its document. "zar7" and "zar8" with this tail
    // therefore look like leftovers of this very document.
    const std::string tail = left.substr(left.find('~'));
    // Another document's, another program's, one in use, and a link whose
    // target lies elsewhere: all stay.
    fs::create_directories(m_folder + "/sub");
    const std::string elsewhere = m_folder + "/sub/elsewhere.bin";
    WriteFileBytes(elsewhere, "keep");
    // Near misses of the pattern: another document's name, no document name, letters in place of
    // the number, and something after the ending.
    const std::string others[] = {"zar12~other.xx.TMP", "zar12.TMP", "zarXYZ~doc.xx.TMP", "zar1~doc.xx.TMP.bak"};
    for (const std::string& name : others)
        WriteFileBytes(m_folder + "/" + name, "keep");
    const std::string held = m_folder + "/zar7" + tail;
    WriteFileBytes(held, "keep");
    // Stands for a save still running elsewhere. It has to stay open until the checks are done, as
    // the open file is all that sets it apart from an abandoned one.
    CFile holder(held.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    fs::create_symlink(elsewhere, m_folder + "/zar8" + tail);

    ASSERT_EQ(WriteEntry(m_path, "-", "saved", CFile::modeReadWrite), 0);
    EXPECT_FALSE(fs::exists(m_folder + "/" + left));
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(m_folder + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::is_symlink(m_folder + "/zar8" + tail));
    EXPECT_EQ(ReadFileBytes(elsewhere), "keep");
    holder.Close();
}

TEST(ContainerSaveTest, PermissionsAndLinksOfTheOldFileStay)
{
    namespace fs = std::filesystem;
    const std::string folder = TestFolder();
    const std::string target = folder + "/real.xx";
    const std::string link = folder + "/link.xx";
    WriteFileBytes(target, ContainerBuilder().Entry("-", "old").Bytes());
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link is relative, so it resolves from the folder it lies in.
    fs::create_symlink("real.xx", link);

    // Saving through the link must replace the file it points to. Putting the new file in the
    // link's own place would leave real.xx with the old document.
    ASSERT_EQ(WriteEntry(link, "-", "new", CFile::modeReadWrite), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(ReadFileBytes(target) == ContainerBuilder().Entry("-", "new").Bytes());
    // A newly made file would get default permissions, so equality here means that those of the
    // old file were carried over.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
