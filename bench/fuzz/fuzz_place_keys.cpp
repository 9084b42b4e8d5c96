// Expands the place keys of the input as the chart does for a note, with keys
// whose places hold quotes, angle brackets, blanks and line breaks, and reads
// both as a browser does: only the attribute values written between quotes
// right after their "=" that begin with "$" change, each into the expansion
// of its reference; the tags, their other attributes, the texts, comments
// and element texts read as before. The first byte picks the local folders
// or the internet locations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AppError.h"
#include "FuzzSupport.h"
#include "HTMLReading.h"
#include "HTMLTokens.h"
#include "PlaceKeyClass.h"
#include "TextHelpers.h"

namespace {

void require(bool ok, const char* what, const QString& input, const QString& output) {
    if (ok) return;
    std::fprintf(stderr, "place keys: %s\ninput:  %s\noutput: %s\n", what, qPrintable(input), qPrintable(output));
    std::abort();
}

const PlaceKeyClass& places() {
    static const PlaceKeyClass keys = [] {
        PlaceKeyClass p;
        p.Define(QStringLiteral("a"), QStringLiteral("http://x.org/\"><b x='y'>/"), QStringLiteral("C:\\a\\\"<'>\\"));
        p.Define(QStringLiteral("b"), QString(), QStringLiteral("$a:b/"));
        p.Define(QStringLiteral("c"), QStringLiteral("$b:c d/"), QStringLiteral("\"quoted\""));
        p.Define(QStringLiteral("d"), QStringLiteral("line\nbreak\t\r/"), QStringLiteral("</textarea>-->"));
        p.Define(QStringLiteral("e"), QStringLiteral("$$e2:"), QString());
        p.Define(QStringLiteral("self"), QStringLiteral("$self:"), QStringLiteral("$self:"));
        return p;
    }();
    return keys;
}

// The value a reference must become, where it holds no "?" (which a local
// path drops with all after it): expanded through the places for as long as
// it begins with "$", one "$" dropped where that gives nothing; what is left
// made a path or address once (backslashes of an address doubled) and
// escaped. False where the value holds a "?" or leads back to itself.
bool expectedValue(QString value, bool local, QString& out) {
    if (value.contains(u'?')) return false;
    bool expanded = false;
    while (value.startsWith(u'$')) {
        QString next;
        try {
            next = places().ExpandURLName(value, local, true);
        } catch (const AppError&) {
            return false;
        }
        if (next.isEmpty()) {
            value.remove(0, 1);
        } else {
            value = next;
            expanded = true;
        }
    }
    if (expanded && !local) value.replace(u'\\', QStringLiteral("\\\\"));
    out = expanded ? escapeAttributeValue(value) : value;
    return true;
}

bool isReference(const QString& text, const HTMLAttribute& a) {
    if (!a.value.startsWith(u'$')) return false;
    const qsizetype at = a.value.data() - text.constData();
    return text[at - 2] == u'=' && (text[at - 1] == u'"' || text[at - 1] == u'\'');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    if (size == 0) return 0;
    const bool local = data[0] & 1;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString output;
    try {
        output = places().ExpandAllHTMLURLs(input, local);
    } catch (const AppError&) {
        // A reference to the key that leads back to itself.
        require(input.contains(QStringLiteral("$self:")), "only a key that leads back to itself is refused", input,
                output);
        return 0;
    }
    const QList<HTMLPiece> before = readHTMLPieces(input);
    const QList<HTMLPiece> after = readHTMLPieces(output);
    require(before.size() == after.size(), "the expansion has as many pieces as the text", input, output);
    // The input with each reference replaced by its expansion, and nothing
    // else changed.
    QString expected;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const HTMLPiece& b = before[i];
        const HTMLPiece& a = after[i];
        require(b.kind == a.kind && b.text == a.text && b.name == a.name && b.isEnd == a.isEnd &&
                    b.selfClosing == a.selfClosing && b.attributes.size() == a.attributes.size(),
                "texts, comments, element texts and tags read as before", input, output);
        for (qsizetype k = 0; k < b.attributes.size(); ++k) {
            const HTMLAttribute& was = b.attributes[k];
            const HTMLAttribute& is = a.attributes[k];
            require(was.name == is.name, "attribute names stay", input, output);
            QString value;
            if (!isReference(input, was)) {
                require(was.value == is.value && was.value.isNull() == is.value.isNull(), "other values stay", input,
                        output);
            } else {
                if (!expectedValue(was.value.toString(), local, value)) value = is.value.toString();
                require(is.value == value, "a reference becomes its expansion", input, output);
                const qsizetype at = was.value.data() - input.constData();
                expected += QStringView(input).mid(copied, at - copied);
                expected += value;
                copied = at + was.value.size();
            }
        }
    }
    expected += QStringView(input).mid(copied);
    require(output == expected, "nothing but the references changes", input, output);
    return 0;
}
