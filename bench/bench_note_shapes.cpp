// One person's note of 256,000 or 1,024,000 bytes in a shape that makes a
// reader or writer of notes work hard, on each step of its road: the GEDCOM
// library's load (CONC lines joined), the notes HTML and brief notes made of
// it, the GEDCOM browser's export to a tree file (notes made safe, brief
// notes, long lines cut), and the load of a tree file holding the note as it
// stands and the chart run that writes its HTML page (place keys expanded,
// characters encoded, script addresses taken out). Every step should take
// time in proportion to the note's length: the two sizes show how each
// grows. (The export keeps little of some shapes, a tree file may hold any:
// so the tree's note is the shape itself.)
//
// Shapes: prose (words); a link of many "$" (size x 5/16 of them: 80,000
// and 320,000); many links behind 900 "$" each; one tag of many attributes;
// many "<" that begin no tag; many lines (CONT lines in the GEDCOM file);
// deep nesting of kept and of unkept elements; many comments; a comment and
// a tag left open; many character references; many `="$docs:` texts outside
// tags; many place-key references in attribute values; a run without
// blanks; CJK text; one tag with a huge value holding blanks; a huge
// address; deep nesting in inline SVG with end tags that close nothing;
// many CDATA sections in SVG; many NULs in words; many references that
// what is left out would join. Each note but the plain ones begins with a kept tag, so that it
// is read as mark-up.
//
// Files go to the temporary folder (KV_BENCH_DIR overrides it). A step that
// takes longer than the rest of its run is worth a look:
//   build/bin/bench_note_shapes --benchmark_filter='/dollars/'
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BrowserExport.h"
#include "ChartRun.h"
#include "ChartableTree.h"
#include "GEDControlClass.h"
#include "GEDDocClass.h"
#include "GEDIndiClass.h"
#include "GedcomGenerator.h"

namespace {

const QString kShare = QStringLiteral(KV_SOURCE_DIR "/share");

// Repeats `unit` (with the running number where it holds "#") until `bytes`
// bytes are written after `head`, then adds `tail`.
std::string repeated(const std::string& head, const std::string& unit, std::size_t bytes,
                     const std::string& tail = {}) {
    std::string s = head;
    const std::size_t hash = unit.find('#');
    for (std::size_t i = 0; s.size() < bytes; ++i) {
        if (hash == std::string::npos)
            s += unit;
        else
            s += unit.substr(0, hash) + std::to_string(i) + unit.substr(hash + 1);
    }
    return s + tail;
}

const std::string kKept = "<b>Note</b> ";

struct Shape {
    const char* name;
    std::function<std::string(std::size_t)> make;
};

const Shape kShapes[] = {
    {"words", [](std::size_t n) { return repeated("", "The parish register records a baptism. ", n); }},
    {"dollars",
     [](std::size_t n) {
         return kKept + "<a href=\"" + std::string(n * 5 / 16, '$') + "docs:x.html\">link</a>";
     }},
    {"dollar_links",
     [](std::size_t n) {
         return repeated(kKept, "<a href=\"" + std::string(900, '$') + "docs:x.html\">l</a> ", n);
     }},
    {"attributes",
     [](std::size_t n) {
         return repeated(kKept + "<a", " data-n#=\"v\"", n, " href=\"http://example.org\">x</a>");
     }},
    {"lessthan", [](std::size_t n) { return repeated(kKept, "1 <2 < 3 << ", n); }},
    {"nested_kept",
     [](std::size_t n) {
         return repeated(repeated(kKept, "<div><b><span><i><p>", n / 2, "deep"), "</i></span></b></div>", n);
     }},
    {"nested_unkept",
     [](std::size_t n) {
         return repeated(repeated(kKept, "<em><font><table><tr><td>", n / 2, "deep"),
                         "</td></tr></table></font></em>", n);
     }},
    {"line_feeds", [](std::size_t n) { return repeated(kKept, "A line of the note.\n", n); }},
    {"comments", [](std::size_t n) { return repeated(kKept, "<!-- c# --> word ", n); }},
    {"open_comment", [](std::size_t n) { return repeated(kKept + "<!-- ", "a -- b <b> ", n); }},
    {"open_tags", [](std::size_t n) { return repeated(kKept, "<i <b <a href='x ", n); }},
    {"references",
     [](std::size_t n) { return repeated(kKept, "&amp; &#233; &eacute; &#x2014; &lt;b&gt; ", n); }},
    {"key_texts", [](std::size_t n) { return repeated(kKept, "x =\"$docs:p#.html\" y ", n); }},
    {"key_refs",
     [](std::size_t n) {
         return repeated(kKept, "<a href=\"$docs:p#.html\">p</a> <img src='$GED_DIR1:i.jpg'> ", n);
     }},
    {"no_blanks", [](std::size_t n) { return repeated(kKept, "abcdefghij", n); }},
    {"cjk", [](std::size_t n) { return repeated(kKept, "家族の歴史を記録した教区の登録簿。", n); }},
    {"huge_tag",
     [](std::size_t n) { return repeated(kKept + "<img alt=\"", "word ", n, "\" src=\"a.png\">"); }},
    {"huge_address",
     [](std::size_t n) {
         return repeated(kKept + "<a href=\"http://example.org/", "abcdefghij", n, "\">x</a>");
     }},
    {"svg_nested",
     [](std::size_t n) {
         return repeated(repeated(kKept + "<svg><foreignObject><span>", "<svg><g><title><i>", n / 2, "<![CDATA[deep]]>"),
                         "</x></i></p>", n);
     }},
    {"svg_cdata",
     [](std::size_t n) { return repeated(kKept, "<svg><![CDATA[ a <b> ]]><g></g></svg><math><mi>x</mi></math> ", n); }},
    {"nuls", [](std::size_t n) { return repeated(kKept, std::string("wo\0rd &amp;\0x ", 14), n); }},
    {"split_refs", [](std::size_t n) { return repeated(kKept, "&am<!---->p; &not</b>in; ", n); }},
};

QTemporaryDir& folder() {
    static QTemporaryDir dir(benchFolder() + QStringLiteral("/kvora_note_shapes_XXXXXX"));
    return dir;
}

// The files of one shape and size, made once per run: the GEDCOM file of one
// person with the note, and the tree file of one person with the note.
QString gedcomOf(int shape, std::size_t bytes) {
    static std::map<std::pair<int, std::size_t>, QString> made;
    QString& path = made[{shape, bytes}];
    if (!path.isEmpty()) return path;
    const QString name = QString::fromLatin1(kShapes[shape].name) + u'_' + QString::number(bytes);
    const QString dir = folder().filePath(name);
    QDir().mkpath(dir);
    path = QDir(dir).filePath(QStringLiteral("shape.ged"));
    const std::string text =
        "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NAME Anne /Shape/\n1 SEX F\n" +
        gedcomValueLines(1, "NOTE", kShapes[shape].make(bytes), 240) + "0 TRLR\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), qint64(text.size()));
    return path;
}

// The note on the lines a tree file holds: a line per line of the note, one
// longer than 20,000 characters broken after a blank where one is, else
// where the line is full.
QString treeOf(int shape, std::size_t bytes) {
    static std::map<std::pair<int, std::size_t>, QString> made;
    QString& path = made[{shape, bytes}];
    if (!path.isEmpty()) return path;
    const QString note = QString::fromStdString(kShapes[shape].make(bytes));
    QString text = QStringLiteral("H Title=Shape,NotesData=True\r\n\r\nP I1=f(1,1):Anne Shape|Anne\r\n");
    constexpr qsizetype kLine = 20000;
    for (const QStringView line : QStringView(note).split(u'\n')) {
        qsizetype at = 0;
        do {
            qsizetype cut = line.size();
            if (cut - at > kLine) {
                const qsizetype blank = line.mid(at, kLine).lastIndexOf(u' ');
                cut = blank > 0 ? at + blank + 1
                                : at + kLine - (line[at + kLine - 1].isHighSurrogate() ? 1 : 0);
            }
            text += QStringLiteral("= ");
            text += line.mid(at, cut - at);
            text += QStringLiteral("\r\n");
            at = cut;
        } while (at < line.size());
    }
    path = QDir(QFileInfo(gedcomOf(shape, bytes)).absolutePath()).filePath(QStringLiteral("TreeShape.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

void BM_Load(benchmark::State& state, int shape, std::size_t bytes) {
    const QString file = gedcomOf(shape, bytes);
    auto control = createGEDControl();
    for (auto _ : state) benchmark::DoNotOptimize(control->LoadGEDCOM(file));
}

void BM_Notes(benchmark::State& state, int shape, std::size_t bytes) {
    auto control = createGEDControl();
    const auto doc = control->LoadGEDCOM(gedcomOf(shape, bytes));
    const QList<GEDIndiClass> persons = doc->GetAllPersons();
    qsizetype chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (const GEDIndiClass& person : persons)
            chars += person.GetFullNotes().size() + person.GetBriefNotes().size();
    }
    state.counters["chars"] = double(chars);
}

void BM_Export(benchmark::State& state, int shape, std::size_t bytes) {
    const QString gedcom = gedcomOf(shape, bytes);
    QTemporaryDir dir(benchFolder() + QStringLiteral("/kvora_note_export_XXXXXX"));
    for (auto _ : state) {
        state.PauseTiming();
        auto browser = std::make_unique<BrowserExport>();
        browser->load(gedcom);
        state.ResumeTiming();
        browser->exportTo(dir.path());
    }
}

void BM_TreeLoad(benchmark::State& state, int shape, std::size_t bytes) {
    const QString file = treeOf(shape, bytes);
    for (auto _ : state) {
        SVGTree tree;
        tree.LoadFile(std::make_shared<SVGDisplay>(), file, false);
    }
}

void BM_Chart(benchmark::State& state, int shape, std::size_t bytes) {
    const QString file = treeOf(shape, bytes);
    ChartableTree t(kShare);
    t.load(file);
    t.set({{"SVGFile", "False"}, {"NotesData", "True"}, {"Tooltips", "True"}, {"InfoPanels", "True"}});
    ChartRun run(t.tree, t.apps, t.reporter, kShare);
    for (auto _ : state) run.ProcessTree(file);
}

// Each step of each shape at both sizes, as "Step/shape/bytes".
void registerAll() {
    using Step = void (*)(benchmark::State&, int, std::size_t);
    const std::pair<const char*, Step> steps[] = {{"Load", BM_Load},
                                                  {"Notes", BM_Notes},
                                                  {"Export", BM_Export},
                                                  {"TreeLoad", BM_TreeLoad},
                                                  {"Chart", BM_Chart}};
    for (int s = 0; s < int(std::size(kShapes)); ++s)
        for (const auto& [step, fn] : steps)
            for (std::size_t bytes : {256000, 1024000})
                benchmark::RegisterBenchmark(
                    (std::string(step) + '/' + kShapes[s].name + '/' + std::to_string(bytes)).c_str(),
                    [fn = fn, s, bytes](benchmark::State& state) { fn(state, s, bytes); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.2);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
