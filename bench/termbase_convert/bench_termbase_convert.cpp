// The MultiTerm backup import and the Legacy conversion of 10,000 entries:
// a term in English and German each, a pick-list value (one of 20) given
// for the entry and a text value per English term. Each run writes a
// fresh termbase.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../support/bench_folder.h"
#include "afx/msgbox.h"
#include "dao/dao.h"
#include "termbase/exchange/legacyconvert.h"
#include "termbase/exchange/multitermbackup.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstatements.h"

namespace {

// Both benchmarks divide by this number for their rates, and both input builders loop to it, so
// changing it resizes the files and the rates together.
constexpr int kEntries = 10000;

// Each run writes its termbases into a folder of its own.
std::string Folder()
{
    return k63bench::RunFolderPath();
}

// Deletes what an earlier iteration left under this name, so a database can be created at the
// returned path. A file that does not exist is no problem, since the result of remove is not
// looked at.
std::string Fresh(const char* name)
{
    const std::string path = Folder() + "/" + name;
    remove(path.c_str());
    return path;
}

// Writes the input once, before the timed loop. The stream closes when the function returns, so
// the importer finds a complete file.
std::string BackupFile()
{
    const std::string path = Folder() + "/backup-10k.txt";
    // Binary mode keeps the written \r\n pairs as they are on every platform.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kEntries; ++i) {
        // Entry 21, for example, gets "subject 1" (21 % 20), "term 21" and "Begriff 21". The
        // subject stands before the first language and the note between the two terms. The note
        // runs over two lines, so the import also has to join a continued value.
        out << "**\r\n<Entry Number>" << i << "\r\n<Subject>subject " << i % 20 << "\r\n<English>term " << i
            << "\r\n<Note>a note on term " << i << "\r\nthat goes on\r\n<German>Begriff " << i << "\r\n";
    }
    // Each entry begins with a "**" line; this last one closes the final entry.
    out << "**\r\n";
    return path;
}

// Fails a run loudly instead of waiting for an answer.
class QuietBoxes : public IMessageBoxSink {
public:
    // Installs itself and keeps the sink it replaces, which the destructor puts back. The object
    // must therefore live as long as the code whose boxes it is to catch.
    QuietBoxes() : m_pPrevious(AfxSetMessageBoxSink(this)) {}
    ~QuietBoxes() override { AfxSetMessageBoxSink(m_pPrevious); }
    int Show(const char*, const char*, UINT) override
    {
        // The count is not reset between iterations, so one box marks the whole benchmark as
        // failed.
        ++m_nShown;
        return IDOK;
    }
    int m_nShown = 0;

private:
    IMessageBoxSink* m_pPrevious;
};

void BM_MultiTermBackupImport(benchmark::State& state)
{
    const std::string backup = BackupFile();
    QuietBoxes boxes;
    for (auto _ : state) {
        // Deleting, creating and opening the termbase stay off the clock; building the language
        // map and the import itself are timed.
        state.PauseTiming();
        const std::string target = Fresh("backup.tdb");
        CreateTermBaseDatabase(target.c_str());
        CTermBaseSession session;
        session.Open(target.c_str());
        state.ResumeTiming();
        CMultiTermBackup import;
        import.BuildLanguageMap(&session.m_DB,
            {{"English", 1033},
                { "German",
                    1031 }},
            {{"Subject", FIELD_PICKLIST},
                { "Note",
                    FIELD_TEXT }});
        import.m_strPath = backup.c_str();
        // RunImport reports success as 1, unlike the export and import engines of the exchange
        // benchmark.
        if (import.RunImport(&session.m_DB) != 1 || boxes.m_nShown != 0)
            state.SkipWithError("import failed");
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
    // Two iterations make 20,000 entries; if they took 4 seconds, the counter would show 5,000 per
    // second.
    state.counters["entries_per_s"]
        = benchmark::Counter(static_cast<double>(kEntries) * state.iterations(), benchmark::Counter::kIsRate);
}

// Answers the converter's language question with English (1033) as source and German (1031) as
// target, matching the "term" and "Begriff" columns LegacyFile fills.
class FixedPair : public ILegacyLanguagePrompt {
public:
    BOOL ConfirmLanguages(long& source, long& target) override
    {
        source = 1033;
        target = 1031;
        return TRUE;
    }
};

// Builds the old-format database from nothing: the Stamp table gets its two language columns but
// no row, and TerminologyPairs gets one row per entry.
std::string LegacyFile()
{
    const std::string path = Fresh("legacy-10k.tdb");
    CDaoDatabase db;
    db.Create(path.c_str());
    CDaoTableDef stamp(&db);
    stamp.Create("Stamp");
    stamp.CreateField("SourceLanguageISOCode", dbText, 255);
    stamp.CreateField("TargetLanguageISOCode", dbText, 255);
    stamp.Append();
    stamp.Close();
    CDaoTableDef pairs(&db);
    pairs.Create("TerminologyPairs");
    pairs.CreateField("IDTerms", dbLong, 4);
    for (const char* column : {"rSourceTerm", "SourceTerm", "SourceGender", "SourceNumber", "SourcePartOfSpeech",
             "SourceDefinition", "TargetTerm", "TargetGender", "TargetNumber", "TargetPartOfSpeech", "TargetDefinition",
             "Subject", "Client", "UserNick"})
        pairs.CreateField(column, dbText, 255);
    for (const char* column : {"SourceChecked", "TargetChecked"})
        pairs.CreateField(column, dbLong, 4);
    pairs.CreateField("DateStamp", dbDate, 8);
    pairs.CreateField("Duplicate", dbInteger, 2);
    pairs.Append();
    pairs.Close();
    // One transaction holds all the inserts, which spares a commit for each of the 10,000 rows.
    db.m_pWorkspace->BeginTrans();
    for (int i = 0; i < kEntries; ++i) {
        const std::string n = std::to_string(i);
        // Only the two terms vary and go in as parameters; the columns not named here, IDTerms
        // among them, are left without a value.
        ExecuteWithParams(&db,
            "PARAMETERS p1 TEXT, p2 TEXT; INSERT INTO TerminologyPairs (SourceTerm, TargetTerm, "
            "SourceGender, SourceNumber, SourcePartOfSpeech, SourceDefinition) VALUES (p1, p2, 'M', "
            "'S', 'N', 'a definition')",
            TextParam(("term " + n).c_str()), TextParam(("Begriff " + n).c_str()));
    }
    db.m_pWorkspace->CommitTrans();
    db.Close();
    return path;
}

void BM_LegacyConversion(benchmark::State& state)
{
    const std::string legacy = LegacyFile();
    QuietBoxes boxes;
    FixedPair pair;
    for (auto _ : state) {
        // Nothing is paused in this loop, so removing the previous output counts towards the time
        // as well.
        const std::string target = Fresh("converted.tdb");
        if (!ConvertLegacyFile(legacy.c_str(), target.c_str(), pair, 1) || boxes.m_nShown != 0)
            state.SkipWithError("conversion failed");
    }
    state.counters["pairs_per_s"]
        = benchmark::Counter(static_cast<double>(kEntries) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MultiTermBackupImport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_LegacyConversion)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
