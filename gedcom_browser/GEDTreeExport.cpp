#include "GEDTreeExport.h"

#include <algorithm>
#include <iterator>

#include <QStringList>

#include "GEDDocClass.h"
#include "GEDKeyMap.h"
#include "PictureFolders.h"
#include "foundation/AppError.h"
#include "foundation/HTMLTokens.h"
#include "foundation/ReadTextFile.h"
#include "foundation/Reporter.h"
#include "foundation/StringKeys.h"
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

// The bytes a character takes in a tree file, which is written in UTF-8 (a
// lone surrogate is written as "?"), and in `units` how many UTF-16 units it
// takes: a surrogate pair is one character.
int characterBytes(QStringView text, qsizetype at, int& units) {
    const char16_t c = text[at].unicode();
    units = 1;
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
        units = 2;
        return 4;
    }
    return QChar::isSurrogate(c) ? 1 : 3;
}

qsizetype utf8Bytes(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < text.size();) {
        int units = 1;
        bytes += characterBytes(text, at, units);
        at += units;
    }
    return bytes;
}

// True when the mark and the text, ended by CR LF, make a record of at most
// `recordBytes` bytes.
bool fitsRecord(const QString& mark, QStringView text, qsizetype recordBytes) {
    constexpr qsizetype kTerminator = 2;
    if ((mark.size() + text.size()) * 3 + kTerminator <= recordBytes) return true;
    return utf8Bytes(mark) + utf8Bytes(text) + kTerminator <= recordBytes;
}

QString markedLine(const QString& mark, QStringView text) {
    QString line;
    line.reserve(mark.size() + text.size());
    line += mark;
    line += text;
    return line;
}

// Where a paragraph too long for one line may be broken so that it reads as
// before once its lines are joined with line feeds, as the chart joins them.
// The reader drops the blanks a line ends in, so no break leaves a blank at
// the end of a line: a break stands in place of the first blank of a run.
//
// In a tooltip, which is plain text, only a blank may give way to the line
// break. In notes, which are HTML, a line break reads as the blank it takes
// the place of in text and in comments, and between the name and the
// attributes of a tag; never inside an attribute's value, nor in the text of
// a script, style or text area, nor in a tag the paragraph ends inside.
// Where no blank stood, a line break would show as one, between two tags
// too: "<b>w</b>" and "<i>x</i>" joined by one read "w x", not "wx". Only
// inside a whole tag, right after its name, does a browser read white space
// as nothing: the tag is the same with it before its ">" or "/>", and the
// end tag of a script's, style's or text area's text still ends that text.
// A line may end there (`names`).
struct NoteLineBreaks {
    QList<qsizetype> blanks;  // blanks a line break may take the place of
    QList<qsizetype> names;   // ends of tag names a line may end at

    NoteLineBreaks(QStringView text, NoteText kind) {
        const auto addBlanks = [&](qsizetype from, qsizetype to) {
            for (qsizetype at = std::max<qsizetype>(from, 1); at < to; ++at)
                if (text[at] == u' ' && text[at - 1] != u' ') blanks.append(at);
        };
        if (kind == NoteText::Plain) {
            addBlanks(0, text.size());
            return;
        }
        HTMLTokenizer tokens(text);
        HTMLToken token;
        while (tokens.next(token)) {
            switch (token.kind) {
            case HTMLToken::Kind::Text:
            case HTMLToken::Kind::Hidden:
                addBlanks(token.from, token.to);
                break;
            case HTMLToken::Kind::Tag: {
                const HTMLTag& tag = tokens.tag();
                // The name is read as written, one unit for each; a blank
                // after it is a break already.
                const qsizetype nameEnd = token.from + (tag.isEnd ? 2 : 1) + tag.name.size();
                if (text[nameEnd] != u' ') names.append(nameEnd);
                qsizetype at = token.from;
                for (const HTMLAttribute& a : tag.attributes) {
                    addBlanks(at, a.from);
                    at = std::max(at, a.to);
                }
                addBlanks(at, token.to);
                break;
            }
            case HTMLToken::Kind::ElementText:
            case HTMLToken::Kind::Unfinished:
            case HTMLToken::Kind::CData:  // read as HTML, a note has none
                break;
            }
        }
    }
};
}  // namespace

bool writeNoteParagraph(QStringView paragraph, const QString& mark, NoteText kind,
                        const std::function<void(const QString&)>& writeLine, qsizetype recordBytes) {
    if (fitsRecord(mark, paragraph, recordBytes)) {
        writeLine(markedLine(mark, paragraph));
        return true;
    }
    // The blanks the paragraph ends in would be dropped by the reader.
    qsizetype n = paragraph.size();
    while (n > 0 && paragraph[n - 1] == u' ') --n;
    const QStringView text = paragraph.left(n);
    const NoteLineBreaks breaks(text, kind);
    // The bytes of a line's text: the record without its mark and CR LF, and
    // room for two characters whatever the record size.
    const qsizetype room = std::max<qsizetype>(recordBytes - utf8Bytes(mark) - 2, 8);

    // Each line is the text from `from` up to the last break that fits: the
    // window [from, end) of `bytes` bytes, and the first breaks after it,
    // only ever move forward, so the paragraph is read a bounded number of
    // times whatever its lines.
    bool kept = true;
    qsizetype from = 0, end = 0, bytes = 0;
    qsizetype nextBlank = 0, nextName = 0;
    for (;;) {
        while (end < n) {
            int units = 1;
            const int b = characterBytes(text, end, units);
            if (bytes + b > room) break;
            bytes += b;
            end += units;
        }
        if (end == n) {
            writeLine(markedLine(mark, text.mid(from)));
            return kept;
        }
        while (nextBlank < breaks.blanks.size() && breaks.blanks[nextBlank] <= end) ++nextBlank;
        while (nextName < breaks.names.size() && breaks.names[nextName] <= end) ++nextName;
        qsizetype next = 0;
        if (nextBlank > 0 && breaks.blanks[nextBlank - 1] > from) {
            const qsizetype at = breaks.blanks[nextBlank - 1];
            writeLine(markedLine(mark, text.mid(from, at - from)));
            next = at + 1;
        } else if (nextName > 0 && breaks.names[nextName - 1] > from) {
            next = breaks.names[nextName - 1];
            writeLine(markedLine(mark, text.mid(from, next - from)));
        } else {
            // A word or value longer than a line: broken where the line is
            // full, before the blanks it would end in. Of a run of blanks
            // that fills a whole line, as many as half a line stay, to begin
            // the next line before the run's end.
            kept = false;
            next = end;
            while (next > from && text[next - 1] == u' ') --next;
            if (next > from) {
                writeLine(markedLine(mark, text.mid(from, next - from)));
            } else {
                qsizetype runEnd = end;
                while (runEnd < n && text[runEnd] == u' ') ++runEnd;
                next = std::max(from + 1, runEnd - room / 2);
            }
        }
        if (next >= end) {
            end = next;
            bytes = 0;
        } else {
            for (qsizetype at = from; at < next;) {
                int units = 1;
                bytes -= characterBytes(text, at, units);
                at += units;
            }
        }
        from = next;
    }
}

namespace {
// A line per piece of a note text, each after its mark; pieces keep their
// blanks, a carriage return (which no record may hold) is dropped. False
// when a piece had to be broken inside a word or value.
bool noteLines(const QString& text, const QString& mark, NoteText kind,
               const std::function<void(const QString&)>& writeLine) {
    if (text.isEmpty()) return true;
    bool kept = true;
    for (const QString& piece : text.split(u'\n'))
        kept = writeNoteParagraph(QString(piece).remove(u'\r'), mark, kind, writeLine) && kept;
    return kept;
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
    QStringList mendedNames, brokenTexts;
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
        if (!noteLines(person.GetBriefNotes(), lineMarkTip, NoteText::Plain, writeLine))
            brokenTexts << QStringLiteral("the tooltip of person ") + person.GetXref();
        if (!noteLines(person.GetFullNotes(), lineMarkNote, NoteText::Html, writeLine))
            brokenTexts << QStringLiteral("the notes of person ") + person.GetXref();
    }

    // A person is the child of one family in a tree: a child that GEDCOM
    // lists in several families is written in its birth family (the one the
    // library chose, which the layout placed it under), else in the first.
    const QList<GEDFamClass> families = oDoc.GetAllFamilies();
    StringKeySet placed;
    auto writtenHere = [&placed](const GEDIndiClass& child, const GEDFamClass& family) {
        const GEDFamClass birth = child.GetFamC();
        if (!birth.isNull() && !(birth == family) && birth.GetChildren().contains(child)) return false;
        return placed.insert(child.GetXref()).second;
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
        if (!noteLines(family.GetBriefNotes(), lineMarkTip, NoteText::Plain, writeLine))
            brokenTexts << QStringLiteral("the tooltip of family ") + family.GetXref();
        if (!noteLines(family.GetFullNotes(), lineMarkNote, NoteText::Html, writeLine))
            brokenTexts << QStringLiteral("the notes of family ") + family.GetXref();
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
    if (!brokenTexts.isEmpty())
        context.reporter->warn(namedList(
            QStringLiteral("Notes and tooltips holding a word or value longer than a line of a tree definition file "
                           "were broken inside it, which changes their text: "),
            brokenTexts));
    if (!skipped.isEmpty())
        context.reporter->warn(namedList(QStringLiteral("Families without two distinct partners were not exported: "), skipped));
    if (!movedChildren.isEmpty())
        context.reporter->warn(namedList(
            QStringLiteral("Children of more than one family were exported in one family only, without: "), movedChildren));
}
