// Writes a paragraph of notes or of a tooltip as the GEDCOM export writes it
// into a tree definition file, reads the file back as a tree, and checks that
// every line fits a record, that the lines come back and, joined as the chart
// joins them, read as the paragraph, and that they differ from it only where
// a word or value longer than a line had to be broken, which the export then
// reports.
//
// The first byte picks notes (HTML) or a tooltip (plain text), the second a
// record size between 16 and 79 bytes, so that short inputs make many lines
// (the tree file's own size, 65,536 bytes, differs in nothing else); the
// other bytes, read as UTF-8, are the paragraph.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AppError.h"
#include "FuzzSupport.h"
#include "GEDTreeExport.h"
#include "NoteLinesReading.h"
#include "RecordingReporter.h"
#include "SVGDisplay.h"
#include "SVGTree.h"

namespace {

[[noreturn]] void fault(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz_note_lines: %s: %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    if (size < 2) return 0;
    const NoteText kind = data[0] & 1 ? NoteText::Plain : NoteText::Html;
    const QString mark = kind == NoteText::Plain ? QStringLiteral("- ") : QStringLiteral("= ");
    const qsizetype recordBytes = 16 + (data[1] & 63);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    // A paragraph holds no line break: the export splits notes at line feeds
    // and drops carriage returns.
    QString paragraph = QString::fromUtf8(bytes);
    paragraph.remove(u'\n').remove(u'\r');

    QStringList written;
    const bool kept = writeNoteParagraph(paragraph, mark, kind, [&](const QString& line) {
        // Every line holds at least one character of the paragraph.
        if (written.size() > paragraph.size()) fault("more lines than characters", QString::number(written.size()));
        written << line;
    }, recordBytes);
    for (const QString& line : written) {
        if (!line.startsWith(mark)) fault("a line without its mark", line);
        if (line.toUtf8().size() + 2 > recordBytes) fault("a line longer than a record", line.left(80));
    }

    // The tree file as the export writes it (UTF-8 with a byte-order mark,
    // lines ending in CR LF), read back by the tree reader.
    QByteArray file = "\xef\xbb\xbfH Title=Fuzz\r\nP a=m(1,1):A\r\n";
    for (const QString& line : written) file += line.toUtf8() + "\r\n";
    const QString path = fuzz::writeFile(QStringLiteral("tree.txt"), reinterpret_cast<const uint8_t*>(file.constData()),
                                         size_t(file.size()));
    RecordingReporter log;
    SVGTree tree;
    tree.setReporter(&log);
    try {
        tree.LoadFile(std::make_shared<SVGDisplay>(), path, false);
    } catch (const AppError& e) {
        fault("the tree does not load", e.description);
    }
    const SVGBoxPtr person = tree.GetPersons().value(QStringLiteral("a"));
    if (!person) fault("the person is not read back", QString());
    const QStringList lines = kind == NoteText::Plain ? person->GetTooltips() : person->GetNotes();
    if (lines.size() != written.size()) fault("lines lost", QString::number(lines.size()));

    const NoteLinesReading reading(paragraph, lines, kind, recordBytes);
    if (!reading.fault.isEmpty()) fault("the lines do not read as the paragraph", reading.fault);
    if (kept != (reading.changes == 0))
        fault(kept ? "a change not reported" : "a change reported that is none", QString::number(reading.changes));
    return 0;
}
