/*
 * Converts between Windows-1252 bytes and UTF-16 text and checks UTF-8 byte input. Decoding and
 * encoding share the kHigh table for bytes 0x80 to 0x9F, while every other byte is the code point
 * of the same number. The UTF-8 check walks the bytes once, skipping ASCII runs, and reports the
 * lead byte of the first bad sequence.
 */
#include "Windows1252.h"

#include <array>
#include <cstdint>

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Finds a character's byte by searching kHigh: U+20AC is at index 0, so it gives byte 0x80. A C1
// control not in the table, or a lone surrogate, gives "?".
char encodeOne(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString decodeWindows1252(const char* bytes, qsizetype n) {
    // The string is created at full length and each unit written once, since every byte decodes to
    // exactly one UTF-16 unit.
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = src[i];
        dst[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

QByteArray encodeWindows1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only a well-formed pair is taken as one character; a lone high or low surrogate falls
        // through to encodeOne, which also gives "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out.append('?');  // one character outside the code page
            ++i;
            continue;
        }
        out.append(encodeOne(c));
    }
    return out;
}

int utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isValidUtf8(const char* bytes, qsizetype n) {
    return firstInvalidUtf8(bytes, n) < 0;
}

// Checks lead and continuation bytes, overlong forms, surrogates and the U+10FFFF limit, in that
// order.
qsizetype firstInvalidUtf8(const char* bytes, qsizetype n) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < n) {
        // Skip ASCII eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t w;
            __builtin_memcpy(&w, s + i, 8);
            // Any byte with its high bit set stops the fast path, so the byte-by-byte code below
            // handles it.
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        // Leads 0xC0 and 0xC1 are not accepted here, which rules out overlong two-byte forms
        // without a value check.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        // The sequence needs bytes up to i + extra; one cut short by the end of the input fails at
        // its lead.
        if (i + extra >= n) return i;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong three- and four-byte forms fail here: E0 80 80 decodes to 0, below 0x800. F4 90
        // 80 80 decodes above U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return i;
        // Encoded surrogates such as ED A0 80 (U+D800) are not valid UTF-8 characters.
        if (cp >= 0xD800 && cp <= 0xDFFF) return i;
        i += extra + 1;
    }
    return -1;
}
