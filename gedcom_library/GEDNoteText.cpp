#include "GEDNoteText.h"

#include <initializer_list>

#include <QSet>

#include "GEDNoteMarkup.h"
#include "HTMLTokens.h"
#include "TextHelpers.h"

namespace {

bool containsAnyOf(const QString& text, std::initializer_list<const char*> items) {
    for (const char* item : items)
        if (text.contains(QLatin1String(item), Qt::CaseInsensitive))
            return true;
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
    static const QSet<QString> names = {
        QStringLiteral("address"), QStringLiteral("article"),  QStringLiteral("aside"),  QStringLiteral("blockquote"),
        QStringLiteral("br"),      QStringLiteral("caption"),  QStringLiteral("center"), QStringLiteral("dd"),
        QStringLiteral("details"), QStringLiteral("dialog"),   QStringLiteral("dir"),    QStringLiteral("div"),
        QStringLiteral("dl"),      QStringLiteral("dt"),       QStringLiteral("fieldset"), QStringLiteral("figcaption"),
        QStringLiteral("figure"),  QStringLiteral("footer"),   QStringLiteral("form"),   QStringLiteral("h1"),
        QStringLiteral("h2"),      QStringLiteral("h3"),       QStringLiteral("h4"),     QStringLiteral("h5"),
        QStringLiteral("h6"),      QStringLiteral("header"),   QStringLiteral("hr"),     QStringLiteral("legend"),
        QStringLiteral("li"),      QStringLiteral("main"),     QStringLiteral("menu"),   QStringLiteral("nav"),
        QStringLiteral("ol"),      QStringLiteral("p"),        QStringLiteral("pre"),    QStringLiteral("section"),
        QStringLiteral("summary"), QStringLiteral("table"),    QStringLiteral("tbody"),  QStringLiteral("td"),
        QStringLiteral("tfoot"),   QStringLiteral("th"),       QStringLiteral("thead"),  QStringLiteral("tr"),
        QStringLiteral("ul"),
    };
    return names.contains(name.toString());
}

}  // namespace

bool bHasHTMLEndTag(const QString& sText) {
    // Every tag looked for starts with "<": a text without one is answered
    // at once (notes are looked at for every record of an export).
    if (!sText.contains(QLatin1Char('<')))
        return false;
    return containsAnyOf(sText, {"</a>", "</p>", "</b>", "</i>", "</u>", "<br>", "<br/>", "</div>", "</span>"});
}

bool bHasHTMLEntity(const QString& sText) {
    if (!sText.contains(QLatin1Char('&')))
        return false;
    return containsAnyOf(sText, {"&amp;", "&gt;", "&lt;", "&quot;", "&apos;"});
}

QString sNoteTextToHTML(const QString& sText, bool* pUnsafe) {
    if (bHasHTMLEndTag(sText) || bHasHTMLEntity(sText)) {
        bool unsafe = false;
        QString html = safeNoteMarkup(sText, unsafe);
        if (pUnsafe && unsafe) *pUnsafe = true;
        return html;
    }
    return sEscapeXML(sText);
}

QString sStripHTML(const QString& sText) {
    if (!sText.contains(u'<')) return sUnescapeXML(sText);
    QString result;
    result.reserve(sText.size());
    bool apart = false;  // a block or a line break stood since the last text
    HTMLTokenizer tokens(sText);
    HTMLToken token;
    while (tokens.next(token)) {
        switch (token.kind) {
        case HTMLToken::Kind::Tag:
            if (!apart && separatesWords(tokens.tag().name)) apart = true;
            break;
        case HTMLToken::Kind::Hidden: break;
        case HTMLToken::Kind::Text:
        case HTMLToken::Kind::ElementText:
        case HTMLToken::Kind::Unfinished: {
            // What is not mark-up stays, a tag the text ends inside as well.
            const QStringView text = QStringView(sText).mid(token.from, token.to - token.from);
            if (apart && !result.isEmpty() && !result.back().isSpace() && !text.front().isSpace()) result += u' ';
            apart = false;
            result += text;
            break;
        }
        }
    }
    return sUnescapeXML(result);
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
