/*
 * Drives the program's subsystems as a user would, in a work folder of its own. The constructor
 * empties that folder, initialises the applications and attaches the designer reporter to
 * MainWindowLink; the destructor detaches it. A run is expected to go importGedcom, then loadTree
 * on the path it returns, then designAndLayout and writeCharts on that tree. problems then gathers
 * what the reporters and message boxes recorded. TreeShape takes a snapshot of each person's cell
 * and each family's members, so a tree can be compared with itself after a round trip through its
 * file.
 */
#include "UserRoad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSize>

#include "ChartRun.h"
#include "FormGrid.h"
#include "GEDBrowserSession.h"
#include "LoadedGEDCOMClass.h"
#include "MainWindowLink.h"
#include "PictureEntry.h"
#include "SVGLayout.h"

namespace {

// Copies a folder recursively. Failed copies, including those onto an existing file, are ignored.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + f.fileName();
        if (f.isDir())
            copyFolder(f.absoluteFilePath(), target);
        else
            QFile::copy(f.absoluteFilePath(), target);
    }
}

// Makes the tree's folder current while a step works on it, as the program
// does: pictures are named relative to it.
class CurrentFolder {
public:
    // Restores the previous current folder when the scope ends, including on early returns.
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

}  // namespace

// Maps each person key to "col,row". Each family key maps to "first second:children", with "-" for
// a missing parent. For example, parents A and none with children C and D give "A -:C D".
TreeShape TreeShape::of(const SVGTree& tree) {
    TreeShape shape;
    const PersonDict& persons = tree.GetPersons();
    for (int i = 0; i < persons.count(); ++i) {
        const SVGBoxPtr& box = persons.valueAt(i);
        shape.persons.insert(box->GetKey(), QStringLiteral("%1,%2").arg(box->GetTreeCol()).arg(box->GetTreeRow()));
    }
    const FamilyDict& families = tree.GetFamilies();
    for (int i = 0; i < families.count(); ++i) {
        const SVGFamilyPtr& fam = families.valueAt(i);
        QStringList children;
        for (const SVGBoxPtr& child : fam->GetChildren()) children << child->GetKey();
        const auto key = [](const SVGBoxPtr& p) { return p ? p->GetKey() : QStringLiteral("-"); };
        shape.families.insert(fam->GetKey(),
                              key(fam->GetFirstPar()) + u' ' + key(fam->GetSecPar()) + u':' + children.join(u' '));
    }
    return shape;
}

// Counts distinct "col,row" strings. Two persons in one cell count once, so a result below
// persons.size() means boxes overlap.
int TreeShape::occupiedCells() const {
    const QList<QString> cells = persons.values();
    return int(QSet<QString>(cells.cbegin(), cells.cend()).size());
}

// Persons are compared first, and families only when persons agree. Within one map, a size
// mismatch is reported first, then the first key in a's order whose value differs, for example
// "person I1: 2,3 against 2,4". A key missing from b reads as "".
QString TreeShape::differenceFrom(const TreeShape& other) const {
    const auto compare = [](const QString& what, const QMap<QString, QString>& a,
                            const QMap<QString, QString>& b) -> QString {
        if (a.size() != b.size()) return QStringLiteral("%1: %2 against %3").arg(what).arg(a.size()).arg(b.size());
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (b.value(it.key()) != it.value())
                return QStringLiteral("%1 %2: %3 against %4").arg(what, it.key(), it.value(), b.value(it.key()));
        return {};
    };
    const QString persons = compare(QStringLiteral("person"), this->persons, other.persons);
    return persons.isEmpty() ? compare(QStringLiteral("family"), families, other.families) : persons;
}

// Paths are made absolute before any step changes the current folder. Removing and recreating the
// work folder lets each road start empty.
UserRoad::UserRoad(const QString& dataFolder, const QString& workFolder)
    : data_(QFileInfo(dataFolder).absoluteFilePath()), work_(QFileInfo(workFolder).absoluteFilePath()) {
    QDir(work_).removeRecursively();
    QDir().mkpath(work_);
    apps_.Initialise(data_, reporter_);
    MainWindowLink::attach(nullptr, &designerReporter_);
}

UserRoad::~UserRoad() { MainWindowLink::attach(nullptr, nullptr); }

// The GEDCOM file is copied into the work folder first, so the exported tree file and the pictures
// sit beside the copy.
QString UserRoad::importGedcom(const QString& gedFile, bool pictures) {
    const QFileInfo source(gedFile);
    const QString copy = QDir(work_).filePath(source.fileName());
    QFile::copy(source.absoluteFilePath(), copy);
    const QString pictureFolder = source.absoluteDir().filePath(QStringLiteral("pictures"));
    if (QFileInfo(pictureFolder).isDir()) copyFolder(pictureFolder, QDir(work_).filePath(QStringLiteral("pictures")));

    OkBrowserHost host;
    LoadedGEDCOMClass holder;
    GEDBrowserSession session(host);
    session.open(holder);
    session.setLoadImages(pictures);
    session.loadFile(copy);
    QString treeFile;
    // When the file does not load, the counts keep their earlier values and the returned path
    // stays empty.
    if (session.document()) {
        gedcomPersons_ = int(session.persons().size());
        gedcomFamilies_ = session.document()->GetCountFamilies();
        treeFile = QDir(work_).filePath(session.proposedExportName());
        session.ExportTreeFile(treeFile);
    }
    session.close();
    // The host's warnings are read after close, so anything reported while the session closes is
    // included.
    browserWarnings_ = host.warnings;
    return treeFile;
}

std::shared_ptr<SVGTree> UserRoad::loadTree(const QString& treeFile) {
    auto tree = std::make_shared<SVGTree>();
    // The reporter and applications are set before LoadFile. The application dictionary is built
    // after loading, from the settings the file supplied.
    tree->setReporter(&reporter_);
    tree->setApplications(&apps_);
    tree->LoadFile(std::make_shared<SVGDisplay>(), treeFile, false);
    tree->SetAppDict(apps_.Load(tree->GetSettings()));
    return tree;
}

int UserRoad::designAndLayout(const std::shared_ptr<SVGTree>& tree) {
    const CurrentFolder current(QFileInfo(tree->GetTreeFile()).absolutePath());
    FormGrid form;
    // The user enters a large tree's grid, however large.
    form.model().askVeryLargeGrid = [this](const QString& question) {
        gridQuestions_ << question;
        return true;
    };
    // The details are loaded once before Organise and again after it, so boxCount counts the boxes
    // of the new layout.
    form.LoadDetails(tree, QString());
    SVGLayout layout(&designerReporter_);
    layout.Organise(*tree);
    form.LoadDetails(tree, QString());
    const int boxes = form.boxCount();
    form.close();
    return boxes;
}

QStringList UserRoad::writeCharts(SVGTree& tree, bool svg) {
    // The SVGFile setting must be in place before the display is initialised and the applications
    // are reloaded, because both read the settings.
    tree.GetSettings().set(QStringLiteral("SVGFile"), svg ? QStringLiteral("True") : QStringLiteral("False"));
    tree.GetDisplay()->Init(tree.GetSettings());
    tree.SetAppDict(apps_.Load(tree.GetSettings()));
    const CurrentFolder current(QFileInfo(tree.GetTreeFile()).absolutePath());
    ChartRun run(tree, apps_, reporter_, data_);
    // A picture that cannot be loaded gives an empty size.
    run.setPictureSize([](const QString& file) {
        const PicturePtr picture = LoadPictureEx(file);
        return picture ? QSize(picture->width(), picture->height()) : QSize();
    });
    return run.ProcessTree(tree.GetTreeFile());
}

// Reporter warnings come first, then every recorded box except the pass-limit notice.
QStringList UserRoad::problems() const {
    QStringList out;
    for (const QString& w : reporter_.warnings()) out << QStringLiteral("warning: ") + w;
    for (const QString& b : boxes_.texts())
        if (!b.startsWith(QLatin1String(kPassLimitNotice))) out << QStringLiteral("box: ") + b;
    return out;
}
