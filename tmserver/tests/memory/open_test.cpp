// Opening a memory: the layout version decides, every failure leaves the
// object without a memory and says why, and a user who may not write gets
// a read-only memory.
#include "memory_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

using OpenTest = MemoryTest;

// The version is compared exactly, so it has to come back from the file as the same double that
// the literal 1.09 makes. Reopening a current file shows no message box.
TEST_F(OpenTest, ReopensACreatedMemory)
{
    const std::string path = CreateOpenMemory();
    m_tm->Close();
    EXPECT_EQ(IsOpen(m_tm), 0);
    EXPECT_EQ(Open(m_tm, path), 0);
    EXPECT_EQ(IsOpen(m_tm), 1);
    EXPECT_EQ(m_tm->GetFileVersion(), 1.09);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// One way to spoil a current memory file, with the text that Open must then report. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct VersionCase {
    const char* name;
    const char* change; // SQL run on the file before it is opened
    const char* message;
};

// The two version numbers lie on either side of the current 1.09, and as numbers 1.1 is the newer
// one. An empty TMSystem and a missing one give the same message, as neither yields a version to
// compare.
const VersionCase kVersionCases[] = {
    {"TooOld", "UPDATE TMSystem SET Version = 1.05",
     "The version of this translation memory is incompatible with the version of this application."},
    {"TooNew", "UPDATE TMSystem SET Version = 1.1",
     "The version of this translation memory is incompatible with the version of this application."},
    {"NoVersionRow", "DELETE FROM TMSystem",
     "This database is not in the Quon Translation Memory database format\nand therefore cannot be opened. (It "
     "may be a Quon Glossary database)."},
    {"NoSystemTable", "DROP TABLE TMSystem",
     "This database is not in the Quon Translation Memory database format\nand therefore cannot be opened. (It "
     "may be a Quon Glossary database)."},
};

class OpenVersionTest : public MemoryTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(OpenVersionTest, RefusesWithItsMessageAndClosesTheFile)
{
    // The memory is made afresh for each case and closed before the SQL runs, so Open meets the
    // changed file and not values read earlier.
    const std::string path = CreateOpenMemory();
    m_tm->Close();
    RawExec(path, GetParam().change);

    EXPECT_EQ(Open(m_tm, path), 1);
    EXPECT_EQ(LastError(m_tm), GetParam().message);
    EXPECT_EQ(IsOpen(m_tm), 0);
    // This has to be an ASSERT: with no box captured, the next line would index an empty list.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Versions, OpenVersionTest, testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenTest, OlderLayoutAsksBeforeTheUpgrade)
{
    const std::string path = CreateOpenMemory();
    m_tm->Close();
    // A 1.08 file at sub-version 3 only needs its texts re-encoded.
    RawExec(path, "UPDATE TMSystem SET Version = 1.08, SubVersion = 3");

    // The answer is queued first because the box comes up inside Open. IDNO makes Open return 1
    // and leaves the object without a memory.
    m_boxes.QueueAnswer(IDNO);
    EXPECT_EQ(Open(m_tm, path), 1);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION | MB_YESNO));
    EXPECT_EQ(IsOpen(m_tm), 0);

    // Unasked without boxes: the upgrade runs and the memory opens.
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    EXPECT_EQ(Open(m_tm, path), 0);
    EXPECT_EQ(IsOpen(m_tm), 1);
    EXPECT_EQ(m_tm->GetFileVersion(), 1.09);
    // The one box counted here is still the question from the first attempt; the second Open added
    // none.
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(OpenTest, MissingFileIsReportedAndNothingIsOpen)
{
    EXPECT_EQ(Open(m_tm, FreshPath("missing")), 1);
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(IsOpen(m_tm), 0);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(OpenTest, OpeningAnotherFileClosesTheFirstEvenWhenItFails)
{
    // The first memory is still open when the second Open starts. Since that Open fails, an object
    // that kept the old file on failure would still report a memory here.
    const std::string first = CreateOpenMemory("first");
    EXPECT_EQ(Open(m_tm, FreshPath("missing")), 1);
    EXPECT_EQ(IsOpen(m_tm), 0);
    // The first file is free: another user may have it alone.
    CTMDaoEngine* other = NewObject();
    other->SetOptions(TMOPT_EXCLUSIVE);
    EXPECT_EQ(Open(other, first), 0);
}

TEST_F(OpenTest, ExclusiveOpeningKeepsOthersOutBothWays)
{
    const std::string path = CreateOpenMemory();
    CTMDaoEngine* other = NewObject();
    // The option is set before Open because it decides how the file is opened. Here m_tm already
    // shares the file, so the exclusive request is the one refused.
    other->SetOptions(TMOPT_EXCLUSIVE);
    EXPECT_EQ(Open(other, path), 1);
    EXPECT_EQ(LastError(other), "Unable to open translation memory");

    m_tm->Close();
    // The roles are now swapped: the exclusive holder comes first and the ordinary opening is
    // refused with the same text.
    EXPECT_EQ(Open(other, path), 0);
    EXPECT_EQ(Open(m_tm, path), 1);
    EXPECT_EQ(LastError(m_tm), "Unable to open translation memory");
}

TEST_F(OpenTest, FileTheUserMayNotWriteOpensReadOnly)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write every file";
    const std::string path = CreateOpenMemory();
    m_tm->Close();
    // File permissions are checked when a file is opened, so the mode is changed while the object
    // has it closed.
    chmod(path.c_str(), 0444);

    // Open reports success with 0 and still sets a last error, so a caller can't take a last error
    // as proof that opening failed.
    EXPECT_EQ(Open(m_tm, path), 0);
    EXPECT_EQ(LastError(m_tm), "Read Only Translation Memory: No translations can be added or updated.");
    LONG readOnly = 0;
    m_tm->IsReadOnly(&readOnly);
    EXPECT_EQ(readOnly, 1);
}

TEST_F(OpenTest, CloseWithNothingOpenDoesNothing)
{
    EXPECT_EQ(m_tm->Close(), S_OK);
    EXPECT_EQ(IsOpen(m_tm), 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace
