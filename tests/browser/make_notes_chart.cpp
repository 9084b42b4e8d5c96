// Takes a GEDCOM file of notes the way a user's notes take it to a chart: the
// GEDCOM browser loads the file and exports a tree definition file (each
// person's notes made safe and written as the lines of a tree file), the
// tree loads, is set to write an HTML page with its notes and information
// panels, is saved and loaded again, and the chart run writes the page with
// the shipped templates and support scripts, each note in its hidden holder.
//
// Usage: make_notes_chart <program data folder> <notes.ged> <output folder>
// Prints the chart's path. Ends with status 1 (and the reason on stderr) when
// a step fails or a step after the GEDCOM load warns (the load itself may
// warn of the mark-up it took out of the notes).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "AppError.h"
#include "ChartRun.h"
#include "GEDBrowserSession.h"
#include "LoadedGEDCOMClass.h"
#include "OkBrowserHost.h"
#include "RecordingReporter.h"
#include "SVGApplications.h"
#include "SVGDisplay.h"
#include "SVGTree.h"

namespace {

int fail(const QString& why) {
    std::fprintf(stderr, "make_notes_chart: %s\n", qPrintable(why));
    return 1;
}

std::shared_ptr<SVGTree> loadTree(const QString& file, SVGApplications& apps, RecordingReporter& reporter) {
    auto tree = std::make_shared<SVGTree>();
    tree->setReporter(&reporter);
    tree->setApplications(&apps);
    tree->LoadFile(std::make_shared<SVGDisplay>(), file, false);
    tree->SetAppDict(apps.Load(tree->GetSettings()));
    return tree;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: make_notes_chart <program data folder> <notes.ged> <output folder>\n");
        return 2;
    }
    const QString dataFolder = QFileInfo(args[1]).absoluteFilePath();
    const QString gedFile = QFileInfo(args[2]).absoluteFilePath();
    const QString folder = QFileInfo(args[3]).absoluteFilePath();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString treeFile = folder + QStringLiteral("/TreeNotes.txt");

    RecordingReporter reporter;
    SVGApplications apps;
    QStringList files;
    try {
        apps.Initialise(dataFolder, reporter);
        OkBrowserHost host;
        LoadedGEDCOMClass holder;
        GEDBrowserSession session(host);
        session.open(holder);
        session.setLoadImages(false);
        session.loadFile(gedFile);
        if (!session.document()) return fail(QStringLiteral("the GEDCOM file did not load: ") + host.warnings.join(u'\n'));
        session.ExportTreeFile(treeFile);
        session.close();

        std::shared_ptr<SVGTree> tree = loadTree(treeFile, apps, reporter);
        for (const auto& [name, value] : {std::pair{"Inst", "N"}, {"SVGFile", "False"}, {"PanZoom", "False"},
                                          {"NotesData", "True"}, {"InfoPanels", "True"}})
            tree->GetSettings().set(QString::fromLatin1(name), QString::fromLatin1(value));
        tree->SaveToFile();
        tree = loadTree(treeFile, apps, reporter);
        ChartRun run(*tree, apps, reporter, dataFolder);
        files = run.ProcessTree(tree->GetTreeFile());
    } catch (const AppError& e) {
        return fail(QStringLiteral("error %1 in %2: %3").arg(e.number).arg(e.source, e.description));
    }
    const QList<QString> warnings = reporter.texts(RecordingReporter::Entry::Warn);
    if (!warnings.isEmpty()) return fail(warnings.join(u'\n'));
    if (files.size() != 1) return fail(QStringLiteral("the chart run wrote %1 files").arg(files.size()));
    std::printf("%s\n", qPrintable(files.first()));
    return 0;
}
