// Takes the script addresses out of the input as the chart does for a note,
// then reads both as a browser does (inline SVG and MathML included): no "href", "src" or "xlink:href" of a
// start tag of the result leads to a script, and the result has the same
// tags with the same other attributes, and the same texts, comments and
// element texts, as the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "HTMLReading.h"
#include "HTMLTokens.h"

namespace {

void require(bool ok, const char* what, const QString& input, const QString& output) {
    if (ok) return;
    std::fprintf(stderr, "script addresses: %s\ninput:  %s\noutput: %s\n", what, qPrintable(input), qPrintable(output));
    std::abort();
}

bool isScriptAddress(const HTMLAttribute& a) {
    const bool link = a.name == u"href" || a.name == u"xlink:href";
    if (!link && a.name != u"src") return false;
    const QString scheme = htmlURLScheme(a.value);
    return scheme == u"javascript" || scheme == u"vbscript" || (link && scheme == u"data");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString output = withoutScriptAddresses(input);
    QList<HTMLPiece> expected = readHTMLPieces(input, HTMLForeignContent::AsBrowser);
    bool removed = false;
    for (HTMLPiece& piece : expected)
        if (piece.kind == HTMLToken::Kind::Tag && !piece.isEnd) removed |= piece.attributes.removeIf(isScriptAddress) > 0;
    const QList<HTMLPiece> found = readHTMLPieces(output, HTMLForeignContent::AsBrowser);
    require(removed || output == input, "a text without script addresses stays as it is", input, output);
    require(output.size() <= input.size() + expected.size(), "the result is no longer than the text and a mark per tag",
            input, output);
    for (const HTMLPiece& piece : found)
        if (piece.kind == HTMLToken::Kind::Tag && !piece.isEnd)
            for (const HTMLAttribute& a : piece.attributes)
                require(!isScriptAddress(a), "no address leads to a script", input, output);
    require(found.size() == expected.size(), "the result has as many pieces as the text", input, output);
    for (qsizetype i = 0; i < found.size(); ++i)
        require(found[i] == expected[i], "every piece reads as before", input, output);
    return 0;
}
