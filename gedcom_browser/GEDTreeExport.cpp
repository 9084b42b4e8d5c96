#include "GEDTreeExport.h"

#include <algorithm>
#include <iterator>

#include <QSet>
#include <QStringList>

#include "GEDDocClass.h"
#include "GEDKeyMap.h"
#include "PictureFolders.h"
#include "foundation/AppError.h"
#include "foundation/HTMLTokens.h"
#include "foundation/ReadTextFile.h"
#include "foundation/Reporter.h"
#include "foundation/TextHelpers.h"
#include "tree_model/PlaceKeyClass.h"
#include "tree_model/SVGViewpointClass.h"
#include "tree_model/TreeText.h"

namespace {
constexpr int kNamedItems = 10;

// A warning that names the first items of a list and counts the rest.
QString namedList(const QString& head, const QStringList& items) {
    QString text = head + items.mid(0, kNamedItems).join(QStringLiteral(", "));
    if (items.size() > kNamedItems)
        text += QStringLiteral(" and ") + QString::number(items.size() - kNamedItems) + QStringLiteral(" more");
    return text;
}

// A person or family record that a tree file could not read back stops the
// export before the file takes the place of an older one.
void checkRecord(const QString& line, const QString& what) {
    if (!ReadTextFile::FitsInRecord(line))
        raiseError(ErrorOffset::InvalidKey, QStringLiteral("FormKinreader"),
                   QStringLiteral("The GEDCOM file cannot be exported: the record of ") + what +
                       QStringLiteral(" would be longer than the ") + QString::number(ReadTextFile::kMaxRecordBytes) +
                       QStringLiteral(" bytes of a line that a tree definition file can hold"));
}

// Where a note line that is too long may be broken: at a blank outside tags
// (notes are HTML, where a line break outside a tag reads as a blank; inside
// one, as in a link's address, it would change the value), else before a tag,
// never inside one: a tag cut after its "</" would be read as a comment, and
// the element it ends would stay open.
class NoteLineBreaks {
public:
    explicit NoteLineBreaks(const QString& line) {
        HTMLTokenizer tokens(line);
        HTMLToken token;
        while (tokens.next(token)) {
            if (token.kind != HTMLToken::Kind::Tag && token.kind != HTMLToken::Kind::Unfinished) continue;
            Tag tag{token.from, token.to, {}};
            if (token.kind == HTMLToken::Kind::Tag)
                for (const HTMLAttribute& a : tokens.tag().attributes) tag.attributes.append({a.from, a.to});
            tags_.append(tag);
        }
    }

    // Where to break the part of the line from `from` that is longer than
    // `room` characters: the index the next line starts at, and in `blank`
    // whether a blank stands before it that the break takes the place of.
    qsizetype breakAt(const QString& line, qsizetype from, qsizetype room, bool& blank) const {
        qsizetype limit = from + room;  // the first character that does not fit
        if (line.at(limit - 1).isHighSurrogate()) --limit;
        blank = true;
        // The last blank that fits and stands outside tags.
        for (qsizetype at = line.lastIndexOf(u' ', limit - 1); at > from; at = line.lastIndexOf(u' ', at - 1)) {
            const Tag* tag = tagAround(at);
            if (!tag) return at;
            at = tag->from;  // look on before this tag
        }
        blank = false;
        // Before the last tag that begins in it, after its start.
        const auto next = std::upper_bound(tags_.cbegin(), tags_.cend(), limit - 1,
                                           [](qsizetype at, const Tag& t) { return at < t.from; });
        if (next != tags_.cbegin() && std::prev(next)->from > from) return std::prev(next)->from;
        // One tag longer than a line: between two of its attributes if it
        // can, else where the line is full.
        if (const Tag* tag = tagAround(limit - 1)) {
            for (qsizetype at = limit - 1; at > std::max(from, tag->from); --at) {
                if (!isHTMLTagSpace(line.at(at))) continue;
                const bool inAttribute = std::any_of(tag->attributes.cbegin(), tag->attributes.cend(),
                                                     [at](const Span& a) { return at >= a.from && at < a.to; });
                if (!inAttribute) return at;
            }
        }
        return limit;
    }

private:
    struct Span {
        qsizetype from, to;
    };
    struct Tag {
        qsizetype from, to;
        QList<Span> attributes;
    };

    // The tag that holds the character at `at`, or none.
    const Tag* tagAround(qsizetype at) const {
        auto it = std::upper_bound(tags_.cbegin(), tags_.cend(), at,
                                   [](qsizetype a, const Tag& t) { return a < t.from; });
        if (it == tags_.cbegin()) return nullptr;
        --it;
        return at < it->to ? &*it : nullptr;
    }

    QList<Tag> tags_;
};

// Writes one note line after its mark; a line too long for a tree file to
// read back is broken into several (see NoteLineBreaks).
void writeNoteLine(const QString& line, const QString& mark, const std::function<void(const QString&)>& writeLine) {
    if (ReadTextFile::FitsInRecord(QString(mark + line))) {
        writeLine(mark + line);
        return;
    }
    const NoteLineBreaks breaks(line);
    // Three bytes at most for a UTF-16 unit, room for the mark and CR LF.
    const qsizetype room = (ReadTextFile::kMaxRecordBytes - mark.size() - 2) / 3;
    qsizetype from = 0;
    while (!ReadTextFile::FitsInRecord(QString(mark + line.mid(from)))) {
        bool blank = false;
        const qsizetype at = breaks.breakAt(line, from, room, blank);
        writeLine(mark + line.mid(from, at - from));
        from = blank ? at + 1 : at;
    }
    writeLine(mark + line.mid(from));
}

// A line per piece of a note text, each after its mark; pieces keep their
// blanks, a carriage return (which no record may hold) is dropped.
void noteLines(const QString& text, const QString& mark, const std::function<void(const QString&)>& writeLine) {
    if (text.isEmpty()) return;
    for (const QString& piece : text.split(u'\n')) writeNoteLine(QString(piece).remove(u'\r'), mark, writeLine);
}
}  // namespace

QString sExportTitle(const QString& sTitle) { return sMakeValidName(sTitle, QStringLiteral("Tree")); }

QString sExportFileName(const QString& sTitle) {
    const bool hasPrefix = sTitle.startsWith(QStringLiteral("Tree"), Qt::CaseInsensitive);
    return (hasPrefix ? QString() : QStringLiteral("Tree")) + sTitle + QStringLiteral(".txt");
}

void writeGEDTreeLines(const GEDDocClass& oDoc, const GEDTreeExportContext& context,
                       const std::function<void(const QString&)>& writeLine) {
    auto key = [&context](const QString& xref) { return context.keys ? context.keys->key(xref) : xref; };

    writeLine(QStringLiteral("H Title=") + sExportTitle(context.title) + QStringLiteral(",Version=") +
              context.version + QStringLiteral(",Horiz=True,Stepped=True,SVGFile=False"));
    writeLine(QStringLiteral("H Small=True,Tooltips=True,Timeline=True,PanZoom=True"));
    const int gridCols = std::max<int>(oDoc.GetMaxCol(), 12), gridRows = std::max<int>(oDoc.GetMaxRow(), 8);
    writeLine(QStringLiteral("H ImagePart=0.6,DesCols=") + QString::number(gridCols) + QStringLiteral(",DesRows=") +
              QString::number(gridRows));

    if (context.placeKeys && !context.placeKeys->GetDict().isEmpty()) {
        const StringDict& dict = context.placeKeys->GetDict();
        for (int i = 0; i < dict.count(); ++i)
            writeLine(QStringLiteral("U ") + dict.keyAt(i) + u'=' + dict.valueAt(i));
        writeLine(QString());
    }

    const QString lineMarkTip = QStringLiteral("- "), lineMarkNote = QStringLiteral("= ");
    QStringList mendedNames;
    for (const GEDIndiClass& person : oDoc.GetAllPersons()) {
        QString line = QStringLiteral("P ") + key(person.GetXref());
        const QString image = sGetImageSpec(person, context.loadImages);
        if (!image.isEmpty()) line += u'(' + image + u')';
        line += person.GetTentative() ? u'~' : u'=';
        // A name that held "|" or a line break (a NAME continued on a CONT
        // line) has blanks in their place, as the record can hold them.
        QString caption = person.GetCaption(), shortCaption = person.GetShortCaption(),
                names = person.GetPersonalNames();
        if (!fitsBetweenBars(caption) || !fitsBetweenBars(shortCaption) || hasLineBreak(names)) {
            caption = blanksForBreaks(caption, true);
            shortCaption = blanksForBreaks(shortCaption, true);
            names = blanksForBreaks(names, false);
            mendedNames << person.GetXref();
        }
        line += person.GetSex() + u'(' + QString::number(person.GetCol()) + u',' + QString::number(person.GetRow()) +
                QStringLiteral("):") + caption + u'|' + shortCaption;
        if (!names.isEmpty()) line += u'|' + names;
        checkRecord(line, QStringLiteral("person ") + person.GetXref());
        writeLine(line);
        noteLines(person.GetBriefNotes(), lineMarkTip, writeLine);
        noteLines(person.GetFullNotes(), lineMarkNote, writeLine);
    }

    // A person is the child of one family in a tree: a child that GEDCOM
    // lists in several families is written in its birth family (the one the
    // library chose, which the layout placed it under), else in the first.
    const QList<GEDFamClass> families = oDoc.GetAllFamilies();
    QSet<QString> placed;
    auto writtenHere = [&placed](const GEDIndiClass& child, const GEDFamClass& family) {
        const QString xref = child.GetXref();
        const GEDFamClass birth = child.GetFamC();
        if (!birth.isNull() && !(birth == family) && birth.GetChildren().contains(child)) return false;
        if (placed.contains(xref)) return false;
        placed.insert(xref);
        return true;
    };
    QStringList skipped, movedChildren;
    for (const GEDFamClass& family : families) {
        const GEDIndiClass husb = family.GetHusb(), wife = family.GetWife();
        if (husb.isNull() || wife.isNull() || husb == wife) {
            skipped << family.GetXref();
            continue;
        }
        QStringList children;
        for (const GEDIndiClass& child : family.GetChildren()) {
            if (writtenHere(child, family)) children << key(child.GetXref());
            else movedChildren << child.GetXref() + QStringLiteral(" of ") + family.GetXref();
        }
        QString line = QStringLiteral("F ") + key(family.GetXref()) + (family.GetLiaison() ? u'~' : u'=') +
                       key(husb.GetXref()) + u'+' + key(wife.GetXref()) + u':' + children.join(u',');
        if (family.GetMoreChildren()) line += children.isEmpty() ? QStringLiteral("...") : QStringLiteral(",...");
        checkRecord(line, QStringLiteral("family ") + family.GetXref());
        writeLine(line);
        noteLines(family.GetBriefNotes(), lineMarkTip, writeLine);
        noteLines(family.GetFullNotes(), lineMarkNote, writeLine);
    }
    if (!context.reporter) return;
    if (!mendedNames.isEmpty())
        context.reporter->warn(namedList(
            QStringLiteral("Names holding \"|\" or a line break, which a tree definition file cannot hold there, were "
                           "exported with blanks in their place: "),
            mendedNames));
    if (gridCols > SVGViewpointClass::kMaxGridSide || gridRows > SVGViewpointClass::kMaxGridSide)
        context.reporter->warn(QStringLiteral("The exported tree's grid of %1 columns and %2 rows is larger than the "
                                              "Tree Designer can open, at most %3 columns and %3 rows; its chart can "
                                              "still be written")
                                   .arg(gridCols)
                                   .arg(gridRows)
                                   .arg(SVGViewpointClass::kMaxGridSide));
    if (!skipped.isEmpty())
        context.reporter->warn(namedList(QStringLiteral("Families without two distinct partners were not exported: "), skipped));
    if (!movedChildren.isEmpty())
        context.reporter->warn(namedList(
            QStringLiteral("Children of more than one family were exported in one family only, without: "), movedChildren));
}
