// Auto-save: the backup name, the delay, and the copy's removal.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../substdoc/tests/test_doc.h"

namespace {

// Checks auto-save against real files and a clock the tests move by hand, then the word statistics
// and the remembered folders. The AutoSaveDoc fixture saves a filled document, marks it modified
// and starts the interval; its tests advance m_now, call CheckAutoSave and look for the copy on
// disk. The statistics tests set segment data directly and compare the four counts. The folder
// test changes the current folder of the whole process and has to put it back.
TEST(AutoSave, BackupNameInsertsBackupBeforeTheExtension)
{
    EXPECT_STREQ("/d/report.backup.duv", CK63SubstDoc::BackupPathFor("/d/report.duv"));
    EXPECT_STREQ("/d.x/report.backup", CK63SubstDoc::BackupPathFor("/d.x/report"));
    EXPECT_STREQ("c:\\d\\a.b.backup.duv", CK63SubstDoc::BackupPathFor("c:\\d\\a.b.duv"));
}

class AutoSaveDoc : public ::testing::Test {
protected:
    AutoSaveDoc()
    {
        FillDocument(doc);
        path = TestDir() + "/report.duv";
        backup = TestDir() + "/report.backup.duv";
        // A copy left by an earlier run would make the existence checks meaningless.
        std::filesystem::remove(backup);
        EXPECT_TRUE(doc.DoSave(path.c_str(), TRUE));
        doc.m_nAutoSaveDelay = 5;
        doc.m_tLastAutoSave = doc.m_now;
        // The save above cleared the modified flag, and an unmodified document would only restart
        // the clock.
        doc.SetModifiedFlag(TRUE);
    }

    // Declared before doc, so it is destroyed after it and still captures messages raised while
    // the document goes away.
    CMessageBoxCapture boxes;
    CTestDoc doc;
    std::string path, backup;
};

TEST_F(AutoSaveDoc, CopyIsWrittenOnlyAfterTheDelayAndTheDocumentStaysModified)
{
    // 359 seconds are 5 whole minutes, which do not exceed the delay of 5; one more second makes
    // 6.
    doc.m_now += 6 * 60 - 1;
    doc.CheckAutoSave();
    EXPECT_FALSE(std::filesystem::exists(backup));
    doc.m_now += 1;
    doc.CheckAutoSave();
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_STREQ(backup.c_str(), doc.m_strBackupPath);
    // The copy was saved with bReplace FALSE, so the document still points at its own file.
    EXPECT_STREQ(path.c_str(), doc.GetPathName());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(0, doc.m_bModifiedSinceAutoSave);

    // The copy must open as a document of its own with the same translation.
    CTestDoc copy;
    ASSERT_TRUE(copy.OnOpenDocument(backup.c_str()));
    EXPECT_EQ(ListText(doc.m_TranSegList), ListText(copy.m_TranSegList));
}

TEST_F(AutoSaveDoc, ResettingTheDocumentDeletesTheCopy)
{
    doc.m_now += 10 * 60;
    doc.CheckAutoSave();
    ASSERT_TRUE(std::filesystem::exists(backup));
    doc.OnNewDocument();
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_TRUE(doc.m_strBackupPath.IsEmpty());
}

TEST_F(AutoSaveDoc, DestroyingTheDocumentDeletesTheCopy)
{
    {
        // The inner scope ends this document's life before the last check. It shares the fixture's
        // path and thus the backup name, but the fixture's own document never auto-saves here, so
        // the removal is the work of this one.
        CTestDoc other;
        FillDocument(other);
        ASSERT_TRUE(other.DoSave(path.c_str(), TRUE));
        other.m_nAutoSaveDelay = 1;
        other.m_tLastAutoSave = other.m_now;
        other.SetModifiedFlag(TRUE);
        // 3 minutes exceed the delay of 1.
        other.m_now += 3 * 60;
        other.CheckAutoSave();
        ASSERT_TRUE(std::filesystem::exists(backup));
    }
    EXPECT_FALSE(std::filesystem::exists(backup));
}

TEST_F(AutoSaveDoc, UnmodifiedOrDisabledRestartsTheClock)
{
    doc.SetModifiedFlag(FALSE);
    doc.m_now += 60 * 60;
    doc.CheckAutoSave();
    // Idle time does not count towards the delay: the next edit starts a full interval.
    EXPECT_EQ(doc.m_now, doc.m_tLastAutoSave);
    doc.SetModifiedFlag(TRUE);
    doc.m_bAutoSaveEnabled = 0;
    doc.m_now += 60 * 60;
    doc.CheckAutoSave();
    EXPECT_FALSE(std::filesystem::exists(backup));
}

TEST(AutoSave, NeverSavedDocumentIsNotBackedUp)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    doc.SetModifiedFlag(TRUE);
    // The check for a missing path returns without touching the clock, unlike the unmodified and
    // disabled cases.
    const time_t start = doc.m_tLastAutoSave;
    doc.m_now += 60 * 60;
    doc.CheckAutoSave();
    EXPECT_TRUE(doc.m_strBackupPath.IsEmpty());
    EXPECT_EQ(start, doc.m_tLastAutoSave);
}

TEST(Statistics, ConfirmedSegmentWithoutScoreCountsAsTranslated)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    FillDocument(doc);
    doc.EnableUndo(FALSE);
    // SD_COUNTED marks the given word number as final, so the statistics use it and do not count
    // the source text.
    auto set = [&](int i, DWORD words, LONG flags, double score) {
        CSegData& d = const_cast<CSegData&>(doc.m_SegDataArr.ElementAt(i));
        d.m_dwWords = words;
        d.m_nFlags = flags | SD_COUNTED;
        d.m_dScore = score;
    };
    set(1, 3, SD_ACCEPTED, 0.0);
    set(2, 4, 0, 85.0);
    // Starting at -1 shows up a count that is never written, since 0 is an expected result.
    long noMatch = -1, fuzzy = -1, full = -1, translated = -1;
    doc.GetStatistics(noMatch, fuzzy, full, translated);
    EXPECT_EQ(0, noMatch);
    // Segment 2 has a score of 85 and is not accepted, so its 4 words are fuzzy; the 3 words of
    // accepted segment 1 go to translated.
    EXPECT_EQ(4, fuzzy);
    EXPECT_EQ(0, full);
    EXPECT_EQ(3, translated);
}

TEST(Statistics, UncountedSegmentsAreCountedFromTheirSource)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    FillDocument(doc);
    long noMatch = 0, fuzzy = 0, full = 0, translated = 0;
    doc.GetStatistics(noMatch, fuzzy, full, translated);
    EXPECT_EQ(4, noMatch); // "One source." and "Two source."
    EXPECT_EQ(4, doc.CountWords());
}

} // namespace

namespace {

TEST(Folders, CurrentFolderBecomesTheRememberedFolderOfMemoriesAndTermbases)
{
    CMessageBoxCapture boxes;
    // The current folder belongs to the process, so later tests depend on its being restored at
    // the end.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(TestDir() + "/memories");
    {
        CTestDoc doc;
        CString folder = (TestDir() + "/memories").c_str();
        doc.SetWorkingDirectory(folder);
        doc.SetTMDefaultDirectory();
        EXPECT_STREQ(std::filesystem::current_path().c_str(), doc.m_strTMDir);
        doc.SetDocDefaultDirectory();
        EXPECT_STREQ(doc.m_strTMDir, doc.GetDocDefaultDirectory());
        CString gone = (TestDir() + "/no such folder").c_str();
        // A folder that does not exist must leave the current one in place.
        doc.SetWorkingDirectory(gone);
        EXPECT_STREQ(doc.m_strTMDir, std::filesystem::current_path().c_str());
    }
    // A second document finds the folder, so it went through the stored settings and did not live
    // only in the first object.
    CTestDoc next;
    EXPECT_STREQ((TestDir() + "/memories").c_str(), next.m_strTMDir);
    EXPECT_TRUE(next.m_strGlosDir.IsEmpty());
    std::filesystem::current_path(previous);
}

TEST(Statistics, WordCountShowsTheFourCounts)
{
    // Overrides the display hook to catch what DoStatictics passes on.
    struct CShownDoc : CTestDoc {
        long shown[4] = {-1, -1, -1, -1};
        void ShowWordCount(long noMatch, long fuzzy, long full, long translated) override
        {
            shown[0] = noMatch;
            shown[1] = fuzzy;
            shown[2] = full;
            shown[3] = translated;
        }
    };
    CMessageBoxCapture boxes;
    CShownDoc doc;
    FillDocument(doc);
    // Accepting segment 2 moves its 2 words to translated; the 2 words of segment 1 stay without a
    // match.
    doc.m_SegDataArr.WriteElementAt(2).m_nFlags |= SD_ACCEPTED;
    doc.DoStatictics();
    EXPECT_EQ(2, doc.shown[0]);
    EXPECT_EQ(0, doc.shown[1]);
    EXPECT_EQ(0, doc.shown[2]);
    EXPECT_EQ(2, doc.shown[3]);
}

} // namespace
