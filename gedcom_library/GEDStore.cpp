/*
 * Keeps a loaded GEDCOM document as one flat list of lines (nodes) whose values all live in a
 * single growing UTF-16 text store, addressed by offset and length. Parent-child order is held as
 * first-child and next-sibling node numbers. Individuals, families and events also get a row in
 * side tables, reached through each node's ext field; for other lines, ext instead caches the node
 * that a pointer value resolves to (-2 before it is resolved, -1 for none). The parser files each
 * line with addData, which links it under its parent and copies what the record needs into its
 * row. finishLoad must run once after the last line: it ranks dates, resolves pointers, adds
 * placeholder partners, sorts, and fills the link tables, which later edits mark stale through
 * links.current.
 */
#include "GEDStore.h"

#include <algorithm>

#include "AppError.h"
#include "GEDControlClass.h"
#include "GEDDateText.h"
#include "GEDEventTable.h"
#include "GEDTagClass.h"
#include "StringSets.h"

namespace {

// The name given to every placeholder individual made by createPerson.
const QString kUnknownPerson = QStringLiteral("(Unknown Person)");

// A Boolean field of an extension line: "True"/"False" in any letter case, or a number.
bool parseBool(QStringView field, bool& ok) {
    // Blanks around the field are ignored. Any number other than zero reads as true, so " 1 "
    // gives true and "0.0" gives false; text such as "yes" leaves ok false and returns false.
    const QStringView f = field.trimmed();
    ok = true;
    if (f.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (f.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    const double v = f.toDouble(&ok);
    return ok && v != 0.0;
}

// A line the family link tables are read from.
bool isLinkLine(const GEDStore::Node& n) {
    // Only Other lines with these five tags feed the link tables, so a change to one of them makes
    // the tables stale.
    return n.kind == GEDKind::Other && (n.tag == GEDTag::FAMC || n.tag == GEDTag::FAMS || n.tag == GEDTag::CHIL ||
                                        n.tag == GEDTag::HUSB || n.tag == GEDTag::WIFE);
}

// Declared noreturn, so the parse of the extension line never continues past it; the message names
// the tag and repeats the rejected value.
[[noreturn]] void raiseBadExtension(const QString& source, short tag, QStringView payload) {
    raiseError(GEDError::Syntax, source,
               QStringLiteral("Invalid %1 value: %2").arg(GEDTagClass::instance().GetTagname(tag), payload.toString()));
}

}  // namespace

GEDStore::GEDStore() {
    // The document node's children are kept in `records`, not in its firstChild chain, so
    // children(0) and firstChildOf(0, …) read that list instead.
    nodes.emplace_back();  // node 0: the document
}

// True when the view points into the text store. Such a view can dangle after appendText resizes
// the store, so callers copy it first. Empty views never count, since nothing is read from them.
bool GEDStore::inArena(QStringView v) const {
    const char16_t* p = v.utf16();
    return !v.isEmpty() && p >= text.data() && p < text.data() + text.size();
}

qint32 GEDStore::newNode(GEDKind kind, short tag, QStringView payload) {
    // A payload taken from the text store itself is copied first: adding to
    // the store may move it.
    if (inArena(payload)) return newNode(kind, tag, QString(payload.toString()));
    // The new value starts where the store ends now, so the offset is taken before the append.
    const auto payOff = static_cast<quint32>(text.size());
    appendText(payload);
    return newNodeAt(kind, tag, payOff, static_cast<quint32>(payload.size()));
}

// A node holds lengths only below kLongPayload. Longer ones put the marker kLongPayload in payLen
// and the real length in longPayloads, and payLength reads it from there.
void GEDStore::setPayLength(qint32 n, quint32 length) {
    Node& nd = node(n);
    if (length < kLongPayload) {
        // The map entry exists only while the marker is set, so it is removed only when the node
        // held the marker.
        if (nd.payLen == kLongPayload) longPayloads.remove(n);
        nd.payLen = static_cast<quint16>(length);
    } else {
        nd.payLen = kLongPayload;
        longPayloads.insert(n, length);
    }
}

// Makes a node over text already in the store, so several nodes may share one range. ext starts at
// -2, meaning an unresolved pointer for Other lines. Individuals, families and events take the
// next row of their side table instead. An individual's row in `indis` and in `places` is the
// same, so both grow together. The row records the node's number, which is nodes.size() before the
// push.
qint32 GEDStore::newNodeAt(GEDKind kind, short tag, quint32 payOff, quint32 payLen) {
    Node n;
    n.kind = kind;
    n.tag = static_cast<quint8>(tag);
    n.payOff = payOff;
    // payLen saturates at the marker; the full length goes to longPayloads once the node number is
    // known.
    n.payLen = static_cast<quint16>(std::min<quint32>(payLen, kLongPayload));
    n.ext = -2;
    if (kind == GEDKind::Indi) {
        n.ext = static_cast<qint32>(indis.size());
        indis.emplace_back();
        places.emplace_back();
        indis.back().node = static_cast<qint32>(nodes.size());
    } else if (kind == GEDKind::Fam) {
        n.ext = static_cast<qint32>(fams.size());
        fams.emplace_back();
        fams.back().node = static_cast<qint32>(nodes.size());
    } else if (kind == GEDKind::Event) {
        n.ext = static_cast<qint32>(events.size());
        events.emplace_back();
    }
    nodes.push_back(n);
    const auto number = static_cast<qint32>(nodes.size() - 1);
    if (payLen >= kLongPayload) longPayloads.insert(number, payLen);
    return number;
}

void GEDStore::appendText(QStringView value) {
    // The added units are written once: the text store's allocator leaves
    // the units it adds as they are.
    const std::size_t at = text.size();
    // The resize may move the whole store; any QStringView into it taken before this call is then
    // invalid.
    text.resize(at + static_cast<std::size_t>(value.size()));
    std::copy(value.utf16(), value.utf16() + value.size(), text.data() + at);
}

// Returns an offset and length instead of a view: these stay valid when later appends move the
// store.
GEDStore::TextSlice GEDStore::keepText(QStringView value) {
    // A text taken from the store itself is copied first: adding to the
    // store may move it.
    if (inArena(value)) return keepText(value.toString());
    const TextSlice slice{static_cast<quint32>(text.size()), static_cast<quint32>(value.size())};
    appendText(value);
    return slice;
}

// The view uses payLength, so long payloads come out whole. It is valid only until the next text
// is added to the store.
QStringView GEDStore::payloadView(qint32 n) const {
    const Node& nd = node(n);
    return QStringView(text.data() + nd.payOff, static_cast<qsizetype>(payLength(n)));
}

void GEDStore::setPayload(qint32 n, QStringView value) {
    if (inArena(value)) return setPayload(n, QString(value.toString()));
    Node& nd = node(n);
    // Lines may share their text (see newNodeAt): a new value goes to the end.
    if (!value.isEmpty()) {
        nd.payOff = static_cast<quint32>(text.size());
        appendText(value);
    }
    setPayLength(n, static_cast<quint32>(value.size()));
    // Any entry notPointers held for the line is dropped with the value it was kept for.
    notPointers.remove(n);
    // Resetting ext to -2 makes resolveLine resolve the new value again instead of returning the
    // old target.
    if (nd.kind == GEDKind::Other) nd.ext = -2;
    if (isLinkLine(nd)) links.current = false;
}

// For the document this returns the record list; for any other node it walks the sibling chain.
QList<qint32> GEDStore::children(qint32 n) const {
    if (n == 0) return records;
    QList<qint32> out;
    for (qint32 c = node(n).firstChild; c >= 0; c = node(c).next) out.append(c);
    return out;
}

void GEDStore::relink(qint32 n, const QList<qint32>& kids) { relink(n, kids.constData(), kids.size()); }

// Rewrites a node's child chain to the given order: the first entry becomes firstChild and each
// entry's next names the following one, the last ending with -1. An empty list leaves the node
// without children. The last-child cache slot for the node is refreshed, so appendChild stays
// correct after a sort.
void GEDStore::relink(qint32 n, const qint32* kids, qsizetype count) {
    Node& parent = node(n);
    if (parent.kind == GEDKind::Indi || parent.kind == GEDKind::Fam) links.current = false;
    parent.firstChild = count == 0 ? -1 : kids[0];
    // The cache is direct-mapped by node number modulo kLastChildren, so this overwrites whatever
    // other parent held the slot.
    lastChildren[static_cast<std::size_t>(n) % kLastChildren] = {n, count == 0 ? -1 : kids[count - 1]};
    for (qsizetype i = 0; i < count; ++i) node(kids[i]).next = i + 1 < count ? kids[i + 1] : -1;
}

void GEDStore::appendChild(qint32 parent, qint32 child) {
    // The child ends the chain, whatever next it had before.
    node(child).next = -1;
    Node& p = node(parent);
    if ((p.kind == GEDKind::Indi || p.kind == GEDKind::Fam) && isLinkLine(node(child))) links.current = false;
    // This is constant time when the cache slot still belongs to this parent; otherwise the chain
    // is walked.
    const qint32 last = lastChildOf(parent);
    if (last < 0)
        p.firstChild = child;
    else
        node(last).next = child;
    lastChildren[static_cast<std::size_t>(parent) % kLastChildren] = {parent, child};
}

// Relies on relink and appendChild keeping the slot current for any parent whose chain they
// change. A slot holding another parent only means a miss, and the chain is walked from
// firstChild; with no children the result is -1.
qint32 GEDStore::lastChildOf(qint32 parent) {
    const LastChild& known = lastChildren[static_cast<std::size_t>(parent) % kLastChildren];
    if (known.parent == parent) return known.last;
    qint32 last = node(parent).firstChild;
    if (last < 0) return -1;
    while (node(last).next >= 0) last = node(last).next;
    return last;
}

// A tag of 0 matches any tag of the kind. The search stops at the first match in file order, and
// -1 means none matched.
qint32 GEDStore::firstChildOf(qint32 n, GEDKind kind, short tag) const {
    if (n == 0) {
        for (qint32 r : records)
            if (node(r).kind == kind && (tag == 0 || node(r).tag == tag)) return r;
        return -1;
    }
    for (qint32 c = node(n).firstChild; c >= 0; c = node(c).next)
        if (node(c).kind == kind && (tag == 0 || node(c).tag == tag)) return c;
    return -1;
}

// Called by the parser for each line under its parent. Apart from the early returns, the child is
// always appended to the parent's chain after any side-table field is set. A later line of the
// same tag overwrites an earlier one; for example, a second DATE under an event replaces the first
// in ev.date.
void GEDStore::addData(qint32 parent, qint32 child) {
    Node& p = node(parent);
    const Node& c = node(child);
    switch (p.kind) {
    case GEDKind::Other:
        // Lines of tags the table does not know are dropped with everything below them.
        if (c.tag == 0) return;
        break;
    case GEDKind::SVG:
        // Extension lines carry no child lines.
        return;
    case GEDKind::Event: {
        Event& ev = events[static_cast<std::size_t>(p.ext)];
        if (c.kind == GEDKind::Other) {
            // The event keeps the node numbers of its DATE, PLAC and TYPE lines, not their text.
            if (c.tag == GEDTag::DATE) ev.date = child;
            else if (c.tag == GEDTag::PLAC) ev.place = child;
            else if (c.tag == GEDTag::TYPE) ev.gtype = child;
        }
        break;
    }
    case GEDKind::Indi: {
        Indi& ind = indis[static_cast<std::size_t>(p.ext)];
        if (c.kind == GEDKind::Event) {
            // Only BIRT and DEAT are remembered on the row; other events are just appended.
            if (c.tag == GEDTag::BIRT) ind.birth = child;
            else if (c.tag == GEDTag::DEAT) ind.death = child;
        } else if (c.kind == GEDKind::Other && c.tag == GEDTag::SEX) {
            const QStringView v = payloadView(child);
            static const QString codes[] = {QStringLiteral("m"), QStringLiteral("f"), QStringLiteral("x"), QStringLiteral("u")};
            // Only the first letter counts, in any case: "Male" gives "m", and an empty value
            // gives "u".
            const QChar s = v.isEmpty() ? QChar(u'u') : v.front().toLower();
            // Anything but the four sex codes reads as unknown.
            ind.sex = s == u'm' ? codes[0] : s == u'f' ? codes[1] : s == u'x' ? codes[2] : codes[3];
        } else if (c.kind == GEDKind::Other && c.tag == GEDTag::NAME) {
            // Both names are built in scratch buffers outside the text store. This matters because
            // offerPersonalName keeps text, and a view into the store could move under it.
            normalisePersonalName(payloadView(child), scratch.name);
            offerPersonalName(p.ext, QStringView(scratch.name));
            nameFromPieces(child, scratch.pieces);
            offerPersonalName(p.ext, QStringView(scratch.pieces));
        } else if (c.kind == GEDKind::SVG && c.tag == GEDTag::SVG_P) {
            // The value is "column,row,tentative", for example "3, 5, True" gives column 3, row 5,
            // tentative. With fewer than three fields the ok flags stay false and the line is
            // rejected; fields after the third are ignored.
            const QList<QStringView> f = payloadView(child).split(u',');
            bool okC = false, okR = false, okT = false;
            const int col = f.size() >= 3 ? f[0].trimmed().toInt(&okC) : 0;
            const int row = f.size() >= 3 ? f[1].trimmed().toInt(&okR) : 0;
            const bool tent = f.size() >= 3 ? parseBool(f[2], okT) : false;
            if (!okC || !okR || !okT) raiseBadExtension(QStringLiteral("GEDIndiClass"), c.tag, payloadView(child));
            Place& place = places[static_cast<std::size_t>(p.ext)];
            place.col = col;
            place.row = row;
            ind.tentative = tent;
            // The largest column and row seen so far give the extent of the layout.
            if (col > maxCol) maxCol = static_cast<short>(col);
            if (row > maxRow) maxRow = static_cast<short>(row);
        } else if (c.kind == GEDKind::SVG && c.tag == GEDTag::SVG_LS) {
            QString& settings = extraOf(p.ext).localSettings;
            // Each further SVG_LS line is combined into the settings kept so far by sSetJoin.
            settings = sSetJoin(settings, payload(child), QStringLiteral(","));
        }
        break;
    }
    case GEDKind::Fam: {
        Fam& fam = fams[static_cast<std::size_t>(p.ext)];
        if (c.kind == GEDKind::Event && c.tag == GEDTag::MARR) {
            fam.marriage = child;
        } else if (c.kind == GEDKind::SVG && c.tag == GEDTag::SVG_F) {
            // The value is "moreChildren,liaison", each parsed by parseBool; for example "False,1"
            // gives false and true. Fewer than two fields are rejected.
            const QList<QStringView> f = payloadView(child).split(u',');
            bool okM = false, okL = false;
            const bool more = f.size() >= 2 ? parseBool(f[0], okM) : false;
            const bool liaison = f.size() >= 2 ? parseBool(f[1], okL) : false;
            if (!okM || !okL) raiseBadExtension(QStringLiteral("GEDFamClass"), c.tag, payloadView(child));
            fam.moreChildren = more;
            fam.liaison = liaison;
        } else if (c.kind == GEDKind::SVG && c.tag == GEDTag::SVG_LS) {
            fam.localSettings = sSetJoin(fam.localSettings, payload(child), QStringLiteral(","));
        }
        break;
    }
    case GEDKind::None:
        addRecord(child);
        return;
    }
    appendChild(parent, child);
}

// Files a top-level record and keeps the person and family counts. A new individual or family
// makes the link tables stale.
void GEDStore::addRecord(qint32 rec) {
    const Node& r = node(rec);
    if (r.kind == GEDKind::Fam) {
        ++countFamilies;
        links.current = false;
    } else if (r.kind == GEDKind::Indi) {
        ++countPersons;
        links.current = false;
    } else if (r.kind == GEDKind::Other && r.tag == GEDTag::HEAD) {
        head = rec;
        const qint32 sour = firstChildOf(rec, GEDKind::Other, GEDTag::SOUR);
        // When the header's SOUR line carries exactly this value, the file counts as written by
        // this system, and positions start out complete; finishLoad clears that flag if any
        // individual lacks a column or row.
        if (sour >= 0 && payloadView(sour) == u"Kvora") {
            exportedBySystem = true;
            positionsComplete = true;
        }
    }
    records.append(rec);
}

// Individuals and families keep an entry number in the identifier index; Other records are found
// through otherXrefRows. Any other kind gives an empty text.
QString GEDStore::xrefOf(qint32 n) const {
    const Node& nd = node(n);
    switch (nd.kind) {
    case GEDKind::Indi: return xrefText(indis[static_cast<std::size_t>(nd.ext)].xref);
    case GEDKind::Fam: return xrefText(fams[static_cast<std::size_t>(nd.ext)].xref);
    case GEDKind::Other: {
        const auto row = otherXrefRows.constFind(n);
        return row == otherXrefRows.constEnd() ? QString() : otherXrefs[*row];
    }
    default: return QString();
    }
}

// Entry -1 means no identifier was registered and gives an empty text.
QString GEDStore::xrefText(qint32 entry) const { return entry < 0 ? QString() : xrefs.keyAt(entry).toString(); }

bool GEDStore::registerXref(QStringView id, qint32 n) {
    // A negative entry means the index did not take the identifier; the record is then left
    // without one and false is returned.
    const qint32 entry = xrefs.add(id, n);
    if (entry < 0) return false;
    Node& nd = node(n);
    if (nd.kind == GEDKind::Indi) {
        indis[static_cast<std::size_t>(nd.ext)].xref = entry;
    } else if (nd.kind == GEDKind::Fam) {
        fams[static_cast<std::size_t>(nd.ext)].xref = entry;
    } else if (nd.kind == GEDKind::Other) {
        otherXrefRows.insert(n, static_cast<qint32>(otherXrefs.size()));
        otherXrefs.append(id.toString());
    } else {
        // Identifiers of other kinds are kept, but xrefOf does not return them.
        spareXrefs.append(id.toString());
    }
    return true;
}

namespace {
// The kind of record a line of the given tag points to (None for a tag that
// takes no pointer) and the tag that record must have (0 for any).
GEDKind pointedKind(short tag, short& wantedTag) {
    wantedTag = 0;
    switch (tag) {
    case GEDTag::FAMC:
    case GEDTag::FAMS: return GEDKind::Fam;
    case GEDTag::CHIL:
    case GEDTag::HUSB:
    case GEDTag::WIFE: return GEDKind::Indi;
    case GEDTag::NOTE:
    case GEDTag::OBJE: wantedTag = tag; return GEDKind::Other;
    default: return GEDKind::None;
    }
}
}  // namespace

qint32 GEDStore::resolve(QStringView pointer, GEDKind kind, short tag) {
    if (!isPointer(pointer)) return -1;
    // The pointer's first and last characters (the @ signs) are stripped before the look-up, so
    // "@I1@" is looked up as "I1".
    return judgeTarget(pointer, lookup(pointer.mid(1, pointer.size() - 2)), kind, tag);
}

// Accepts the found node only if both kind and tag fit. Otherwise it returns -1 and warns once per
// identifier, whether the identifier is undefined or names the wrong kind of record, since later
// lines repeat the same identifier.
qint32 GEDStore::judgeTarget(QStringView pointer, qint32 n, GEDKind kind, short tag) {
    if (n >= 0 && node(n).kind == kind && (tag == 0 || node(n).tag == tag)) return n;
    const QStringView id = pointer.mid(1, pointer.size() - 2);
    if (!reportedIds.contains(borrowed(id))) {
        reportedIds.insert(id.toString());
        if (n < 0)
            reportMsg(QStringLiteral("Undefined cross-reference ID: ") + pointer.toString(), true);
        else
            reportMsg(QStringLiteral("Cross-reference ID names a record of the wrong type: ") + pointer.toString(), true);
    }
    return -1;
}

qint32 GEDStore::resolveLine(qint32 line) {
    // ext memoises the result: -2 means not yet resolved, -1 means no target, and anything else is
    // the target's node number.
    if (node(line).ext != -2) return node(line).ext;
    short wanted = 0;
    const GEDKind kind = pointedKind(node(line).tag, wanted);
    // Lines of tags that take no pointer, or whose value is not a pointer, resolve to -1 and are
    // cached as such.
    const qint32 target = kind == GEDKind::None || !isPointerLine(line) ? -1 : resolve(payloadView(line), kind, wanted);
    node(line).ext = target;
    return target;
}

// A path is a comma-separated list of steps "Kind" or "Kind:TAG", each taking the first matching
// child of the node reached so far. For example, "Other:GEDC,Other:VERS" from the header reaches
// its version line. Kind names must match exactly, tag names in any case. An unknown tag, an
// unknown kind or a missing child gives -1; "Other:" with no tag matches any tag.
qint32 GEDStore::query(qint32 start, const QString& path) const {
    if (path.isEmpty()) return start;
    qint32 current = start;
    for (const QString& step : path.split(u',')) {
        const qsizetype colon = step.indexOf(u':');
        const QString kindName = colon < 0 ? step : step.left(colon);
        short tag = 0;
        if (colon >= 0 && colon + 1 < step.size()) {
            tag = GEDTagClass::instance().GetTag(step.mid(colon + 1).toUpper());
            if (tag == 0) return -1;
        }
        GEDKind kind = GEDKind::None;
        if (kindName == u"Other") kind = GEDKind::Other;
        else if (kindName == u"Event") kind = GEDKind::Event;
        else if (kindName == u"Indi") kind = GEDKind::Indi;
        else if (kindName == u"Fam") kind = GEDKind::Fam;
        else if (kindName == u"SVG") kind = GEDKind::SVG;
        if (kind == GEDKind::None) return -1;
        // Individuals and families carry no tag code, so a tag never matches them.
        if (tag != 0 && (kind == GEDKind::Indi || kind == GEDKind::Fam)) return -1;
        current = firstChildOf(current, kind, tag);
        if (current < 0) return -1;
    }
    return current;
}

// Collects the text of each NOTE child, in order, following pointer notes through resolveLine to
// the record they name. A chain that ends at no target, or on a line with no text, adds no piece.
QStringList GEDStore::notePiecesOf(qint32 n) {
    QStringList pieces;
    for (qint32 c = node(n).firstChild; c >= 0; c = node(c).next) {
        if (node(c).kind != GEDKind::Other || node(c).tag != GEDTag::NOTE) continue;
        qint32 line = c;
        QList<qint32> followed;
        while (line >= 0 && isPointerLine(line)) {
            const qint32 target = resolveLine(line);
            // A chain that comes back to a record it passed ends there.
            if (target >= 0 && followed.contains(target)) line = -1;
            else line = target;
            followed.append(target);
        }
        if (line < 0 || payLength(line) == 0) continue;
        pieces.append(payloadView(line).toString());
    }
    // The line feeds the notes end in carry nothing: those of the last are
    // dropped, and so is a last note of nothing else.
    while (!pieces.isEmpty()) {
        QString& last = pieces.last();
        while (last.endsWith(u'\n')) last.chop(1);
        if (!last.isEmpty()) break;
        pieces.removeLast();
    }
    return pieces;
}

// The pieces are joined by a blank line.
QString GEDStore::notesOf(qint32 n) { return notePiecesOf(n).join(QStringLiteral("\n\n")); }

QString GEDStore::version() {
    // The result is cached once it is non-empty. Without a header, or without a VERS line under
    // GEDC, the text stays empty and the query is repeated on each call.
    if (versionText.isEmpty() && head >= 0) {
        const qint32 vers = query(head, QStringLiteral("Other:GEDC,Other:VERS"));
        if (vers >= 0) versionText = payload(vers).toUpper();
    }
    return versionText;
}

void GEDStore::reportMsg(const QString& msg, bool warning) const {
    // Without a control object, messages are dropped.
    if (control) control->ReportMsg(msg, warning);
}

void GEDStore::reportUnsafeNotes(qint32 n) {
    // Only the first call warns; it names the record whose notes were being read.
    if (unsafeNotesReported) return;
    unsafeNotesReported = true;
    reportMsg(QStringLiteral("Warning, notes in this GEDCOM file hold mark-up that notes do not need, such as scripts, "
                             "styles, event handlers or links that are no web or mail addresses; it is shown as text "
                             "or left out (first in the notes of @") +
                  xrefOf(n) + QStringLiteral("@)"),
              true);
}

bool GEDStore::isEventTag(short tag) { return bIsEventTag(tag); }

bool GEDStore::isYesOnlyEventTag(short tag) {
    // Events whose GEDCOM line value is only "Y" or nothing (the first 32 of the
    // event table); the others carry a descriptor as their value.
    static const auto table = [] {
        std::vector<bool> yes(GEDTag::Count, false);
        const char* const names[] = {"BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM",
                                     "BASM", "BLES", "CHRA", "CONF", "FCOM", "ORDN", "NATU", "EMIG",
                                     "IMMI", "PROB", "WILL", "GRAD", "RETI", "ANUL", "CENS", "DIV",
                                     "DIVF", "ENGA", "MARB", "MARC", "MARR", "MARL", "MARS", "RESI"};
        // Each name is turned into its tag code, and the table is built once, on the first call.
        for (const char* name : names) yes[static_cast<std::size_t>(GEDTagClass::instance().GetTag(QString::fromLatin1(name)))] = true;
        return yes;
    }();
    // Tags outside the table's range are never yes-only.
    return tag > 0 && tag < GEDTag::Count && table[static_cast<std::size_t>(tag)];
}

QString GEDStore::normalisePersonalName(QString s) {
    std::u16string out;
    normalisePersonalName(s, out);
    return QString::fromStdU16String(out);
}

void GEDStore::normalisePersonalName(QStringView s, std::u16string& out) {
    // Tabs count as blanks; runs of blanks are one blank; the pieces between
    // "/" signs, trimmed, are joined by single blanks, every second piece (the
    // surname) between "/" signs.
    out.clear();
    bool inside = false;
    // tokenize keeps empty parts, which is what makes `inside` alternate with each "/". For
    // "/Smith/" the parts are "", "Smith" and "", so "Smith" is seen as inside and written as
    // "/Smith/". "John  /Smith/ Jr" gives "John /Smith/ Jr".
    for (QStringView piece : s.tokenize(u'/')) {
        qsizetype b = 0, e = piece.size();
        const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
        while (b < e && blank(piece[b])) ++b;
        while (e > b && blank(piece[e - 1])) --e;
        // A piece that is empty after trimming adds nothing, but it still flips `inside`.
        if (b < e) {
            if (!out.empty()) out += u' ';
            if (inside) out += u'/';
            bool lastBlank = false;
            for (qsizetype i = b; i < e; ++i) {
                if (blank(piece[i])) {
                    if (!lastBlank) out += u' ';
                    lastBlank = true;
                } else {
                    out += piece[i].unicode();
                    lastBlank = false;
                }
            }
            if (inside) out += u'/';
        }
        inside = !inside;
    }
}

QString GEDStore::nameFromPieces(qint32 nameLine) const {
    std::u16string out;
    nameFromPieces(nameLine, out);
    return QString::fromStdU16String(out);
}

// Builds a name from the NAME line's piece lines in a fixed order: prefix, given name, nickname,
// surname prefix, surname and suffix. The nickname goes in double quotes and the surname between
// slashes. For example, NPFX "Dr", GIVN "Ann" and SURN "Lee" give "Dr Ann /Lee/". A later line of
// the same piece replaces an earlier one.
void GEDStore::nameFromPieces(qint32 nameLine, std::u16string& out) const {
    enum { Npfx, Givn, Nick, Spfx, Surn, Nsfx, Pieces };
    QStringView piece[Pieces];
    for (qint32 c = node(nameLine).firstChild; c >= 0; c = node(c).next) {
        if (node(c).kind != GEDKind::Other) continue;
        switch (node(c).tag) {
        case GEDTag::NPFX: piece[Npfx] = payloadView(c); break;
        case GEDTag::GIVN: piece[Givn] = payloadView(c); break;
        case GEDTag::NICK: piece[Nick] = payloadView(c); break;
        case GEDTag::SPFX: piece[Spfx] = payloadView(c); break;
        case GEDTag::SURN: piece[Surn] = payloadView(c); break;
        case GEDTag::NSFX: piece[Nsfx] = payloadView(c); break;
        default: break;
        }
    }
    // The pieces are read as views into the store, but out is a separate buffer, so nothing moves
    // under them.
    out.clear();
    for (int i = 0; i < Pieces; ++i) {
        if (piece[i].isEmpty()) continue;
        if (!out.empty()) out += u' ';
        const char16_t mark = i == Nick ? u'"' : i == Surn ? u'/' : u'\0';
        if (mark) out += mark;
        out.append(piece[i].utf16(), static_cast<std::size_t>(piece[i].size()));
        if (mark) out += mark;
    }
}

// Offers a personal name for an individual's row. The first non-empty offer also sets the display
// name, without its slashes: "Ann /Lee/" gives "Ann Lee". Every offer is added to the
// "|"-separated personalNames list unless it is already there.
void GEDStore::offerPersonalName(qint32 row, QStringView name) {
    if (name.isEmpty()) return;
    // `name` is held by the caller, never by the text store; what is built
    // from the store's own texts goes through a buffer before it is kept,
    // since keeping a text may move the store.
    std::u16string& joined = scratch.joined;
    if (indis[static_cast<std::size_t>(row)].name.length == 0) {
        joined.clear();
        for (QChar c : name)
            if (c != u'/') joined += c.unicode();
        indis[static_cast<std::size_t>(row)].name = keepText(QStringView(joined));
    }
    const QStringView names = textView(indis[static_cast<std::size_t>(row)].personalNames);
    // A name that is itself a "|" list is merged with sSetUnion; when the result is unchanged, no
    // new text is kept.
    if (name.contains(u'|')) {
        const QString updated = sSetUnion(names.toString(), name.toString(), QStringLiteral("|"));
        if (updated == names) return;
        indis[static_cast<std::size_t>(row)].personalNames = keepText(updated);
        return;
    }
    if (names.isEmpty()) {
        indis[static_cast<std::size_t>(row)].personalNames = keepText(name);
        return;
    }
    // One name: added unless it is already one of the names.
    for (QStringView known : names.tokenize(u'|'))
        if (known == name) return;
    joined.assign(names.utf16(), static_cast<std::size_t>(names.size()));
    joined += u'|';
    joined.append(name.utf16(), static_cast<std::size_t>(name.size()));
    indis[static_cast<std::size_t>(row)].personalNames = keepText(QStringView(joined));
}

// ---------------------------------------------------------------------------
// The records' own algorithms

QString GEDStore::sortKeyOfEvent(qint32 ev) {
    if (ev < 0) return QStringLiteral("??");
    const qint32 date = events[static_cast<std::size_t>(node(ev).ext)].date;
    return sDateSortKey(date < 0 ? QString() : payload(date));
}

void GEDStore::computeEventRanks() {
    // Dates repeat: each distinct date text gets its key computed once. The
    // keys are then put in order once, so that the sorts of the load compare
    // whole numbers: equal keys get the same rank, and ranks follow the
    // keys' own order.
    GEDBigVector<QString> keys;
    keys.reserve(dateTexts.size() + 1);
    keys.push_back(QStringLiteral("??"));
    GEDBigVector<qint32> keyOfText(dateTexts.size(), -1);
    eventRanks.assign(events.size(), 0);
    for (std::size_t row = 0; row < events.size(); ++row) {
        const qint32 date = events[row].date;
        if (date < 0) continue;
        // A DATE line with ext of 0 or more shares its text through row ext of dateTexts, so equal
        // dates compute their key once. Other date lines get a key of their own.
        const qint32 text = node(date).tag == GEDTag::DATE ? node(date).ext : -2;
        if (text < 0) {
            eventRanks[row] = static_cast<qint32>(keys.size());
            keys.push_back(sDateSortKey(payload(date)));
            continue;
        }
        qint32& key = keyOfText[static_cast<std::size_t>(text)];
        if (key < 0) {
            key = static_cast<qint32>(keys.size());
            keys.push_back(sDateSortKey(dateTexts[static_cast<std::size_t>(text)]));
        }
        eventRanks[row] = key;
    }
    // The keys are put in order by their first eight units, packed so that
    // whole numbers compare as the texts do, and by the whole texts only
    // where those are the same: a sort that reads the keys' own memory for
    // every comparison costs a cache miss each on a large file.
    struct Sortable {
        // Holds the first eight UTF-16 units, four to a word with the first unit in the highest
        // bits. For example, "1850" fills head[0] with '1','8','5','0' and leaves head[1] at zero.
        // A shorter key's missing units stay zero and so sort before longer keys that share its
        // start.
        quint64 head[2];
        qint32 key;
    };
    GEDBigVector<Sortable> order(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        Sortable& s = order[k];
        s.head[0] = s.head[1] = 0;
        s.key = static_cast<qint32>(k);
        const QString& key = keys[k];
        for (qsizetype i = 0; i < std::min<qsizetype>(key.size(), 8); ++i)
            s.head[i / 4] |= quint64(key[i].unicode()) << (16 * (3 - i % 4));
    }
    std::sort(order.begin(), order.end(), [&keys](const Sortable& a, const Sortable& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        return keys[static_cast<std::size_t>(a.key)] < keys[static_cast<std::size_t>(b.key)];
    });
    std::vector<qint32> rankOfKey(keys.size());
    rankKeys.clear();
    for (const Sortable& sorted : order) {
        const qint32 k = sorted.key;
        // Equal keys meet in a run after the sort, so each distinct key is pushed once; rankKeys
        // ends sorted and without duplicates.
        if (rankKeys.empty() || rankKeys.back() != keys[static_cast<std::size_t>(k)])
            rankKeys.push_back(keys[static_cast<std::size_t>(k)]);
        // Odd ranks for the keys met here; the even ones between them are
        // left for a key met later (see rankOfKey).
        rankOfKey[static_cast<std::size_t>(k)] = static_cast<qint32>(2 * rankKeys.size() - 1);
    }
    // Until now eventRanks held key numbers; here each becomes the rank of its key.
    for (qint32& rank : eventRanks) rank = rankOfKey[static_cast<std::size_t>(rank)];
    unknownRank = rankOfKey[0];
}

// A key already ranked gets its odd rank 2·index+1; any other key gets the even rank just below
// the next larger one. For example, with rankKeys ["1800","1900"], "1800" ranks 1, "1900" ranks 3
// and "1850" ranks 2, so it sorts between them.
qint32 GEDStore::rankOf(const QString& key) const {
    const auto at = std::lower_bound(rankKeys.begin(), rankKeys.end(), key);
    const auto index = static_cast<qint32>(at - rankKeys.begin());
    return at != rankKeys.end() && *at == key ? 2 * index + 1 : 2 * index;
}

qint32 GEDStore::rankOfEvent(qint32 ev) {
    if (ev < 0) return unknownRank;
    const auto row = static_cast<std::size_t>(node(ev).ext);
    // An event made after computeEventRanks has no row in eventRanks and is ranked from its key.
    return row < eventRanks.size() ? eventRanks[row] : rankOf(sortKeyOfEvent(ev));
}

void GEDStore::correctPayload(qint32 ev) {
    // Only a yes-only event whose value is longer than one unit is changed: "Y" stays, while a
    // value such as "in hospital" moves to a new NOTE line under the event, and the event's own
    // value becomes empty.
    if (payLength(ev) <= 1 || !isYesOnlyEventTag(node(ev).tag)) return;
    const qint32 note = newNode(GEDKind::Other, GEDTag::NOTE, payloadView(ev));
    setPayload(ev, QStringView());
    addData(ev, note);
}

// Sorts the lines at the given positions of a child list by their keys, in
// ascending order; lines of equal keys keep their order. Lines at other
// positions stay where they are. When given, `carried` (one entry per
// position) is put in the same order.
template <class List, class Key>
void GEDStore::sortAtPositions(List& kids, const std::vector<qsizetype>& positions, const std::vector<Key>& keys,
                               std::vector<qint32>* carried) {
    GEDBigVector<qsizetype>& order = scratch.order;
    order.resize(positions.size());
    if constexpr (std::is_same_v<Key, qint32>) {
        // Whole-number keys (ranks) are sorted with their positions in one
        // number each: the sort then reads no memory of its own beside it.
        GEDBigVector<quint64>& packed = scratch.packed;
        packed.resize(positions.size());
        bool sorted = true;
        for (std::size_t i = 0; i < packed.size(); ++i) {
            // Flipping the sign bit maps signed ranks to an unsigned order (-1 becomes 0x7FFFFFFF,
            // 0 becomes 0x80000000). The position in the low half breaks ties, which makes this
            // sort stable.
            packed[i] = (quint64(quint32(keys[i]) ^ 0x80000000u) << 32) | quint64(i);
            sorted = sorted && (i == 0 || packed[i - 1] < packed[i]);
        }
        // Already in order: the list and `carried` are left untouched.
        if (sorted) return;
        std::sort(packed.begin(), packed.end());
        for (std::size_t i = 0; i < packed.size(); ++i) order[i] = static_cast<qsizetype>(packed[i] & 0xFFFFFFFFu);
    } else {
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<qsizetype>(i);
        // Equal keys keep their order by position, so that the sort is stable
        // without the buffer a stable sort would ask the heap for each time.
        const auto before = [&keys](qsizetype a, qsizetype b) {
            const Key& keyA = keys[static_cast<std::size_t>(a)];
            const Key& keyB = keys[static_cast<std::size_t>(b)];
            return keyA < keyB || (!(keyB < keyA) && a < b);
        };
        if (std::is_sorted(order.begin(), order.end(), before)) return;
        std::sort(order.begin(), order.end(), before);
    }
    std::vector<qint32>& lines = scratch.lines;
    lines.resize(positions.size());
    // The lines are gathered first because the scatter that follows overwrites the very slots it
    // reads.
    for (std::size_t i = 0; i < positions.size(); ++i) lines[i] = kids[positions[i]];
    for (std::size_t i = 0; i < positions.size(); ++i) kids[positions[i]] = lines[static_cast<std::size_t>(order[i])];
    if (!carried) return;
    // `carried` must hold one entry per position. It is reordered with the same permutation.
    lines.assign(carried->begin(), carried->end());
    for (std::size_t i = 0; i < positions.size(); ++i) (*carried)[i] = lines[static_cast<std::size_t>(order[i])];
}

// The child lines of a record in a reused list.
std::vector<qint32>& GEDStore::childrenInScratch(qint32 rec) {
    // The list is shared scratch, so the next call overwrites it; callers finish with it first.
    std::vector<qint32>& kids = scratch.kids;
    kids.clear();
    for (qint32 c = node(rec).firstChild; c >= 0; c = node(c).next) kids.push_back(c);
    return kids;
}

// Sorts the child lines of a record that `take` accepts (it adds the key of
// each to `keys`), leaving the others where they are.
template <class Key, class Take>
void GEDStore::sortLinesBy(qint32 rec, std::vector<Key>& keys, Take take) {
    // take is called once per child, in order, and pushes exactly one key for each line it
    // accepts, so keys line up with positions.
    std::vector<qint32>& kids = childrenInScratch(rec);
    std::vector<qsizetype>& positions = scratch.positions;
    positions.clear();
    keys.clear();
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (take(kids[i])) positions.push_back(static_cast<qsizetype>(i));
    // With fewer than two lines there is nothing to sort, and the chain stays as it was.
    if (positions.size() < 2) return;
    sortAtPositions(kids, positions, keys);
    relink(rec, kids.data(), static_cast<qsizetype>(kids.size()));
}

template <class Key, class KeyOf>
void GEDStore::sortEventsBy(qint32 rec, std::vector<Key>& keys, KeyOf keyOf) {
    sortLinesBy(rec, keys, [&](qint32 line) {
        if (node(line).kind != GEDKind::Event) return false;
        // Yes-only event values are moved into notes here, before the event is keyed.
        correctPayload(line);
        keys.push_back(keyOf(line));
        return true;
    });
}

template <class Key, class KeyOf>
void GEDStore::sortChildrenBy(qint32 fam, std::vector<Key>& keys, KeyOf keyOf) {
    sortLinesBy(fam, keys, [&](qint32 line) {
        if (node(line).kind != GEDKind::Other || node(line).tag != GEDTag::CHIL) return false;
        const qint32 child = resolveLine(line);
        // A CHIL line that names no individual is keyed like a missing birth, with the rank or key
        // used for no event.
        keys.push_back(keyOf(child < 0 ? -1 : indis[static_cast<std::size_t>(node(child).ext)].birth));
        return true;
    });
}

// eventRanks is non-empty only between computeEventRanks and the end of finishLoad.
void GEDStore::sortEvents(qint32 rec) {
    // While the load finishes, by the events' ranks; afterwards by their keys.
    if (!eventRanks.empty())
        sortEventsBy(rec, scratch.ranks, [this](qint32 ev) { return rankOfEvent(ev); });
    else
        sortEventsBy(rec, scratch.keys, [this](qint32 ev) { return sortKeyOfEvent(ev); });
}

void GEDStore::sortChildren(qint32 fam) {
    if (!eventRanks.empty())
        sortChildrenBy(fam, scratch.ranks, [this](qint32 ev) { return rankOfEvent(ev); });
    else
        sortChildrenBy(fam, scratch.keys, [this](qint32 ev) { return sortKeyOfEvent(ev); });
}

// Picks the individual's parent family from its FAMC lines: the first line of each pedigree that
// resolves, preferring birth over adopted over foster. A line without PEDI counts as birth, and
// other PEDI values are ignored.
void GEDStore::checkFAMC(qint32 indi) {
    enum { Natural, Adopted, Foster, Kinds };
    qint32 chosen[Kinds] = {-1, -1, -1};
    for (qint32 c = node(indi).firstChild; c >= 0; c = node(c).next) {
        if (node(c).kind != GEDKind::Other || node(c).tag != GEDTag::FAMC) continue;
        const qint32 pedi = firstChildOf(c, GEDKind::Other, GEDTag::PEDI);
        int kind = Kinds;
        const QStringView p = pedi < 0 ? QStringView() : payloadView(pedi);
        if (pedi < 0 || p.compare(u"birth", Qt::CaseInsensitive) == 0) kind = Natural;
        else if (p.compare(u"adopted", Qt::CaseInsensitive) == 0) kind = Adopted;
        else if (p.compare(u"foster", Qt::CaseInsensitive) == 0) kind = Foster;
        // A kind whose earlier line failed to resolve is still -1, so a later line of that kind is
        // tried.
        if (kind == Kinds || chosen[kind] >= 0) continue;
        chosen[kind] = resolveLine(c);
    }
    Indi& ind = indis[static_cast<std::size_t>(node(indi).ext)];
    for (int kind = Natural; kind < Kinds; ++kind) {
        if (chosen[kind] < 0) continue;
        // famc holds a node number; a change to it makes the link tables stale.
        if (ind.famc != chosen[kind]) links.current = false;
        ind.famc = chosen[kind];
        if (kind != Natural) {
            ind.adopted = true;
            // The family counts an adopted or foster child among its children,
            // once, unless it lists the child already.
            const QString pointer = u'@' + xrefText(ind.xref) + u'@';
            bool listed = false;
            for (qint32 c = node(ind.famc).firstChild; c >= 0 && !listed; c = node(c).next)
                listed = node(c).tag == GEDTag::CHIL && payloadView(c) == pointer;
            // The new CHIL line is appended to the family through addData.
            if (!listed) addData(ind.famc, newNode(GEDKind::Other, GEDTag::CHIL, pointer));
        }
        // Only the preferred kind that resolved is applied.
        return;
    }
}

// The first line of the tag that resolves gives the partner; -1 when none does.
qint32 GEDStore::partner(qint32 fam, short tag) {
    for (qint32 c = node(fam).firstChild; c >= 0; c = node(c).next) {
        if (node(c).kind != GEDKind::Other || node(c).tag != tag) continue;
        const qint32 person = resolveLine(c);
        if (person >= 0) return person;
    }
    return -1;
}

QList<qint32> GEDStore::pointedRecords(qint32 rec, short tag, GEDKind kind) {
    QList<qint32> out;
    for (qint32 c = node(rec).firstChild; c >= 0; c = node(c).next) {
        if (node(c).kind != GEDKind::Other || node(c).tag != tag) continue;
        const qint32 target = resolveLine(c);
        if (target >= 0 && node(target).kind == kind) out.append(target);
    }
    return out;
}

qint32 GEDStore::createPerson(const QString& sex) {
    // For example, with 10 individuals counted and "Missing11" already used, the new identifier is
    // "Missing12".
    qint32 number = countPersons + 1;
    QString id = QStringLiteral("Missing%1").arg(number);
    // The file may use such identifiers itself, for a record or in a pointer
    // to none: take the next free number.
    while (xrefs.contains(id) || reportedIds.contains(id)) id = QStringLiteral("Missing%1").arg(++number);
    const qint32 n = newNode(GEDKind::Indi, GEDTag::INDI, QStringView());
    Indi& ind = indis[static_cast<std::size_t>(node(n).ext)];
    ind.sex = sex;
    ind.name = keepText(kUnknownPerson);
    registerXref(id, n);
    // addRecord counts the person and appends it to records, which is how finishLoad finds the
    // placeholders made for a family.
    addRecord(n);
    return n;
}

// Gives a family a placeholder husband (sex "m") and/or wife (sex "f") for each partner it lacks.
// Pointer lines are added both ways: HUSB/WIFE in the family and FAMS in the person.
void GEDStore::checkParents(qint32 fam) {
    const qint32 husb = partner(fam, GEDTag::HUSB);
    const qint32 wife = partner(fam, GEDTag::WIFE);
    const auto addPlaceholder = [&](short tag, const QString& sex) {
        const qint32 person = createPerson(sex);
        addData(fam, newNode(GEDKind::Other, tag, QString(u'@' + xrefOf(person) + u'@')));
        addData(person, newNode(GEDKind::Other, GEDTag::FAMS, QString(u'@' + xrefOf(fam) + u'@')));
    };
    if (husb < 0) addPlaceholder(GEDTag::HUSB, QStringLiteral("m"));
    if (wife < 0) addPlaceholder(GEDTag::WIFE, QStringLiteral("f"));
}

QString GEDStore::relatedSpouses(qint32 indi) {
    Indi& self = indis[static_cast<std::size_t>(node(indi).ext)];
    // "-" marks a value not yet computed.
    if (self.relatedSpouses != u"-") return self.relatedSpouses;
    QList<qint32> group{indi};
    QSet<qint32> members{indi};
    // Widens the group one pass at a time: every partner in every family that a member is a spouse
    // in joins it once. For example, if A married B and B later married C, the group is A, B and
    // C, in the order found.
    for (qsizetype done = 0; done < group.size();) {
        const qsizetype passEnd = group.size();
        for (; done < passEnd; ++done) {
            for (qint32 fam : pointedRecords(group[done], GEDTag::FAMS, GEDKind::Fam)) {
                for (short tag : {GEDTag::HUSB, GEDTag::WIFE}) {
                    const qint32 p = partner(fam, tag);
                    if (p >= 0 && !members.contains(p)) {
                        members.insert(p);
                        group.append(p);
                    }
                }
            }
        }
    }
    QStringList ids;
    for (qint32 p : group) ids.append(xrefOf(p));
    const QString list = ids.join(u',');
    // Every member gets the same list, the individual itself included, so later calls for any of
    // them return the cached list.
    for (qint32 p : group) indis[static_cast<std::size_t>(node(p).ext)].relatedSpouses = list;
    return list;
}

void GEDStore::checkPointers() {
    // What resolveLine does for every line, with the pointers looked up in
    // batches in line order: the identifier index then fetches the memory
    // of many look-ups at once.
    constexpr qsizetype kBatch = 64;
    qint32 lines[kBatch];
    QStringView ids[kBatch];
    qint32 found[kBatch];
    qsizetype count = 0;
    const auto settle = [&] {
        xrefs.findMany(ids, found, count);
        for (qsizetype i = 0; i < count; ++i) {
            short wanted = 0;
            const GEDKind kind = pointedKind(node(lines[i]).tag, wanted);
            node(lines[i]).ext = judgeTarget(payloadView(lines[i]), found[i], kind, wanted);
        }
        count = 0;
    };
    // Node 0, the document, is skipped. Lines already resolved are skipped, and so are lines too
    // short to hold a pointer, which keep -2 for resolveLine.
    for (qint32 n = 1; n < static_cast<qint32>(nodes.size()); ++n) {
        Node& nd = nodes[static_cast<std::size_t>(n)];
        if (nd.kind != GEDKind::Other || nd.payLen < 2 || nd.ext != -2) continue;  // a long one counts too
        short wanted = 0;
        const GEDKind kind = pointedKind(nd.tag, wanted);
        const QStringView payload = payloadView(n);
        if (kind == GEDKind::None || !isPointerLine(n)) {
            // Lines that take no pointer, or whose value is not one, are settled at once as -1.
            nd.ext = -1;
            continue;
        }
        lines[count] = n;
        // As in resolve, the @ signs are stripped, keeping a view into the store.
        ids[count] = payload.mid(1, payload.size() - 2);
        if (++count == kBatch) settle();
    }
    // Settles the last partial batch; with none left, it does nothing.
    settle();
}

namespace {
// Starts empty link tables for the given numbers of individuals and families.
void resetLinks(GEDStore::Links& links, std::size_t indis, std::size_t fams) {
    // Lays the tables out by side-table row, not by node number. Each individual's spouse families
    // are the slice [famsBegin, famsEnd) of fams, and each family's children the slice
    // [childBegin, childEnd) of children. -1 marks a missing parent family or partner.
    links = GEDStore::Links();
    links.indiOrder.reserve(indis);
    links.famOrder.reserve(fams);
    links.famc.assign(indis, -1);
    links.famsBegin.assign(indis, 0);
    links.famsEnd.assign(indis, 0);
    links.fams.reserve(indis);
    links.husb.assign(fams, -1);
    links.wife.assign(fams, -1);
    links.childBegin.assign(fams, 0);
    links.childEnd.assign(fams, 0);
    links.children.reserve(indis);
}
}  // namespace

// Fills one individual's row of the link tables. Its FAMS rows are appended to the shared list, so
// individuals must be linked one after another for each slice to stay contiguous.
void GEDStore::linkIndi(qint32 indi) {
    const auto ext = static_cast<std::size_t>(node(indi).ext);
    const qint32 famc = indis[ext].famc;
    links.famc[ext] = famc >= 0 ? node(famc).ext : -1;
    links.famsBegin[ext] = static_cast<qint32>(links.fams.size());
    for (qint32 c = node(indi).firstChild; c >= 0; c = node(c).next) {
        const Node& line = node(c);
        if (line.kind != GEDKind::Other || line.tag != GEDTag::FAMS) continue;
        const qint32 fam = resolveLine(c);
        // Only FAMS lines that resolve are listed, as family rows.
        if (fam >= 0) links.fams.push_back(node(fam).ext);
    }
    links.famsEnd[ext] = static_cast<qint32>(links.fams.size());
}

// Fills one family's row of the link tables in the same way: its children's rows are appended as
// one contiguous slice.
void GEDStore::linkFam(qint32 fam) {
    const auto ext = static_cast<std::size_t>(node(fam).ext);
    links.childBegin[ext] = static_cast<qint32>(links.children.size());
    bool husb = false, wife = false;
    for (qint32 c = node(fam).firstChild; c >= 0; c = node(c).next) {
        const Node& line = node(c);
        if (line.kind != GEDKind::Other) continue;
        // The first HUSB (WIFE) line that names an individual is the partner.
        const bool isHusb = line.tag == GEDTag::HUSB && !husb;
        const bool isWife = line.tag == GEDTag::WIFE && !wife;
        if (!isHusb && !isWife && line.tag != GEDTag::CHIL) continue;
        const qint32 target = resolveLine(c);
        // An unresolved HUSB or WIFE line leaves the flag unset, so a later line of that tag can
        // still supply the partner.
        if (target < 0) continue;
        const qint32 person = node(target).ext;
        if (isHusb) links.husb[ext] = person;
        else if (isWife) links.wife[ext] = person;
        else links.children.push_back(person);
        husb = husb || isHusb;
        wife = wife || isWife;
    }
    links.childEnd[ext] = static_cast<qint32>(links.children.size());
}

void GEDStore::linkAll() {
    // Rebuilds every table from scratch in the order of the records, for use after edits have made
    // them stale.
    resetLinks(links, indis.size(), fams.size());
    for (qint32 rec : records) {
        if (node(rec).kind == GEDKind::Indi) {
            linkIndi(rec);
            links.indiOrder.push_back(node(rec).ext);
        } else if (node(rec).kind == GEDKind::Fam) {
            linkFam(rec);
            links.famOrder.push_back(node(rec).ext);
        }
    }
    links.current = true;
}

void GEDStore::finishLoad() {
    // An empty document has nothing to finish.
    if (records.isEmpty()) return;
    // Ranks come first, since the sorts below use them; pointers are then resolved in batches
    // before checkParents and the link passes read them.
    computeEventRanks();
    checkPointers();

    // Families get placeholder partners only now that every individual of
    // the file is known; each placeholder is filed just before its family.
    const QList<qint32> filed = records;
    QList<qint32> ordered;
    ordered.reserve(filed.size());
    for (qint32 rec : filed) {
        if (node(rec).kind == GEDKind::Fam) {
            const qsizetype before = records.size();
            checkParents(rec);
            for (qsizetype i = before; i < records.size(); ++i) ordered.append(records[i]);
        }
        ordered.append(rec);
    }
    records = ordered;

    // Each kind's side-table rows come out in the records' new order.
    const auto sortRecords = [this](GEDKind kind, std::vector<qint32>& rows, const auto& finishOne) {
        std::vector<qsizetype> slots;
        std::vector<qint32> keys;
        slots.reserve(static_cast<std::size_t>(records.size()));
        keys.reserve(static_cast<std::size_t>(records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (node(records[i]).kind != kind) continue;
            slots.push_back(i);
            rows.push_back(node(records[i]).ext);
            keys.push_back(finishOne(records[i]));
        }
        sortAtPositions(records, slots, keys, &rows);
    };
    // The link tables are read here, one record at a time while its lines
    // are at hand; nothing after a record's turn changes its links.
    resetLinks(links, indis.size(), fams.size());
    // Individuals go before families, so the CHIL lines that checkFAMC adds are in place when
    // linkFam reads each family.
    sortRecords(GEDKind::Indi, links.indiOrder, [this](qint32 rec) {
        checkFAMC(rec);
        const Indi& ind = indis[static_cast<std::size_t>(node(rec).ext)];
        const Place& place = places[static_cast<std::size_t>(node(rec).ext)];
        // A column or row of 0 counts as unplaced.
        if (place.col == 0 || place.row == 0) positionsComplete = false;
        // The key is the birth's rank, taken from the birth node, which sortEvents does not
        // change.
        const qint32 key = rankOfEvent(ind.birth);
        sortEvents(rec);
        linkIndi(rec);
        return key;
    });
    sortRecords(GEDKind::Fam, links.famOrder, [this](qint32 rec) {
        const qint32 key = rankOfEvent(fams[static_cast<std::size_t>(node(rec).ext)].marriage);
        sortEvents(rec);
        sortChildren(rec);
        linkFam(rec);
        return key;
    });
    // Edits made along the way (placeholder and added CHIL lines) cleared the flag, but they all
    // came before the rows that read them, so the tables are current.
    links.current = true;
    // Freeing the ranks makes later sorts fall back to text keys.
    eventRanks = GEDBigVector<qint32>();
    rankKeys = GEDBigVector<QString>();
}
