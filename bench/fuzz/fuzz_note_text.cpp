// Reads the input as the text of a note and checks what must hold of the
// readers that decode and judge it:
// - sUnescapeXML answers as replacing "&apos;", "&quot;", "&lt;", "&gt;"
//   and then "&amp;" one after the other would, and undoes sEscapeXML;
// - a link behind any number of "$" is kept or taken out of a note's tag as
//   the same link behind one "$" is, and every link kept reads, after its
//   leading "$", as no script's or data address.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GEDNoteMarkup.h"
#include "HTMLTokens.h"
#include "TextHelpers.h"

namespace {

QString unescapedOneAfterTheOther(const QString& s) {
    QString out = s;
    out.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

void check(bool holds) {
    if (!holds) std::abort();
}

// The note with one link: kept when its href is there afterwards.
bool linkKept(const QString& value) {
    bool unsafe = false;
    const QString note = QStringLiteral("<a href=\"") + value + QStringLiteral("\">x</a>");
    return safeNoteMarkup(note, unsafe).contains(QStringLiteral(" href="));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    check(sUnescapeXML(text) == unescapedOneAfterTheOther(text));
    check(sUnescapeXML(sEscapeXML(text)) == text);

    // The input, without the characters that would end the value, as what
    // follows the "$"s of a link.
    QString rest = text;
    rest.remove(u'"');
    const bool keptAfterOne = linkKept(u'$' + rest);
    for (const int dollars : {2, 5, 64}) check(linkKept(QString(dollars, u'$') + rest) == keptAfterOne);
    if (keptAfterOne) {
        QString dropped = rest;
        while (dropped.startsWith(u'$')) dropped.remove(0, 1);
        const QString scheme = htmlURLScheme(withXMLCharacters(dropped));
        check(scheme != u"javascript" && scheme != u"vbscript" && scheme != u"data");
    }
    return 0;
}
