// Fuzzy retrieval: the word-count window, the groups in which candidates
// come back, the translation of the current candidate, and the look-ups'
// use of the memory's indexes.
#include "../store/store_memory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "../../src/retrieval/tm_word_window.h"
#include "dao/engine.h"
#include "tmserver/tmoptions.h"
#include "wordtree/tmwordlist.h"

namespace {

using namespace tmtest;

TEST(WordWindowTest, BoundsFollowTheAcceptance)
{
    struct Case {
        int words;
        double acceptance;
        double low;
        double high;
    } cases[] = {
        {10, 70, 7, 15}, {1, 50, 1, 2}, {3, 70, 2, 5}, {4, 100, 4, 4}, {0, 75, 1, 1},
        {4, 0, 1, INFINITY}, // no division by zero shutting units out
    };
    for (const Case& c : cases) {
        const TMWordWindow window = TMWordWindowOf(c.words, c.acceptance);
        EXPECT_EQ(window.dLow, c.low) << c.words << " " << c.acceptance;
        EXPECT_EQ(window.dHigh, c.high) << c.words << " " << c.acceptance;
    }
}

struct Match {
    LONG tid;
    LONG words;
    std::string text;
};

class RetrievalTest : public StoreTest {
protected:
    // Two units sharing three words, and a search that returned the first.
    void FindTheFirstOfTwo()
    {
        ASSERT_EQ(Update("alpha beta gamma delta", "eins"), 1);
        ASSERT_EQ(Update("alpha beta gamma", "zwei"), 1);
        Bstr q("alpha beta gamma delta"), s("EN-US"), t("DE");
        LONG tid = 0, words = 0;
        BSTR text = NULL;
        m_tm->GetFirstIndexMatch(&q, &s, &t, 50, &tid, &words, &text);
        ASSERT_EQ(tid, 1);
        Take(text);
    }

    std::vector<Match> Search(const std::string& query, double acceptance, const char* src = "EN-US",
                              const char* trn = "DE")
    {
        std::vector<Match> matches;
        Bstr q(query.c_str()), s(src), t(trn);
        Match m{};
        BSTR text = NULL;
        m_tm->GetFirstIndexMatch(&q, &s, &t, acceptance, &m.tid, &m.words, &text);
        while (m.tid != 0) {
            m.text = Take(text);
            matches.push_back(m);
            text = NULL;
            m_tm->GetNextIndexMatch(&m.tid, &m.words, &text);
        }
        EXPECT_EQ(text, nullptr);
        return matches;
    }
    std::vector<LONG> Ids(const std::vector<Match>& matches)
    {
        std::vector<LONG> ids;
        for (const Match& m : matches)
            ids.push_back(m.tid);
        return ids;
    }
};

TEST_F(RetrievalTest, GroupsComeBackBestFirstAndTiesByDifferenceThenNewestId)
{
    // id 1: five shared words; 2, 3: four; 4 to 12: three (4 to 6 of five
    // words like the query, 7 to 12 of four).
    ASSERT_EQ(Update("alpha bravo charlie delta echo", "x1"), 1);
    ASSERT_EQ(Update("alpha bravo charlie delta", "x2"), 1);
    ASSERT_EQ(Update("bravo charlie delta echo", "x3"), 1);
    for (int i = 4; i <= 12; ++i) {
        const std::string extra = i <= 6 ? " foxtrot" + std::to_string(i) + " golf" : " hotel" + std::to_string(i);
        ASSERT_EQ(Update("alpha charlie echo" + extra, "x" + std::to_string(i)), 1);
    }
    const std::vector<Match> matches = Search("alpha bravo charlie delta echo", 50);
    // Ten: the best, both fours, then the threes of five words (difference
    // 0, newest first) and four of the threes of four words (difference 1).
    EXPECT_EQ(Ids(matches), (std::vector<LONG>{1, 3, 2, 6, 5, 4, 12, 11, 10, 9}));
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches[0].text, "alpha bravo charlie delta echo");
    EXPECT_EQ(matches[0].words, 5);
}

TEST_F(RetrievalTest, EveryUnitTyingWithTheBestComesBack)
{
    for (int i = 1; i <= 15; ++i)
        ASSERT_EQ(Update("alpha bravo charlie unit" + std::to_string(i), "y" + std::to_string(i)), 1);
    for (int i = 16; i <= 20; ++i)
        ASSERT_EQ(Update("alpha bravo other" + std::to_string(i) + " thing", "y" + std::to_string(i)), 1);
    const std::vector<Match> matches = Search("alpha bravo charlie delta", 50);
    EXPECT_EQ(matches.size(), 15u);
    for (const Match& m : matches)
        EXPECT_LE(m.tid, 15);
}

// The texts of the candidates are read in one statement whatever their
// number: short lists, lists a little longer than the shortest, and very
// long ones each get every unit's own source and translation.
TEST_F(RetrievalTest, EveryTyingUnitComesBackWithItsOwnTextsHoweverManyTie)
{
    LONG nextId = 1;
    for (const int count : {3, 17, 300}) {
        const std::string words = "w" + std::to_string(count) + "a w" + std::to_string(count) + "b ";
        std::map<LONG, int> unitOf;
        for (int i = 1; i <= count; ++i) {
            ASSERT_EQ(Update(words + "unit" + std::to_string(i), "t" + std::to_string(i)), 1);
            unitOf[nextId++] = i;
        }
        Bstr q((words + "query").c_str()), s("EN-US"), t("DE");
        LONG tid = 0, n = 0;
        BSTR text = NULL;
        int found = 0;
        m_tm->GetFirstIndexMatch(&q, &s, &t, 50, &tid, &n, &text);
        while (tid != 0) {
            ASSERT_EQ(unitOf.count(tid), 1u) << count;
            EXPECT_EQ(Take(text), words + "unit" + std::to_string(unitOf[tid])) << count;
            BSTR translation = NULL;
            m_tm->GetIndexMatchTranslation(&translation);
            EXPECT_EQ(Take(translation), "t" + std::to_string(unitOf[tid])) << count;
            ++found;
            text = NULL;
            m_tm->GetNextIndexMatch(&tid, &n, &text);
        }
        EXPECT_EQ(found, count);
    }
}

// With the option that keeps the search's words and texts, a group gives
// the texts it already holds first, then those it reads, each in score order.
TEST_F(RetrievalTest, KeptTextsComeFirstInTheirGroup)
{
    ASSERT_EQ(Update("alpha bravo charlie", "a"), 1);
    ASSERT_EQ(Update("alpha bravo delta", "b"), 1);
    m_tm->SetOptions(TMOPT_KEEP_WORD_INDEX);
    Bstr q("alpha bravo charlie"), s("EN-US"), t("DE");
    LONG tid = 0, words = 0;
    BSTR text = NULL;
    m_tm->GetFirstIndexMatch(&q, &s, &t, 50, &tid, &words, &text);
    Take(text);
    ASSERT_EQ(tid, 1); // only its text is kept
    // Both share two words and differ by one word from the query: by score
    // the newer comes first, but the older's text is held already.
    EXPECT_EQ(Ids(Search("alpha bravo", 50)), (std::vector<LONG>{1, 2}));
    m_tm->SetOptions(0);
    EXPECT_EQ(Ids(Search("alpha bravo", 50)), (std::vector<LONG>{2, 1}));
}

TEST_F(RetrievalTest, WordCountWindowShutsOutUnitsUnlessSwitchedOff)
{
    const std::string tenWords = "one two three four five six seven eight nine ten";
    ASSERT_EQ(Update("one two three four five six", "w6"), 1);                                   // 6 words
    ASSERT_EQ(Update("one two three four five six seven", "w7"), 1);                             // 7
    ASSERT_EQ(Update(tenWords + " aaa bbb ccc ddd eee", "w15"), 1);                               // 15
    ASSERT_EQ(Update(tenWords + " aaa bbb ccc ddd eee fff", "w16"), 1);                           // 16
    std::vector<LONG> ids = Ids(Search(tenWords, 70));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<LONG>{2, 3}));
    m_tm->SetOptions(TMOPT_NO_WORD_WINDOW);
    EXPECT_EQ(Search(tenWords, 70).size(), 4u);
    m_tm->SetOptions(0);
    // Acceptance 0 sets no upper bound.
    EXPECT_EQ(Search("one two", 0).size(), 4u);
}

TEST_F(RetrievalTest, TranslationOfTheCurrentCandidate)
{
    BSTR text = reinterpret_cast<BSTR>(1);
    m_tm->GetIndexMatchTranslation(&text);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(Update("Insert a table", "Tabelle <1>einfügen</1>"), 1);
    ASSERT_EQ(Update("Insert a picture", "Bild"), 1);
    RawExec(m_path, "UPDATE TMData_DE SET TextString = '<1/>' WHERE TranslationID = 2");
    const std::vector<Match> matches = Search("Insert a table", 50);
    ASSERT_EQ(matches.size(), 2u);
    // After the last candidate the current one is still the second.
    m_tm->GetIndexMatchTranslation(&text);
    EXPECT_EQ(Take(text), "<null>"); // only tags
    Bstr de("DE"), zz("ZZ");
    m_tm->GetTranslationStringByID(1, &de, &text);
    EXPECT_EQ(Take(text), "Tabelle <1>einfügen</1>");
    m_tm->GetTranslationStringByID(2, &de, &text);
    EXPECT_EQ(Take(text), "<null>");
    m_tm->GetTranslationStringByID(1, &zz, &text);
    EXPECT_EQ(Take(text), "<null>");
}

CTMWordList WordsOf(const std::string& text)
{
    return CTMWordList(reinterpret_cast<const WCHAR*>(std::u16string(text.begin(), text.end()).c_str()), 0x0409, 0);
}

// The words a unit shares with the query, each as often as both have it.
long SharedWords(CTMWordList& query, CTMWordList& unit)
{
    long matched = 0;
    for (int a = 0; a < query.GetWordListSize(); ++a) {
        const std::string word = query.GetWord(a, 65001);
        for (int b = 0; b < unit.GetWordListSize(); ++b) {
            if (word == unit.GetWord(b, 65001))
                matched += std::min(query.GetOccurrences(a), unit.GetOccurrences(b));
        }
    }
    return matched;
}

// The best unit the search returns is the best under the same score
// computed over every unit of the memory.
TEST_F(RetrievalTest, BestCandidateIsTheBruteForceBest)
{
    const std::vector<std::string> vocabulary = {"file", "open", "save", "print", "page", "window", "close",
                                                 "table", "text", "insert", "delete", "copy", "paste", "find"};
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        std::string text;
        const int length = 2 + static_cast<int>(random() % 7);
        for (int w = 0; w < length; ++w)
            text += (w ? " " : "") + vocabulary[random() % vocabulary.size()];
        texts.push_back(text);
        Update(text, "t" + std::to_string(i), 0x2);
    }
    for (int round = 0; round < 25; ++round) {
        const std::string query = texts[random() % texts.size()] + " " + vocabulary[random() % vocabulary.size()];
        CTMWordList q = WordsOf(query);
        const TMWordWindow window = TMWordWindowOf(q.WordCount(), 75);
        long bestMatched = 0, bestDifference = 0, bestId = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            CTMWordList unit = WordsOf(texts[i]);
            if (unit.WordCount() < window.dLow || unit.WordCount() > window.dHigh)
                continue;
            const long matched = SharedWords(q, unit);
            const long difference = std::labs(unit.WordCount() - q.WordCount());
            const long id = static_cast<long>(i) + 1;
            if (matched > bestMatched || (matched == bestMatched && matched > 0 && difference <= bestDifference)) {
                bestMatched = matched;
                bestDifference = difference;
                bestId = id;
            }
        }
        const std::vector<Match> matches = Search(query, 75);
        ASSERT_FALSE(matches.empty()) << query;
        EXPECT_EQ(matches[0].tid, bestId) << query;
    }
}

TEST_F(RetrievalTest, LookUpsUseTheMemorysIndexes)
{
    ASSERT_EQ(Update("Open the file", "Datei öffnen"), 1);
    const char* lookups[] = {
        "SELECT InRecords FROM TMIndex_EN_US WHERE IndexWord = 'file' AND IndexWordNum >= 1",
        "SELECT TextString FROM TMData_EN_US WHERE TranslationID = 1",
        "SELECT TextString FROM TMData_EN_US WHERE IndexString = 'open'",
        "SELECT TranslationID, CodePage, NoOfWords, TextString FROM TMData_EN_US WHERE TranslationID IN (1, 2, 3)",
        "SELECT Created FROM TMAux_DE WHERE TranslationID = 1",
    };
    for (const char* sql : lookups) {
        const Rows plan = RawQuery(m_path, std::string("EXPLAIN QUERY PLAN ") + sql);
        ASSERT_FALSE(plan.empty()) << sql;
        std::string detail;
        for (const auto& row : plan)
            detail += row.back() + "; ";
        EXPECT_NE(detail.find("USING INDEX"), std::string::npos) << sql << " -> " << detail;
        EXPECT_EQ(detail.find("SCAN"), std::string::npos) << sql << " -> " << detail;
    }
}

LONG DeleteUnit(CTMDaoEngine* tm, LONG nTID, const char* lang)
{
    Bstr code(lang);
    LONG retval = -1;
    tm->Delete(nTID, &code, &retval);
    return retval;
}

// Fault: the texts of every later group were read with the first, so a unit
// deleted before GetNextIndexMatch still came back with its old text.
TEST_F(RetrievalTest, AUnitDeletedBetweenTheCallsIsNotReturned)
{
    ASSERT_NO_FATAL_FAILURE(FindTheFirstOfTwo());
    LONG tid = 0, words = 0;
    BSTR text = NULL;
    ASSERT_EQ(DeleteUnit(m_tm, 2, "EN-US"), 1);
    text = NULL;
    m_tm->GetNextIndexMatch(&tid, &words, &text);
    EXPECT_EQ(tid, 0);
    EXPECT_EQ(Take(text), "<null>");
}

// Fault: every call after the first locked the file and looked at its
// status again, though it only handed over what the search had read; with
// another program holding the file, those calls waited for it and failed.
TEST_F(RetrievalTest, WhatTheSearchReadComesBackWithoutTheFile)
{
    ASSERT_NO_FATAL_FAILURE(FindTheFirstOfTwo());
    LONG tid = 0, words = 0;
    BSTR text = NULL;

    sqlite3* holder = NULL;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", NULL, NULL, NULL), SQLITE_OK);
    const int wait = DaoGetLockTimeout();
    DaoSetLockTimeout(50);
    std::vector<std::string> seen;
    m_tm->GetIndexMatchTranslation(&text);
    seen.push_back(Take(text));
    text = NULL;
    m_tm->GetNextIndexMatch(&tid, &words, &text);
    seen.push_back(std::to_string(tid) + " " + Take(text));
    m_tm->GetIndexMatchTranslation(&text);
    seen.push_back(Take(text));
    text = NULL;
    m_tm->GetNextIndexMatch(&tid, &words, &text);
    seen.push_back(std::to_string(tid));
    sqlite3_exec(holder, "ROLLBACK", NULL, NULL, NULL);
    sqlite3_close(holder);
    DaoSetLockTimeout(wait);

    EXPECT_EQ(seen, (std::vector<std::string>{"eins", "2 alpha beta gamma", "zwei", "0"}));
    EXPECT_EQ(LastError(m_tm), "<null>"); // nothing failed
}

// Fault: deleted units keep their postings, and a group of candidates that
// had no texts ended the retrieval although a later group had some.
TEST_F(RetrievalTest, AGroupWithoutTextsIsPassedOver)
{
    ASSERT_EQ(Update("alpha beta gamma delta epsilon", "eins"), 1);
    ASSERT_EQ(Update("alpha beta gamma delta zeta", "zwei"), 1);
    ASSERT_EQ(DeleteUnit(m_tm, 1, "EN-US"), 1);
    const std::vector<Match> found = Search("alpha beta gamma delta epsilon", 75);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].tid, 2);
    EXPECT_EQ(found[0].text, "alpha beta gamma delta zeta");
}

// A unit whose text changed after some of its postings were written has
// another word count in those. Once a posting inside the window made it a
// candidate, its postings outside the window count too: a search scans
// every posting of a word that names such a unit.
TEST_F(RetrievalTest, AUnitWithAnotherWordCountInAPostingCountsEveryWordItShares)
{
    ASSERT_EQ(Update("alpha bravo charlie delta", "eins"), 1);
    ASSERT_EQ(Update("alpha bravo charlie echo", "zwei"), 1);
    const std::string query = "alpha bravo charlie delta";
    CTMWordList words = WordsOf(query);
    ASSERT_STREQ(words.GetWord(3, 65001), "delta"); // scored after the words unit 2 has with 4 words
    RawExec(m_path, "UPDATE TMIndex_EN_US SET InRecords = InRecords || '2|20' || char(9) WHERE IndexWord = 'delta'");
    // Both share four words and have four words: the newer first.
    EXPECT_EQ(Ids(Search(query, 75)), (std::vector<LONG>{2, 1}));
}

// Postings a search keeps were read before the index changed: how the
// units they name are counted elsewhere is not known, so every posting of
// every word is scanned.
TEST_F(RetrievalTest, KeptPostingsReadBeforeTheIndexChangedCountWithTheNewOnes)
{
    ASSERT_EQ(Update("alpha bravo charlie delta", "eins"), 1);
    ASSERT_EQ(Update("alpha bravo charlie echo", "zwei"), 1);
    m_tm->SetOptions(TMOPT_KEEP_WORD_INDEX);
    EXPECT_TRUE(Search("alpha", 75).empty()); // alpha kept with unit 2 of 4 words
    RawExec(m_path, "UPDATE TMIndex_EN_US SET InRecords = replace(InRecords, '2|4', '2|20') "
                    "WHERE IndexWord IN ('bravo', 'charlie')");
    RawExec(m_path, "UPDATE TMIndex_EN_US SET InRecords = InRecords || '2|20' || char(9) WHERE IndexWord = 'delta'");
    const std::vector<LONG> found = Ids(Search("alpha bravo charlie delta", 75));
    m_tm->SetOptions(0);
    EXPECT_EQ(found, (std::vector<LONG>{2, 1}));
}

// Over a memory with a few words in nearly every unit, the candidates come
// back as scoring every posting in query order gives them: the groups, the
// order inside them and the units left out; with the words kept between
// searches too.
TEST_F(RetrievalTest, CandidatesAreThoseOfScoringEveryPosting)
{
    std::mt19937 random(11);
    const auto word = [&random](const char* stem, unsigned n) { return stem + std::to_string(random() % n); };
    // Families of units alike but for a word, most units with two words
    // that most units have.
    std::vector<std::vector<std::string>> bases(60);
    for (std::vector<std::string>& base : bases) {
        const int length = 3 + static_cast<int>(random() % 10);
        for (int w = 0; w < length; ++w)
            base.push_back(w % 3 == 0 ? word("common", 40) : word("rare", 400));
    }
    const auto changed = [&](std::vector<std::string> words, bool bQuery) {
        words[random() % words.size()] = word("rare", 400);
        std::string text = bQuery || random() % 4 ? "alpha" : "beta";
        text += bQuery || random() % 10 ? " omega" : "";
        for (const std::string& w : words)
            text += " " + w;
        return text;
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 700; ++i) {
        texts.push_back(changed(bases[i % bases.size()], false));
        ASSERT_EQ(Update(texts.back(), "t", 0x2), 1);
    }
    for (int round = 0; round < 40; ++round) {
        std::string query = texts[random() % texts.size()];
        query.replace(0, 3, word("rare", 2000)); // one word changed
        CTMWordList q = WordsOf(query);
        const double acceptance = round % 2 ? 75 : 50;
        const TMWordWindow window = TMWordWindowOf(q.WordCount(), acceptance);
        // Every unit's score, then the threshold and the choice.
        struct Scored {
            long matched, difference, id;
        };
        std::vector<Scored> candidates;
        long histogram[30] = {};
        for (size_t i = 0; i < texts.size(); ++i) {
            CTMWordList unit = WordsOf(texts[i]);
            if (unit.WordCount() < window.dLow || unit.WordCount() > window.dHigh)
                continue;
            const long matched = SharedWords(q, unit);
            if (matched == 0)
                continue;
            candidates.push_back({matched, std::labs(unit.WordCount() - q.WordCount()), static_cast<long>(i) + 1});
            ++histogram[std::min(matched, 29L)];
        }
        long threshold = 0, sum = 0;
        for (long t = 29; t >= 0; --t) {
            sum += histogram[t];
            if (sum > 10) {
                threshold = t;
                break;
            }
        }
        std::erase_if(candidates, [threshold](const Scored& c) { return c.matched < threshold; });
        std::sort(candidates.begin(), candidates.end(), [](const Scored& x, const Scored& y) {
            return x.matched != y.matched ? x.matched > y.matched
                                          : x.difference != y.difference ? x.difference < y.difference : x.id > y.id;
        });
        std::vector<LONG> expected;
        for (const Scored& c : candidates) {
            if (expected.size() < 10 || c.matched == candidates[0].matched)
                expected.push_back(c.id);
        }
        EXPECT_EQ(Ids(Search(query, acceptance)), expected) << query << " at " << acceptance;
        // Kept words give the same units; kept texts come first in their group.
        m_tm->SetOptions(TMOPT_KEEP_WORD_INDEX);
        std::vector<LONG> kept = Ids(Search(query, acceptance));
        m_tm->SetOptions(0);
        std::sort(kept.begin(), kept.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected) << query << " at " << acceptance << " with the words kept";
    }
}

} // namespace
