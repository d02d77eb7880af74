// Export and import of a termbase of 100,000 concepts with a term in
// English and German each, a pick-list value and a text value per English
// term, in each exchange format. The source termbase is built on the first
// run and kept in the build folder; every import goes into a fresh termbase.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "dao/dao.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/exchange/importobject.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

constexpr long kConcepts = 100000;
constexpr long kEnglish = 1033, kGerman = 1031;

std::string Folder()
{
    const std::string folder = TBXBENCH_DATA_DIR;
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string Word(unsigned seed)
{
    static const char* syllables[] = {"ka", "lo", "mi", "ter", "sa", "ne", "ru", "pol", "vi", "den",
                                      "ab", "or", "ung", "st", "el", "fa", "gu", "ho", "zi", "be"};
    unsigned x = seed * 2654435761u + 12345u;
    std::string word;
    const int n = 2 + static_cast<int>(x % 3);
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        word += syllables[(x >> 16) % 20];
    }
    return word;
}

void Build(const std::string& path)
{
    CreateTermBaseDatabase(path.c_str());
    CTermBaseSession session;
    session.Open(path.c_str());
    CDaoDatabase& db = session.m_DB;
    db.Execute("INSERT INTO GDFields (FieldID, FieldName, FieldType, AllowMultiple, FieldLength) VALUES (1, 'Domain', 1, 1, 50)");
    db.Execute("INSERT INTO GDFields (FieldID, FieldName, FieldType, AllowMultiple, FieldLength) VALUES (2, 'Note', 0, 0, 250)");
    db.m_pWorkspace->BeginTrans();
    for (long v = 1; v <= 10; ++v) {
        CString sql;
        sql.Format("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (1, %ld, 'v%ld')", v, v);
        db.Execute(sql);
    }
    CTermsTableSet terms(&db);
    terms.Open();
    CDaoRecordset values(&db), texts(&db);
    values.Open(dbOpenTable, "GDAttributeValues");
    texts.Open(dbOpenTable, "GDTextValues");
    for (long id = 1; id <= kConcepts; ++id) {
        for (long lcid : {kEnglish, kGerman}) {
            const std::string text = lcid == kEnglish ? Word(static_cast<unsigned>(id)) + " " + Word(static_cast<unsigned>(id) + 7919u)
                                                      : Word(static_cast<unsigned>(id) * 31u + 5u) + "ung";
            CUString index;
            Utf8ToUnicode(text.c_str(), index);
            MakeIndexString(index, lcid);
            terms.AddNew();
            terms.m_ConceptID = id;
            terms.m_LCID = lcid;
            terms.m_LangIndex = 1;
            terms.m_GDString = text.c_str();
            terms.m_IndexString = IndexStringColumn(index);
            terms.m_DateCreated = terms.m_DateModified = COleDateTime::GetCurrentTime();
            terms.m_UserIDCreated = terms.m_UserIDModified = 1;
            terms.Update();
        }
        values.AddNew();
        values.SetFieldValue("ConceptID", COleVariant(id));
        values.SetFieldValue("LCID", COleVariant(kEnglish));
        values.SetFieldValue("LangIndex", COleVariant(1L));
        values.SetFieldValue("FieldID", COleVariant(1L));
        values.SetFieldValue("ValueID", COleVariant(id % 10 + 1));
        values.Update();
        texts.AddNew();
        texts.SetFieldValue("ConceptID", COleVariant(id));
        texts.SetFieldValue("LCID", COleVariant(kEnglish));
        texts.SetFieldValue("LangIndex", COleVariant(1L));
        texts.SetFieldValue("FieldID", COleVariant(2L));
        texts.SetFieldValue("TextValue", COleVariant(("note " + Word(static_cast<unsigned>(id) + 3u)).c_str(), VT_BSTRT));
        texts.SetFieldValue("TextFormat", COleVariant("1", VT_BSTRT));
        texts.SetFieldValue("IndexString", COleVariant("note", VT_BSTRT));
        texts.Update();
    }
    texts.Close();
    values.Close();
    terms.Close();
    db.Execute("UPDATE GDSettings SET NextConceptID = 100001");
    db.m_pWorkspace->CommitTrans();
    session.Close();
}

std::string SourcePath()
{
    const std::string path = Folder() + "/source-100k.tdb";
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        Build(path);
    return path;
}

std::string ExportPath(int format)
{
    return Folder() + "/export-" + std::to_string(format) + ".out";
}

void Export(benchmark::State& state, int format)
{
    const std::string source = SourcePath();
    for (auto _ : state) {
        CTermBaseSession session;
        session.Open(source.c_str());
        CWzdExportObject engine(&session.m_DB, nullptr);
        engine.SetFormat(format);
        engine.SetPath(ExportPath(format).c_str());
        for (long lcid : {kEnglish, kGerman}) {
            engine.AddLanguage(lcid);
            for (long field : {0L, 1L, 2L})
                engine.SelectField(lcid, field);
        }
        engine.Start();
        if (engine.Join() != EXPORT_DONE)
            state.SkipWithError("export failed");
        session.Close();
    }
    state.counters["concepts_per_s"] = benchmark::Counter(static_cast<double>(kConcepts) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
}

CTabDelimColumn Column(int type, const char* label, const char* code)
{
    CTabDelimColumn c;
    c.m_nFieldType = type;
    c.m_strLabel = CUString(label);
    c.m_strLanguageCode = code;
    return c;
}

void Import(benchmark::State& state, int format)
{
    // The file the export of the same format wrote.
    const std::string source = SourcePath();
    {
        CTermBaseSession session;
        session.Open(source.c_str());
        CWzdExportObject engine(&session.m_DB, nullptr);
        engine.SetFormat(format == IMPORT_FORMAT_ZTX ? EXPORT_ZTX : format == IMPORT_FORMAT_MULTITERM ? EXPORT_MULTITERM : EXPORT_TAB);
        engine.SetPath(ExportPath(format + 10).c_str());
        for (long lcid : {kEnglish, kGerman}) {
            engine.AddLanguage(lcid);
            for (long field : {0L, 1L, 2L})
                engine.SelectField(lcid, field);
        }
        engine.Run();
        session.Close();
    }
    CImportSettings settings;
    settings.m_nFormat = format;
    settings.m_strPath = ExportPath(format + 10).c_str();
    settings.m_Columns = {Column(IMPORT_COLUMN_TERM, "", "EN-US"), Column(IMPORT_COLUMN_PICKLIST, "Domain", "EN-US"),
                          Column(IMPORT_COLUMN_TEXT, "Note", "EN-US"), Column(IMPORT_COLUMN_TERM, "", "DE")};
    settings.m_Languages = {{GetShortLanguageName(kEnglish), kEnglish}, {GetShortLanguageName(kGerman), kGerman}};
    CMultiTermField domain, note;
    domain.m_strName = "Domain";
    domain.m_nType = MULTITERM_FIELD_PICKLIST;
    note.m_strName = "Note";
    settings.m_Fields = {domain, note};
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = Folder() + "/import.tdb";
        remove(target.c_str());
        CreateTermBaseDatabase(target.c_str());
        CTermBaseSession session;
        session.Open(target.c_str());
        state.ResumeTiming();
        CWzdImportObject engine(&session.m_DB, nullptr, settings);
        engine.SetMode(0);
        if (engine.Run() != 0)
            state.SkipWithError("import failed");
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
    state.counters["concepts_per_s"] = benchmark::Counter(static_cast<double>(kConcepts) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
}

void BM_ExportZtx(benchmark::State& state) { Export(state, EXPORT_ZTX); }
void BM_ExportMultiTerm(benchmark::State& state) { Export(state, EXPORT_MULTITERM); }
void BM_ExportTab(benchmark::State& state) { Export(state, EXPORT_TAB); }
void BM_ImportZtx(benchmark::State& state) { Import(state, IMPORT_FORMAT_ZTX); }
void BM_ImportMultiTerm(benchmark::State& state) { Import(state, IMPORT_FORMAT_MULTITERM); }
void BM_ImportTab(benchmark::State& state) { Import(state, IMPORT_FORMAT_TEXT); }

} // namespace

BENCHMARK(BM_ExportZtx)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportMultiTerm)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportTab)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportZtx)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportMultiTerm)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportTab)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
