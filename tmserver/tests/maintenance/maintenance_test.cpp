// Maintenance: deleting units, the options row, renaming a language and
// compacting a memory file.
#include "../memory/memory_fixture.h"

#include <sys/stat.h>

#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

// The wrappers start their result at -1, so a call that never writes its out value cannot pass for
// the 0 or 1 that the tests expect.
class MaintenanceTest : public MemoryTest {
protected:
    // An open memory with units 1 (EN-US, DE) and 2 (EN-US, DE, FR).
    std::string MakeMemory()
    {
        const std::string path = CreateOpenMemory();
        // The raw inserts below need these tables. A hyphen in the language code becomes an
        // underscore in the table name, so EN-US is kept in TMData_EN_US.
        for (const char* lang : {"EN-US", "DE", "FR"})
            EXPECT_EQ(m_tm->CreateLanguageTables(FALSE, lang, 0), 1);
        // The rows go in through a separate SQLite connection, so the object lets go of the file
        // first and opens it again afterwards.
        m_tm->Close();
        // Only EN-US is marked as indexed, and only it gets an index table, made by hand here.
        // Together with the filter row this gives ChangeLanguage something to rename in each place
        // the tests look at.
        RawExec(path, "INSERT INTO TMLanguages VALUES ('DE', 0, 'German');"
                      "INSERT INTO TMLanguages VALUES ('EN-US', 1, 'English');"
                      "INSERT INTO TMLanguages VALUES ('FR', 0, 'French');"
                      "CREATE TABLE TMIndex_EN_US (IndexWord TEXT, IndexWordNum INTEGER, InRecords TEXT);"
                      "INSERT INTO TMData_EN_US VALUES (1, 65001, 1, 'one', 0, 0, 'one');"
                      "INSERT INTO TMData_EN_US VALUES (2, 65001, 1, 'two', 0, 0, 'two');"
                      "INSERT INTO TMData_DE VALUES (1, 65001, 1, 'eins', 0, 0, 'eins');"
                      "INSERT INTO TMData_DE VALUES (2, 65001, 1, 'zwei', 0, 0, 'zwei');"
                      "INSERT INTO TMData_FR VALUES (2, 65001, 1, 'deux', 0, 0, 'deux');"
                      "INSERT INTO TMFilters (FilterID, FilterName, SourceLang, TargetLang) "
                      "VALUES (1, 'f', 'EN-US', 'DE')");
        EXPECT_EQ(Open(m_tm, path), 0);
        return path;
    }

    LONG Delete(LONG nTID, const char* lang)
    {
        Bstr code(lang);
        LONG result = -1;
        m_tm->Delete(nTID, &code, &result);
        return result;
    }

    LONG ChangeLanguage(const char* from, const char* to)
    {
        Bstr oldCode(from), newCode(to);
        LONG result = -1;
        m_tm->ChangeLanguage(&oldCode, &newCode, &result);
        return result;
    }
};

TEST_F(MaintenanceTest, DeleteTakesTheUnitOutWhenOnlyOneLanguageWouldHoldIt)
{
    const std::string path = MakeMemory();
    // Unit 1 has only EN-US left once DE goes, so the whole unit is removed. Unit 2 still has
    // EN-US and FR after the same call, so it stays without its DE row.
    EXPECT_EQ(Delete(1, "DE"), 1);
    EXPECT_EQ(Delete(2, "DE"), 1);
    EXPECT_EQ(Delete(99, "DE"), 1) << "an id that does not exist";
    m_tm->Close();
    EXPECT_EQ(RawQuery(path, "SELECT TranslationID FROM TMData_EN_US"), (Rows{{"2"}}));
    EXPECT_EQ(RawQuery(path, "SELECT TranslationID FROM TMData_FR"), (Rows{{"2"}}));
    EXPECT_TRUE(RawQuery(path, "SELECT * FROM TMData_DE").empty());
}

TEST_F(MaintenanceTest, DeleteInALanguageTheMemoryLacksFails)
{
    MakeMemory();
    // The failure is wanted here, so message boxes are switched off; the error text is still
    // recorded. "<null>" is what Take returns for a null string, so the last check means that some
    // text was set.
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    EXPECT_EQ(Delete(1, "IT"), 0);
    EXPECT_NE(LastError(m_tm), "<null>");
}

TEST_F(MaintenanceTest, OptionsRowKeepsPasswordAndDefaultLanguages)
{
    const std::string path = MakeMemory();
    LONG result = -1;
    m_tm->SetPassword(4711, &result);
    EXPECT_EQ(result, 1);
    m_tm->GetPassword(&result);
    EXPECT_EQ(result, 4711);

    Bstr source("EN-US"), target("DE"), empty("");
    m_tm->SetDefaultLanguages(&source, &empty, &result);
    EXPECT_EQ(result, 0) << "nothing stored";
    m_tm->SetDefaultLanguages(&source, &target, &result);
    EXPECT_EQ(result, 1) << "stored, and said so";
    // The strings handed back belong to the caller; Take frees each one after copying it.
    BSTR s = NULL, t = NULL;
    m_tm->GetDefaultLanguages(&s, &t, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Take(s), "EN-US");
    EXPECT_EQ(Take(t), "DE");

    // Without an options row nothing can be stored.
    m_tm->Close();
    RawExec(path, "DELETE FROM TMOptions");
    ASSERT_EQ(Open(m_tm, path), 0);
    m_tm->SetDefaultLanguages(&source, &target, &result);
    EXPECT_EQ(result, 0);
    // Here s still holds the address that Take freed above, so the null check passes only if the
    // failing call itself clears the out pointer.
    m_tm->GetDefaultLanguages(&s, &t, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s, nullptr);
}

TEST_F(MaintenanceTest, ChangeLanguageRenamesTablesLanguageRowAndFilters)
{
    const std::string path = MakeMemory();
    EXPECT_EQ(ChangeLanguage("EN-US", "EN-GB"), 1) << LastError(m_tm);
    m_tm->Close();
    EXPECT_EQ(RawQuery(path, "SELECT TextString FROM TMData_EN_GB WHERE TranslationID = 1"), (Rows{{"one"}}));
    // The table is empty, so a count of 0 says only that it exists under the new name. With a
    // missing table RawQuery would record a test failure and return no row at all.
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMAux_EN_GB"), (Rows{{"0"}}));
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMIndex_EN_GB"), (Rows{{"0"}}));
    // The pattern matches the old code as well as the new one, so a single row shows that the
    // entry was renamed and not copied. Its Indexed value of 1 has to survive the change.
    EXPECT_EQ(RawQuery(path, "SELECT Lang, Indexed FROM TMLanguages WHERE Lang LIKE 'EN%'"),
              (Rows{{"EN-GB", "1"}}));
    EXPECT_EQ(RawQuery(path, "SELECT SourceLang, TargetLang FROM TMFilters"), (Rows{{"EN-GB", "DE"}}));
}

TEST_F(MaintenanceTest, FailedChangeLanguageIsReportedAndUndone)
{
    const std::string path = MakeMemory();
    m_tm->Close();
    // The index table is missing: the last rename fails after the others ran.
    RawExec(path, "DROP TABLE TMIndex_EN_US");
    ASSERT_EQ(Open(m_tm, path), 0);
    // Boxes from the setup and the reopen must not count, because exactly one is expected from the
    // failed rename.
    m_boxes.Clear();
    EXPECT_EQ(ChangeLanguage("EN-US", "EN-GB"), 0);
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    m_tm->Close();
    // Both units must be back under the old table name, and the language row and the filter must
    // name EN-US again: a rename that stops half way would leave them disagreeing with the tables.
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMData_EN_US"), (Rows{{"2"}}));
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'TMData_EN_GB'"), (Rows{{"0"}}));
    EXPECT_EQ(RawQuery(path, "SELECT Lang FROM TMLanguages WHERE Lang LIKE 'EN%'"), (Rows{{"EN-US"}}));
    EXPECT_EQ(RawQuery(path, "SELECT SourceLang FROM TMFilters"), (Rows{{"EN-US"}}));
}

TEST_F(MaintenanceTest, CompactionWritesASmallerFileWithTheSameUnits)
{
    const std::string path = MakeMemory();
    m_tm->Close();
    // One transaction around everything spares SQLite a commit for each of the 1000 inserts.
    std::string sql = "BEGIN;";
    for (int i = 100; i < 1100; ++i)
        sql += "INSERT INTO TMData_DE VALUES (" + std::to_string(i) + ", 65001, 1, '" + std::string(200, 'x') +
               "', 0, 0, 'x');";
    // About 200,000 bytes of text are added and deleted again. SQLite normally keeps the freed
    // pages in the file, so the original stays large while its content is as before. Units 1 and 2
    // lie below 100 and are not touched.
    sql += "DELETE FROM TMData_DE WHERE TranslationID >= 100; COMMIT;";
    RawExec(path, sql);

    // FreshPath only makes up a name. The file must not exist yet, since compaction refuses a
    // target that is already there.
    const std::string compacted = FreshPath("compacted");
    Bstr from(path.c_str()), to(compacted.c_str());
    LONG result = -1;
    m_tm->CompactDatabase(&from, &to, &result);
    EXPECT_EQ(result, 1) << LastError(m_tm);
    struct stat before{}, after{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(stat(compacted.c_str(), &after), 0);
    EXPECT_LT(after.st_size, before.st_size);
    EXPECT_EQ(RawQuery(compacted, "SELECT TranslationID, TextString FROM TMData_DE ORDER BY 1"),
              RawQuery(path, "SELECT TranslationID, TextString FROM TMData_DE ORDER BY 1"));

    // Set back to -1 so that the next check can tell a call that left the result alone from one
    // that reported 0.
    result = -1;
    m_tm->CompactDatabase(&from, &from, &result);
    EXPECT_EQ(result, -1) << "the same name twice is not even tried";
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    // The first compaction in this test made the target file, so the same call that succeeded then
    // is now refused.
    m_tm->CompactDatabase(&from, &to, &result);
    EXPECT_EQ(result, 0) << "the new file exists";
}

// Fault: SetPassword said it stored the number when no row took it, and the
// options-row methods swallowed every error (a failed read answered 0 with
// no last error).
TEST_F(MaintenanceTest, OptionsRowFailuresAreNotSuccessAndLeaveTheirError)
{
    const std::string path = MakeMemory();
    m_tm->Close();
    RawExec(path, "DELETE FROM TMOptions");
    ASSERT_EQ(Open(m_tm, path), 0);
    LONG result = -1;
    m_tm->SetPassword(4711, &result);
    EXPECT_EQ(result, 0) << "no row took the number";
    m_tm->GetPassword(&result);
    EXPECT_EQ(result, 0);

    m_tm->Close();
    // Without the table the statements themselves fail, while with the row deleted they ran and
    // found nothing. Both cases must answer 0.
    RawExec(path, "DROP TABLE TMOptions");
    ASSERT_EQ(Open(m_tm, path), 0);
    // Cleared after the reopen, so the check at the end covers only the options-row methods.
    m_boxes.Clear();
    m_tm->GetPassword(&result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(LastError(m_tm), "") << "the failed read";
    m_tm->SetPassword(1, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(LastError(m_tm), "");
    BSTR s = NULL, t = NULL;
    m_tm->GetDefaultLanguages(&s, &t, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(LastError(m_tm), "");
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "these methods show no box";
}

} // namespace
