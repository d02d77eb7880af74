// Jet SQL into SQLite: statements as the programs send them, and Jet's
// pattern matching.
#include <gtest/gtest.h>

#include "../src/jet_functions.h"
#include "../src/jet_translate.h"
#include "../src/select_shape.h"
#include "dao_test_support.h"

using dao_detail::JetStatement;
using dao_detail::TranslateJet;

namespace {

// One Jet statement and the exact SQLite text expected for it. The comparison is by character, so
// spacing and letter case carried over from the source count too.
struct Translation {
    const char* jet;
    const char* sqlite;
};

// Statements of the memory and the termbase, and Jet's own forms.
const Translation kTranslations[] = {
    {"INSERT INTO TMProject (ProjectID, ProjectName) VALUES (0, \"Unknown\")",
     "INSERT INTO TMProject (ProjectID, ProjectName) VALUES (0, 'Unknown')"},
    {"SELECT Lang FROM TMLanguages WHERE Lang = \"O'Neil\" AND Indexed = TRUE",
     "SELECT Lang FROM TMLanguages WHERE Lang = 'O''Neil' AND Indexed = 1"},
    {"UPDATE TMLanguages SET Indexed = False WHERE Lang = 'say \"hi\"'",
     "UPDATE TMLanguages SET Indexed = 0 WHERE Lang = 'say \"hi\"'"},
    {"SELECT \"a \"\"quoted\"\" word\"", "SELECT 'a \"quoted\" word'"},
    {"SELECT TOP 1 FieldID FROM GDFields ORDER BY FieldID Desc;",
     "SELECT FieldID FROM GDFields ORDER BY FieldID Desc LIMIT 1"},
    {"SELECT TOP 1 [ConceptID] from GDMain WHERE  [GDMain].ConceptID = 7 ",
     "SELECT [ConceptID] from GDMain WHERE  [GDMain].ConceptID = 7  LIMIT 1"},
    {"SELECT a FROM t WHERE b IN (SELECT TOP 2 b FROM u ORDER BY b)",
     "SELECT a FROM t WHERE b IN (SELECT b FROM u ORDER BY b LIMIT 2)"},
    {"SELECT DISTINCTROW * FROM GDMain WHERE (((LCID) >= 1)) ORDER BY LANGINDEX;",
     "SELECT * FROM GDMain WHERE (((LCID) >= 1)) ORDER BY LANGINDEX"},
    {"SELECT IIF(NoUsed > 5, 'often', 'seldom') FROM x", "SELECT IIF(NoUsed > 5, 'often', 'seldom') FROM x"},
    {"SELECT Name & \" \" & Surname FROM People", "SELECT Name || ' ' || Surname FROM People"},
    {"SELECT * FROM TMAux_EN WHERE Created > #1/2/2000# AND Created < #1/2/2000 12:00:00 PM#",
     "SELECT * FROM TMAux_EN WHERE Created > 36527.0 AND Created < 36527.5"},
    {"SELECT 7 Mod 3, T.Mod FROM T", "SELECT 7 % 3, T.Mod FROM T"},
    {"DELETE * FROM GDMain WHERE ConceptID = 3", "DELETE FROM GDMain WHERE ConceptID = 3"},
    {"DELETE  FROM GDAttributeValues where ValueID = 1;", "DELETE FROM GDAttributeValues where ValueID = 1"},
    {"SELECT x FROM [My Table] WHERE [True] = True", "SELECT x FROM [My Table] WHERE [True] = 1"},
};

TEST(JetTranslation, StatementsBecomeSqlite)
{
    // Among the pairs, a TOP count moves to a LIMIT at the end of its own SELECT, inside the
    // bracket for a subquery. Dates turn into day numbers with the month read first: #1/2/2000# is
    // 2 January, 36527.0, and noon that day is 36527.5. Words like True and Mod are left alone
    // when they are bracketed or qualified names.
    for (const Translation& t : kTranslations)
        EXPECT_EQ(TranslateJet(t.jet).sql, t.sqlite) << t.jet;
}

TEST(JetTranslation, ParametersBecomeNumberedPlaces)
{
    // The statement uses P1 where the declaration says p1, so names must match regardless of case.
    // The p1x at the end must stay as it is, which shows that whole names are compared and not
    // prefixes.
    const JetStatement statement = TranslateJet(
        "PARAMETERS p1 TEXT, [p 2] Long; UPDATE GDFiltersDef Set TFieldVal = P1, Indent = [p 2] where FilterID = p1x");
    // Places are numbered in the order of declaration, and the PARAMETERS clause itself is gone
    // from the SQL.
    EXPECT_EQ(statement.sql, "UPDATE GDFiltersDef Set TFieldVal = ?1, Indent = ?2 where FilterID = p1x");
    ASSERT_EQ(statement.parameters.size(), 2u);
    EXPECT_EQ(statement.parameters[0].name, "p1");
    EXPECT_EQ(statement.parameters[0].daoType, dbText);
    EXPECT_EQ(statement.parameters[1].daoType, dbLong);

    // A name Jet takes as a parameter (it names no column), but never a
    // qualified name or a function.
    EXPECT_EQ(TranslateJet("SELECT P1 FROM t WHERE t.P1 = P1 AND P1(x) = 1", {"P1"}).sql,
              "SELECT ?1 FROM t WHERE t.P1 = ?1 AND P1(x) = 1");
}

TEST(JetTranslation, StatementsTheLayerCarriesOut)
{
    // The INTO clause is cut out of the SQL and its target reported separately, which leaves a
    // plain SELECT that can run by itself to supply the rows.
    const JetStatement into = TranslateJet("SELECT TID INTO TMTemp FROM TMAnalysis GROUP BY TID HAVING Count(SID) > 1");
    EXPECT_EQ(into.kind, JetStatement::Kind::SelectInto);
    EXPECT_EQ(into.table, "TMTemp");
    EXPECT_EQ(into.sql, "SELECT TID FROM TMAnalysis GROUP BY TID HAVING Count(SID) > 1");

    const JetStatement index = TranslateJet("CREATE UNIQUE INDEX TempIndex ON [TMTemp] (TID DESC, Other) WITH PRIMARY");
    EXPECT_EQ(index.kind, JetStatement::Kind::CreateIndex);
    EXPECT_EQ(index.table, "TMTemp");
    EXPECT_EQ(index.index, "TempIndex");
    // This has to be an ASSERT, since the next line reads the first element and must not run on an
    // empty list.
    ASSERT_EQ(index.indexFields.size(), 2u);
    EXPECT_TRUE(index.indexFields[0].descending);
    EXPECT_TRUE(index.unique && index.primary);

    const JetStatement drop = TranslateJet("DROP INDEX TempIndex ON TMTemp");
    EXPECT_EQ(drop.kind, JetStatement::Kind::DropIndex);
    EXPECT_EQ(drop.index, "TempIndex");
}

TEST(JetTranslation, BadStatementsRaiseSyntaxErrors)
{
    // The cases are a string, a bracketed name and a date left open, a date that cannot be read,
    // TOP without its number, and an index statement that stops after ON. ErrorOf turns the raised
    // exception into its number; a statement accepted by mistake would give 0 and fail here.
    for (const char* jet : {"SELECT 'open", "SELECT [open", "SELECT #1/1/2000", "SELECT #not a date#",
                            "SELECT TOP FROM x", "CREATE INDEX x ON"})
        EXPECT_EQ(dao_test::ErrorOf([&] { TranslateJet(jet); }), daoErrSyntax) << jet;
}

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

// In Jet ? stands for exactly one character and # for one digit, while % and _ are ordinary
// characters, unlike in SQLite's own LIKE. Brackets make a wildcard literal, as in a[*]c, and
// letter case is ignored, in ranges too. The last two rows need the star to try again: in
// "mississippi" the first "si" is followed by s, so *sip* matches only from the second.
const LikeCase kLikeCases[] = {
    {"translation", "trans*", true},     {"Translation", "TRANS*", true},  {"translation", "*lat*", true},
    {"translation", "trans", false},     {"abc", "a?c", true},             {"ac", "a?c", false},
    {"a1c", "a#c", true},                {"abc", "a#c", false},            {"b", "[a-c]", true},
    {"B", "[a-c]", true},                {"d", "[a-c]", false},            {"d", "[!a-c]", true},
    {"a*c", "a[*]c", true},              {"abc", "a[*]c", false},          {"50%", "50%", true},
    {"a_b", "a_b", true},                {"axb", "a_b", false},            {"[x]", "[[]x]", true},
    {"Grüße", "gr??e", true},            {"", "*", true},                  {"abcabd", "*ab?", true},
    {"mississippi", "*sip*", true},
};

TEST(JetLike, PatternsKeepJetMeaning)
{
    // The matcher is called directly, with the text first and the pattern second, so these cases
    // do not depend on the translation or on a database.
    for (const LikeCase& c : kLikeCases)
        EXPECT_EQ(dao_detail::JetLikeMatch(c.text, c.pattern), c.matches) << c.text << " LIKE " << c.pattern;
}

TEST(JetSelect, FilterAndSortJoinTheQuery)
{
    using dao_detail::WithFilterAndSort;
    // A query without WHERE or ORDER BY simply gains both clauses.
    EXPECT_EQ(WithFilterAndSort("SELECT * FROM [GDFiltersDef]", "FilterID = 3", "ConditionOrder"),
              "SELECT * FROM [GDFiltersDef] WHERE (FilterID = 3) ORDER BY ConditionOrder");
    // The existing condition and the filter each get brackets, so that an OR in either could not
    // change how the two combine. The filter goes in before the ORDER BY, the closing semicolon is
    // dropped, and an empty sort keeps the query's own order.
    EXPECT_EQ(WithFilterAndSort("SELECT a FROM t WHERE b = 1 ORDER BY a;", "c = 2", ""),
              "SELECT a FROM t WHERE (b = 1) AND (c = 2) ORDER BY a");
    // Here n is a count that exists only once the groups are formed, so the query becomes a
    // subquery and the filter applies to its result rows.
    EXPECT_EQ(WithFilterAndSort("SELECT a, Count(*) AS n FROM t GROUP BY a", "n > 1", ""),
              "SELECT * FROM (SELECT a, Count(*) AS n FROM t GROUP BY a) WHERE (n > 1)");

    // TOP and a WHERE do not stop a query from being simple. The table name comes back without its
    // brackets, and the qualifier is the alias, the name by which the query's columns can be
    // qualified.
    const dao_detail::SelectShape simple = dao_detail::AnalyzeSelect("SELECT TOP 3 x FROM [T] AS A WHERE y = 1");
    EXPECT_TRUE(simple.simple);
    EXPECT_EQ(simple.table, "T");
    EXPECT_EQ(simple.qualifier, "A");
    // In these queries a result row need not stand for one row of one table: duplicates are
    // merged, rows are counted or grouped, or two tables are combined.
    for (const char* notSimple : {"SELECT DISTINCT x FROM T", "SELECT Count(x) FROM T", "SELECT a.x FROM a, b",
                                  "SELECT x FROM a INNER JOIN b ON a.k = b.k", "SELECT x FROM T GROUP BY x"})
        EXPECT_FALSE(dao_detail::AnalyzeSelect(notSimple).simple) << notSimple;
}

} // namespace
