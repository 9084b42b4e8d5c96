#include "HTMLTokens.h"

#include <utility>

#include "HTMLCharacterReferences.h"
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

bool isLinkAttribute(QStringView name) { return name == u"href" || name == u"xlink:href"; }

// True when a browser would run script from the attribute, or open a
// document of the link's own making.
bool leadsToScript(const HTMLAttribute& attribute) {
    const bool link = isLinkAttribute(attribute.name);
    if (!link && attribute.name != u"src") return false;
    const QString scheme = htmlURLScheme(attribute.value);
    return scheme == u"javascript" || scheme == u"vbscript" || (link && scheme == u"data");
}

HTMLContent htmlContentOf(QStringView name) {
    if (name == u"textarea" || name == u"title") return HTMLContent::EscapableText;
    if (name == u"style" || name == u"xmp" || name == u"iframe" || name == u"noembed" || name == u"noframes" ||
        name == u"noscript")
        return HTMLContent::RawText;
    if (name == u"script") return HTMLContent::ScriptText;
    if (name == u"plaintext") return HTMLContent::PlainText;
    return HTMLContent::Markup;
}

// Reads the tag whose "<" stands at `at`, step by step as a browser's
// tokenizer does. False when the "<" begins no tag (a browser shows it as
// text; the tag's name is then empty) or when the text ends inside the tag.
bool readHTMLTag(QStringView text, qsizetype at, HTMLTag& tag) {
    const qsizetype n = text.size();
    qsizetype p = at + 1;
    tag.end = 0;
    tag.isEnd = false;
    tag.name.clear();
    tag.attributes.clear();
    if (p < n && text[p] == u'/') {
        tag.isEnd = true;
        ++p;
    }
    if (p >= n || !isAsciiLetter(text[p])) return false;
    while (p < n && !isHTMLTagSpace(text[p]) && text[p] != u'/' && text[p] != u'>') tag.name += asciiLower(text[p++]);
    for (;;) {
        while (p < n && isHTMLTagSpace(text[p])) ++p;
        if (p >= n) return false;
        if (text[p] == u'>') {
            tag.end = p + 1;
            return true;
        }
        if (text[p] == u'/') {
            // A "/" is passed over; right before the ">" it closes nothing
            // but a void element, which needs no closing.
            ++p;
            continue;
        }
        HTMLAttribute a;
        a.from = p;
        // The first character always belongs to the name, an "=" included.
        a.name += asciiLower(text[p++]);
        while (p < n && !isHTMLTagSpace(text[p]) && text[p] != u'/' && text[p] != u'>' && text[p] != u'=')
            a.name += asciiLower(text[p++]);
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

}  // namespace

bool isHTMLTagSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r';
}

bool HTMLTokenizer::markupAt(qsizetype at) {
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
        if (!tag_.isEnd) {
            pendingContent_ = htmlContentOf(tag_.name);
            if (pendingContent_ != HTMLContent::Markup) pendingName_ = tag_.name;
        }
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

QString withoutScriptAddresses(const QString& html) {
    // Without those names in it, no tag of the text has such an attribute.
    if (!html.contains(u'<') ||
        (!html.contains(u"href", Qt::CaseInsensitive) && !html.contains(u"src", Qt::CaseInsensitive)))
        return html;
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
    HTMLTokenizer tokens(html);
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
