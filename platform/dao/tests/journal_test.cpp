// How a file keeps its commits: always with the plain rollback journal, since
// memories and termbases are shared on network drives, where a write-ahead
// log cannot work. The journal stays between transactions, no larger than
// 4 MiB, and goes when the file is closed.
#include "dao_test_support.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "lock_wait_settings.h"

namespace {

using namespace dao_test;

std::string JournalMode(const std::string& path)
{
    const Rows rows = RawQuery(path, "PRAGMA journal_mode");
    return rows.empty() ? std::string() : rows[0][0];
}

TEST_F(DaoFileTest, WritesKeepThePlainJournalAndLenCountsCharacters)
{
    AddTable(m_db, "Units", {"ID:Long", "Text:Memo"});
    m_db.Close();
    EXPECT_EQ(JournalMode(m_path), "delete");

    m_db.Open(m_path.c_str());
    CDaoRecordset reader(&m_db);
    reader.Open(dbOpenSnapshot, "SELECT * FROM Units");
    reader.Close();
    EXPECT_EQ(JournalMode(m_path), "delete") << "reading changes nothing";

    m_db.Execute("INSERT INTO Units (ID, [Text]) VALUES (1, \"Grüße aus Köln\")");
    EXPECT_EQ(JournalMode(m_path), "delete");
    m_db.Close();
    EXPECT_EQ(JournalMode(m_path), "delete");
    EXPECT_EQ(RawQuery(m_path, "SELECT ID FROM Units"), (Rows{{"1"}}));

    // Len counts characters, not bytes, also where the text is long.
    m_db.Open(m_path.c_str());
    CDaoRecordset lengths(&m_db);
    lengths.Open(dbOpenSnapshot, "SELECT Len([Text]), Len(\"abc\"), Len(Null) FROM Units");
    EXPECT_EQ(lengths.GetFieldValue(0).lVal, 14);
    EXPECT_EQ(lengths.GetFieldValue(1).lVal, 3);
    EXPECT_EQ(lengths.GetFieldValue(2).vt, VT_NULL);
}

TEST_F(DaoFileTest, TheJournalLeftBetweenTransactionsIsBoundedAndHoldsNothingPending)
{
    AddTable(m_db, "Pages", {"ID:Long", "Body:Memo"});
    const std::string body(20000, 'x');
    m_db.m_pWorkspace->BeginTrans();
    for (int i = 0; i < 400; ++i)
        m_db.Execute(("INSERT INTO Pages (ID, Body) VALUES (" + std::to_string(i) + ", \"" + body + "\")").c_str());
    m_db.m_pWorkspace->CommitTrans();
    // Changing every page of an 8 MB table journals all of them.
    m_db.Execute("UPDATE Pages SET Body = \"y\" & Body");
    const std::string journal = m_path + "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal));
    EXPECT_LE(std::filesystem::file_size(journal), 4u << 20);
    // Another user opening the file finds no change to roll back.
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*), min(substr(Body, 1, 2)) FROM Pages"), (Rows{{"400", "yx"}}));
    m_db.Close();
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*) FROM Pages WHERE Body LIKE 'y%'"), (Rows{{"400"}}));
}

// Fault: the journal kept between transactions stayed beside the file
// after its close, one more file beside every memory made and renamed.
// Another user's journal inside its transaction is left to it.
TEST_F(DaoFileTest, ClosingTheFileTakesItsJournalButNotAnotherUsersPendingOne)
{
    AddTable(m_db, "Units", {"ID:Long"});
    m_db.Execute("INSERT INTO Units (ID) VALUES (1)");
    const std::string journal = m_path + "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal));
    m_db.Close();
    EXPECT_FALSE(std::filesystem::exists(journal));

    // The other user writes its changes out: nobody else may even read. The
    // close waits for nobody.
    m_db.Open(m_path.c_str());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE Units SET ID = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        const LockWaitSettings settings(60000, 60000);
        auto closing = std::async(std::launch::async, [&] { m_db.Close(); });
        const bool closed = closing.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(closed) << "the close waited for the other user";
        if (!closed)
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(journal));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(RawQuery(m_path, "SELECT ID FROM Units"), (Rows{{"1"}}));
}

} // namespace
