#include "HTMLCharacterReferences.h"

#include <algorithm>
#include <iterator>

#include "TextHelpers.h"
#include "Windows1252.h"

namespace {

struct NamedReference {
    const char* name;  // without ";"
    char32_t first;
    char16_t second;   // 0 when the name stands for one character
    bool legacy;       // a browser also reads the name without ";"
};

constexpr NamedReference kNamedReferences[] = {
#include "HTMLNamedReferences.inc"
};

// The longest name without ";" ("CounterClockwiseContourIntegral"), and the
// longest of those a browser also reads without it ("frac12", "Ccedil").
constexpr qsizetype kLongestName = 31;
constexpr qsizetype kLongestLegacyName = 6;

// <0, 0 or >0 as `name` sorts before, with or after the code units of `text`.
int compareName(const char* name, QStringView text) {
    qsizetype i = 0;
    for (; name[i] && i < text.size(); ++i) {
        const char16_t a = char16_t(static_cast<unsigned char>(name[i])), b = text[i].unicode();
        if (a != b) return a < b ? -1 : 1;
    }
    if (name[i]) return 1;
    return i < text.size() ? -1 : 0;
}

const NamedReference* findName(QStringView name) {
    const auto it = std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), name,
                                     [](const NamedReference& r, QStringView n) { return compareName(r.name, n) < 0; });
    return it != std::end(kNamedReferences) && compareName(it->name, name) == 0 ? it : nullptr;
}

void appendCodePoint(QString& out, char32_t c) {
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

bool isAsciiAlphanumeric(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); }

int digitValue(QChar c, bool hex) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (hex && u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// "&#" at `at`: decimal or, after "x" or "X", hexadecimal digits, then a ";"
// a browser does without.
qsizetype readNumericReference(QStringView text, qsizetype at, QString& out) {
    const qsizetype n = text.size();
    const bool hex = at + 2 < n && (text[at + 2] == u'x' || text[at + 2] == u'X');
    const qsizetype digits = at + (hex ? 3 : 2);
    qsizetype p = digits;
    char32_t code = 0;
    for (int d; p < n && (d = digitValue(text[p], hex)) >= 0; ++p)
        code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(d), 0x110000);  // past U+10FFFF is all one
    if (p == digits) return 0;
    if (p < n && text[p] == u';') ++p;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    } else if (code >= 0x80 && code <= 0x9F) {
        const char byte = char(code);
        code = decodeWindows1252(&byte, 1).at(0).unicode();
    }
    appendCodePoint(out, code);
    return p - at;
}

}  // namespace

qsizetype readHTMLReference(QStringView text, qsizetype at, HTMLReferenceContext where, QString& out) {
    const qsizetype n = text.size();
    if (at + 1 >= n || text[at] != u'&') return 0;
    if (text[at + 1] == u'#') return readNumericReference(text, at, out);
    qsizetype end = at + 1;
    while (end < n && isAsciiAlphanumeric(text[end])) ++end;
    const qsizetype run = end - at - 1;
    if (run == 0) return 0;
    // A browser reads the longest name it knows: a whole run of letters and
    // digits followed by ";", else the longest start of the run that it also
    // reads without ";".
    if (end < n && text[end] == u';' && run <= kLongestName) {
        if (const NamedReference* r = findName(text.mid(at + 1, run))) {
            appendCodePoint(out, r->first);
            if (r->second) out += QChar(r->second);
            return run + 2;
        }
    }
    for (qsizetype length = std::min(run, kLongestLegacyName); length > 0; --length) {
        const NamedReference* r = findName(text.mid(at + 1, length));
        if (!r || !r->legacy) continue;
        const qsizetype next = at + 1 + length;
        if (where == HTMLReferenceContext::Attribute && next < n &&
            (text[next] == u'=' || isAsciiAlphanumeric(text[next])))
            return 0;
        appendCodePoint(out, r->first);
        if (r->second) out += QChar(r->second);
        return length + 1;
    }
    return 0;
}

QString decodeHTMLReferences(QStringView text, HTMLReferenceContext where) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (amp >= 0) {
        out += text.mid(from, amp - from);
        const qsizetype used = readHTMLReference(text, amp, where, out);
        if (used == 0) {
            out += u'&';
            from = amp + 1;
        } else {
            from = amp + used;
        }
        amp = text.indexOf(u'&', from);
    }
    out += text.mid(from);
    return out;
}
