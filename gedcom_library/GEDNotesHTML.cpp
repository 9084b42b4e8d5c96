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

// The texts of a record's or an event's NOTE lines.
QStringList notePieces(const GEDObject& record) { return record.store()->notePiecesOf(record.node()); }

// What is said of one event: its sentence (the head word or description,
// the date in words, the place, a full stop) and the event's own notes.
struct EventPieces {
    QString sentence;
    QStringList notes;
    // All of it as one text: the sentence, then the notes after a blank, a
    // blank line between two.
    QString joined() const {
        return notes.isEmpty() ? sentence : sentence + u' ' + notes.join(QStringLiteral("\n\n"));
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
    QString out = turn(pieces.sentence);
    if (!pieces.notes.isEmpty()) out += u' ' + eachOnItsOwn(pieces.notes, turn);
    return out;
}

auto madeSafe(bool& unsafe) {
    return [&unsafe](const QString& piece) { return sNoteTextToHTML(piece, &unsafe); };
}

// A piece of brief notes: the words the full notes show of it. A piece that
// they take for HTML loses its mark-up; any other is plain text already, and
// a "<" in it begins no tag.
QString briefPiece(const QString& piece) {
    return bHasHTMLEndTag(piece) || bHasHTMLEntity(piece) ? sStripHTML(piece) : piece;
}

// Brief notes: each piece without its mark-up.
QString plainEventText(const GEDEventClass& event, const QString& head) {
    return eventOnItsOwn(eventPieces(event, head), briefPiece);
}

// The element of a dated event: a span around escaped one-line text, a div
// around text that already holds mark-up or line feeds, each of its pieces
// made safe on its own.
QString eventElement(const GEDEventClass& event, const QString& description, const QString& kind,
                     const EventPieces& pieces, bool& unsafe) {
    const QString text = pieces.joined();
    const bool block = bHasHTMLEndTag(text) || text.contains(u'\n');
    const QString element = block ? QStringLiteral("div") : QStringLiteral("span");
    QString out = u'<' + element + QStringLiteral(" data-start='{") + sEncodeEventAttr(event.GetDate()) +
                  QStringLiteral("}' data-evtype='") + sEncodeEventAttr(kind) + QStringLiteral("' data-event='") +
                  sEncodeEventAttr(description) + QStringLiteral("' data-gtag='") +
                  sEncodeEventAttr(GEDTagClass::instance().GetTagname(event.GetType())) + u'\'';
    const QString payload = event.GetPayL();
    if (!payload.isEmpty()) out += QStringLiteral(" data-gpayl=\"") + sEncodeEventAttr(payload) + u'"';
    const QString gtype = event.GetGType();
    if (!gtype.isEmpty()) out += QStringLiteral(" data-gtype=\"") + sEncodeEventAttr(gtype) + u'"';
    out += u'>' + (block ? eventOnItsOwn(pieces, madeSafe(unsafe)) : sEscapeXML(text)) + QStringLiteral("</") + element + u'>';
    return out;
}

// The record's notes followed by each of its events, in line order. Mark-up
// a note may not hold is reported once for the whole file.
QString fullNotes(const GEDObject& record) {
    bool unsafe = false;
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
        const EventPieces pieces = eventPieces(event, head);
        if (!result.isEmpty()) result += QStringLiteral("\n\n");
        result += event.GetDate().isEmpty() ? eventOnItsOwn(pieces, madeSafe(unsafe))
                                            : eventElement(event, description, kind, pieces, unsafe);
    }
    if (unsafe) record.store()->reportUnsafeNotes(record.node());
    result.replace(QChar(u'\n'), QStringLiteral("<br/>\n"));
    return result;
}

}  // namespace

QString GEDIndiClass::GetFullNotes() const { return isNull() ? QString() : fullNotes(*this); }

QString GEDIndiClass::GetBriefNotes() const {
    if (isNull()) return QString();
    const GEDEventClass birth = GetBirth();
    const GEDEventClass death = GetDeath();
    if (birth.isNull() && death.isNull()) return eachOnItsOwn(notePieces(*this), briefPiece);
    QString text;
    if (!birth.isNull()) text = plainEventText(birth, QStringLiteral("Born"));
    if (!death.isNull()) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += plainEventText(death, QStringLiteral("Died"));
    }
    return text;
}

QString GEDFamClass::GetFullNotes() const { return isNull() ? QString() : fullNotes(*this); }

QString GEDFamClass::GetBriefNotes() const {
    if (isNull()) return QString();
    const GEDEventClass marriage = GetMarriage();
    return marriage.isNull() ? eachOnItsOwn(notePieces(*this), briefPiece) : plainEventText(marriage, QStringLiteral("Married"));
}
