// A language block's data for one step after another on a termbase of
// 100,000 concepts: loading the terms, the two shown fields' values and the
// related items, and saving a step whose text value changed.
#include <benchmark/benchmark.h>

#include <string>
#include <sys/stat.h>

#include "dao/dao.h"
#include "tblayoutlanguage.h"
#include "termbase_sample.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbsession.h"

namespace {

// Opens the session at the first call and hands the same one to both benchmarks after that.
CTermBaseSession& Session()
{
    // Kept open to the end of the process: the database engine's own state
    // goes before static objects would be destroyed.
    static CTermBaseSession& session = *new CTermBaseSession;
    if (!session.IsOpen()) {
        const std::string folder = SampleDataFolder(TBBENCH_DATA_DIR);
        const std::string path = folder + "/bench-notes-100k.tdb";
        struct stat info;
        // The termbase is built only when its file is missing. Later runs reuse it, so a change to
        // the sample data or to the layout rows below shows only after the file is deleted.
        if (stat(path.c_str(), &info) != 0) {
            BuildSampleTermBase(path, true);
            CDaoDatabase db;
            db.Open(path.c_str());
            // Existing rows go first, so that the layout holds exactly the two fields inserted
            // here: the pick list first, the note second.
            db.Execute("DELETE FROM GDUserLanguageFields");
            db.Execute("INSERT INTO GDUserLanguageFields (UserID, LCID, FieldID, FieldOrder, FieldStyle, CaptionStyle) "
                       "VALUES (1, 1033, 1, 1, '-12,0,0,0,400,0,0,0,0,0,0,0,34,Arial,0', "
                       "'-12,0,0,0,700,0,0,0,0,0,0,0,34,Arial,0')");
            db.Execute("INSERT INTO GDUserLanguageFields (UserID, LCID, FieldID, FieldOrder, FieldStyle, CaptionStyle) "
                       "VALUES (1, 1033, 2, 2, '-12,0,0,0,400,0,0,0,0,0,0,0,34,Arial,0', "
                       "'-12,0,0,0,700,0,0,0,0,0,0,0,34,Arial,0')");
            db.Execute("DELETE FROM GDLanguages");
            db.Execute("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (1, 1033, 1)");
            db.Close();
        }
        session.Open(path.c_str());
        // Matches the UserID of the layout rows written above and of the query in LoadEnglish.
        session.m_nUserID = 1;
    }
    return session;
}

void LoadEnglish(CLayoutLanguage& language)
{
    CLayoutLanguageSet set(&Session().m_DB);
    set.Open(dbOpenSnapshot, "SELECT LCID, LanguageOrder FROM GDLanguages WHERE UserID = 1 AND LCID = 1033");
    language.LoadFieldLayout(&set);
    set.Close();
}

void BM_LoadConceptLanguage(benchmark::State& state)
{
    CLayoutLanguage language;
    LoadEnglish(language);
    long step = 1;
    for (auto _ : state) {
        // The remainder plus 1 stays within 1 to kSampleConcepts. As 7919 has no common factor
        // with 100,000, the steps jump about (7920, 15839 and so on) and meet each concept once
        // before one repeats.
        language.LoadTerms(1 + (step * 7919) % kSampleConcepts, -1);
        benchmark::DoNotOptimize(language.m_Term.m_strText.GetLength());
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadConceptLanguage)->Unit(benchmark::kMicrosecond);

void BM_SaveChangedTextValue(benchmark::State& state)
{
    CLayoutLanguage language;
    LoadEnglish(language);
    long step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Loading and editing are done while the timer is paused, so that Save alone is measured.
        // Step 1 takes concept 4730 of 100,000.
        language.LoadTerms(1 + (step * 104729) % kSampleConcepts, -1);
        // Index 1 has to be the note field, stored with FieldOrder 2. The two texts alternate, and
        // both differ from the "note ..." texts the termbase was built with.
        language.m_Layout[1]->m_Value.SetText(CUString(step % 2 == 0 ? "a changed note" : "another note"), 1033);
        language.StoreFieldEdits();
        state.ResumeTiming();
        language.Save();
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveChangedTextValue)->Unit(benchmark::kMicrosecond);

} // namespace
