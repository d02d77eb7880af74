// bench_spell: the spelling engine's check of one word (correct, misspelt,
// German in code page 1252), and a whole spelling check of a 200-segment
// translation in which every word is correct: each word is shown selected
// in the view while the engine looks at it, so the run's cost is mostly
// the view's.
#include "views/tranview.h"

#include "../support/bench_folder.h"
#include "afx/msgbox_capture.h"
#include "afxui/display.h"
#include "document/k63substdoc.h"
#include "spell/ssce.h"
#include "textcore/segflags.h"
#include "win/registry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Few enough for a whole check per iteration; the word count in BM_CheckWholeTranslation is
// derived from it.
constexpr int kSegments = 200;
// Thirteen words, a number that BM_CheckWholeTranslation repeats as a literal: change both
// together.
const char kSentence[] = "The quick brown fox jumps over the lazy dog while the farmer sleeps.";

// Stores the lexicon list in the registry, then points the engine at that key and at the
// dictionary folder. The value is replaced on each call, so a benchmark has to call this before
// its own check and cannot rely on the list an earlier one set.
void UseLexicons(const char* list)
{
    HKEY key = NULL;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", &key);
    // The size includes the terminating null, as REG_SZ data requires.
    RegSetValueExA(key, "MainLexFiles", 0, REG_SZ, reinterpret_cast<const BYTE*>(list), (DWORD)strlen(list) + 1);
    RegCloseKey(key);
    SSCE_SetRegTreeName("Software\\Zef\\SSCE");
    SSCE_SetMainLexPath("/usr/share/hunspell");
}

void CheckWords(benchmark::State& state, const char* list, std::vector<const char*> words)
{
    UseLexicons(list);
    // A negative id means that no session could be opened; the benchmark is then reported as
    // skipped with an error instead of timing failed calls.
    if (SSCE_GetSid() < 0) {
        state.SkipWithError("no dictionary");
        return;
    }
    char replacement[64];
    // Cycles through the words, so the result is an average over the list and not the cost of a
    // single word.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SSCE_CheckWord(SSCE_GetSid(), words[i++ % words.size()], replacement, 64));
    state.SetItemsProcessed(state.iterations());
}

void BM_CheckCorrectWord(benchmark::State& state)
{
    CheckWords(state, "SSCEAM.TLX,SSCEAM2.CLX", {"translation", "memory", "segment", "document", "checking"});
}
BENCHMARK(BM_CheckCorrectWord);

void BM_CheckMisspeltWord(benchmark::State& state)
{
    CheckWords(state, "SSCEAM.TLX,SSCEAM2.CLX", {"translaton", "memroy", "segmnet", "documnet", "cheking"});
}
BENCHMARK(BM_CheckMisspeltWord);

void BM_CheckGermanWord1252(benchmark::State& state)
{
    // The bytes are code page 1252: F6 is ö, DF is ß and DC is Ü. The literals are split because a
    // following "e" or "b" is a hex digit and would be read as part of the escape.
    CheckWords(state, "SSCEGE.TLX,SSCEGE2.CLX", {"Gr\xf6\xdf" "e", "\xdc" "bersetzung", "Stra\xdf" "e", "Haus"});
}
BENCHMARK(BM_CheckGermanWord1252);

// Unlike a plain document set-up, the constructor also opens and paints the window, so an Editor
// is ready for the check as soon as it exists.
class Editor {
public:
    Editor() : m_doc(std::make_unique<CK63SubstDoc>())
    {
        // Keeps ownership with the unique_ptr; an MFC document would otherwise delete itself with
        // its last view.
        m_doc->m_bAutoDelete = FALSE;
        std::strcpy(m_doc->m_lfSource.lfFaceName, "Noto Sans");
        m_doc->m_lfSource.lfHeight = -16;
        m_doc->m_lfTran = m_doc->m_lfSource;
        m_doc->m_nSourceCP = m_doc->m_nTargetCP = 1252;
        m_doc->m_strSourceLang = "DE";
        m_doc->m_strTargetLang = "EN-US";
        m_doc->m_bSpellIgnoreUntran = 0;
        for (int n = 1; n <= kSegments; n++) {
            CSegment item;
            item.m_nSegNum = n;
            item.m_dwFlags = SEG_TEXT;
            // The same item goes into both lists, so the source and the translation of a segment
            // are the same English sentence.
            item.m_strText = CUString(kSentence);
            m_doc->m_SourceSegList.AddTail(item);
            m_doc->m_TranSegList.AddTail(item);
        }
        m_doc->m_nSourceSegs = m_doc->m_nTranSegs = kSegments;
        m_doc->m_SegDataArr.SetSize(kSegments + 1);
        // Comes after the lists, the counts and m_SegDataArr are set up, and before the view is
        // created.
        m_doc->BuidSegPositions();
        m_doc->m_bDocReady = 1;
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(NULL, "Bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 820, 640));
        CCreateContext context;
        context.m_pCurrentDoc = m_doc.get();
        m_pView = new CTranView;
        m_pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 0, 800, 600), m_pFrame, AFX_IDW_PANE_FIRST, &context);
        m_pView->OnInitialUpdate();
        m_pFrame->ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        m_pView->UpdateWindow();
    }
    ~Editor()
    {
        // Takes the window down while m_doc still exists, since members are destroyed after this
        // body.
        if (m_pFrame != NULL)
            m_pFrame->DestroyWindow();
    }
    CMessageBoxCapture m_boxes;
    std::unique_ptr<CK63SubstDoc> m_doc;
    CFrameWnd* m_pFrame = NULL;
    CTranView* m_pView = NULL;
};

void BM_CheckWholeTranslation(benchmark::State& state)
{
    // Needed again here: the German benchmark registered before this one leaves its own list in
    // the registry.
    UseLexicons("SSCEAM.TLX,SSCEAM2.CLX");
    Editor editor;
    // What the document said of components it did not find is not the run's.
    const size_t boxesBefore = editor.m_boxes.Boxes().size();
    long words = 0;
    for (auto _ : state) {
        // Clears the caret position left by the run before, so that the iterations begin alike.
        editor.m_pView->m_posCaret = NULL;
        editor.m_pView->OnCheckSpelling(0);
        // Computed, not counted by the engine: 200 segments of 13 words make 2,600 per run, 13,000
        // over the five.
        words += kSegments * 13;
    }
    state.SetItemsProcessed(words);
    // Only "Spell Checking is complete." after each run.
    if (editor.m_boxes.Boxes().size() - boxesBefore != (size_t)state.iterations())
        state.SkipWithError("the check asked something");
}
BENCHMARK(BM_CheckWholeTranslation)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The benchmark's own registry, never the user's.
    const std::string registry = k63bench::RunFile("bench_spell_registry.reg");
    // Set before the application object is made and before UseLexicons writes its key, so that
    // both find the variable in place.
    setenv("K63_REGISTRY_FILE", registry.c_str(), 1);
    CWinApp app("bench_spell");
    AfxInitDisplay(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
