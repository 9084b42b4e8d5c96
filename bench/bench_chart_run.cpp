// The whole chart run (Process) on a generated tree of 10,000 persons with
// notes and tooltips on every other person: header template, drawing, notes,
// program data, navigation data and data signatures, as an SVG file and as an
// HTML page with pan and zoom, with the shipped templates and definitions.
// BM_ProcessNotesHeavyTree does the same on the tree the GEDCOM browser
// exports from a generated GEDCOM file of 20,000 persons whose notes are
// heavy with mark-up (three of 2 to 5 KB each, and a note on every event; see
// GedcomGenerator.h), made once per run before the first measurement.
//   build-run/bin/bench_chart_run --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BrowserExport.h"
#include "ChartRun.h"
#include "ChartableTree.h"
#include "TreeFileGenerator.h"

namespace {

const QString kShare = QStringLiteral(KV_SOURCE_DIR "/share");

// Charts the tree of `file` as an SVG file or an HTML page, again and again.
void chartRuns(benchmark::State& state, const QString& file, bool svg) {
    ChartableTree t(kShare);
    t.load(file);
    t.set({{"SVGFile", svg ? "True" : "False"}, {"PanZoom", "True"}, {"NotesData", "True"}, {"NavData", "True"},
           {"ProgData", "True"}, {"Tooltips", "True"}, {"InfoPanels", "True"}, {"Viewpoints", "False"}});

    ChartRun run(t.tree, t.apps, t.reporter, kShare);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QStringList files = run.ProcessTree(file);
        bytes = QFileInfo(files.first()).size();
    }
    state.counters["chart_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ProcessTree(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TreeBench.txt"));
    generateTreeFile(file, static_cast<int>(state.range(0)));
    chartRuns(state, file, state.range(1) != 0);
}

void BM_ProcessNotesHeavyTree(benchmark::State& state) {
    // A copy of its own: the chart run writes its files beside the tree.
    QTemporaryDir dir(benchFolder() + QStringLiteral("/kvora_chart_XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("TreeNotes.txt"));
    QFile::copy(generatedTreeFile(static_cast<int>(state.range(0)), 1, GedcomNotes::Heavy), file);
    chartRuns(state, file, state.range(1) != 0);
}

}  // namespace

BENCHMARK(BM_ProcessTree)->ArgNames({"persons", "svg"})->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessNotesHeavyTree)->ArgNames({"persons", "svg"})->Args({20000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
