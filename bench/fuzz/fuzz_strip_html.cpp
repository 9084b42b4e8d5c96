// The brief notes' stripper (sStripHTML), in two ways chosen by the first
// byte.
//
// Any text (the rest as UTF-8, or as UTF-16 little endian, which reaches lone
// surrogates): what is shown holds no NUL; every letter and digit of the
// text outside tags, comments, templates and the like is shown, in order;
// text escaped for XML is shown exactly as it was, but for its NULs (every
// reference read once, nothing taken for a tag); text without "<", "&" or
// NUL is shown as it stands.
//
// A note put together from pieces whose shown text a browser's rules fix (the
// rest of the bytes choose them): words, named and numeric references of
// every kind, tags, comments, a NUL inside a word, CDATA sections inside and
// outside SVG and MathML, the text of scripts and text areas, a style inside
// SVG, a template: what is shown is exactly the shown text of the pieces, in
// order, and none of their tags.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QList>

#include "FuzzSupport.h"
#include "GEDNoteText.h"
#include "HTMLCharacterReferences.h"
#include "HTMLTokens.h"
#include "TextHelpers.h"

namespace {

// Ends the run, saying which rule did not hold.
#define check(holds) FUZZ_CHECK(holds)

void checkAnyText(const QString& text) {
    const QString shown = sStripHTML(text);
    check(!shown.contains(QChar(0)));
    QString outside;
    HTMLTokenizer tokens(text, HTMLForeignContent::AsBrowser);
    HTMLToken token;
    while (tokens.next(token))
        if (token.kind == HTMLToken::Kind::Text)
            outside += decodeHTMLReferences(QStringView(text).mid(token.from, token.to - token.from),
                                            HTMLReferenceContext::Text);
    // (A template's content is no part of the page.)
    if (!text.contains(QStringLiteral("template"), Qt::CaseInsensitive))
        check(fuzz::isSubsequence(fuzz::alphanumerics(outside), fuzz::alphanumerics(shown)));
    check(sStripHTML(sEscapeXML(text)) == QString(text).remove(QChar(0)));
    QString plain = text;
    plain.remove(u'<').remove(u'&').remove(QChar(0));
    check(sStripHTML(plain) == plain);
}

// Reads the choices the bytes make, and ends with zeros.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned next() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned below(unsigned n) { return next() % n; }
    // A word of 1 to 8 letters and digits.
    QString word() {
        static const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u00E9\u4E2D";
        QString w;
        for (unsigned n = 1 + below(8); n > 0; --n) w += QChar(kLetters[below(sizeof(kLetters) / 2 - 1)]);
        return w;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// (Not QString::fromUcs4, which takes U+FEFF for a byte-order mark and drops it.)
QString fromCodePoint(char32_t c) {
    if (c <= 0xFFFF) return QString(QChar(char16_t(c)));
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

// What a browser puts for a numeric reference to `code`.
QString numericShown(char32_t code) {
    static const char16_t kWindows1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QString(QChar(0xFFFD));
    if (code >= 0x80 && code <= 0x9F) return QString(QChar(kWindows1252[code - 0x80]));
    // A line feed or a carriage return that a reference gives shows as a
    // blank: in the notes only a line feed written as one is a line break.
    if (code == u'\n' || code == u'\r') return QStringLiteral(" ");
    return fromCodePoint(code);
}

// Appends one piece to the note and what a browser shows of it; every piece
// that shows anything ends with a blank, so that no blank is put between
// pieces where a block stood.
void addPiece(Choices& c, QString& note, QString& shown) {
    static const char* const kTags[] = {"b", "i", "u", "em", "span", "div", "p", "font", "a", "h1", "img", "br",
                                        "x-y", "sub"};
    static const std::pair<const char16_t*, const char16_t*> kNamed[] = {
        {u"&amp;", u"&"},           {u"&lt;", u"<"},          {u"&gt;", u">"},
        {u"&eacute;", u"\u00E9"},   {u"&nbsp;", u"\u00A0"},   {u"&hellip;", u"\u2026"},
        {u"&NotEqualTilde;", u"\u2242\u0338"}, {u"&Afr;", u"\U0001D504"}, {u"&eacute", u"\u00E9"},
        {u"&copy", u"\u00A9"},      {u"&notit;", u"\u00ACit;"}, {u"&unknown;", u"&unknown;"},
        {u"&amp", u"&"},            {u"&AMP;", u"&"},         {u"&Amp;", u"&Amp;"},
    };
    const QString nul(QChar(0));
    switch (c.below(14)) {
    case 0: {
        const QString w = c.word() + u' ';
        note += w;
        shown += w;
        break;
    }
    case 1: {
        const auto& [reference, character] = kNamed[c.below(std::size(kNamed))];
        note += QString::fromUtf16(reference) + u' ';
        shown += QString::fromUtf16(character) + u' ';
        break;
    }
    case 2: {
        const char32_t code = (c.next() << 16 | c.next() << 8 | c.next()) >> c.below(20);
        const bool hex = c.next() & 1;
        note += (hex ? QStringLiteral("&#x") + QString::number(code, 16) : QStringLiteral("&#") + QString::number(code)) +
                (c.next() & 1 ? QStringLiteral("; ") : QStringLiteral(" "));
        shown += numericShown(code) + u' ';
        break;
    }
    case 3: {
        const QString name = QString::fromLatin1(kTags[c.below(std::size(kTags))]);
        QString tag = (c.next() & 1 ? QStringLiteral("</") : QStringLiteral("<")) + name;
        for (unsigned n = c.below(3); n > 0; --n)
            tag += u' ' + c.word() + QStringLiteral("=\"") + c.word() + QStringLiteral(" > ' ") + u'"';
        note += tag + (c.next() & 1 ? QStringLiteral("/>") : QStringLiteral(">"));
        break;
    }
    case 4: note += QStringLiteral("<!-- ") + c.word() + QStringLiteral(" <b> -->"); break;
    case 5: {
        const QString a = c.word(), b = c.word();
        note += a + nul + b + u' ';
        shown += a + b + u' ';
        break;
    }
    case 6: {
        // Text in SVG, its NUL U+FFFD, its references and tags as written.
        const QString a = c.word();
        note += QStringLiteral("<svg><![CDATA[") + a + nul + QStringLiteral(" <i>&amp; ]]></svg>");
        shown += a + QChar(0xFFFD) + QStringLiteral(" <i>&amp; ");
        break;
    }
    case 7: note += QStringLiteral("<![CDATA[ ") + c.word() + QStringLiteral(" ]]>"); break;
    case 13: note += QStringLiteral("<template><b>") + c.word() + QStringLiteral("</b></template>"); break;
    case 8: note += QStringLiteral("<svg><foreignObject><b><![CDATA[") + c.word() + QStringLiteral("]]></b></foreignObject></svg>"); break;
    case 9: {
        const QString a = c.word();
        note += QStringLiteral("<script>") + a + QStringLiteral("&amp;<b> </script>");
        shown += a + QStringLiteral("&amp;<b> ");
        break;
    }
    case 10: {
        const QString a = c.word();
        note += QStringLiteral("<textarea>&lt;") + a + QStringLiteral("&amp; </textarea>");
        shown += u'<' + a + QStringLiteral("& ");
        break;
    }
    case 11: {
        const QString a = c.word();
        note += QStringLiteral("<math><mi><![CDATA[") + a + QStringLiteral(" ]]></mi></math>");
        shown += a + u' ';
        break;
    }
    default: {
        // Inside SVG a style's content is mark-up; "<b>" breaks out of it.
        const QString a = c.word(), b = c.word();
        note += QStringLiteral("<svg><style>") + a + QStringLiteral(" <b>") + b + QStringLiteral(" </b></style></svg>");
        shown += a + u' ' + b + u' ';
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    if (size == 0) return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const qsizetype n = qsizetype(size) - 1;
    switch (data[0] % 3) {
    case 0: checkAnyText(QString::fromUtf8(bytes, n)); break;
    case 1: checkAnyText(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), n / 2)); break;
    default: {
        Choices choices(data + 1, size - 1);
        QString note, shown;
        while (choices.more()) addPiece(choices, note, shown);
        check(sStripHTML(note) == shown);
        break;
    }
    }
    return 0;
}
