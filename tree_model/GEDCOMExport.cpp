#include "GEDCOMExport.h"

#include <algorithm>
#include <vector>

#include "GEDControlClass.h"
#include "GEDNoteMarkup.h"
#include "GEDNotesHTML.h"
#include "SVGBox.h"
#include "SVGFamily.h"
#include "SVGTree.h"
#include "foundation/HTMLTokens.h"
#include "foundation/StringSets.h"
#include "foundation/TextHelpers.h"
#include "foundation/WriteTextFile.h"

namespace {

// Header settings the file does not carry: they belong to the tree file or
// to the chart instance and are made afresh there.
const QString kSkippedSettings = QStringLiteral("Version,Inst,RootKey");

// The shortest part a cut may leave while it looks for a place between two
// non-blank characters.
constexpr int kMinPart = 11;
// Characters of a line besides its CR LF terminator.
constexpr int kMaxText = kGEDCOMMaxLine - 2;

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

QString pointer(const QString& key) { return u'@' + key + u'@'; }

// One unit a cut may not divide: a character (a surrogate pair is one) or a
// doubled "@", which counts as two characters.
struct Unit {
    qsizetype begin;
    qsizetype size;  // UTF-16 code units
    int chars;
    bool blank;
};

std::vector<Unit> unitsOf(const QString& s) {
    std::vector<Unit> units;
    units.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == u'@' && i + 1 < s.size() && s.at(i + 1) == u'@') {
            units.push_back({i, 2, 2, false});
            i += 2;
        } else if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            units.push_back({i, 2, 1, false});
            i += 2;
        } else {
            units.push_back({i, 1, 1, c == u' '});
            ++i;
        }
    }
    return units;
}

// The person's names for NAME lines: each of its personal names, or the name
// made from its text when it has none.
QStringList sGEDCOMNames(const SVGBox& oBox) {
    QStringList names;
    for (const QString& name : oBox.GetPersonalNames().split(u'|'))
        if (!name.trimmed().isEmpty()) names << name;
    if (names.isEmpty()) {
        const QString made = oBox.CreatePersonalName();
        if (!made.isEmpty()) names << made;
    }
    return names;
}

QString sexCode(const QString& sex) {
    const QString code = sex.toUpper();
    return code == u"F" || code == u"M" ? code : QStringLiteral("U");
}

// The picture format GEDCOM expects: the extension of the path's last
// segment in lower case, "jpg" when it has none.
QString pictureFormat(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot + 1 >= name.size()) return QStringLiteral("jpg");
    return name.mid(dot + 1).toLower();
}

// A tag word as GEDCOM writes it: an optional "_", then letters, digits and "_".
bool isTagWord(const QString& tag) {
    qsizetype i = tag.startsWith(u'_') ? 1 : 0;
    if (i >= tag.size()) return false;
    for (; i < tag.size(); ++i) {
        const QChar c = tag.at(i);
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok) return false;
    }
    return true;
}

// Every "@" doubled, as a GEDCOM value needs.
QString doubleAt(QString value) { return value.replace(u'@', QStringLiteral("@@")); }

// "@" doubled in a date, except in its calendar escapes («@#DJULIAN@»).
QString doubleDateAt(const QString& date) {
    QString out;
    for (qsizetype i = 0; i < date.size(); ++i) {
        if (date.at(i) != u'@') {
            out += date.at(i);
            continue;
        }
        const qsizetype close = date.indexOf(u'@', i + 1);
        if (i + 1 < date.size() && date.at(i + 1) == u'#' && close > i) {
            out += date.mid(i, close - i + 1);
            i = close;
        } else {
            out += QStringLiteral("@@");
        }
    }
    return out;
}

// The notes' text, its lines joined, with its line breaks as line feeds and
// nothing else as one: a line-break tag that a line feed follows ("<br/>",
// "<br>", "<BR />", in any form a browser reads as one, white space and a
// line feed inside it too) is taken out, and a line feed without one, which
// a browser shows as a blank, is a blank. Each line feed of a NOTE is a line
// break.
QString lineBreaksAsLineFeeds(const QStringList& lines) {
    QString text = lines.join(u'\n');
    // A carriage return, alone or before a line feed, is a line feed to a browser.
    if (text.contains(u'\r')) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Where each line-break tag that a line feed follows begins and ends.
    QList<std::pair<qsizetype, qsizetype>> tags;
    HTMLTag tag;
    for (qsizetype at = text.indexOf(QLatin1String("<br"), 0, Qt::CaseInsensitive); at >= 0 && at + 3 < text.size();
         at = text.indexOf(QLatin1String("<br"), at + 1, Qt::CaseInsensitive)) {
        const QChar next = text.at(at + 3);
        if (!isHTMLTagSpace(next) && next != u'/' && next != u'>') continue;  // another name
        // Where the text ends inside the tag, all that follows is that tag.
        if (!readHTMLTag(text, at, tag)) break;
        if (tag.end < text.size() && text.at(tag.end) == u'\n') tags.append({at, tag.end});
        at = tag.end - 1;  // a "<br" in its attributes' values begins no tag
    }
    if (tags.isEmpty() && !text.contains(u'\n')) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const auto& [at, end] : tags) {
        out += QStringView(text).mid(from, at - from).toString().replace(u'\n', u' ');
        out += u'\n';
        from = end + 1;  // the line feed after it stands for it
    }
    out += QStringView(text).mid(from).toString().replace(u'\n', u' ');
    return out;
}

// The decoded value of one of an event element's attributes (the first of
// that name, as a browser keeps it); `present` tells an empty value from a
// missing one.
QString eventAttr(const QList<HTMLAttribute>& attributes, QStringView name, bool* present = nullptr) {
    const auto named = std::find_if(attributes.cbegin(), attributes.cend(),
                                    [name](const HTMLAttribute& a) { return a.name == name; });
    const bool found = named != attributes.cend();
    if (present) *present = found;
    return found ? sDecodeEventAttr(named->value.toString()) : QString();
}

}  // namespace

QStringList splitGEDCOMLine(const QString& sLine, int iLevel) {
    // A line of no more code units than the limit fits whatever it holds.
    if (sLine.size() <= kMaxText) return {sLine};
    const std::vector<Unit> units = unitsOf(sLine);
    int total = 0;
    for (const Unit& u : units) total += u.chars;
    if (total <= kMaxText) return {sLine};

    const QString concPrefix = QString::number(iLevel + 1) + QStringLiteral(" CONC ");
    QStringList lines;
    const std::size_t n = units.size();
    std::size_t pos = 0;
    while (pos < n) {
        const bool first = lines.isEmpty();
        const int room = first ? kMaxText : kMaxText - static_cast<int>(concPrefix.size());
        std::size_t end = pos;
        int chars = 0;
        while (end < n && chars + units[end].chars <= room) chars += units[end++].chars;
        if (end == pos) end = pos + 1;  // a unit wider than the room still goes somewhere
        if (end < n) {
            // Move the cut back until it falls between two non-blank
            // characters, since readers drop blanks at either side of it.
            std::size_t cut = end;
            int cutChars = chars;
            while (cutChars > kMinPart && (units[cut - 1].blank || units[cut].blank)) cutChars -= units[--cut].chars;
            if (!units[cut - 1].blank && !units[cut].blank) end = cut;
        }
        const qsizetype from = units[pos].begin;
        const qsizetype to = end < n ? units[end].begin : sLine.size();
        const QString part = sLine.mid(from, to - from);
        lines << (first ? part : concPrefix + part);
        pos = end;
    }
    return lines;
}

QString sGEDCOMHeaderDate(const QDate& date) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

GEDCOMExport::GEDCOMExport(const SVGTree& tree) : tree_(tree) {}

GEDCOMExport::~GEDCOMExport() = default;

void GEDCOMExport::Write(const QString& sFile) {
    WriteTextFile file;
    file.OpenFile(sFile, false);
    out_ = &file;
    // The submitter's identifier stays clear of the tree's own keys, which
    // identify the persons and families.
    submitter_ = tree_.MakeUniqueKey(QStringLiteral("Subm_User"));
    // An error leaves the function here: the writer, destroyed while it
    // unwinds, throws its unfinished text away.
    writeHeader();
    writePlain(QStringLiteral("0 ") + pointer(submitter_) + QStringLiteral(" SUBM"));
    writePlain(QStringLiteral("1 NAME Velmont"));
    for (const auto& kv : tree_.GetPersons()) WriteGEDCOMIndi(*kv.second);
    for (const auto& kv : tree_.GetFamilies()) WriteGEDCOMFam(*kv.second);
    writePlain(QStringLiteral("0 TRLR"));
    file.CloseFile();
    out_ = nullptr;
}

void GEDCOMExport::writeHeader() {
    writePlain(QStringLiteral("0 HEAD"));
    writePlain(QStringLiteral("1 SOUR Kvora"));
    writeValue(2, QStringLiteral("VERS"), sGetVersion());
    writePlain(QStringLiteral("2 NAME Kestrova"));
    writePlain(QStringLiteral("2 CORP Velmont"));
    writePlain(QStringLiteral("1 SUBM ") + pointer(submitter_));
    writePlain(QStringLiteral("1 DATE ") + sGEDCOMHeaderDate(QDate::currentDate()));
    writePlain(QStringLiteral("1 GEDC"));
    writePlain(QStringLiteral("2 VERS 5.5.1"));
    writePlain(QStringLiteral("2 FORM Lineage-Linked"));
    writePlain(QStringLiteral("1 CHAR UTF-8"));
    for (const auto& kv : tree_.GetSettings()) {
        if (bSetMember(kSkippedSettings, kv.first, QStringLiteral(","))) continue;
        writeValue(1, QStringLiteral("_SVG_H"), kv.first + u'=' + kv.second);
    }
    for (const auto& kv : tree_.GetPlaceKeys().GetDict())
        writeValue(1, QStringLiteral("_SVG_U"), kv.first + u'=' + kv.second);
}

void GEDCOMExport::WriteGEDCOMIndi(const SVGBox& oBox) {
    writePlain(QStringLiteral("0 ") + pointer(oBox.GetKey()) + QStringLiteral(" INDI"));
    for (const QString& name : sGEDCOMNames(oBox)) writeValue(1, QStringLiteral("NAME"), name);
    writePlain(QStringLiteral("1 SEX ") + sexCode(oBox.GetSex()));
    writePlain(QStringLiteral("1 _SVG_P %1,%2,%3").arg(oBox.GetCol()).arg(oBox.GetRow()).arg(boolText(oBox.GetTentative())));
    if (!oBox.GetImage().isEmpty()) {
        QString path = tree_.GetPlaceKeys().ExpandURLName(oBox.GetImage(), false, true);
        // A reference whose place key is unknown keeps its own text.
        if (path.isEmpty()) path = oBox.GetImage();
        writePlain(QStringLiteral("1 OBJE"));
        writeValue(2, QStringLiteral("FILE"), path);
        writeValue(3, QStringLiteral("FORM"), pictureFormat(path));
    }
    WriteGEDCOMEvents(oBox.GetNotes());
    const KeySet& families = oBox.GetFamKeys();
    for (int i = 0; i < families.count(); ++i) writePlain(QStringLiteral("1 FAMS ") + pointer(families.at(i)));
    const QString childOf = tree_.ChildFamily(oBox);
    if (!childOf.isEmpty()) writePlain(QStringLiteral("1 FAMC ") + pointer(childOf));
    for (const auto& kv : oBox.GetLocSettings()) writeValue(1, QStringLiteral("_SVG_LS"), kv.first + u'=' + kv.second);
}

void GEDCOMExport::WriteGEDCOMFam(const SVGFamily& oFam) {
    writePlain(QStringLiteral("0 ") + pointer(oFam.GetKey()) + QStringLiteral(" FAM"));
    writePlain(QStringLiteral("1 _SVG_F ") + boolText(oFam.GetMoreChildren()) + u',' + boolText(oFam.GetLiaison()));
    SVGBoxPtr husband = oFam.GetFirstPar(), wife = oFam.GetSecPar();
    if (!husband || husband->GetSex() != u"m") std::swap(husband, wife);
    if (husband) writePlain(QStringLiteral("1 HUSB ") + pointer(husband->GetKey()));
    if (wife) writePlain(QStringLiteral("1 WIFE ") + pointer(wife->GetKey()));
    for (const SVGBoxPtr& child : oFam.GetChildren()) writePlain(QStringLiteral("1 CHIL ") + pointer(child->GetKey()));
    WriteGEDCOMEvents(oFam.GetNotes());
    for (const auto& kv : oFam.GetLocSettings()) writeValue(1, QStringLiteral("_SVG_LS"), kv.first + u'=' + kv.second);
}

void GEDCOMExport::WriteGEDCOMEvents(const QStringList& notes) {
    if (notes.isEmpty()) return;
    const QString text = lineBreaksAsLineFeeds(notes);

    // An event element: a div or span with a data-start attribute, found as a
    // browser reads the notes, so that whatever mark-up an event's text holds
    // (a comment, an attribute without quotes or without a value, a "<" that
    // begins no tag) ends neither the search nor the event early. Its end is
    // its matching end tag, the elements of its name inside it counted;
    // without one it runs to the end of the notes.
    struct Element {
        QList<HTMLAttribute> attributes;  // views into text
        qsizetype begin, innerBegin, innerEnd, end;  // 0-based positions in text
    };
    std::vector<Element> elements;
    if (text.contains(u'<')) {
        // The spans and the divs open, each with the index of its event
        // element, or -1 for one that is no event's.
        std::vector<qsizetype> openSpans, openDivs;
        HTMLTokenizer tokens(text, HTMLForeignContent::AsBrowser);
        HTMLToken token;
        while (tokens.next(token)) {
            if (token.kind != HTMLToken::Kind::Tag) continue;
            const HTMLTag& tag = tokens.tag();
            std::vector<qsizetype>* open = tag.name == u"span" ? &openSpans : tag.name == u"div" ? &openDivs : nullptr;
            if (!open) continue;
            if (tag.isEnd) {
                if (open->empty()) continue;
                const qsizetype index = open->back();
                open->pop_back();
                if (index >= 0) {
                    elements[std::size_t(index)].innerEnd = token.from;
                    elements[std::size_t(index)].end = token.to;
                }
                continue;
            }
            const bool event = std::any_of(tag.attributes.cbegin(), tag.attributes.cend(),
                                           [](const HTMLAttribute& a) { return a.name == u"data-start"; });
            open->push_back(event ? qsizetype(elements.size()) : -1);
            if (event) elements.push_back({tag.attributes, token.from, token.to, text.size(), text.size()});
        }
    }

    // Each event gets its own text; an event element nested in another is
    // written as an event of its own and left out of the outer one's text.
    for (const Element& e : elements) {
        QString inner;
        qsizetype pos = e.innerBegin;
        for (const Element& nested : elements) {
            if (nested.begin < e.innerBegin || nested.begin >= e.innerEnd || nested.begin < pos) continue;
            inner += QStringView(text).mid(pos, nested.begin - pos);
            pos = std::min(nested.end, e.innerEnd);
        }
        if (pos < e.innerEnd) inner += QStringView(text).mid(pos, e.innerEnd - pos);
        writeEvent(e.attributes, inner);
    }

    // The notes without their event elements, each taken out with the blank
    // line that sets it apart (the one before it, else the one after it).
    static const QString blankLine = QStringLiteral("\n\n");
    QString rest;
    qsizetype pos = 0;
    for (const Element& e : elements) {
        if (e.begin < pos) {
            pos = std::max(pos, e.end);
            continue;
        }
        rest += QStringView(text).mid(pos, e.begin - pos);
        pos = e.end;
        if (rest.endsWith(blankLine)) rest.chop(2);
        else if (QStringView(text).mid(pos).startsWith(blankLine)) pos += 2;
    }
    if (pos < text.size()) rest += QStringView(text).mid(pos);
    WriteGEDCOMNote(rest, 1);
}

void GEDCOMExport::writeEvent(const QList<HTMLAttribute>& attributes, const QString& innerText) {
    QString tag = eventAttr(attributes, u"data-gtag");
    if (!isTagWord(tag)) tag = control().CvtEventDescrToTag(eventAttr(attributes, u"data-event"));
    if (!isTagWord(tag)) tag = QStringLiteral("EVEN");

    bool hasPayload = false;
    const QString payload = eventAttr(attributes, u"data-gpayl", &hasPayload);
    if (hasPayload)
        writeValue(1, tag, payload);
    else
        writePlain(QStringLiteral("1 ") + tag);

    QString date = eventAttr(attributes, u"data-start");
    if (date.size() >= 2 && date.startsWith(u'{') && date.endsWith(u'}')) date = date.mid(1, date.size() - 2);
    writeDate(2, date);

    bool hasType = false;
    const QString type = eventAttr(attributes, u"data-gtype", &hasType);
    if (hasType) writeValue(2, QStringLiteral("TYPE"), type);
    WriteGEDCOMNote(innerText, 2);
}

void GEDCOMExport::writeDate(int iLevel, const QString& sDate) {
    if (sDate.trimmed().isEmpty()) return;
    QString date = control().sDateSVG2GED(sDate);
    // A date the conversion has no GEDCOM form for is kept as a date phrase
    // rather than lost.
    if (date.trimmed().isEmpty()) date = u'(' + sDate + u')';
    date.replace(u'\r', u' ').replace(u'\n', u' ');
    for (const QString& line : splitGEDCOMLine(QString::number(iLevel) + QStringLiteral(" DATE ") + doubleDateAt(date), iLevel))
        out_->WriteLine(line);
}

void GEDCOMExport::WriteGEDCOMNote(const QString& sText, int iLevel) {
    const QString text = QString(sText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A paragraph of white space shows nothing; a no-break space is shown.
    const auto isWhite = [](QChar c) { return c.isSpace() && c != QChar::Nbsp; };
    const auto isBlankOrLineFeed = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    // Empty lines that lead the next paragraph written: those of a paragraph
    // that shows nothing but white space (comments alone, a reference to a
    // blank or a carriage return), and the blank line after it, as of a line
    // of blanks.
    qsizetype carried = 0;
    // A NOTE is read back on its own: an element open across a blank line
    // keeps its parts in one NOTE.
    for (QString paragraph : splitNoteAtBlankLines(text)) {
        if (std::all_of(paragraph.cbegin(), paragraph.cend(), isWhite)) continue;
        // Line feeds that lead a paragraph stand for empty lines, and so do
        // lines of blanks between them; those it ends in show nothing, nor do
        // the blanks at either end (where a line feed without a line break
        // stood).
        while (paragraph.endsWith(u'\n') || paragraph.endsWith(u' ')) paragraph.chop(1);
        qsizetype emptyLines = 0, lead = 0;
        for (qsizetype q = 0; q < paragraph.size() && isBlankOrLineFeed(paragraph.at(q)); ++q)
            if (paragraph.at(q) == u'\n') {
                ++emptyLines;
                lead = q + 1;
            }
        emptyLines += carried;
        paragraph.replace(0, lead, QString(emptyLines, u'\n'));
        qsizetype blanks = 0;
        while (paragraph.at(blanks) == u' ') ++blanks;
        paragraph.remove(0, blanks);
        // GEDCOM notes are plain text: a paragraph without mark-up is written
        // as its words, in a form that the GEDCOM library reads back as the
        // paragraph's HTML.
        const QString value = sNoteHTMLToGEDCOM(paragraph);
        if (std::all_of(value.cbegin(), value.cend(), isWhite)) {
            carried = emptyLines + 2;
            continue;
        }
        carried = 0;
        writeValue(iLevel, QStringLiteral("NOTE"), value);
    }
}

void GEDCOMExport::writeValue(int iLevel, const QString& sTag, const QString& sValue) {
    QString value = sValue;
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = value.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = i == 0 ? QString::number(iLevel) + u' ' + sTag : QString::number(iLevel + 1) + QStringLiteral(" CONT");
        if (!lines[i].isEmpty()) line += u' ' + doubleAt(lines[i]);
        WriteGEDCOMLine(line, iLevel);
    }
}

void GEDCOMExport::WriteGEDCOMLine(const QString& sLine, int iLevel) {
    for (const QString& line : splitGEDCOMLine(sLine, iLevel)) out_->WriteLine(line);
}

void GEDCOMExport::writePlain(const QString& sLine) { out_->WriteLine(sLine); }

GEDControlClass& GEDCOMExport::control() {
    if (!control_) control_ = createGEDControl();
    return *control_;
}
