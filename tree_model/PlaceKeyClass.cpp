#include "PlaceKeyClass.h"

#include <algorithm>

#include "KeySet.h"
#include "SVGBox.h"
#include "TreeText.h"
#include "foundation/HTMLTokens.h"
#include "foundation/StringKeys.h"
#include "foundation/TextHelpers.h"
#include "foundation/AppError.h"

namespace {
const QString kSource = QStringLiteral("PlaceKeyClass");
constexpr int kExpansionPasses = 5;
constexpr int kSubscriptError = 9;

// Splits a stored value at its first "|" into location and folder.
void splitPlaces(const QString& value, QString& location, QString& folder) {
    const int bar = value.indexOf(u'|');
    if (bar < 0) {
        location = value;
        folder.clear();
    } else {
        location = value.left(bar);
        folder = value.mid(bar + 1);
    }
}

// A reference while it is expanded: the places put in its front so far,
// followed by what is left of its own text, which is never copied nor read
// twice, so that expanding takes as long as the reference is, whatever it
// holds.
struct Reference {
    Reference(const StringDict& dict, QStringView text) : rest(text) {
        for (const auto& entry : dict) longestKey = std::max(longestKey, entry.first.size());
    }

    QString places;
    QStringView rest;
    qsizetype longestKey = 0;
    // The first ":" of the rest from colonFrom on (nullptr: none).
    const QChar* colonFrom = nullptr;
    const QChar* colonAt = nullptr;

    qsizetype size() const { return places.size() + rest.size(); }
    QChar at(qsizetype i) const { return i < places.size() ? places[i] : rest[i - places.size()]; }
    bool startsWithDollar() const { return size() > 0 && at(0) == u'$'; }
    QString text() const { return places + rest.toString(); }
    void dropFirst() {
        if (places.isEmpty())
            rest = rest.mid(1);
        else
            places.remove(0, 1);
    }

    // One pass: "$", the key up to the first ":" from the third character
    // on, and the rest; the key's place (the location, or the folder when
    // local; without the double quotes around it) takes the place of all
    // but the rest. False, with nothing changed, when the text holds no ":"
    // there or the key is not defined. `readOn` tells whether the ":" was
    // one of the reference's own text.
    bool expandFirst(const StringDict& dict, bool local, QString& key, bool& readOn) {
        qsizetype colon = places.indexOf(u':', 2);
        readOn = colon < 0;
        if (readOn) {
            const QChar* from = rest.data() + std::min(rest.size(), std::max<qsizetype>(0, 2 - places.size()));
            if (!colonFrom || (colonAt && colonAt < from)) {
                const qsizetype found = rest.indexOf(u':', from - rest.data());
                colonAt = found < 0 ? nullptr : rest.data() + found;
                colonFrom = from;
            } else if (from < colonFrom) {
                // The ":" found before, unless one stands in the few
                // characters the search now starts earlier.
                for (const QChar* c = from; c < colonFrom; ++c)
                    if (*c == u':') {
                        colonAt = c;
                        break;
                    }
                colonFrom = from;
            }
            if (!colonAt) return false;
            colon = places.size() + (colonAt - rest.data());
        }
        if (colon - 1 > longestKey) return false;
        key.clear();
        for (qsizetype i = 1; i < colon; ++i) key += at(i);
        const QString* value = dict.find(key);
        if (!value) return false;
        QString location, folder;
        splitPlaces(*value, location, folder);
        QString part = local ? folder : location;
        if (!part.isEmpty() && part.startsWith(u'"') && part.endsWith(u'"')) part = part.mid(1, part.size() - 2);
        if (readOn) {
            rest = rest.mid(colon - places.size() + 1);
            places = part;
        } else {
            places = part + places.mid(colon + 1);
        }
        return true;
    }
};

// Keys met since a reference's own text was last read on: one met again
// leads back to itself through places alone, and would never end.
class CycleCheck {
public:
    explicit CycleCheck(const QString& reference) : reference_(reference) {}
    void met(const QString& key, bool readOn) {
        // Emptied as a new set: clearing would go through every place the
        // set has grown to, however few keys it holds.
        if (readOn && !seen_.empty()) seen_ = StringKeySet();
        if (!seen_.insert(key).second)
            raiseError(ErrorOffset::InvalidKey, kSource,
                       QStringLiteral("Place key ") + key +
                           QStringLiteral(" refers back to itself and cannot be expanded: ") + reference_);
    }

private:
    const QString& reference_;
    StringKeySet seen_;
};

// What the passes leave becomes a path or an address: a local path or one
// without its query loses what follows the first "?"; an address for use
// inside script strings has every backslash doubled.
QString finishReference(QString s, bool local, bool noQuery) {
    if (local || noQuery) {
        const qsizetype query = s.indexOf(u'?');
        return query < 0 ? s : s.left(query);
    }
    return s.replace(u'\\', QStringLiteral("\\\\"));
}
}  // namespace

void PlaceKeyClass::Define(const QString& sKey, const QString& sURL, const QString& sLocal) {
    places_.set(sKey, sURL + u'|' + sLocal);
}

void PlaceKeyClass::GetPlaces(const QString& sKey, QString& sURL, QString& sLocal) const {
    const QString* value = places_.find(sKey);
    if (!value) {
        sURL.clear();
        sLocal.clear();
        return;
    }
    splitPlaces(*value, sURL, sLocal);
    sURL = trimBlanks(sURL);
    sLocal = trimBlanks(sLocal);
}

void PlaceKeyClass::UpdateKeySet2(const QString& sPlace, QString& sKeySet) const {
    if (!sPlace.startsWith(u'$')) return;
    const int colon = sPlace.indexOf(u':');
    if (colon < 0) return;
    const QString key = sPlace.mid(1, colon - 1);
    if (!bValidName(key)) return;
    KeySet set = KeySet::fromText(sKeySet);
    if (set.add(key)) sKeySet = sKeySet.isEmpty() ? key : sKeySet + u',' + key;
}

void PlaceKeyClass::UpdateKeySet(const SVGBox& oBox, QString& sKeySet) const { UpdateKeySet2(oBox.GetImage(), sKeySet); }

QString PlaceKeyClass::PackPlaces(const QString& sKeySet) const {
    QString out = QStringLiteral("SVG-U\n");
    for (const QString& key : sKeySet.split(u',')) {
        if (key.isEmpty() || !bValidName(key) || !Exists(key)) continue;
        QString location, folder;
        splitPlaces(places_.value(key), location, folder);
        out += QChar(12) + key + u'\n' + trimBlanks(location) + u'\n' + trimBlanks(folder);
    }
    return out;
}

void PlaceKeyClass::UnpackPlaces(const QString& sData) {
    const int lf = sData.indexOf(u'\n');
    if (lf < 0 || sData.left(lf) != u"SVG-U") return;
    const QStringList pieces = sData.split(QChar(12));
    for (int i = 1; i < pieces.size(); ++i) {
        const QStringList fields = pieces[i].split(u'\n');
        const QString& key = fields[0];
        if (!bValidName(key) || Exists(key)) continue;
        if (fields.size() < 3)
            throw AppError(kSubscriptError, kSource, QStringLiteral("Subscript out of range"));
        Define(key, fields[1], fields[2]);
    }
}

QString PlaceKeyClass::ExpandURLName(const QString& sName, bool bLocal, bool bBSOK) const {
    // A chain of references that comes back to a key it passed through,
    // through places alone, would never end; it is refused before anything is
    // expanded. A reference that names a key again in its own text (after a
    // key whose place is empty) reads on, and ends.
    {
        CycleCheck cycle(sName);
        Reference r(places_, sName);
        QString key;
        bool readOn = false;
        while (r.startsWithDollar() && r.expandFirst(places_, bLocal, key, readOn)) cycle.met(key, readOn);
    }

    Reference r(places_, sName);
    QString key;
    bool readOn = false;
    for (int pass = 0; pass < kExpansionPasses && r.startsWithDollar(); ++pass)
        if (!r.expandFirst(places_, bLocal, key, readOn)) return finishReference(QString(), bLocal, bBSOK);
    return finishReference(r.text(), bLocal, bBSOK);
}

QString PlaceKeyClass::ExpandAllHTMLURLs(const QString& sRec, bool bLocal) const {
    // A reference is the value of a tag's attribute, written between quotes
    // right after its "=": without such a beginning the text holds none.
    if (!sRec.contains(QStringLiteral("=\"$")) && !sRec.contains(QStringLiteral("='$"))) return sRec;
    // Only the values of the tags as a browser reads them are expanded; text,
    // comments and the text of elements such as a script or a text area stay
    // as written, whatever they hold. An expansion is escaped, so that it
    // changes no tag and no value ends early: one reading of the text finds
    // every reference.
    QString out;
    qsizetype copied = 0;
    HTMLTokenizer tokens(sRec);
    HTMLToken token;
    while (tokens.next(token)) {
        if (token.kind != HTMLToken::Kind::Tag) continue;
        for (const HTMLAttribute& a : tokens.tag().attributes) {
            if (!a.value.startsWith(u'$')) continue;
            const qsizetype at = a.value.data() - sRec.constData();
            if (at < 2 || sRec[at - 2] != u'=' || (sRec[at - 1] != u'"' && sRec[at - 1] != u'\'')) continue;
            out += QStringView(sRec).mid(copied, at - copied);
            out += expandValue(a.value, bLocal);
            copied = at + a.value.size();
        }
    }
    if (copied == 0) return sRec;
    out += QStringView(sRec).mid(copied);
    return out;
}

QString PlaceKeyClass::expandValue(QStringView value, bool bLocal) const {
    // As long as the value begins with "$", it is expanded through up to five
    // places; when that gives nothing (a key that is not defined, no ":"),
    // only its "$" goes. The passes work on the value where it stands; what
    // they leave is made a path or address once, and escaped: a quote or
    // angle bracket of a place (which may come from a shared GEDCOM file's
    // picture paths) must not end the value or begin mark-up.
    const QString reference = value.toString();
    CycleCheck cycle(reference);
    Reference r(places_, value);
    bool expanded = false;
    QString key;
    bool readOn = false;
    while (r.startsWithDollar()) {
        const Reference before = r;
        bool passed = true;
        for (int pass = 0; passed && pass < kExpansionPasses && r.startsWithDollar(); ++pass) {
            passed = r.expandFirst(places_, bLocal, key, readOn);
            if (passed) cycle.met(key, readOn);
        }
        // Nothing left, or a local path that is nothing but a query.
        if (passed && r.size() > 0 && !(bLocal && r.at(0) == u'?')) {
            expanded = true;
        } else {
            // Only the "$" goes; where the passes found the first ":" of
            // the value's own text stays known (it holds of the value, from
            // any start), or each "$" of a long run would look for it again
            // over the whole rest.
            const QChar* colonFrom = r.colonFrom;
            const QChar* colonAt = r.colonAt;
            r = before;
            if (colonFrom && (!r.colonFrom || colonFrom < r.colonFrom)) {
                r.colonFrom = colonFrom;
                r.colonAt = colonAt;
            }
            r.dropFirst();
        }
    }
    return expanded ? escapeAttributeValue(finishReference(r.text(), bLocal, false)) : r.text();
}

QString PlaceKeyClass::ExpandAllDataURLs(const QString& sRec, bool bLocal) const {
    QStringList fields = sRec.split(u'|');
    bool replaced = false;
    for (QString& field : fields) {
        field = trimBlanks(field);
        if (field.startsWith(u'$') && field.contains(u':')) {
            const QString expanded = ExpandURLName(field, bLocal, false);
            if (!expanded.isEmpty()) {
                field = expanded;
                replaced = true;
            }
        }
    }
    return replaced ? fields.join(QStringLiteral(" | ")) : sRec;
}
