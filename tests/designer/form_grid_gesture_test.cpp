/*
 * Drives the form grid with real mouse events sent to the view's viewport. It then saves the tree
 * to a temporary file and reads it back, to check that each gesture reached the file. Popup menus
 * are answered from captions queued on a ScriptedMenuExec, and message boxes from the answers
 * queued on boxes. Helpers turn grid cells, boxes and family circles into viewport pixel points.
 * open() builds the standard tree and must run before any gesture.
 */
#include <QApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "FamilyCircleItem.h"
#include "FormGridFixture.h"
#include "FormGridHost.h"
#include "GridView.h"
#include "ScriptedMenuExec.h"
#include "ucGridBox.h"

namespace {
// Parents p1 (1,1) and p2 (2,1) of F1 with child c1 (1,2); s (5,1) alone.
class FormGridGestureTest : public FormGridTest {
protected:
    // Holds the file that saved() writes. The directory is removed when the fixture is destroyed.
    QTemporaryDir dir;
    ScriptedMenuExec menus;
    // Declared after menus, so menus is built before it and destroyed after it.
    ScopedService<MenuExec> installMenus{menus};

    void open() {
        person("p1", "m", 1, 1);
        person("p2", "f", 2, 1);
        person("c1", "m", 1, 2);
        person("s", "f", 5, 1);
        family("F1", "p1", "p2", {"c1"});
        // Sets the file that mnuSave_Click writes and saved() reads back.
        tree->SetTreeFile(dir.filePath("Tree.txt"));
        form->LoadDetails(tree, QString());
        form->resize(1200, 900);
    }
    QWidget* viewport() const { return form->view()->viewport(); }
    // The viewport point of a scene point in pixels.
    QPoint at(QPointF scene) const { return form->view()->mapFromScene(scene); }
    // The point is the centre of the box's scene rectangle, mapped into the viewport.
    QPoint inBox(int col, int row) const { return at(form->box(cell(col, row))->sceneBoundingRect().center()); }
    QPoint inEmptyCell(int col, int row) const {
        // An empty cell has no box, so its point comes from the grid geometry's cell rectangle
        // converted to pixels.
        return at(GridGeometry::toPixels(form->model().geometry().boxRect(col, row)).center());
    }
    QPoint onCircle(int family) const { return at(form->circle(family)->sceneBoundingRect().center()); }
    // A move with the buttons held and the modifier keys down.
    void moveTo(QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A move event carries Qt::NoButton as its own button. The held buttons go in the buttons
        // argument, so a drag can be simulated.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), viewport()->mapToGlobal(QPointF(p)), Qt::NoButton, held, mods);
        QApplication::sendEvent(viewport(), &move);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mousePress(viewport(), Qt::LeftButton, mods, from);
        // The drag passes through the midpoint before it reaches the end; from (100,100) to
        // (300,200) it moves to (200,150) first.
        moveTo((from + to) / 2, Qt::LeftButton, mods);
        moveTo(to, Qt::LeftButton, mods);
        QTest::mouseRelease(viewport(), Qt::LeftButton, mods, to);
    }
    // The tree as saved and read back.
    std::unique_ptr<SVGTree> saved() {
        form->mnuSave_Click();
        auto back = std::make_unique<SVGTree>();
        // The saved file is loaded into a fresh tree, so the checks see only what was written.
        back->LoadFile(std::make_shared<SVGDisplay>(), tree->GetTreeFile(), false);
        return back;
    }
    static std::pair<int, int> place(const SVGTree& t, const QString& key) {
        int c = 0, r = 0;
        t.GetPerColRow(key, c, r);
        return {c, r};
    }
};
}  // namespace

TEST_F(FormGridGestureTest, DraggingAPersonMovesItInTheSavedFile) {
    open();
    // The box of s moves from (5,1) to the empty cell (7,4). Its old cell must be empty and its
    // key must be saved at (7,4).
    drag(inBox(5, 1), inEmptyCell(7, 4));
    EXPECT_EQ(form->box(cell(5, 1)), nullptr);
    ASSERT_TRUE(form->box(cell(7, 4)));
    EXPECT_EQ(form->box(cell(7, 4))->Tag, "s");
    EXPECT_EQ(place(*saved(), "s"), std::pair(7, 4));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor) << "the drag cursor is gone";
}

TEST_F(FormGridGestureTest, ShiftDragLinksSpousesThroughTheFamilyEditor) {
    open();
    QStringList asked;
    // Records the pair it is asked to link and creates F2 from them. Dragging from s to c1 must
    // make s the first parent.
    form->host().createFamily = [&](SVGTree& t, const QString& a, const QString& b) {
        asked << a + "+" + b;
        t.NewFamily("F2", a, b);
        return QStringLiteral("F2");
    };
    drag(inBox(5, 1), inBox(1, 2), Qt::ShiftModifier);
    EXPECT_EQ(asked, QStringList{"s+c1"});
    EXPECT_FALSE(form->familyLine(0)->isVisible()) << "the rubber band is hidden";
    const int record = form->model().records().familyIndex("F2");
    // A record index of 0 is taken to mean that F2 got no record.
    ASSERT_NE(record, 0);
    ASSERT_TRUE(form->circle(record));
    EXPECT_TRUE(form->circle(record)->isVisible());
    const SVGFamilyPtr f2 = saved()->GetFamilies().value("F2");
    ASSERT_TRUE(f2);
    EXPECT_EQ(f2->GetFirstPar()->GetKey(), "s");
}

TEST_F(FormGridGestureTest, CircleDragAddsAChildWithItsLine) {
    open();
    // Pressing on F1's circle and moving over s shows the child rubber band, childLine(0).
    // Releasing hides it and adds a separate line at the new child's record.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, onCircle(1));
    moveTo(inBox(5, 1), Qt::LeftButton);
    EXPECT_TRUE(form->childLine(0)->isVisible()) << "the rubber band follows the pointer";
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, inBox(5, 1));
    EXPECT_FALSE(form->childLine(0)->isVisible());
    int family = 0;
    const int record = form->model().iFindChild("s", family);
    ASSERT_NE(record, 0);
    ASSERT_TRUE(form->childLine(record));
    EXPECT_TRUE(form->childLine(record)->isVisible());
    EXPECT_TRUE(saved()->GetFamilies().value("F1")->ChildExists("s"));
}

TEST_F(FormGridGestureTest, HoveredChildLineTurnsRedAndBack) {
    open();
    // childLine(1) is the line from F1 to c1. Hovering its midpoint turns it red, and moving to an
    // empty cell restores the green.
    const QLineF line = form->childLine(1)->line();
    moveTo(at(line.pointAt(0.5)), Qt::NoButton);
    EXPECT_EQ(form->childLine(1)->pen().color(), QColor(255, 0, 0));
    moveTo(inEmptyCell(9, 7), Qt::NoButton);
    EXPECT_EQ(form->childLine(1)->pen().color(), QColor(0x28, 0xAB, 0x28));
}

TEST_F(FormGridGestureTest, ADraggedChildLineIsPaintedWhereverItsEndGoes) {
    // The grid is widened to 60 columns so that cell (40,6) lies far from where the line was first
    // drawn.
    int cols = 60, rows = 8;
    tree->SetGridColRow(cols, rows, true);
    open();
    const QLineF line = form->childLine(1)->line();
    // The pointer hovers the line before the press, as in a real gesture.
    moveTo(at(line.pointAt(0.9)), Qt::NoButton);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at(line.pointAt(0.9)));
    const QPoint far = inEmptyCell(40, 6);
    moveTo(far, Qt::LeftButton);
    const QLineF dragged = form->childLine(1)->line();
    ASSERT_NE(dragged, line) << "one end follows the pointer";
    // The test checks the pixels near the moved line, not just its coordinates.
    EXPECT_TRUE(showsColourNear(dragged.pointAt(0.9), QColor(255, 0, 0))) << "the line is painted far from where it was";
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, far);
}

TEST_F(FormGridGestureTest, PopupDeletesAPersonAfterTheQuestion) {
    open();
    // The menu entry and the Yes answer are queued before the right-click.
    menus.choose("Delete Person");
    boxes.answers.push_back(QMessageBox::Yes);
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, inBox(5, 1));
    ASSERT_EQ(menus.shown.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure you want to delete person s?"});
    EXPECT_EQ(form->box(cell(5, 1)), nullptr);
    EXPECT_FALSE(saved()->GetPersons().contains("s"));
}

TEST_F(FormGridGestureTest, CopyThenPasteNewThroughThePopups) {
    open();
    menus.choose("Copy Person");
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, inBox(5, 1));
    menus.choose("Paste New Person");
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, inEmptyCell(8, 6));
    ASSERT_EQ(menus.shown.size(), 2);
    ASSERT_TRUE(form->box(cell(8, 6)));
    const QString copy = form->box(cell(8, 6))->Tag;
    // Paste New must create a new person with its own key, not reuse s.
    EXPECT_NE(copy, "s");
    const auto back = saved();
    EXPECT_TRUE(back->GetPersons().contains(copy));
    EXPECT_EQ(place(*back, copy), std::pair(8, 6));
}

// Two families of one couple under one circle: Delete Family asks in a second
// menu which of them is meant, its entries naming each (an "&" of a caption
// shown as written), and the question names the family picked.
TEST_F(FormGridGestureTest, DeleteFamilyOfASharedCircleAsksWhichInASecondMenu) {
    tree->LoadFile(std::make_shared<SVGDisplay>(),
                   QStringLiteral(KV_TEST_DATA_DIR "/trees/TreeOneCoupleTwice.txt"), false);
    // The "&" in this caption must be doubled in the menu entry but written once in the question.
    tree->GetPersons().value("ch")->SetText("Carl & Kate Hall");
    tree->SetTreeFile(dir.filePath("Tree.txt"));
    form->LoadDetails(tree, QString());
    form->resize(1200, 900);
    // The circle's point is taken once and used for both right-clicks.
    const QPoint circle = onCircle(form->model().records().familyIndex("F297"));

    menus.choose("Delete Family");
    menus.choose(
        "F297, married 1759-01-06, 3 children: Carl && Kate Hall (ch), Dora Hall (dh) and Emil Hall (eh)");
    // The first round picks F297 and answers No, so only the question is recorded and F297 stays.
    boxes.answers.push_back(QMessageBox::No);
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, circle);
    ASSERT_EQ(menus.shown.size(), 2);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.texts()[0].contains("Family F297 of Adam Hall (ah) and Bella Ward (bw), married 1759-01-06.\n"
                                  "Its 3 children are unlinked from it: Carl & Kate Hall (ch), "));

    menus.choose("Delete Family");
    // The second round picks the childless F293 and answers Yes.
    menus.choose("F293, no marriage date, no children");
    boxes.answers.push_back(QMessageBox::Yes);
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, circle);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(
        boxes.texts()[1].contains("Family F293 of Adam Hall (ah) and Bella Ward (bw).\nIt has no children."));
    const auto back = saved();
    EXPECT_FALSE(back->GetFamilies().contains("F293"));
    const SVGFamilyPtr kept = back->GetFamilies().value("F297");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->ChildCount(), 3);
    // Deleting F293 must leave F297 with its 3 children and its one note.
    EXPECT_EQ(kept->GetNotes().size(), 1);
}
