// A tree exported as a GEDCOM file, loaded in the GEDCOM browser and exported
// as a tree definition file again: the tree read back holds its notes and
// event texts as they were written, one level of references and no more, and
// another GEDCOM reader reads the words of the exported file.
#include <algorithm>
#include <iostream>
#include <numeric>

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BrowserTestSupport.h"
#include "GEDDocClass.h"
#include "GEDEventClass.h"
#include "GEDFamClass.h"
#include "GEDIndiClass.h"
#include "GEDNoteMarkup.h"
#include "GEDTagClass.h"
#include "foundation/AppError.h"
#include "../support/NoteRoundTrip.h"
#include "../support/ShownNotes.h"
#include "tree_model/SVGBox.h"
#include "tree_model/SVGFamily.h"
#include "tree_model/SVGTree.h"
#include "../support/RecordingReporter.h"

namespace {

class RoundTripTest : public SessionTest {
protected:
    QTemporaryDir dir;

    // Loads the GEDCOM file in the browser, exports it as a tree file and
    // loads that into `tree`.
    void browseAndExport(const QString& gedcom, SVGTree& tree) {
        session.loadFile(gedcom);
        ASSERT_TRUE(session.document());
        exportLoaded(tree);
        EXPECT_EQ(host.warnings, QStringList());
    }

    // Exports the GEDCOM file the browser holds as a tree file and loads
    // that into `tree`.
    void exportLoaded(SVGTree& tree) {
        const QString treeFile = dir.filePath(QStringLiteral("TreeBack.txt"));
        session.ExportTreeFile(treeFile);
        RecordingReporter reporter;
        tree.setReporter(&reporter);
        tree.LoadFile(std::make_shared<SVGDisplay>(), treeFile, false);
        tree.setReporter(nullptr);
        ASSERT_FALSE(tree.IsIncompletelyLoaded());
    }

    // The tree exported as a GEDCOM file (under `name`), read back as
    // `back`; with `otherSource` the file's header names another program.
    void roundTrip(const SVGTree& tree, SVGTree& back, const QString& name, bool otherSource = false) {
        const QString gedcom = dir.filePath(name);
        tree.ExportToGEDCOM(gedcom);
        if (otherSource) {
            QByteArray bytes = fileBytes(gedcom);
            ASSERT_TRUE(bytes.contains("\r\n1 SOUR Kvora\r\n"));
            bytes.replace("\r\n1 SOUR Kvora\r\n", "\r\n1 SOUR OTHER\r\n");
            QFile file(gedcom);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        browseAndExport(gedcom, back);
    }
};

SVGBoxPtr personOf(const SVGTree& tree, const QString& key) { return tree.GetPersons().value(key); }

// What the Perl Gedcom module reads of each record of the file, by the
// record's identifier: "NOTE text", "TAG value", "TAG TYPE text" and
// "TAG NOTE text" in file order (see gedcom_texts.pl). Empty when perl or the
// module is missing.
QMap<QString, QStringList> textsReadByAnotherReader(const QString& file) {
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty() || QProcess::execute(perl, {"-MGedcom", "-e", "1"}) != 0) return {};
    QProcess run;
    run.start(perl, {QStringLiteral(KV_SOURCE_DIR "/tests/gedcom_browser/gedcom_texts.pl"), file});
    EXPECT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QMap<QString, QStringList> texts;
    for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype blank = line.indexOf(u' ');
        texts[line.left(blank)] << line.mid(blank + 1);
    }
    return texts;
}

}  // namespace

TEST_F(RoundTripTest, NotesAndEventTextsComeBackAsWritten) {
    struct Case {
        const char* what;
        QString key;          // a person's key; a family's when it begins with "f"
        QStringList notes;    // the tree's notes, as the tree read back holds them
        QStringList texts;    // what another reader reads of the record
        QString tooltip = {};  // how the tooltip of the person read back ends, when given
    };
    const QList<Case> cases = {
        {"an event's place",
         "death",
         {"<span data-start='{1999-07-16}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>Died on Friday July "
          "16, 1999 in Martha&apos;s Vineyard &amp; Co.</span>"},
         {"DEAT NOTE Died on Friday July 16, 1999 in Martha's Vineyard & Co."},
         "Died on Friday July 16, 1999 in Martha's Vineyard & Co."},
        {"an event's value, description and text",
         "voyage",
         {"<span data-start='{1870}' data-evtype='EVEN' data-event='Generic event' data-gtag='EVEN' "
          "data-gpayl=\"Sailed &quot;north&quot; &amp; back\" data-gtype=\"Voyage &lt;1&gt; &apos;a&apos;\">Sailed "
          "on the &lt;Mary&gt; &quot;Jane&quot; &amp; &apos;Ann&apos;.</span>"},
         {"EVEN Sailed \"north\" & back", "EVEN TYPE Voyage <1> 'a'",
          "EVEN NOTE Sailed on the <Mary> \"Jane\" & 'Ann'."}},
        {"a note of two lines and events of the person",
         "abbey",
         {"In l&apos;abbaye, c&apos;est &quot;Co&quot; &amp; &lt;x&gt;<br/>", "second &lt;line&gt;<br/>", "<br/>",
          "<span data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>Born in 1850 at "
          "l&apos;abbaye.</span><br/>",
          "<br/>",
          "<div data-start='{1900}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>Died in 1900. First &amp; "
          "line<br/>",
          "second &lt;line&gt;</div>"},
         {"BIRT NOTE Born in 1850 at l'abbaye.", "DEAT NOTE Died in 1900. First & line\\nsecond <line>",
          "NOTE In l'abbaye, c'est \"Co\" & <x>\\nsecond <line>"},
         "First & line\nsecond <line>"},
        {"mark-up in a note and in an event stays mark-up",
         "markup",
         {"<b>Bold</b> &amp; <a href=\"http://example.org/\">Martha&apos;s</a><br/>", "next line<br/>", "<br/>",
          "<div data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>Born at <b>home</b> "
          "&amp; co.</div>"},
         {"BIRT NOTE Born at <b>home</b> &amp; co.",
          "NOTE <b>Bold</b> &amp; <a href=\"http://example.org/\">Martha&apos;s</a>\\nnext line"}},
        // Words that are themselves references or an end tag keep their
        // references in the file: written as words, they would be read
        // back as HTML.
        {"words that hold references",
         "refs",
         {"<span data-start='{1880}' data-evtype='EVEN' data-event='Generic event' data-gtag='EVEN'>Wrote &amp;amp; "
          "and &lt;/b&gt; in 1880.</span>"},
         {"EVEN NOTE Wrote &amp;amp; and &lt;/b&gt; in 1880."}},
        {"a family's note and event",
         "fam",
         {"Banns &quot;read&quot; twice<br/>", "<br/>",
          "<span data-start='{1875}' data-evtype='Marriage' data-event='Married' data-gtag='MARR'>Married in 1875 "
          "at St. Mary&apos;s &amp; St. John&apos;s.</span>"},
         {"MARR NOTE Married in 1875 at St. Mary's & St. John's.", "NOTE Banns \"read\" twice"}},
    };

    SVGTree tree;
    int column = 0;
    for (const Case& c : cases) {
        if (c.key.startsWith(u'f')) {
            tree.NewPerson(c.key + u'1', "Hal Fam", "", ++column, 1, "m", false, "", true);
            tree.NewPerson(c.key + u'2', "Ida Fam", "", ++column, 1, "f", false, "", true);
            tree.NewFamily(c.key, c.key + u'1', c.key + u'2')->SetNotes(c.notes);
        } else {
            tree.NewPerson(c.key, "Ann Lee", "", ++column, 1, "f", false, "", true)->SetNotes(c.notes);
        }
    }
    const QString gedcom = dir.filePath(QStringLiteral("tree.ged"));
    tree.ExportToGEDCOM(gedcom);
    const QMap<QString, QStringList> texts = textsReadByAnotherReader(gedcom);

    SVGTree back;
    browseAndExport(gedcom, back);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!texts.isEmpty()) EXPECT_EQ(texts.value(c.key), c.texts);
        if (c.key.startsWith(u'f')) {
            const SVGFamilyPtr family = back.GetFamilies().value(c.key);
            ASSERT_TRUE(family);
            EXPECT_EQ(family->GetNotes(), c.notes);
        } else {
            const SVGBoxPtr person = back.GetPersons().value(c.key);
            ASSERT_TRUE(person);
            EXPECT_EQ(person->GetNotes(), c.notes);
            const QString tooltip = person->GetTooltips().join(u'\n');
            if (!c.tooltip.isEmpty()) EXPECT_TRUE(tooltip.endsWith(c.tooltip)) << tooltip.toStdString();
        }
    }
    if (texts.isEmpty()) GTEST_SKIP() << "perl with the Gedcom module is not installed";
}

// A file of an earlier version of the export holds the tree's HTML in its
// NOTEs: the tree read back holds it as the tree had it.
TEST_F(RoundTripTest, AFileOfAnEarlierExportComesBackAsItsTreeWasWritten) {
    SVGTree back;
    browseAndExport(browserFixture(QStringLiteral("earlier_export.ged")), back);
    const SVGBoxPtr person = back.GetPersons().value(QStringLiteral("p"));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->GetNotes(),
              (QStringList{
                  "A note: Martha&apos;s &amp; &quot;Co&quot; &lt;x&gt; it's<br/>",
                  "<br/>",
                  "<b>Bold</b> and <a href=\"http://example.org/\">link</a><br/>",
                  "second line &amp; more<br/>",
                  "<br/>",
                  "<div data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>Born in 1850 at "
                  "<b>home</b> &amp; co.</div><br/>",
                  "<br/>",
                  "<span data-start='{1870}' data-evtype='OCCU' data-event='Occupation' data-gtag='OCCU' "
                  "data-gpayl=\"Smith &amp; son\">Occupation in 1870 in Martha&apos;s.</span><br/>",
                  "<br/>",
                  "<span data-start='{1880}' data-evtype='Census' data-event='Census event' data-gtag='CENS'>Counted "
                  "&lt;b&gt;once &amp;amp; more</span><br/>",
                  "<br/>",
                  "<span data-start='{1999-07-16}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>Died on "
                  "Friday July 16, 1999 in Martha&apos;s Vineyard &amp; Co &quot;x&quot; &lt;y&gt;.</span>",
              }));
    EXPECT_TRUE(person->GetTooltips().join(u'\n').endsWith(
        QStringLiteral("Died on Friday July 16, 1999 in Martha's Vineyard & Co \"x\" <y>.")))
        << person->GetTooltips().join(u'\n').toStdString();
}

namespace {

// What the first GEDCOM file says of a record's events, by the tag of each:
// how many are dated and how many undated.
struct EventCounts {
    QMap<QString, int> dated, undated;
    int allUndated = 0;
    int datedEvents() const { return std::accumulate(dated.begin(), dated.end(), 0); }
};

EventCounts eventCounts(const GEDObject& record) {
    EventCounts counts;
    for (const GEDObject& line : record.GetData()) {
        if (line.kind() != GEDKind::Event) continue;
        const GEDEventClass event(line);
        const QString tag = GEDTagClass::instance().GetTagname(event.GetType());
        if (event.GetDate().isEmpty()) {
            ++counts.undated[tag];
            ++counts.allUndated;
        } else {
            ++counts.dated[tag];
        }
    }
    return counts;
}

// A record's notes as a browser shows them, cut into the paragraphs the
// GEDCOM browser puts between a record's notes and events (a blank line).
QList<QStringList> shownParagraphs(const QStringList& shown) {
    QList<QStringList> paragraphs{{}};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == u"<br>" && i + 1 < shown.size() && shown[i + 1] == u"<br>") {
            paragraphs.append(QStringList());
            while (i + 1 < shown.size() && shown[i + 1] == u"<br>") ++i;
            continue;
        }
        paragraphs.last() << shown[i];
    }
    std::sort(paragraphs.begin(), paragraphs.end());
    return paragraphs;
}

int eventElements(const QStringList& shown) {
    int n = 0;
    for (const QString& piece : shown)
        if ((piece.startsWith(u"<span ") || piece.startsWith(u"<div ")) && piece.contains(u" data-start=[")) ++n;
    return n;
}

}  // namespace

// Every GEDCOM file of the test data that loads, imported as the GEDCOM
// browser imports it and exported as a tree (tree 1), written back to GEDCOM
// by the tree's own export and imported and exported again (tree 2): person
// by person and family by family, tree 2 reads as tree 1 (captions, notes as
// a browser shows them, tooltips), but where the round trip changes what it
// is made to change, each counted:
// - a family whose two parents are not a man and a woman has them swapped
//   (the export writes the second as the husband);
// - an undated event is written as a note: its text stands among the notes
//   (the same paragraphs, in another order), and the caption and tooltip no
//   longer take it for a birth, death or marriage (an undated death's "?"),
//   while a tooltip made of the notes now says it after them;
// - of several births or deaths, the caption and tooltip show the last read;
// - "(Unknown Person)" comes back as "(Unnamed)";
// - a note's own event element (a span or div with data-start) is an event.
TEST_F(RoundTripTest, EveryRealFileReadsAsBeforeButWhereTheRoundTripChangesItOnPurpose) {
    QStringList files;
    QDirIterator found(QStringLiteral(KV_TEST_DATA_DIR), {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) files << found.next();
    files.sort();

    QMap<QString, int> kept;  // differences the round trip makes on purpose, by kind
    QStringList unexplained;
    int loaded = 0, exported = 0;
    for (const QString& file : files) {
        try {
            session.loadFile(file);
        } catch (const AppError&) {
            continue;  // a file the library refuses
        }
        const std::shared_ptr<GEDDocClass> doc = session.document();
        if (!doc) continue;
        ++loaded;
        const QString name = QFileInfo(file).fileName();
        QMap<QString, EventCounts> events;
        for (const GEDIndiClass& person : doc->GetAllPersons())
            events[u'P' + session.keyMap().key(person.GetXref())] = eventCounts(person);
        for (const GEDFamClass& family : doc->GetAllFamilies())
            events[u'F' + session.keyMap().key(family.GetXref())] = eventCounts(family);

        SVGTree first, second;
        try {
            exportLoaded(first);
        } catch (const AppError&) {
            continue;  // a record too long for a tree file's line: no tree to begin with
        }
        ++exported;
        const QString gedcom = dir.filePath(QStringLiteral("again.ged"));
        first.ExportToGEDCOM(gedcom);
        session.loadFile(gedcom);
        ASSERT_TRUE(session.document()) << name.toStdString();
        exportLoaded(second);

        const auto differs = [&](const QString& record, const QString& what, const QString& before,
                                 const QString& after) {
            unexplained << name + u' ' + record + u' ' + what + QStringLiteral(":\n    ") + before +
                               QStringLiteral("\n    ") + after;
        };
        // Notes and tooltip of one record; `dates` are the tags whose event
        // the caption and tooltip take.
        const auto compare = [&](const QString& record, const QStringList& notes1, const QStringList& notes2,
                                 const QStringList& tips1, const QStringList& tips2, const QStringList& dates) {
            const EventCounts counts = events.value(record);
            const QStringList shown1 = ShownNotes::of(notes1.join(u'\n')), shown2 = ShownNotes::of(notes2.join(u'\n'));
            bool undatedTaken = false, severalTaken = false;
            for (const QString& tag : dates) {
                undatedTaken = undatedTaken || counts.undated.value(tag) > 0;
                severalTaken = severalTaken || counts.dated.value(tag) + counts.undated.value(tag) > 1;
            }
            if (shown1 != shown2) {
                if (eventElements(shown1) > counts.datedEvents())
                    ++kept[QStringLiteral("a note's own event element is an event")];
                else if (counts.allUndated > 0 && shownParagraphs(shown1) == shownParagraphs(shown2))
                    ++kept[QStringLiteral("an undated event is written as a note")];
                else
                    differs(record, QStringLiteral("notes"), shown1.join(u' '), shown2.join(u' '));
            }
            const QString tip1 = ShownNotes::tooltip(tips1), tip2 = ShownNotes::tooltip(tips2);
            if (tip1 != tip2) {
                // A record without the events its tooltip is made of has the
                // tooltip of its notes, which now hold its undated events too.
                if (undatedTaken || (counts.allUndated > 0 && tip2.startsWith(tip1)))
                    ++kept[QStringLiteral("an undated event is written as a note (tooltip)")];
                else if (severalTaken)
                    ++kept[QStringLiteral("the last birth or death read is shown (tooltip)")];
                else if (eventElements(shown1) > counts.datedEvents())
                    ++kept[QStringLiteral("a note's own event element is an event (tooltip)")];
                else
                    differs(record, QStringLiteral("tooltip"), tip1, tip2);
            }
        };

        for (const auto& [key, person] : first.GetPersons()) {
            const QString record = u'P' + key;
            const SVGBoxPtr back = second.GetPersons().value(key);
            if (!back) {
                differs(record, QStringLiteral("person"), key, QString());
                continue;
            }
            const EventCounts counts = events.value(record);
            for (const auto& [caption1, caption2] :
                 {std::pair{person->GetText(), back->GetText()}, std::pair{person->GetShortText(), back->GetShortText()}}) {
                if (caption1 == caption2) continue;
                if (QString(caption1).replace(QStringLiteral("(Unknown Person)"), QStringLiteral("(Unnamed)")) == caption2)
                    ++kept[QStringLiteral("\"(Unknown Person)\" comes back as \"(Unnamed)\"")];
                else if (counts.undated.value(QStringLiteral("BIRT")) + counts.undated.value(QStringLiteral("DEAT")) > 0)
                    ++kept[QStringLiteral("an undated event is written as a note (caption)")];
                else if (counts.dated.value(QStringLiteral("BIRT")) > 1 || counts.dated.value(QStringLiteral("DEAT")) > 1)
                    ++kept[QStringLiteral("the last birth or death read is shown (caption)")];
                else
                    differs(record, QStringLiteral("caption"), caption1, caption2);
            }
            compare(record, person->GetNotes(), back->GetNotes(), person->GetTooltips(), back->GetTooltips(),
                    {QStringLiteral("BIRT"), QStringLiteral("DEAT")});
        }
        if (second.GetPersons().count() != first.GetPersons().count())
            differs(QStringLiteral("persons"), QStringLiteral("count"), QString::number(first.GetPersons().count()),
                    QString::number(second.GetPersons().count()));

        for (const auto& [key, family] : first.GetFamilies()) {
            const QString record = u'F' + key;
            const SVGFamilyPtr back = second.GetFamilies().value(key);
            if (!back) {
                differs(record, QStringLiteral("family"), key, QString());
                continue;
            }
            const auto keyOf = [](const SVGBoxPtr& p) { return p ? p->GetKey() : QString(); };
            const QString parents1 = keyOf(family->GetFirstPar()) + u'+' + keyOf(family->GetSecPar());
            const QString parents2 = keyOf(back->GetFirstPar()) + u'+' + keyOf(back->GetSecPar());
            if (parents1 != parents2) {
                const bool manAndWoman = family->GetFirstPar() && family->GetSecPar() &&
                                         QSet<QString>{family->GetFirstPar()->GetSex(), family->GetSecPar()->GetSex()} ==
                                             QSet<QString>{QStringLiteral("m"), QStringLiteral("f")};
                if (!manAndWoman && keyOf(family->GetFirstPar()) == keyOf(back->GetSecPar()) &&
                    keyOf(family->GetSecPar()) == keyOf(back->GetFirstPar()))
                    ++kept[QStringLiteral("two parents not a man and a woman swap")];
                else
                    differs(record, QStringLiteral("parents"), parents1, parents2);
            }
            QStringList children1, children2;
            for (const SVGBoxPtr& child : family->GetChildren()) children1 << child->GetKey();
            for (const SVGBoxPtr& child : back->GetChildren()) children2 << child->GetKey();
            if (children1 != children2)
                differs(record, QStringLiteral("children"), children1.join(u','), children2.join(u','));
            compare(record, family->GetNotes(), back->GetNotes(), family->GetTooltips(), back->GetTooltips(),
                    {QStringLiteral("MARR")});
        }
        if (second.GetFamilies().count() != first.GetFamilies().count())
            differs(QStringLiteral("families"), QStringLiteral("count"), QString::number(first.GetFamilies().count()),
                    QString::number(second.GetFamilies().count()));
    }

    std::cout << loaded << " of " << files.size() << " files loaded, " << exported
              << " exported as a tree; differences the round trip makes on purpose:\n";
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        std::cout << "  " << it.key().toStdString() << ": " << it.value() << "\n";
        RecordProperty(it.key().toStdString(), it.value());
    }
    EXPECT_GT(exported, 0);
    EXPECT_EQ(unexplained.size(), 0) << unexplained.mid(0, 30).join(u'\n').toStdString();
}

// The note through the GEDCOM round trip as a person's and a family's notes,
// as their dated birth's and marriage's text, and inside and around event
// elements, in a file read as this program's and as another program's (see
// NoteRoundTrip).
static void expectRoundTrips(const char* what, const QString& note) {
    ASSERT_FALSE(NoteRoundTrip::holdsEventElement(note)) << what;
    QTemporaryDir dir;
    for (const auto mode : {NoteRoundTrip::Mode::Note, NoteRoundTrip::Mode::Event, NoteRoundTrip::Mode::Events})
        for (const bool ownFile : {true, false})
            EXPECT_EQ(NoteRoundTrip(dir.path(), mode, ownFile).fault(note), QString())
                << what
                << (mode == NoteRoundTrip::Mode::Note    ? ", note"
                    : mode == NoteRoundTrip::Mode::Event ? ", event"
                                                         : ", inside and around events")
                << (ownFile ? ", own file" : ", another program's file");
}

// Notes of a tree through the GEDCOM round trip, three times, as a person's and a
// family's notes and as the text of their dated birth and marriage, in a
// file read as this program's and as another program's: what the tree read
// back shows is what the first tree showed (see NoteRoundTrip), for notes
// that went wrong before.
TEST(NoteRoundTripCases, NotesReadBackAsTheTreeShowedThem) {
    struct Case {
        const char* what;
        QString note;  // as the tree holds it: as the editors or the note sanitizer write it
    };
    bool unsafe = false;
    const QList<Case> cases = {
        {"the image dialog's picture", "Photo <img src='x.jpg' alt='x' width='300'/>"},
        {"a picture as the sanitizer writes it", "Photo <img src=\"x.jpg\" alt=\"x\" width=\"300\">"},
        {"a picture with references in its values",
         "<img src=\"Caf&eacute;.png\" alt=\"a 'b' &amp; c\" width='300'/> and <b>more</b>"},
        {"subscript, superscript and strike-through alone", "H<sub>2</sub>O, x<sup>2</sup> and <s>not</s>"},
        {"a heading alone", "<h1>Title</h1>"},
        {"a line break written with a blank", "first<br />second"},
        {"named references without mark-up", "Caf&eacute; &nbsp;&copy; 1850 &hellip;"},
        {"numeric references of controls and of a dash", "a&#150;b&#9;c"},
        {"a legacy reference without its semicolon", "&copy 1850"},
        {"a link open across a blank line", "<a href=\"http://x.org/\"><b>first</b><br/>\n<br/>\nsecond</a>"},
        {"italics open across a blank line", "<i>one<br/>\n<br/>\ntwo</i> three"},
        {"a paragraph open across a blank line", "<p align='center'>one<br/>\n<br/>\ntwo</p>"},
        {"a note between two @", "@I1@"},
        {"a note of two @", "@@"},
        {"a long note of @", QString(300, u'@')},
        {"a control reference ended by a NUL",
         safeNoteMarkup(QStringLiteral("x&#13") + QChar(0) + QStringLiteral("&amp;"), unsafe)},
        {"a carriage return in the text", safeNoteMarkup(QStringLiteral("ena\r<b>x</b> &lt;b&gt;"), unsafe)},
        {"two empty lines in a row", "a<br/>\n<br/>\n<br/>\nb"},
        {"empty lines at the start", "<br/>\n<br/>\n<br/>\n<br/>\n&gt;<div>x</div>"},
        {"a line of blanks between line breaks", "Z&gt;   <br>\n<br>\n      <br>\n<br>\n   &copy; aa"},
        {"a line of a blank and a line break among empty lines", "a<br>\n <br>\n<br>\nb"},
        {"empty lines at the start, one of them a blank", "<br>\n<br>\n<br>\n <br>\n<br>\n<br>\n<br>\nx"},
        {"a no-break space alone", "&nbsp;"},
        {"words of no-break spaces alone", "\u00a0\u00a0 \u00a0<br>\n\u00a0"},

        {"a line feed where a browser shows a blank", "ab\ncd &amp; <b>e\nf</b>"},
        {"a line break written \"<br>\" before a line feed", "&apos; &notin;<br>\na"},

        // Mark-up a browser reads that ended the search for events: the
        // event's end tag and the events and notes after it were taken for
        // its text.
        {"a comment holding an end tag", "one <!-- a </span></div> b --> <b>two</b>"},
        {"attributes without quotes", "<a href=http://x.org/a.html target=_blank>link</a> <p align=center>x</p>"},
        {"attributes without a value", "<img src=x.jpg alt width=300> <a href>here</a>"},
        // End tags a browser reads, with white space or attributes before
        // their ">": the only mark-up of the note, they made it text.
        {"an end tag with a blank before its \">\"", "<a href=\"http://x.org/\">link</a >"},
        {"an end tag with a line feed or a tab before its \">\"", "<b>bold</b\n> and <i>it</i\t>"},
        {"an end tag with a carriage return, attributes or \"/\" before its \">\"",
         "<u>x</u\r> <s>y</s class=\"q\"> H<sub>2</sub/>O"},
        {"a line break with a line feed in it", "one<br\n>two"},
        // Found by fuzz_note_gedcom: a paragraph of a comment alone, which
        // shows nothing, lost the empty lines it stood among.
        // Found by fuzz_note_gedcom: the empty lines a note ends in show
        // nothing where it ends the tree's notes, and none come back before
        // the events where the notes read back hold it first.
        {"empty lines and a tab at the end", "<b>x</b><br/>\n<br/>\n\t<br/>\n<br/>\n"},
        // Found by fuzz_note_gedcom: so did one of a reference to a carriage
        // return, which shows as a blank.
        {"a reference to a carriage return alone between blank lines", "a<br/>\n<br/>\n&#13<br/>\n<br/>\n<i>b</i>"},
        {"a comment alone between blank lines",
         "<a href='@x@'>;</a a=b />&nbsp;<br/>\n<br/>\n<!--a\n\nb-->\t<br/>\n<br/>\n<img src='mailto:a@b.org' alt "
         "width='300' />"},
    };
    for (const Case& c : cases) expectRoundTrips(c.what, c.note);
}

// What stays different: a dated event's element is a span or a div as the
// event editor chose it from the text it was given (a div for text with any
// "<"), but a GEDCOM file holds the event's words only, and the GEDCOM
// browser chooses from those (a div for text with mark-up or line feeds). An
// event whose text holds a "<" that begins no mark-up is held by a div
// before and comes back in a span. Alone among the notes, where the export
// puts every event, the two show alike; the notes outside events read back as
// they were.
TEST(NoteRoundTripCases, AnEventsDivAroundTextWithoutMarkupComesBackASpan) {
    const QList<std::pair<const char*, QString>> cases = {
        {"references to controls and a \"<\" that begins no tag", "&#&#3<5 x&#1;y"},
        {"a \"<\" that begins no tag", "3 < 4"},
        // Found by fuzz_note_gedcom: the text's "<" are line breaks at its
        // end alone, which the export does not write.
        {"empty lines after a \"<\" spelled by reference", "a\"\u4e2d\"aa   &lt; <br>\n<br>\n<br>\n<br>\n<br>\n<br>\n"},
    };
    QTemporaryDir dir;
    for (const auto& [what, note] : cases) {
        for (const bool ownFile : {true, false}) {
            EXPECT_EQ(NoteRoundTrip(dir.path(), NoteRoundTrip::Mode::Note, ownFile).fault(note), QString()) << what;
            const QString fault = NoteRoundTrip(dir.path(), NoteRoundTrip::Mode::Event, ownFile).fault(note);
            // The fault, if any, is the element's kind alone: what was
            // expected and what was found read the same with each div a span.
            const auto asSpans = [](QString notes) {
                return notes.replace(QStringLiteral("<div data-"), QStringLiteral("<span data-"))
                    .replace(QStringLiteral("</div>"), QStringLiteral("</span>"));
            };
            const QString expectedMark = QStringLiteral("\nexpected:\n"), foundMark = QStringLiteral("\nfound:\n");
            const qsizetype expected = fault.indexOf(expectedMark), found = fault.indexOf(foundMark);
            EXPECT_TRUE(fault.isEmpty() ||
                        (expected >= 0 && found > expected &&
                         asSpans(fault.mid(expected + expectedMark.size(), found - expected - expectedMark.size())) ==
                             asSpans(fault.mid(found + foundMark.size()))))
                << what << ": " << fault.toStdString();
            // So it is inside and around events, the kind set aside, all
            // three round trips through.
            NoteRoundTrip aroundEvents(dir.path(), NoteRoundTrip::Mode::Events, ownFile);
            aroundEvents.setEventKindAside();
            EXPECT_EQ(aroundEvents.fault(note), QString()) << what;
        }
    }
}

// What stays different: the round trip puts a record's notes before its
// events, a blank line between them. A line break the notes end in, written
// as a tag that no line feed follows, showed nothing where it ended the
// notes, after the events; read back, it stands before the events and shows
// as one more empty line. Found by fuzz_note_gedcom, which passes over such
// notes inside and around events.
TEST(NoteRoundTripCases, ALineBreakTheNotesEndInShowsBeforeTheEventsReadBack) {
    const QString note = QStringLiteral("<b>x</b><br />");
    ASSERT_TRUE(NoteRoundTrip::endsInLineBreakTag(note));
    ASSERT_FALSE(NoteRoundTrip::endsInLineBreakTag(QStringLiteral("<b>x</b><br />\n")));
    QTemporaryDir dir;
    for (const bool ownFile : {true, false}) {
        const QString fault = NoteRoundTrip(dir.path(), NoteRoundTrip::Mode::Events, ownFile).fault(note);
        const QString expectedMark = QStringLiteral("\nexpected:\n"), foundMark = QStringLiteral("\nfound:\n");
        const qsizetype expectedAt = fault.indexOf(expectedMark), foundAt = fault.indexOf(foundMark);
        ASSERT_TRUE(expectedAt >= 0 && foundAt > expectedAt) << fault.toStdString();
        // What was found is what was expected with one line break more, right
        // before the birth.
        QStringList expected =
            fault.mid(expectedAt + expectedMark.size(), foundAt - expectedAt - expectedMark.size()).split(u'\n');
        const QStringList found = fault.mid(foundAt + foundMark.size()).split(u'\n');
        const qsizetype birth = expected.indexOf(QRegularExpression(QStringLiteral("  <div data-event=\\[Born\\].*")));
        ASSERT_GE(birth, 0) << fault.toStdString();
        expected.insert(birth, QStringLiteral("  <br>"));
        EXPECT_EQ(found, expected) << (ownFile ? "own file" : "another program's file");
    }
}

// Notes as a tree holds them (from the notes editor and its picture, link
// and event dialogs, or kept by the note sanitizer) come back from the
// program's GEDCOM export and the GEDCOM browser as a browser showed them:
// the same words, elements, addresses and line breaks, in a note and in a
// dated event's element, and a tooltip that says an event's text once. A
// second round trip changes nothing; a note outside events reads the same
// when the file's header names another program.
TEST_F(RoundTripTest, MarkupReferencesAndAtSignsComeBackAsShown) {
    const QString birth = QStringLiteral("<span data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>");
    const QString birthDiv = QStringLiteral("<div data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>");
    const QString ats(300, u'@');
    struct Case {
        const char* what;
        QStringList notes;    // the tree's notes
        QStringList back;     // the notes read back, where they are written otherwise
        QString tooltip = {};  // the tooltip read back, where the notes hold a birth
    };
    const QList<Case> cases = {
        {"a picture from the image dialog",
         {"Photo <img src=\"x.jpg\" alt=\"x\" width=\"300\"/>"},
         {"Photo <img src=\"x.jpg\" alt=\"x\" width=\"300\">"}},
        {"subscript, superscript, struck text and headings",
         {"<h1>Smith</h1><h2>of York</h2>H<sub>2</sub>O x<sup>2</sup> <s>gone</s>"}},
        {"a line break written with a blank", {"one<br />", "two"}, {"one<br/>", "two"}},
        {"a line break as the note sanitizer writes it", {"one<br>", "two"}, {"one<br/>", "two"}},
        {"two empty lines in a row", {"a<br/>", "<br/>", "<br/>", "b"}},
        {"a line of blanks between line breaks", {"Z<br/>", "<br/>", "   <br/>", "<br/>", "c"},
         {"Z<br/>", "<br/>", "<br/>", "<br/>", "c"}},
        {"a carriage return in the text", {"ena\r<b>x</b>"}, {"ena <b>x</b>"}},
        {"a line feed that a browser shows as a blank", {"one", "two"}, {"one two"}},
        {"references a browser reads, with and without their \";\"",
         {"Caf&eacute; &copy 1850 &#150; A&nbsp;B &amp; C"},
         {"Caf\u00e9 \u00a9 1850 \u2013 A\u00a0B &amp; C"}},
        {"controls spelled by reference", {"Tab&#9;here x&#13;&amp; y&#10;z"}, {"Tab\there x &amp; y z"}},
        {"a control that no word stands for", {"a&#1;b &#12;c&#10;d"}},
        {"a link across a blank line",
         {"<a href=\"http://x.org/\"><b>first</b><br/>", "<br/>", "second</a>"}},
        {"italic and a paragraph across a blank line",
         {"<i>one<br/>", "<br/>", "two</i> <p>three<br/>", "<br/>", "four</p>"}},
        {"notes that begin and end with \"@\"", {"@I1@<br/>", "<br/>", "@@<br/>", "<br/>", ats}},
        {"references in a birth", {birth + "Caf&eacute; au lait</span>"}, {birth + "Caf\u00e9 au lait</span>"},
         "Caf\u00e9 au lait"},
        {"a picture in a birth", {birthDiv + "Born <img src=\"b.jpg\" alt=\"b\"/></div>"},
         {birthDiv + "Born <img src=\"b.jpg\" alt=\"b\"></div>"}, "Born"},
        {"bold across a blank line in a birth", {birthDiv + "<b>one<br/>", "<br/>", "two</b></div>"}, {},
         "one\n\ntwo"},
        {"a birth that begins and ends with \"@\"", {birth + "@x@</span>"}, {}, "@x@"},
    };
    SVGTree tree;
    for (qsizetype i = 0; i < cases.size(); ++i)
        tree.NewPerson(QStringLiteral("p%1").arg(i), "Ann Lee", "", int(i) + 1, 1, "f", false, "", true)
            ->SetNotes(cases[i].notes);
    SVGTree back, again, other;
    roundTrip(tree, back, QStringLiteral("first.ged"));
    roundTrip(back, again, QStringLiteral("second.ged"));
    roundTrip(tree, other, QStringLiteral("other.ged"), true);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString key = QStringLiteral("p%1").arg(i);
        const SVGBoxPtr person = personOf(back, key);
        ASSERT_TRUE(person);
        const QStringList expected = c.back.isEmpty() ? c.notes : c.back;
        EXPECT_EQ(person->GetNotes(), expected);
        if (!c.tooltip.isEmpty()) EXPECT_EQ(person->GetTooltips().join(u'\n'), c.tooltip);
        ASSERT_TRUE(personOf(again, key));
        EXPECT_EQ(personOf(again, key)->GetNotes(), expected);
        EXPECT_EQ(personOf(again, key)->GetTooltips(), person->GetTooltips());
        ASSERT_TRUE(personOf(other, key));
        if (c.tooltip.isEmpty()) EXPECT_EQ(personOf(other, key)->GetNotes(), expected);
    }
}

// End tags written with white space before their ">" are end tags to a
// browser, and to the notes read from a GEDCOM file: in another program's
// file (a NOTE continued on a CONT line right after a tag's name, a blank, a
// tab, "/" or attributes before the ">") and in a file this program wrote of
// a tree whose long paragraph without blanks the tree file's own line cut
// broke right after an end tag's name. The notes show their mark-up, from the
// first file and after the round trip, not the mark-up as text.
TEST_F(RoundTripTest, EndTagsWithWhiteSpaceBeforeTheirEndAreMarkUp) {
    struct Case {
        const char* what;
        QByteArray note;  // the NOTE lines' values, CONT lines after the first
        QString notes;    // the notes of the tree read
    };
    const QList<Case> cases = {
        {"a link's end tag continued on a CONT line", "<a href=\"http://x.org/\">link</a\n2 CONT > here",
         "<a href=\"http://x.org/\">link</a> here"},
        {"a blank, a tab, \"/\" and attributes before the end", "<b>bold</b >, <i>it</i\t>, <u>u</u/>, <s>s</s x=\"y\">",
         "<b>bold</b>, <i>it</i>, <u>u</u>, <s>s</s>"},
        {"an end tag of a line break", "one</br>two", "one<br>two"},
    };
    QByteArray ged = "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n";
    for (qsizetype i = 0; i < cases.size(); ++i)
        ged += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Ann /Lee/\n1 NOTE " + cases[i].note + "\n";
    // The paragraph the tree file's line cut breaks after "</a": no blank
    // stands in it, which the cut would take first (the tooltip has blanks
    // where the references stand).
    const QByteArray words = (QByteArray(45, 'x') + "&#32;").repeated(1300);
    const QByteArray link = "<b>bold</b>";
    ged += "0 @L@ INDI\n1 NAME Long /Lee/\n1 NOTE " + words + "\n2 CONC " + link + QByteArray(2000, 'y') + "\n0 TRLR\n";
    const QString gedcom = dir.filePath(QStringLiteral("other.ged"));
    QFile file(gedcom);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ged);
    file.close();

    SVGTree first, back;
    browseAndExport(gedcom, first);
    roundTrip(first, back, QStringLiteral("back.ged"));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QString key = QStringLiteral("I%1").arg(i);
        ASSERT_TRUE(personOf(first, key) && personOf(back, key));
        EXPECT_EQ(personOf(first, key)->GetNotes(), QStringList{cases[i].notes});
        EXPECT_EQ(personOf(back, key)->GetNotes(), QStringList{cases[i].notes});
    }
    ASSERT_TRUE(personOf(first, "L") && personOf(back, "L"));
    const QStringList lines = personOf(first, "L")->GetNotes();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(">bold</b"))) << lines[0].right(40).toStdString();
    const QString expected = QString::fromUtf8(words + link) + QString(2000, u'y');
    EXPECT_EQ(ShownNotes::of(lines.join(u'\n')), ShownNotes::of(expected));
    EXPECT_EQ(ShownNotes::of(personOf(back, "L")->GetNotes().join(u'\n')), ShownNotes::of(expected));
}

// Notes and tooltips of another program's file, read by the GEDCOM browser
// into a tree, come back the same from the program's export: each dated
// event's text and tooltip once, a control a note spells by reference before
// a NUL still a reference.
TEST_F(RoundTripTest, AnotherProgramsFileComesBackAsItsTreeRead) {
    const QString gedcom = dir.filePath(QStringLiteral("other.ged"));
    QFile file(gedcom);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n"
                          "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 NOTE x&#13^&amp; y&#10^z\n"
                          "1 BIRT\n2 DATE 29 MAY 1758\n2 PLAC Grenoble\n2 NOTE Named for her aunt.\n"
                          "1 DEAT\n2 DATE 1800\n2 PLAC York & Leeds\n"
                          "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1750\n1 FAMS @F1@\n"
                          "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE JUL 1765\n2 PLAC St Mary's\n"
                          "0 @F2@ FAM\n1 NOTE x&#13^&amp; y&#10^z\n0 TRLR\n")
                   .replace('^', QByteArray(1, '\0')));
    file.close();
    SVGTree first, back;
    browseAndExport(gedcom, first);
    roundTrip(first, back, QStringLiteral("back.ged"));
    // The note read first keeps the controls' references; written as the
    // words a browser shows, it comes back with blanks in their place.
    const QStringList controls = {"x&#13;&amp; y&#10;z<br/>", "<br/>"};
    ASSERT_TRUE(personOf(first, "I1") && personOf(back, "I1"));
    EXPECT_EQ(personOf(first, "I1")->GetNotes().mid(0, 2), controls);
    EXPECT_EQ(personOf(back, "I1")->GetNotes().mid(0, 2), (QStringList{"x &amp; y z<br/>", "<br/>"}));
    EXPECT_EQ(personOf(back, "I1")->GetNotes().mid(2), personOf(first, "I1")->GetNotes().mid(2));
    ASSERT_TRUE(personOf(first, "I2") && personOf(back, "I2"));
    EXPECT_EQ(personOf(back, "I2")->GetNotes(), personOf(first, "I2")->GetNotes());
    for (const char* key : {"I1", "I2"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(personOf(back, key)->GetTooltips(), personOf(first, key)->GetTooltips());
        EXPECT_FALSE(personOf(back, key)->GetNotes().join(u'\n').contains(u'\r'));
    }
    for (const char* key : {"F1", "F2"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(first.GetFamilies().value(key) && back.GetFamilies().value(key));
        EXPECT_EQ(back.GetFamilies().value(key)->GetTooltips(), first.GetFamilies().value(key)->GetTooltips());
    }
    EXPECT_EQ(first.GetFamilies().value("F2")->GetNotes(), QStringList{"x&#13;&amp; y&#10;z"});
    EXPECT_EQ(back.GetFamilies().value("F2")->GetTooltips(), QStringList{"x & y z"});
    EXPECT_EQ(back.GetFamilies().value("F1")->GetNotes(), first.GetFamilies().value("F1")->GetNotes());
    EXPECT_EQ(back.GetFamilies().value("F1")->GetTooltips(), QStringList{"Married in July, 1765 in St Mary's."});
}
