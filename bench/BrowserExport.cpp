/*
 * Drives the GEDCOM browser session without a window to turn a GEDCOM file into a tree file.
 * BrowserExport opens its session on its own holder when it is built, so load must come before
 * exportTo. generatedTreeFile writes a generated GEDCOM file and exports it once for each count,
 * seed and notes, then returns the same path on later calls.
 */
#include "BrowserExport.h"

#include <map>
#include <tuple>

#include <QDir>
#include <QTemporaryDir>

#include "GEDBrowserSession.h"
#include "GedcomGenerator.h"
#include "LoadedGEDCOMClass.h"

BrowserExport::BrowserExport()
    : holder_(std::make_unique<LoadedGEDCOMClass>()), session_(std::make_unique<GEDBrowserSession>(host_)) {
    session_->open(*holder_);
}

// Closes the session and drops it before the holder it was opened on.
BrowserExport::~BrowserExport() {
    session_->close();
    session_.reset();
    holder_.reset();
}

void BrowserExport::load(const QString& gedcomFile) {
    session_->loadFile(gedcomFile);
}

QString BrowserExport::exportTo(const QString& folder) {
    const QString treeFile = QDir(folder).filePath(session_->proposedExportName());
    session_->ExportTreeFile(treeFile);
    return treeFile;
}

QString benchFolder() {
    const QByteArray dir = qgetenv("KV_BENCH_DIR");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

QString generatedTreeFile(int persons, std::uint32_t seed, GedcomNotes notes) {
    // Static, so every cached file shares one folder for the whole run.
    static QTemporaryDir dir(benchFolder() + QStringLiteral("/kvora_exported_XXXXXX"));
    static std::map<std::tuple<int, std::uint32_t, GedcomNotes>, QString> made;
    const auto key = std::make_tuple(persons, seed, notes);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    // For example 20000 persons, seed 1 and heavy notes give the folder 20000_1_notes.
    const QString folder = dir.filePath(QString::number(persons) + u'_' + QString::number(seed) +
                                        (notes == GedcomNotes::Heavy ? QStringLiteral("_notes") : QString()));
    QDir().mkpath(folder);
    const QString gedcom = QDir(folder).filePath(QStringLiteral("generated.ged"));
    writeGeneratedGedcom(gedcom.toStdString(), persons, seed, notes);
    BrowserExport browser;
    browser.load(gedcom);
    return made[key] = browser.exportTo(folder);
}
