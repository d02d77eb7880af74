// bench_tbstructure: the field manager's tree filled from a termbase with
// many pick-list fields, each with many values (the tree inserts sorted).
// Runs on Qt's offscreen display.
#include <filesystem>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "tbfieldtree.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbschema.h"

namespace {

constexpr int kValuesPerField = 50;

// A termbase with fields pick-list fields of kValuesPerField values each,
// made once per size.
std::string MakeTermBase(int fields)
{
    std::filesystem::create_directories(TBBENCH_DATA_DIR);
    const std::string path = std::string(TBBENCH_DATA_DIR) + "/fields" + std::to_string(fields) + ".tdb";
    if (std::filesystem::exists(path))
        return path;
    CreateTermBaseDatabase(path.c_str());
    CDaoDatabase db;
    db.Open(path.c_str());
    // One commit for the whole file: a flush a row made the benchmark
    // wait minutes on a busy disk before it measured anything.
    db.m_pWorkspace->BeginTrans();
    CString sql;
    for (int f = 1; f <= fields; ++f) {
        sql.Format("INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) "
                   "VALUES (%d, 'Field %04d', 1, 50, 0)",
                   f, (f * 7919) % 10000);
        db.Execute(sql);
        for (int v = 1; v <= kValuesPerField; ++v) {
            sql.Format("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (%d, %d, 'value %04d')", f,
                       v, (v * 7907) % 10000);
            db.Execute(sql);
        }
    }
    db.m_pWorkspace->CommitTrans();
    db.Close();
    return path;
}

void BM_FillFieldTree(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    CDaoDatabase db;
    db.Open(MakeTermBase(fields).c_str());
    CFieldsDBCache cache(&db);
    cache.LoadFieldDefs(TRUE, NULL);

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL);
    CFieldTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS, CRect(0, 0, 350, 250),
                &host, 1000);
    tree.LoadImages();
    for (auto _ : state)
        tree.Fill(&cache);
    state.counters["items"] = static_cast<double>(tree.GetCount());
    tree.DestroyWindow();
    host.DestroyWindow();
    CFieldsDBCache::FreeFieldDefs();
    db.Close();
}
BENCHMARK(BM_FillFieldTree)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
