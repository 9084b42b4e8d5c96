#include "GEDNotesHTML.h"

#include <algorithm>

#include "GEDDateText.h"
#include "GEDEventClass.h"
#include "GEDEventTable.h"
#include "GEDFamClass.h"
#include "GEDIndiClass.h"
#include "GEDNoteText.h"
#include "GEDStore.h"
#include "GEDTagClass.h"
#include "HTMLCharacterReferences.h"
#include "HTMLTokens.h"
#include "TextHelpers.h"

QString sEncodeEventAttr(const QString& sValue) { return sEscapeXML(sValue); }

QString sDecodeEventAttr(const QString& sValue) { return sUnescapeXML(sValue); }

namespace {

// The stretches of text of HTML whose only mark-up is what a browser shows
// nothing of (comments, bogus comments, "</>"), which together make the
// text it shows; false when it holds a tag (or a tag it ends inside).
bool textsAroundHiddenMarkup(QStringView html, QList<QStringView>& texts) {
    qsizetype at = html.indexOf(u'<');
    while (at >= 0 && !beginsMarkup(html, at)) at = html.indexOf(u'<', at + 1);
    if (at < 0) {
        texts.append(html);
        return true;
    }
    HTMLTokenizer tokens(html);
    HTMLToken token;
    while (tokens.next(token)) {
        if (token.kind == HTMLToken::Kind::Hidden) continue;
        if (token.kind != HTMLToken::Kind::Text) return false;
        texts.append(html.mid(token.from, token.to - token.from));
    }
    return true;
}

}  // namespace

QString sNoteHTMLToGEDCOM(const QString& sHTML) {
    QList<QStringView> texts;
    if (!textsAroundHiddenMarkup(sHTML, texts)) return sHTML;
    // The words a browser shows of it; a line feed or a carriage return that a
    // reference stands for is a blank there, where a NOTE's line feed is a
    // line break. Each stretch of text is read on its own, as a browser
    // reads it: a comment between "&am" and "p;" makes no reference.
    bool spelled = false;  // a reference stands for a character words cannot hold
    QString words;
    for (const QStringView text : std::as_const(texts)) words += sDecodedAsShown(text, &spelled);
    if (!spelled) return bReadsAsHTML(words) ? sEscapeXML(words) : words;
    // HTML again, in the one form of it that reads back as this HTML: its
    // characters escaped, those words cannot hold spelled by reference.
    QString escaped;
    escaped.reserve(sHTML.size() + 16);
    for (const QStringView html : std::as_const(texts)) {
        for (qsizetype at = 0; at < html.size();) {
            QString character;
            const qsizetype used =
                html.at(at) == u'&' ? readHTMLReference(html, at, HTMLReferenceContext::Text, character) : 0;
            if (used == 0) character = html.at(at);
            for (const QChar c : std::as_const(character))
                escaped += used && (bNotForWords(c) || c == u'\n' || c == u'\r')
                               ? QStringLiteral("&#") + QString::number(c.unicode()) + u';'
                               : sEscapeXML(QString(c));
            at += std::max<qsizetype>(used, 1);
        }
    }
    return escaped;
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

// This system's export writes a dated event's whole text, as the tree held
// it, as the event's notes: a sentence made again from the date would say it
// twice, and once more on every round trip. So in a file it exported a dated
// event with notes is what its notes say.
EventPieces eventPieces(const GEDEventClass& event, const QString& head, bool ownExport) {
    QStringList notes = notePieces(event);
    const QString date = event.GetDate();
    if (ownExport && !date.isEmpty() && !notes.isEmpty()) return {QString(), notes};
    QString text = head;
    if (!date.isEmpty()) text += sGetEventPhrase(date) + sGetEventDate(date);
    const QString place = event.GetPlace();
    if (!place.isEmpty()) text += QStringLiteral(" in ") + place;
    return {sAddFullStop(text), notes};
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
bool keepsReferences(const QString& piece) { return !piece.contains(u'<') && bReadsAsHTML(piece); }
QString ownSpanPiece(const QString& piece, bool& unsafe) {
    return keepsReferences(piece) ? sNoteTextToHTML(piece, &unsafe) : escapedText(piece);
}

// A dated event's text that holds mark-up or line feeds is held by a div,
// each of its pieces made safe on its own; any other by a span, escaped.
bool heldByDiv(const QString& text) { return bHasNoteMarkup(text) || text.contains(u'\n'); }

// Brief notes: what the notes show of an event's pieces, each read as the
// full notes hold it (a dated event's one-line text as it stands, or in a
// file this system exported, piece by piece).
QString shownEventText(const GEDEventClass& event, const QString& head, bool ownExport) {
    const EventPieces pieces = eventPieces(event, head, ownExport);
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
        const EventPieces pieces = eventPieces(event, head, ownExport);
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
