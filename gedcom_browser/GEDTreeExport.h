#pragma once

#include <functional>

#include <QString>
#include <QStringView>

#include "foundation/ReadTextFile.h"

class GEDDocClass;
class GEDKeyMap;
class PlaceKeyClass;
class Reporter;

// What a GEDCOM document is exported with besides itself.
struct GEDTreeExportContext {
    QString title;                          // the loaded file's title
    QString version;                        // the program's version text
    const PlaceKeyClass* placeKeys = nullptr;
    const GEDKeyMap* keys = nullptr;        // tree keys of the records
    bool loadImages = true;                 // whether picture references are written
    Reporter* reporter = nullptr;           // warnings
};

// Writes a laid-out GEDCOM document as the lines of a tree definition file:
// three header lines, the place keys and an empty line when there are any,
// one person record per individual and one family record per family, each
// followed by its tooltip ("- ") and notes ("= ") lines (see
// writeNoteParagraph; one warning names the records whose notes or tooltip
// had to be broken inside a word or value). A family the library
// gives no husband or wife for, or the same person as both, cannot stand in
// a tree: it is left out and one warning names all such families. Names
// are written with blanks for the "|" signs and line breaks a person record
// cannot hold, and one warning names those persons; a grid larger than the
// Tree Designer opens is warned of. A person or family record longer than a
// tree file's line raises an error naming it, before the line is written.
void writeGEDTreeLines(const GEDDocClass& oDoc, const GEDTreeExportContext& context,
                       const std::function<void(const QString&)>& writeLine);

// How the chart reads a paragraph of a record's notes or tooltip: notes as
// HTML, a tooltip as plain text.
enum class NoteText { Html, Plain };

// Writes one paragraph of notes or of a tooltip (text without line feeds) as
// lines of a tree definition file, each the mark ("= " or "- ") and a part of
// the paragraph, each a record of at most `recordBytes` bytes (at least 16)
// with its CR LF in UTF-8. A paragraph that fits is one line, as it stands.
// A longer one is broken so that its lines, read back (the reader drops the
// blanks a line ends in) and joined with line feeds as the chart joins them,
// read as the paragraph: a line break stands in place of a blank, and in
// notes also inside a tag right after its name, where the chart's HTML reads
// it as nothing (the blanks the paragraph ends in, which the reader would
// drop, are left out). A word or value longer than a line has no such place:
// it is broken where the line is full, and the result is false.
bool writeNoteParagraph(QStringView paragraph, const QString& mark, NoteText kind,
                        const std::function<void(const QString&)>& writeLine,
                        qsizetype recordBytes = ReadTextFile::kMaxRecordBytes);

// The Title setting of an exported tree, one that Tree Settings accepts as it
// stands: every character other than an ASCII letter, a digit, "_" and "-"
// becomes "_" (blanks, commas and equals signs among them, which would break
// the header record), and a title that does not begin with an ASCII letter
// gets "Tree" in front (as the proposed file name does).
QString sExportTitle(const QString& sTitle);

// The file name the export proposes: "Tree" + title + ".txt", without the
// "Tree" when the title begins with it in any letter case.
QString sExportFileName(const QString& sTitle);
