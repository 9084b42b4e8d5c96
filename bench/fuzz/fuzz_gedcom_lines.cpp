// Builds a GEDCOM file in which a person's NOTE value and the PLAC value of
// two of its events are split over CONC and CONT lines where the input says,
// loads it, and checks each value against the same lines joined by the
// loading rules:
//   - every line loses the blanks at both of its ends (tabs stay);
//   - the value of a tag or CONT line starts after the blanks and tabs that
//     follow its tag; a CONC line drops only the one blank or tab after its
//     tag, its delimiter;
//   - CONT starts a new line of the value ("\n");
//   - the blanks a line ended in come back when a CONC line continues it
//     (of a CONC line of blanks only, those after its delimiter), and are
//     lost before a CONT line and at the value's end;
//   - "@@" in the joined value reads as "@";
//   - a character whose UTF-8 bytes a CONC line cuts (as writers that cut
//     values every so many bytes do) reads whole, in a file with a UTF-8
//     byte-order mark and in one without that declares UTF-8;
//   - a file without a mark whose header declares ANSI or no character set
//     reads as before: as UTF-8 when all its bytes are UTF-8 as they stand
//     and one is above 127, else as ANSI (Windows-1252), cut characters
//     then read byte by byte.
// The continued lines swallow no line after them, the two events, split
// alike, share the same place, no line is warned about as not UTF-8, and the
// one warning about the character set is that the declared set is not the
// one the file was read as, when it is not.
//
// The input, byte by byte: the first byte picks the line terminator, whether
// a tab or a blank follows the tags of the first lines, whether the file
// begins with a byte-order mark and whether its header declares UTF-8, ANSI
// or no character set; then 0x00 splits the value with a CONC line,
// 0x01 with a CONT line, 0x03 and 0x04 the same with a tab after the tag, the
// first 0x02 ends the NOTE value and starts the place's; 0x05, 0x06 and 0x07
// cut the next character of more than one byte with CONC lines: after its
// first byte, before its last, after each of its bytes; every other byte is a
// character of the value (0x0A, 0x0D and the bytes from 0x80 stand for
// characters listed below).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "AppError.h"
#include "FuzzSupport.h"
#include "GEDControlClass.h"
#include "GEDDocClass.h"
#include "GEDEventClass.h"
#include "GEDIndiClass.h"
#include "GEDOtherClass.h"
#include "GEDTagClass.h"
#include "GEDXrefTable.h"
#include "Windows1252.h"

namespace {

class WarningsListener : public GEDControlListener {
public:
    QStringList warnings;
    void ReportMessage(const QString& sText, bool bWarning) override {
        if (bWarning) warnings << sText;
    }
};

// One written line of a value: how it continues the one before, the blank
// or tab written after its tag, and the UTF-8 bytes after that (a cut leaves
// part of a character at the end of one and the rest at the start of the
// next).
struct Piece {
    enum Kind { First, Conc, Cont } kind;
    char delimiter;
    QByteArray text;
};

// Characters a byte of 0x80 or more stands for: letters of other scripts, a
// character outside the Basic Multilingual Plane, and spaces that are no
// GEDCOM blanks.
const char16_t* const kWide[16] = {u"\u00e9", u"\u00df", u"\u4e2d", u"\U0001F600", u"\u00a0", u"\u3000",
                                   u"\u03a9", u"\u00f1", u"\ufeff", u"\u200b", u"\u00fc", u"\u0416",
                                   u"\u0639", u"\ufffd", u"\u20ac", u"\u2026"};

QString character(uint8_t b) {
    if (b >= 0x80) return QString::fromUtf16(kWide[b & 0x0F]);
    if (b == 0x0A) return QStringLiteral("@");
    if (b == 0x0D) return QStringLiteral(" ");
    return QString(QChar(char16_t(b)));
}

qsizetype endBlanks(const QByteArray& s) {
    qsizetype n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == ' ') ++n;
    return n;
}

// True when a cut of the kind given (0x05 to 0x07) falls before byte k of a
// character of n bytes.
bool cutsBefore(uint8_t cut, qsizetype k, qsizetype n) {
    return k > 0 && ((cut == 0x05 && k == 1) || (cut == 0x06 && k == n - 1) || cut == 0x07);
}

// The bytes of the value the loader makes of the pieces, by the rules above.
QByteArray joined(const std::vector<Piece>& pieces) {
    QByteArray value;
    qsizetype pending = 0;
    for (const Piece& p : pieces) {
        const qsizetype blanks = endBlanks(p.text);
        QByteArray text = p.text.chopped(blanks);
        if (p.kind != Piece::Conc) {
            qsizetype lead = 0;
            while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
            text = text.mid(lead);
        }
        if (p.kind == Piece::Cont) value += '\n';
        if (p.kind == Piece::Conc) value += QByteArray(pending, ' ');
        value += text;
        pending = p.kind == Piece::Conc || !text.isEmpty() ? blanks : 0;
    }
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        out += value[i];
        if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
    }
    return out;
}

void write(QByteArray& file, const std::vector<Piece>& pieces, int level, const char* tag, const QByteArray& end) {
    for (const Piece& p : pieces) {
        const QByteArray prefix = p.kind == Piece::First ? QByteArray::number(level) + ' ' + tag
                                  : p.kind == Piece::Conc ? QByteArray::number(level + 1) + " CONC"
                                                          : QByteArray::number(level + 1) + " CONT";
        file += prefix + p.delimiter + p.text + end;
    }
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    static WarningsListener listener;
    listener.warnings.clear();
    if (size == 0) return 0;
    // Lines stay far below the largest record a GEDCOM file may hold.
    if (size > 8192) size = 8192;
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    const QByteArray end(kEnds[data[0] % 3]);
    const char first = (data[0] / 3) % 2 ? '\t' : ' ';
    const bool mark = (data[0] / 6) % 2 == 0;
    enum Declared { Utf8, Ansi, None };
    const auto declared = static_cast<Declared>((data[0] / 12) % 3);

    std::vector<Piece> values[2] = {{{Piece::First, first, QByteArray()}},
                                    {{Piece::First, first, QByteArray()}}};
    int v = 0;
    uint8_t cut = 0;  // how the next character of several bytes is cut
    for (size_t i = 1; i < size; ++i) {
        const uint8_t b = data[i];
        if (b == 0x00 || b == 0x03) values[v].push_back({Piece::Conc, b == 0x00 ? ' ' : '\t', QByteArray()});
        else if (b == 0x01 || b == 0x04) values[v].push_back({Piece::Cont, b == 0x01 ? ' ' : '\t', QByteArray()});
        else if (b == 0x02 && v == 0) v = 1;
        else if (b >= 0x05 && b <= 0x07) cut = b;
        else {
            const QByteArray bytes = character(b).toUtf8();
            for (qsizetype k = 0; k < bytes.size(); ++k) {
                if (cutsBefore(cut, k, bytes.size())) values[v].push_back({Piece::Conc, ' ', QByteArray()});
                values[v].back().text += bytes[k];
            }
            if (bytes.size() > 1) cut = 0;
        }
    }

    const QByteArray charLine = declared == Utf8 ? "1 CHAR UTF-8" + end : declared == Ansi ? "1 CHAR ANSI" + end : "";
    QByteArray file = QByteArray(mark ? "\xEF\xBB\xBF" : "") + "0 HEAD" + end + charLine + "1 GEDC" + end +
                      "2 VERS 5.5.1" + end + "0 @I1@ INDI" + end;
    write(file, values[0], 1, "NOTE", end);
    for (const char* event : {"BIRT", "DEAT"}) {
        file += QByteArray("1 ") + event + end;
        write(file, values[1], 2, "PLAC", end);
    }
    file += "1 SEX F" + end + "0 TRLR" + end;

    const QString path = fuzz::writeFile(QStringLiteral("lines.ged"), reinterpret_cast<const uint8_t*>(file.constData()),
                                         static_cast<size_t>(file.size()));
    auto control = createGEDControl();
    control->SetListener(&listener);
    std::shared_ptr<GEDDocClass> doc;
    try {
        doc = control->LoadGEDCOM(path);
    } catch (const AppError&) {
        check(false);  // a well-formed file
    }
    check(doc != nullptr);
    const GEDIndiClass person(doc->GetXrefs().value(QStringLiteral("I1")));
    check(!person.isNull());
    const QList<GEDObject> lines = person.GetData();
    check(lines.size() == 4);
    // How the file reads: by its mark; without one, a file of ASCII alone is
    // ANSI, one that declares UTF-8 is UTF-8 (its cut characters joined),
    // and any other is UTF-8 only when its bytes are UTF-8 as they stand.
    const bool nonAscii = std::any_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const bool readAsUtf8 =
        mark || (nonAscii && (declared == Utf8 || isValidUtf8(file.constData(), file.size())));
    const auto decoded = [readAsUtf8](const QByteArray& bytes) {
        return readAsUtf8 ? QString::fromUtf8(bytes) : decodeWindows1252(bytes.constData(), bytes.size());
    };
    const QString note = decoded(joined(values[0]));
    const QString place = decoded(joined(values[1]));
    int notes = 0, events = 0;
    for (const GEDObject& line : lines) {
        if (line.kind() == GEDKind::Other && GEDOtherClass(line).GetType() == GEDTag::NOTE) {
            check(GEDOtherClass(line).GetPayL() == note);
            ++notes;
        } else if (line.kind() == GEDKind::Event) {
            check(GEDEventClass(line).GetPlace() == place);
            ++events;
        }
    }
    check(notes == 1 && events == 2);
    check(person.GetSex() == QStringLiteral("f"));
    check(doc->GetAllPersons().size() == 1);
    // No line is not UTF-8; a declared set other than the one the file was
    // read as is warned about.
    for (const QString& warning : listener.warnings) {
        check(!warning.contains(QStringLiteral("not UTF-8")));
        check(!warning.contains(QStringLiteral("Warning, GEDCOM character set")) ||
              warning == QStringLiteral("Warning, GEDCOM character set is UTF-8 but file BOM indicates ANSI") ||
              warning == QStringLiteral("Warning, GEDCOM character set is ANSI but file BOM indicates UTF-8"));
    }
    check(listener.warnings.contains(QStringLiteral("Warning, GEDCOM character set is UTF-8 but file BOM indicates ANSI")) ==
          (declared == Utf8 && !readAsUtf8));
    check(listener.warnings.contains(QStringLiteral("Warning, GEDCOM character set is ANSI but file BOM indicates UTF-8")) ==
          (declared == Ansi && readAsUtf8));
    return 0;
}
