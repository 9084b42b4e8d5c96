/*
 * Tests the popup commands on a family circle. Each test builds a small family in a GestureTree,
 * shows it, queues an entry and right-clicks the circle of F1. Host hooks such as editFamily and
 * answers script the dialogs. The checks then read the tree, the model's records, and the redraws,
 * questions, errors and events the host recorded.
 */
#include <gtest/gtest.h>

#include "GestureFixture.h"
#include "foundation/TextHelpers.h"

namespace {
// Right-clicks the circle of F1 and picks a popup entry.
void choose(GestureTree& t, const QString& entry) {
    // The entry is queued before the click so that it is already waiting when the popup opens.
    t.host.popupChoices.push_back(entry);
    t.click(t.onCircle("F1"), Qt::RightButton);
}
}  // namespace

TEST(FamilyCommands, EditFamilyChangesTheCircleAndTheEditedChildren) {
    // The four cases cover every combination of the two flags: "H" appears in the picture when
    // there are more children, and "-L" when the family is a liaison.
    struct Case {
        bool liaison, more;
        QString picture;
    } cases[] = {{true, true, "CircleH-L"}, {true, false, "Circle-L"}, {false, true, "CircleH"}, {false, false, "Circle"}};
    for (const Case& c : cases) {
        GestureTree t;
        smallFamily(t);
        // The flag starts as the opposite of what the editor sets, so each case has to change the
        // circle picture.
        t.tree.GetFamilies().value("F1")->SetLiaison(!c.liaison);
        t.show();
        // The scripted editor changes the family, marks c2 tentative, names c2 as the child it
        // edited, and returns true for an accepted edit.
        t.host.editFamily = [&](SVGTree& tree, const QString& key, QString& children) {
            const SVGFamilyPtr f = tree.GetFamilies().value(key);
            f->SetLiaison(c.liaison);
            f->SetMoreChildren(c.more);
            tree.GetPersons().value("c2")->SetTentative(true);
            children = QStringLiteral("c2");
            return true;
        };
        choose(t, "mnuEditFamily");
        EXPECT_EQ(t.host.editorCalls, QStringList{"EditFamily F1"});
        EXPECT_EQ(t.model.records().family(1).circlePicture(), c.picture);
        EXPECT_TRUE(t.host.redraws.last().families.contains(1));
        EXPECT_TRUE(t.host.cellsRedrawn().contains(t.cell(2, 2)));
        EXPECT_TRUE(t.model.records().child(t.childRecord("c2")).bTentative);
        EXPECT_EQ(t.events, QStringList{"FamilyDetails F1"});
        // The command leaves no current family behind.
        EXPECT_EQ(t.model.currentFamily, -1);
    }

    // Cancelled: the circle stays, the children edited meanwhile are shown again.
    GestureTree t;
    smallFamily(t);
    t.show();
    // The editor changes the family but returns false. The checks below expect the model record to
    // keep its old picture anyway.
    t.host.editFamily = [](SVGTree& tree, const QString& key, QString& children) {
        tree.GetFamilies().value(key)->SetLiaison(true);
        children = QStringLiteral("c1");
        return false;
    };
    choose(t, "mnuEditFamily");
    EXPECT_EQ(t.model.records().family(1).circlePicture(), "Circle");
    EXPECT_TRUE(t.host.cellsRedrawn().contains(t.cell(1, 2)));
    EXPECT_TRUE(t.events.isEmpty());
}

TEST(FamilyCommands, DeleteFamilyAsksThenRemovesItEverywhere) {
    GestureTree t;
    smallFamily(t);
    // F1 and both of its parents are also placed in viewpoint V, so the deletion must remove the
    // family there too and raise the viewpoint event.
    SVGViewpointPtr v = t.tree.AddViewpoint("V", "Branch", 12, 8);
    v->AddPerRef("p1", 1, 1, true);
    v->AddPerRef("p2", 2, 1, true);
    v->AddFamRef(*t.tree.GetFamilies().value("F1"));
    t.show();

    // On the first pass the question is answered no, and nothing may change.
    t.host.answers = {false};
    choose(t, "mnuDeleteFamily");
    EXPECT_EQ(t.host.questions,
              QStringList{"Are you sure you want to delete this family relationship?\n\n"
                          "Family F1 of p1 Full Name (p1) and p2 Full Name (p2).\n"
                          "Its 2 children are unlinked from it: c1 Full Name (c1) and c2 Full Name (c2)."});
    EXPECT_EQ(t.host.popups.size(), 1) << "one family under the circle: no choice is asked";
    EXPECT_TRUE(t.tree.GetFamilies().contains("F1"));
    EXPECT_TRUE(t.model.records().family(1).inUse());
    EXPECT_TRUE(t.events.isEmpty());

    t.host.answers = {true};
    // The redraws from the first pass are cleared so that the check in the PFChange handler is met
    // only by this deletion's redraw.
    t.host.redraws.clear();
    // The handler runs when PFChange is raised and checks that family 1 has already been redrawn
    // by then.
    QObject::connect(&t.tree, &SVGTree::PFChange,
                     [&] { EXPECT_TRUE(t.host.familiesRedrawn().contains(1)) << "raised after the redraw"; });
    choose(t, "mnuDeleteFamily");
    EXPECT_FALSE(t.tree.GetFamilies().contains("F1"));
    EXPECT_FALSE(v->FamilyExists("F1"));
    EXPECT_TRUE(t.tree.GetPersons().value("p1")->GetFamSet().isEmpty());
    EXPECT_TRUE(t.tree.ChildFamily("c1").isEmpty());
    EXPECT_EQ(t.model.records().familyCount(), 0);
    EXPECT_EQ(t.model.records().childCount(), 0);
    EXPECT_EQ(t.host.childLinesRedrawn(), (QSet<int>{1, 2})) << "the child lines go";
    EXPECT_EQ(t.model.occupancy().occupiedCount(), 5) << "its persons stay";
    EXPECT_EQ(t.events, (QStringList{"PFChange", "ViewpointPFChange V"}));
    EXPECT_EQ(t.model.currentFamily, -1);
}

// p2 no longer lists F1, so the deletion fails with an error. F1 must keep both children and p1
// must still list it, which means nothing was removed before the failure.
TEST(FamilyCommands, DeleteFamilyChangesNothingWhenItCannotFinish) {
    GestureTree t;
    smallFamily(t);
    t.show();
    // A parent that no longer lists the family: the deletion would stop half-way.
    t.tree.GetPersons().value("p2")->RemFamSet("F1");
    t.host.answers = {true};
    choose(t, "mnuDeleteFamily");
    EXPECT_EQ(t.host.errors, QStringList{"Person p2 is not associated with family F1"});
    const SVGFamilyPtr f = t.tree.GetFamilies().value("F1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ChildCount(), 2);
    EXPECT_EQ(t.tree.GetPersons().value("p1")->GetFamSet(), "F1");
}

TEST(FamilyCommands, CopyFamilyThenThePersonPopupOffersPasteFamily) {
    GestureTree t;
    smallFamily(t);
    t.show();
    choose(t, "mnuCopyFamily");
    // The clipboard holds exactly the packed form of F1.
    EXPECT_EQ(t.host.clipboard, t.tree.Pack1Family(*t.tree.GetFamilies().value("F1")));
    EXPECT_EQ(t.model.currentFamily, -1);
    // Right-clicking the person box at (5,1) after the copy must offer both paste entries, each
    // enabled.
    t.click(t.inBox(5, 1), Qt::RightButton);
    const PopupMenuModel& menu = t.host.popups.last();
    EXPECT_EQ(*DesignerPopups::item(menu, "mnuPastePersonFamily"), (PopupItem{"mnuPastePersonFamily", "Paste Family", true}));
    EXPECT_EQ(*DesignerPopups::item(menu, "mnuPasteNewPersonFamily"),
              (PopupItem{"mnuPasteNewPersonFamily", "Paste New Family", true}));
}

TEST(FamilyCommands, ShowHideChildLinksTwiceLeavesThemAsTheyWere) {
    GestureTree t;
    smallFamily(t);
    t.show();
    // The tree is marked saved first, so the check below shows that two toggles leave it
    // unchanged.
    t.tree.SetUnsaved(false);
    choose(t, "mnuShowHideChildLinks");
    EXPECT_TRUE(t.model.records().family(1).bChildrenHidden);
    EXPECT_EQ(t.host.childLinesRedrawn(), (QSet<int>{1, 2}));
    EXPECT_EQ(t.model.currentFamily, 1) << "the command keeps the current family";
    choose(t, "mnuShowHideChildLinks");
    EXPECT_FALSE(t.model.records().family(1).bChildrenHidden);
    EXPECT_FALSE(t.tree.IsUnsaved());
    // No HideLinks setting may be left on the family after it is toggled back.
    EXPECT_FALSE(t.tree.GetFamilies().value("F1")->GetLocSettings().contains("HideLinks"));
}

TEST(FamilyCommands, ToggleChildSelectionsSkipsChildrenOutOfView) {
    GestureTree t;
    smallFamily(t);
    SVGViewpointPtr v = t.tree.AddViewpoint("V", "Branch", 12, 8);
    // V holds both parents and c1 but not c2, so only c1 can be selected in this view.
    for (auto [k, col, row] : {std::tuple{"p1", 1, 1}, {"p2", 2, 1}, {"c1", 1, 2}}) v->AddPerRef(k, col, row, true);
    v->AddFamRef(*t.tree.GetFamilies().value("F1"));
    t.show("V");
    choose(t, "mnuToggleChildSelect");
    EXPECT_EQ(t.model.selection().text(), "c1");
    EXPECT_EQ(t.tree.GetViewpointKey(), "V");
    EXPECT_EQ(t.model.currentFamily, -1);
    // The second toggle deselects c1 and leaves the selection empty.
    choose(t, "mnuToggleChildSelect");
    EXPECT_TRUE(t.model.selection().isEmpty());
}
