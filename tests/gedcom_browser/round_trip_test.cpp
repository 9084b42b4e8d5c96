// A tree exported as a GEDCOM file, loaded in the GEDCOM browser and exported
// as a tree definition file again: the tree read back holds its notes and
// event texts as they were written, one level of references and no more, and
// another GEDCOM reader reads the words of the exported file.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BrowserTestSupport.h"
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
        const QString treeFile = dir.filePath(QStringLiteral("TreeBack.txt"));
        session.ExportTreeFile(treeFile);
        RecordingReporter reporter;
        tree.setReporter(&reporter);
        tree.LoadFile(std::make_shared<SVGDisplay>(), treeFile, false);
        tree.setReporter(nullptr);
        ASSERT_FALSE(tree.IsIncompletelyLoaded());
        EXPECT_EQ(host.warnings, QStringList());
    }
};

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
