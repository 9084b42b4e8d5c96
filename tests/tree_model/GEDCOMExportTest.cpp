/*
 * Tests that a tree is written to a GEDCOM file and read back intact. The helpers at the top do
 * four jobs: turn an exported file into its lines after checking its byte-order mark and CR LF
 * line ends, pick one record's lines out of those lines, export a tree into a test path, and load
 * a file through the GEDCOM library while gathering its warnings. The fixture loads one sample
 * tree in SetUp and then clears the log, so each test sees only what its own export logged. The
 * tests compare the export with a stored copy and read it back through the library and through an
 * external Perl reader. They also check the splitting of long lines, the records of small trees,
 * how HTML notes become events and notes, and that failures leave an existing file untouched.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "GEDCOMExport.h"
#include "GEDControlClass.h"
#include "GEDDocClass.h"
#include "GEDEventClass.h"
#include "GEDTagClass.h"
#include "TreeFiles.h"
#include "TreeFixture.h"
#include "foundation/TextHelpers.h"

namespace {

// Directory of the fixture tree and of the expected export. The trailing slash lets file names be
// appended directly.
const QString kExportData = QStringLiteral(KV_TEST_DATA_DIR "/gedcom_export/");

// The file's text without its byte-order mark, split at CR LF.
QStringList exportedLines(const QString& file) {
    const QByteArray bytes = TreeFiles::read(file);
    // The export must start with the three-byte UTF-8 byte-order mark. mid(3) drops those bytes
    // whether or not the check passed.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    QString text = QString::fromUtf8(bytes.mid(3));
    // Any LF preceded by a character other than CR is a bare line end, which the format here does
    // not allow.
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n"))) << "a line ends without CR";
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A file that ends in CR LF splits into one empty last element. Removing it leaves only real
    // lines, and a file without a final CR LF fails this check.
    EXPECT_EQ(lines.last(), QString());
    lines.removeLast();
    return lines;
}

// The lines of the record that starts with `head` ("0 @k@ INDI"), up to the next record.
QStringList recordLines(const QStringList& lines, const QString& head) {
    QStringList out;
    const qsizetype start = lines.indexOf(head);
    // A missing head gives a one-line list naming it, so the comparison that follows fails with a
    // readable message rather than an empty list.
    if (start < 0) return {QStringLiteral("no record ") + head};
    // A line starting with '0' begins the next level-0 record or the trailer, which ends this one.
    // The head line itself is never included.
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].startsWith(u'0'); ++i) out << lines[i];
    return out;
}

// Always writes to out.ged under files, so a second call in one test replaces the first export;
// returns the checked lines.
QStringList exportTree(const SVGTree& tree, const TreeFiles& files) {
    const QString file = files.path(QStringLiteral("out.ged"));
    tree.ExportToGEDCOM(file);
    return exportedLines(file);
}

// A loaded document together with the warnings its load reported.
struct LoadedGEDCOM : GEDControlListener {
    // Built by its default member initializer, so the control exists before the constructor body
    // registers the listener.
    std::shared_ptr<GEDControlClass> control = createGEDControl();
    std::shared_ptr<GEDDocClass> doc;
    QStringList warnings;
    explicit LoadedGEDCOM(const QString& file) {
        // The listener must be set before LoadGEDCOM so that warnings raised during the load are
        // collected.
        control->SetListener(this);
        doc = control->LoadGEDCOM(file);
    }
    // Clears the listener so the control keeps no pointer to this object once it is destroyed.
    ~LoadedGEDCOM() override { control->SetListener(nullptr); }
    // Only messages flagged as warnings are kept; the rest are dropped.
    void ReportMessage(const QString& text, bool warning) override {
        if (warning) warnings << text;
    }
    // The tests check the returned wrapper for truth before they use it, which catches a key the
    // document does not hold.
    GEDIndiClass person(const QString& key) const { return GEDIndiClass(doc->GetXrefs().value(key)); }
    GEDFamClass family(const QString& key) const { return GEDFamClass(doc->GetXrefs().value(key)); }
};

// "TAG date" for each event line of a record, in file order.
QStringList eventsOf(const GEDObject& record) {
    QStringList out;
    for (const GEDObject& line : record.GetData()) {
        const GEDEventClass event(line);
        // Lines that are not events give a false GEDEventClass and are skipped.
        if (event) out << GEDTagClass::instance().GetTagname(event.GetType()) + u' ' + event.GetDate();
    }
    // Sorted before return, so the expected lists in the tests are written in alphabetical order
    // rather than file order.
    out.sort();
    return out;
}

// Fixture whose tree holds TreeExport.txt before each test; files supplies the output paths and
// log records what the tree reports.
class GEDCOMExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadTree(tree, kExportData + QStringLiteral("TreeExport.txt"), log);
        // Stops the test if the load left the tree incomplete. Clearing the log afterwards leaves
        // only entries made by the export.
        ASSERT_FALSE(tree.IsIncompletelyLoaded());
        log.entries.clear();
    }
    // Writes the fixture tree under the same file name as the stored expected export and returns
    // its path.
    QString exportFixture() {
        const QString file = files.path(QStringLiteral("TreeExport.ged"));
        tree.ExportToGEDCOM(file);
        return file;
    }

    TreeFiles files;
    RecordingReporter log;
    SVGTree tree;
};

}  // namespace

TEST_F(GEDCOMExportTest, FixtureTreeGivesTheExpectedFile) {
    // The date is taken before the export and again after it, so a run that crosses midnight
    // accepts either day in the header.
    const QDate before = QDate::currentDate();
    const QString file = exportFixture();
    QStringList lines = exportedLines(file);

    // The header carries the program's version and today's date.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[2], QStringLiteral("2 VERS ") + sGetVersion());
    const QString today = sGEDCOMHeaderDate(before), after = sGEDCOMHeaderDate(QDate::currentDate());
    EXPECT_TRUE(lines[6] == QStringLiteral("1 DATE ") + today || lines[6] == QStringLiteral("1 DATE ") + after) << lines[6];
    lines[2] = QStringLiteral("2 VERS {version}");
    lines[6] = QStringLiteral("1 DATE {today}");

    const QStringList expected = exportedLines(kExportData + QStringLiteral("TreeExport.ged"));
    // Joining with LF gives one diff of the whole file when the two differ, instead of a separate
    // failure for each line.
    EXPECT_EQ(lines.join(u'\n'), expected.join(u'\n'));
    // Every line, counted in code points plus its CR LF, must be within kGEDCOMMaxLine.
    for (const QString& line : lines) EXPECT_LE(line.toUcs4().size() + 2, kGEDCOMMaxLine) << line;

    // The export reads the tree and changes nothing in it.
    EXPECT_EQ(log.texts(RecordingReporter::Entry::Log),
              QList<QString>{QStringLiteral("Exporting tree to GEDCOM file: ") + file});
    // Exporting must leave the tree unchanged, with no unsaved state and no pending change.
    EXPECT_FALSE(tree.IsUnsaved());
    EXPECT_FALSE(tree.HasPendingPFChange());
}

TEST_F(GEDCOMExportTest, LibraryReadsEverythingBack) {
    const LoadedGEDCOM loaded(exportFixture());
    ASSERT_TRUE(loaded.doc);
    EXPECT_EQ(loaded.warnings, QStringList());
    EXPECT_TRUE(loaded.doc->Kestrova());
    EXPECT_EQ(loaded.doc->GetVersion(), QStringLiteral("5.5.1"));

    StringDict settings = tree.GetSettings();
    // Removal is by exact key, so the lower-case inst stays and must be present. The settings
    // without Version, Inst and RootKey must come back as the header records.
    for (const char* skipped : {"Version", "Inst", "RootKey"}) settings.remove(QString::fromLatin1(skipped));
    EXPECT_TRUE(settings.contains(QStringLiteral("inst")));
    EXPECT_EQ(loaded.doc->GetAllHRec(), settings);
    EXPECT_EQ(loaded.doc->GetAllURec(), tree.GetPlaceKeys().GetDict());

    ASSERT_EQ(loaded.doc->GetCountPersons(), tree.GetPersons().count());
    for (const auto& [key, box] : tree.GetPersons()) {
        SCOPED_TRACE(key.toStdString());
        const GEDIndiClass person = loaded.person(key);
        ASSERT_TRUE(person);
        // A person without personal names is exported with the name derived from its caption, so
        // that derived name is what comes back.
        const QString names = box->GetPersonalNames().isEmpty() ? box->CreatePersonalName() : box->GetPersonalNames();
        EXPECT_EQ(person.GetPersonalNames(), names);
        // Sex x is read back as u.
        EXPECT_EQ(person.GetSex(), box->GetSex() == u"x" ? QStringLiteral("u") : box->GetSex());
        EXPECT_EQ(person.GetCol(), box->GetCol());
        EXPECT_EQ(person.GetRow(), box->GetRow());
        EXPECT_EQ(person.GetTentative(), box->GetTentative());
        QStringList locals;
        // Local settings come back as name=value pairs joined by commas, in the order the tree
        // holds them.
        for (const auto& kv : box->GetLocSettings()) locals << kv.first + u'=' + kv.second;
        EXPECT_EQ(person.GetLocalSettings(), locals.join(u','));
        // A person without a child family has a null FamC, which must match an empty key from
        // ChildFamily.
        EXPECT_EQ(person.GetFamC().isNull() ? QString() : person.GetFamC().GetXref(), tree.ChildFamily(key));
    }
    // Every position came from the file: the layout keeps them.
    loaded.doc->Layout();
    EXPECT_EQ(loaded.person(QStringLiteral("otto")).GetCol(), tree.GetPersons().value("otto")->GetCol());

    ASSERT_EQ(loaded.doc->GetCountFamilies(), tree.GetFamilies().count());
    for (const auto& [key, fam] : tree.GetFamilies()) {
        SCOPED_TRACE(key.toStdString());
        const GEDFamClass family = loaded.family(key);
        ASSERT_TRUE(family);
        QStringList parents{family.GetHusb().GetXref(), family.GetWife().GetXref()};
        QStringList treeParents{fam->GetFirstPar()->GetKey(), fam->GetSecPar()->GetKey()};
        // HUSB and WIFE need not match the first and second parent, so both pairs are sorted
        // before they are compared.
        parents.sort();
        treeParents.sort();
        EXPECT_EQ(parents, treeParents);
        QStringList children, treeChildren;
        for (const GEDIndiClass& c : family.GetChildren()) children << c.GetXref();
        for (const SVGBoxPtr& c : fam->GetChildren()) treeChildren << c->GetKey();
        // Child order may differ between the file and the tree, so both lists are sorted.
        children.sort();
        treeChildren.sort();
        EXPECT_EQ(children, treeChildren);
        EXPECT_EQ(family.GetMoreChildren(), fam->GetMoreChildren());
        EXPECT_EQ(family.GetLiaison(), fam->GetLiaison());
        QStringList locals;
        for (const auto& kv : fam->GetLocSettings()) locals << kv.first + u'=' + kv.second;
        EXPECT_EQ(family.GetLocalSettings(), locals.join(u','));
    }

    // Every dated event comes back with its date; a date the conversion has
    // no GEDCOM form for comes back as a phrase.
    EXPECT_EQ(eventsOf(loaded.person(QStringLiteral("hans"))),
              (QStringList{"BAPM 1850-03-10J", "BIRT 1850-03-05", "CENS 1871-06-01D", "OCCU FROM 1870 TO 1875"}));
    EXPECT_EQ(eventsOf(loaded.person(QStringLiteral("greta"))),
              (QStringList{"DEAT ABT 1920", "EVEN @#DGREGORIAN@INT 1850(about then)", "EVEN BEF 1920-12",
                           "RESI @#DGREGORIAN@(in the spring)"}));
    EXPECT_EQ(eventsOf(loaded.family(QStringLiteral("fam1"))), QStringList{"MARR BET 1870-05 AND 1871"});
}

TEST(GEDCOMExportLines, LongLinesAreContinuedWithinTheLimit) {
    // 250 letters, repeated four times below to build a line several times the limit.
    const QString x250 = QString(250, u'x');
    const QString book = QString::fromUcs4(U"\U0001F4D6");
    struct Case {
        QString line;
        int level;
        QStringList expected;  // empty: only the general rules are checked
    };
    const QString prefix = QStringLiteral("1 NOTE ");
    // The prefix "1 NOTE " has 7 characters, so 246 letters make 253, which fits; 247 do not. In
    // the blank-run case the first 253 characters end inside the five blanks after d, so the cut
    // steps back between c and d, leaving 250. With 245 letters, the character outside the basic
    // plane is the 253rd and fits; after an extra b it would be the 254th, so it moves whole.
    // Likewise "@@" would end at 254.
    const QList<Case> cases = {
        // 253 characters fit; one more goes on a CONC line one level down.
        {prefix + QString(246, u'a'), 1, {prefix + QString(246, u'a')}},
        {prefix + QString(247, u'a'), 1, {prefix + QString(246, u'a'), QStringLiteral("2 CONC a")}},
        // A cut in a run of blanks moves back to fall between two letters.
        {prefix + QString(240, u'a') + QStringLiteral(" bcd     ") + QStringLiteral("efg"), 1,
         {prefix + QString(240, u'a') + QStringLiteral(" bc"), QStringLiteral("2 CONC d     efg")}},
        // A character outside the basic plane counts once and is never divided.
        {prefix + QString(245, u'a') + book + QStringLiteral("bc"), 3,
         {prefix + QString(245, u'a') + book, QStringLiteral("4 CONC bc")}},
        {prefix + QString(245, u'a') + QStringLiteral("b") + book + QStringLiteral("c"), 1,
         {prefix + QString(245, u'a') + QStringLiteral("b"), QStringLiteral("2 CONC ") + book + QStringLiteral("c")}},
        // A doubled "@" stays whole.
        {prefix + QString(245, u'a') + QStringLiteral("@@b"), 1,
         {prefix + QString(245, u'a'), QStringLiteral("2 CONC @@b")}},
        // Long runs: every part within the limit, wholly kept.
        {prefix + x250 + x250 + x250 + x250, 1, {}},
        {prefix + QString(600, u' ') + QStringLiteral("end"), 1, {}},
        {QStringLiteral("11 NOTE ") + QString(300, u'@'), 11, {}},
    };
    // Cases without an expected list are checked only against the general rules in the rest of
    // this loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        const QStringList lines = splitGEDCOMLine(c.line, c.level);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(lines, c.expected);
        }
        // value(0) gives an empty string if the split returned nothing, so the rebuild comparison
        // then fails cleanly.
        QString joined = lines.value(0);
        const QString conc = QString::number(c.level + 1) + QStringLiteral(" CONC ");
        // Continuation lines sit one level down with the tag CONC and no added blank, so stripping
        // that prefix and appending the rest must rebuild the input exactly.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            ASSERT_TRUE(lines[i].startsWith(conc)) << lines[i];
            joined += lines[i].mid(conc.size());
        }
        EXPECT_EQ(joined, c.line);
        // Each part must fit, must not end on a high surrogate or start its content on a low one,
        // and must hold an even number of @ so no doubled @ is split. In every case the first
        // line's tag prefix is as long as the CONC prefix, so one offset finds where content
        // starts.
        for (const QString& line : lines) {
            EXPECT_LE(line.toUcs4().size() + 2, kGEDCOMMaxLine);
            EXPECT_FALSE(line.back().isHighSurrogate());
            EXPECT_FALSE(line.mid(conc.size(), 1).front().isLowSurrogate());
            EXPECT_EQ(line.count(u'@') % 2, 0);
        }
    }
    // Header dates use a two-digit day, an upper-case three-letter month and a four-digit year.
    EXPECT_EQ(sGEDCOMHeaderDate(QDate(2026, 3, 5)), QStringLiteral("05 MAR 2026"));
    EXPECT_EQ(sGEDCOMHeaderDate(QDate(1999, 12, 31)), QStringLiteral("31 DEC 1999"));
}

TEST(GEDCOMExportRecords, PlainCoupleAndParentOrder) {
    SVGTree tree;
    // As the expected records show, addCouple gives ann and bob as parents of cat and dan in
    // family f1.
    addCouple(tree);
    // Sex x is written as SEX U, and the one-word caption becomes the surname /Eve/.
    tree.NewPerson("eve", "Eve", "", 3, 1, "x", false, "", true);
    tree.NewFamily("f2", "ann", "eve");  // first parent female: the other is HUSB
    TreeFiles files;
    const QStringList lines = exportTree(tree, files);
    // A person record holds NAME, SEX, then _SVG_P with column, row and tentative flag, then its
    // FAMS or FAMC links in family order.
    EXPECT_EQ(recordLines(lines, "0 @ann@ INDI"),
              (QStringList{"1 NAME Ann /Smith/", "1 SEX F", "1 _SVG_P 1,1,False", "1 FAMS @f1@", "1 FAMS @f2@"}));
    EXPECT_EQ(recordLines(lines, "0 @cat@ INDI"),
              (QStringList{"1 NAME Cat /Smith/", "1 SEX F", "1 _SVG_P 1,2,False", "1 FAMC @f1@"}));
    EXPECT_EQ(recordLines(lines, "0 @eve@ INDI"),
              (QStringList{"1 NAME /Eve/", "1 SEX U", "1 _SVG_P 3,1,False", "1 FAMS @f2@"}));
    EXPECT_EQ(recordLines(lines, "0 @f1@ FAM"),
              (QStringList{"1 _SVG_F False,False", "1 HUSB @bob@", "1 WIFE @ann@", "1 CHIL @cat@", "1 CHIL @dan@"}));
    EXPECT_EQ(recordLines(lines, "0 @f2@ FAM"), (QStringList{"1 _SVG_F False,False", "1 HUSB @eve@", "1 WIFE @ann@"}));
    EXPECT_EQ(lines.last(), QStringLiteral("0 TRLR"));
}

TEST(GEDCOMExportRecords, SubmitterKeepsClearOfTheTreesKeys) {
    SVGTree tree;
    // A person takes the key Subm_User, so the submitter record gets the suffix -1 to stay
    // distinct from it.
    tree.NewPerson("Subm_User", "Sam User", "", 1, 1, "m", false, "", true);
    TreeFiles files;
    const QStringList lines = exportTree(tree, files);
    EXPECT_TRUE(lines.contains("1 SUBM @Subm_User-1@"));
    EXPECT_EQ(recordLines(lines, "0 @Subm_User-1@ SUBM"), QStringList{"1 NAME Velmont"});
    // Reading the file back shows that the person still has its own key and caption next to the
    // submitter.
    const LoadedGEDCOM loaded(files.path("out.ged"));
    ASSERT_TRUE(loaded.doc);
    EXPECT_EQ(loaded.person("Subm_User").GetName(), QStringLiteral("Sam User"));
}

TEST(GEDCOMExportRecords, EventMarkupInNotes) {
    struct Case {
        const char* what;
        QStringList notes;
        QStringList expected;  // the record's lines after its _SVG_P line
    };
    // Each case gives a person's notes line by line, and the lines expected after NAME, SEX and
    // _SVG_P. Events come first: each has its tag, a DATE from data-start, TYPE or a payload from
    // attributes, and its text as NOTE. The remaining paragraphs follow as NOTE records with CONT
    // lines.
    const QList<Case> cases = {
        {"an unknown description gives EVEN; text without mark-up is written as its words",
         {"<span data-start='1901' data-event='Went to sea'>Off &amp; away.</span>"},
         {"1 EVEN", "2 DATE 1901", "2 NOTE Off & away."}},
        {"the five characters and numeric references as words, in events and notes",
         {"Martha&apos;s &quot;Vineyard&quot; &lt;Co&gt; &#39;x&#x27; it's<br/>", "<br/>",
          "<span data-start='1999' data-gtag='DEAT'>Died in Martha&apos;s Vineyard &amp; Co.</span>"},
         {"1 DEAT", "2 DATE 1999", "2 NOTE Died in Martha's Vineyard & Co.", "1 NOTE Martha's \"Vineyard\" <Co> 'x' it's"}},
        {"words that would read back as HTML keep their references; mark-up stands; any reference is read",
         {"Write &amp;amp; or &lt;/b&gt;<br/>", "<br/>", "<b>Bold</b> &amp; more<br/>", "<br/>",
          "A&nbsp;B &amp; Caf&eacute;"},
         {"1 NOTE Write &amp;amp; or &lt;/b&gt;", "1 NOTE <b>Bold</b> &amp; more",
          QString::fromUtf8("1 NOTE A\u00a0B & Caf\u00e9")}},
        {"an element or a comment open across a blank line stays in one NOTE",
         {"<a href='http://x.org/'><b>first</b><br/>", "<br/>", "second</a><br/>", "<br/>", "<b>x</b> <!-- a<br/>",
          "<br/>", "b --> Third."},
         {"1 NOTE <a href='http://x.org/'><b>first</b>", "2 CONT", "2 CONT second</a>", "1 NOTE <b>x</b> <!-- a",
          "2 CONT", "2 CONT b --> Third."}},
        {"a line-break tag of any form before a line feed is that line feed",
         {"one<br />", "two<BR>", "three<br>four<br", "/>", "five<br\tclass=\"a>b\"", ">", "six"},
         {"1 NOTE one", "2 CONT two", "2 CONT three<br>four", "2 CONT five", "2 CONT six"}},
        {"the description gives the tag; decoded attribute values",
         {"<span data-start='{1850-01-02}' data-event='Christened' data-gtype=\"&lt;a&gt; &amp; b\">x</span>"},
         {"1 CHR", "2 DATE 02 JAN 1850", "2 TYPE <a> & b", "2 NOTE x"}},
        {"a \"<\" that begins no tag is text: the event ends at its end tag, the notes after it stay notes",
         {"<div data-start='1850' data-gtag='BIRT'>3 < 4 &amp; 2<5</div><br/>", "<br/>", "More."},
         {"1 BIRT", "2 DATE 1850", "2 NOTE 3 < 4 & 2<5", "1 NOTE More."}},
        // Mark-up the event's text holds, read as a browser reads it, ends
        // neither the event nor the search for the events after it.
        {"a comment in an event's text, an end tag in it hidden",
         {"<span data-start='1850' data-gtag='BIRT'>Born <!-- see the </span> book --> here</span><br/>", "<br/>",
          "<span data-start='1870' data-gtag='DEAT'>Died</span><br/>", "<br/>", "Buried <!-- where? --> at York."},
         {"1 BIRT", "2 DATE 1850", "2 NOTE Born  here", "1 DEAT", "2 DATE 1870", "2 NOTE Died",
          "1 NOTE Buried  at York."}},
        {"an attribute without quotes in an event's text",
         {"<div data-start=1850 data-gtag=BIRT>Born at <a href=x.html>home</a></div><br/>", "<br/>",
          "<span data-start='1870' data-gtag='DEAT'>Died</span><br/>", "<br/>", "More."},
         {"1 BIRT", "2 DATE 1850", "2 NOTE Born at <a href=x.html>home</a>", "1 DEAT", "2 DATE 1870",
          "2 NOTE Died", "1 NOTE More."}},
        {"an attribute without a value in an event's text",
         {"<div data-start='1850' data-gtag='BIRT'>Born at <b title>home</b></div><br/>", "<br/>",
          "<span data-start='1870' data-gtag='DEAT'>Died</span><br/>", "<br/>", "More."},
         {"1 BIRT", "2 DATE 1850", "2 NOTE Born at <b title>home</b>", "1 DEAT", "2 DATE 1870", "2 NOTE Died",
          "1 NOTE More."}},
        {"the text of a text area holds no tag; spans and divs inside an event are counted",
         {"<div data-start='1850' data-gtag='BIRT'><textarea></div></textarea><div>in</div> <span>x</span></div>",
          "<span data-start='1870' data-gtag='DEAT'>Died</span>"},
         {"1 BIRT", "2 DATE 1850", "2 NOTE <textarea></div></textarea><div>in</div> <span>x</span>", "1 DEAT",
          "2 DATE 1870", "2 NOTE Died"}},
        {"an attribute named twice: the first is read, as a browser reads it",
         {"<span data-start='1850' data-start='1860' data-gtag='BIRT' data-gtag='DEAT'>x</span>"},
         {"1 BIRT", "2 DATE 1850", "2 NOTE x"}},
        {"an event without end tag runs to the end; the notes before it stay",
         {"Before.", "", "<div data-start='1850'>Unclosed", "text"},
         {"1 EVEN", "2 DATE 1850", "2 NOTE Unclosed text", "1 NOTE Before."}},
        {"a line feed without a line break before it is the blank a browser shows",
         {"one", "two<br/>", "three", "<span data-start='1850'>four", "five</span>"},
         {"1 EVEN", "2 DATE 1850", "2 NOTE four five", "1 NOTE one two", "2 CONT three"}},
        {"empty lines, a run of them too, are kept; an event goes with its blank line",
         {"a<br/>", "<br/>", "<br/>", "<br/>", "b<br/>", "<br/>", "<span data-start='1850'>x</span><br/>", "<br/>", "c"},
         {"1 EVEN", "2 DATE 1850", "2 NOTE x", "1 NOTE a", "1 NOTE", "2 CONT", "2 CONT b", "1 NOTE c"}},
        {"a line of blanks between line breaks is an empty line; a carriage return is a line feed",
         {"Z<br/>", "<br/>", "   <br/>", "<br/>", "c\rd<br/>\r"},
         {"1 NOTE Z", "1 NOTE", "2 CONT", "2 CONT c d"}},
        {"a line of blanks after a line break and empty lines at the start are empty lines too",
         {"<br/>", " <br/>", "<br/>", "a<br/>", " <br/>", "<br/>", "b"},
         {"1 NOTE", "2 CONT", "2 CONT", "2 CONT a", "1 NOTE", "2 CONT b"}},
        {"a no-break space is a word", {"&nbsp;<br/>", "<br/>", "\u00a0"}, {"1 NOTE \u00a0", "1 NOTE \u00a0"}},
        {"a nested event is written on its own and left out of the outer text",
         {"<div data-start='1850' data-gtag='RESI'>In town <span data-start='1851' data-gtag='OCCU' "
          "data-gpayl='Smith'>smithing</span> for years.</div>"},
         {"1 RESI", "2 DATE 1850", "2 NOTE In town  for years.", "1 OCCU Smith", "2 DATE 1851", "2 NOTE smithing"}},
        {"paragraphs become NOTE structures, line breaks CONT lines, @ doubled",
         {"First<br/>", "line @ two<br/>", "<br/>", "Second."},
         {"1 NOTE First", "2 CONT line @@ two", "1 NOTE Second."}},
        {"mark-up as it stands",
         {"<a href='x' href='y'>link</a>"},
         {"1 NOTE <a href='x' href='y'>link</a>"}},
        {"a comment is no word: a note of words and comments is written as its words",
         {"A &amp; <!-- b --> c&am<!---->p;<br/>", "<br/>", "<?x?>&lt;</ y>b&gt;"},
         {"1 NOTE A &amp;  c&amp;amp;", "1 NOTE <b>"}},
        {"a paragraph of comments alone, or of a reference to a carriage return, is empty lines, as a line of "
         "blanks is",
         {"x<br/>", "<br/>", "<!-- c -->\t<br/>", "<br/>", "<br/>", "<!---->", "<br/>", "<br/>", "&#13<br/>", "<br/>",
          "y"},
         {"1 NOTE x", "1 NOTE", "2 CONT", "2 CONT", "2 CONT", "2 CONT", "2 CONT", "2 CONT", "2 CONT y"}},
        {"elements without a start date are no events",
         {"<span data-event='Born'>Born</span> <div>x</div>"},
         {"1 NOTE <span data-event='Born'>Born</span> <div>x</div>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SVGTree tree;
        // A person with sex m and no families has exactly three record lines before its notes,
        // which mid(3) skips.
        tree.NewPerson("p", "P Q", "", 1, 1, "m", false, "", true)->SetNotes(c.notes);
        TreeFiles files;
        EXPECT_EQ(recordLines(exportTree(tree, files), "0 @p@ INDI").mid(3), c.expected);
    }
}

TEST(GEDCOMExportErrors, FailuresRiseAndLeaveTheTargetAlone) {
    TreeFiles files;
    RecordingReporter log;
    SVGTree tree;
    tree.setReporter(&log);
    addCouple(tree);

    // A file that cannot be created: the log line comes first.
    const QString missing = files.path(QStringLiteral("no/such/folder/out.ged"));
    // The error must carry the TextFileIO number, and the log line must already have been written
    // when the error is thrown.
    const AppError io = errorOf([&] { tree.ExportToGEDCOM(missing); });
    EXPECT_EQ(io.number, errorNumber(ErrorOffset::TextFileIO));
    EXPECT_EQ(log.texts(RecordingReporter::Entry::Log).value(0),
              QStringLiteral("Exporting tree to GEDCOM file: ") + missing);

    // A date the library cannot convert ends the export; the file that was
    // there stays whole.
    const QString target = files.write(QStringLiteral("old.ged"), "old contents");
    // 1850-xx-01 cannot be converted, and the export is expected to throw with a non-empty
    // description.
    tree.GetPersons().value("dan")->SetNotes({"<span data-start='1850-xx-01'>bad</span>"});
    const AppError date = errorOf([&] { tree.ExportToGEDCOM(target); });
    EXPECT_NE(date.description, QString());
    // The old bytes must remain, so a failed export may neither truncate nor replace the target.
    EXPECT_EQ(TreeFiles::read(target), QByteArray("old contents"));
}

// An independent GEDCOM reader (the Perl Gedcom module, with its GEDCOM 5.5.1
// grammar) reads the exported files of the fixtures and of the sample tree
// the program ships, and validates them without complaint.
TEST_F(GEDCOMExportTest, IndependentReaderValidatesTheExport) {
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    // Running perl with -MGedcom and a trivial program tests whether the module loads. A nonzero
    // exit skips the test instead of failing it.
    if (perl.isEmpty() || QProcess::execute(perl, {"-MGedcom", "-e", "1"}) != 0)
        GTEST_SKIP() << "perl with the Gedcom module is not installed";
    const QString script = QStringLiteral(KV_SOURCE_DIR "/tests/tree_model/validate_gedcom.pl");
    const QStringList treeFiles = {kExportData + "TreeExport.txt", QStringLiteral(KV_TEST_DATA_DIR "/trees/TreeRich-utf8.txt"),
                                   QStringLiteral(KV_SOURCE_DIR "/share/samples/TreeHarwood.txt")};
    for (const QString& treeFile : treeFiles) {
        SCOPED_TRACE(treeFile.toStdString());
        SVGTree sample;
        RecordingReporter sampleLog;
        loadTree(sample, treeFile, sampleLog);
        // Each export is named after its tree's base name, so the three outputs do not overwrite
        // each other.
        const QString file = files.path(QFileInfo(treeFile).baseName() + QStringLiteral(".ged"));
        sample.ExportToGEDCOM(file);
        QProcess run;
        run.start(perl, {script, file});
        // Waits at most 60 seconds, so a hung reader fails the test instead of blocking it.
        ASSERT_TRUE(run.waitForFinished(60000));
        // Both output streams are combined so that any complaint from the script appears in the
        // failure message.
        const QString output = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        // The script's output must include persons= followed by the tree's person count, showing
        // the reader counted the same number of persons.
        EXPECT_TRUE(output.contains(QStringLiteral("persons=") + QString::number(sample.GetPersons().count()))) << output.toStdString();
    }
}
