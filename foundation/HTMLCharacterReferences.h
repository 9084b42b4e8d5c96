#pragma once

#include <QString>
#include <QStringView>

// Character references read as a browser reads them: the named ones of the
// HTML standard's whole list (about a hundred of which a browser also reads
// without their ";"), and numeric ones, decimal or hexadecimal, with or
// without their ";", with the characters a browser puts in their place: the
// Windows-1252 character for a number from 0x80 to 0x9F that code page
// assigns, U+FFFD for 0, for a surrogate and for a number past U+10FFFF.

// Where a reference stands. In an attribute value a name that a browser also
// reads without ";", written so and followed by "=", a letter or a digit, is
// no reference; in text it is one ("&notit;" reads as "¬it;").
enum class HTMLReferenceContext { Text, Attribute };

// The reference that begins with the "&" at `at`: the characters it stands
// for are appended to `out`, and the result is how many characters of `text`
// it takes. 0, with nothing appended, when that "&" begins no reference (a
// browser shows it and what follows as written).
qsizetype readHTMLReference(QStringView text, qsizetype at, HTMLReferenceContext where, QString& out);

// The text with every reference it holds in place of what it stands for,
// each read once.
QString decodeHTMLReferences(QStringView text, HTMLReferenceContext where);
