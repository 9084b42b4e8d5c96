#pragma once

#include <iterator>
#include <type_traits>
#include <utility>

#include <QString>
#include <QStringView>

// Small text, XML, name, number and date helpers used throughout the system.
// Numbers are read and written with "." as the decimal separator whatever the
// user's locale.

// ---- Arrays and values --------------------------------------------------------

// Number of elements of a container; 0 for an empty one.
template <typename Container>
int iArraySize(const Container& array) {
    return static_cast<int>(std::size(array));
}

// The largest of the values, in their common type (numbers compare
// numerically); the first of equal maxima wins.
template <typename T, typename... Rest>
std::common_type_t<T, Rest...> vMaxOfArray(T first, Rest... rest) {
    using R = std::common_type_t<T, Rest...>;
    R best = R(std::move(first));
    ((R(rest) > best ? void(best = R(rest)) : void()), ...);
    return best;
}

// False: a switch that keeps unfinished features hidden.
bool bAlwaysFalse();

// "V" + major + "." + minor + "." + revision of the program's version.
QString sGetVersion();

// A string of n UTF-16 code units copied from a byte address.
QString sStringFromPtr(const void* p, qsizetype n);

// ---- XML and text -----------------------------------------------------------

// "&", ">", "<", the double quote and "'" as entity references, in that order.
QString sEscapeXML(const QString& s);
// Text for a quoted attribute value of HTML or XML: the quotes, "<", ">"
// and the white space controls (tab, line feed, carriage return) as
// character references, so that the value neither ends early nor breaks its
// tag's line; "&" and the references the text holds are left as they are.
QString escapeAttributeValue(const QString& s);
// The five entity references of sEscapeXML back to characters ("&amp;" last).
QString sUnescapeXML(const QString& s);
// The length of the one of those five references that begins at `at`, and
// its character in `character` when given; 0 where none begins.
qsizetype xmlReferenceAt(QStringView text, qsizetype at, QChar* character = nullptr);
// Escapes text that may already hold those entities exactly once.
QString sReescapeXML(const QString& s);
// The text written so that sUnescapeXML reads it back as it is: each "&"
// that begins one of the five entity references written "&amp;", any other
// character as it is. sReescapeXML of the result shows the text itself.
QString protectEntityAmpersands(const QString& s);
// Every character below 32 other than TAB, and every character from 128 up
// but the C1 controls (U+0080 to U+009F), as a hexadecimal character
// reference ("&#x" + at least four upper-case digits + ";"). A surrogate pair
// is written as one reference to its code point; characters XML does not
// allow (other controls, lone surrogates, U+FFFE, U+FFFF) are written as
// U+FFFD. A C1 control stays as it is (XML allows it), since a page read as
// HTML takes a reference to one for the Windows-1252 character of that
// number ("&#x0085;" reads as U+2026).
QString sEncodeNonASCII(const QString& s);
// The text with each character that sEncodeNonASCII writes as U+FFFD (the
// controls other than TAB, LF and CR, lone surrogates, U+FFFE and U+FFFF)
// replaced by U+FFFD, so that text can be read as the file written from it
// will read.
QString withXMLCharacters(const QString& s);
// withXMLCharacters, but a NUL stays NUL: a page reading HTML drops it from
// text and reads it as U+FFFD anywhere else, which its reader decides.
QString withXMLCharactersButNUL(const QString& s);
// Trailing spaces removed; "." appended unless the result is empty or ends with ".".
QString sAddFullStop(const QString& s);
// Leading and trailing spaces and tabs removed.
QString sTrimWhite(const QString& s);
// Leading and trailing spaces removed; other white space stays.
QString trimBlanks(const QString& text);
// The text before the first line feed; "" when the text holds none.
QString sFirstLine(const QString& s);
// The key rule: an ASCII letter, then ASCII letters, digits, "_" and "-".
bool bValidName(const QString& s);
// A name the key rule accepts, made from s: every character the rule does not
// allow becomes "_", and a name that would not begin with an ASCII letter
// gets `prefix` (which must begin with one) in front.
QString sMakeValidName(const QString& s, const QString& prefix);
// "A" to "Z" and "a" to "z"; "0" to "9".
bool isAsciiLetter(QChar c);
bool isAsciiDigit(QChar c);
// Whether the "<" at `at` begins mark-up as a browser reads it: a tag, an end
// tag, a comment or what a browser passes over as one. Any other "<" ("3 < 4")
// is text.
bool beginsMarkup(QStringView text, qsizetype at);
// Whether a word is a ruler's number as names write it ("II", "XIV",
// "XXIII", "LXIV"), which a short name keeps whole where it cuts other middle
// words to their initials, since "Louis X." would name another king. Only a
// numeral of two letters or more, in capitals, written in the usual form and
// made of I, V, X and L (2 to 89) counts: a single letter is an initial, and
// words of C, D and M that merely read as numerals ("DIX", "MIX") are more
// likely names than numbers no ruler reached. The numeral may end in the full
// stop that marks it as an ordinal in some languages ("Heinrich XIV.").
bool isRegnalNumeral(QStringView word);
// Whether a word of a name is a ruler's number once the punctuation that sets
// it apart from the words around it is set aside: the commas, semicolons,
// colons and closing brackets after it ("Waleran III, Count de Meulan",
// "(XI; II)") and an opening bracket before it. A short name keeps such a
// word whole, punctuation included.
bool isRegnalNumeralWord(QStringView word);

// ---- Numbers, independent of the locale -------------------------------------

// The number with two or three decimals ("0.00#"), "." as decimal separator.
QString sFormatNum(double value);
// sFormatNum of the fraction times 100, followed by "%".
QString sFormatPct(double fraction);
// The number at the start of the text (blanks ignored); 0 when there is none.
float sngVal(const QString& s);
// "25%" gives 0.25; otherwise sngVal. A part before "%" that is not a number
// raises the type-mismatch error.
float sngNumOrPct(const QString& s);
// Not empty, only digits and ".", at least one digit, at most one ".".
bool bIsNumber(const QString& s);
// bIsNumber of the text without one trailing "%"; False for "".
bool bIsNumOrPct(const QString& s);
// "True" or "False" in any letter case, or a number.
bool bIsBoolean(const QString& s);
// A number that rounds into a signed 16-bit integer.
bool bIsInteger(const QString& s);

// ---- Dates --------------------------------------------------------------------

bool bIsLeapYear(int iYear);
// 28 or 29 for month 2, 30 for months 4, 6, 9 and 11, 31 for every other value.
int iDaysInMonth(int iMonth, int iYear);
