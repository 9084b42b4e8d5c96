// The note sanitizer (safeNoteMarkup) on any text. What must hold of what it
// keeps, read again as a browser reads it:
// - it is mark-up a note may hold and nothing else: start and end tags of the
//   kept elements with only their attributes, each once, and text; no
//   comment, no element's own text (script, style, text area, ...), no CDATA
//   section, no tag the text ends inside, no NUL;
// - it is balanced: every end tag closes the element opened last, and
//   nothing is left open;
// - no link or picture leads to a script or to a document of its own, also
//   once the chart has dropped the leading "$" of a place-key reference, and
//   the chart's own check of addresses finds nothing to take out;
// - every letter and digit a browser shows of the note (read as the chart's
//   file holds it) is shown of what is kept, in the same order;
// - a second pass keeps it as it is and finds nothing to report.
// The first byte picks how the rest is read: UTF-8, or UTF-16 (little
// endian), which reaches lone surrogates.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QList>

#include "FuzzSupport.h"
#include "GEDNoteMarkup.h"
#include "GEDNoteText.h"
#include "HTMLTokens.h"
#include "TextHelpers.h"

namespace {

// Ends the run, saying which rule did not hold.
#define check(holds) FUZZ_CHECK(holds)

struct Kept {
    const char16_t* name;
    const char16_t* attributes;  // each between blanks
    bool isVoid;
};

const Kept kKept[] = {
    {u"b", u"", false},     {u"i", u"", false},   {u"u", u"", false},   {u"s", u"", false},
    {u"sub", u"", false},   {u"sup", u"", false}, {u"h1", u"", false},  {u"h2", u"", false},
    {u"br", u"", true},     {u"p", u" align ", false},
    {u"a", u" href target ", false},
    {u"img", u" src alt width ", true},
    {u"span", u" data-start data-event data-evtype data-gtag data-gtype data-gpayl ", false},
    {u"div", u" data-start data-event data-evtype data-gtag data-gtype data-gpayl ", false},
};

const Kept* kept(const QString& name) {
    for (const Kept& k : kKept)
        if (name == QStringView(k.name)) return &k;
    return nullptr;
}

bool dangerous(const QString& scheme, bool link) {
    return scheme == u"javascript" || scheme == u"vbscript" || (link && scheme == u"data");
}

void checkKept(const QString& out) {
    check(!out.contains(QChar(0)));
    QList<QString> open;
    HTMLTokenizer tokens(out, HTMLForeignContent::AsBrowser);
    HTMLToken token;
    while (tokens.next(token)) {
        check(token.kind == HTMLToken::Kind::Text || token.kind == HTMLToken::Kind::Tag);
        if (token.kind == HTMLToken::Kind::Text) continue;
        const HTMLTag& tag = tokens.tag();
        const Kept* element = kept(tag.name);
        check(element != nullptr);
        if (tag.isEnd) {
            check(!element->isVoid && !open.isEmpty() && open.last() == tag.name && tag.attributes.isEmpty());
            open.removeLast();
            continue;
        }
        if (!element->isVoid) open.append(tag.name);
        QList<QString> names;
        for (const HTMLAttribute& a : tag.attributes) {
            check(!names.contains(a.name));
            names.append(a.name);
            check(QStringView(element->attributes).contains(QString(u' ' + a.name + u' ')));
            if (a.name != u"href" && a.name != u"src") continue;
            const bool link = a.name == u"href";
            check(!dangerous(htmlURLScheme(a.value), link));
            QStringView rest = a.value;
            while (rest.startsWith(u'$')) rest = rest.mid(1);
            check(!dangerous(htmlURLScheme(rest), link));
        }
    }
    check(open.isEmpty());
    check(withoutScriptAddresses(out) == out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    if (size == 0) return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const qsizetype n = qsizetype(size) - 1;
    const QString note = data[0] & 1 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), n / 2)
                                     : QString::fromUtf8(bytes, n);
    bool unsafe = false;
    const QString out = safeNoteMarkup(note, unsafe);
    if (note.contains(u'<')) checkKept(out);
    else check(!out.contains(u'<') && !out.contains(QChar(0)));

    // The note as the chart's file holds it: the characters XML does not
    // allow are U+FFFD there, but a NUL, which a browser drops from text.
    check(fuzz::isSubsequence(fuzz::alphanumerics(sStripHTML(withXMLCharactersButNUL(note))), fuzz::alphanumerics(sStripHTML(out))));

    bool again = false;
    check(safeNoteMarkup(out, again) == out);
    check(!again);
    return 0;
}
