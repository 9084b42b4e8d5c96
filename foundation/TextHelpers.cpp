#include "TextHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "TextCoreErrors.h"

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Reads a decimal number ("." separator, optional sign and exponent) from the
// start of s, skipping spaces, tabs and line breaks anywhere in it. Returns the
// value and how many characters of s it used (0 when no number was found).
struct Scanned {
    double value = 0;
    qsizetype used = 0;
};

Scanned scanNumber(QStringView s) {
    QByteArray text;  // the number's characters without blanks
    qsizetype i = 0, used = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && (isBlank(s[i]) || s[i] == u'\n' || s[i] == u'\r')) ++i;
    };
    skipBlanks();
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        text.append(char(s[i].unicode()));
        ++i;
        skipBlanks();
    }
    bool digits = false, point = false;
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            digits = true;
        } else if (s[i] == u'.' && !point) {
            point = true;
        } else if (!isBlank(s[i]) && s[i] != u'\n' && s[i] != u'\r') {
            break;
        }
        if (!isBlank(s[i]) && s[i] != u'\n' && s[i] != u'\r') text.append(char(s[i].unicode()));
        ++i;
        if (digits) used = i;
    }
    if (!digits) return {};
    // An exponent: E or D, an optional sign and at least one digit.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exponent.append(char(s[j++].unicode()));
        const qsizetype firstDigit = j;
        while (j < s.size() && isAsciiDigit(s[j])) exponent.append(char(s[j++].unicode()));
        if (j > firstDigit) {
            text += exponent;
            used = j;
        }
    }
    bool ok = false;
    const double value = QByteArray(text).toDouble(&ok);
    return ok ? Scanned{value, used} : Scanned{};
}

// The whole text (surrounding blanks allowed) as a number, or nothing.
std::optional<double> wholeNumber(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty() || t.contains(u' ') || t.contains(u'\t')) return std::nullopt;
    const Scanned n = scanNumber(t);
    if (n.used != t.size()) return std::nullopt;
    return n.value;
}

// "&#x" + the code point in upper-case hexadecimal, at least four digits, + ";".
void appendReference(QString& out, char32_t codePoint) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    char16_t digits[6];
    int n = 0;
    for (char32_t v = codePoint; v != 0 || n < 4; v >>= 4) digits[n++] = kHex[v & 0xF];
    out += QStringLiteral("&#x");
    while (n > 0) out += QChar(digits[--n]);
    out += u';';
}

}  // namespace

bool bAlwaysFalse() { return false; }

QString sGetVersion() {
    return QStringLiteral("V%1.%2.%3").arg(KV_VERSION_MAJOR).arg(KV_VERSION_MINOR).arg(KV_VERSION_PATCH);
}

QString sStringFromPtr(const void* p, qsizetype n) {
    if (!p || n <= 0) return QString();
    QString out(n, Qt::Uninitialized);
    std::memcpy(out.data(), p, std::size_t(n) * sizeof(char16_t));
    return out;
}

namespace {

// The text with each character for which `reference` gives a reference
// written as it; a run of other characters is appended at once, not a
// character at a time. A text without such characters is shared, not
// copied.
template <typename Reference>
QString withReferences(const QString& s, Reference reference) {
    const QChar* const text = s.constData();
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && reference(text[i].unicode()).isNull()) ++i;
    if (i == n) return s;
    QString out;
    out.reserve(n + n / 8 + 8);
    qsizetype from = 0;
    for (; i < n; ++i) {
        const QLatin1String written = reference(text[i].unicode());
        if (written.isNull()) continue;
        out.append(text + from, i - from);
        out += written;
        from = i + 1;
    }
    out.append(text + from, n - from);
    return out;
}

}  // namespace

QString sEscapeXML(const QString& s) {
    return withReferences(s, [](char16_t c) {
        switch (c) {
            case u'&': return QLatin1String("&amp;");
            case u'>': return QLatin1String("&gt;");
            case u'<': return QLatin1String("&lt;");
            case u'"': return QLatin1String("&quot;");
            case u'\'': return QLatin1String("&apos;");
            default: return QLatin1String();
        }
    });
}

QString escapeAttributeValue(const QString& s) {
    return withReferences(s, [](char16_t c) {
        switch (c) {
            case u'"': return QLatin1String("&quot;");
            case u'\'': return QLatin1String("&apos;");
            case u'<': return QLatin1String("&lt;");
            case u'>': return QLatin1String("&gt;");
            case u'\t': return QLatin1String("&#9;");
            case u'\n': return QLatin1String("&#10;");
            case u'\r': return QLatin1String("&#13;");
            default: return QLatin1String();
        }
    });
}

qsizetype xmlReferenceAt(QStringView text, qsizetype at, QChar* character) {
    static const std::pair<QStringView, QChar> references[] = {
        {u"&apos;", u'\''}, {u"&quot;", u'"'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}};
    const QStringView rest = text.mid(at);
    for (const auto& [reference, c] : references)
        if (rest.startsWith(reference)) {
            if (character) *character = c;
            return reference.size();
        }
    return 0;
}

QString sUnescapeXML(const QString& s) {
    // One pass over the text: each of the five references becomes its
    // character, and the "&" that "&amp;" leaves begins nothing ("&amp;lt;"
    // is "&lt;"). (Replacing one reference after the other reads the whole
    // text five times, and moves the rest of it again for every thousand
    // references.)
    const QStringView text(s);
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) return s;
    QString out;
    out.reserve(s.size());
    qsizetype from = 0;
    for (; amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        QChar character;
        const qsizetype length = xmlReferenceAt(text, amp, &character);
        if (length == 0) continue;
        out += text.mid(from, amp - from);
        out += character;
        from = amp + length;
    }
    if (from == 0) return s;
    out += text.mid(from);
    return out;
}

QString sReescapeXML(const QString& s) { return sEscapeXML(sUnescapeXML(s)); }

QString protectEntityAmpersands(const QString& s) {
    qsizetype amp = s.indexOf(u'&');
    if (amp < 0) return s;
    QString out;
    out.reserve(s.size() + 8);
    qsizetype from = 0;
    for (; amp >= 0; amp = s.indexOf(u'&', amp + 1)) {
        if (xmlReferenceAt(s, amp) == 0) continue;
        out += QStringView(s).mid(from, amp + 1 - from);
        out += QStringLiteral("amp;");
        from = amp + 1;
    }
    out += QStringView(s).mid(from);
    return out;
}

namespace {

// How many UTF-16 units from i make a character XML allows: 2 for a
// surrogate pair, 1 for a single unit, 0 for a unit XML does not allow (a
// control other than TAB, LF and CR, a lone surrogate, U+FFFE, U+FFFF).
int xmlCharacterUnits(const QString& s, qsizetype i) {
    const char16_t c = s[i].unicode();
    if (c < 32) return c == u'\t' || c == u'\n' || c == u'\r' ? 1 : 0;
    if (QChar::isHighSurrogate(c)) return i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()) ? 2 : 0;
    if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) return 0;
    return 1;
}

}  // namespace

QString sEncodeNonASCII(const QString& s) {
    // A C1 control stays as it is: a page read as HTML takes a reference to
    // one for a Windows-1252 character ("&#x0085;" for "\u2026").
    const auto kept = [](char16_t c) { return c == u'\t' || (c >= 32 && c < 128) || (c >= 0x80 && c <= 0x9F); };
    const char16_t* const text = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    // Nearly every line of a chart holds only tabs and printable ASCII: it is
    // shared, not copied.
    qsizetype i = 0;
    while (i < n && (text[i] == u'\t' || (text[i] >= 32 && text[i] < 128))) ++i;
    if (i == n) return s;
    // The kept characters between two references are appended a run at a
    // time: one call a character made this the chart's costliest step.
    QString out;
    out.reserve(n + 16);
    qsizetype from = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (kept(c)) {
            ++i;
            continue;
        }
        out.append(s.constData() + from, i - from);
        switch (xmlCharacterUnits(s, i)) {
            case 0: appendReference(out, 0xFFFD); ++i; break;  // not allowed in XML
            case 2:
                appendReference(out, QChar::surrogateToUcs4(c, text[i + 1]));
                i += 2;
                break;
            default: appendReference(out, c); ++i;
        }
        from = i;
    }
    out.append(s.constData() + from, n - from);
    return out;
}

namespace {

// The text with each unit that XML does not allow replaced by U+FFFD, but a
// NUL when `keepNUL` is set. A text that holds none is shared, not copied.
QString withXMLCharactersKeeping(const QString& s, bool keepNUL) {
    const char16_t* const text = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    // How many units from i make a character kept as it is (see
    // xmlCharacterUnits), 0 for a unit replaced.
    const auto kept = [&](qsizetype i) -> int {
        if (text[i] == 0) return keepNUL ? 1 : 0;
        return xmlCharacterUnits(s, i);
    };
    // Nearly every character lies from U+0020 to U+D7FF: one comparison.
    const auto plain = [](char16_t c) { return char16_t(c - 32) < char16_t(0xD800 - 32); };
    qsizetype i = 0;
    for (;;) {
        while (i < n && plain(text[i])) ++i;
        if (i == n) return s;
        const int units = kept(i);
        if (units == 0) break;
        i += units;
    }
    QString out = s;
    QChar* const changed = out.data();  // one copy, made here
    while (i < n) {
        if (plain(text[i])) {
            ++i;
            continue;
        }
        const int units = kept(i);
        if (units == 0) changed[i] = QChar(0xFFFD);
        i += units ? units : 1;
    }
    return out;
}

}  // namespace

QString withXMLCharacters(const QString& s) { return withXMLCharactersKeeping(s, false); }

QString withXMLCharactersButNUL(const QString& s) { return withXMLCharactersKeeping(s, true); }

QString sAddFullStop(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ') --end;
    QString out = s.left(end);
    if (!out.isEmpty() && !out.endsWith(u'.')) out += u'.';
    return out;
}

QString sTrimWhite(const QString& s) {
    qsizetype start = 0, end = s.size();
    while (start < end && isBlank(s[start])) ++start;
    while (end > start && isBlank(s[end - 1])) --end;
    return s.mid(start, end - start);
}

QString trimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

QString sFirstLine(const QString& s) {
    const qsizetype lf = s.indexOf(u'\n');
    return lf < 0 ? QString() : s.left(lf);
}

namespace {
bool isNameChar(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'-'; }
}  // namespace

bool bValidName(const QString& s) {
    if (s.isEmpty() || !isAsciiLetter(s[0])) return false;
    for (QChar c : s)
        if (!isNameChar(c)) return false;
    return true;
}

QString sMakeValidName(const QString& s, const QString& prefix) {
    QString name = s;
    for (QChar& c : name)
        if (!isNameChar(c)) c = u'_';
    if (name.isEmpty() || !isAsciiLetter(name[0])) name.prepend(prefix);
    return name;
}

bool beginsMarkup(QStringView text, qsizetype at) {
    if (at + 1 >= text.size()) return false;
    const QChar next = text.at(at + 1);
    return isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?';
}

bool isRegnalNumeral(QStringView word) {
    // The tens are the leading run of X and L, the units the rest; each must
    // be one of the usual forms (an empty one included).
    static constexpr std::array<std::u16string_view, 9> kTens = {u"",  u"X",  u"XX",  u"XXX", u"XL",
                                                                 u"L", u"LX", u"LXX", u"LXXX"};
    static constexpr std::array<std::u16string_view, 10> kUnits = {u"",  u"I",  u"II",  u"III",  u"IV",
                                                                   u"V", u"VI", u"VII", u"VIII", u"IX"};
    const auto isOneOf = [](QStringView part, const auto& forms) {
        return std::any_of(forms.begin(), forms.end(),
                           [part](std::u16string_view form) { return part == QStringView(form); });
    };
    if (word.endsWith(u'.')) word.chop(1);
    if (word.size() < 2) return false;
    qsizetype split = 0;
    while (split < word.size() && (word[split] == u'X' || word[split] == u'L')) ++split;
    return isOneOf(word.left(split), kTens) && isOneOf(word.mid(split), kUnits);
}

bool isRegnalNumeralWord(QStringView word) {
    const auto closes = [](QChar c) { return c == u',' || c == u';' || c == u':' || c == u')' || c == u']'; };
    while (!word.isEmpty() && closes(word.back())) word.chop(1);
    if (word.startsWith(u'(') || word.startsWith(u'[')) word = word.sliced(1);
    return isRegnalNumeral(word);
}

QString sFormatNum(double value) {
    // Rounded to three decimals, then a third decimal of 0 is dropped.
    QString text = QString::number(value, 'f', 3);  // always "." whatever the locale
    if (text.endsWith(u'0')) text.chop(1);
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    return text;
}

QString sFormatPct(double fraction) { return sFormatNum(fraction * 100) + u'%'; }

float sngVal(const QString& s) { return static_cast<float>(scanNumber(s).value); }

float sngNumOrPct(const QString& s) {
    if (s.endsWith(u'%')) {
        const std::optional<double> n = wholeNumber(s.left(s.size() - 1));
        if (!n) throw AppError(RuntimeError::TypeMismatch, QStringLiteral("sngNumOrPct"), QStringLiteral("Type mismatch"));
        return static_cast<float>(*n / 100);
    }
    return sngVal(s);
}

bool bIsNumber(const QString& s) {
    if (s.isEmpty()) return false;
    int digits = 0, points = 0;
    for (QChar c : s) {
        if (isAsciiDigit(c)) ++digits;
        else if (c == u'.') ++points;
        else return false;
    }
    return digits > 0 && points <= 1;
}

bool bIsNumOrPct(const QString& s) {
    if (s.isEmpty()) return false;
    return bIsNumber(s.endsWith(u'%') ? s.left(s.size() - 1) : s);
}

bool bIsBoolean(const QString& s) {
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return true;
    return wholeNumber(s).has_value();
}

bool bIsInteger(const QString& s) {
    const std::optional<double> n = wholeNumber(s);
    if (!n) return false;
    const double rounded = std::nearbyint(*n);  // halves to even, as integer conversion does
    return rounded >= -32768 && rounded <= 32767;
}

bool bIsLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int iDaysInMonth(int iMonth, int iYear) {
    switch (iMonth) {
        case 2: return bIsLeapYear(iYear) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}
