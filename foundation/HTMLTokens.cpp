#include "HTMLTokens.h"

#include <string_view>
#include <utility>
#include <vector>

#include "HTMLCharacterReferences.h"
#include "StringKeys.h"
#include "TextHelpers.h"

namespace {

QChar asciiLower(QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c; }

// True when `text` at `at` holds `lowerName` in any ASCII letter case (a
// browser folds no other letters in names).
bool holdsNameAt(QStringView text, qsizetype at, QStringView lowerName) {
    if (at + lowerName.size() > text.size()) return false;
    for (qsizetype i = 0; i < lowerName.size(); ++i)
        if (asciiLower(text[at + i]) != lowerName[i]) return false;
    return true;
}

// Where the mark-up at `at` ends when a browser shows nothing of it: a
// comment ("<!--" up to "-->" or "--!>"; "<!-->" and "<!--->" are empty
// ones), a bogus comment ("<?", "<!" not followed by "--", "</" followed by
// neither a letter nor ">") or a doctype up to the first ">", and "</>". A
// comment without its end runs to the end of the text. -1 when the "<" at
// `at` begins none of these.
qsizetype endOfHiddenMarkup(QStringView text, qsizetype at) {
    const qsizetype n = text.size();
    if (at + 1 >= n) return -1;
    const QChar next = text[at + 1];
    const auto throughFirstGreater = [&](qsizetype from) {
        const qsizetype gt = text.indexOf(u'>', from);
        return gt < 0 ? n : gt + 1;
    };
    if (next == u'!') {
        if (!text.mid(at + 2).startsWith(u"--")) return throughFirstGreater(at + 2);
        const qsizetype body = at + 4;
        if (text.mid(body).startsWith(u">")) return body + 1;
        if (text.mid(body).startsWith(u"->")) return body + 2;
        for (qsizetype p = text.indexOf(u"--", body); p >= 0; p = text.indexOf(u"--", p + 1)) {
            if (text.mid(p + 2).startsWith(u">")) return p + 3;
            if (text.mid(p + 2).startsWith(u"!>")) return p + 4;
        }
        return n;
    }
    if (next == u'?') return throughFirstGreater(at + 1);
    if (next == u'/' && at + 2 < n) {
        if (text[at + 2] == u'>') return at + 3;
        if (!isAsciiLetter(text[at + 2])) return throughFirstGreater(at + 2);
    }
    return -1;
}

// True when `text` at `at` holds a start tag ("<") or an end tag ("</") of
// `lowerName` as a browser finds one inside an element's text: the name in
// any letter case, then white space, "/" or ">"; `after` is then just past
// that character.
bool isTagOfAt(QStringView text, qsizetype at, bool end, QStringView lowerName, qsizetype& after) {
    const qsizetype name = at + (end ? 2 : 1);
    const qsizetype next = name + lowerName.size();
    if (next >= text.size() || text[at] != u'<' || (end && text[at + 1] != u'/') ||
        !holdsNameAt(text, name, lowerName))
        return false;
    if (!isHTMLTagSpace(text[next]) && text[next] != u'/' && text[next] != u'>') return false;
    after = next + 1;
    return true;
}

bool isEndTagAt(QStringView text, qsizetype at, QStringView lowerName) {
    qsizetype after = 0;
    return isTagOfAt(text, at, true, lowerName, after);
}

// Where the text of a script that starts at `from` ends (the "<" of its end
// tag, or the end of the text), as a browser reads it: inside "<!--" an
// end tag still ends it unless "<script" came first, in which case the
// first "</script" only undoes that, and "-->" leaves both.
qsizetype endOfScriptText(QStringView text, qsizetype from) {
    enum class State { Text, Escaped, DoubleEscaped } state = State::Text;
    int dashes = 0;  // "-" read in a row inside "<!--", its own two included
    const qsizetype n = text.size();
    for (qsizetype p = from; p < n;) {
        const QChar c = text[p];
        qsizetype after = 0;
        if (c == u'<' && state != State::DoubleEscaped && isEndTagAt(text, p, u"script")) return p;
        if (state == State::Text) {
            if (text.mid(p).startsWith(u"<!--")) {
                state = State::Escaped;
                dashes = 2;
                p += 4;
                continue;
            }
        } else if (c == u'-') {
            ++dashes;
            ++p;
            continue;
        } else if (c == u'>' && dashes >= 2) {
            state = State::Text;
        } else if (state == State::Escaped && isTagOfAt(text, p, false, u"script", after)) {
            state = State::DoubleEscaped;
            dashes = 0;
            p = after;
            continue;
        } else if (state == State::DoubleEscaped && isTagOfAt(text, p, true, u"script", after)) {
            state = State::Escaped;
            dashes = 0;
            p = after;
            continue;
        }
        dashes = 0;
        ++p;
    }
    return n;
}

// Where the text of an element of that kind that starts at `from` ends:
// the "<" of the element's end tag, or the end of the text.
qsizetype endOfElementText(QStringView text, qsizetype from, HTMLContent kind, QStringView lowerName) {
    if (kind == HTMLContent::ScriptText) return endOfScriptText(text, from);
    if (kind == HTMLContent::PlainText) return text.size();
    for (qsizetype lt = text.indexOf(u'<', from); lt >= 0; lt = text.indexOf(u'<', lt + 1))
        if (isEndTagAt(text, lt, lowerName)) return lt;
    return text.size();
}

const QStringView kCDataStart = u"<![CDATA[";
const QStringView kCDataEnd = u"]]>";

bool isLinkAttribute(QStringView name) { return name == u"href" || name == u"xlink:href"; }

// True when a browser would run script from the attribute, or open a
// document of the link's own making.
bool leadsToScript(const HTMLAttribute& attribute) {
    const bool link = isLinkAttribute(attribute.name);
    if (!link && attribute.name != u"src") return false;
    const QString scheme = htmlURLScheme(attribute.value);
    return scheme == u"javascript" || scheme == u"vbscript" || (link && scheme == u"data");
}

// What follows the start tag of an element of that name. Asked for every
// tag, so the few names with text of their own are told apart by length
// first.
HTMLContent htmlContentOf(QStringView name) {
    switch (name.size()) {
    case 3:
        if (name == u"xmp") return HTMLContent::RawText;
        break;
    case 5:
        if (name == u"title") return HTMLContent::EscapableText;
        if (name == u"style") return HTMLContent::RawText;
        break;
    case 6:
        if (name == u"iframe") return HTMLContent::RawText;
        if (name == u"script") return HTMLContent::ScriptText;
        break;
    case 7:
        if (name == u"noembed") return HTMLContent::RawText;
        break;
    case 8:
        if (name == u"textarea") return HTMLContent::EscapableText;
        if (name == u"noframes" || name == u"noscript") return HTMLContent::RawText;
        break;
    case 9:
        if (name == u"plaintext") return HTMLContent::PlainText;
        break;
    }
    return HTMLContent::Markup;
}

bool isVoidElement(QStringView name) {
    static constexpr std::u16string_view kNames[] = {
        u"area", u"base", u"basefont", u"bgsound", u"br",   u"col",  u"embed",  u"frame", u"hr",  u"image",
        u"img",  u"input", u"keygen",  u"link",    u"meta", u"param", u"source", u"track", u"wbr",
    };
    static_assert(isSortedNameList(kNames));
    return isNameInList(name, kNames);
}

// A start tag that a browser, inside SVG or MathML, takes for HTML: the
// elements of those languages around it are closed first.
bool breaksOutOfForeignContent(const HTMLTag& tag) {
    if (tag.name == u"font") {
        for (const HTMLAttribute& a : tag.attributes)
            if (a.name == u"color" || a.name == u"face" || a.name == u"size") return true;
        return false;
    }
    static constexpr std::u16string_view kNames[] = {
        u"b",    u"big",   u"blockquote", u"body", u"br",   u"center", u"code",  u"dd",     u"div",    u"dl",
        u"dt",   u"em",    u"embed",      u"h1",   u"h2",   u"h3",     u"h4",    u"h5",     u"h6",     u"head",
        u"hr",   u"i",     u"img",        u"li",   u"listing", u"menu", u"meta", u"nobr",   u"ol",     u"p",
        u"pre",  u"ruby",  u"s",          u"small", u"span", u"strike", u"strong", u"sub",  u"sup",    u"table",
        u"tt",   u"u",     u"ul",         u"var",
    };
    static_assert(isSortedNameList(kNames));
    return isNameInList(tag.name, kNames);
}

// A start tag before which a browser closes an open paragraph.
bool closesParagraph(QStringView name) {
    static constexpr std::u16string_view kNames[] = {
        u"address", u"article", u"aside",   u"blockquote", u"center", u"dd",      u"details",  u"dialog",
        u"dir",     u"div",     u"dl",      u"dt",         u"fieldset", u"figcaption", u"figure", u"footer",
        u"form",    u"h1",      u"h2",      u"h3",         u"h4",     u"h5",      u"h6",       u"header",
        u"hgroup",  u"hr",      u"li",      u"listing",    u"main",   u"menu",    u"nav",      u"ol",
        u"p",       u"plaintext", u"pre",   u"search",     u"section", u"summary", u"table",   u"ul",
        u"xmp",
    };
    static_assert(isSortedNameList(kNames));
    return isNameInList(name, kNames);
}

bool isHeading(QStringView name) {
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

}  // namespace

// The elements of a note that decide how a browser reads what follows: the
// SVG and MathML elements it opens and, inside their integration points, the
// HTML ones; elsewhere how many HTML elements of each name stand open. Each
// element's place is indexed by its name, so that every tag is read in the
// same few steps however deep the note nests.
class HTMLTokenizer::ForeignElements {
public:
    // The element being filled is one of SVG or MathML: a CDATA section
    // there is text.
    bool atForeignElement() const { return !stack_.empty() && stack_.back().space != Space::HTML; }
    // Text here is read by the rules of SVG and MathML (not those of HTML,
    // as in an integration point).
    bool textIsForeign() const { return atForeignElement() && !stack_.back().integration; }

    // Follows a tag read; the content kind its element opens.
    HTMLContent read(const HTMLTag& tag) {
        foreignTag_ = false;
        if (tag.isEnd) {
            readEndTag(tag.name);
            return HTMLContent::Markup;
        }
        if (!byHTMLRules(tag.name)) {
            if (!breaksOutOfForeignContent(tag)) {
                openForeign(tag);
                foreignTag_ = true;
                return HTMLContent::Markup;
            }
            closeForeign();
        }
        return readHTMLStartTag(tag);
    }
    // The last start tag read was one of an element of SVG or MathML.
    bool foreignTag() const { return foreignTag_; }

private:
    enum class Space { HTML, SVG, MathML };
    struct Element {
        QString name;
        Space space;
        bool integration;  // an HTML or MathML text integration point
    };

    // A start tag is read by the rules of HTML outside SVG and MathML, in
    // an HTML element and in an integration point (in a MathML text one but
    // for mglyph and malignmark), and an svg start tag in annotation-xml.
    bool byHTMLRules(QStringView name) const {
        if (stack_.empty()) return true;
        const Element& current = stack_.back();
        if (current.space == Space::HTML) return true;
        if (current.integration)
            return current.space == Space::SVG || current.name == u"annotation-xml" ||
                   (name != u"mglyph" && name != u"malignmark");
        return current.space == Space::MathML && current.name == u"annotation-xml" && name == u"svg";
    }

    HTMLContent readHTMLStartTag(const HTMLTag& tag) {
        const QString& name = tag.name;
        if (name == u"svg" || name == u"math") {
            if (!tag.selfClosing) push({name, name == u"svg" ? Space::SVG : Space::MathML, false});
            return HTMLContent::Markup;
        }
        if (isVoidElement(name)) return HTMLContent::Markup;
        if (stack_.empty()) {
            auto open = outside_.find(QStringView(name));
            if (open == outside_.end()) open = outside_.try_emplace(name, 0).first;
            ++open->second;
            return htmlContentOf(name);
        }
        // Inside an integration point: what a browser closes by itself first.
        if (closesParagraph(name)) closeHTML(u"p");
        if (name == u"li") closeHTML(u"li");
        if (name == u"dd" || name == u"dt") {
            closeHTML(u"dd");
            closeHTML(u"dt");
        }
        if (isHeading(name) && stack_.back().space == Space::HTML && isHeading(stack_.back().name))
            popThrough(qsizetype(stack_.size()) - 1);
        push({name, Space::HTML, false});
        return htmlContentOf(name);
    }

    void openForeign(const HTMLTag& tag) {
        if (tag.selfClosing) return;
        const Space space = stack_.back().space;
        bool integration = false;
        if (space == Space::SVG) {
            integration = tag.name == u"foreignobject" || tag.name == u"desc" || tag.name == u"title";
        } else if (tag.name == u"annotation-xml") {
            for (const HTMLAttribute& a : tag.attributes) {
                if (a.name != u"encoding") continue;
                const QString encoding = decodeHTMLReferences(a.value, HTMLReferenceContext::Attribute).toLower();
                integration = encoding == u"text/html" || encoding == u"application/xhtml+xml";
                break;
            }
        } else {
            const QString& n = tag.name;
            integration = n == u"mi" || n == u"mo" || n == u"mn" || n == u"ms" || n == u"mtext";
        }
        push({tag.name, space, integration});
    }

    void readEndTag(const QString& name) {
        if (stack_.empty()) {
            closeOutside(name);
            return;
        }
        if (stack_.back().space == Space::HTML) {
            closeHTML(name);
            return;
        }
        if (name == u"br" || name == u"p") {
            closeForeign();
            if (stack_.empty()) closeOutside(name);
            else if (stack_.back().space == Space::HTML) closeHTML(name);
            return;
        }
        // The innermost element of SVG or MathML of that name above the
        // innermost HTML one is closed, else the HTML rules take the tag.
        const qsizetype html = innermost(htmlPlaces_);
        const qsizetype at = innermostNamed(foreignPlaces_, name);
        if (at > html) {
            popThrough(at);
        } else if (html >= 0) {
            closeHTML(name);
        } else if (integrationPlaces_.empty() && openOutside(name) > 0) {
            // An HTML element of the page around the svg or math: closing it
            // closes them.
            closeOutside(name);
            popThrough(0);
        }
    }

    // An end tag read by the rules of HTML inside an integration point: it
    // closes the innermost element of that name opened there.
    void closeHTML(QStringView name) {
        const qsizetype at = innermostNamed(htmlNamedPlaces_, name);
        if (at > innermost(integrationPlaces_)) popThrough(at);
    }

    int openOutside(QStringView name) const {
        const auto it = outside_.find(name);
        return it == outside_.end() ? 0 : it->second;
    }

    void closeOutside(const QString& name) {
        const auto it = outside_.find(QStringView(name));
        if (it != outside_.end() && it->second > 0) --it->second;
    }

    // Closes the elements of SVG and MathML up to an HTML element or an
    // integration point, as an HTML element breaking out of them does.
    void closeForeign() {
        while (!stack_.empty() && stack_.back().space != Space::HTML && !stack_.back().integration)
            popThrough(qsizetype(stack_.size()) - 1);
    }

    static qsizetype innermost(const std::vector<qsizetype>& places) { return places.empty() ? -1 : places.back(); }
    using Places = StringKeyMap<std::vector<qsizetype>>;
    static qsizetype innermostNamed(const Places& places, QStringView name) {
        const auto it = places.find(name);
        return it == places.end() ? -1 : innermost(it->second);
    }
    Places& placesOf(Space space) { return space == Space::HTML ? htmlNamedPlaces_ : foreignPlaces_; }

    void push(Element element) {
        const qsizetype at = qsizetype(stack_.size());
        Places& places = placesOf(element.space);
        auto it = places.find(QStringView(element.name));
        if (it == places.end()) it = places.try_emplace(element.name).first;
        it->second.push_back(at);
        if (element.space == Space::HTML) htmlPlaces_.push_back(at);
        if (element.integration) integrationPlaces_.push_back(at);
        stack_.push_back(std::move(element));
    }

    void popThrough(qsizetype at) {
        while (qsizetype(stack_.size()) > at) {
            const Element& element = stack_.back();
            Places& places = placesOf(element.space);
            const auto it = places.find(QStringView(element.name));
            it->second.pop_back();
            if (it->second.empty()) places.erase(it);
            if (element.space == Space::HTML) htmlPlaces_.pop_back();
            if (element.integration) integrationPlaces_.pop_back();
            stack_.pop_back();
        }
    }

    std::vector<Element> stack_;
    // Per name, the places in stack_ of its HTML elements and of its
    // elements of SVG and MathML, innermost last.
    Places htmlNamedPlaces_;
    Places foreignPlaces_;
    std::vector<qsizetype> htmlPlaces_;
    std::vector<qsizetype> integrationPlaces_;
    StringKeyMap<int> outside_;  // HTML elements opened outside svg and math, not yet closed
    bool foreignTag_ = false;
};

namespace {

// The characters of the text from `from` to `to`, ASCII letters in lower
// case, as `out`; its buffer is kept when it has room.
void assignLowered(QString& out, QStringView text, qsizetype from, qsizetype to) {
    out.resize(to - from);
    QChar* lowered = out.data();
    for (qsizetype i = from; i < to; ++i) *lowered++ = asciiLower(text[i]);
}

}  // namespace

bool readHTMLTag(QStringView text, qsizetype at, HTMLTag& tag) {
    const qsizetype n = text.size();
    qsizetype p = at + 1;
    tag.end = 0;
    tag.isEnd = false;
    tag.selfClosing = false;
    tag.name.resize(0);  // its buffer kept for the next name
    tag.attributes.clear();
    if (p < n && text[p] == u'/') {
        tag.isEnd = true;
        ++p;
    }
    if (p >= n || !isAsciiLetter(text[p])) return false;
    const qsizetype nameFrom = p;
    while (p < n && !isHTMLTagSpace(text[p]) && text[p] != u'/' && text[p] != u'>') ++p;
    assignLowered(tag.name, text, nameFrom, p);
    bool slash = false;  // the last character read was a "/" between attributes
    for (;;) {
        for (; p < n && isHTMLTagSpace(text[p]); ++p) slash = false;
        if (p >= n) return false;
        if (text[p] == u'>') {
            tag.end = p + 1;
            tag.selfClosing = slash;
            return true;
        }
        if (text[p] == u'/') {
            // A "/" is passed over; right before the ">" it closes nothing
            // but a void element, which needs no closing, and an element of
            // SVG or MathML.
            ++p;
            slash = true;
            continue;
        }
        slash = false;
        HTMLAttribute a;
        a.from = p;
        // The first character always belongs to the name, an "=" included.
        ++p;
        while (p < n && !isHTMLTagSpace(text[p]) && text[p] != u'/' && text[p] != u'>' && text[p] != u'=') ++p;
        assignLowered(a.name, text, a.from, p);
        a.to = p;
        while (p < n && isHTMLTagSpace(text[p])) ++p;
        if (p < n && text[p] == u'=') {
            ++p;
            while (p < n && isHTMLTagSpace(text[p])) ++p;
            if (p >= n) return false;
            if (text[p] == u'"' || text[p] == u'\'') {
                const qsizetype close = text.indexOf(text[p], p + 1);
                if (close < 0) return false;
                a.value = text.mid(p + 1, close - p - 1);
                p = close + 1;
            } else {
                const qsizetype from = p;
                while (p < n && !isHTMLTagSpace(text[p]) && text[p] != u'>') ++p;
                a.value = text.mid(from, p - from);
            }
            a.to = p;
        }
        tag.attributes.append(a);
    }
}

HTMLTokenizer::HTMLTokenizer(QStringView text, HTMLForeignContent foreign)
    : text_(text), foreign_(foreign == HTMLForeignContent::AsBrowser ? std::make_unique<ForeignElements>() : nullptr) {}

HTMLTokenizer::~HTMLTokenizer() = default;

QStringView HTMLTokenizer::cdataText(const HTMLToken& token) const {
    const QStringView section = text_.mid(token.from, token.to - token.from);
    const qsizetype from = kCDataStart.size();
    return section.endsWith(kCDataEnd) && section.size() >= from + kCDataEnd.size()
               ? section.mid(from, section.size() - from - kCDataEnd.size())
               : section.mid(from);
}

bool HTMLTokenizer::markupAt(qsizetype at) {
    if (foreign_ && foreign_->atForeignElement() && text_.mid(at).startsWith(kCDataStart)) {
        const qsizetype end = text_.indexOf(kCDataEnd, at + kCDataStart.size());
        foundKind_ = HTMLToken::Kind::CData;
        foundEnd_ = end < 0 ? text_.size() : end + kCDataEnd.size();
        return true;
    }
    const qsizetype hidden = endOfHiddenMarkup(text_, at);
    if (hidden >= 0) {
        foundKind_ = HTMLToken::Kind::Hidden;
        foundEnd_ = hidden;
        return true;
    }
    if (readHTMLTag(text_, at, read_)) {
        foundKind_ = HTMLToken::Kind::Tag;
        foundEnd_ = read_.end;
        return true;
    }
    if (read_.name.isEmpty()) return false;
    foundKind_ = HTMLToken::Kind::Unfinished;
    foundEnd_ = text_.size();
    return true;
}

bool HTMLTokenizer::next(HTMLToken& token) {
    const qsizetype n = text_.size();
    if (pos_ >= n) return false;
    token.from = pos_;
    token.content = HTMLContent::Markup;
    token.foreign = false;
    if (pendingContent_ != HTMLContent::Markup) {
        token.kind = HTMLToken::Kind::ElementText;
        token.content = pendingContent_;
        token.to = endOfElementText(text_, pos_, pendingContent_, pendingName_);
        pendingContent_ = HTMLContent::Markup;
        if (token.to > token.from) {
            pos_ = token.to;
            return true;
        }
        token.content = HTMLContent::Markup;
    }
    if (foundAt_ < pos_) {
        // The next "<" that begins mark-up; one that begins none is text.
        foundAt_ = text_.indexOf(u'<', pos_);
        while (foundAt_ >= 0 && !markupAt(foundAt_)) foundAt_ = text_.indexOf(u'<', foundAt_ + 1);
        if (foundAt_ < 0) foundAt_ = n;
    }
    token.foreign = foreign_ && foreign_->textIsForeign();
    if (foundAt_ > pos_) {
        token.kind = HTMLToken::Kind::Text;
        token.to = foundAt_;
        pos_ = foundAt_;
        return true;
    }
    token.kind = foundKind_;
    token.to = foundEnd_;
    pos_ = foundEnd_;
    if (foundKind_ == HTMLToken::Kind::Tag) {
        std::swap(tag_, read_);
        if (foreign_) {
            pendingContent_ = foreign_->read(tag_);
            token.foreign = foreign_->foreignTag();
        }
        else if (!tag_.isEnd) pendingContent_ = htmlContentOf(tag_.name);
        if (pendingContent_ != HTMLContent::Markup) pendingName_ = tag_.name;
    }
    return true;
}

QString htmlURLScheme(QStringView value) {
    QString url = decodeHTMLReferences(value, HTMLReferenceContext::Attribute);
    url.remove(u'\t').remove(u'\n').remove(u'\r');
    qsizetype from = 0, to = url.size();
    while (from < to && url[from].unicode() <= 0x20) ++from;
    while (to > from && url[to - 1].unicode() <= 0x20) --to;
    const QStringView u = QStringView(url).mid(from, to - from);
    if (u.isEmpty() || !isAsciiLetter(u[0])) return QString();
    qsizetype i = 0;
    while (i < u.size() && (isAsciiLetter(u[i]) || isAsciiDigit(u[i]) || u[i] == u'+' || u[i] == u'-' || u[i] == u'.'))
        ++i;
    return i < u.size() && u[i] == u':' ? u.left(i).toString().toLower() : QString();
}

namespace {

// True when the text holds "href" or "src" in any case of ASCII letters, as
// the name of an attribute that holds an address is read (see readHTMLTag):
// one pass over the text, where a search in any letter case of Unicode for
// each of them took a fifth of a chart run.
bool mayNameAnAddress(QStringView text) {
    const auto holdsAt = [text](qsizetype at, QLatin1String rest) {
        if (at + rest.size() > text.size()) return false;
        for (qsizetype k = 0; k < rest.size(); ++k)
            if (asciiLower(text[at + k]) != QLatin1Char(rest[k])) return false;
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode() | 0x20;  // "H" and "h", "S" and "s"
        if ((c == u'h' && holdsAt(i + 1, QLatin1String("ref"))) || (c == u's' && holdsAt(i + 1, QLatin1String("rc"))))
            return true;
    }
    return false;
}

}  // namespace

QString withoutScriptAddresses(const QString& html) {
    // Without those names in it, no tag of the text has such an attribute.
    if (!html.contains(u'<') || !mayNameAnAddress(html)) return html;
    // Each such attribute is taken out with its name and value; what stood
    // around it stays, so every other part of the tag reads as before. Two
    // neighbours would read differently when simply joined: an attribute
    // whose name begins with "=" would become the value of an attribute
    // without one before it ("<a b src=x =y>"), so a "/" stands between
    // them, which a browser passes over; and a "/" before the attribute
    // would close the tag as an empty element when its ">" followed
    // ("<a b/src=x>"), so a blank stands between those.
    QString kept;
    qsizetype from = 0;
    HTMLTokenizer tokens(html, HTMLForeignContent::AsBrowser);
    HTMLToken token;
    while (tokens.next(token)) {
        if (token.kind != HTMLToken::Kind::Tag || tokens.tag().isEnd) continue;
        for (const HTMLAttribute& a : tokens.tag().attributes) {
            if (!leadsToScript(a)) continue;
            if (kept.isNull()) kept.reserve(html.size());
            kept += QStringView(html).mid(from, a.from - from);
            from = a.to;
            qsizetype next = a.to;
            while (isHTMLTagSpace(html[next])) ++next;
            if (html[next] == u'=')
                kept += u'/';
            else if (html[a.to] == u'>' && kept.endsWith(u'/'))
                kept += u' ';
        }
    }
    if (kept.isNull()) return html;
    kept += QStringView(html).mid(from);
    return kept;
}

QString htmlTextWithoutNUL(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    const auto append = [&out](QChar c, bool decoded) {
        const char16_t u = c.unicode();
        if (u == u'&') out += QStringLiteral("&amp;");
        else if (u == u'<') out += QStringLiteral("&lt;");
        else if (u == u'>') out += QStringLiteral("&gt;");
        // A control that only a reference gave stays one: the chart's file
        // could hold it only as U+FFFD, a browser reads a carriage return
        // written as it is as a line feed, and the notes take a line feed
        // for a line break where a reference to one is a blank.
        else if (decoded && ((u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF))
            out += QStringLiteral("&#") + QString::number(u) + u';';
        else if (u != 0) out += c;
    };
    QString decoded;
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == u'&') {
            decoded.clear();
            const qsizetype used = readHTMLReference(text, at, HTMLReferenceContext::Text, decoded);
            if (used > 0) {
                for (const QChar c : decoded) append(c, true);
                at += used;
                continue;
            }
        }
        append(text[at++], false);
    }
    return out;
}

QString withoutDroppedNULs(const QString& html) {
    if (!html.contains(QChar(0))) return html;
    QString out;
    out.reserve(html.size());
    HTMLTokenizer tokens(html, HTMLForeignContent::AsBrowser);
    HTMLToken token;
    while (tokens.next(token)) {
        const QStringView piece = QStringView(html).mid(token.from, token.to - token.from);
        if (token.kind == HTMLToken::Kind::Text && !token.foreign && piece.contains(QChar(0)))
            out += htmlTextWithoutNUL(piece);
        else
            out += piece;
    }
    return out;
}
