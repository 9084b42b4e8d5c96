// A tree's notes through the GEDCOM round trip, three times: the program's GEDCOM
// export, the GEDCOM loader and the GEDCOM browser's export to a tree. What
// must hold is NoteRoundTrip's (tests/support/NoteRoundTrip.h): the notes
// read back show what the first tree's show, the tooltip says what they
// show, once, a second round trip changes nothing a browser shows and a
// third nothing at all.
//
// The first byte picks:
// - bit 0: note mode (a person's and a family's notes are the note) or event
//   mode (the note is the text of their dated birth and marriage); in event
//   mode, bit 4: the note stands inside and around event elements (the
//   birth's text, a death after it, then the note again outside events; the
//   marriage's, a divorce, the note);
// - bit 1: the file is read as this program's or as another program's;
// - bit 2: the note is what the note sanitizer keeps of the rest of the
//   bytes (UTF-8), or of a note that the rest of the bytes put together from
//   the pieces notes are made of: words, blanks, "@", named and numeric
//   references (with and without ";"), the kept elements with their
//   attributes, also without quotes or without a value, end tags with white
//   space, attributes or "/" before their ">", comments, line breaks and
//   blank lines as the notes editor writes them (also inside an element),
//   and the image dialog's picture;
// - bit 3, for a note put together so: the note as the editors write it
//   (line breaks "<br/>", the picture "<img .../>"), not as the sanitizer
//   writes it again; one that a browser would not read as written (an
//   unknown tag, a paragraph a heading closes), alone or in an event's
//   element, is passed over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GEDNoteMarkup.h"
#include "NoteRoundTrip.h"

namespace {

// Reads the choices the bytes make, and ends with zeros.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned below(unsigned n) { return (at_ < size_ ? data_[at_++] : 0) % n; }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

const char16_t* const kLetters[] = {u"a", u"Z", u"0", u"\u00e9", u"\u00df", u"\u4e2d", u"\U0001F600", u"@", u"'",
                                    u"\"", u">", u"#", u";", u"-", u"."};
const char16_t* const kNamed[] = {u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&apos;", u"&eacute;", u"&nbsp;",
                                  u"&copy;", u"&hellip;", u"&AElig;", u"&notin;", u"&amp", u"&copy", u"&lt",
                                  u"&not", u"&Eacute", u"&unknown;", u"&AMP;"};
const char16_t* const kNumeric[] = {u"&#150;", u"&#9;", u"&#13;", u"&#x27;", u"&#0;", u"&#65;", u"&#233",
                                    u"&#x1F600;", u"&#10;", u"&#38;", u"&#x3C;", u"&#160;", u"&#55296;"};
const char16_t* const kAddresses[] = {u"http://x.org/", u"x.jpg", u"$key/a b.jpg", u"http://x.org/?a=1&amp;b=2",
                                      u"mailto:a@b.org", u"Caf&eacute;.png", u"@x@", u"a&quot;b'c.jpg"};
const char16_t* const kAlts[] = {u"x", u"Caf&eacute; &quot;x&quot;", u"", u"a 'b' &amp; c", u"@"};
const char16_t* const kOddments[] = {u"&", u"<", u" < ", u"3<5", u"@@", u"<br />", u"\t", u"&#13", u"&#"};
// Addresses a browser reads the same without quotes.
const char16_t* const kBareAddresses[] = {u"http://x.org/", u"x.jpg", u"$key/a.jpg", u"http://x.org/?a=1&amp;b=2",
                                          u"mailto:a@b.org", u"Caf&eacute;.png", u"@x@"};
// What follows an end tag's name, each read by a browser as its end.
const char16_t* const kEndTagEnds[] = {u">", u">", u" >", u"\n>", u"\t>", u"\r\n>", u"/>", u" class=\"x\">",
                                       u" a=b />"};
// Comments, with and without mark-up in them, and what a browser passes
// over as one.
const char16_t* const kComments[] = {u"<!-- w -->", u"<!---->", u"<!-- </span></div> -->", u"<!-- <b>x -->",
                                     u"<!--a\n\nb-->", u"<!-- &amp; --!>", u"<?x?>", u"</ x>"};
const char16_t* const kInline[] = {u"b", u"i", u"u", u"s", u"sub", u"sup", u"span"};
const char16_t* const kBlock[] = {u"h1", u"h2", u"p", u"div"};

QString word(Choices& c) {
    QString w;
    for (unsigned n = 1 + c.below(6); n > 0; --n) w += QString::fromUtf16(c.pick(kLetters));
    return w;
}

// An attribute value between apostrophes or double quotes, as the editors
// write it.
QString quoted(const QString& value) {
    return value.contains(u'\'') ? u'"' + QString(value).replace(u'"', QStringLiteral("&quot;")) + u'"'
                                 : u'\'' + value + u'\'';
}

// An attribute's value between quotes, or without them or without a value
// as a browser reads one too.
QString attributeValue(Choices& c, const QString& quotedValue, const QString& bare) {
    switch (c.below(4)) {
    case 0: return u'=' + bare;
    case 1: return QString();
    default: return u'=' + quotedValue;
    }
}

QString startTag(Choices& c, const QString& name) {
    if (name == u"a")
        return QStringLiteral("<a href") +
               attributeValue(c, quoted(QString::fromUtf16(c.pick(kAddresses))), QString::fromUtf16(c.pick(kBareAddresses))) +
               (c.below(2) ? QStringLiteral(" target") + attributeValue(c, QStringLiteral("'_blank'"), QStringLiteral("_blank")) + u'>'
                           : QStringLiteral(">"));
    if (name == u"p" && c.below(2))
        return QStringLiteral("<p align") + attributeValue(c, QStringLiteral("'center'"), QStringLiteral("center")) + u'>';
    return u'<' + name + u'>';
}

QString endTag(Choices& c, const QString& name) { return QStringLiteral("</") + name + QString::fromUtf16(c.pick(kEndTagEnds)); }

// A note put together from the pieces the bytes choose.
QString madeNote(Choices& c) {
    QString note;
    QStringList open;
    for (int pieces = 0; c.more() && pieces < 48; ++pieces) {
        switch (c.below(18)) {
        case 0: case 1: case 2: note += word(c); break;
        case 3: note += u' '; break;
        case 4: note += QString::fromUtf16(c.pick(kNamed)); break;
        case 5: note += QString::fromUtf16(c.pick(kNumeric)); break;
        case 6: case 7: {
            const QString name = QString::fromUtf16(c.below(3) ? c.pick(kInline) : c.pick(kBlock));
            note += startTag(c, name);
            open << name;
            break;
        }
        case 8: case 9:
            if (!open.isEmpty()) note += endTag(c, open.takeLast());
            break;
        case 10: note += QStringLiteral("<br/>\n"); break;
        case 11: note += QStringLiteral("<br/>\n<br/>\n"); break;
        case 12:
            // The image dialog's picture, its values also without quotes
            // and its alt without a value.
            note += QStringLiteral("<img src") +
                    attributeValue(c, quoted(QString::fromUtf16(c.pick(kAddresses))), QString::fromUtf16(c.pick(kBareAddresses))) +
                    QStringLiteral(" alt") + attributeValue(c, quoted(QString::fromUtf16(c.pick(kAlts))), QStringLiteral("x")) +
                    QStringLiteral(" width") + attributeValue(c, QStringLiteral("'300'"), QStringLiteral("300")) +
                    (c.below(2) ? QStringLiteral("/>") : QStringLiteral(" />"));
            break;
        case 13: note += QStringLiteral("@") + word(c) + u'@'; break;
        case 14: note += QString::fromUtf16(c.pick(kOddments)); break;
        case 15: note += QStringLiteral("<a href=") + quoted(QString::fromUtf16(c.pick(kAddresses))) + u'>' + word(c) +
                         endTag(c, QStringLiteral("a"));
            break;
        case 16: case 17: note += QString::fromUtf16(c.pick(kComments)); break;
        }
    }
    while (!open.isEmpty()) note += QStringLiteral("</") + open.takeLast() + u'>';
    return note;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    if (size < 1) return 0;
    const auto mode = !(data[0] & 1) ? NoteRoundTrip::Mode::Note
                      : data[0] & 16  ? NoteRoundTrip::Mode::Events
                                      : NoteRoundTrip::Mode::Event;
    const bool ownFile = !(data[0] & 2);
    QString note;
    if (data[0] & 4) {
        Choices choices(data + 1, size - 1);
        note = madeNote(choices);
    } else {
        note = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    }
    bool unsafe = false;
    const QString sanitized = safeNoteMarkup(note, unsafe);
    if ((data[0] & 12) == 12) {
        // As the editors write it: a note a browser reads as it is written
        // (no unknown tag, no block it closes itself), as the sanitizer
        // would show it.
        if (ShownNotes::of(sanitized) != ShownNotes::of(note)) return 0;
        // So too in an event's element: a note that ends inside a tag ("<aa")
        // takes the element's end tag into that tag there.
        if (mode != NoteRoundTrip::Mode::Note) {
            const QString element = NoteRoundTrip::eventElement(QStringLiteral("Born at ") + note, false);
            if (ShownNotes::of(safeNoteMarkup(element, unsafe)) != ShownNotes::of(element)) return 0;
        }
    } else {
        note = sanitized;
    }
    if (NoteRoundTrip::holdsEventElement(note)) return 0;
    // What stays different inside and around events: a line break the note
    // ends in shows as an empty line before the events read back.
    if (mode == NoteRoundTrip::Mode::Events && NoteRoundTrip::endsInLineBreakTag(note)) return 0;
    // A dated event's div that comes back a span is what stays different.
    NoteRoundTrip roundTrip(fuzz::scratch().path(), mode, ownFile);
    roundTrip.setEventKindAside();
    const QString fault = roundTrip.fault(note);
    if (fault.isEmpty()) return 0;
    std::fprintf(stderr, "fuzz_note_gedcom: %s mode, %s file\nnote: %s\n%s\n",
                 mode == NoteRoundTrip::Mode::Note    ? "note"
                 : mode == NoteRoundTrip::Mode::Event ? "event"
                                                      : "events",
                 ownFile ? "own" : "another program's",
                 note.toUtf8().constData(), fault.toUtf8().constData());
    std::abort();
}
