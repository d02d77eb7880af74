// CFile: open errors, sharing, locks, positions, names and status.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "afx/afx.h"

namespace {

// Exercises CFile on real files in the folder named by K63_TEST_DIR. The fixture builds paths
// there, prepares contents and turns the result of Open into a number, so that tests can compare
// it with tables. Failures arrive in two ways: Open fills the caller's CFileException and returns
// false, while the constructor and calls such as Seek, LockRange or Rename throw a pointer that
// the handler has to Delete. The sharing and lock tests keep two CFile objects open on one path at
// the same time, so the conflicts arise inside a single process.
class FileTest : public testing::Test {
protected:
    // K63_TEST_DIR must be set, because a std::string can't be built from the null that getenv
    // returns otherwise. An empty name gives the folder itself with a slash at the end, which the
    // status test uses.
    std::string Path(const char* name) const { return std::string(getenv("K63_TEST_DIR")) + "/" + name; }

    // modeCreate empties a file left by an earlier run. The local CFile closes on return, so a
    // test can open the path exclusively right afterwards.
    void WriteFile(const std::string& path, const std::string& content) const
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write(content.data(), static_cast<UINT>(content.size()));
    }

    // The cause of a failed Open, or -1 when it succeeded.
    static int OpenCause(CFile& file, const std::string& path, UINT flags, CFileException* pError = NULL)
    {
        CFileException local;
        // A caller that wants the system code and file name passes its own exception; otherwise
        // the local one serves just long enough to read the cause.
        CFileException& e = pError ? *pError : local;
        return file.Open(path.c_str(), flags, &e) ? -1 : e.m_cause;
    }
};

TEST_F(FileTest, OpenFailuresGiveTheFrameworksCauses)
{
    // The result is ignored because the folder may be there from an earlier run.
    mkdir(Path("folder").c_str(), 0755);
    // A missing last part of the path gives fileNotFound, a missing folder before it gives
    // badPath, even when creating. A folder opened as a file is refused for reading as well as for
    // writing.
    const struct {
        const char* name;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {"missing.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"nofolder/missing.txt", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"nofolder/new.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"folder", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"folder", CFile::modeReadWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        CFile file;
        CFileException e;
        EXPECT_EQ(OpenCause(file, path, c.flags, &e), c.cause);
        EXPECT_EQ(e.m_lOsError, c.osError);
        // The code is also left as the last error, so it has to be read before another call can
        // replace it.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.osError));
        EXPECT_STREQ(e.m_strFileName, path.c_str());
        // After a failed Open the object holds no file.
        EXPECT_EQ(file.m_hFile, static_cast<UINT>(CFile::hFileNull));
    }
}

TEST_F(FileTest, ConstructorRaisesTheOpenFailure)
{
    const std::string path = Path("absent.bin");
    try {
        // A constructor can't return a result, so it throws; the line after it runs only if the
        // open wrongly succeeded.
        CFile file(path.c_str(), CFile::modeRead);
        ADD_FAILURE() << "opened";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_STREQ(e->m_strFileName, path.c_str());
        e->Delete();
    }
}

TEST_F(FileTest, SharingModesKeepConflictingOpenersOut)
{
    const UINT read = CFile::modeRead, write = CFile::modeWrite, both = CFile::modeReadWrite;
    // Both openers must tolerate each other's access. With write and shareDenyNone first, a reader
    // with shareDenyWrite fails, because it would forbid the writing already going on. With write
    // and shareDenyRead first, a second writer gets in, since only reading is denied. shareCompat
    // keeps the second opener out just as shareExclusive does.
    const struct {
        UINT first;
        UINT second;
        bool secondOpens;
    } cases[] = {
        {read | CFile::shareExclusive, read | CFile::shareDenyNone, false},
        {read | CFile::shareDenyNone, both | CFile::shareExclusive, false},
        {read | CFile::shareCompat, read | CFile::shareDenyNone, false},
        {read | CFile::shareDenyWrite, read | CFile::shareDenyWrite, true},
        {read | CFile::shareDenyWrite, write | CFile::shareDenyNone, false},
        {write | CFile::shareDenyNone, read | CFile::shareDenyWrite, false},
        {write | CFile::shareDenyNone, write | CFile::shareDenyNone, true},
        {write | CFile::shareDenyRead, write | CFile::shareDenyNone, true},
        {write | CFile::shareDenyRead, read | CFile::shareDenyNone, false},
        {both | CFile::shareDenyNone, both | CFile::shareDenyNone, true},
    };
    const std::string path = Path("shared.txt");
    WriteFile(path, "content");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
        CFile first;
        ASSERT_EQ(OpenCause(first, path, c.first), -1);
        CFile second;
        EXPECT_EQ(OpenCause(second, path, c.second), c.secondOpens ? -1 : CFileException::sharingViolation);
        // The second object may be open or not, depending on the case. Abort brings it to the
        // closed state either way, so that it can be opened again below.
        second.Abort();
        first.Close();
        EXPECT_EQ(OpenCause(second, path, c.second), -1); // free again once the first is closed
    }
}

TEST_F(FileTest, RefusedCreateLeavesTheFileWhole)
{
    const std::string path = Path("kept.txt");
    WriteFile(path, "keep me");
    CFile owner(path.c_str(), CFile::modeRead | CFile::shareExclusive);
    CFile intruder;
    // The sharing check has to come before modeCreate empties the file; in the other order the
    // refused open would already have destroyed the contents. The length stays 7, the size of
    // "keep me".
    EXPECT_EQ(OpenCause(intruder, path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone),
              CFileException::sharingViolation);
    EXPECT_EQ(owner.GetLength(), 7u);
}

TEST_F(FileTest, LockedRangesConflictBetweenOpenFiles)
{
    const std::string path = Path("locked.bin");
    WriteFile(path, std::string(100, 'x'));
    const UINT readers[] = {CFile::modeRead, CFile::modeReadWrite};
    // Runs with read-only files too, so a lock must not depend on write access.
    for (UINT mode : readers) {
        SCOPED_TRACE(mode);
        CFile a(path.c_str(), mode | CFile::shareDenyNone);
        CFile b(path.c_str(), mode | CFile::shareDenyNone);
        // The arguments are start and count, so this covers bytes 10 to 29.
        a.LockRange(10, 20);
        try {
            // Covers bytes 25 to 34 and collides with the first lock on 25 to 29.
            b.LockRange(25, 10);
            ADD_FAILURE() << "overlapping lock granted";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, CFileException::lockViolation);
            e->Delete();
        }
        b.LockRange(30, 10); // next to it is free
        // Names exactly the range that was locked. Bytes 25 to 29 are free afterwards, and the
        // other file can take them.
        a.UnlockRange(10, 20);
        b.LockRange(25, 5);
    }
}

TEST_F(FileTest, ReadWriteSeekAndLength)
{
    const std::string path = Path("data.bin");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.GetLength(), 10u);
    // Four back from the end at 10 gives 6, and Seek returns the new position.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6);
    // Zero-filled, so the four bytes read below are followed by a null and can be compared as a
    // string.
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u); // fewer at the end
    EXPECT_STREQ(buffer, "6789");
    file.SeekToBegin();
    EXPECT_EQ(file.Seek(3, CFile::current), 3);
    try {
        // From position 3 this would lead to -7.
        file.Seek(-10, CFile::current);
        ADD_FAILURE() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    // SetLength moves the position to the new end, here from 3 to 4. Code that needs its old place
    // must seek back.
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.SeekToEnd(), 4u);

    // Duplicate returns a new object that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<CFile> twin(file.Duplicate());
    twin->SeekToBegin(); // the position is shared
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(FileTest, NamesStatusRenameAndRemove)
{
    const std::string path = Path("report.final.txt");
    WriteFile(path, "12345");
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_STREQ(file.GetFilePath(), path.c_str());
    EXPECT_STREQ(file.GetFileName(), "report.final.txt");
    // Only the last extension is cut off, so the inner dot stays.
    EXPECT_STREQ(file.GetFileTitle(), "report.final");

    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 5);
    EXPECT_STREQ(status.m_szFullName, path.c_str());
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    // Closing also clears the stored path, so it has to be fetched before this if it is still
    // needed.
    file.Close();
    EXPECT_TRUE(file.GetFilePath().IsEmpty());

    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    ASSERT_TRUE(CFile::GetStatus(Path("").c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    EXPECT_FALSE(CFile::GetStatus(Path("none").c_str(), status));

    const std::string other = Path("other.txt");
    WriteFile(other, "x");
    try {
        CFile::Rename(path.c_str(), other.c_str()); // never replaces
        ADD_FAILURE() << "renamed over an existing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    // Clears the way for the rename, which then leaves nothing at the old path; the Remove below
    // depends on that.
    CFile::Remove(other.c_str());
    CFile::Rename(path.c_str(), other.c_str());
    EXPECT_TRUE(CFile::GetStatus(other.c_str(), status));
    try {
        CFile::Remove(path.c_str());
        ADD_FAILURE() << "removed a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

} // namespace
