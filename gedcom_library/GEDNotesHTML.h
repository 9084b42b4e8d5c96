#pragma once

#include <QString>

#include "KinreadExport.h"

// The event mark-up of notes: every dated event of a person or family becomes
// an element whose data- attributes (data-start, data-evtype, data-event,
// data-gtag, data-gpayl, data-gtype) carry its date, kind, description and
// GEDCOM details. Attribute values are entity-encoded so that quotes, "<" or
// "&" in a date phrase, a description or a payload cannot end the attribute
// early; whoever reads the mark-up back decodes each value with
// sDecodeEventAttr.

// "&", ">", "<", the double quote and "'" as entity references; any other
// text unchanged.
KINREAD_API QString sEncodeEventAttr(const QString& sValue);
// The inverse of sEncodeEventAttr: the five entity references back to
// their characters ("&amp;" last, so "&amp;lt;" gives "&lt;").
KINREAD_API QString sDecodeEventAttr(const QString& sValue);

// The text of a GEDCOM NOTE that sNoteTextToHTML reads back as this note
// HTML. GEDCOM notes are plain text to other readers, so HTML without
// mark-up becomes its words: every character reference read as a browser
// reads it (named, numeric, with or without ";"), a "&" that begins no
// reference kept. Words that would be taken for HTML when read back
// (bReadsAsHTML) are written with the five references instead, so that they
// keep their one level of escaping; where a reference stands for a character
// that words cannot hold (bNotForWords), the HTML is written escaped with
// that character spelled by a numeric reference. HTML with a tag (a "<" that
// begins a start or end tag; "3 < 4" holds none) is written as it stands;
// mark-up a browser shows nothing of (a comment, a bogus comment) is no part
// of the words of HTML that holds no tag.
KINREAD_API QString sNoteHTMLToGEDCOM(const QString& sHTML);
