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

// Each piece of a note made safe on its own (text that holds HTML kept to
// the mark-up a note may hold, any other text escaped), so that whatever one
// piece leaves open (a comment, a tag, an element) ends with it and hides or
// changes nothing of the next; joined with `separator`.
QString safePieces(const QStringList& pieces, const QString& separator, bool& unsafe) {
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += sNoteTextToHTML(pieces[i], &unsafe);
    }
    return out;
}

QString safeEventText(const EventPieces& pieces, bool& unsafe) {
    QString out = sNoteTextToHTML(pieces.sentence, &unsafe);
    if (!pieces.notes.isEmpty()) out += u' ' + safePieces(pieces.notes, QStringLiteral("\n\n"), unsafe);
    return out;
}

// The same as plain text, for brief notes: each piece without its mark-up.
QString plainPieces(const QStringList& pieces) {
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i) out += QStringLiteral("\n\n");
        out += sStripHTML(pieces[i]);
    }
    return out;
}

QString plainEventText(const GEDEventClass& event, const QString& head) {
    const EventPieces pieces = eventPieces(event, head);
    QString out = sStripHTML(pieces.sentence);
    if (!pieces.notes.isEmpty()) out += u' ' + plainPieces(pieces.notes);
    return out;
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
    out += u'>' + (block ? safeEventText(pieces, unsafe) : sEscapeXML(text)) + QStringLiteral("</") + element + u'>';
    return out;
}

// The record's notes followed by each of its events, in line order. Mark-up
// a note may not hold is reported once for the whole file.
QString fullNotes(const GEDObject& record) {
    bool unsafe = false;
    QString result = safePieces(notePieces(record), QStringLiteral("\n\n"), unsafe);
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
        result += event.GetDate().isEmpty() ? safeEventText(pieces, unsafe)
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
    if (birth.isNull() && death.isNull()) return plainPieces(notePieces(*this));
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
    return marriage.isNull() ? plainPieces(notePieces(*this)) : plainEventText(marriage, QStringLiteral("Married"));
}
