/*
 * Reads and writes a person's details in the document's shared store: each object holds the store
 * and a node index, and the node's ext index picks the person's entries in the store's indis,
 * places and extras tables. Most accessors check isNull first and then give an empty string, zero,
 * false or a null object. Births, deaths and families come back as new objects over the same
 * store. The captions are built from the name and the birth and death dates.
 */
#include "GEDIndiClass.h"

#include "GEDDateText.h"
#include "GEDEventClass.h"
#include "GEDFamClass.h"
#include "GEDOtherClass.h"
#include "GEDStore.h"
#include "TextHelpers.h"

namespace {
// The same ext index selects the person's entry in both indis and places, so the two tables line
// up person by person.
GEDStore::Indi& data(GEDStore* store, qint32 node) { return store->indis[static_cast<std::size_t>(store->node(node).ext)]; }
GEDStore::Place& place(GEDStore* store, qint32 node) { return store->places[static_cast<std::size_t>(store->node(node).ext)]; }
}  // namespace

void GEDIndiClass::SortEvents() {
    if (!isNull()) store_->sortEvents(node_);
}

QString GEDIndiClass::GetXref() const { return isNull() ? QString() : store_->xrefOf(node_); }

QString GEDIndiClass::GetNotes() const { return isNull() ? QString() : store_->notesOf(node_); }

QString GEDIndiClass::GetSex() const { return isNull() ? QString() : data(store_.get(), node_).sex; }

void GEDIndiClass::SetSex(const QString& sSX) {
    if (!isNull()) data(store_.get(), node_).sex = sSX;
}

QString GEDIndiClass::GetName() const { return isNull() ? QString() : store_->textOf(data(store_.get(), node_).name); }

void GEDIndiClass::SetName(const QString& sNm) {
    if (!isNull()) {
        // The store keeps the text itself; the person holds only the slice that GetName turns back
        // into a string.
        const GEDStore::TextSlice name = store_->keepText(sNm);
        data(store_.get(), node_).name = name;
    }
}

QString GEDIndiClass::GetPersonalNames() const {
    return isNull() ? QString() : store_->textOf(data(store_.get(), node_).personalNames);
}

qint32 GEDIndiClass::GetRow() const { return isNull() ? 0 : place(store_.get(), node_).row; }

void GEDIndiClass::SetRow(qint32 lR) {
    if (!isNull()) place(store_.get(), node_).row = lR;
}

qint32 GEDIndiClass::GetCol() const { return isNull() ? 0 : place(store_.get(), node_).col; }

void GEDIndiClass::SetCol(qint32 lC) {
    if (!isNull()) place(store_.get(), node_).col = lC;
}

qint32 GEDIndiClass::GetVisits() const { return isNull() ? 0 : place(store_.get(), node_).visits; }

void GEDIndiClass::SetVisits(qint32 lV) {
    if (!isNull()) place(store_.get(), node_).visits = lV;
}

GEDEventClass GEDIndiClass::GetBirth() const {
    return isNull() ? GEDEventClass() : GEDEventClass(GEDObject(store_, data(store_.get(), node_).birth));
}

GEDEventClass GEDIndiClass::GetDeath() const {
    return isNull() ? GEDEventClass() : GEDEventClass(GEDObject(store_, data(store_.get(), node_).death));
}

void GEDIndiClass::CheckFAMC() {
    if (!isNull()) store_->checkFAMC(node_);
}

GEDFamClass GEDIndiClass::GetFamC() const {
    return isNull() ? GEDFamClass() : GEDFamClass(GEDObject(store_, data(store_.get(), node_).famc));
}

QList<GEDFamClass> GEDIndiClass::GetFamS() const {
    QList<GEDFamClass> out;
    if (isNull()) return out;
    // Only FAMS lines that lead to a family record give an entry, and they keep the order of the
    // lines.
    for (qint32 fam : store_->pointedRecords(node_, GEDTag::FAMS, GEDKind::Fam)) out.append(GEDFamClass(GEDObject(store_, fam)));
    return out;
}

QList<GEDIndiClass> GEDIndiClass::GetSpouses(const QList<GEDFamClass>& oFam) const {
    QList<GEDIndiClass> out;
    // A family where this person is neither partner still gives its husband; for the wife of a
    // family the husband is given, for anyone else the wife.
    for (const GEDFamClass& fam : oFam) out.append(fam.GetHusb() == *this ? fam.GetWife() : fam.GetHusb());
    return out;
}

QString GEDIndiClass::GetRelatedSpouses() const { return isNull() ? QString() : store_->relatedSpouses(node_); }

void GEDIndiClass::SetRelatedSpouses(const QString& sList) {
    if (!isNull()) data(store_.get(), node_).relatedSpouses = sList;
}

QString GEDIndiClass::GetShortCaption() const {
    const QString name = GetName();
    if (name.isEmpty()) return QStringLiteral("(Unnamed)");
    // Split on single blanks, so "John William Smith" gives three words, and the result is "John
    // W. Smith".
    QStringList words = name.split(u' ');
    // Middle words become initials; a ruler's number ("Louis XIV") stays whole.
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        const QString& w = words[i];
        // The first and last words are never cut, nor is any word of one or two characters or one
        // that does not begin with an ASCII letter.
        if (w.size() > 2 && isAsciiLetter(w[0]) && !isRegnalNumeralWord(w)) words[i] = w.left(1) + u'.';
    }
    return words.join(u' ');
}

QString GEDIndiClass::GetCaption() const {
    const GEDEventClass birth = GetBirth();
    const GEDEventClass death = GetDeath();
    const QString birthDate = birth.GetDate();
    // A birth without a date reads "?". A missing death event leaves d empty, as in "(1850-)",
    // while a death event without a date gives "(1850-?)".
    const QString b = birthDate.isEmpty() ? QStringLiteral("?") : sGetCaptionDate(birthDate);
    QString d;
    if (!death.isNull()) {
        const QString deathDate = death.GetDate();
        d = deathDate.isEmpty() ? QStringLiteral("?") : sGetCaptionDate(deathDate);
    }
    return GetShortCaption() + QStringLiteral(" (") + b + u'-' + d + u')';
}

QString GEDIndiClass::GetImagePlace() const {
    // findExtra may give null, and that reads as an empty place.
    const GEDStore::IndiExtra* extra = isNull() ? nullptr : store_->findExtra(store_->node(node_).ext);
    return extra ? extra->imagePlace : QString();
}

void GEDIndiClass::SetImagePlace(const QString& sRef) {
    if (!isNull()) store_->extraOf(store_->node(node_).ext).imagePlace = sRef;
}

bool GEDIndiClass::GetTentative() const {
    if (isNull()) return false;
    const GEDStore::Indi& ind = data(store_.get(), node_);
    // An adopted link makes the person tentative even when the stored flag is clear.
    return ind.tentative || ind.adopted;
}

QString GEDIndiClass::GetLocalSettings() const {
    const GEDStore::IndiExtra* extra = isNull() ? nullptr : store_->findExtra(store_->node(node_).ext);
    return extra ? extra->localSettings : QString();
}

QString GEDIndiClass::sNormalisePersonalName(const QString& sName) { return GEDStore::normalisePersonalName(sName); }

QString GEDIndiClass::sNameFromPieces(const GEDOtherClass& oName) {
    return oName.isNull() ? QString() : oName.store()->nameFromPieces(oName.node());
}
