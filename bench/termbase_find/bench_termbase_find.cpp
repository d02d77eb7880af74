// Find and replace's search on a termbase of 100,000 concepts (an English
// and a German term each, a note per English term): one query answers a
// search for a text anywhere inside the index strings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <sys/stat.h>

#include "dao/dao.h"
#include "termbase_sample.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbfilters.h"
#include "termbase/tbsearchquery.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"

namespace {

CTermBaseSession& Session()
{
    static CTermBaseSession& session = *new CTermBaseSession;
    if (!session.IsOpen()) {
        const std::string folder = SampleDataFolder(TBBENCH_DATA_DIR);
        const std::string path = folder + "/bench-100k-notes.tdb";
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            BuildSampleTermBase(path, true);
        session.Open(path.c_str());
    }
    return session;
}

std::unique_ptr<CFilterObj> Conditions(bool withNote)
{
    auto conditions = std::make_unique<CFilterObj>();
    auto add = [&](long fieldID, long lcid, long bAnd) {
        auto condition = std::make_unique<CFilterConditionObj>();
        condition->m_nFieldID = fieldID;
        condition->m_nOperatorID = FILTER_OP_LIKE;
        condition->m_nLCID = lcid;
        condition->m_bAnd = bAnd;
        conditions->m_Conditions.push_back(std::move(condition));
    };
    add(0, kSampleEnglish, 1);
    if (withNote) {
        CFieldsDBCache cache(&Session().m_DB);
        cache.LoadFieldDefs(FALSE, &Session().m_DB);
        CField* note = cache.GetFieldByName("Note");
        add(note != nullptr ? note->m_nFieldID : 1, kSampleEnglish, 0);
    }
    return conditions;
}

// The search text: a piece from inside a sample word, so it is found
// inside longer words too.
CUString Pattern()
{
    const std::string word = SampleWord(17);
    return SampleWide("*" + word.substr(1, 3) + "*");
}

void Search(benchmark::State& state, bool withNote)
{
    CTermBaseSession& session = Session();
    std::unique_ptr<CFilterObj> conditions = Conditions(withNote);
    const CUString pattern = Pattern();
    long rows = 0;
    for (auto _ : state) {
        CDaoQueryDef query(&session.m_DB);
        query.Create(NULL, BuildSearchStatement(*conditions));
        conditions->SetParameters(&query, pattern);
        CSimpleTermsSet set(&session.m_DB);
        set.Open(&query, dbOpenDynaset);
        rows = 0;
        for (; !set.IsEOF(); set.MoveNext())
            ++rows;
        set.Close();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_SearchTerms(benchmark::State& state)
{
    Search(state, false);
}
BENCHMARK(BM_SearchTerms)->Unit(benchmark::kMillisecond);

void BM_SearchTermsOrNotes(benchmark::State& state)
{
    Search(state, true);
}
BENCHMARK(BM_SearchTermsOrNotes)->Unit(benchmark::kMillisecond);

// What the search cannot beat: one pass over the language's index strings
// with the same pattern, without conditions to combine.
void BM_ScanOneLanguage(benchmark::State& state)
{
    CTermBaseSession& session = Session();
    std::unique_ptr<CFilterObj> conditions = Conditions(false);
    const CUString pattern = Pattern();
    long rows = 0;
    for (auto _ : state) {
        CDaoQueryDef query(&session.m_DB);
        query.Create(NULL, "PARAMETERS p1 TEXT; SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain "
                           "WHERE LCID = 1033 AND IndexString Like P1");
        conditions->SetParameters(&query, pattern);
        CSimpleTermsSet set(&session.m_DB);
        set.Open(&query, dbOpenDynaset);
        rows = 0;
        for (; !set.IsEOF(); set.MoveNext())
            ++rows;
        set.Close();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ScanOneLanguage)->Unit(benchmark::kMillisecond);

} // namespace
