// Reads the input as a browser's tokenizer does and checks what every reading
// must hold: every character belongs to exactly one token, the tokens follow
// one another from the start to the end, a tag lies between its "<" and ">"
// with its name and attributes inside it in order, each as the characters
// there say, and a "<" left in a text begins nothing a browser would read as
// mark-up.
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "FuzzSupport.h"
#include "HTMLTokens.h"

namespace {

// Prints the broken rule after "tokenizer:" and aborts, so the fuzzer keeps the input as a crash
// that names the rule.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "tokenizer: %s\n", what);
    std::abort();
}

// Only ASCII letters count, so a tag name here may begin with no letter of another script.
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Adds 32 to A to Z only, turning them into a to z; every other character stays as it is.
QChar lower(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; }

// The characters of a name as written, in ASCII lower case.
bool namedAs(QStringView written, const QString& name) {
    // Unequal lengths fail at once, which also keeps the loop below inside both names.
    if (written.size() != name.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (lower(written[i]) != name[i]) return false;
    return true;
}

// A tag's or attribute's name stops at a tag blank, "/" or ">".
bool endsName(QChar c) { return isHTMLTagSpace(c) || c == u'/' || c == u'>'; }

// Walks the tag from left to right: the name, then each attribute, starting no earlier than where
// the one before ended, then only blanks and "/" up to the closing ">".
void checkTag(QStringView text, const HTMLToken& token, const HTMLTag& tag) {
    require(tag.end == token.to, "a tag ends where its token does");
    require(text[token.from] == u'<' && text[token.to - 1] == u'>', "a tag runs from its \"<\" to its \">\"");
    // For "</b>" at 0 the name starts at 2; for "<b>" it starts at 1.
    const qsizetype nameFrom = token.from + (tag.isEnd ? 2 : 1);
    require(!tag.isEnd || text[token.from + 1] == u'/', "an end tag begins with \"</\"");
    require(!tag.name.isEmpty() && isLetter(text[nameFrom]), "a tag's name begins with a letter");
    const qsizetype nameTo = nameFrom + tag.name.size();
    // nameTo < token.to keeps text[nameTo] inside the token. For "<b>" the name "b" ends at 2,
    // where text[2] is ">".
    require(nameTo < token.to && namedAs(text.mid(nameFrom, tag.name.size()), tag.name) && endsName(text[nameTo]),
            "a tag's name is the characters after its \"<\" up to a blank, \"/\" or \">\", in lower case");
    qsizetype after = nameTo;
    for (const HTMLAttribute& a : tag.attributes) {
        // a.to < token.to leaves the closing ">" outside every attribute.
        require(a.from >= after && a.from < a.to && a.to < token.to, "attributes lie inside their tag, in order");
        for (qsizetype p = after; p < a.from; ++p)
            require(isHTMLTagSpace(text[p]) || text[p] == u'/', "only blanks and \"/\" stand between attributes");
        require(!a.name.isEmpty() && a.from + a.name.size() <= a.to &&
                    namedAs(text.mid(a.from, a.name.size()), a.name),
                "an attribute's name is written where it begins");
        for (qsizetype i = 1; i < a.name.size(); ++i)
            require(!endsName(a.name[i]) && a.name[i] != u'=', "an attribute's name ends at a blank, \"/\", \">\" or \"=\"");
        require(!endsName(a.name[0]), "an attribute's name begins with a character of a name");
        const qsizetype nameEnd = a.from + a.name.size();
        if (a.value.isNull()) {
            require(a.to == nameEnd, "an attribute without a value ends with its name");
        } else {
            // The value's place is taken from its address, so this check holds only while the
            // value is a view into the same text.
            const qsizetype v = a.value.data() - text.data();
            require(v > nameEnd && v + a.value.size() <= a.to, "a value lies after its name, inside its attribute");
            qsizetype p = nameEnd;
            while (isHTMLTagSpace(text[p])) ++p;
            require(text[p] == u'=', "an \"=\" stands between a name and its value");
            ++p;
            while (p < v && isHTMLTagSpace(text[p])) ++p;
            const QChar quote = text[p];
            // A quoted value has its quote just before it. For a="x" at 0, the name ends at 1, "="
            // is at 1, the quote at 2, the value at 3, and a.to is 3 + 1 + 1 = 5.
            if (p + 1 == v && (quote == u'"' || quote == u'\'')) {
                require(a.to == v + a.value.size() + 1 && text[a.to - 1] == quote && !a.value.contains(quote),
                        "a quoted value runs to the first closing quote of its kind");
            } else {
                require(p == v && a.to == v + a.value.size(), "an unquoted value follows its \"=\"");
                // An empty unquoted value is allowed only when ">" follows the "=", as in <a
                // href=>.
                require(a.value.isEmpty() ? text[v] == u'>' : a.value[0] != u'"' && a.value[0] != u'\'',
                        "an unquoted value begins with no quote; only a \">\" leaves it empty");
                for (const QChar c : a.value)
                    require(!isHTMLTagSpace(c) && c != u'>', "an unquoted value ends at a blank or \">\"");
                // The character after an unquoted value must be a blank or ">". A "/" there fails,
                // since a "/" would have been read as part of the value.
                require(endsName(text[a.to]) && text[a.to] != u'/', "an unquoted value ends at a blank or \">\"");
            }
        }
        // The next attribute, or the tail of the tag, is checked from where this one ends.
        after = a.to;
    }
    // Stops before token.to - 1, so the ">" itself is not checked as a blank.
    for (qsizetype p = after; p < token.to - 1; ++p)
        require(isHTMLTagSpace(text[p]) || text[p] == u'/', "only blanks and \"/\" stand before a tag's \">\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringView text(input);
    HTMLTokenizer tokens(text);
    HTMLToken token;
    // Where the next token must begin; starting at 0, it is the end of the token before.
    qsizetype at = 0;
    // These remember the token before, so element text can be checked against the start tag that
    // opened it.
    bool afterStartTag = false;
    QString startName;
    while (tokens.next(token)) {
        require(token.from == at && token.to > token.from && token.to <= text.size(),
                "tokens follow one another without a gap or an overlap");
        switch (token.kind) {
            case HTMLToken::Kind::Text:
                // A "<" of a text begins no tag, comment or doctype.
                for (qsizetype p = text.indexOf(u'<', token.from); p >= 0 && p < token.to; p = text.indexOf(u'<', p + 1)) {
                    const bool last = p + 1 == text.size();
                    const QChar next = last ? QChar() : text[p + 1];
                    // A "<" stays text only at the very end, or before a character that is no
                    // ASCII letter, "!" or "?". "</" passes only when the "/" is the last
                    // character, as in "a</".
                    require(last || (!isLetter(next) && next != u'!' && next != u'?' &&
                                     (next != u'/' || p + 2 == text.size())),
                            "a \"<\" left in a text begins nothing");
                }
                require(token.to == text.size() || text[token.to] == u'<', "a text ends at a \"<\" or at the end");
                break;
            case HTMLToken::Kind::Tag:
                checkTag(text, token, tokens.tag());
                break;
            case HTMLToken::Kind::Hidden:
                // Comments and doctypes span at least two characters and never begin with "<<".
                require(text[token.from] == u'<' && text[token.from + 1] != u'<' && token.to - token.from >= 2,
                        "a comment or doctype begins with \"<\" and one more character");
                require(token.to == text.size() || text[token.to - 1] == u'>', "a comment ends with \">\" or at the end");
                break;
            case HTMLToken::Kind::ElementText:
                require(afterStartTag, "element text follows its element's start tag");
                // Element text ends at "</" followed by the opening tag's name in any case, or at
                // the end of the input.
                require(token.to == text.size() ||
                            (text.mid(token.to, 2) == u"</" && namedAs(text.mid(token.to + 2, startName.size()), startName)),
                        "element text ends at its element's end tag or at the end");
                break;
            case HTMLToken::Kind::Unfinished:
                require(text[token.from] == u'<' && token.to == text.size(), "an unfinished tag runs to the end");
                break;
        }
        // Set anew after each token, so only the token right after a start tag sees it as true.
        afterStartTag = token.kind == HTMLToken::Kind::Tag && !tokens.tag().isEnd;
        if (afterStartTag) startName = tokens.tag().name;
        at = token.to;
    }
    // A tokenizer that stops before the end of the input fails here.
    require(at == text.size(), "the tokens reach the end of the text");
    return 0;
}
