// The user's main road on real GEDCOM files: the GEDCOM browser exports a
// tree definition file, the tree loads from it, the Tree Designer lays it out,
// the tree is saved and loaded again unchanged, and the chart run writes an
// SVG chart and an HTML page in which every person of the file has a box.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "GEDBrowserSession.h"
#include "GEDIndiClass.h"
#include "GEDTreeExport.h"
#include "LayoutRules.h"
#include "LoadedGEDCOMClass.h"
#include "NoteLinesReading.h"
#include "UserRoad.h"
#include "foundation/AppError.h"
#include "foundation/HTMLTokens.h"
#include "foundation/ReadTextFile.h"
#include "../gedcom_library/QStringPrinting.h"

namespace {

struct RoadFile {
    const char* path;  // under the test data folder
    const char* what;
    bool pictures;     // exported with the persons' pictures (when they are at hand)
    bool ownCells = true;  // Auto Layout gives each person a cell of its own
};

// One file of each kind a user brings: character sets, pictures beside the
// file, and a large real export.
const RoadFile kFiles[] = {
    {"ged/5.5.1-sample-2.ged", "UTF-8 with non-ASCII names", true},
    {"ged/unicode-littleendian-crlf.ged", "UTF-16 little-endian without a byte-order mark", true},
    {"ged/a31486.ged", "Windows-1252 (CHAR ANSI)", true},
    {"road/pictures_family.ged", "pictures in a folder beside the file", true},
    // Its pictures are not at hand: exported without them.
    {"ged/5.5.1-sample-3.ged", "a real export of 4,578 persons", false},
};

class RoadTest : public ::testing::TestWithParam<RoadFile> {};

QString chartText(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_P(RoadTest, GedcomToDesignerToCharts) {
    const RoadFile& param = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.path());

    const QString treeFile =
        road.importGedcom(QStringLiteral(KV_TEST_DATA_DIR "/") + QString::fromUtf8(param.path), param.pictures);
    ASSERT_FALSE(treeFile.isEmpty()) << param.what << ": " << road.problems().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(treeFile));
    ASSERT_GT(road.gedcomPersons(), 0);

    std::shared_ptr<SVGTree> tree = road.loadTree(treeFile);
    EXPECT_FALSE(tree->IsIncompletelyLoaded());
    EXPECT_EQ(tree->GetPersons().count(), road.gedcomPersons()) << param.what;
    EXPECT_EQ(tree->GetFamilies().count(), road.gedcomFamilies()) << param.what;

    // The designer shows a box in every cell the layout gave a person, and
    // Auto Layout gives every person a cell of its own.
    const int boxes = road.designAndLayout(tree);
    const TreeShape laidOut = TreeShape::of(*tree);
    EXPECT_EQ(boxes, laidOut.occupiedCells()) << param.what;
    if (param.ownCells) {
        EXPECT_EQ(laidOut.occupiedCells(), tree->GetPersons().count()) << param.what;
    }

    tree->SaveToFile();
    std::shared_ptr<SVGTree> reloaded = road.loadTree(treeFile);
    EXPECT_EQ(TreeShape::of(*reloaded).differenceFrom(laidOut), QString()) << param.what;

    for (const bool svg : {true, false}) {
        const QStringList charts = road.writeCharts(*reloaded, svg);
        ASSERT_EQ(charts.size(), 1) << param.what;
        const QString text = chartText(charts.first());
        const QString inst = reloaded->GetSettings().value(QStringLiteral("Inst"));
        // Each person's group, by its id: "P", the instance letter, "-", the key.
        QSet<QString> ids;
        static const QRegularExpression groupId(QStringLiteral("<g id=\"(P[^\"]*)\""));
        for (auto m = groupId.globalMatch(text); m.hasNext();) ids.insert(m.next().captured(1));
        // Pictures are found where the GEDCOM file names them, relative to it.
        if (QString::fromUtf8(param.path).startsWith(QLatin1String("road/"))) {
            EXPECT_TRUE(text.contains(QLatin1String("xlink:href=\"pictures/thomas.png\""))) << charts.first().toStdString();
        }
        for (int i = 0; i < reloaded->GetPersons().count(); ++i) {
            const QString id = QStringLiteral("P%1-%2").arg(inst, reloaded->GetPersons().keyAt(i));
            ASSERT_TRUE(ids.contains(id)) << param.what << ": " << id.toStdString() << " is not drawn in " << charts.first().toStdString();
        }
    }
    EXPECT_EQ(road.problems(), QStringList()) << param.what;
}

// Each call of kvHostile, the script that the notes of road/hostile_notes.ged
// try to run, that a browser would run: one in a tag (an event attribute or a
// target) or in a script element. Notes are taken as mark-up wherever they
// stand, CDATA sections included, as the charts' scripts take them.
QStringList liveHostileScript(const QString& text) {
    QStringList live;
    static const QString cdata = QStringLiteral("<![CDATA[");
    for (qsizetype at = text.indexOf(QLatin1String("kvHostile")); at >= 0;
         at = text.indexOf(QLatin1String("kvHostile"), at + 1)) {
        qsizetype open = text.lastIndexOf(u'<', at);
        while (open >= 0 && QStringView(text).mid(open).startsWith(cdata)) open = text.lastIndexOf(u'<', open - 1);
        const bool inTag = open > text.lastIndexOf(u'>', at);
        const qsizetype script = text.lastIndexOf(QLatin1String("<script"), at, Qt::CaseInsensitive);
        const bool inScript = script >= 0 && script > text.lastIndexOf(QLatin1String("</script"), at, Qt::CaseInsensitive);
        if (inTag || inScript) live << text.mid(std::max<qsizetype>(0, at - 40), 60);
    }
    return live;
}

// A shared GEDCOM file whose notes hold scripts, event handlers, frames,
// styles, forms and javascript: links gives a tree file and charts in which
// none of them can run, while the notes' own formatting stays; the browser
// warns once.
TEST(RoadHostileNotesTest, NotesOfASharedFileRunNoScriptInTheTreeOrItsCharts) {
    QTemporaryDir work;
    UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.path());
    const QString treeFile = road.importGedcom(QStringLiteral(KV_TEST_DATA_DIR "/road/hostile_notes.ged"), false);
    ASSERT_FALSE(treeFile.isEmpty()) << road.problems().join(u'\n').toStdString();
    const QString treeText = chartText(treeFile);
    // The tree file's notes lines are mark-up; its tooltip lines ("- ") are
    // text, which shows a tag as the notes show it and which the charts
    // escape (they are read below).
    QStringList markupLines = treeText.split(u'\n');
    markupLines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("- ")); });
    EXPECT_EQ(liveHostileScript(markupLines.join(u'\n')), QStringList());
    EXPECT_TRUE(treeText.contains(QLatin1String("<b>Keeps</b> &amp; shows this."))) << treeText.toStdString();
    EXPECT_EQ(road.gedcomWarnings().size(), 1);
    EXPECT_TRUE(road.gedcomWarnings().value(0).startsWith(QLatin1String("Warning, notes in this GEDCOM file hold mark-up")));

    std::shared_ptr<SVGTree> tree = road.loadTree(treeFile);
    for (const bool svg : {true, false}) {
        const QStringList charts = road.writeCharts(*tree, svg);
        ASSERT_EQ(charts.size(), 1);
        const QString text = chartText(charts.first());
        EXPECT_EQ(liveHostileScript(text), QStringList()) << charts.first().toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("<a href=\"https://example.org/\">site</a>"))) << charts.first().toStdString();
    }
    EXPECT_EQ(road.problems(), QStringList());
}

// Where an HTML page's notes holders begin, the elements that a note before
// them left open (a holder stands inside them): for each holder, its id and
// those elements. Elements are paired as a browser pairs them in the notes'
// simple mark-up: an end tag closes the last open element of its name and
// those opened after it; one that closes nothing is passed over.
QStringList holdersLeftInside(const QString& page) {
    static const QRegularExpression holderId(QStringLiteral("^<div [^>]*id=\"([PF][^\"_]*_[^\"]*)\" style=\"display:none;\">$"));
    static const QStringList voids = {"area", "base", "br",   "col",   "embed",  "hr",    "img",
                                      "input", "link", "meta", "param", "source", "track", "wbr"};
    QStringList inside, open;
    bool inNotes = false;
    HTMLTokenizer tokens(page);
    HTMLToken token;
    while (tokens.next(token)) {
        if (token.kind != HTMLToken::Kind::Tag) continue;
        const HTMLTag& tag = tokens.tag();
        if (tag.isEnd) {
            const qsizetype at = open.lastIndexOf(tag.name);
            if (at >= 0) open.resize(at);
            continue;
        }
        const auto holder = holderId.match(page.mid(token.from, token.to - token.from));
        if (holder.hasMatch()) {
            if (inNotes && !open.isEmpty()) inside << holder.captured(1) + QStringLiteral(" inside ") + open.join(u' ');
            inNotes = true;
            open.clear();
        }
        if (inNotes && !voids.contains(tag.name)) open << tag.name;
    }
    return inside;
}

// A GEDCOM file with a picture, whose folder becomes the place key GEDDIR1,
// and notes whose words hold "=\"$GEDDIR1:" before an end tag: on the HTML
// page each holder ends before the next begins, the words stay as written,
// and the values of the notes' tags are expanded.
TEST(RoadPlaceKeyNotesTest, WordsThatLookLikeAPlaceKeyLeaveTheNotesHoldersApart) {
    QTemporaryDir work;
    UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.path());
    const QString treeFile = road.importGedcom(QStringLiteral(KV_TEST_DATA_DIR "/road/placekey_notes.ged"), true);
    ASSERT_FALSE(treeFile.isEmpty()) << road.problems().join(u'\n').toStdString();
    std::shared_ptr<SVGTree> tree = road.loadTree(treeFile);
    ASSERT_TRUE(tree->GetPlaceKeys().Exists(QStringLiteral("GEDDIR1")));
    const QStringList charts = road.writeCharts(*tree, false);
    ASSERT_EQ(charts.size(), 1);
    const QString page = chartText(charts.first());
    EXPECT_EQ(holdersLeftInside(page), QStringList());
    EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("id=\"[PF][^\"_]*_[^\"]*\" style=\"display:none;\">"))), 4);
    for (const char* kept : {"kvLooseText =\"$GEDDIR1:</div>\" <b>kvLooseBold =\"$GEDDIR1:</b>\"",
                             "kvLooseLink =\"$GEDDIR1:</a>\"", "kvLooseUndefined ='$NOKEY:</p>'",
                             "<a href=\"pictures/thomas.png\">kvLoosePicture</a>",
                             "kvLooseFamily =\"$GEDDIR1:</div>\""})
        EXPECT_TRUE(page.contains(QString::fromUtf8(kept))) << kept;
    EXPECT_EQ(road.problems(), QStringList());
}

// The tooltip of a person's box shows what the person's notes show: every
// character reference of a note read once as a browser reads it (the tree
// file's tooltip line holds the text as its reader wants it, an "&" that
// would begin one of the five XML references written "&amp;"), a NUL in a
// word dropped, the tags of inline SVG shown as text as the notes show them,
// the text of a CDATA section inside SVG kept, a dated event's
// place as its notes hold it, and a C1 control as the character it is.
TEST(RoadTooltipsTest, TooltipsShowWhatTheNotesShow) {
    QTemporaryDir work;
    UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.path());
    const QString treeFile = road.importGedcom(QStringLiteral(KV_TEST_DATA_DIR "/road/tooltip_notes.ged"), false);
    ASSERT_FALSE(treeFile.isEmpty()) << road.problems().join(u'\n').toStdString();
    const struct {
        const char* key;
        const char16_t* lines;  // the tooltip lines of the tree file
        const char16_t* shown;  // what the tooltip shows
    } cases[] = {
        {"I1", u"kvTipRefs <b> <i> <i \u00e9t\u00e9\u00a0\u2026 &amp;lt;x&amp;gt; \u00acit; \u00a92",
         u"kvTipRefs <b> <i> <i \u00e9t\u00e9\u00a0\u2026 &lt;x&gt; \u00acit; \u00a92"},
        {"I2", u"kvj49x1z <svg>kvTipInSvg</svg> kvTipAfter\n\nkvTipC1 x\u0085y",
         u"kvj49x1z <svg>kvTipInSvg</svg> kvTipAfter\n\nkvTipC1 x\u0085y"},
        {"I3", u"Born in 1850 in Caf&eacute; &amp;amp; kvTipBar.", u"Born in 1850 in Caf&eacute; &amp; kvTipBar."},
        {"F1", u"kvTipFamily <one> two", u"kvTipFamily <one> two"},
    };
    std::shared_ptr<SVGTree> tree = road.loadTree(treeFile);
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        const QStringList lines =
            key.startsWith(u'F') ? tree->GetFamilies().value(key)->GetTooltips() : tree->GetPersons().value(key)->GetTooltips();
        EXPECT_EQ(lines.join(u'\n'), QString::fromUtf16(c.lines)) << c.key;
    }
    // The SVG chart read as XML: the title of each box and circle.
    const QStringList charts = road.writeCharts(*tree, true);
    ASSERT_EQ(charts.size(), 1);
    QFile chart(charts.first());
    ASSERT_TRUE(chart.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&chart);
    QMap<QString, QString> titles;
    QString owner;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString id = xml.attributes().value(QStringLiteral("id")).toString();
        static const QRegularExpression drawn(QStringLiteral("^[PF][A-Za-z0-9]?-(\\w+)$"));
        const QRegularExpressionMatch m = drawn.match(id);
        if (m.hasMatch()) owner = m.captured(1);
        if (xml.name() == u"title" && !owner.isEmpty() && !titles.contains(owner))
            titles[owner] = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const auto& c : cases) EXPECT_EQ(titles.value(QString::fromLatin1(c.key)), QString::fromUtf16(c.shown)) << c.key;
    EXPECT_EQ(road.problems(), QStringList());
}

// Auto Layout of this large real tree once put 162 pairs of persons into one
// cell each (I796 and I212, I2932 and I895, ...): the designer then showed one
// box for both and the chart drew one over the other.
TEST(RoadLayoutTest, EveryPersonOfALargeRealTreeGetsACellOfItsOwn) {
    QTemporaryDir work;
    UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.path());
    std::shared_ptr<SVGTree> tree =
        road.loadTree(road.importGedcom(QStringLiteral(KV_TEST_DATA_DIR "/ged/5.5.1-sample-3.ged"), false));
    road.designAndLayout(tree);
    EXPECT_EQ(TreeShape::of(*tree).occupiedCells(), tree->GetPersons().count());
}

// Auto Layout on every GEDCOM file of the test data that loads, as the
// browser exports it: every position as the layout's rules give it.
TEST(RoadLayoutTest, RealFilesLaidOutByTheRules) {
    QStringList files;
    for (const char* folder : {"ged", "road"})
        for (const QFileInfo& file :
             QDir(QStringLiteral(KV_TEST_DATA_DIR "/") + QLatin1String(folder))
                 .entryInfoList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files))
            files << file.filePath();
    int laidOut = 0;
    for (const QString& file : files) {
        QTemporaryDir work;
        UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.path());
        QString treeFile;
        try {
            treeFile = road.importGedcom(file, false);
        } catch (const AppError&) {
        }
        if (treeFile.isEmpty()) continue;  // a file the library refuses
        std::shared_ptr<SVGTree> tree = road.loadTree(treeFile);
        EXPECT_EQ(LayoutRules::differenceFromLayout(*tree), "") << file.toStdString();
        ++laidOut;
    }
    EXPECT_GE(laidOut, 25);
}

// A note too long for a line of a tree file, as a GEDCOM file holds it, and
// the texts of the person's that the export must break inside a word or
// value: a tooltip or notes holding one longer than a line.
struct LongNote {
    const char* what;
    QByteArray note;
    bool notesBroken = false, tooltipBroken = false;
};

QByteArray repeated(const QByteArray& text, int times) { return text.repeated(times); }

QByteArray words(int bytes) {
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i) out += "word" + QByteArray::number(i) + ' ';
    return out.trimmed();
}

const LongNote kLongNotes[] = {
    {"a blank in the first tag, then a word longer than a line",
     "<a href=\"http://ok.example/a b\">w</a>" + repeated("x", 70000), true, true},
    {"a blank in the first tag, and one outside tags further on",
     "<a href=\"http://ok.example/a b\">w</a>" + repeated("x", 65500) + " " + repeated("y", 10000)},
    {"Chinese text inside one link", "<a href=\"x\">" + repeated("\xe4\xb8\xad", 22000) + "</a>", true, true},
    {"brief text that is one unfinished tag", "&lt;b " + words(113000)},
    {"a value longer than a line", "<a href=\"http://ok.example/" + repeated("p", 70000) + "\">link</a> end", true},
    {"a value longer than a line with blanks where it is full",
     "<a href=\"java" + repeated(" ", 70000) + "script:f()\">link</a> end", true},
    {"surrogate pairs where the line is full", repeated("\xf0\x9f\x98\x80", 17000), true, true},
    {"surrogate pairs between two blanks",
     repeated("\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80  ", 6000) + "end"},
    {"tags without attributes or blanks", repeated("<b>w</b><i>x</i>", 5000)},
    {"a tag's name that ends where the line is full", repeated("x", 65529) + "<br>" + repeated("y", 100)},
};

// A GEDCOM file of one person with the note, written on CONC lines of some
// 200 bytes that never end inside a character.
QByteArray gedcomWithNote(const QByteArray& note) {
    const bool ascii = std::all_of(note.cbegin(), note.cend(), [](char c) { return (c & 0x80) == 0; });
    QByteArray ged = QByteArray("0 HEAD\n1 CHAR ") + (ascii ? "ASCII" : "UTF-8") + "\n0 @I1@ INDI\n1 NAME Ann /Long/\n1 NOTE ";
    for (qsizetype at = 0; at < note.size();) {
        qsizetype end = std::min<qsizetype>(at + 200, note.size());
        while (end < note.size() && (note[end] & 0xC0) == 0x80) ++end;
        ged += (at ? "\n2 CONC " : "") + note.mid(at, end - at);
        at = end;
    }
    return ged + "\n0 TRLR\n";
}

class RoadLongNoteTest : public ::testing::TestWithParam<LongNote> {};

// A paragraph of notes, and the tooltip made of it, too long for a line of a
// tree file: the export ends, every line it writes fits a record, the tree
// loads, and its lines, joined as the chart joins them, read as the GEDCOM
// file's paragraph. Where a word or value longer than a line had to be
// broken, and only there, the text changed, and the export's warning names
// the record. The chart keeps every address of the notes.
TEST_P(RoadLongNoteTest, ExportedLinesReadAsTheParagraph) {
    const LongNote& param = GetParam();
    QTemporaryDir work;
    const QString gedFile = work.filePath(QStringLiteral("long.ged"));
    {
        QFile f(gedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gedcomWithNote(param.note));
    }

    // The paragraphs as the GEDCOM library gives them, and the lines the
    // export writes of them: the export ends within as many lines as they
    // have characters, however it breaks them.
    QString notes, tooltip;
    QStringList written;
    {
        OkBrowserHost host;
        LoadedGEDCOMClass holder;
        GEDBrowserSession session(host);
        session.open(holder);
        session.loadFile(gedFile);
        ASSERT_NE(session.document(), nullptr);
        const GEDIndiClass person(session.document()->GetXrefs().value(QStringLiteral("I1")));
        notes = person.GetFullNotes();
        tooltip = person.GetBriefNotes();
        ASSERT_EQ(notes, QString::fromUtf8(param.note));
        ASSERT_FALSE(notes.contains(u'\n') || tooltip.contains(u'\n'));
        const qsizetype bound = 8 + notes.size() + tooltip.size();
        struct TooManyLines {};
        try {
            writeGEDTreeLines(*session.document(), GEDTreeExportContext{}, [&](const QString& line) {
                if (written.size() > bound) throw TooManyLines{};
                written << line;
            });
        } catch (const TooManyLines&) {
            FAIL() << "the export went on past " << bound << " lines";
        }
        session.close();
    }
    for (const QString& line : written) EXPECT_TRUE(ReadTextFile::FitsInRecord(line)) << line.left(60).toStdString();

    UserRoad road(QStringLiteral(KV_SOURCE_DIR "/share"), work.filePath(QStringLiteral("road")));
    const QString treeFile = road.importGedcom(gedFile, false);
    ASSERT_FALSE(treeFile.isEmpty());
    std::shared_ptr<SVGTree> tree;
    ASSERT_NO_THROW(tree = road.loadTree(treeFile));
    const SVGBoxPtr person = tree->GetPersons().value(QStringLiteral("I1"));
    ASSERT_TRUE(person);

    const NoteLinesReading notesRead(notes, person->GetNotes(), NoteText::Html);
    EXPECT_EQ(notesRead.fault, QString());
    EXPECT_EQ(notesRead.changes > 0, param.notesBroken) << notesRead.changes;
    const NoteLinesReading tooltipRead(tooltip, person->GetTooltips(), NoteText::Plain);
    EXPECT_EQ(tooltipRead.fault, QString());
    EXPECT_EQ(tooltipRead.changes > 0, param.tooltipBroken) << tooltipRead.changes;

    QStringList broken;
    if (param.tooltipBroken) broken << QStringLiteral("the tooltip of person I1");
    if (param.notesBroken) broken << QStringLiteral("the notes of person I1");
    QStringList expected;
    if (!broken.isEmpty())
        expected << QStringLiteral("Notes and tooltips holding a word or value longer than a line of a tree definition "
                                   "file were broken inside it, which changes their text: ") +
                        broken.join(QStringLiteral(", "));
    EXPECT_EQ(road.gedcomWarnings(), expected);
    const QString joined = person->GetNotes().join(u'\n');
    EXPECT_EQ(withoutScriptAddresses(joined), joined);
    EXPECT_EQ(road.problems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Notes, RoadLongNoteTest, ::testing::ValuesIn(kLongNotes), [](const auto& info) {
    QString name = QString::fromUtf8(info.param.what);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
});

INSTANTIATE_TEST_SUITE_P(Files, RoadTest, ::testing::ValuesIn(kFiles), [](const auto& info) {
    QString name = QFileInfo(QString::fromUtf8(info.param.path)).completeBaseName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.toStdString();
});

}  // namespace
