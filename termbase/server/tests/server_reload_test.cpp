// The server loads its index anew while the termbase program saves
// concepts into the same file: the program's save waits for one slice of the
// server's read of the rows at most, never for the whole read nor for the
// index being built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "afx/msgbox_capture.h"
#include "dao/dao.h"
#include "dao/rowreader.h"
#include "termbase/tbdelete.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"
#include "termbase/tbwritelock.h"
#include "tbserverids.h"
#include "tbserverobject.h"
#include "tbtermrows.h"
#include "tbserverusers.h"
#include "win/registry.h"
#include "server_test_files.h"
#include "child_loop.h"
#include "flush_meter.h"

namespace {

using tbservertest::FoundTranslations;
using tbservertest::kEnglish;
using tbservertest::kGerman;
using tbservertest::TestPath;

constexpr LONG kFrench = 1036;

// Saves as the termbase program saves: one unit of work under the
// termbase's writer lock, which waits for other users of the file as long
// as for any lock. Empty, or what went wrong (the engine's refusal).
std::string SaveAsTheProgram(CDaoDatabase& db, const std::function<std::string()>& save)
{
    try {
        CTermBaseWriteLock unit(&db);
        const std::string failure = save();
        if (failure.empty())
            unit.Commit();
        return failure;
    } catch (CDaoException* e) {
        const std::string refusal = e->m_pErrorInfo != NULL ? std::string(e->m_pErrorInfo->m_strDescription) : "?";
        e->Delete();
        return refusal;
    }
}

std::string SaveTermOf(CDaoDatabase& db, long conceptID, long lcid, const char16_t* text)
{
    CTermVal term;
    term.m_nConceptID = conceptID;
    term.m_nLCID = lcid;
    term.m_strText = CUString(text);
    return term.Save(&db, FALSE) ? "" : "term not saved";
}

// A new concept of two terms.
std::string SaveConcept(CDaoDatabase& db, const char16_t* english, const char16_t* german)
{
    return SaveAsTheProgram(db, [&]() -> std::string {
        const long conceptID = TakeNextConceptID(&db);
        if (conceptID < 1)
            return "no concept identifier";
        for (const auto& [lcid, text] : {std::pair<long, const char16_t*>{kEnglish, english}, {kGerman, german}}) {
            if (const std::string failure = SaveTermOf(db, conceptID, lcid, text); !failure.empty())
                return failure;
        }
        return "";
    });
}

// One more term of a concept.
std::string SaveTerm(CDaoDatabase& db, long conceptID, long lcid, const char16_t* text)
{
    return SaveAsTheProgram(db, [&] { return SaveTermOf(db, conceptID, lcid, text); });
}

// What the termbase program's saves met while they streamed.
struct SaveStream {
    int saves = 0;
    int refused = 0;
    // The longest save from its start to its commit, less its own flushes
    // to disk: its wait for the reader, and its work.
    double longestMs = 0;
    char firstRefusal[160] = {};
};

// The termbase program in a process of its own (as it runs beside the
// editor), saving a new concept "savedN" / "GesichertN" (N from 1) every
// gap until it is stopped. It opens the file itself: the process that
// starts it must have no connection to the file open then.
class SavingProgram {
public:
    // Returns once the first save is in.
    SavingProgram(const std::string& path, std::chrono::milliseconds gap)
        : m_loop([path, gap](const ChildLoop<SaveStream>::Control& control) { return Run(path, gap, control); })
    {
    }

    // FALSE when the program ended before its first save.
    bool Saving() const { return m_loop.Running(); }
    // Ends the saves after the one under way; what they met. Once.
    SaveStream Stop()
    {
        return m_loop.Stop().value_or(SaveStream{0, 1, 0, "the saving program ended without a report"});
    }

    static std::u16string English(int n) { return Wide("saved" + std::to_string(n)); }
    static std::u16string German(int n) { return Wide("Gesichert" + std::to_string(n)); }

private:
    static std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

    static std::optional<SaveStream> Run(const std::string& path, std::chrono::milliseconds gap,
                                         const ChildLoop<SaveStream>::Control& control)
    {
        // A save the engine refuses shows its box as well.
        CMessageBoxCapture boxes;
        SaveStream stream;
        CTermBaseSession program;
        if (!program.Open(path.c_str()))
            return std::nullopt;
        // Bounded, so that a test that never stops it ends all the same.
        for (int n = 1; n <= 5000; ++n) {
            const flushmeter::Reading before = flushmeter::Read();
            const auto start = std::chrono::steady_clock::now();
            std::string refusal = SaveConcept(program.m_DB, English(n).c_str(), German(n).c_str());
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start -
                                                                        flushmeter::Since(before).spent)
                                  .count();
            if (refusal.empty() && !boxes.Boxes().empty())
                refusal = boxes.Boxes().front().text;
            boxes.Clear();
            stream.saves = n;
            stream.longestMs = std::max(stream.longestMs, ms);
            if (!refusal.empty() && stream.refused++ == 0)
                refusal.copy(stream.firstRefusal, sizeof stream.firstRefusal - 1);
            if (n == 1 && !control.Begun())
                return std::nullopt;
            if (control.StopAsked(gap))
                break;
        }
        program.Close();
        return stream;
    }

    ChildLoop<SaveStream> m_loop;
};

std::string Utf8(const CUString& text)
{
    CString bytes;
    UnicodeToUtf8(text, bytes);
    return std::string(bytes);
}

// The texts of the boxes shown: a refused save shows as one.
std::vector<std::string> BoxTexts(const CMessageBoxCapture& boxes)
{
    std::vector<std::string> texts;
    for (const CMessageBoxCapture::Box& box : boxes.Boxes())
        texts.push_back(box.text);
    return texts;
}

class ServerReloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestPath("reload.tdb");
        std::remove(m_path.c_str());
        ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
        ASSERT_TRUE(m_program.Open(m_path.c_str()));
        ASSERT_EQ(SaveConcept(m_program.m_DB, u"machine", u"Maschine"), "");
    }
    void TearDown() override
    {
        m_program.Close();
        std::remove(m_path.c_str());
        // Opening a termbase makes the server remember it.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTBaseServerKey);
    }

    // Concepts after the first, "fillerN" in English and "FuellerN" in
    // German each, every third with a French term the pair leaves out:
    // written at once, as an import writes them.
    void AddFillerConcepts(long count)
    {
        CDaoDatabase& db = m_program.m_DB;
        CTermBaseWriteLock unit(&db);
        for (long id = 2; id <= count + 1; ++id) {
            for (long lcid : {kEnglish, kGerman, kFrench}) {
                if (lcid == kFrench && id % 3 != 0)
                    continue;
                CString sql;
                sql.Format("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                           "VALUES (%ld, %ld, 1, '%s%ld', 'x')",
                           id, lcid, lcid == kEnglish ? "filler" : lcid == kGerman ? "Fueller" : "remplissage", id);
                db.Execute(sql, dbFailOnError);
            }
        }
        CString next;
        next.Format("UPDATE GDSettings SET NextConceptID = %ld", count + 2);
        db.Execute(next, dbFailOnError);
        unit.Commit();
    }
    // Every filler term and then text, for a find that shows each term.
    static CUString WithFillers(long count, const char16_t* text)
    {
        CUString all;
        for (long id = 2; id <= count + 1; ++id) {
            CString word;
            word.Format("filler%ld ", id);
            all += CUString(word);
        }
        return all + CUString(text);
    }
    // The translations of the terms in text by an index of one read of the
    // file as it is now.
    std::vector<std::string> SingleReadTranslations(const CUString& text)
    {
        CTermIndex index(kEnglish, kGerman);
        index.Load(m_program.m_DB);
        std::vector<std::string> found;
        for (const FoundTerm& term : index.Find(text, false))
            found.push_back(Utf8(*term.target));
        return found;
    }

    std::string m_path;
    CTermBaseSession m_program; // the termbase program's connection to the file
};

TEST_F(ServerReloadTest, ASaveWhileTheIndexIsBuiltGoesThroughAndTheNextFindShowsIt)
{
    CMessageBoxCapture boxes;
    CTermBaseServer server;
    ASSERT_TRUE(server.OpenFile(m_path.c_str()));
    std::string refusal = "not saved";
    server.SetIndexBuildStep([&] {
        if (refusal == "not saved")
            refusal = SaveConcept(m_program.m_DB, u"descale", u"entkalken");
    });
    EXPECT_EQ(FoundTranslations(server, u"Descale the machine"), std::vector<std::string>{"Maschine"})
        << "the index is of the rows as they were read";
    server.SetIndexBuildStep({});
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(FoundTranslations(server, u"Descale the machine"), (std::vector<std::string>{"entkalken", "Maschine"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ServerReloadTest, ASaveBetweenTwoSlicesOfTheReadGoesThroughAndTheNextFindShowsIt)
{
    AddFillerConcepts(kTermRowSlice); // the rows of the file take three slices
    CMessageBoxCapture boxes;
    CTermBaseServer server;
    ASSERT_TRUE(server.OpenFile(m_path.c_str()));
    std::string refusal = "not saved";
    int slices = 0;
    server.SetRowSliceStep([&] {
        ++slices;
        if (refusal == "not saved")
            refusal = SaveConcept(m_program.m_DB, u"descale", u"entkalken");
    });
    FoundTranslations(server, u"Descale the machine");
    server.SetRowSliceStep({});
    EXPECT_GT(slices, 1);
    EXPECT_EQ(refusal, "") << "the save waits for one slice, not for the whole read";
    EXPECT_EQ(FoundTranslations(server, u"Descale the machine"), (std::vector<std::string>{"entkalken", "Maschine"}));
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{});
}

// A change between two slices would leave the index with rows of two states
// of the file, a term lost or doubled: the read starts over and the index is
// the one a single read of the file gives.
TEST_F(ServerReloadTest, AChangeBetweenTwoSlicesStartsTheReadOverAndTheIndexIsAsOneReadGives)
{
    const long fillers = kTermRowSlice;
    AddFillerConcepts(fillers);
    CDaoDatabase& db = m_program.m_DB;
    auto execute = [&](const CString& sql) {
        CTermBaseWriteLock unit(&db);
        db.Execute(sql, dbFailOnError);
        unit.Commit();
        return std::string();
    };
    CString moveFirst;
    moveFirst.Format("UPDATE GDMain SET ConceptID = %ld WHERE ConceptID = 1", fillers + 2);
    // One after the other, on the file as the case before left it; the
    // text's terms are the fillers, "machine" and "engine".
    const struct {
        const char* name;
        std::function<std::string()> change;
        size_t found;
    } cases[] = {
        {"a term added to a concept read already", [&] { return SaveTerm(db, 1, kEnglish, u"engine"); },
         fillers + 2},
        {"a concept read already moved behind those still to come", [&] { return execute(moveFirst); }, fillers + 2},
        {"a concept read already deleted",
         [&] { return DeleteConceptRows(&db, 2) ? std::string() : std::string("not deleted"); }, fillers + 1},
    };
    const CUString text = WithFillers(fillers, u"machine engine");
    CMessageBoxCapture boxes;
    for (const auto& c : cases) {
        CTermBaseServer server; // a server of its own loads at its first find
        ASSERT_TRUE(server.OpenFile(m_path.c_str()));
        std::string changed = "not changed";
        server.SetRowSliceStep([&] {
            if (changed == "not changed")
                changed = c.change();
        });
        const std::vector<std::string> found = FoundTranslations(server, text);
        server.SetRowSliceStep({});
        ASSERT_EQ(changed, "") << c.name;
        EXPECT_EQ(found.size(), c.found) << c.name;
        EXPECT_EQ(found, SingleReadTranslations(text)) << c.name;
    }
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{});
}

// Saved after every slice, the file is read to the end in slices once the
// restarts are used up: the find answers from the rows as the slices found
// them, and the next, the saves over, shows every save.
TEST_F(ServerReloadTest, AFileChangedBetweenEveryTwoSlicesIsReadToTheEndAndTheNextFindShowsEverySave)
{
    AddFillerConcepts(kTermRowSlice); // the rows of the file take three slices
    CMessageBoxCapture boxes;
    CTermBaseServer server;
    ASSERT_TRUE(server.OpenFile(m_path.c_str()));
    std::vector<std::string> refusals;
    server.SetRowSliceStep([&] {
        if (refusals.size() < 50) // a read that never ends fails here instead of hanging
            refusals.push_back(SaveTerm(m_program.m_DB, 1, kEnglish, u"engine"));
    });
    const std::vector<std::string> found = FoundTranslations(server, u"machine engine");
    server.SetRowSliceStep({});
    // One save after the first slice of each read started over, and one after
    // each of the three slices of the last read, whose first slice found
    // concept 1 with the saves before it.
    EXPECT_EQ(refusals, std::vector<std::string>(kTermRowRestarts + 3, ""));
    EXPECT_EQ(found, std::vector<std::string>(1 + kTermRowRestarts, "Maschine"));
    EXPECT_EQ(FoundTranslations(server, u"machine engine"), std::vector<std::string>(1 + refusals.size(), "Maschine"));
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{});
}

// The termbase program saves every 10 ms from a process of its own all
// through a reload, as Replace All does, faster than any read of the file
// ends. Slices are made slow in proportion to their rows, as on a slow disk,
// so that a small termbase shows what a large one does: a save waits for one
// slice at most, however many slices the read takes, and the first find
// after the saves shows them all. A save's own flushes to disk are not
// counted: a busy disk makes them as slow as it likes. The bound of a few
// slices' length leaves room for a loaded machine; the whole file read at
// once would hold a save more than twice as long.
TEST_F(ServerReloadTest, SavesStreamingThroughAReloadWaitForOneSliceAtMostAndTheFindAfterShowsThemAll)
{
    constexpr auto kHeldPerRow = std::chrono::microseconds(100);
    constexpr auto kSliceHold = kTermRowSlice * kHeldPerRow; // a slice takes fewer rows of the pair
    const double boundMs = std::chrono::duration<double, std::milli>(6 * kSliceHold).count();
    AddFillerConcepts(8 * kTermRowSlice); // nineteen slices, 16,000 rows of the pair
    // The server has met the file before: its open then writes nothing that
    // a save would wait for, and the saves meet the read alone.
    UserForLogin(m_program.m_DB);
    m_program.Close();
    SavingProgram program(m_path, std::chrono::milliseconds(10));
    ASSERT_TRUE(program.Saving());
    CMessageBoxCapture boxes;
    CTermBaseServer server;
    ASSERT_TRUE(server.OpenFile(m_path.c_str()));
    server.SetRowSliceHeldStep([&](size_t rows) { std::this_thread::sleep_for(rows * kHeldPerRow); });
    int slices = 0;
    server.SetRowSliceStep([&] { ++slices; });
    const std::vector<std::string> during = FoundTranslations(server, u"the machine");
    const SaveStream stream = program.Stop();
    const int slicesDuring = std::exchange(slices, 0);
    server.SetRowSliceHeldStep({});
    EXPECT_EQ(during, std::vector<std::string>{"Maschine"});
    EXPECT_EQ(stream.refused, 0) << stream.firstRefusal;
    EXPECT_LT(stream.longestMs, boundMs) << "a save waited for more than a slice of the read";
    CUString text;
    std::vector<std::string> saved;
    for (int n = 1; n <= stream.saves; ++n) {
        text += SavingProgram::English(n).c_str();
        text += u' ';
        saved.push_back(Utf8(CUString(SavingProgram::German(n).c_str())));
    }
    EXPECT_EQ(FoundTranslations(server, text), saved);
    EXPECT_GT(slicesDuring, slices) << "the saves did not come faster than a read ends";
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{});
}

// A slice ends with the concept of its last row of the file (of every
// language): rows of a concept on both sides of that row, a concept ending
// there and a last slice that is full lose and double no row.
TEST_F(ServerReloadTest, TheRowsReadInSlicesAreTheRowsOfOneRead)
{
    const struct {
        long fillers;
        int firstConceptTerms; // English terms of concept 1 after the first
        long fileRows;         // with a French term every third filler
    } cases[] = {{427, 2, kTermRowSlice}, {kTermRowSlice, 0, 2335}, {kTermRowSlice, 1, 2336}, {kTermRowSlice, 2, 2337}};
    CDaoDatabase& db = m_program.m_DB;
    for (const auto& c : cases) {
        AddFillerConcepts(c.fillers);
        for (int n = 0; n < c.firstConceptTerms; ++n)
            ASSERT_EQ(SaveTerm(db, 1, kEnglish, u"engine"), "");
        {
            CDaoRowReader count(&db, "SELECT COUNT(*) FROM GDMain");
            ASSERT_TRUE(count.Next());
            ASSERT_EQ(count.GetLong(0), c.fileRows) << "the case's slices end elsewhere";
        }
        const std::vector<TermRow> single = ReadTermRows(db, kEnglish, kGerman);
        const TermRowsRead sliced = ReadTermRowsInSlices(db, kEnglish, kGerman);
        ASSERT_EQ(sliced.rows.size(), single.size()) << c.fileRows;
        for (size_t i = 0; i < single.size(); ++i) {
            const TermRow& a = sliced.rows[i];
            const TermRow& b = single[i];
            ASSERT_TRUE(a.conceptID == b.conceptID && a.lcid == b.lcid && a.langIndex == b.langIndex &&
                        a.text == b.text)
                << c.fileRows << " row " << i;
        }
        EXPECT_EQ(sliced.stamp, db.GetChangeStamp());
        db.Execute("DELETE FROM GDMain WHERE ConceptID > 1 OR LangIndex > 1", dbFailOnError);
    }
}

} // namespace
