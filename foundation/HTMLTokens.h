#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringView>

// HTML read as a browser's tokenizer reads it, for the code that keeps notes
// safe and whole: what is a tag, what is a comment, what is the text of a
// script or a text area, and what a link's address leads to. Positions are
// 0-based indices into the text read.
//
// The reading is that of a page with scripts enabled: the content of
// noscript is text. How inline SVG and MathML are read is the reader's
// choice (HTMLForeignContent).

// White space between the parts of a tag: blank, tab, line feed, form feed
// and carriage return.
inline bool isHTMLTagSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r';
}

struct HTMLAttribute {
    QString name;       // in lower case
    QStringView value;  // as written, without its quotes; empty when it has none
    qsizetype from = 0; // where its name begins
    qsizetype to = 0;   // just after its value (its closing quote included), or its name when it has no value
};

struct HTMLTag {
    qsizetype end = 0;  // just after its ">"
    bool isEnd = false;
    bool selfClosing = false;  // a "/" right before its ">"
    QString name;       // in lower case
    QList<HTMLAttribute> attributes;
};

// Reads the tag whose "<" stands at `at`, step by step as a browser's
// tokenizer does. False when the "<" begins no tag (a browser shows it as
// text; the tag's name is then empty) or when the text ends inside the tag,
// of which a browser shows nothing. What stands before `at` is not looked
// at: whether the "<" stands in text, and not in a comment or in the text of
// a script or a text area, is for the caller to know (HTMLTokenizer does).
bool readHTMLTag(QStringView text, qsizetype at, HTMLTag& tag);

// How a browser reads what follows the start tag of an element: as mark-up,
// or as text up to the element's own end tag (its references decoded or
// not), by a script's own rules, or as text to the end.
enum class HTMLContent { Markup, EscapableText, RawText, ScriptText, PlainText };

// One stretch of the text as a browser reads it.
struct HTMLToken {
    enum class Kind {
        Text,         // text; it may hold a "<" that begins no tag
        Tag,          // a start or end tag (HTMLTokenizer::tag)
        Hidden,       // a comment, a bogus comment or a doctype, or "</>": nothing shown
        ElementText,  // the text of a script, style, text area, ... (`content` says which)
        Unfinished,   // a tag the text ends inside, up to the end: a browser shows nothing of it
        CData,        // a CDATA section in SVG or MathML, "<![CDATA[" to "]]>" (cdataText): its text, as written
    };
    Kind kind = Kind::Text;
    qsizetype from = 0;
    qsizetype to = 0;
    HTMLContent content = HTMLContent::Markup;
    // Text read by the rules of SVG and MathML, which keep a NUL (as U+FFFD)
    // where HTML drops it; a start tag of an element of SVG or MathML.
    bool foreign = false;
};

// How a tokenizer reads inline SVG and MathML.
enum class HTMLForeignContent {
    // As HTML: "<![CDATA[" begins a bogus comment, and what follows the start
    // tag of a style, a script, a title, ... is that element's text, also
    // inside svg and math.
    AsHTML,
    // As a browser does, as far as the text it shows goes: inside svg and
    // math (until an HTML element such as b, p, div or br breaks out of
    // them, or their end tag closes them) elements of those languages are
    // read, whose content is mark-up whatever their names, and where one of
    // them is the element being filled, its integration points (an SVG
    // title, desc or foreignObject, a MathML mi, ...) included, a CDATA
    // section is text. Inside an integration point HTML is read again.
    // Only the elements a note opens are followed (all of them inside svg
    // and math, how many of each name elsewhere), not every repair a
    // browser makes to a tree.
    AsBrowser,
};

// Reads a text token by token, from its start to its end; every character
// belongs to exactly one token.
class HTMLTokenizer {
public:
    explicit HTMLTokenizer(QStringView text, HTMLForeignContent foreign = HTMLForeignContent::AsHTML);
    ~HTMLTokenizer();
    // The next token; false at the end of the text.
    bool next(HTMLToken& token);
    // The tag of the last Tag token.
    const HTMLTag& tag() const { return tag_; }
    // The text of a CData token: what stands between "<![CDATA[" and "]]>"
    // (to the end of the text when it has no "]]>").
    QStringView cdataText(const HTMLToken& token) const;

private:
    class ForeignElements;

    // True when the "<" at `at` begins something other than text; its kind
    // and end are then kept as the mark-up found (a tag in read_).
    bool markupAt(qsizetype at);

    QStringView text_;
    std::unique_ptr<ForeignElements> foreign_;  // with HTMLForeignContent::AsBrowser
    qsizetype pos_ = 0;
    HTMLTag tag_;
    // The next mark-up, found while the text before it was looked through.
    qsizetype foundAt_ = -1;
    HTMLToken::Kind foundKind_ = HTMLToken::Kind::Text;
    qsizetype foundEnd_ = 0;
    HTMLTag read_;
    HTMLContent pendingContent_ = HTMLContent::Markup;
    QString pendingName_;
};

// The scheme of a link's or picture's address in lower case, as a browser's
// URL parser reads the attribute value: references decoded as a browser
// decodes them in an attribute, tab, line feed and carriage return removed,
// controls and blanks at either end trimmed; a letter followed by letters,
// digits, "+", "-" or "." up to a ":". "" for a relative address.
QString htmlURLScheme(QStringView value);

// The note as a page holds it, with every "href" and "src" attribute that
// leads to a script taken out of its tags: an address whose scheme is
// "javascript" or "vbscript", and a link ("href") to a "data" address.
// Read again, the note has the same tags with the same other attributes and
// the same text, comments and element text: the characters around a removed
// attribute stay, and where its neighbours would read differently without
// it, a "/" or a blank that a browser passes over stands in its place.
// Inline SVG and MathML are read as a browser reads them, so that a link in
// what HTML alone would take for the text of a style or a script inside
// them is found too.
QString withoutScriptAddresses(const QString& html);

// Text of an element holding a NUL, as a browser shows it (references
// decoded, the NUL dropped), written so that a browser reads it the same
// without the NUL: "&", "<" and ">" as references, and so is a control other
// than a tab that a reference stood for; every other character as it is.
QString htmlTextWithoutNUL(QStringView text);

// The note without the NULs a browser drops (those in text outside SVG and
// MathML), the words around each one joined as a browser shows them; every
// other character, and every other NUL (which a browser reads as U+FFFD),
// as it is.
QString withoutDroppedNULs(const QString& html);
