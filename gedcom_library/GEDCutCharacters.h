#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Some programs cut a long value into CONC lines every so many bytes, so that
// the bytes of one UTF-8 character can fall on both sides of a cut: a line
// ends in the character's first bytes and the CONC line that continues its
// value begins with the rest. Neither line is UTF-8 alone; the value is, once
// its lines are joined.
//
// These functions read a file's bytes line by line as the loader reads its
// lines (each byte taken as one character, which leaves every level, tag and
// blank where the loader finds it; any CR or LF ends a line) and put such
// characters back together where the value's lines join.
class GEDCutCharacters {
public:
    // True when the header of the file that begins with these bytes (the first
    // HEAD record) has a CHAR line of its own that declares UTF-8. A header
    // that goes on past the bytes given declares nothing here.
    static bool headerDeclaresUtf8(QByteArrayView start);

    // True when every sequence of the bytes that is not UTF-8 stands where a
    // cut leaves part of a character: its first bytes just before a line end,
    // or the others just after a CONC tag and its delimiter. When false,
    // joining cut characters cannot make the bytes UTF-8 (a file written in
    // another character set mostly tells so by its first byte above 127).
    static bool onlyCutsAreNotUtf8(QByteArrayView bytes);

    // Moves the first bytes of each character cut at the end of a line to the
    // start of the value of the CONC line that continues it (past CONC lines
    // that hold nothing but more of its bytes), where they make one valid
    // character with the bytes found there. The bytes change places only
    // among the lines of one value and every line end stays, so every line
    // keeps its number and every value joins as before. Returns the number of
    // characters joined.
    static qsizetype join(QByteArray& bytes);
};
