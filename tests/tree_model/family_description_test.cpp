/*
 * Tests FamilyDescription, which turns families and persons into short text for menus and
 * messages. One test feeds different notes to family f1 of the couple fixture and checks the
 * marriage date drawn from them. The other checks the exact wording of person labels, of lists of
 * persons and of family summaries.
 */
#include <gtest/gtest.h>

#include "FamilyDescription.h"
#include "SVGBox.h"
#include "SVGFamily.h"
#include "SVGTree.h"
#include "TreeFixture.h"

// The marriage date comes from the first Marriage event of the notes, as its
// mark-up holds it, made fit for one line of a menu or a message.
TEST(FamilyDescription, MarriageDateFromTheNotes) {
    // The date is the data-start of the first element whose data-evtype is a Marriage in any case,
    // including "marriage banns". Braces and outer blanks are removed, entities decoded and a line
    // feed turned into a blank. An unreadable tag or a repeated attribute before that element ends
    // the search with no date; one after it does not matter.
    struct Case {
        const char* name;
        QStringList notes;
        QString date;
    } cases[] = {
        {"no notes", {}, ""},
        {"notes without events", {"Married in spring 1850."}, ""},
        {"a span",
         {"<span data-start='{1759-01-06}' data-evtype='Marriage' data-event='Married'>At Kent.</span>"},
         "1759-01-06"},
        {"a div over two lines, double quotes, other case",
         {"<DIV DATA-EVTYPE=\"marriage banns\" data-start=\"{BET 1850 AND 1851}\">Banns", "read.</DIV>"},
         "BET 1850 AND 1851"},
        {"the first Marriage after other events",
         {"<span data-start='1740' data-evtype='Birth'>b</span>",
          "<span data-start='c1760' data-evtype='Marriage'>m</span>",
          "<span data-start='1770' data-evtype='Marriage'>again</span>"},
         "c1760"},
        {"the first Marriage has no date",
         {"<span data-evtype='Marriage'>m</span><span data-start='1770' data-evtype='Marriage'>"},
         ""},
        {"an entity and a line break in the date",
         {"<span data-start=' {ABT\n1850 &amp; so} ' data-evtype='Marriage'>"},
         "ABT 1850 & so"},
        {"a tag that is never closed", {"<span data-start='{1759}' data-evtype='Marriage'"}, ""},
        {"an unreadable tag before it", {"<b <span data-start='{1759}' data-evtype='Marriage'>"}, ""},
        {"a repeated attribute before it",
         {"<span data-start='1' data-start='2'><span data-start='{1759}' data-evtype='Marriage'>"},
         ""},
        {"a repeated attribute after it",
         {"<span data-start='{1759}' data-evtype='Marriage'><i a='1' a='2'>"},
         "1759"},
        {"a long date is cut",
         {"<span data-evtype='Marriage' data-start='{" + QString(70, u'9') + "}'>"},
         QString(57, u'9') + "..."},
        {"a cut does not split a character",
         {"<span data-evtype='Marriage' data-start='" + QString(56, u'x') +
          QString::fromUtf8("\xF0\x9F\x92\x8D") + "yyyyyyyy'>"},
         QString(56, u'x') + "..."},
    };
    // 70 nines become 57 plus "...", 60 characters in all. With 56 x followed by a four-byte UTF-8
    // character, a cut after 57 UTF-16 units would split its surrogate pair, so only the 56 x are
    // kept. Each case builds a fresh couple so notes never carry over.
    for (const Case& c : cases) {
        SVGTree tree;
        addCouple(tree);
        const SVGFamilyPtr f = tree.GetFamilies().value("f1");
        f->SetNotes(c.notes);
        EXPECT_EQ(FamilyDescription::marriageDate(*f), c.date) << c.name;
    }
}

// Persons by caption on one line and key; lists in words, cut where asked.
TEST(FamilyDescription, PersonsAndFamiliesInWords) {
    SVGTree tree;
    addCouple(tree);
    // The backslash in eve's caption becomes a blank in the label. fay has an empty caption, so
    // the label is the key alone.
    tree.NewPerson("eve", "Eve\\Smith", "", 3, 2, "f", false, "", true);
    tree.NewPerson("fay", "", "", 4, 2, "f", false, "", true);
    const PersonDict& p = tree.GetPersons();
    EXPECT_EQ(FamilyDescription::personLabel(*p.value("eve")), "Eve Smith (eve)");
    EXPECT_EQ(FamilyDescription::personLabel(*p.value("fay")), "fay") << "no caption";

    // A most of 0 sets no limit. When more persons than most are given, the first most are named
    // and the rest counted, so 2 of 4 leave "2 more".
    struct Case {
        QStringList keys;
        int most;
        QString list;
    } cases[] = {
        {{}, 0, ""},
        {{"cat"}, 0, "Cat Smith (cat)"},
        {{"cat", "dan"}, 0, "Cat Smith (cat) and Dan Smith (dan)"},
        {{"cat", "dan", "fay"}, 0, "Cat Smith (cat), Dan Smith (dan) and fay"},
        {{"cat", "dan", "fay"}, 3, "Cat Smith (cat), Dan Smith (dan) and fay"},
        {{"cat", "dan", "eve", "fay"}, 2, "Cat Smith (cat), Dan Smith (dan) and 2 more"},
    };
    for (const Case& c : cases) {
        QList<SVGBoxPtr> persons;
        for (const QString& k : c.keys) persons << p.value(k);
        EXPECT_EQ(FamilyDescription::personList(persons, c.most), c.list) << c.keys.join(u',');
    }

    const SVGFamilyPtr f1 = tree.GetFamilies().value("f1");
    f1->SetNotes({"<span data-start='{1849-05}' data-evtype='Marriage'>At home.</span>"});
    const SVGFamilyPtr f2 = tree.NewFamily("f2", "bob", "ann");
    // summary gives the key, the marriage date from the notes and the children, limited like
    // personList.
    EXPECT_EQ(FamilyDescription::summary(*f1),
              "f1, married 1849-05, 2 children: Cat Smith (cat) and Dan Smith (dan)");
    EXPECT_EQ(FamilyDescription::summary(*f1, 1),
              "f1, married 1849-05, 2 children: Cat Smith (cat) and 1 more");
    // Given one parent, summary names the other as the partner; the count reads "no children" or
    // "1 child".
    EXPECT_EQ(FamilyDescription::summary(*f2, 0, p.value("ann").get()),
              "f2 with Bob Smith (bob), no marriage date, no children");
    f2->AddChild(p.value("eve"));
    EXPECT_EQ(FamilyDescription::summary(*f2, 0, p.value("bob").get()),
              "f2 with Ann Smith (ann), no marriage date, 1 child: Eve Smith (eve)");
}
