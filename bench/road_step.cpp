// One step of the user's road in a process of its own, on a file given, for
// timing from outside, for profiling and for running the same file through
// two builds:
//   road_step load <file.ged>               the GEDCOM library loads the file
//   road_step export <file.ged> <folder>    the GEDCOM browser loads the file and
//                                           exports its tree file into <folder>
//   road_step chart <tree file> [svg]       the tree loads and the chart run
//                                           writes its HTML page (with svg: its
//                                           SVG file), beside the tree file
//   road_step gedcom <tree file> <file.ged> the tree loads and the program's
//                                           GEDCOM export writes it
// Prints the processor seconds each part of the step took, one "name seconds"
// line each. Every warning is answered with OK and shown nowhere.
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "AppError.h"
#include "BrowserExport.h"
#include "ChartRun.h"
#include "ChartableTree.h"
#include "GEDControlClass.h"
#include "GEDDocClass.h"

namespace {

const QString kShare = QStringLiteral(KV_SOURCE_DIR "/share");

void timed(const char* name, const std::function<void()>& work) {
    const std::clock_t start = std::clock();
    work();
    std::printf("%s %.3f\n", name, double(std::clock() - start) / CLOCKS_PER_SEC);
}

int usage() {
    std::fprintf(stderr,
                 "usage: road_step load <file.ged> | export <file.ged> <folder> | chart <tree file> [svg] | "
                 "gedcom <tree file> <file.ged>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) return usage();
    const QString step = args[1];
    const QString file = QFileInfo(args[2]).absoluteFilePath();
    try {
        if (step == u"load" && args.size() == 3) {
            auto control = createGEDControl();
            std::shared_ptr<GEDDocClass> doc;
            timed("load", [&] { doc = control->LoadGEDCOM(file); });
            std::printf("persons %d\n", doc ? int(doc->GetCountPersons()) : 0);
        } else if (step == u"export" && args.size() == 4) {
            BrowserExport browser;
            QString tree;
            timed("load", [&] { browser.load(file); });
            timed("export", [&] { tree = browser.exportTo(QFileInfo(args[3]).absoluteFilePath()); });
            std::printf("tree %s\n", qPrintable(tree));
        } else if (step == u"chart" && (args.size() == 3 || (args.size() == 4 && args[3] == u"svg"))) {
            ChartableTree t(kShare);
            timed("tree", [&] { t.load(file); });
            t.set({{"SVGFile", args.size() == 4 ? "True" : "False"}, {"PanZoom", "True"}, {"NotesData", "True"},
                   {"NavData", "True"}, {"ProgData", "True"}, {"Tooltips", "True"}, {"InfoPanels", "True"},
                   {"Viewpoints", "False"}});
            ChartRun run(t.tree, t.apps, t.reporter, kShare);
            timed("chart", [&] { run.ProcessTree(file); });
        } else if (step == u"gedcom" && args.size() == 4) {
            ChartableTree t(kShare);
            timed("tree", [&] { t.load(file); });
            timed("gedcom", [&] { t.tree.ExportToGEDCOM(QFileInfo(args[3]).absoluteFilePath()); });
        } else {
            return usage();
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "road_step: %s\n", qPrintable(e.description));
        return 1;
    }
    return 0;
}
