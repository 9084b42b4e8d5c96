#include <gtest/gtest.h>

#include <QRegularExpression>

#include "GEDNoteText.h"
#include "GEDNotesHTML.h"
#include "GedFixtures.h"
#include "TextHelpers.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

struct NotesHtml : ::testing::Test {
    GedLoad load;
    std::shared_ptr<GEDDocClass> doc;
    void SetUp() override {
        doc = load.loadFixture(QStringLiteral("notes_html.ged"));
        ASSERT_TRUE(doc);
    }
    GEDIndiClass person(const char* id) const { return GEDIndiClass(doc->GetXrefs().value(QString::fromLatin1(id))); }
    GEDFamClass family(const char* id) const { return GEDFamClass(doc->GetXrefs().value(QString::fromLatin1(id))); }
};

// I1 has one dated event of every kind, in this order, dated «18NN-03-DD».
TEST_F(NotesHtml, EveryEventKindBecomesASpanWithItsKindDescriptionAndTag) {
    struct Kind {
        const char *tag, *description, *kind;
    };
    const Kind kinds[] = {
        {"ANUL", "Annulment event", "ANUL"},     {"CENS", "Census event", "Census"},
        {"DIV", "Divorce event", "DIV"},         {"DIVF", "Divorce files event", "DIVF"},
        {"ENGA", "Engagement event", "ENGA"},    {"MARB", "Marriage banns event", "Marriage"},
        {"MARC", "Marriage contract event", "Marriage"}, {"MARR", "Married", "Marriage"},
        {"MARL", "Marriage license event", "Marriage"},  {"MARS", "Marriage settlement event", "MARS"},
        {"RESI", "Residence event", "RESI"},     {"EVEN", "Generic event", "EVEN"},
        {"CAST", "Cast event", "CAST"},          {"DSCR", "Description event", "DSCR"},
        {"EDUC", "Education event", "EDUC"},     {"IDNO", "Identification no. event", "IDNO"},
        {"NATI", "Nationality event", "NATI"},   {"NCHI", "Children count event", "NCHI"},
        {"NMR", "Marriage count event", "NMR"},  {"OCCU", "Occupation", "OCCU"},
        {"PROP", "Property event", "PROP"},      {"RELI", "Religion event", "RELI"},
        {"SSN", "Social security no. event", "SSN"}, {"TITL", "Title event", "TITL"},
        {"FACT", "Fact or attribute event", "FACT"}, {"BIRT", "Born", "Birth"},
        {"CHR", "Christened", "Baptism"},        {"DEAT", "Died", "Death"},
        {"BURI", "Buried", "Burial"},            {"CREM", "Cremated", "Burial"},
        {"ADOP", "Adoption event", "ADOP"},      {"BAPM", "Baptised", "Baptism"},
        {"BARM", "Bar mitzvah event", "BARM"},   {"BASM", "Bas mitzvah event", "BASM"},
        {"BLES", "Blessing event", "BLES"},      {"CHRA", "Christened", "Baptism"},
        {"CONF", "Confirmation event", "CONF"},  {"FCOM", "First communion event", "FCOM"},
        {"ORDN", "Ordination event", "ORDN"},    {"NATU", "Naturalization event", "NATU"},
        {"EMIG", "Emigration event", "EMIG"},    {"IMMI", "Immigration event", "IMMI"},
        {"PROB", "Probate event", "PROB"},       {"WILL", "Will event", "WILL"},
        {"GRAD", "Graduation event", "GRAD"},    {"RETI", "Retirement event", "RETI"},
    };
    const QStringList elements = person("I1").GetFullNotes().split(q("<br/>\n<br/>\n"));
    ASSERT_EQ(elements.size(), 46);
    for (int i = 0; i < 46; ++i) {
        const Kind& k = kinds[i];
        const QString date = QStringLiteral("%1-03-%2").arg(1801 + i).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        const QString open = q("<span data-start='{") + date + q("}' data-evtype='") + q(k.kind) + q("' data-event='") +
                             q(k.description) + q("' data-gtag='") + q(k.tag) + q("'>") + q(k.description) + q(" on ");
        EXPECT_TRUE(elements[i].startsWith(open)) << elements[i].toStdString();
        EXPECT_TRUE(elements[i].endsWith(q(", ") + QString::number(1801 + i) + q(".</span>"))) << elements[i].toStdString();
    }
}

TEST_F(NotesHtml, NoteThenEventsInSpanDivAndPlainForms) {
    // The note escaped; a span for one-line text; payload and TYPE escaped in
    // double-quoted attributes; a div, unescaped, for a multi-line event note
    // and for one holding an end tag; an undated event as plain text with no
    // element; a date phrase escaped inside data-start.
    const QString expected = q(
        "A &amp; B<br/>\n<br/>\n"
        "<span data-start='{1850-03-01}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>"
        "Born on Friday March 1, 1850 in London.</span><br/>\n<br/>\n"
        "<span data-start='{1870}' data-evtype='EVEN' data-event='Generic event' data-gtag='EVEN'"
        " data-gpayl=\"Sailed on the &apos;Mary &amp; &lt;Jane&gt;&apos;\" data-gtype=\"Voyage &quot;north&quot;\">"
        "Generic event in 1870.</span><br/>\n<br/>\n"
        "<div data-start='{1875}' data-evtype='RESI' data-event='Residence event' data-gtag='RESI'>"
        "Residence event in 1875. First line<br/>\nsecond line</div><br/>\n<br/>\n"
        "<div data-start='{1881}' data-evtype='Census' data-event='Census event' data-gtag='CENS'>"
        "Census event in 1881. Listed as <b>head</b></div><br/>\n<br/>\n"
        "<span data-start='{ABT 1890}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>"
        "Died in about 1890 in Leeds.</span><br/>\n<br/>\n"
        // An undated event keeps its value in its sentence.
        "Occupation: Farmer.<br/>\n<br/>\n"
        "<span data-start='{@#DGREGORIAN@(when &quot;young&quot; &amp; &lt;keen&gt;)}' data-evtype='EDUC'"
        " data-event='Education event' data-gtag='EDUC' data-gpayl=\"Music &amp; &apos;art&apos;\">"
        "Education event in (Date?).</span>");
    EXPECT_EQ(person("I2").GetFullNotes(), expected);
    EXPECT_EQ(family("F1").GetFullNotes(),
              q("Family note<br/>\n<br/>\n<span data-start='{1869-06-02}' data-evtype='Marriage' data-event='Married'"
                " data-gtag='MARR'>Married on Wednesday June 2, 1869 in York.</span>"));
    // A note that already holds mark-up passes unchanged; nothing at all gives "".
    EXPECT_EQ(person("I5").GetFullNotes(), q("Plain <i>note</i> &amp; more"));
    EXPECT_EQ(person("I4").GetFullNotes(), QString());
    EXPECT_EQ(family("F2").GetFullNotes(), q("Unmarried &amp; happy"));
}

TEST_F(NotesHtml, BriefNotes) {
    const std::pair<QString, QString> cases[] = {
        {person("I1").GetBriefNotes(), q("Born on Sunday March 26, 1826.\n\nDied on Friday March 28, 1828.")},
        {person("I2").GetBriefNotes(), q("Born on Friday March 1, 1850 in London.\n\nDied in about 1890 in Leeds.")},
        {person("I3").GetBriefNotes(), q("Died in 1900.")},
        {person("I4").GetBriefNotes(), q("")},
        // Without birth and death: the person's own note, mark-up removed.
        {person("I5").GetBriefNotes(), q("Plain note & more")},
        {family("F1").GetBriefNotes(), q("Married on Wednesday June 2, 1869 in York.")},
        {family("F2").GetBriefNotes(), q("Unmarried & happy")},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST_F(NotesHtml, AttributesReadBackToTheEventDetails) {
    // A reader that takes each attribute up to its closing quote and decodes
    // it gets back exactly what the file held.
    const QString html = person("I2").GetFullNotes();
    const auto attribute = [&html](const char* pattern, int nth) {
        QRegularExpressionMatchIterator it = QRegularExpression(q(pattern)).globalMatch(html);
        QString value;
        for (int i = 0; i <= nth && it.hasNext(); ++i) value = it.next().captured(1);
        return sDecodeEventAttr(value);
    };
    EXPECT_EQ(attribute("data-gpayl=\"([^\"]*)\"", 0), q("Sailed on the 'Mary & <Jane>'"));
    EXPECT_EQ(attribute("data-gtype=\"([^\"]*)\"", 0), q("Voyage \"north\""));
    EXPECT_EQ(attribute("data-gpayl=\"([^\"]*)\"", 1), q("Music & 'art'"));
    EXPECT_EQ(attribute("data-start='\\{([^']*)\\}'", 5), q("@#DGREGORIAN@(when \"young\" & <keen>)"));

    const char* values[] = {"", "plain", "a'b", "\"q\"", "<b>&</b>", "&amp; stays &amp;", "&lt;", "{1850-03-01}"};
    for (const char* v : values) {
        const QString encoded = sEncodeEventAttr(q(v));
        EXPECT_FALSE(encoded.contains(u'\'') || encoded.contains(u'"') || encoded.contains(u'<')) << v;
        EXPECT_EQ(sDecodeEventAttr(encoded), q(v)) << v;
    }
    EXPECT_EQ(sEncodeEventAttr(q("Tom's & \"Ann\" <x>")), q("Tom&apos;s &amp; &quot;Ann&quot; &lt;x&gt;"));
}

// Each NOTE of a record, each event's sentence and each event's NOTE is
// made safe on its own, so that what one leaves open (a comment, a tag, an
// element) hides or changes nothing of the next.
TEST(NotesHtmlFromPieces, WhatOnePieceLeavesOpenEndsWithIt) {
    const char* file =
        "0 HEAD\n1 CHAR ASCII\n"
        "0 @I1@ INDI\n1 NOTE @N1@\n1 NOTE kvAfterShared <b>kept</b>\n"
        "1 BIRT\n2 DATE 1850\n2 PLAC Springfield <!-- unsure\n2 NOTE kvBirthNote <i>x</i>\n"
        "1 OCCU Miller <!-- check\n2 NOTE kvOccuNote <b>y</b>\n"
        "0 @I2@ INDI\n1 NOTE @N1@\n1 NOTE kvSecond\n"
        "0 @I3@ INDI\n1 NOTE Ann <b class=\n1 NOTE kvNextWords <b>z</b>\n"
        "0 @I4@ INDI\n1 NOTE <b>open bold</i>\n1 NOTE </b>kvNotBold\n"
        "0 @I5@ INDI\n1 BIRT\n2 DATE 1860\n2 NOTE <i>one\n3 CONT two</b>\n2 NOTE <!-- open\n2 NOTE kvThird\n"
        "0 @N1@ NOTE shared text </b><!-- never closed\n0 TRLR\n";
    GedLoad load;
    const std::shared_ptr<GEDDocClass> doc = load.loadText(file);
    ASSERT_TRUE(doc);
    const auto person = [&doc](const char* id) { return GEDIndiClass(doc->GetXrefs().value(QString::fromLatin1(id))); };
    const std::pair<const char*, const char*> cases[] = {
        {"I1",
         "shared text <br/>\n<br/>\nkvAfterShared <b>kept</b><br/>\n<br/>\n"
         "<div data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>"
         "Born in 1850 in Springfield &lt;!-- unsure. kvBirthNote <i>x</i></div><br/>\n<br/>\n"
         "Occupation: Miller &lt;!-- check. kvOccuNote <b>y</b>"},
        {"I2", "shared text <br/>\n<br/>\nkvSecond"},
        {"I3", "Ann &lt;b class=<br/>\n<br/>\nkvNextWords <b>z</b>"},
        {"I4", "<b>open bold</b><br/>\n<br/>\nkvNotBold"},
        {"I5",
         "<div data-start='{1860}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>"
         "Born in 1860. <i>one<br/>\ntwo</i><br/>\n<br/>\n&lt;!-- open<br/>\n<br/>\nkvThird</div>"},
    };
    for (const auto& [id, html] : cases) EXPECT_EQ(person(id).GetFullNotes(), q(html)) << id;
    // Brief notes keep the words of every piece too, as the full notes show
    // them: the place, which is no HTML, keeps its "<!--".
    EXPECT_EQ(person("I1").GetBriefNotes(), q("Born in 1850 in Springfield <!-- unsure. kvBirthNote x"));
    EXPECT_EQ(person("I3").GetBriefNotes(), q("Ann <b class=\n\nkvNextWords z"));
}

// Brief notes become the tooltips of a chart: each piece reads as the full
// notes show it (what a browser shows of a piece kept as HTML, a piece of
// plain text as it stands), every character reference read once, and an
// "&" that the tooltip's reader would take for one of the five XML entity
// references written "&amp;". "^" stands for a NUL.
TEST(NotesHtmlFromPieces, BriefNotesReadAsTheNotesRead) {
    const char* file =
        "0 HEAD\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NOTE <b>&lt;b&gt;</b> &#60;i&#62; &eacute;t&eacute;&nbsp;&amp;&#133;\n"
        "0 @I2@ INDI\n1 NOTE <i>&amp;lt;b&amp;gt;</i> &amp;amp; &notit; &copy2 &#60i\n"
        "0 @I3@ INDI\n1 NOTE <b>kvj49^x1z</b> <svg><![CDATA[kvInSvg]]></svg>\n"
        "1 NOTE Plain &eacute; <unknown> & text\n"
        "0 @I4@ INDI\n1 BIRT\n2 DATE 1850\n2 PLAC Paris &amp; Lyon\n"
        "1 DEAT\n2 DATE 1900\n2 PLAC <i>Wien</i> &amp; Graz\n"
        "0 @I5@ INDI\n1 BIRT\n2 DATE 1850\n2 NOTE <b>&amp;</b>\n2 NOTE K&#246;ln\n"
        "0 @I6@ INDI\n1 NOTE <i>kvX</i><b\fclass='a>kvY'>kvZ</b>\n"
        "0 @I7@ INDI\n1 BIRT\n2 DATE 1850\n2 PLAC York<br><svg onload=alert(2)>\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE <p>One&nbsp;&lt;</p><p>Two</p>\n"
        "0 TRLR\n";
    GedLoad load;
    const std::shared_ptr<GEDDocClass> doc = load.loadBytes(QByteArray(file).replace('^', QByteArray(1, '\0')));
    ASSERT_TRUE(doc);
    const auto record = [&doc](const char* id) { return doc->GetXrefs().value(QString::fromLatin1(id)); };
    const std::pair<QString, const char*> cases[] = {
        {GEDIndiClass(record("I1")).GetBriefNotes(), "<b> <i> \u00e9t\u00e9\u00a0&\u2026"},
        {GEDIndiClass(record("I2")).GetBriefNotes(), "&amp;lt;b&amp;gt; &amp;amp; \u00acit; \u00a92 <i"},
        // The notes show the tags of inline SVG as text, and so does the
        // tooltip.
        {GEDIndiClass(record("I3")).GetBriefNotes(), "kvj49x1z <svg>kvInSvg</svg>\n\nPlain &eacute; <unknown> & text"},
        // A dated event's one-line text is held escaped, as written; one
        // with mark-up is held piece by piece.
        {GEDIndiClass(record("I4")).GetBriefNotes(),
         "Born in 1850 in Paris &amp;amp; Lyon.\n\nDied in 1900 in Wien & Graz."},
        {GEDIndiClass(record("I5")).GetBriefNotes(), "Born in 1850. &\n\nK&#246;ln"},
        // Read as the chart's file holds the note, whose holder shows
        // "<b\ufffdclass='a>" as text: a form feed there is no blank.
        {GEDIndiClass(record("I6")).GetBriefNotes(), "kvX<b\uFFFDclass='a>kvY'>kvZ"},
        {GEDFamClass(record("F1")).GetBriefNotes(), "One\u00a0< Two"},
        // Mark-up the notes show as text is text in the tooltip too.
        {GEDIndiClass(record("I7")).GetBriefNotes(), "Born in 1850 in York <svg onload=alert(2)>."},
    };
    for (const auto& [brief, tooltip] : cases) EXPECT_EQ(brief, QString::fromUtf8(tooltip));
}

// Notes, event notes and places of a shared file that try to run script in
// a chart keep only the mark-up a note needs; one warning per file says so,
// naming the first record where it was found.
TEST(NotesHtmlFromAHostileFile, KeepOnlyWhatANoteNeedsWithOneWarningPerFile) {
    const char* hostile =
        "0 HEAD\n1 CHAR ASCII\n"
        "0 @I1@ INDI\n1 NAME Eve /Hostile/\n1 NOTE </span><script>alert(1)</script>\n"
        "1 BIRT\n2 DATE 1850\n2 PLAC <b>York</b><svg onload=alert(2)>\n"
        "1 RESI\n2 DATE 1860\n2 NOTE <img src=x onerror=alert(3)><br>\n3 CONT second line\n"
        "1 OCCU\n2 NOTE Smith &amp; <a href=\"javascript:alert(4)\">son</a>\n"
        "0 @I2@ INDI\n1 NAME Ann /Plain/\n1 NOTE <b>bold</b> &amp; <a href='http://example.org'>site</a>\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE <iframe src=x></iframe><br/>\n0 TRLR\n";
    GedLoad load;
    const std::shared_ptr<GEDDocClass> doc = load.loadText(hostile);
    ASSERT_TRUE(doc);
    const auto record = [&doc](const char* id) { return doc->GetXrefs().value(QString::fromLatin1(id)); };
    EXPECT_EQ(GEDIndiClass(record("I1")).GetFullNotes(),
              q("&lt;script&gt;alert(1)&lt;/script&gt;<br/>\n<br/>\n"
                "<div data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>"
                "Born in 1850 in <b>York</b>&lt;svg onload=alert(2)&gt;.</div><br/>\n<br/>\n"
                "<div data-start='{1860}' data-evtype='RESI' data-event='Residence event' data-gtag='RESI'>"
                "Residence event in 1860. <img src=\"x\"><br><br/>\nsecond line</div><br/>\n<br/>\n"
                "Occupation. Smith &amp; <a>son</a>"));
    EXPECT_EQ(GEDIndiClass(record("I2")).GetFullNotes(),
              q("<b>bold</b> &amp; <a href=\"http://example.org\">site</a>"));
    EXPECT_EQ(GEDFamClass(record("F1")).GetFullNotes(), q("&lt;iframe src=x&gt;&lt;/iframe&gt;<br>"));
    // Asked again, the notes say nothing more.
    (void)GEDIndiClass(record("I1")).GetFullNotes();
    const QString warning =
        q("Warning, notes in this GEDCOM file hold mark-up that notes do not need, such as scripts, styles, event "
          "handlers or links that are no web or mail addresses; it is shown as text or left out (first in the notes "
          "of @I1@)");
    EXPECT_EQ(load.listener.warnings(), QStringList{warning});
    // Another file has its own warning.
    const std::shared_ptr<GEDDocClass> again = load.loadText(hostile);
    ASSERT_TRUE(again);
    (void)GEDFamClass(again->GetXrefs().value(QStringLiteral("F1"))).GetFullNotes();
    (void)GEDIndiClass(again->GetXrefs().value(QStringLiteral("I1"))).GetFullNotes();
    EXPECT_EQ(load.listener.warnings(), (QStringList{warning, QString(warning).replace(q("@I1@"), q("@F1@"))}));
}

// A note's HTML written as a GEDCOM NOTE: words where the HTML holds no
// mark-up, in a form that sNoteTextToHTML reads back as that HTML, one level
// of references and no more.
TEST(NoteHTMLToGEDCOM, WordsWhereTheyReadBackAsTheHTML) {
    struct Case {
        const char* html;
        const char* gedcom;    // what the NOTE holds
        const char* readBack;  // sNoteTextToHTML of it
    };
    const Case cases[] = {
        // Every reference becomes its character, as a browser reads it
        // (named, numeric, a name without its ";"); a "&" that begins no
        // reference is one already.
        {"Martha&apos;s Vineyard &amp; Co", "Martha's Vineyard & Co", "Martha&apos;s Vineyard &amp; Co"},
        {"&quot;x&quot; &lt;y&gt; it's", "\"x\" <y> it's", "&quot;x&quot; &lt;y&gt; it&apos;s"},
        {"l&#39;abbaye &#x26; c&#X2019;est", "l'abbaye & c\u2019est", "l&apos;abbaye &amp; c\u2019est"},
        {"Fish & chips; 3 > 2", "Fish & chips; 3 > 2", "Fish &amp; chips; 3 &gt; 2"},
        {"one &amp; two\nthree", "one & two\nthree", "one &amp; two\nthree"},
        {"Caf&eacute; &copy; 1850 &#150; x", "Caf\u00e9 \u00a9 1850 \u2013 x", "Caf\u00e9 \u00a9 1850 \u2013 x"},
        {"&copy 1850, A&nbsp;B &amp; C", "\u00a9 1850, A\u00a0B & C", "\u00a9 1850, A\u00a0B &amp; C"},
        {"a&#39 b", "a' b", "a&apos; b"},
        {"3 < 4 &amp; 5 &eacute;", "3 < 4 & 5 \u00e9", "3 &lt; 4 &amp; 5 \u00e9"},
        // Words that would be read back as HTML keep their references.
        {"Write &amp;amp; here", "Write &amp;amp; here", "Write &amp;amp; here"},
        {"&lt;/b&gt; and &lt;br&gt; as text", "&lt;/b&gt; and &lt;br&gt; as text", "&lt;/b&gt; and &lt;br&gt; as text"},
        {"Tom's &AMP;amp;", "Tom&apos;s &amp;amp;", "Tom&apos;s &amp;amp;"},
        {"&lt;br /&gt; &lt;img src=x&gt; &lt;/sub&gt;", "&lt;br /&gt; &lt;img src=x&gt; &lt;/sub&gt;",
         "&lt;br /&gt; &lt;img src=x&gt; &lt;/sub&gt;"},
        {"&amp;#1; and &amp;eacute;", "&amp;#1; and &amp;eacute;", "&amp;#1; and &amp;eacute;"},
        {"&amp;#10; and &amp;eacute;", "&#10; and &eacute;", "&amp;#10; and &amp;eacute;"},
        // A tab is a word; a line feed or a carriage return that a reference
        // stands for is the blank a browser shows.
        {"a&#10;b &amp; &#x9;c&#13d", "a b & \tc d", "a b &amp; \tc d"},
        // A character that words cannot hold (any other control) stays a
        // reference, the rest of the text escaped around it.
        {"a&#1;b &amp; 'd' &#10;&eacute;", "a&#1;b &amp; &apos;d&apos; &#10;\u00e9",
         "a&#1;b &amp; &apos;d&apos; &#10;\u00e9"},
        {"x&#12", "x&#12;", "x&#12;"},
        // Mark-up stands as it is, and reads back as mark-up: a picture as
        // the image dialog writes it, elements whose end tags are not those
        // of bold, italic, links, paragraphs, divs or spans, a line break
        // with a blank.
        {"<b>Bold</b> &amp; more", "<b>Bold</b> &amp; more", "<b>Bold</b> &amp; more"},
        {"Photo <img src=\"x.jpg\" alt=\"x\" width=\"300\"/>", "Photo <img src=\"x.jpg\" alt=\"x\" width=\"300\"/>",
         "Photo <img src=\"x.jpg\" alt=\"x\" width=\"300\">"},
        {"H<sub>2</sub>O x<sup>2</sup> <s>gone</s>", "H<sub>2</sub>O x<sup>2</sup> <s>gone</s>",
         "H<sub>2</sub>O x<sup>2</sup> <s>gone</s>"},
        {"<h1>Smith</h1><h2>of York</h2>", "<h1>Smith</h1><h2>of York</h2>", "<h1>Smith</h1><h2>of York</h2>"},
        {"one<br />two", "one<br />two", "one<br>two"},
        {"<b>Caf&eacute;</b>", "<b>Caf&eacute;</b>", "<b>Caf&eacute;</b>"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const QString gedcom = sNoteHTMLToGEDCOM(q(c.html));
        EXPECT_EQ(gedcom, q(c.gedcom));
        EXPECT_EQ(sNoteTextToHTML(gedcom), q(c.readBack));
        // Another round trip gives the same HTML again.
        EXPECT_EQ(sNoteTextToHTML(sNoteHTMLToGEDCOM(q(c.readBack))), q(c.readBack));
    }
}

// Found by fuzz_note_gedcom: a note holding a NUL and a "&" that begins no
// reference ("&#'"). Each round shows the same words, and from the second on
// the HTML stays as it is.
TEST(NoteHTMLToGEDCOM, RoundTripsOfANoteHoldingANulShowTheSameWords) {
    const QString html = QString(QChar(0)) + QStringLiteral("&lt;&#'");
    const QString first = sNoteTextToHTML(sNoteHTMLToGEDCOM(html));
    const QString second = sNoteTextToHTML(sNoteHTMLToGEDCOM(first));
    EXPECT_EQ(first, QStringLiteral("&lt;&amp;#&apos;"));
    EXPECT_EQ(second, QStringLiteral("&lt;&amp;#&apos;"));
    EXPECT_EQ(sUnescapeXML(second), sUnescapeXML(first));
    EXPECT_EQ(sNoteTextToHTML(sNoteHTMLToGEDCOM(second)), second);
}

// A file that this system exported holds each dated event's text, as its
// tree had it, in the event's NOTE: the element holds that text alone, with
// one level of references, whether the NOTE holds words (as written now) or
// the tree's HTML (as written by earlier versions). Mark-up that a span's
// text shows as text stays text. Another program's file keeps its reading.
TEST(NotesHtmlOfOwnExport, EventTextsReadAsTheTreeHadThem) {
    const char* events =
        "0 @I1@ INDI\n1 NAME Ann /Lee/\n"
        "1 BIRT\n2 DATE 1850\n2 NOTE Born in 1850 in Martha's Vineyard & Co \"x\" <y>.\n"
        "1 RESI\n2 DATE 1860\n2 NOTE Lived at Martha&apos;s &amp; &quot;Co&quot; &lt;z&gt;.\n"
        "1 CENS\n2 DATE 1870\n2 NOTE Counted <b>once &amp; more\n"
        "1 DEAT\n2 DATE 1880\n2 NOTE Died at <b>home</b> &amp; co.\n"
        "1 BURI\n2 DATE 1881\n0 TRLR\n";
    const QString own = q("<span data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>"
                          "Born in 1850 in Martha&apos;s Vineyard &amp; Co &quot;x&quot; &lt;y&gt;.</span><br/>\n<br/>\n"
                          "<span data-start='{1860}' data-evtype='RESI' data-event='Residence event' data-gtag='RESI'>"
                          "Lived at Martha&apos;s &amp; &quot;Co&quot; &lt;z&gt;.</span><br/>\n<br/>\n"
                          "<span data-start='{1870}' data-evtype='Census' data-event='Census event' data-gtag='CENS'>"
                          "Counted &lt;b&gt;once &amp;amp; more</span><br/>\n<br/>\n"
                          "<div data-start='{1880}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>"
                          "Died at <b>home</b> &amp; co.</div><br/>\n<br/>\n"
                          "<span data-start='{1881}' data-evtype='Burial' data-event='Buried' data-gtag='BURI'>"
                          "Buried in 1881.</span>");
    const QString other = q("<span data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>"
                            "Born in 1850. Born in 1850 in Martha&apos;s Vineyard &amp; Co &quot;x&quot; &lt;y&gt;."
                            "</span><br/>\n<br/>\n"
                            "<span data-start='{1860}' data-evtype='RESI' data-event='Residence event' data-gtag='RESI'>"
                            "Residence event in 1860. Lived at Martha&amp;apos;s &amp;amp; &amp;quot;Co&amp;quot; "
                            "&amp;lt;z&amp;gt;.</span><br/>\n<br/>\n"
                            "<span data-start='{1870}' data-evtype='Census' data-event='Census event' data-gtag='CENS'>"
                            "Census event in 1870. Counted &lt;b&gt;once &amp;amp; more</span><br/>\n<br/>\n"
                            "<div data-start='{1880}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>"
                            "Died in 1880. Died at <b>home</b> &amp; co.</div><br/>\n<br/>\n"
                            "<span data-start='{1881}' data-evtype='Burial' data-event='Buried' data-gtag='BURI'>"
                            "Buried in 1881.</span>");
    const struct {
        const char* head;
        QString expected;
    } files[] = {
        {"0 HEAD\n1 SOUR Kvora\n2 VERS V0.1.0\n1 CHAR ASCII\n", own},
        {"0 HEAD\n1 SOUR OTHER\n1 CHAR ASCII\n", other},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.head);
        GedLoad load;
        const std::shared_ptr<GEDDocClass> doc = load.loadBytes(QByteArray(f.head) + events);
        ASSERT_TRUE(doc);
        const GEDIndiClass person(doc->GetXrefs().value(QStringLiteral("I1")));
        EXPECT_EQ(person.GetFullNotes(), f.expected);
        EXPECT_EQ(load.listener.warnings(), QStringList());
    }
}

// The brief notes of a file this system exported say what the notes say of
// a dated event, once: its notes hold its whole text. Another program's file
// gives the sentence made from the date before the event's notes.
TEST(NotesHtmlOfOwnExport, BriefNotesSayTheEventTextOnce) {
    const char* records =
        "0 @I1@ INDI\n1 NAME Ann /Lee/\n"
        "1 BIRT\n2 DATE 29 MAY 1758\n2 NOTE Born on Monday May 29, 1758 in Grenoble.\n"
        "1 DEAT\n2 DATE 1800\n2 NOTE Died <b>at home</b>.\n3 CONT Buried next day.\n"
        "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 DEAT\n2 DATE 1801\n"
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE JUL 1765\n2 NOTE Married in July, 1765.\n0 TRLR\n";
    const struct {
        const char* head;
        const char *ann, *bob, *family;
    } files[] = {
        {"0 HEAD\n1 SOUR Kvora\n2 VERS V0.1.0\n1 CHAR ASCII\n",
         "Born on Monday May 29, 1758 in Grenoble.\n\nDied at home.\nBuried next day.", "Died in 1801.",
         "Married in July, 1765."},
        {"0 HEAD\n1 SOUR OTHER\n1 CHAR ASCII\n",
         "Born on Monday May 29, 1758. Born on Monday May 29, 1758 in Grenoble.\n\nDied in 1800. Died at "
         "home.\nBuried next day.",
         "Died in 1801.", "Married in July, 1765. Married in July, 1765."},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.head);
        GedLoad load;
        const std::shared_ptr<GEDDocClass> doc = load.loadBytes(QByteArray(f.head) + records);
        ASSERT_TRUE(doc);
        const auto record = [&doc](const char* id) { return doc->GetXrefs().value(QString::fromLatin1(id)); };
        EXPECT_EQ(GEDIndiClass(record("I1")).GetBriefNotes(), q(f.ann));
        EXPECT_EQ(GEDIndiClass(record("I2")).GetBriefNotes(), q(f.bob));
        EXPECT_EQ(GEDFamClass(record("F1")).GetBriefNotes(), q(f.family));
    }
}

// A value that begins and ends with "@" only because the file wrote each "@"
// as "@@" is a note's text, in a record and in an event, whoever wrote the
// file; "@N1@", written so, points to a shared note.
TEST(NotesHtmlFromAFile, AtSignsWrittenDoubledMakeNoPointer) {
    const QString doubled(200, u'@');
    const QByteArray records =
        "0 @I1@ INDI\n1 NOTE @@I1@@\n1 NOTE @N1@\n1 NOTE @@@@\n"
        "1 NOTE " + doubled.toLatin1() + "\n2 CONC " + doubled.toLatin1() + "\n2 CONC " + doubled.toLatin1() + "\n"
        "1 BIRT\n2 DATE 1850\n2 NOTE @@x@@\n"
        "0 @I2@ INDI\n1 BIRT\n2 DATE 1860\n2 NOTE @@\n3 CONC @@I2@@\n"
        "0 @N1@ NOTE shared\n0 TRLR\n";
    const QString span = q("<span data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>");
    const QString notes = q("@I1@<br/>\n<br/>\nshared<br/>\n<br/>\n@@<br/>\n<br/>\n") + QString(300, u'@') +
                          q("<br/>\n<br/>\n") + span;
    const QString span2 = q("<span data-start='{1860}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>");
    const struct {
        const char* head;
        QString first, second;
    } files[] = {
        {"0 HEAD\n1 SOUR Kvora\n2 VERS V0.1.0\n1 CHAR ASCII\n", notes + q("@x@</span>"), span2 + q("@@I2@</span>")},
        {"0 HEAD\n1 CHAR ASCII\n", notes + q("Born in 1850. @x@</span>"), span2 + q("Born in 1860. @@I2@</span>")},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.head);
        GedLoad load;
        const std::shared_ptr<GEDDocClass> doc = load.loadBytes(QByteArray(f.head) + records);
        ASSERT_TRUE(doc);
        EXPECT_EQ(GEDIndiClass(doc->GetXrefs().value(QStringLiteral("I1"))).GetFullNotes(), f.first);
        EXPECT_EQ(GEDIndiClass(doc->GetXrefs().value(QStringLiteral("I2"))).GetFullNotes(), f.second);
        EXPECT_EQ(load.listener.warnings(), QStringList());
    }
}

// Brief notes show a piece's words as the full notes do: a piece that is no
// HTML keeps a "<" and what follows it; one that is HTML loses its mark-up.
TEST(NotesHtmlBrief, PlainPiecesKeepTheirWords) {
    GedLoad load;
    const std::shared_ptr<GEDDocClass> doc = load.loadText(
        "0 HEAD\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 BIRT\n2 DATE 1850\n2 PLAC Vineyard <north>\n2 NOTE The <y> & \"z\" farm.\n"
        "1 DEAT\n2 DATE 1900\n2 NOTE At <b>home</b> &amp; co.\n"
        "0 @I2@ INDI\n1 NOTE Kept: a <b> c\n"
        "0 @F1@ FAM\n1 MARR\n2 DATE 1875\n2 NOTE In 'the' <chapel>\n0 TRLR\n");
    ASSERT_TRUE(doc);
    const auto record = [&doc](const char* id) { return doc->GetXrefs().value(QString::fromLatin1(id)); };
    EXPECT_EQ(GEDIndiClass(record("I1")).GetBriefNotes(),
              q("Born in 1850 in Vineyard <north>. The <y> & \"z\" farm.\n\nDied in 1900. At home & co."));
    EXPECT_EQ(GEDIndiClass(record("I2")).GetBriefNotes(), q("Kept: a <b> c"));
    EXPECT_EQ(GEDFamClass(record("F1")).GetBriefNotes(), q("Married in 1875. In 'the' <chapel>"));
}

}  // namespace
