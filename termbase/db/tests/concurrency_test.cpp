// Two programs adding concepts and fields to one termbase at once.
#include "tb_test_support.h"

#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "dao/engine.h"
#include "termbase/tbfields.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

using namespace tb_test;

namespace {

// Runs two child processes that write to the same termbase file together, then checks that no
// identifier was given out twice. The parent holds both back with a pipe, releases them, waits for
// their exit codes and only then counts rows. The counts here are per writer, so the expected
// totals are twice as large.
constexpr int kConceptsEach = 100;
constexpr int kFieldsEach = 10;
constexpr int kSynonymsEach = 20;

// One writer: concepts with a term each, then field definitions. Returns the
// number of failures.
int AddConcepts(const std::string& path, int writer, int startSignal)
{
    MessageLog quiet;
    // A loaded machine may keep the other writer's lock longer than the
    // usual wait; this test is about identifiers, not about waiting.
    DaoSetLockTimeout(60000);
    CTermBaseSession session;
    // Return values pass through the exit status, which keeps only the low eight bits: 1000
    // arrives as 232, still a failure. Real failure counts stop at 100 + 20 + 10 = 130.
    if (!session.Open(path.c_str()))
        return 1000;
    // Both start together, so that their writes interleave.
    char go = 0;
    if (read(startSignal, &go, 1) != 1)
        return 1001;
    int failures = 0;
    for (int i = 0; i < kConceptsEach; ++i) {
        CTermVal term;
        // Concept numbers are the contested identifier here; the term number is fixed at 1, so
        // Save need not draw one.
        term.m_nConceptID = TakeNextConceptID(&session.m_DB);
        term.m_nLCID = 1033;
        term.m_nLangIndex = 1;
        Utf8ToUnicode(("w" + std::to_string(writer) + "-" + std::to_string(i)).c_str(), term.m_strText);
        if (term.m_nConceptID < 1 || !term.Save(&session.m_DB, FALSE))
            ++failures;
    }
    for (int i = 0; i < kSynonymsEach; ++i) {
        CTermVal synonym;
        // Both writers add to the same concept and language and leave the term number unset, which
        // sends each Save through the locked search for the next number.
        synonym.m_nConceptID = 1;
        synonym.m_nLCID = 1031;
        Utf8ToUnicode(("s" + std::to_string(writer) + "-" + std::to_string(i)).c_str(), synonym.m_strText);
        if (!synonym.Save(&session.m_DB, FALSE))
            ++failures;
    }
    for (int i = 0; i < kFieldsEach; ++i) {
        CTextField field;
        field.m_strFieldName = ("f" + std::to_string(writer) + "-" + std::to_string(i)).c_str();
        if (field.Save(&session.m_DB) != FIELD_SAVE_INSERTED)
            ++failures;
    }
    session.Close();
    return failures;
}

} // namespace

TEST_F(TermBaseTest, TwoWritersNeverShareAnIdentifier)
{
    // Closed before the fork so that the children do not inherit an open database; each opens its
    // own session.
    m_db.Close();
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = fork();
        // _exit ends the child without running the exit handlers it inherited from the test
        // program.
        if (children[writer] == 0)
            _exit(AddConcepts(m_path, writer, start[0]));
    }
    // Gives the children time to open their sessions and block on the pipe. A slower one still
    // finds its byte waiting.
    usleep(200000);
    // One byte for each child, as each reads exactly one.
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // Tells a crashed child from one that returned a failure count.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    m_db.Open(m_path.c_str());
    const Rows concepts = Query(m_db, "SELECT ConceptID FROM GDMain WHERE LCID = 1033");
    std::set<std::string> distinct;
    for (const auto& row : concepts)
        distinct.insert(row[0]);
    // The row count shows that nothing was lost, the distinct count that nothing was shared.
    EXPECT_EQ(concepts.size(), 2u * kConceptsEach);
    EXPECT_EQ(distinct.size(), 2u * kConceptsEach);
    EXPECT_EQ(Query(m_db, "SELECT NextConceptID FROM GDSettings"),
              (Rows{{std::to_string(2 * kConceptsEach + 1)}}));
    // Forty rows with forty different numbers and a maximum of 40 also show that the numbering has
    // no gaps.
    EXPECT_EQ(Query(m_db, "SELECT COUNT(*), COUNT(DISTINCT LangIndex), MAX(LangIndex) FROM GDMain WHERE LCID = 1031"),
              (Rows{{std::to_string(2 * kSynonymsEach), std::to_string(2 * kSynonymsEach),
                     std::to_string(2 * kSynonymsEach)}}));
    EXPECT_EQ(Query(m_db, "SELECT COUNT(*), COUNT(DISTINCT FieldID) FROM GDFields"),
              (Rows{{std::to_string(2 * kFieldsEach), std::to_string(2 * kFieldsEach)}}));
}
