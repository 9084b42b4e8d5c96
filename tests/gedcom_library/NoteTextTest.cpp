#include <gtest/gtest.h>

#include "GEDNoteText.h"
#include "QStringPrinting.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

TEST(NoteText, PlainTextIsEscapedAndHtmlKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fish &amp; chips", "Fish &amp; chips"},
        {"Fish & chips", "Fish &amp; chips"},
        // Mark-up is kept, written anew.
        {"line<BR>next", "line<br>next"},
        {"<B>bold</B> text", "<b>bold</b> text"},
        {"a <b> b", "a &lt;b&gt; b"},
        {"1 < 2 \"quoted\" 'single'", "1 &lt; 2 &quot;quoted&quot; &apos;single&apos;"},
        {"&QUOT;already&QUOT;", "&QUOT;already&QUOT;"},
        // An end tag with white space or attributes before its ">" is one.
        {"<i>it</i >, <a href=\"x.html\">link</a\n>", "<i>it</i>, <a href=\"x.html\">link</a>"},
        {"one</br>two", "one<br>two"},
        {"", ""},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(sNoteTextToHTML(q(text)), q(html)) << text;
    const std::pair<const char*, bool> endTags[] = {
        {"x</SPAN>", true}, {"x<br/>", true}, {"<BR>", true}, {"<b>a</b", false}, {"<p>open only", false},
        {"< /b>", false}, {"<<</i>", true}, {"</a", false}, {"a</div >", true}, {"a</br>", true}, {"a<br\n/>", true},
        {"</sub>", false}, {"", false},
    };
    for (const auto& [text, holds] : endTags) EXPECT_EQ(bHasHTMLEndTag(q(text)), holds) << text;
    const std::pair<const char*, bool> entities[] = {
        {"a &Gt; b", true}, {"&nbsp;", false}, {"&&&amp", false}, {"&&APOS;", true}, {"& lt;", false}, {"", false},
    };
    for (const auto& [text, holds] : entities) EXPECT_EQ(bHasHTMLEntity(q(text)), holds) << text;
}

// Note mark-up is read in every form a browser reads as that tag: an end tag
// with white space, attributes or "/" before its ">", a line break or a
// picture likewise, in any letter case. An end tag the text ends inside, a
// name that only begins like one, or white space before the name is text; a
// line break's or a picture's start tag counts from its name on.
TEST(NoteText, NoteMarkupInEveryFormABrowserReads) {
    const std::pair<const char*, bool> cases[] = {
        {"x</b>", true},
        {"x</B >", true},
        {"x</i\t>", true},
        {"x</a\n>", true},
        {"x</u\r\n>", true},
        {"x</s\f>", true},
        {"x</span class=\"a>b\">", true},
        {"H<sub>2</sub/>O", true},
        {"<h1>T</H1  />", true},
        {"a</br>b", true},
        {"a<BR\n>b", true},
        {"<img\fsrc=x.jpg>", true},
        {"<IMG SRC='a>b.jpg'>", true},
        {"x</b", false},
        {"x</b title=\"y>", false},
        {"<img src=x.jpg", true},
        {"x</ b>", false},
        {"x< /b>", false},
        {"x</bx>", false},
        {"x</em >", false},
        {"a<bra>b", false},
        {"x</img>", false},
        {"<b>open only", false},
        {"", false},
    };
    for (const auto& [text, holds] : cases) {
        EXPECT_EQ(bHasNoteMarkup(q(text)), holds) << text;
        EXPECT_EQ(bReadsAsHTML(q(text)), holds) << text;
    }
}

// Tooltips: what a browser reads as mark-up goes, text that only looks like
// it stays, and words where a block or a line break stood stay apart.
TEST(NoteText, StrippingMarkUp) {
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Born</b> 1850 &amp; baptised", "Born 1850 & baptised"},
        {"Age 3<5 Ann Bob, 7>6 Cid", "Age 3<5 Ann Bob, 7>6 Cid"},
        {"a < b and c<d", "a < b and c<d"},
        {"<p class=\"x\">one</p><p>two</p>", "one two"},
        {"<div>one</div>two<br>three<BR/>\nfour", "one two three\nfour"},
        {"<h1>Title</h1> text <i>in</i>line", "Title text inline"},
        {"a<!-- hidden > still -->b <!-- open to the end", "ab "},
        {"<?php x ?>a<!DOCTYPE html>b</ 3>c", "abc"},
        {"no tags", "no tags"},
        {"&lt;b&gt; stays text", "<b> stays text"},
        {"<i>x</i> and <unclosed", "x and <unclosed"},
        {"x <b class=\"y", "x <b class=\"y"},
        {"", ""},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(sStripHTML(q(html)), q(text)) << html;
}

// Brief notes show what a browser shows of a note (its text content, as
// Chromium gives it for each case): every character reference read once,
// a NUL dropped from the text of HTML elements, the text of a CDATA section
// inside SVG and MathML.
TEST(NoteText, StrippingShowsTheTextABrowserShows) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        // References: named, numeric with and without ";", names a browser
        // reads without ";" in text, each read once.
        {u"<b>&lt;b&gt;</b> stays", u"<b> stays"},
        {u"<i>&amp;lt;b&amp;gt;</i>", u"&lt;b&gt;"},
        {u"<i>&#60;i&#62;</i> <b>&#60i&#x3E</b>", u"<i> <i>"},
        {u"<b>&eacute;t&eacute;</b> a&nbsp;b", u"\u00E9t\u00E9 a\u00A0b"},
        {u"<b>x&#133;y &#x85</b>", u"x\u2026y \u2026"},
        {u"<b>&notit; &eacute &copy2 &unknown;</b>", u"\u00ACit; \u00E9 \u00A92 &unknown;"},
        {u"<b>x</b>&#0;&#x110000;", u"x\uFFFD\uFFFD"},
        // U+FEFF is a character of the text, not a byte-order mark (found by
        // fuzz_strip_html, whose own reading of it dropped it); a line feed or
        // a carriage return that a reference stands for is the blank it shows.
        {u"<b>a&#65279;b&#xFEFF</b>", u"a\uFEFFb\uFEFF"},
        {u"<b>x&#13;&amp; y&#10z</b>", u"x & y z"},
        // A NUL in a word: dropped where a browser drops it, U+FFFD where it
        // keeps it (in SVG, in a text area, in a style).
        {u"<b>kvj49\\0x1z</b>", u"kvj49x1z"},
        {u"<b>a&\\0amp; a\\0&lt;b</b>", u"a&amp; a<b"},
        {u"<svg><desc>x\\0y</desc><g>p\\0q</g></svg>", u"xyp\uFFFDq"},
        {u"<textarea>a&amp;\\0b</textarea><style>&amp;\\0</style>", u"a&\uFFFDb&amp;\uFFFD"},
        // CDATA: text inside svg and math, its integration points included,
        // where an SVG or MathML element is being filled; a bogus comment
        // outside them and where an HTML element is being filled.
        {u"<svg><![CDATA[x<y &amp; z]]></svg>w", u"x<y &amp; zw"},
        {u"<math><mi><![CDATA[m]]></mi></math> <svg><title><![CDATA[t]]></title></svg>", u"m t"},
        {u"<svg><foreignObject><p><![CDATA[hidden]]>shown</p></foreignObject></svg>", u"shown"},
        {u"<math><annotation-xml encoding='text/html'><![CDATA[ax]]><b>bb</b><![CDATA[hid]]></annotation-xml></math>",
         u"axbbhid"},
        {u"<![CDATA[hidden]]>shown", u"shown"},
        {u"<svg><p><![CDATA[hidden]]>q</svg>", u"q"},
        {u"<b><svg></b><![CDATA[ >y ]]>", u"y ]]>"},
        {u"<svg><![CDATA[open to the end", u"open to the end"},
        // A template's content is no part of the page (found by the notes
        // browser check: its words were joined to those before it).
        {u"kvA<template>kvB<b>kvC</b></template>kvD<svg><template>kvE</template></svg> "
         u"<template><template>x</template>y</template>z",
         u"kvAkvDkvE z"},
        // Inside svg a style's or a script's content is mark-up.
        {u"<svg><style>a<b>c</b></style></svg> <svg><script>&lt;</script></svg>", u"ac <"},
    };
    for (const auto& [html, text] : cases) {
        // "\0" stands for a NUL.
        const QString note = QString::fromUtf16(html).replace(QStringLiteral("\\0"), QString(QChar(0)));
        EXPECT_EQ(sStripHTML(note), QString::fromUtf16(text)) << qPrintable(QString::fromUtf16(html));
    }
}

TEST(NoteText, ImageRedirectLinksBecomeMediaLinks) {
    const QString redirect = q("http://trees.genealogy.example/rd?f=image&guid=");
    EXPECT_EQ(sCorrectImageURL(redirect + q("abc-123&tid=99&pid=4")),
              q("https://media.genealogy.example/v2/image/namespaces/1093/media/abc-123.jpg?client=Trees&imageQuality=hq"));
    const QString unchanged[] = {redirect + q("abc-123"), q("HTTP://trees.genealogy.example/rd?f=image&guid=a&tid=1"),
                                 q("C:/pictures/anne.jpg"), q("")};
    for (const QString& url : unchanged)
        EXPECT_EQ(sCorrectImageURL(url), url);
}

TEST(NoteText, CaptionsStartingWithALetter) {
    const std::pair<const char*, bool> cases[] = {
        {"Al", false}, {"Ann", true}, {"1st", false}, {"zed", true}, {"", false}, {"Éva", false}, {"_ab", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(bStartsWithLetter(q(text)), expected) << text;
}

}  // namespace
