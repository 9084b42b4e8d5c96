/*
 * Holds the state of one GEDCOM browsing session between a loaded-file holder and a host that
 * shows lists, warnings and the clipboard. open copies the document, persons, names and place keys
 * from the holder, and close writes them back. loadFile replaces them by reading a file through
 * the control object. Selection runs in a chain: a person row fills the spouse list from the
 * person's FAMS families, and a spouse row fills the child list from that family, so row indexes
 * line up with those lists. Popup commands act on that chain, and the control's messages come back
 * through ReportMessage.
 */
#include "GEDBrowserSession.h"

#include <cmath>

#include <QFileInfo>
#include <QLocale>

#include "GEDBrowserHost.h"
#include "GEDClipboardTexts.h"
#include "GEDTreeExport.h"
#include "LoadedGEDCOMClass.h"
#include "PictureFolders.h"
#include "foundation/AppError.h"
#include "foundation/PathHelpers.h"
#include "foundation/PersonDetailsParagraph.h"
#include "foundation/TextHelpers.h"
#include "foundation/WriteTextFile.h"
#include "tree_model/PlaceKeyClass.h"

namespace {
// Source name passed to raiseError with each error this form raises.
const QString kSource = QStringLiteral("FormKinreader");
// Highest year setMinValidDateText accepts.
constexpr int kMaxValidYear = 2499;
}  // namespace

// PlaceKeys starts as an empty set, so commands that use *PlaceKeys have one before any file is
// opened.
GEDBrowserSession::GEDBrowserSession(GEDBrowserHost& host, QObject* parent)
    : QObject(parent), host(host), PlaceKeys(std::make_shared<PlaceKeyClass>()) {}

// Detaching the listener keeps the control from calling back into a destroyed session.
GEDBrowserSession::~GEDBrowserSession() { setControl(nullptr); }

void GEDBrowserSession::setControl(std::shared_ptr<GEDControlClass> control) {
    // The listener is cleared only while it is still this session, so a control that has since
    // been given another listener keeps it.
    if (oCntl && oCntl->GetListener() == this) oCntl->SetListener(nullptr);
    oCntl = std::move(control);
    if (oCntl) oCntl->SetListener(this);
}

// ---- Opening and closing

void GEDBrowserSession::open(LoadedGEDCOMClass& oDat) {
    // The holder is remembered so that close can write the session's state back into it.
    holder = &oDat;
    setControl(oDat.GetCntl());
    oDoc = oDat.GetDoc();
    Persons = oDat.GetPersons();
    NameArrays = oDat.GetNameArrays();
    sTitle = oDat.GetTitle();
    PlaceKeys = oDat.GetPlaceKeys();
    sVersion = oDat.GetSVGVersion();
    names.setNameArrays(NameArrays);
    if (oDoc) keys.build(Persons, oDoc->GetAllFamilies());
    // The name list is filled only when the name model holds no rows yet.
    if (names.rowCount() == 0) FillNameList();
    sFilename = oDat.GetFilename();
    bExportEnabled = !sFilename.isEmpty();
    bLoadImages = oDat.GetLoadImages();
    // A holder without a control gets a new one, with this session as its listener.
    if (!oCntl) setControl(createGEDControl());
    Q_EMIT changed();
}

void GEDBrowserSession::close() {
    if (!holder) return;
    holder->SetCntl(oCntl);
    holder->SetDoc(oDoc);
    holder->SetPersons(Persons);
    holder->SetNameArrays(NameArrays);
    holder->SetTitle(sTitle);
    // The holder is never given a null place-key set.
    holder->SetPlaceKeys(PlaceKeys ? PlaceKeys : std::make_shared<PlaceKeyClass>());
    holder->SetFilename(sFilename);
    holder->SetLoadImages(bLoadImages);
    holder = nullptr;
    // After close the session is detached; a second close returns at once because holder is null.
    setControl(nullptr);
}

// ---- The file

void GEDBrowserSession::loadFile(const QString& sPath) {
    // A file title without "." is taken whole.
    const QString fileTitle = QFileInfo(sPath).fileName();
    const int dot = fileTitle.lastIndexOf(u'.');
    // "family.tree.ged" gives the title "family.tree"; "README" stays "README".
    sTitle = dot < 0 ? fileTitle : fileTitle.left(dot);
    host.logLine(QStringLiteral("Loading GEDCOM file: ") + sPath);

    sPartName.clear();
    names.clear();
    clearLists();
    sFilename = sPath;
    Persons.clear();
    NameArrays.clear();
    names.setNameArrays(NameArrays);
    oDoc.reset();
    keys.clear();
    // The view is told of the emptied lists before loading starts; if LoadGEDCOM returns no
    // document, the session stays empty with only the title and file name set.
    Q_EMIT changed();

    if (!oCntl) setControl(createGEDControl());
    oDoc = oCntl->LoadGEDCOM(sPath);
    if (!oDoc) return;

    bExportEnabled = true;
    Q_EMIT changed();
    if (oDoc->Kestrova()) host.logLine(QStringLiteral("GEDCOM file was originally created by Kvora"));
    host.logLine(QStringLiteral("Loaded ") + QString::number(oDoc->GetCountPersons()) + QStringLiteral(" persons and ") +
                 QString::number(oDoc->GetCountFamilies()) + QStringLiteral(" families from GEDCOM file"));
    Persons = oDoc->GetAllPersons();
    NameArrays = oDoc->GetAllNames(Persons);
    names.setNameArrays(NameArrays);
    MapImagesToPlaceKeys(Persons, *PlaceKeys);
    keys.build(Persons, oDoc->GetAllFamilies());
    // The host is warned whenever building the keys reported changes.
    if (!keys.changes().isEmpty()) host.warn(keys.warningText());
    FillNameList();
}

// "Smith" gives "TreeSmith.txt", and "treeSmith" stays "treeSmith.txt", because the prefix test
// ignores letter case.
QString GEDBrowserSession::proposedExportName() const { return sExportFileName(sTitle); }

void GEDBrowserSession::ExportTreeFile(const QString& sPath) {
    const QString full = sGetFullPath(sPath);
    host.logLine(QStringLiteral("Exporting GEDCOM to tree definition file: ") + full);
    if (!oDoc) raiseError(ErrorOffset::WrongPlace, kSource, QStringLiteral("No GEDCOM file is loaded"));
    // Layout runs first because the writer reads each person's column and row and the grid's size.
    oDoc->Layout();
    GEDTreeExportContext context;
    context.title = sTitle;
    context.version = sVersion;
    context.placeKeys = PlaceKeys.get();
    context.keys = &keys;
    context.loadImages = bLoadImages;
    // The writer reports its warnings to the host only after all records are written.
    context.reporter = &host;
    WriteTextFile out;
    out.OpenFile(full, false);
    writeGEDTreeLines(*oDoc, context, [&out](const QString& line) { out.WriteLine(line); });
    out.CloseFile();
}

void GEDBrowserSession::manageKeys() {
    if (!PlaceKeys) PlaceKeys = std::make_shared<PlaceKeyClass>();
    host.editPlaceKeys(*PlaceKeys);
}

// ---- Fields

void GEDBrowserSession::setPartName(const QString& sText) {
    sPartName = sText;
    // FillNameList resets the person row, and clearLists then empties the spouse and child lists
    // that belonged to the old selection.
    FillNameList();
    clearLists();
    Q_EMIT changed();
}

QString GEDBrowserSession::minValidDateText() const {
    return oCntl ? QString::number(oCntl->GetMinValidDate()) : QString();
}

bool GEDBrowserSession::setMinValidDateText(const QString& sText) {
    bool ok = false;
    // The C locale fixes "." as the decimal separator. Text that does not parse, or parses to
    // infinity or NaN, gives -1 and is rejected.
    const double value = QLocale::c().toDouble(sText.trimmed(), &ok);
    // Halves round to even (the default rounding mode).
    const double year = ok && std::isfinite(value) ? std::nearbyint(value) : -1;
    // With halves rounded to even, "2498.5" gives 2498 and is accepted, while "2499.5" gives 2500
    // and is rejected. "-0.4" gives -0, which passes and is stored as 0.
    if (year < 0 || year > kMaxValidYear) {
        host.warn(QStringLiteral("Invalid date value"));
        return false;
    }
    // With no control the text still counts as valid, but it is stored nowhere.
    if (oCntl) oCntl->SetMinValidDate(static_cast<short>(year));
    return true;
}

// ---- The lists

void GEDBrowserSession::clearLists() {
    spouses.clear();
    children.clear();
    iPersonRow = iSpouseRow = iChildRow = -1;
}

void GEDBrowserSession::FillNameList() {
    // Without a document or names the current matches are kept as they are.
    if (!oDoc || NameArrays.isEmpty()) return;
    names.setMatches(oDoc->GetNameMatches(sPartName, NameArrays));
    iPersonRow = -1;
}

void GEDBrowserSession::selectPersonRow(int row) {
    iPersonRow = row;
    spouses.clear();
    children.clear();
    iSpouseRow = iChildRow = -1;
    const GEDIndiClass person = selectedPerson();
    if (!person.isNull()) {
        // Spouse rows follow the order of GetFamS, so row i is family i; selectedFamily relies on
        // this.
        const QList<GEDIndiClass> partners = person.GetSpouses(person.GetFamS());
        for (const GEDIndiClass& partner : partners) {
            // A null partner, or one without a name, gets a text in parentheses, which
            // isPlaceholderRow later recognizes.
            if (partner.isNull()) spouses << QStringLiteral("(Unknown Person)");
            else if (const QString name = partner.GetName(); !name.isEmpty()) spouses << name;
            else spouses << QStringLiteral("(Unnamed Person)");
        }
    }
    Q_EMIT changed();
}

void GEDBrowserSession::selectSpouseRow(int row) {
    iSpouseRow = row;
    children.clear();
    iChildRow = -1;
    const GEDFamClass family = selectedFamily();
    if (!family.isNull()) {
        // Child rows follow the order of GetChildren, which selectedChild indexes.
        for (const GEDIndiClass& child : family.GetChildren()) {
            const QString name = child.GetName();
            children << (name.isEmpty() ? QStringLiteral("(Unnamed Child)") : name);
        }
    }
    Q_EMIT changed();
}

void GEDBrowserSession::selectChildRow(int row) {
    iChildRow = row;
    Q_EMIT changed();
}

// ---- The selection

GEDIndiClass GEDBrowserSession::selectedPerson() const {
    // The model maps a list row to an index into Persons; a row of -1, or an index out of range,
    // gives a null person.
    const int i = names.personIndex(iPersonRow);
    return i >= 0 && i < Persons.size() ? Persons[i] : GEDIndiClass();
}

GEDFamClass GEDBrowserSession::selectedFamily() const {
    const GEDIndiClass person = selectedPerson();
    if (person.isNull() || iSpouseRow < 0) return GEDFamClass();
    // QList::value gives a null family for an index past the end.
    return person.GetFamS().value(iSpouseRow);
}

GEDIndiClass GEDBrowserSession::selectedSpouse() const {
    const GEDFamClass family = selectedFamily();
    if (family.isNull()) return GEDIndiClass();
    const GEDIndiClass husb = family.GetHusb();
    // The spouse is whichever partner is not the selected person: if the husband is that person
    // the wife is returned, otherwise the husband.
    return husb == selectedPerson() ? family.GetWife() : husb;
}

GEDIndiClass GEDBrowserSession::selectedChild() const {
    const GEDFamClass family = selectedFamily();
    if (family.isNull() || iChildRow < 0) return GEDIndiClass();
    return family.GetChildren().value(iChildRow);
}

GEDIndiClass GEDBrowserSession::oGetParent(const GEDIndiClass& oPer, bool bFather) {
    if (oPer.isNull()) return GEDIndiClass();
    // The parent is taken from the family returned by GetFamC.
    const GEDFamClass family = oPer.GetFamC();
    if (family.isNull()) return GEDIndiClass();
    return bFather ? family.GetHusb() : family.GetWife();
}

bool GEDBrowserSession::isPlaceholderRow(const QString& sRow) {
    // Matches the placeholder rows such as "(Unknown Person)"; a real name written wholly in
    // parentheses matches too.
    return sRow.startsWith(u'(') && sRow.endsWith(u')');
}

// ---- Popup menu commands

void GEDBrowserSession::copy(const QString& sText) { host.setClipboardText(sText); }

void GEDBrowserSession::copyPerson() {
    const GEDIndiClass person = selectedPerson();
    if (person.isNull()) return;
    copy(GEDClipboardTexts(keys, *PlaceKeys, bLoadImages).sPack1GEDPerson(person));
}

void GEDBrowserSession::copyPersonAndAllSpouses() {
    const GEDIndiClass person = selectedPerson();
    if (person.isNull()) return;
    const QList<GEDFamClass> families = person.GetFamS();
    // A person with no families is copied alone.
    if (families.isEmpty()) return copyPerson();
    QStringList ids;
    // All the person's families are packed together, their xrefs joined by commas.
    for (const GEDFamClass& f : families) ids << f.GetXref();
    copy(GEDClipboardTexts(keys, *PlaceKeys, bLoadImages).sPackGEDFamilyKeys(*oDoc, ids.join(u','), true));
}

void GEDBrowserSession::copyPersonAndSpouse() {
    const GEDIndiClass person = selectedPerson();
    if (person.isNull()) return;
    // With no families, copying falls back to the person alone; with families but no spouse row
    // selected, nothing is copied.
    if (person.GetFamS().isEmpty()) return copyPerson();
    const GEDFamClass family = selectedFamily();
    if (family.isNull()) return;
    copy(GEDClipboardTexts(keys, *PlaceKeys, bLoadImages).sPack1GEDFamily(family, true));
}

void GEDBrowserSession::copyPersonSpouseAndChildren() {
    const GEDFamClass family = selectedFamily();
    if (family.isNull()) return;
    copy(GEDClipboardTexts(keys, *PlaceKeys, bLoadImages).sPack1GEDFamily(family, false));
}

void GEDBrowserSession::copyChild() {
    const GEDIndiClass child = selectedChild();
    if (child.isNull()) return;
    copy(GEDClipboardTexts(keys, *PlaceKeys, bLoadImages).sPack1GEDPerson(child));
}

QString GEDBrowserSession::sGetKnownAs(const GEDIndiClass& oPer) {
    // "John /Smith/|Jack" gives "Known as: John Smith, Jack".
    QString names = oPer.GetPersonalNames();
    if (names.isEmpty()) return QString();
    names.replace(u'|', QStringLiteral(", "));
    names.remove(u'/');
    return QStringLiteral("Known as: ") + names;
}

void GEDBrowserSession::ShowDetails(const QString& s1, const QString& s2, const QString& s3, const QString& s4) {
    // The brief notes are shown as their tooltips show them.
    const QString text = sPersonDetailsParagraph(s1, s2, sUnescapeXML(s3), sUnescapeXML(s4));
    // Nothing is logged or shown when the paragraph comes out empty.
    if (text.isEmpty()) return;
    host.logLine(text);
    host.showInformation(text);
}

void GEDBrowserSession::showPersonDetails() {
    const GEDIndiClass person = selectedPerson();
    if (!person.isNull()) ShowDetails(person.GetCaption(), sGetKnownAs(person), person.GetBriefNotes(), QString());
}

void GEDBrowserSession::showSpouseDetails() {
    const GEDFamClass family = selectedFamily();
    if (family.isNull()) return;
    const GEDIndiClass spouse = selectedSpouse();
    // A family whose other partner is null raises an error instead of showing empty details.
    if (spouse.isNull())
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("Family ") + family.GetXref() + QStringLiteral(" has no partner to show"));
    ShowDetails(spouse.GetCaption(), sGetKnownAs(spouse), spouse.GetBriefNotes(), family.GetBriefNotes());
}

void GEDBrowserSession::showChildDetails() {
    const GEDIndiClass child = selectedChild();
    if (!child.isNull()) ShowDetails(child.GetCaption(), sGetKnownAs(child), child.GetBriefNotes(), QString());
}

void GEDBrowserSession::putNameInFilter(const QString& sName) { setPartName(sName); }

void GEDBrowserSession::selectPersonFatherName() {
    // Each parent command puts the parent's name in the filter, which refills the name list and
    // clears the selection.
    if (const GEDIndiClass p = oGetParent(selectedPerson(), true); !p.isNull()) putNameInFilter(p.GetName());
}

void GEDBrowserSession::selectPersonMotherName() {
    if (const GEDIndiClass p = oGetParent(selectedPerson(), false); !p.isNull()) putNameInFilter(p.GetName());
}

void GEDBrowserSession::selectSpouseFatherName() {
    if (const GEDIndiClass p = oGetParent(selectedSpouse(), true); !p.isNull()) putNameInFilter(p.GetName());
}

void GEDBrowserSession::selectSpouseMotherName() {
    if (const GEDIndiClass p = oGetParent(selectedSpouse(), false); !p.isNull()) putNameInFilter(p.GetName());
}

void GEDBrowserSession::selectSpouseName() {
    const QString row = spouses.value(iSpouseRow);
    // A placeholder row is not a name, so it never becomes the filter.
    if (!row.isEmpty() && !isPlaceholderRow(row)) putNameInFilter(row);
}

void GEDBrowserSession::selectChildName() {
    const QString row = children.value(iChildRow);
    if (!row.isEmpty() && !isPlaceholderRow(row)) putNameInFilter(row);
}

// ---- The library's messages

void GEDBrowserSession::ReportMessage(const QString& sText, bool bWarning) {
    // Plain messages are only logged. For a warning, the control is told to quit when the host
    // reports that the user chose to discard.
    if (!bWarning) {
        host.logLine(sText);
        return;
    }
    if (host.warnDiscard(sText) && oCntl) oCntl->Quit();
}
