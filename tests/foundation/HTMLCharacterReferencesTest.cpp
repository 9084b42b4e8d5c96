// Character references read as a browser reads them, in text and in
// attribute values, and the schemes of addresses written with them.
#include <gtest/gtest.h>

#include <QString>

#include "HTMLCharacterReferences.h"
#include "HTMLTokens.h"

namespace {

QString u16(const char16_t* s) { return QString::fromUtf16(s); }

TEST(HTMLCharacterReferences, DecodedOnceAsABrowserDecodesThem) {
    const struct {
        const char16_t* written;
        const char16_t* text;       // as a browser reads it in text
        const char16_t* attribute;  // in an attribute value; nullptr: as in text
    } cases[] = {
        // Named, in any of the standard's names, each read once.
        {u"&lt;b&gt; &amp;lt;", u"<b> &lt;", nullptr},
        {u"&eacute;t&eacute; &Eacute;T&Eacute;", u"\u00E9t\u00E9 \u00C9T\u00C9", nullptr},
        {u"a&nbsp;b &hellip; &AMP; &QUOT;", u"a\u00A0b \u2026 & \"", nullptr},
        {u"&CounterClockwiseContourIntegral; &fjlig; &NotEqualTilde; &Afr;",
         u"\u2233 fj \u2242\u0338 \U0001D504", nullptr},
        {u"&Amp; &unknown; &amp", u"&Amp; &unknown; &", nullptr},
        // A name a browser also reads without ";" is read so in text, the
        // longest of them that the letters begin with; in an attribute value
        // not when "=", a letter or a digit follows.
        {u"&eacute &eacutex &eacute=1 &eacute.", u"\u00E9 \u00E9x \u00E9=1 \u00E9.", u"\u00E9 &eacutex &eacute=1 \u00E9."},
        {u"&notit; &notin; &notin", u"\u00ACit; \u2209 \u00ACin", u"&notit; \u2209 &notin"},
        {u"&frac12x &copy2", u"\u00BDx \u00A92", u"&frac12x &copy2"},
        {u"AT&T &ampx", u"AT&T &x", u"AT&T &ampx"},
        // Numeric, decimal or hexadecimal, with or without ";".
        {u"&#60;i&#62; &#x3C;b&#X3e; &#60i&#x3e", u"<i> <b> <i>", nullptr},
        {u"&#233;t&#xE9", u"\u00E9t\u00E9", nullptr},
        // 0x80 to 0x9F as Windows-1252 where it assigns them.
        {u"&#133; &#x85; &#128; &#x9F; &#x81; &#x9d;", u"\u2026 \u2026 \u20AC \u0178 \u0081 \u009D", nullptr},
        // What no character may be becomes U+FFFD; other numbers stand.
        {u"&#0; &#xD800; &#x110000; &#99999999999999999999; &#1; &#xFFFF;",
         u"\uFFFD \uFFFD \uFFFD \uFFFD \u0001 \uFFFF", nullptr},
        {u"&#x1F600;", u"\U0001F600", nullptr},
        // An "&" that begins no reference stays.
        {u"& &; &# &#; &#x; &#xg; &#-1;", u"& &; &# &#; &#x; &#xg; &#-1;", nullptr},
        {u"&&amp;&", u"&&&", nullptr},
        {u"", u"", nullptr},
    };
    for (const auto& c : cases) {
        const QString written = u16(c.written);
        EXPECT_EQ(decodeHTMLReferences(written, HTMLReferenceContext::Text), u16(c.text)) << qPrintable(written);
        EXPECT_EQ(decodeHTMLReferences(written, HTMLReferenceContext::Attribute), u16(c.attribute ? c.attribute : c.text))
            << qPrintable(written);
    }
}

TEST(HTMLCharacterReferences, OneReferenceAtATime) {
    const QString text = u16(u"x&eacute;&#60y&notit;");
    QString out;
    EXPECT_EQ(readHTMLReference(text, 1, HTMLReferenceContext::Text, out), 8);
    EXPECT_EQ(readHTMLReference(text, 9, HTMLReferenceContext::Text, out), 4);
    EXPECT_EQ(readHTMLReference(text, 14, HTMLReferenceContext::Text, out), 4);
    EXPECT_EQ(out, u16(u"\u00E9<\u00AC"));
    EXPECT_EQ(readHTMLReference(text, 14, HTMLReferenceContext::Attribute, out), 0);
    EXPECT_EQ(readHTMLReference(text, 0, HTMLReferenceContext::Text, out), 0);
    EXPECT_EQ(out, u16(u"\u00E9<\u00AC"));
}

// Every named reference decodes, so an address is read as a browser reads it:
// a reference that names nothing is text, and no scheme then.
TEST(HTMLCharacterReferences, SchemesOfAddressesWrittenWithReferences) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"javascript&colon;x", "javascript"},
        {u"&#106;avascript:x", "javascript"},
        {u"jav&#x09;ascript:x", "javascript"},
        {u"jav&Tab;a&NewLine;script:x", "javascript"},
        {u" \u0001HTTP://example.org", "http"},
        {u"java&unknown;script:x", ""},
        {u"&eacute;t&eacute;.html", ""},
        {u"m&aacute;s:x", ""},
        {u"mailto&colon;ann@example.org", "mailto"},
        {u"&fjlig;ord&period;a&plus;b:x", "fjord.a+b"},
        {u"#top", ""},
    };
    for (const auto& [value, scheme] : cases)
        EXPECT_EQ(htmlURLScheme(QString::fromUtf16(value)), QString::fromLatin1(scheme)) << qPrintable(QString::fromUtf16(value));
}

}  // namespace
