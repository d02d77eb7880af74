// Export and import of a termbase of 100,000 concepts with a term in
// English and German each, a pick-list value and a text value per English
// term, in each exchange format. The source termbase is built on the first
// run and kept in the build folder; every import goes into a fresh termbase.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "dao/dao.h"
#include "exchange_floor.h"
#include "termbase_sample.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/exchange/importobject.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

std::string Folder()
{
    return SampleDataFolder(TBXBENCH_DATA_DIR);
}

// Whether the file exists is the only test, so an existing termbase is used as it is. After a
// change to the sample's content it has to be deleted by hand to be built again. Callers ask for
// the path before their timed loop, which keeps the long first build out of the figures.
std::string SourcePath()
{
    const std::string path = Folder() + "/source-100k.tdb";
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        BuildSampleTermBase(path, true);
    return path;
}

// One file per number: format 2 gives export-2.out. ImportFile adds 10, giving export-12.out, so
// import inputs and timed exports do not overwrite each other as long as the format numbers stay
// below 10.
std::string ExportPath(int format)
{
    return Folder() + "/export-" + std::to_string(format) + ".out";
}

void SetConceptRate(benchmark::State& state)
{
    // All benchmarks here report this same rate, which makes an import or export directly
    // comparable with its floor.
    state.counters["concepts_per_s"] = benchmark::Counter(static_cast<double>(kSampleConcepts) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
}

void Export(benchmark::State& state, int format)
{
    const std::string source = SourcePath();
    for (auto _ : state) {
        // Opening and closing the session is part of the measured time. The engine works on the
        // session's database through a pointer, so the session has to stay open until Join has
        // returned.
        CTermBaseSession session;
        session.Open(source.c_str());
        CWzdExportObject engine(&session.m_DB, nullptr);
        engine.SetFormat(format);
        engine.SetPath(ExportPath(format).c_str());
        for (long lcid : {kSampleEnglish, kSampleGerman}) {
            engine.AddLanguage(lcid);
            // Ids 1 and 2 are those under which the floor's rows store the pick-list value and the
            // note. They are selected for German too, though the floor's rows hold such values for
            // English only.
            for (long field : {0L, 1L, 2L})
                engine.SelectField(lcid, field);
        }
        engine.Start();
        // Join waits for the work begun by Start and hands back its outcome; without it the loop
        // would time only the start.
        if (engine.Join() != EXPORT_DONE)
            state.SkipWithError("export failed");
        session.Close();
    }
    SetConceptRate(state);
}

CTabDelimColumn Column(int type, const char* label, const char* code)
{
    CTabDelimColumn c;
    c.m_nFieldType = type;
    c.m_strLabel = CUString(label);
    c.m_strLanguageCode = code;
    return c;
}

// The file the export of the import's format writes, written once per run.
std::string ImportFile(int format)
{
    const std::string source = SourcePath();
    {
        CTermBaseSession session;
        session.Open(source.c_str());
        CWzdExportObject engine(&session.m_DB, nullptr);
        // Import and export number their formats separately, so the import's format is translated
        // here; whatever is neither ZTX nor MultiTerm becomes the tab-delimited export.
        engine.SetFormat(format == IMPORT_FORMAT_ZTX ? EXPORT_ZTX : format == IMPORT_FORMAT_MULTITERM ? EXPORT_MULTITERM : EXPORT_TAB);
        engine.SetPath(ExportPath(format + 10).c_str());
        for (long lcid : {kSampleEnglish, kSampleGerman}) {
            engine.AddLanguage(lcid);
            for (long field : {0L, 1L, 2L})
                engine.SelectField(lcid, field);
        }
        // Run does the export within this call, so no Join is needed. The surrounding block then
        // destroys the engine and session before the path is handed out.
        engine.Run();
        session.Close();
    }
    return ExportPath(format + 10);
}

// One set of settings serves all three formats; only the format number and the path differ between
// the benchmarks.
void Import(benchmark::State& state, int format)
{
    CImportSettings settings;
    settings.m_nFormat = format;
    settings.m_strPath = ImportFile(format).c_str();
    // The columns are described by position, English before German, in the order ImportFile adds
    // the languages. The labels "Domain" and "Note" are the same names the field list below uses.
    settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_PICKLIST, "Domain", "EN-US"),
                          Column(IMPORT_COLUMN_TEXT, "Note", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE")};
    // The names are computed from the LCIDs instead of being spelled out, so each name and its
    // number cannot drift apart.
    settings.m_Languages = {{GetShortLanguageName(kSampleEnglish), kSampleEnglish}, {GetShortLanguageName(kSampleGerman), kSampleGerman}};
    CMultiTermField domain, note;
    domain.m_strName = "Domain";
    domain.m_nType = MULTITERM_FIELD_PICKLIST;
    note.m_strName = "Note";
    settings.m_Fields = {domain, note};
    for (auto _ : state) {
        // A new termbase is made for each iteration off the clock; otherwise the second import
        // would meet the concepts of the first.
        state.PauseTiming();
        const std::string target = Folder() + "/import.tdb";
        remove(target.c_str());
        CreateTermBaseDatabase(target.c_str());
        CTermBaseSession session;
        session.Open(target.c_str());
        state.ResumeTiming();
        CWzdImportObject engine(&session.m_DB, nullptr, settings);
        engine.SetMode(0);
        // Here 0 means success, while the export above is compared with EXPORT_DONE.
        if (engine.Run() != 0)
            state.SkipWithError("import failed");
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
    SetConceptRate(state);
}

// The floor beside each import: the same file read with nothing done per
// item, and the same rows bulk-inserted.
void ImportFloorOf(benchmark::State& state, int format)
{
    // The input is exported before the loop, so the floor times only reading and inserting.
    const std::string file = ImportFile(format);
    const std::string target = Folder() + "/floor.tdb";
    for (auto _ : state) {
        // Only ZTX goes through the XML parser; the other two formats are read as lines.
        // ImportFloor deletes and creates its target itself, so that work is timed here while
        // Import leaves it out.
        if (!ImportFloor(file, format == IMPORT_FORMAT_ZTX, target))
            state.SkipWithError("the floor's insert failed");
    }
    SetConceptRate(state);
}

// The floor beside the exports: a plain scan of the tables they read.
void BM_ExportFloor(benchmark::State& state)
{
    const std::string source = SourcePath();
    for (auto _ : state) {
        // Only a negative result means failure; a termbase with empty tables would return 0 and
        // pass.
        if (ExportFloor(source) < 0)
            state.SkipWithError("the termbase does not open");
    }
    SetConceptRate(state);
}

// BENCHMARK registers a function that takes the state alone, so each format needs a wrapper of its
// own, and the wrapper's name labels the result.
void BM_ExportZtx(benchmark::State& state) { Export(state, EXPORT_ZTX); }
void BM_ExportMultiTerm(benchmark::State& state) { Export(state, EXPORT_MULTITERM); }
void BM_ExportTab(benchmark::State& state) { Export(state, EXPORT_TAB); }
void BM_ImportZtx(benchmark::State& state) { Import(state, IMPORT_FORMAT_ZTX); }
void BM_ImportMultiTerm(benchmark::State& state) { Import(state, IMPORT_FORMAT_MULTITERM); }
void BM_ImportTab(benchmark::State& state) { Import(state, IMPORT_FORMAT_TEXT); }
void BM_ImportFloorZtx(benchmark::State& state) { ImportFloorOf(state, IMPORT_FORMAT_ZTX); }
void BM_ImportFloorMultiTerm(benchmark::State& state) { ImportFloorOf(state, IMPORT_FORMAT_MULTITERM); }
void BM_ImportFloorTab(benchmark::State& state) { ImportFloorOf(state, IMPORT_FORMAT_TEXT); }

} // namespace

// The floors are registered with the same unit, iteration count and wall-clock timing as the
// benchmarks they stand beside; change them together to keep the figures comparable.
BENCHMARK(BM_ExportZtx)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportMultiTerm)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportTab)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportZtx)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportMultiTerm)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportTab)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportFloorZtx)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportFloorMultiTerm)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportFloorTab)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
