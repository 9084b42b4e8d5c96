#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes a valid GEDCOM 5.5.1 file (UTF-8, LF) of about `individuals`
// persons in families over many generations: names with pieces, sex, birth,
// christening, death and burial events with dates of every qualifier and
// places, occupations, marriages, notes continued over CONC and CONT lines,
// and source citations to shared SOUR records. The same seed gives the same
// file. Returns the number of individuals written (0 when the file cannot
// be written).
//
// With GedcomNotes::Heavy every person also carries three notes of 2 to 5 KB
// each, and every event a note of its own, as files made by web services and
// by programs that keep notes as HTML hold them: kept and unkept tags, links
// to web and mail addresses and through place keys ("$docs:"), pictures,
// comments, character references, a "<" that begins no tag, paragraphs on
// CONT lines, and every value longer than a line split over CONC lines at a
// blank, the blank left at the end of the line (a word longer than a line is
// cut where the line is full). The persons, families and events are those
// of the same seed without the notes: the notes come from a random sequence
// of their own.
enum class GedcomNotes { Short, Heavy };

struct GedcomGeneratorResult {
    std::int64_t individuals = 0;
    std::int64_t families = 0;
    std::int64_t lines = 0;
    std::int64_t bytes = 0;
};

// The lines (each ending in "\n") that write `value` after "<level> <tag> "
// as files made elsewhere do: a line per paragraph (CONT lines after the
// first), one longer than `width` bytes split over CONC lines at its last
// blank that fits, the blank left at the end of the line; a word longer than
// a line is cut where the line is full, never inside a UTF-8 character or
// an "@@".
std::string gedcomValueLines(int level, const char* tag, const std::string& value, std::size_t width);

GedcomGeneratorResult writeGeneratedGedcom(const std::string& path, std::int64_t individuals, std::uint32_t seed = 1,
                                           GedcomNotes notes = GedcomNotes::Short);
