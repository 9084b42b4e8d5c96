#include "GEDNoteMarkup.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <QList>
#include <QStringView>

#include "HTMLCharacterReferences.h"
#include "HTMLTokens.h"
#include "StringKeys.h"
#include "TextHelpers.h"

namespace {

// How a browser closes an element, as far as the elements of a note go: a
// void one (br, img) has no content and no end tag; a block (p, div) or a
// heading (h1, h2, the end tag of either closing both) and a formatting
// element (b, i, u, s, a) are closed by their end tag wherever they stand;
// any other inline one (sub, sup, span) only where no block or heading stands
// between. A new block or heading closes an open paragraph.
enum class ElementKind { Void, Block, Heading, Formatting, Inline };

// The elements a note may hold, with the attributes each may carry, each
// name between blanks.
struct Element {
    std::u16string_view name;
    std::u16string_view attributes;
    ElementKind kind;
};

constexpr Element kElements[] = {
    {u"b", u"", ElementKind::Formatting},   {u"i", u"", ElementKind::Formatting},
    {u"u", u"", ElementKind::Formatting},   {u"s", u"", ElementKind::Formatting},
    {u"sub", u"", ElementKind::Inline},     {u"sup", u"", ElementKind::Inline},
    {u"h1", u"", ElementKind::Heading},     {u"h2", u"", ElementKind::Heading},
    {u"br", u"", ElementKind::Void},        {u"p", u" align ", ElementKind::Block},
    {u"a", u" href target ", ElementKind::Formatting},
    {u"img", u" src alt width ", ElementKind::Void},
    {u"span", u" data-start data-event data-evtype data-gtag data-gtype data-gpayl ", ElementKind::Inline},
    {u"div", u" data-start data-event data-evtype data-gtag data-gtype data-gpayl ", ElementKind::Block},
};

std::u16string_view asStd(QStringView text) { return {text.utf16(), std::size_t(text.size())}; }

const Element* findElement(const QString& name) {
    const std::u16string_view n = asStd(name);
    for (const Element& e : kElements)
        if (e.name == n) return &e;
    return nullptr;
}

bool allows(const Element& element, const QString& attribute) {
    // The list is the names, each between blanks: a name is allowed where it
    // stands there whole. (No text is made for each attribute of a note.)
    const std::u16string_view names = element.attributes;
    const std::u16string_view a = asStd(attribute);
    if (a.empty()) return false;
    for (std::size_t at = names.find(a); at != names.npos; at = names.find(a, at + 1))
        if (at > 0 && names[at - 1] == u' ' && at + a.size() < names.size() && names[at + a.size()] == u' ')
            return true;
    return false;
}

bool isURLAttribute(const QString& name) { return QStringView(name) == u"href" || QStringView(name) == u"src"; }

// True when a link or picture may point there: an http, https or mailto
// address, or a relative one, as a browser reads the value.
bool isSafeTarget(QStringView value) {
    const QString scheme = htmlURLScheme(value);
    return scheme.isEmpty() || scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

// True when a link or picture may point there once the chart has written
// it. A value that begins with "$" is a place-key reference, which the chart
// expands into the key's place; where the tree has no such key the chart
// drops that "$" alone, again and again, and the rest becomes the address.
// So what follows each leading "$" must be safe too, unless it begins with a
// key's name and ":" that no browser takes for the scheme of a script or of
// a document of its own. (The chart checks the addresses it writes once
// more.)
//
// While a "$" still leads, the address is a relative one whatever follows
// (a "$" is no letter of a scheme and no blank that a browser trims), and
// what a named reference after the "$"s might make is the same however many
// stand before it: so the value as written and the rest after the last of
// them are all there is to read, each once, however many "$" there are.
bool isSafeLink(QStringView value) {
    if (!isSafeTarget(value)) return false;
    qsizetype dollars = 0;
    while (dollars < value.size() && value[dollars] == u'$') ++dollars;
    if (dollars == 0) return true;
    const QStringView rest = value.mid(dollars);
    if (isSafeTarget(rest)) return true;
    const QStringView key = rest.left(rest.indexOf(u':'));
    return bValidName(key.toString()) && key.compare(u"javascript", Qt::CaseInsensitive) != 0 &&
           key.compare(u"vbscript", Qt::CaseInsensitive) != 0 && key.compare(u"data", Qt::CaseInsensitive) != 0;
}

constexpr qsizetype kElementCount = qsizetype(std::size(kElements));

qsizetype elementIndex(const Element& element) { return &element - kElements; }
bool isHeading(const Element& element) { return element.kind == ElementKind::Heading; }
bool isBlock(const Element& element) { return element.kind == ElementKind::Block || isHeading(element); }
bool isNamed(const Element& element, std::u16string_view name) { return element.name == name; }

// The elements the note has opened and not yet closed. A note's mark-up is
// kept balanced on its own: in a chart it stands inside a holder of the
// page, which an end tag of the note must never close and which an element
// the note leaves open must never outlast. Where each element stands open is
// kept beside the stack, so that a note that opens thousands of elements is
// read in one pass all the same.
struct OpenElements {
    QList<const Element*> stack;                          // the innermost last
    std::array<QList<qsizetype>, kElementCount> places;  // per element, its places in the stack, the innermost last
};

void push(OpenElements& open, const Element& element) {
    open.places[elementIndex(element)].append(open.stack.size());
    open.stack.append(&element);
}

// Where the innermost open element that `pick` takes stands, -1 when none.
qsizetype innermost(const OpenElements& open, auto pick) {
    qsizetype found = -1;
    for (qsizetype e = 0; e < kElementCount; ++e)
        if (pick(kElements[e]) && !open.places[e].isEmpty()) found = std::max(found, open.places[e].last());
    return found;
}

// Writes the end tags of the open elements from the innermost through the
// one at `index`, and forgets them.
void closeThrough(QString& out, OpenElements& open, qsizetype index) {
    while (open.stack.size() > index) {
        const Element& element = *open.stack.takeLast();
        open.places[elementIndex(element)].removeLast();
        out += QStringLiteral("</");
        out += QStringView(element.name.data(), qsizetype(element.name.size()));
        out += u'>';
    }
}

// Where the open element that an end tag of `element` closes stands (for a
// heading: the innermost heading), -1 when none. Below a block or a
// heading, an inline element is out of an end tag's reach.
qsizetype closedBy(const OpenElements& open, const Element& element) {
    if (isHeading(element)) return innermost(open, isHeading);
    const qsizetype at = innermost(open, [&element](const Element& e) { return &e == &element; });
    if (element.kind == ElementKind::Inline && at < innermost(open, isBlock)) return -1;
    return at;
}

// Before a start tag: the end tags of what a browser would close there on
// its own (an open paragraph before a block or a heading, a heading right
// before another, a link before another link), written out, so that what
// the note keeps needs no such repair and reads to a browser as it is
// written.
void closeBeforeStart(QString& out, OpenElements& open, const Element& element) {
    const auto closeNamed = [&out, &open](std::u16string_view name) {
        const qsizetype at = innermost(open, [name](const Element& e) { return isNamed(e, name); });
        if (at >= 0) closeThrough(out, open, at);
    };
    if (isBlock(element)) closeNamed(u"p");
    if (isHeading(element) && !open.stack.isEmpty() && isHeading(*open.stack.last()))
        closeThrough(out, open, open.stack.size() - 1);
    if (isNamed(element, u"a")) closeNamed(u"a");
}

// A start tag: what it closes first, then the element open (a void one
// holds nothing and stays open for nothing). "<b/>" opens a b element to a
// browser, as "<b>" does.
void openElement(QString& out, OpenElements& open, const Element& element) {
    closeBeforeStart(out, open, element);
    if (element.kind != ElementKind::Void) push(open, element);
}

// An end tag: written anew when it closes an element the note opened,
// after the end tags of the elements opened inside that one; else left out,
// as a browser passes over most of them. "</br>" is a line break to a
// browser.
void appendEndTag(QString& out, const Element& element, OpenElements& open) {
    if (element.kind == ElementKind::Void) {
        if (isNamed(element, u"br")) out += QStringLiteral("<br>");
        return;
    }
    const qsizetype index = closedBy(open, element);
    if (index >= 0) closeThrough(out, open, index);
}

// Appends the tag read at `at`: written anew from what was read when a note
// may hold it (its name in lower case, the attributes it may carry, nothing
// else), or as text.
void appendTag(QString& out, QStringView text, qsizetype at, const HTMLTag& tag, OpenElements& open, bool& unsafe) {
    const Element* element = findElement(tag.name);
    if (!element) {
        out += sEscapeXML(text.mid(at, tag.end - at).toString());
        unsafe = true;
        return;
    }
    if (tag.isEnd) {
        appendEndTag(out, *element, open);
        return;
    }
    openElement(out, open, *element);
    out += u'<' + tag.name;
    // A browser keeps the first of attributes of one name. A tag's few
    // attributes are compared with those before them; a set is kept only for
    // a tag of many, so that any number is read in linear time.
    constexpr qsizetype kFewAttributes = 16;
    StringKeySet seen;
    for (qsizetype i = 0; i < tag.attributes.size(); ++i) {
        const HTMLAttribute& a = tag.attributes[i];
        if (tag.attributes.size() <= kFewAttributes) {
            const auto sameName = [&a](const HTMLAttribute& b) { return b.name == a.name; };
            if (std::any_of(tag.attributes.cbegin(), tag.attributes.cbegin() + i, sameName)) continue;
        } else {
            if (!seen.insert(a.name).second) continue;
        }
        if (!allows(*element, a.name) || (isURLAttribute(a.name) && !isSafeLink(a.value))) {
            unsafe = true;
            continue;
        }
        // The value as written, between double quotes: the references it
        // holds are left for a browser to decode as it would have.
        out += u' ' + a.name + QStringLiteral("=\"") + escapeAttributeValue(a.value.toString()) + u'"';
    }
    out += u'>';
}

// The text of an element a note may not hold (a script's, a style's, a text
// area's, ...), shown as text: where a browser decodes references in it,
// they stay references.
void appendElementText(QString& out, QStringView content, HTMLContent kind) {
    if (kind != HTMLContent::EscapableText) {
        out += sEscapeXML(content.toString());
        return;
    }
    for (const QChar c : content) {
        if (c == u'<') out += QStringLiteral("&lt;");
        else if (c == u'>') out += QStringLiteral("&gt;");
        else out += c;
    }
}

// Mark-up that is left out (a comment, an end tag that closes nothing)
// joins the text before it to the text after it. Where the text before ends
// in what is, or could grow into, a character reference ("&", "&am", "&#1",
// "&not"), the text after could make another of it ("&am" and "p;" make
// "&amp;"). So that end, from `from` on, is written so that nothing joins it:
// what a browser reads there as a reference as numeric ones closed by ";",
// an "&" that begins none as "&amp;".
void closeOpenReference(QString& out, qsizetype from) {
    qsizetype amp = out.size();
    while (amp > from && (isAsciiLetter(out[amp - 1]) || isAsciiDigit(out[amp - 1]))) --amp;
    const qsizetype run = amp;
    if (amp > from && out[amp - 1] == u'#') --amp;
    if (amp <= from || out[amp - 1] != u'&') return;
    --amp;
    if (run > amp + 1) {
        // A numeric one is open only while digits may follow.
        QStringView digits = QStringView(out).mid(run);
        const bool hex = digits.startsWith(u'x') || digits.startsWith(u'X');
        if (hex) digits = digits.mid(1);
        for (const QChar c : digits)
            if (!isAsciiDigit(c) && !(hex && QStringView(u"abcdefABCDEF").contains(c))) return;
    }
    QString decoded;
    const qsizetype used = readHTMLReference(out, amp, HTMLReferenceContext::Text, decoded);
    QString closed;
    if (used == 0) {
        closed = QStringLiteral("&amp;");
        closed += QStringView(out).mid(amp + 1);
    } else {
        for (const char32_t c : decoded.toUcs4()) closed += QStringLiteral("&#") + QString::number(c) + u';';
        closed += QStringView(out).mid(amp + used);
    }
    out.truncate(amp);
    out += closed;
}

}  // namespace

QString safeNoteMarkup(const QString& note, bool& unsafe) {
    // A browser reads a carriage return, alone or before a line feed, as a
    // line feed; so does the note, which holds none.
    const QString html = note.contains(u'\r') ? QString(note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n') : note;
    const bool nul = html.contains(QChar(0));
    // Read as the chart's file will hold it: characters XML does not allow
    // (a form feed among them) are written there as U+FFFD, so they are
    // U+FFFD here too, in tags as in text. A NUL stays NUL to the reading (it
    // reads as U+FFFD would), to be dropped where a browser drops it.
    if (!html.contains(u'<')) return nul ? htmlTextWithoutNUL(html) : html;
    const QString chars = withXMLCharactersButNUL(html);
    const QStringView text(chars);
    QString out;
    out.reserve(text.size() + 16);
    OpenElements open;
    HTMLTokenizer tokens(text, HTMLForeignContent::AsBrowser);
    HTMLToken token;
    // Where the text written as it stands begins, while nothing has been
    // written after it; -1 otherwise.
    qsizetype textAsWritten = -1;
    while (tokens.next(token)) {
        const QStringView piece = text.mid(token.from, token.to - token.from);
        if (textAsWritten >= 0 && (token.kind == HTMLToken::Kind::Text || token.kind == HTMLToken::Kind::CData))
            closeOpenReference(out, textAsWritten);
        const qsizetype before = out.size();
        switch (token.kind) {
        case HTMLToken::Kind::Text:
            // A NUL in the text of HTML elements is dropped, the words around
            // it joined as a browser shows them.
            if (nul && !token.foreign && piece.contains(QChar(0))) {
                out += htmlTextWithoutNUL(piece);
                break;
            }
            // A "<" that begins no tag is shown as text.
            for (qsizetype from = 0; from < piece.size();) {
                const qsizetype lt = piece.indexOf(u'<', from);
                out += piece.mid(from, (lt < 0 ? piece.size() : lt) - from);
                if (lt < 0) break;
                out += QStringLiteral("&lt;");
                from = lt + 1;
            }
            textAsWritten = before;
            continue;
        case HTMLToken::Kind::Tag: appendTag(out, text, token.from, tokens.tag(), open, unsafe); break;
        case HTMLToken::Kind::Hidden: break;
        case HTMLToken::Kind::ElementText: appendElementText(out, piece, token.content); break;
        case HTMLToken::Kind::CData:
            // The text of a CDATA section in SVG or MathML is shown as it
            // stands, without the section's marks.
            out += sEscapeXML(tokens.cdataText(token).toString());
            unsafe = true;
            break;
        case HTMLToken::Kind::Unfinished:
            // The note ends inside this tag: a browser would show nothing
            // more. All the rest is shown as text, so that no word is lost.
            out += sEscapeXML(piece.toString());
            break;
        }
        if (out.size() != before) textAsWritten = -1;
    }
    closeThrough(out, open, 0);
    // Any other NUL is U+FFFD to a browser.
    if (nul) out.replace(QChar(0), QChar(0xFFFD));
    return out;
}

QStringList splitNoteAtBlankLines(const QString& html) {
    // A blank line: a line feed, blanks or none, and a line feed (a line of
    // blanks between two line breaks shows as an empty line). Where the next
    // begins at or after `from`, with where it ends; -1 when none.
    const auto isBlank = [&html](qsizetype q) { return html.at(q) == u' ' || html.at(q) == u'\t'; };
    const auto blankLineFrom = [&](qsizetype from, qsizetype& end) {
        for (qsizetype at = html.indexOf(u'\n', from); at >= 0; at = html.indexOf(u'\n', at + 1)) {
            end = at + 1;
            while (end < html.size() && isBlank(end)) ++end;
            if (end < html.size() && html.at(end) == u'\n') {
                ++end;
                return at;
            }
        }
        return qsizetype(-1);
    };
    // The line feeds from `from` on, and the lines of blanks between them,
    // stand for empty lines: they lead the part they begin. Where that run
    // ends (after its last line feed).
    const auto emptyLinesFrom = [&](qsizetype from) {
        qsizetype next = from;
        for (qsizetype q = from; q < html.size() && (html.at(q) == u'\n' || isBlank(q)); ++q)
            if (html.at(q) == u'\n') next = q + 1;
        return next;
    };
    qsizetype end = 0;
    if (blankLineFrom(0, end) < 0) return {html};
    // The stretches of text that stand outside every element the note opens,
    // as safeNoteMarkup reads the note.
    QList<std::pair<qsizetype, qsizetype>> outside;
    if (!html.contains(u'<')) {
        outside.append({0, html.size()});
    } else {
        const QString chars = withXMLCharactersButNUL(html);
        OpenElements open;
        QString endTags;  // the end tags the reading writes, not wanted here
        HTMLTokenizer tokens(chars, HTMLForeignContent::AsBrowser);
        HTMLToken token;
        while (tokens.next(token)) {
            if (token.kind == HTMLToken::Kind::Text && !token.foreign && open.stack.isEmpty()) {
                if (!outside.isEmpty() && outside.last().second == token.from) outside.last().second = token.to;
                else outside.append({token.from, token.to});
            } else if (token.kind == HTMLToken::Kind::Tag) {
                const HTMLTag& tag = tokens.tag();
                const Element* element = findElement(tag.name);
                if (!element) continue;
                if (tag.isEnd) appendEndTag(endTags, *element, open);
                else openElement(endTags, open, *element);
                endTags.clear();
            }
        }
    }
    QStringList parts;
    qsizetype start = 0, stretch = 0;
    // Empty lines at the start of the note lead its first part.
    for (qsizetype at = blankLineFrom(emptyLinesFrom(0), end); at >= 0;) {
        while (stretch < outside.size() && outside[stretch].second < end) ++stretch;
        if (stretch < outside.size() && outside[stretch].first <= at) {
            parts.append(html.mid(start, at - start));
            start = end;
            at = blankLineFrom(emptyLinesFrom(start), end);
        } else {
            at = blankLineFrom(at + 1, end);
        }
    }
    parts.append(html.mid(start));
    return parts;
}
