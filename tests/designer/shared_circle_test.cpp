#include <functional>

#include <gtest/gtest.h>

#include "DesignerClipboardCommands.h"
#include "GestureFixture.h"
#include "SVGDisplay.h"

// One couple, Adam Hall and Bella Ward, with two families drawn as one
// circle: F297 with the children ch, dh and eh and a marriage note, F293 with
// neither; fw (5,2) is nobody's child. The tree file holds a viewpoint
// "branch" with both families.
namespace {

const QString kF297 =
    "F297, married 1759-01-06, 3 children: Carl Hall (ch), Dora Hall (dh) and Emil Hall (eh)";
const QString kF293 = "F293, no marriage date, no children";

struct CoupleTwice : GestureTree {
    DesignerClipboardCommands clip{commands()};

    explicit CoupleTwice(const QString& view = QString()) {
        tree.setReporter(&reporter);
        tree.LoadFile(std::make_shared<SVGDisplay>(),
                      QStringLiteral(KV_TEST_DATA_DIR "/trees/TreeOneCoupleTwice.txt"), false);
        show(view);
        tree.SetUnsaved(false);
    }
    SVGFamilyPtr family(const QString& key) const { return tree.GetFamilies().value(key); }
    QStringList children(const QString& key) const {
        QStringList out;
        if (const SVGFamilyPtr f = family(key))
            for (const SVGBoxPtr& c : f->GetChildren()) out << c->GetKey();
        return out;
    }
    // Both families as the file gives them: children, note and records.
    void expectUntouched(const char* what) const {
        EXPECT_EQ(children("F297"), (QStringList{"ch", "dh", "eh"})) << what;
        ASSERT_TRUE(family("F293")) << what;
        EXPECT_TRUE(children("F293").isEmpty()) << what;
        EXPECT_EQ(family("F297")->GetNotes().size(), 1) << what;
        EXPECT_NE(model.records().familyIndex("F297"), 0) << what;
        EXPECT_NE(model.records().familyIndex("F293"), 0) << what;
        EXPECT_FALSE(tree.IsUnsaved()) << what;
        EXPECT_TRUE(events.isEmpty()) << what;
    }
    // A point of the person's child line nearer its circle, on neither a box
    // nor the circle, where a press takes the line's family end.
    QPointF familyEnd(const QString& person) const {
        const QLineF line = model.childLine(childRecord(person));
        for (double t = 0.01; t < 0.5; t += 0.01) {
            const QPointF p = line.pointAt(t);
            const int cell = model.iCellAtPoint(p.x(), p.y());
            if ((cell == 0 || !model.occupancy().isOccupied(cell)) && model.iCircleAtPoint(p.x(), p.y()) == 0)
                return p;
        }
        ADD_FAILURE() << "no free point on the line of " << person.toStdString();
        return line.p1();
    }
    // The popup that asks which of the two families is meant.
    static PopupMenuModel choice(const QString& question) {
        return {{"", question, false}, {"", "", true, true}, {"F297", kF297, true}, {"F293", kF293, true}};
    }
};

}  // namespace

// Each command of the circle's popup reaches the family picked in a second
// popup, and only that one; a dismissed choice does nothing at all.
TEST(SharedCircle, EachCommandReachesTheFamilyPicked) {
    struct Command {
        QString entry, question, view;
        // The family the command acted on, "" for none.
        std::function<QString(CoupleTwice&)> reached;
    };
    const Command commands[] = {
        {"mnuEditFamily", "Edit which family?", "",
         [](CoupleTwice& t) {
             return t.host.editorCalls.isEmpty() ? QString() : t.host.editorCalls.join(u'|').mid(11);
         }},
        {"mnuDeleteFamily", "Delete which family?", "",
         [](CoupleTwice& t) {
             return !t.family("F297") ? QString("F297") : !t.family("F293") ? QString("F293") : QString();
         }},
        {"mnuCopyFamily", "Copy which family?", "",
         [](CoupleTwice& t) {
             for (const char* k : {"F297", "F293"})
                 if (t.host.clipboard == t.tree.Pack1Family(*t.family(k))) return QString(k);
             return QString();
         }},
        {"mnuExcludeFamily", "Exclude which family?", "branch",
         [](CoupleTwice& t) {
             QString out;
             for (const char* k : {"F297", "F293"})
                 if (!t.tree.GetViewpoint()->FamilyExists(k)) out += k;
             EXPECT_EQ(t.host.clipboard, out.isEmpty() ? QString() : t.tree.PackKeys("SVG-KF0", out));
             return out;
         }},
    };
    for (const Command& c : commands) {
        for (const QString& pick : {QString("F297"), QString("F293"), QString()}) {
            const std::string what = (c.entry + " " + (pick.isEmpty() ? "dismissed" : pick)).toStdString();
            CoupleTwice t(c.view);
            t.host.popupChoices = {c.entry, pick};
            t.host.answers = {true};
            t.host.editFamily = [](SVGTree&, const QString&, QString&) { return false; };
            t.click(t.onCircle("F297"), Qt::RightButton);
            ASSERT_EQ(t.host.popups.size(), 2) << what;
            EXPECT_EQ(t.host.popups[1], CoupleTwice::choice(c.question)) << what;
            EXPECT_EQ(c.reached(t), pick) << what;
            EXPECT_EQ(t.model.currentFamily, -1) << what;
            if (pick.isEmpty()) {
                EXPECT_TRUE(t.host.questions.isEmpty()) << what;
                EXPECT_TRUE(t.host.editorCalls.isEmpty()) << what;
                EXPECT_EQ(t.host.clipboardWrites, 0) << what;
                EXPECT_TRUE(t.tree.GetViewpointKey().isEmpty() || t.tree.GetViewpoint()->FamilyExists("F293"))
                    << what;
                t.expectUntouched(what.c_str());
            }
        }
    }
}

// The confirmation names the family, its couple and marriage, the children
// it unlinks and its notes; the other family keeps its children and notes.
TEST(SharedCircle, DeleteFamilyNamesWhatGoesAndKeepsTheOtherFamily) {
    struct Case {
        QString pick, question, kept;
        QStringList keptChildren;
    } cases[] = {
        {"F293",
         "Are you sure you want to delete this family relationship?\n\n"
         "Family F293 of Adam Hall (ah) and Bella Ward (bw).\nIt has no children.",
         "F297",
         {"ch", "dh", "eh"}},
        {"F297",
         "Are you sure you want to delete this family relationship?\n\n"
         "Family F297 of Adam Hall (ah) and Bella Ward (bw), married 1759-01-06.\n"
         "Its 3 children are unlinked from it: Carl Hall (ch), Dora Hall (dh) and Emil Hall (eh).\n"
         "Its notes are deleted with it.",
         "F293",
         {}},
    };
    for (const Case& c : cases) {
        for (bool yes : {false, true}) {
            CoupleTwice t;
            t.host.popupChoices = {"mnuDeleteFamily", c.pick};
            t.host.answers = {yes};
            t.click(t.onCircle("F297"), Qt::RightButton);
            EXPECT_EQ(t.host.questions, QStringList{c.question}) << c.pick.toStdString();
            if (!yes) {
                t.expectUntouched("answered No");
                continue;
            }
            EXPECT_FALSE(t.family(c.pick)) << c.pick.toStdString();
            ASSERT_TRUE(t.family(c.kept));
            EXPECT_EQ(t.children(c.kept), c.keptChildren);
            EXPECT_EQ(t.family("F297") ? t.family("F297")->GetNotes().size() : 1, 1)
                << "the note stays with F297";
            EXPECT_EQ(t.tree.GetPersons().value("ah")->GetFamSet(), c.kept);
            EXPECT_EQ(t.tree.ChildFamily("ch"), c.kept == "F297" ? "F297" : "");
            EXPECT_EQ(t.recordsByContent(), t.freshRecords()) << c.pick.toStdString();
        }
    }
}

// A child drawn from the circle, or a child line's family end dropped on it,
// goes to the family picked; dismissing the choice changes nothing.
TEST(SharedCircle, DragsOntoAndFromTheCircleAskWhichFamily) {
    struct Case {
        const char* gesture;
        QString pick;
        QString familyOf;  // the family the moved person is a child of afterwards
        QStringList events;
    } cases[] = {
        {"from the circle", "F293", "F293", {"FamilyDetails F293"}},
        {"from the circle", "F297", "F297", {"FamilyDetails F297"}},
        {"from the circle", "", "", {}},
        {"family end", "F293", "F293", {"FamilyDetails F297", "FamilyDetails F293"}},
        {"family end", "F297", "F297", {}},
        {"family end", "", "F297", {}},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.gesture) + " " + (c.pick.isEmpty() ? "dismissed" : c.pick.toStdString());
        CoupleTwice t;
        t.host.popupChoices = {c.pick};
        QString person;
        if (QString(c.gesture) == "from the circle") {
            person = "fw";
            t.drag(t.onCircle("F297"), t.inBox(5, 2));
            ASSERT_EQ(t.host.popups.size(), 1) << what;
            EXPECT_EQ(t.host.popups[0], CoupleTwice::choice("Add fw as a child of which family?")) << what;
        } else {
            person = "ch";
            const QPointF familyEnd = t.familyEnd("ch");
            t.hover(familyEnd);
            ASSERT_EQ(t.gestures.activeIndex(), t.childRecord("ch")) << what;
            t.drag(familyEnd, t.onCircle("F297"));
            ASSERT_EQ(t.host.popups.size(), 1) << what;
            EXPECT_EQ(t.host.popups[0], CoupleTwice::choice("Move ch to which family?")) << what;
        }
        EXPECT_EQ(t.tree.ChildFamily(person), c.familyOf) << what;
        int record = 0;
        t.model.iFindChild(person, record);
        EXPECT_EQ(record, t.model.records().familyIndex(c.familyOf)) << what;
        EXPECT_EQ(t.events, c.events) << what;
        EXPECT_TRUE(t.host.warnings.isEmpty()) << what;
        EXPECT_EQ(t.gestures.activeLine(), GridGestures::Line::None) << what;
        EXPECT_EQ(t.model.records().child(0).iFamily, 0) << what;
        EXPECT_EQ(t.recordsByContent(), t.freshRecords()) << what;
        if (c.events.isEmpty()) t.expectUntouched(what.c_str());
    }
}

// What the circle shows is every family drawn as it: its child lines are
// shown and hidden together, and its children are selected together.
TEST(SharedCircle, ChildLinksAndSelectionsCoverEveryFamilyOfTheCircle) {
    CoupleTwice t;
    t.family("F293")->AddChild(t.tree.GetPersons().value("fw"));
    t.show();
    const int f297 = t.model.records().familyIndex("F297"), f293 = t.model.records().familyIndex("F293");
    t.host.popupChoices = {"mnuShowHideChildLinks"};
    t.click(t.onCircle("F297"), Qt::RightButton);
    EXPECT_TRUE(t.model.records().family(f297).bChildrenHidden);
    EXPECT_TRUE(t.model.records().family(f293).bChildrenHidden);
    EXPECT_EQ(t.host.childLinesRedrawn().size(), 4);
    t.host.popupChoices = {"mnuShowHideChildLinks"};
    t.click(t.onCircle("F297"), Qt::RightButton);
    EXPECT_FALSE(t.model.records().family(f297).bChildrenHidden);
    EXPECT_FALSE(t.model.records().family(f293).bChildrenHidden);

    t.host.popupChoices = {"mnuToggleChildSelect"};
    t.click(t.onCircle("F297"), Qt::RightButton);
    QStringList selected = t.model.selection().keys();
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"ch", "dh", "eh", "fw"}));
    EXPECT_EQ(t.host.popups.size(), 3) << "no choice is asked";
}
