// UTF-8 files whose values a writer cut into CONC lines by bytes, so that a
// character's bytes fall on both sides of a cut: they read as UTF-8, each
// cut character whole, while files that are not UTF-8 elsewhere read as
// before.
#include <functional>

#include <gtest/gtest.h>

#include "GEDEventClass.h"
#include "GEDFamClass.h"
#include "GEDTagClass.h"
#include "GedFixtures.h"

namespace {

const QByteArray kMark("\xEF\xBB\xBF");

// The file as a writer that cuts values every `n` bytes writes it: a value
// longer than that goes on in CONC lines of n bytes, whatever character a
// cut falls in. The header stays as it is (it holds short values only).
QByteArray cutEvery(QByteArray source, int n, const QByteArray& lineEnd, bool mark) {
    if (source.startsWith(kMark)) source = source.mid(3);
    QByteArrayList out;
    bool header = false;
    for (QByteArray line : source.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        const qsizetype afterLevel = line.indexOf(' ');
        const QByteArray level = line.left(afterLevel);
        if (level == "0") header = line == "0 HEAD";
        qsizetype tagAt = afterLevel + 1;
        if (line.mid(tagAt).startsWith('@')) tagAt = line.indexOf(' ', tagAt) + 1;
        const qsizetype afterTag = line.indexOf(' ', tagAt);
        const QByteArray value = afterTag < 0 ? QByteArray() : line.mid(afterTag + 1);
        if (header || value.size() <= n) {
            out << line;
            continue;
        }
        const QByteArray tag = line.mid(tagAt, afterTag - tagAt);
        const QByteArray concLevel =
            tag == "CONC" || tag == "CONT" ? level : QByteArray::number(level.toInt() + 1);
        out << line.left(afterTag + 1) + value.left(n);
        for (qsizetype at = n; at < value.size(); at += n) out << concLevel + " CONC " + value.mid(at, n);
    }
    return (mark ? kMark : QByteArray()) + out.join(lineEnd) + lineEnd;
}

QString eventShown(const GEDEventClass& event) {
    return event.isNull() ? QString() : event.GetDate() + u'@' + event.GetPlace();
}

// What the document shows of its persons and families.
QStringList shown(const GEDDocClass& doc) {
    QStringList out;
    for (const GEDIndiClass& p : doc.GetAllPersons())
        out << QStringList{p.GetXref(),
                           p.GetPersonalNames(),
                           p.GetSex(),
                           eventShown(p.GetBirth()),
                           eventShown(p.GetDeath()),
                           p.GetFullNotes()}
                   .join(u'|');
    for (const GEDFamClass& f : doc.GetAllFamilies())
        out << QStringList{f.GetXref(), eventShown(f.GetMarriage()), f.GetFullNotes()}.join(u'|');
    return out;
}

QByteArray fixtureBytes(const QString& name) {
    QFile f(GedLoad::fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The value of the first NOTE among the lines.
QString noteOf(const QList<GEDObject>& lines) {
    for (const GEDObject& line : lines)
        if (line.kind() == GEDKind::Other && GEDOtherClass(line).GetType() == GEDTag::NOTE)
            return GEDOtherClass(line).GetPayL();
    return QStringLiteral("<no note>");
}

// Where a case puts the value it cuts.
enum class Value { NameNote, BirthPlace, Note };

QString valueOf(const GEDIndiClass& person, Value where) {
    switch (where) {
        case Value::NameNote:
            return noteOf(person.GetData().value(0).GetData());
        case Value::BirthPlace:
            return person.GetBirth().GetPlace();
        case Value::Note:
            return noteOf(person.GetData());
    }
    return QString();
}

// The file around a case's lines: a person named before them and one after,
// whose birth date warns naming its line.
QByteArray personsFile(const QByteArray& charset, const QByteArray& lines, int* dateLine) {
    const QByteArray before =
        "0 HEAD\n1 CHAR " + charset + "\n0 @I1@ INDI\n1 NAME Zo\xC3\xAB /Dvo\xC5\x99\xC3\xA1k/\n";
    const QByteArray after =
        "0 @I2@ INDI\n1 NAME \xE6\xBC\xA2\xE5\xAD\x97 /\xE6\x9D\x8E/\n1 BIRT\n2 DATE 1 XYZ 1850\n0 TRLR\n";
    *dateLine = int(before.count('\n') + lines.count('\n') + 4);
    return before + lines + after;
}

}  // namespace

// Characters of two, three and four bytes cut at CONC lines, where the pieces
// of a value join, in any line end, with a mark and without: each reads
// whole, and so does every other character of the file; nothing warns but
// the date that warns in every file, on its own line.
TEST(CutCharacters, CharactersCutAtConcLinesReadWhole) {
    struct Case {
        const char* what;
        QByteArray lines;  // after I1's name
        Value where;
        QString value;
    };
    const QList<Case> cases = {
        {"two-byte characters in a name's note, two cuts in one value",
         "2 NOTE Zo\xC3\n3 CONC \xAB Dvo\xC5\n3 CONC \x99\xC3\xA1kov\xC3\n3 CONC \xA1\n", Value::NameNote,
         QStringLiteral("Zoë Dvořáková")},
        {"three-byte characters in a place, cut after one byte and after two",
         "1 BIRT\n2 PLAC \xE6\xBC\n3 CONC \xA2\xE5\n3 CONC \xAD\x97, \xE6\x9D\xB1\xE4\xBA\xAC\n",
         Value::BirthPlace, QStringLiteral("漢字, 東京")},
        {"four-byte characters in a long note",
         "1 NOTE Her postcards all bore a smile \xF0\x9F\x98\n2 CONC \x80 and her letters a pen \xF0\n"
         "2 CONC \x9F\x96\x8B, from 1890 to 1931.\n",
         Value::Note,
         QStringLiteral(
             "Her postcards all bore a smile 😀 and her letters a pen 🖋, from 1890 to 1931.")},
        {"a four-byte character cut over three CONC lines",
         "1 NOTE \xF0\n2 CONC \xA0\n2 CONC \xAE\n2 CONC \xB7\xE7\x94\xB0\n", Value::Note,
         QStringLiteral("𠮷田")},
        {"a lead byte alone on a CONC line", "1 NOTE x\n2 CONC \xD0\n2 CONC \x96y\n", Value::Note,
         QStringLiteral("xЖy")},
        // Blanks around the level and tag, after the value and before the cut
        // character stay as the loader reads them; a tab may be the delimiter.
        {"CONC lines with extra blanks",
         "1 NOTE one caf\xC3\n  2   CONC \xA9  au lait  \n2 CONC  noir \xC3\n2 CONC\t\xA9t\xC3\xA9\n",
         Value::Note, QStringLiteral("one café  au lait   noir été")},
    };
    for (const Case& c : cases) {
        for (bool mark : {false, true}) {
            for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n")}) {
                SCOPED_TRACE(std::string(c.what) + (mark ? ", with a mark" : "") +
                             (end == "\n" ? ", LF" : ", CR LF"));
                int dateLine = 0;
                QByteArray bytes = personsFile("UTF-8", c.lines, &dateLine).replace("\n", end);
                if (mark) bytes.prepend(kMark);
                GedLoad load;
                const auto doc = load.loadBytes(bytes);
                ASSERT_TRUE(doc);
                EXPECT_EQ(load.texts().front(),
                          QStringLiteral("GEDCOM file character set: UTF-8 (terminators %1)")
                              .arg(end == "\n" ? "LF" : "CRLF"));
                const GEDIndiClass zoe(doc->GetXrefs().value(QStringLiteral("I1")));
                EXPECT_EQ(zoe.GetName(), QStringLiteral("Zoë Dvořák"));
                EXPECT_EQ(valueOf(zoe, c.where), c.value);
                EXPECT_EQ(GEDIndiClass(doc->GetXrefs().value(QStringLiteral("I2"))).GetName(),
                          QStringLiteral("漢字 李"));
                EXPECT_EQ(
                    load.listener.warnings(),
                    QStringList{
                        QStringLiteral("Bad date syntax: \"1 XYZ 1850\" (record no. %1)").arg(dateLine)});
            }
        }
    }
}

// A file whose bytes are not UTF-8 elsewhere than at a cut reads as before:
// without a mark as Windows-1252 with the warning on its declared character
// set, with a mark with U+FFFD and the warning naming the first line that is
// not UTF-8, where a cut character that joins is joined. Bytes that only look
// like a cut (a CONT line, a CONC line of another level or with a blank
// before the rest, a sequence that is no character) are no cut.
TEST(CutCharacters, FilesNotUtf8ElsewhereReadAsBefore) {
    const QString charsetWarning =
        QStringLiteral("Warning, GEDCOM character set is UTF-8 but file BOM indicates ANSI");
    const QString invalidWarning = QStringLiteral(
        "Warning, file BOM indicates UTF-8 but line %1 of %2 is the first to hold bytes that are not UTF-8");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString name;
        QString note;
        QStringList warnings;  // with "%2" for the file
    };
    const auto file = [](const QByteArray& name, const QByteArray& lines) {
        return "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " + name + "\n" + lines + "0 TRLR\n";
    };
    const QByteArray zoe = "Zo\xC3\xAB /Dvo\xC5\x99\xC3\xA1k/";
    const QList<Case> cases = {
        {"written in Windows-1252",
         file("Zo\xEB /M\xFCller/", "1 NOTE caf\xC3\n2 CONC \xA9 cr\xE8me\n"),
         QStringLiteral("Zoë Müller"),
         QStringLiteral("cafÃ© crème"),
         {charsetWarning}},
        {"Windows-1252 declared as such",
         "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME " + zoe + "\n1 NOTE caf\xC3\n2 CONC \xA9\n0 TRLR\n",
         QStringLiteral("ZoÃ« DvoÅ™Ã¡k"),
         QStringLiteral("cafÃ©"),
         {}},
        {"UTF-8 named only below the header's source",
         "0 HEAD\n1 SOUR Kvora\n2 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " + zoe +
             "\n1 NOTE caf\xC3\n2 CONC \xA9\n0 TRLR\n",
         QStringLiteral("ZoÃ« DvoÅ™Ã¡k"),
         QStringLiteral("cafÃ©"),
         {}},
        {"marked, not UTF-8 before a cut",
         kMark + file("Zo\xEB /M\xFCller/", "1 NOTE caf\xC3\n2 CONC \xA9\n"),
         QStringLiteral("Zo\uFFFD M\uFFFDller"),
         QStringLiteral("café"),
         {invalidWarning.arg(4)}},
        {"marked, not UTF-8 after a cut",
         kMark + file(zoe, "1 NOTE caf\xC3\n2 CONC \xA9\n1 NOTE \xFF\n"),
         QStringLiteral("Zoë Dvořák"),
         QStringLiteral("café"),
         {invalidWarning.arg(7)}},
        {"a CONT line after the lead byte",
         kMark + file(zoe, "1 NOTE caf\xC3\n2 CONT \xA9\n"),
         QStringLiteral("Zoë Dvořák"),
         QStringLiteral("caf\uFFFD\n\uFFFD"),
         {invalidWarning.arg(5)}},
        {"a CONT line after the lead byte, no mark",
         file(zoe, "1 NOTE caf\xC3\n2 CONT \xA9\n"),
         QStringLiteral("ZoÃ« DvoÅ™Ã¡k"),
         QStringLiteral("cafÃ\n©"),
         {charsetWarning}},
        {"a CONC line of another level",
         kMark + file(zoe, "1 NOTE caf\xC3\n3 CONC \xA9\n"),
         QStringLiteral("Zoë Dvořák"),
         QStringLiteral("caf\uFFFD"),
         {invalidWarning.arg(5)}},
        {"a blank before the rest",
         kMark + file(zoe, "1 NOTE caf\xC3\n2 CONC  \xA9\n"),
         QStringLiteral("Zoë Dvořák"),
         QStringLiteral("caf\uFFFD \uFFFD"),
         {invalidWarning.arg(5)}},
        {"an overlong form",
         kMark + file(zoe, "1 NOTE a\xE0\n2 CONC \x80\x80\n"),
         QStringLiteral("Zoë Dvořák"),
         QStringLiteral("a\uFFFD\uFFFD\uFFFD"),
         {invalidWarning.arg(5)}},
        {"an overlong form, no mark",
         file(zoe, "1 NOTE a\xE0\n2 CONC \x80\x80\n"),
         QStringLiteral("ZoÃ« DvoÅ™Ã¡k"),
         QStringLiteral("aà€€"),
         {charsetWarning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GedLoad load;
        const auto doc = load.loadBytes(c.bytes);
        ASSERT_TRUE(doc);
        const GEDIndiClass person(doc->GetXrefs().value(QStringLiteral("I1")));
        EXPECT_EQ(person.GetName(), c.name);
        EXPECT_EQ(noteOf(person.GetData()), c.note);
        EXPECT_EQ(load.listener.warnings(), load.namingLastFile(c.warnings));
    }
}

// Files cut by bytes as a writer that cuts every so many bytes cuts them,
// through characters of every length, with every line end, marked and not,
// show what the files they were cut from show, with the same messages. Two
// such files are kept as fixtures (the fuzzer starts from them too).
TEST(CutCharacters, FilesCutByBytesShowWhatTheirSourceShows) {
    for (const char* source : {"utf8_scripts.ged", "5.5.1-sample-2.ged", "utf8_crlf_bom.ged"}) {
        GedLoad original;
        const auto expected = original.loadFixture(QString::fromLatin1(source));
        ASSERT_TRUE(expected) << source;
        // Messages after the reader's first line, which names the terminator.
        const QStringList messages = original.texts().mid(1);
        const auto check = [&](const QString& what,
                               const std::function<std::shared_ptr<GEDDocClass>(GedLoad&)>& loadCut) {
            SCOPED_TRACE(what.toStdString());
            GedLoad load;
            const auto doc = loadCut(load);
            ASSERT_TRUE(doc);
            EXPECT_TRUE(
                load.texts().front().startsWith(QStringLiteral("GEDCOM file character set: UTF-8 (")));
            EXPECT_EQ(load.texts().mid(1), messages);
            EXPECT_EQ(shown(*doc), shown(*expected));
        };
        const QByteArray bytes = fixtureBytes(QString::fromLatin1(source));
        for (int n : {1, 2, 5, 16, 61})
            for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")})
                for (bool mark : {false, true})
                    check(QStringLiteral("%1 every %2 bytes, %3%4")
                              .arg(source)
                              .arg(n)
                              .arg(end == "\r\n" ? "CR LF"
                                   : end == "\n" ? "LF"
                                                 : "CR",
                                   mark ? ", marked" : ""),
                          [&](GedLoad& load) { return load.loadBytes(cutEvery(bytes, n, end, mark)); });
        if (QByteArray(source) == "utf8_scripts.ged")
            for (const char* fixture : {"utf8_scripts_cut16.ged", "utf8_scripts_cut3_marked.ged"})
                check(QString::fromLatin1(fixture),
                      [&](GedLoad& load) { return load.loadFixture(QString::fromLatin1(fixture)); });
    }
}
