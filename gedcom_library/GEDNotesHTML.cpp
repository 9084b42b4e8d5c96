#include "GEDNotesHTML.h"

#include "GEDDateText.h"
#include "GEDEventClass.h"
#include "GEDEventTable.h"
#include "GEDFamClass.h"
#include "GEDIndiClass.h"
#include "GEDNoteText.h"
#include "GEDStore.h"
#include "GEDTagClass.h"
#include "TextHelpers.h"

QString sEncodeEventAttr(const QString& sValue) { return sEscapeXML(sValue); }

QString sDecodeEventAttr(const QString& sValue) { return sUnescapeXML(sValue); }

namespace {

// The character of a numeric reference from `at` ("&#39;", "&#x27;", with its
// ";"), with `end` just after it; 0 when there is none there, or it stands
// for a control character or for no character.
char32_t numericReference(const QString& html, qsizetype at, qsizetype& end) {
    qsizetype p = at + 2;
    const bool hex = p < html.size() && (html.at(p) == u'x' || html.at(p) == u'X');
    if (hex) ++p;
    char32_t code = 0;
    const qsizetype first = p;
    for (; p < html.size() && code <= 0x10FFFF; ++p) {
        const char16_t c = html.at(p).unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) break;
        code = code * (hex ? 16 : 10) + char32_t(d);
    }
    if (p == first || p >= html.size() || html.at(p) != u';') return 0;
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    end = p + 1;
    return code;
}

// The words of note HTML that holds no mark-up (see sNoteHTMLToGEDCOM);
// false when the HTML holds a "<" or a reference whose character this does
// not know.
bool plainWords(const QString& html, QString& words) {
    if (html.contains(u'<')) return false;
    words.reserve(html.size());
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html.at(i);
        if (c != u'&') {
            words += c;
            ++i;
            continue;
        }
        QChar character;
        if (const qsizetype length = xmlReferenceAt(html, i, &character)) {
            words += character;
            i += length;
            continue;
        }
        const QChar next = i + 1 < html.size() ? html.at(i + 1) : QChar();
        if (next == u'#') {
            qsizetype end = i;
            const char32_t code = numericReference(html, i, end);
            if (!code) return false;
            words += QString::fromUcs4(&code, 1);
            i = end;
            continue;
        }
        // "&" and a letter may begin a named reference a browser knows.
        if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z')) return false;
        words += c;
        ++i;
    }
    return true;
}

}  // namespace

QString sNoteHTMLToGEDCOM(const QString& sHTML) {
    QString words;
    if (!plainWords(sHTML, words)) return sHTML;
    return bHasHTMLEndTag(words) || bHasHTMLEntity(words) ? sEscapeXML(words) : words;
}

namespace {

// The texts of a record's or an event's NOTE lines.
QStringList notePieces(const GEDObject& record) { return record.store()->notePiecesOf(record.node()); }

// What is said of one event: its sentence (the head word or description,
// the date in words, the place, a full stop) and the event's own notes.
struct EventPieces {
    QString sentence;
    QStringList notes;
    // All of it as one text: the sentence, then the notes after a blank, a
    // blank line between two. Without a sentence, the notes alone.
    QString joined() const {
        if (notes.isEmpty()) return sentence;
        const QString said = notes.join(QStringLiteral("\n\n"));
        return sentence.isEmpty() ? said : sentence + u' ' + said;
    }
};

EventPieces eventPieces(const GEDEventClass& event, const QString& head) {
    QString text = head;
    const QString date = event.GetDate();
    if (!date.isEmpty()) text += sGetEventPhrase(date) + sGetEventDate(date);
    const QString place = event.GetPlace();
    if (!place.isEmpty()) text += QStringLiteral(" in ") + place;
    return {sAddFullStop(text), notePieces(event)};
}

// Each piece of a record's or an event's notes turned on its own by `turn`,
// a blank line between two. Made safe each on its own (text that holds HTML
// kept to the mark-up a note may hold, any other text escaped), whatever
// one piece leaves open (a comment, a tag, an element) ends with it and
// hides or changes nothing of the next.
template <typename Turn>
QString eachOnItsOwn(const QStringList& pieces, Turn turn) {
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i) out += QStringLiteral("\n\n");
        out += turn(pieces[i]);
    }
    return out;
}

// The event's sentence and its notes, each turned on its own, as
// EventPieces::joined puts them together.
template <typename Turn>
QString eventOnItsOwn(const EventPieces& pieces, Turn turn) {
    if (pieces.sentence.isEmpty()) return eachOnItsOwn(pieces.notes, turn);
    QString out = turn(pieces.sentence);
    if (!pieces.notes.isEmpty()) out += u' ' + eachOnItsOwn(pieces.notes, turn);
    return out;
}

auto madeSafe(bool& unsafe) {
    return [&unsafe](const QString& piece) { return sNoteTextToHTML(piece, &unsafe); };
}

// A text as the notes hold it where they hold it as text: escaped, without
// the NULs a browser would drop from it.
QString escapedText(const QString& text) { return sEscapeXML(QString(text).remove(QChar(0))); }

// A piece of a span's text in a file this system exported: the export wrote
// each note as HTML or as words that read back as HTML (sNoteHTMLToGEDCOM),
// and files of earlier versions hold the HTML of the tree's event text, so a
// piece that holds references and no mark-up keeps its references, one level
// of them. Any other piece is escaped, as in any other file: mark-up that a
// span's text holds stays text.
bool keepsReferences(const QString& piece) { return !piece.contains(u'<') && bHasHTMLEntity(piece); }
QString ownSpanPiece(const QString& piece, bool& unsafe) {
    return keepsReferences(piece) ? sNoteTextToHTML(piece, &unsafe) : escapedText(piece);
}

// A dated event's text that holds mark-up or line feeds is held by a div,
// each of its pieces made safe on its own; any other by a span, escaped.
bool heldByDiv(const QString& text) { return bHasHTMLEndTag(text) || text.contains(u'\n'); }

// Brief notes: what the notes show of an event's pieces, each read as the
// full notes hold it (a dated event's one-line text as it stands, or in a
// file this system exported, piece by piece).
QString shownEventText(const GEDEventClass& event, const QString& head, bool ownExport) {
    const EventPieces pieces = eventPieces(event, head);
    const QString text = pieces.joined();
    if (event.GetDate().isEmpty() || heldByDiv(text)) return eventOnItsOwn(pieces, sNoteTextShown);
    if (ownExport)
        return eventOnItsOwn(pieces, [](const QString& piece) {
            return keepsReferences(piece) ? sNoteTextShown(piece) : QString(piece).remove(QChar(0));
        });
    return QString(text).remove(QChar(0));
}

// The brief notes as a tooltip holds them: its reader turns the five XML
// entity references into characters, so an "&" that would begin one is
// written "&amp;", and the tooltip shows what the notes show.
QString asTooltip(const QString& text) { return protectEntityAmpersands(text); }

// The element of a dated event: a span around escaped one-line text, a div
// around text that already holds mark-up or line feeds, each of its pieces
// made safe on its own.
QString eventElement(const GEDEventClass& event, const QString& description, const QString& kind,
                     const EventPieces& pieces, bool ownExport, bool& unsafe) {
    const QString text = pieces.joined();
    const bool block = heldByDiv(text);
    const QString element = block ? QStringLiteral("div") : QStringLiteral("span");
    QString out = u'<' + element + QStringLiteral(" data-start='{") + sEncodeEventAttr(event.GetDate()) +
                  QStringLiteral("}' data-evtype='") + sEncodeEventAttr(kind) + QStringLiteral("' data-event='") +
                  sEncodeEventAttr(description) + QStringLiteral("' data-gtag='") +
                  sEncodeEventAttr(GEDTagClass::instance().GetTagname(event.GetType())) + u'\'';
    const QString payload = event.GetPayL();
    if (!payload.isEmpty()) out += QStringLiteral(" data-gpayl=\"") + sEncodeEventAttr(payload) + u'"';
    const QString gtype = event.GetGType();
    if (!gtype.isEmpty()) out += QStringLiteral(" data-gtype=\"") + sEncodeEventAttr(gtype) + u'"';
    QString content;
    if (block)
        content = eventOnItsOwn(pieces, madeSafe(unsafe));
    else if (ownExport)
        content = eventOnItsOwn(pieces, [&unsafe](const QString& piece) { return ownSpanPiece(piece, unsafe); });
    else
        content = escapedText(text);
    out += u'>' + content + QStringLiteral("</") + element + u'>';
    return out;
}

// The text with "<br/>" before each of its line feeds, in one pass.
// (QString::replace moves the rest of the text again for every thousand
// line feeds.) Room for a tag every 64 characters is made at once; the text
// grows past that, if it must, as any text grows.
QString withBreakTags(const QString& text) {
    const QStringView view(text);
    qsizetype lf = view.indexOf(u'\n');
    if (lf < 0) return text;
    QString out;
    out.reserve(text.size() + text.size() / 64 * 5 + 5);
    qsizetype from = 0;
    for (; lf >= 0; lf = view.indexOf(u'\n', from)) {
        out += view.mid(from, lf - from);
        out += QStringLiteral("<br/>\n");
        from = lf + 1;
    }
    out += view.mid(from);
    return out;
}

// The record's notes followed by each of its events, in line order. Mark-up
// a note may not hold is reported once for the whole file.
QString fullNotes(const GEDObject& record) {
    bool unsafe = false;
    const bool ownExport = record.store()->exportedBySystem;
    QString result = eachOnItsOwn(notePieces(record), madeSafe(unsafe));
    for (const GEDObject& line : record.GetData()) {
        if (line.kind() != GEDKind::Event) continue;
        const GEDEventClass event(line);
        QString kind;
        const QString description = sGetEventDescr(event.GetType(), kind);
        // An undated event has no element to carry its value (an occupation,
        // a title, a description), so the value joins its sentence rather than
        // being lost; "Y" only says that the event took place.
        QString head = description;
        const QString payload = event.GetPayL();
        if (event.GetDate().isEmpty() && !payload.isEmpty() && payload != QStringLiteral("Y"))
            head += QStringLiteral(": ") + payload;
        EventPieces pieces = eventPieces(event, head);
        // This system's export writes a dated event's whole text, as the tree
        // held it, as the event's notes: a sentence made again from the date
        // would say it twice, and once more on every round trip.
        if (ownExport && !event.GetDate().isEmpty() && !pieces.notes.isEmpty()) pieces.sentence.clear();
        if (!result.isEmpty()) result += QStringLiteral("\n\n");
        result += event.GetDate().isEmpty() ? eventOnItsOwn(pieces, madeSafe(unsafe))
                                            : eventElement(event, description, kind, pieces, ownExport, unsafe);
    }
    if (unsafe) record.store()->reportUnsafeNotes(record.node());
    return withBreakTags(result);
}

}  // namespace

QString GEDIndiClass::GetFullNotes() const { return isNull() ? QString() : fullNotes(*this); }

QString GEDIndiClass::GetBriefNotes() const {
    if (isNull()) return QString();
    const GEDEventClass birth = GetBirth();
    const GEDEventClass death = GetDeath();
    if (birth.isNull() && death.isNull()) return asTooltip(eachOnItsOwn(notePieces(*this), sNoteTextShown));
    const bool ownExport = store()->exportedBySystem;
    QString text;
    if (!birth.isNull()) text = shownEventText(birth, QStringLiteral("Born"), ownExport);
    if (!death.isNull()) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += shownEventText(death, QStringLiteral("Died"), ownExport);
    }
    return asTooltip(text);
}

QString GEDFamClass::GetFullNotes() const { return isNull() ? QString() : fullNotes(*this); }

QString GEDFamClass::GetBriefNotes() const {
    if (isNull()) return QString();
    const GEDEventClass marriage = GetMarriage();
    const bool ownExport = store()->exportedBySystem;
    return asTooltip(marriage.isNull() ? eachOnItsOwn(notePieces(*this), sNoteTextShown)
                                       : shownEventText(marriage, QStringLiteral("Married"), ownExport));
}
