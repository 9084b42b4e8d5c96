#include "GEDNoteText.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "GEDNoteMarkup.h"
#include "HTMLCharacterReferences.h"
#include "HTMLTokens.h"
#include "StringKeys.h"
#include "TextHelpers.h"

namespace {

// True when the text holds one of `items`, in any letter case; each item
// begins with `lead`, a character that no other folds to, so only where the
// text holds it is an item looked for: one pass over the text, where looking
// for each item over the whole text made this the export's costliest step
// on notes full of mark-up.
bool containsAnyOf(const QString& text, char16_t lead, std::initializer_list<const char*> items) {
    const QStringView view(text);
    for (qsizetype at = view.indexOf(lead); at >= 0; at = view.indexOf(lead, at + 1)) {
        const QStringView rest = view.mid(at);
        for (const char* item : items)
            if (rest.startsWith(QLatin1String(item), Qt::CaseInsensitive)) return true;
    }
    return false;
}

// True when the text holds, wherever it stands, an end tag named in
// `endNames` or a start tag named in `startNames`, in any of the forms a
// browser reads as that tag: its name in any case of ASCII letters, then
// white space (a blank, tab, line feed, form feed or carriage return), "/"
// or ">" ("</B >", "</a\n>", "</span class=x>", "<br/>", "<img src=x.jpg>").
// An end tag is one up to its ">", attributes or none before it; a start tag
// (of a line break or a picture, which have no end tag) counts from its name
// on, as it always has. Where the text ends inside an end tag that is not
// "</name>" as such, all that follows is that tag to a browser, and no other
// such one is read whole (so a text of many of them is read once).
template <std::size_t E, std::size_t S>
bool holdsTagNamed(const QString& text, const std::u16string_view (&endNames)[E],
                   const std::u16string_view (&startNames)[S]) {
    constexpr qsizetype kLongestName = 4;
    const QStringView view(text);
    const qsizetype n = view.size();
    HTMLTag tag;
    bool unfinished = false;  // the text ends inside an end tag read before
    char16_t name[kLongestName];
    for (qsizetype at = view.indexOf(u'<'); at >= 0; at = view.indexOf(u'<', at + 1)) {
        const bool end = at + 1 < n && view[at + 1] == u'/';
        const qsizetype from = at + (end ? 2 : 1);
        qsizetype to = from;
        for (; to < n && to - from <= kLongestName; ++to) {
            const char16_t c = view[to].unicode();
            if (isHTMLTagSpace(c) || c == u'/' || c == u'>') break;
            if (to - from < kLongestName) name[to - from] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        if (to == from || to >= n || to - from > kLongestName) continue;
        const QStringView named(name, to - from);
        if (!end) {
            if (isNameInList(named, startNames)) return true;
            continue;
        }
        if (!isNameInList(named, endNames)) continue;
        if (view[to] == u'>') return true;
        if (unfinished) continue;
        if (readHTMLTag(view, at, tag)) return true;
        unfinished = true;
    }
    return false;
}

// The outside service's image-redirect link and its media link. The hosts
// are configuration of this build; the paths and query keys are the
// service's own.
const QString kRedirectPrefix = QStringLiteral("http://trees.genealogy.example/rd?f=image&guid=");
const QString kMediaPrefix = QStringLiteral("https://media.genealogy.example/v2/image/namespaces/1093/media/");
const QString kMediaSuffix = QStringLiteral(".jpg?client=Trees&imageQuality=hq");
const QString kTreeIdKey = QStringLiteral("&tid=");

// Elements that set what follows on a line or in a block of its own, so
// that the words before and after them are apart where they are shown.
bool separatesWords(QStringView name) {
    static constexpr std::u16string_view kNames[] = {
        u"address", u"article", u"aside",  u"blockquote", u"br",     u"caption", u"center", u"dd",
        u"details", u"dialog",  u"dir",    u"div",        u"dl",     u"dt",      u"fieldset", u"figcaption",
        u"figure",  u"footer",  u"form",   u"h1",         u"h2",     u"h3",      u"h4",     u"h5",
        u"h6",      u"header",  u"hr",     u"legend",     u"li",     u"main",    u"menu",   u"nav",
        u"ol",      u"p",       u"pre",    u"section",    u"summary", u"table",  u"tbody",  u"td",
        u"tfoot",   u"th",      u"thead",  u"tr",         u"ul",
    };
    static_assert(isSortedNameList(kNames));
    return isNameInList(name, kNames);
}

}  // namespace

QString sDecodedAsShown(QStringView text, bool* pSpellsNotForWords) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (; amp >= 0; amp = text.indexOf(u'&', from)) {
        out += text.mid(from, amp - from);
        const qsizetype at = out.size();
        const qsizetype used = readHTMLReference(text, amp, HTMLReferenceContext::Text, out);
        for (qsizetype i = at; i < out.size(); ++i) {
            if (pSpellsNotForWords && bNotForWords(out[i])) *pSpellsNotForWords = true;
            if (out[i] == u'\n' || out[i] == u'\r') out[i] = u' ';
        }
        if (used == 0) out += u'&';
        from = amp + std::max<qsizetype>(used, 1);
    }
    out += text.mid(from);
    return out;
}

bool bHasHTMLEndTag(const QString& sText) {
    static constexpr std::u16string_view kEnds[] = {u"a", u"b", u"br", u"div", u"i", u"p", u"span", u"u"};
    static constexpr std::u16string_view kStarts[] = {u"br"};
    static_assert(isSortedNameList(kEnds));
    return holdsTagNamed(sText, kEnds, kStarts);
}

bool bHasHTMLEntity(const QString& sText) {
    return containsAnyOf(sText, u'&', {"&amp;", "&gt;", "&lt;", "&quot;", "&apos;"});
}

bool bHasNoteMarkup(const QString& sText) {
    // "</br>" is a line break to a browser, as "<br>" is; a line break or a
    // picture has no end tag of its own.
    static constexpr std::u16string_view kEnds[] = {u"a",  u"b", u"br", u"div", u"h1",  u"h2",  u"i",
                                                    u"p",  u"s", u"span", u"sub", u"sup", u"u"};
    static constexpr std::u16string_view kStarts[] = {u"br", u"img"};
    static_assert(isSortedNameList(kEnds) && isSortedNameList(kStarts));
    return holdsTagNamed(sText, kEnds, kStarts);
}

bool bSpellsControlCharacter(const QString& sText) {
    QString character;
    for (qsizetype at = sText.indexOf(QLatin1String("&#")); at >= 0; at = sText.indexOf(QLatin1String("&#"), at + 2)) {
        character.clear();
        if (readHTMLReference(sText, at, HTMLReferenceContext::Text, character) > 0 &&
            bNotForWords(character.at(0)))
            return true;
    }
    return false;
}

bool bReadsAsHTML(const QString& sText) {
    return bHasNoteMarkup(sText) || bHasHTMLEntity(sText) || bSpellsControlCharacter(sText);
}

QString sNoteTextToHTML(const QString& sText, bool* pUnsafe) {
    if (bReadsAsHTML(sText)) {
        bool unsafe = false;
        QString html = safeNoteMarkup(sText, unsafe);
        if (pUnsafe && unsafe) *pUnsafe = true;
        return html;
    }
    // A browser drops a NUL from text; it would break a word where the chart
    // writes it.
    return sEscapeXML(sText.contains(QChar(0)) ? QString(sText).remove(QChar(0)) : sText);
}

QString sStripHTML(const QString& sText) {
    QString result;
    result.reserve(sText.size());
    bool apart = false;  // a block or a line break stood since the last text
    // Appends what a browser shows of a stretch of text, a blank before it
    // where a block or a line break set it apart from the words before.
    const auto show = [&result, &apart](const QString& shown) {
        if (shown.isEmpty()) return;
        if (apart && !result.isEmpty() && !result.back().isSpace() && !shown.front().isSpace()) result += u' ';
        apart = false;
        result += shown;
    };
    // A NUL is U+FFFD to a browser but in the text of HTML elements, where it
    // is dropped.
    const auto withNULs = [](QString text, bool dropped) {
        if (dropped) text.remove(QChar(0));
        else text.replace(QChar(0), QChar(0xFFFD));
        return text;
    };
    HTMLTokenizer tokens(sText, HTMLForeignContent::AsBrowser);
    HTMLToken token;
    // A template's content is no part of the page: how many stand open.
    qsizetype templates = 0;
    while (tokens.next(token)) {
        const QStringView piece = QStringView(sText).mid(token.from, token.to - token.from);
        if (token.kind == HTMLToken::Kind::Tag && tokens.tag().name == u"template") {
            if (tokens.tag().isEnd) templates = std::max<qsizetype>(templates - 1, 0);
            else if (!token.foreign) ++templates;
            continue;
        }
        if (templates > 0) continue;
        switch (token.kind) {
        case HTMLToken::Kind::Tag:
            if (!apart && separatesWords(tokens.tag().name)) apart = true;
            break;
        case HTMLToken::Kind::Hidden: break;
        case HTMLToken::Kind::Text:
            show(withNULs(sDecodedAsShown(piece), !token.foreign));
            break;
        case HTMLToken::Kind::ElementText:
            // A title's or a text area's references are read; a script's or a
            // style's text is as written.
            show(withNULs(token.content == HTMLContent::EscapableText ? sDecodedAsShown(piece) : piece.toString(),
                          false));
            break;
        case HTMLToken::Kind::CData: show(withNULs(tokens.cdataText(token).toString(), false)); break;
        case HTMLToken::Kind::Unfinished:
            // A tag the text ends inside stays as written, with the rest of
            // the text, as the note shows it.
            show(withNULs(piece.toString(), false));
            break;
        }
    }
    return result;
}

QString sNoteTextShown(const QString& sText) {
    // What a browser shows of the mark-up the notes keep of it: what they
    // show as text (a tag of an element a note may not hold) is text here too.
    if (bReadsAsHTML(sText)) {
        bool unsafe = false;
        return sStripHTML(safeNoteMarkup(sText, unsafe));
    }
    return QString(sText).remove(QChar(0));
}

QString sCorrectImageURL(const QString& sURL) {
    if (!sURL.startsWith(kRedirectPrefix))
        return sURL;
    const qsizetype tid = sURL.indexOf(kTreeIdKey, kRedirectPrefix.size());
    if (tid < 0)
        return sURL;
    return kMediaPrefix + sURL.mid(kRedirectPrefix.size(), tid - kRedirectPrefix.size()) + kMediaSuffix;
}

bool bStartsWithLetter(const QString& sText) {
    if (sText.size() <= 2)
        return false;
    const QChar c = sText.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
