// Taking the script addresses out of a note: only those attributes go, and the
// note read again has every other part of every tag, its text, comments and
// element text as before.
#include <gtest/gtest.h>

#include "HTMLReading.h"
#include "HTMLTokens.h"
#include "../gedcom_library/QStringPrinting.h"

namespace {

bool isScriptAddress(const HTMLAttribute& a) {
    const bool link = a.name == u"href" || a.name == u"xlink:href";
    if (!link && a.name != u"src") return false;
    const QString scheme = htmlURLScheme(a.value);
    return scheme == u"javascript" || scheme == u"vbscript" || (link && scheme == u"data");
}

// The text as it must read once its script addresses are gone.
QStringList readingWithoutScriptAddresses(const QString& html) {
    QList<HTMLPiece> pieces = readHTMLPieces(html, HTMLForeignContent::AsBrowser);
    for (HTMLPiece& piece : pieces)
        if (piece.kind == HTMLToken::Kind::Tag && !piece.isEnd) piece.attributes.removeIf(isScriptAddress);
    return htmlPiecesText(pieces);
}

}  // namespace

TEST(ScriptAddresses, OnlyTheAddressIsTakenOutAndTheRestReadsAsBefore) {
    struct Case {
        const char* html;
        const char* kept;
    };
    const Case cases[] = {
        // The blanks around an address stay where they were.
        {"<a href=\"javascript:kvRan()\">x</a>", "<a >x</a>"},
        {"<img src='vbscript:x' alt=\"a\"> t", "<img  alt=\"a\"> t"},
        {"<a href=\"data:text/html,x\">d</a><img src=\"data:image/png;base64,AA\">",
         "<a >d</a><img src=\"data:image/png;base64,AA\">"},
        // An attribute without a value before it and one whose name begins
        // with "=" after it: joined, the "=" would give the first a value
        // that runs on over the words after the tag.
        {"<a b src=javascript: ='>x</a> y", "<a b / ='>x</a> y"},
        {"<a b href=\"javascript:x\"='c'>t</a>", "<a b /='c'>t</a>"},
        {"<a b\tsrc=javascript:1\nhref=javascript:2 \n='>x</a> y", "<a b\t\n/ \n='>x</a> y"},
        {"<a b src=javascript:x =\" c=d\" e>t</a>", "<a b / =\" c=d\" e>t</a>"},
        {"<a src=\"javascript:x\"=y>t</a>", "<a /=y>t</a>"},
        // A "/" before it and the tag's ">" after it: joined, they would
        // make the tag an empty element.
        {"<a b/href=\"javascript:x\"><b>t</b></a>", "<a b/ ><b>t</b></a>"},
        {"<a/href=javascript:x/>t</a>", "<a/ >t</a>"},
        {"<svg><a b/xlink:href='javascript:x'><text>t</text></a></svg>", "<svg><a b/ ><text>t</text></a></svg>"},
        // An empty element stays one.
        {"<a href=\"javascript:x\"/>t", "<a />t"},
        {"<a b/href=\"javascript:x\"/>t", "<a b//>t"},
        // Quotes of the other values, values next to each other.
        {"<a title=\"x' y\" href='javascript:z' alt='\"'>t</a>", "<a title=\"x' y\"  alt='\"'>t</a>"},
        {"<a title=\"t\"href=\"javascript:x\"alt=\"a\">t</a>", "<a title=\"t\"alt=\"a\">t</a>"},
        {"<a href=java&#x09;script:x title=\">\">t</a>", "<a  title=\">\">t</a>"},
        // Several in one tag, in several tags.
        {"<a href=javascript:1 href=javascript:2 src=javascript:3>x</a><img src=javascript:4>",
         "<a   >x</a><img >"},
        // What is no tag's attribute stays.
        {"<!-- <a href=\"javascript:x\"> --><textarea><a href=javascript:x></textarea>javascript:x",
         "<!-- <a href=\"javascript:x\"> --><textarea><a href=javascript:x></textarea>javascript:x"},
        {"</a href=\"javascript:x\"><a href=\"javascript:x", "</a href=\"javascript:x\"><a href=\"javascript:x"},
        // Inside inline SVG or MathML a style's or script's content is
        // mark-up, as a browser reads it there; outside them it is text.
        {"<svg><style><p><a href=\"javascript:x\">click</a></p></style></svg>",
         "<svg><style><p><a >click</a></p></style></svg>"},
        {"<math><style><img src=javascript:x></style></math>", "<math><style><img ></style></math>"},
        {"<svg><script><a href=javascript:x>w</a></script></svg><style><a href=javascript:x></style>",
         "<svg><script><a >w</a></script></svg><style><a href=javascript:x></style>"},
        {"<a href=\"http://example.org/\" title=\"javascript:x\">w</a>",
         "<a href=\"http://example.org/\" title=\"javascript:x\">w</a>"},
    };
    for (const Case& c : cases) {
        const QString html = QString::fromUtf8(c.html);
        const QString kept = withoutScriptAddresses(html);
        EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.html;
        EXPECT_EQ(htmlPiecesText(readHTMLPieces(kept, HTMLForeignContent::AsBrowser)), readingWithoutScriptAddresses(html)) << c.html;
    }
}
