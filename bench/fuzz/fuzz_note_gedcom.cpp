// A note's HTML written as the text of a GEDCOM NOTE and read back as the
// GEDCOM library reads notes. What must hold: HTML with mark-up is written as
// it stands; HTML without mark-up reads back without mark-up, with the same
// words (a NUL dropped, as a browser drops it) when its references are the
// five of XML, and a second round trip shows what the first shows and a
// third changes nothing, so that round trips add no level of references.
// (The second may spell a character differently: "'" in the sanitizer's
// output of a note that holds a NUL comes back as "&apos;".)
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GEDNoteText.h"
#include "GEDNotesHTML.h"
#include "HTMLCharacterReferences.h"
#include "TextHelpers.h"

namespace {

// True when every "&" of the text begins one of the five XML references.
bool onlyTheFiveReferences(const QString& text) {
    QString rest = text;
    for (const char* reference : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) rest.remove(QLatin1String(reference));
    return !rest.contains(u'&');
}

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString gedcom = sNoteHTMLToGEDCOM(html);
    if (html.contains(u'<')) {
        check(gedcom == html);
        return 0;
    }
    const QString readBack = sNoteTextToHTML(gedcom);
    check(!readBack.contains(u'<'));
    // A NUL is dropped from a note's text, as a browser drops it.
    if (onlyTheFiveReferences(html)) check(sUnescapeXML(readBack) == sUnescapeXML(html).remove(QChar(0)));
    const QString again = sNoteTextToHTML(sNoteHTMLToGEDCOM(readBack));
    check(decodeHTMLReferences(again, HTMLReferenceContext::Text) ==
          decodeHTMLReferences(readBack, HTMLReferenceContext::Text));
    check(sNoteTextToHTML(sNoteHTMLToGEDCOM(again)) == again);
    return 0;
}
