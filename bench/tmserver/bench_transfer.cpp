// Copying between memories at the sizes translators keep: ExportCopy of a
// whole memory into a new file and ImportCopy of a memory whose units all
// hold a changed translation, in slices of 1000 as the client asks for
// them. The time per unit must not grow with the memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/bench_folder.h"
#include "afx/msgbox_capture.h"
#include "object/tmdaoengine.h"
#include "win/codepage.h"
#include "win/oleauto.h"

namespace {

// The count asked of each ExportCopy and ImportCopy call. With full slices, 100000 units take 100
// calls plus the one that ends the loop.
constexpr LONG kSlice = 1000;

class Bstr {
public:
    explicit Bstr(const std::string& text)
    {
        // The length -1 makes the count include the closing zero, so "DE" gives 3 and an empty
        // text gives 1. A failed conversion gives 0; the buffer then still holds one zero and the
        // result is an empty BSTR.
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, NULL, 0);
        std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 1), 0);
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
        m_bstr = SysAllocString(wide.data());
    }
    ~Bstr() { SysFreeString(m_bstr); }
    // Copying is barred because two owners would free the same BSTR twice.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // Lets &name be passed straight to engine methods that take a BSTR*. It also means that & on a
    // Bstr yields the address of the inner BSTR, not of the object.
    BSTR* operator&() { return &m_bstr; }

private:
    BSTR m_bstr;
};

// A scratch folder of this run, with the settings in a registry file of
// its own and no message box waiting for an answer.
const std::string& Folder()
{
    static CMessageBoxCapture boxes;
    // The last argument 0 leaves a K63_REGISTRY_FILE that is already set as it is. Both statics
    // are set up on the first call, and since paths come from PathOf, that happens before an
    // engine is made.
    static const bool settingsHere = setenv("K63_REGISTRY_FILE", k63bench::RunFile("registry.reg").c_str(), 0) == 0;
    (void)settingsHere;
    return k63bench::RunFolderPath();
}

std::string PathOf(const std::string& stem)
{
    return Folder() + "/" + stem + ".mdb";
}

// The language tables are needed by the rows MemoryOf inserts; an export destination is made
// without them. The engine is closed before returning, so Exec can open the file on a connection
// of its own.
void CreateMemory(const std::string& path, bool bWithLanguages)
{
    CTMDaoEngine* engine = new CTMDaoEngine;
    Bstr name(path);
    LONG nResult = 0;
    engine->Create(&name, &nResult);
    if (bWithLanguages) {
        engine->CreateLanguageTables(FALSE, "EN-US", 0);
        engine->CreateLanguageTables(FALSE, "DE", 0);
    }
    engine->Close();
    engine->Release();
}

// sqlite3_exec stops at the first statement that fails. As MemoryOf's SQL carries its own BEGIN
// and COMMIT, closing the connection then rolls back the whole fill.
void Exec(const std::string& path, const std::string& sql)
{
    sqlite3* db = NULL;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), NULL, NULL, NULL);
    sqlite3_close(db);
}

// A memory of nUnits EN-US/DE units, made once per size and stem.
std::string MemoryOf(int nUnits, const char* translationStem)
{
    static std::map<std::string, std::string> made;
    // The stem serves as map key and file name, as in "Text1000", so both benchmarks share one
    // main memory per size.
    const std::string stem = std::string(translationStem) + std::to_string(nUnits);
    auto found = made.find(stem);
    if (found != made.end())
        return found->second;
    const std::string path = PathOf(stem);
    CreateMemory(path, true);
    // One transaction around all the inserts spares SQLite a synced commit per row.
    std::string sql = "BEGIN; INSERT INTO TMLanguages VALUES ('DE', 0, 'German');"
                      "INSERT INTO TMLanguages VALUES ('EN-US', 0, 'English');";
    for (int i = 1; i <= nUnits; ++i) {
        const std::string id = std::to_string(i);
        sql += "INSERT INTO TMData_EN_US VALUES (" + id + ", 65001, 4, 'Source sentence " + id +
               "', 0, 0, 'sentence\tsource\t" + id + "');";
        sql += "INSERT INTO TMAux_EN_US VALUES (" + id + ", 40000, 'me', 40000, 40000, 'me', 0, 0);";
        // Only this text depends on the stem. Unit 7 reads "Text Satz 7" in one memory and "Neu
        // Satz 7" in the other, with the same English source, which makes it a changed translation
        // for the import.
        sql += "INSERT INTO TMData_DE VALUES (" + id + ", 65001, 3, '" + translationStem + " Satz " + id +
               "', 0, 0, 'satz\t" + id + "');";
        sql += "INSERT INTO TMAux_DE VALUES (" + id + ", 40000, 'me', 40000, 40000, 'me', 0, 0);";
    }
    // Ids 1 to nUnits were written by hand, so the counter must move past them: 1001 after 1000
    // units.
    sql += "UPDATE TMTransID SET NextTransID = " + std::to_string(nUnits + 1) + "; COMMIT;";
    Exec(path, sql);
    made[stem] = path;
    return path;
}

void BM_ExportCopy(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    const std::string main = MemoryOf(nUnits, "Text");
    int nRun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string destination = PathOf("export-" + std::to_string(++nRun));
        CreateMemory(destination, false);
        CTMDaoEngine* engine = new CTMDaoEngine;
        Bstr name(main), file(destination), none(""), conditions("");
        LONG nResult = 0;
        engine->Open(&name, &nResult);
        state.ResumeTiming();

        // Preparation counts towards the measured time; opening the source and creating the
        // destination do not.
        engine->PrepareExport(&file, &none, &none, &conditions, &nResult);
        LONG nCopied = 0;
        // The first result of zero or less ends the loop. A negative result is still added, so an
        // error after 1000 copied units leaves a sum that fails the check below.
        do {
            engine->ExportCopy(kSlice, &nResult);
            nCopied += nResult;
        } while (nResult > 0);

        state.PauseTiming();
        if (nCopied != nUnits)
            state.SkipWithError("not every unit was copied");
        engine->Close();
        engine->Release();
        std::filesystem::remove(destination);
        state.ResumeTiming();
    }
    // Reports units per second, which makes the three sizes comparable: a steady rate means the
    // time per unit does not grow.
    state.SetItemsProcessed(state.iterations() * nUnits);
}

void BM_ImportCopyChangedTranslations(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    const std::string main = MemoryOf(nUnits, "Text");
    const std::string other = MemoryOf(nUnits, "Neu");
    int nRun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string scratch = PathOf("import-" + std::to_string(++nRun));
        // The import changes the memory it runs on, so it works on a copy and the cached one stays
        // as made.
        std::filesystem::copy_file(main, scratch);
        CTMDaoEngine* engine = new CTMDaoEngine;
        Bstr name(scratch), file(other), source("EN-US"), target("DE");
        LONG nResult = 0;
        engine->Open(&name, &nResult);
        state.ResumeTiming();

        engine->PrepareImport(&file, &source, &target, 0, &nResult);
        LONG nChanged = 0;
        // Here only a negative result ends the loop, and it is not added to the sum. A slice that
        // changed nothing returns 0 and the import goes on.
        for (;;) {
            engine->ImportCopy(kSlice, &nResult);
            if (nResult < 0)
                break;
            nChanged += nResult;
        }

        state.PauseTiming();
        if (nChanged != nUnits)
            state.SkipWithError("not every translation was changed");
        engine->Close();
        engine->Release();
        std::filesystem::remove(scratch);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nUnits);
}

// Iterations(1) fixes one full copy per size, as repeating the largest one to steady the figure
// would take long.
BENCHMARK(BM_ExportCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCopyChangedTranslations)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
