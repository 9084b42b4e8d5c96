/*
 * Builds the short texts that name a family and its members to the user. summary joins the family
 * key, the other parent's label, the marriage date, and the children's count and list, drawing on
 * the other helpers here. marriageDate reads the family notes as HTML and takes the date of the
 * first span or div whose data-evtype begins with "Marriage". Persons are labelled by their
 * caption on one line, with the key in brackets.
 */
#include "FamilyDescription.h"

#include <QStringList>

#include "SVGBox.h"
#include "SVGFamily.h"
#include "foundation/AppError.h"
#include "foundation/HTMLParseClass.h"
#include "foundation/TextHelpers.h"

QString FamilyDescription::personLabel(const SVGBox& person) {
    // Backslashes become blanks before simplified, so a caption "Ann\Hall" reads "Ann Hall".
    const QString caption = person.GetText().replace(u'\\', u' ').simplified();
    return caption.isEmpty() ? person.GetKey() : caption + QStringLiteral(" (") + person.GetKey() + u')';
}

QString FamilyDescription::marriageDate(const SVGFamily& family) {
    const QStringList notes = family.GetNotes();
    if (notes.isEmpty()) return QString();
    int entries = 0;
    QList<QString> tags;
    QList<int> starts, lengths;
    QList<StringDict> attributes;
    // The whole tags before the first that cannot be read still count, also
    // when a later tag repeats an attribute.
    try {
        // The notes are joined with blanks and parsed into parallel lists of tags, lengths and
        // attributes. An AppError is caught so that the entries read before it are still searched.
        HTMLParseClass().bParseHTML(notes.join(u' '), entries, tags, starts, lengths, attributes);
    } catch (const AppError&) {
    }
    const QString evtype = QStringLiteral("data-evtype"), start = QStringLiteral("data-start");
    // The loop begins at index 1 and stays inside all three lists; entries of zero length are
    // passed over.
    for (qsizetype i = 1; i < tags.size() && i < attributes.size() && i < lengths.size(); ++i) {
        if (lengths[i] == 0 || (tags[i] != u"span" && tags[i] != u"div")) continue;
        const StringDict& a = attributes[i];
        // The event type is matched as a case-insensitive prefix, so "marriage" matches as well.
        if (!a.contains(evtype) || !a.value(evtype).startsWith(u"Marriage", Qt::CaseInsensitive)) continue;
        QString date = a.value(start).trimmed();
        // Each brace is stripped on its own: "{ABT 1850}" gives "ABT 1850", and a lone "{" is
        // dropped too.
        if (date.startsWith(u'{')) date.remove(0, 1);
        if (date.endsWith(u'}')) date.chop(1);
        date = sUnescapeXML(date).simplified();
        // With kMaxDateLength of 60, a longer date keeps 57 UTF-16 units plus "...". When unit 57
        // is a high surrogate, only 56 are kept, so a surrogate pair is never split.
        if (date.size() > kMaxDateLength) {
            qsizetype cut = kMaxDateLength - 3;
            if (date[cut - 1].isHighSurrogate()) --cut;
            date = date.left(cut) + QStringLiteral("...");
        }
        // The first matching element decides, even when its date is empty.
        return date;
    }
    return QString();
}

QString FamilyDescription::personList(const QList<SVGBoxPtr>& persons, int iMost) {
    QStringList labels;
    for (const SVGBoxPtr& p : persons)
        if (p) labels << personLabel(*p);
    const qsizetype n = labels.size();
    // Five labels with iMost 2 give "A, B and 3 more"; an iMost of 0 or less lists everyone.
    if (iMost > 0 && n > iMost) {
        labels = labels.mid(0, iMost);
        return labels.join(QStringLiteral(", ")) + QStringLiteral(" and ") + QString::number(n - iMost) +
               QStringLiteral(" more");
    }
    // No labels give "" and one gives its label alone; from two on, the last is joined with "and".
    if (n <= 1) return labels.join(QString());
    const QString last = labels.takeLast();
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString FamilyDescription::childCount(int n) {
    if (n == 0) return QStringLiteral("no children");
    return n == 1 ? QStringLiteral("1 child") : QString::number(n) + QStringLiteral(" children");
}

QString FamilyDescription::summary(const SVGFamily& family, int iMostChildren, const SVGBox* parent) {
    QString out = family.GetKey();
    if (parent) {
        const SVGBoxPtr first = family.GetFirstPar(), second = family.GetSecPar();
        // The other parent is the second when the given one is first, otherwise the first. Nothing
        // is added when it is missing or is the given parent itself.
        const SVGBoxPtr other = first.get() == parent ? second : first;
        if (other && other.get() != parent) out += QStringLiteral(" with ") + personLabel(*other);
    }
    const QString date = marriageDate(family);
    out += date.isEmpty() ? QStringLiteral(", no marriage date") : QStringLiteral(", married ") + date;
    const QList<SVGBoxPtr> children = family.GetChildren();
    out += QStringLiteral(", ") + childCount(int(children.size()));
    if (!children.isEmpty()) out += QStringLiteral(": ") + personList(children, iMostChildren);
    return out;
}
