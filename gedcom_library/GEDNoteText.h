#pragma once

#include <QString>
#include <QStringView>

#include "KinreadExport.h"

// Helpers the records use when they turn GEDCOM text into notes, captions and
// picture links.

// True when the text holds an HTML end tag of a, p, b, i, u, div or span, or
// a line break ("</a>", "</b >", "<br>", "<br/>", "</br>"), in any of the
// forms a browser reads as that tag: its name in any letter case, white
// space (blanks, tabs, line feeds, form feeds, carriage returns), attributes
// or a "/" before its ">" (a line break's start tag counts from its name
// and what follows it).
KINREAD_API bool bHasHTMLEndTag(const QString& sText);
// True when the text holds one of the five XML entities, in any case.
KINREAD_API bool bHasHTMLEntity(const QString& sText);
// True when the text holds mark-up that a note's HTML holds wherever it
// holds an element: an end tag of an element a note may hold other than a
// picture ("</b>", "</sub>", "</h1>", ...), or the start tag of a line break
// or a picture, which have no end tag ("<br>", "<br/>", "<br />", "<img
// src=...>"); "</br>" is a line break too. Each in any of the forms a browser
// reads as that tag: its name in any letter case, white space (blanks, tabs,
// line feeds, form feeds, carriage returns), attributes or a "/" before its
// ">" ("</b >", "</a\n>", "</span class=x>"); a start tag counts from its
// name and the white space, "/" or ">" after it.
KINREAD_API bool bHasNoteMarkup(const QString& sText);
// A character that the words of a GEDCOM NOTE cannot stand for: a control
// character other than a tab, a line feed and a carriage return (a NOTE
// writes a tab as it is, and a line feed or a carriage return that a
// reference stands for as the blank a browser shows), or U+FFFE, U+FFFF.
inline bool bNotForWords(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u >= 0xFFFE;
}
// Text with its character references read as a browser reads them (named,
// numeric, with or without ";"; a "&" that begins none kept), a line feed or a
// carriage return that one stands for as the blank it shows: only a line feed
// written as one is a line break in the notes. `pSpellsNotForWords`, when
// given, is set when a reference stands for a character bNotForWords names.
KINREAD_API QString sDecodedAsShown(QStringView text, bool* pSpellsNotForWords = nullptr);
// True when the text holds a numeric character reference to such a
// character ("&#10;"): words never spell one so, and note HTML written as a
// NOTE spells such a character so, as a NOTE cannot hold it.
KINREAD_API bool bSpellsControlCharacter(const QString& sText);
// True when text read from a GEDCOM NOTE is taken for HTML: it holds note
// mark-up, one of the five XML entities or a control spelled by reference.
KINREAD_API bool bReadsAsHTML(const QString& sText);
// Text that already looks like HTML (bReadsAsHTML) comes back with the
// mark-up a note may hold (see safeNoteMarkup; `pUnsafe`, when given, is set
// when anything else was shown as text or left out); any other text is
// XML-escaped, without the NULs a browser would drop from it.
KINREAD_API QString sNoteTextToHTML(const QString& sText, bool* pUnsafe = nullptr);
// The text as a browser shows it: tags and comments, read as a browser reads
// them, taken out (a "<" that begins no tag, as in "3<5", is text), a blank
// where a block element or a line break stood, every character reference of
// the text read once as a browser reads it (a line feed or a carriage
// return that one stands for is the blank it shows), a NUL in text dropped (U+FFFD
// where a browser keeps it, as in the text of inline SVG), and a CDATA
// section's text kept where a browser shows it (inside SVG and MathML), and
// nothing of a template's content, which a page does not hold. A tag
// the text ends inside is kept as written, with the rest of the text, as the
// notes show it.
KINREAD_API QString sStripHTML(const QString& sText);
// The text that a note's page shows of a piece of notes as sNoteTextToHTML
// writes it: what a browser shows (sStripHTML) of the mark-up safeNoteMarkup
// keeps of it, where it is read as HTML, else the text as it stands, without
// NULs.
KINREAD_API QString sNoteTextShown(const QString& sText);
// An image-redirect link of the outside genealogy service rewritten to the
// service's media link of the same image; any other URL unchanged.
KINREAD_API QString sCorrectImageURL(const QString& sURL);
// True when the text is longer than two characters and begins with an ASCII letter.
KINREAD_API bool bStartsWithLetter(const QString& sText);
