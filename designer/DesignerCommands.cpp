/*
 * Carries out the tree designer's grid commands: moving, creating, editing, deleting and copying
 * persons, pairing spouses, linking children and handling families, changing both the tree and the
 * grid model's link records. Each command runs inside run, which clears pending tree events,
 * catches and reports failures, resets the interaction and then raises the tree's events; nested
 * calls only run their body. Screen changes are not drawn at once: they gather in redraw_ and go
 * to the host in one batch from flush. shown_ remembers which person a cell shows when several
 * share it, and boxTag reads it back.
 */
#include "DesignerCommands.h"

#include <exception>

#include <QSet>

#include "GridModel.h"
#include "foundation/AppError.h"
#include "foundation/StringSets.h"
#include "tree_model/FamilyDescription.h"
#include "tree_model/SVGTree.h"

namespace {
// Named as the source of the errors raised in this file.
const QString kSource = QStringLiteral("FormGrid");
// A person who is still a parent cannot be deleted.
constexpr int kStillLinked = 518;
// The children a family's entry of a choice names; the rest are counted.
constexpr int kChildrenNamed = 5;

// Raises an invalid-key error when no family has the key; callers dereference the result without
// checking it.
SVGFamilyPtr familyOf(const SVGTree& tree, const QString& key) {
    const SVGFamilyPtr family = tree.GetFamilies().value(key);
    if (!family)
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("The specified key name is not in use for any family: ") + key);
    return family;
}

// The same lookup for persons, with its own error text.
SVGBoxPtr personOf(const SVGTree& tree, const QString& key) {
    const SVGBoxPtr person = tree.GetPersons().value(key);
    if (!person)
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("The specified key name is not in use for any person: ") + key);
    return person;
}

// Clears the scope's depth also when the body throws.
struct Depth {
    // The counter owned by the commands; run reads it to tell an outer command from a nested one.
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
};
}  // namespace

// Both are held by reference, so the model and the host must outlive the commands.
DesignerCommands::DesignerCommands(GridModel& model, DesignerHost& host) : model_(model), host_(host) {}

// The model's tree pointer is dereferenced unchecked, so a tree must be set before any command
// runs.
SVGTree& DesignerCommands::tree() const { return *model_.tree(); }

// ---- The command scope

void DesignerCommands::run(const std::function<void()>& body, bool bEvents) {
    // A call from inside another command only runs the body: the outer call does the event
    // handling, error reporting and flushing once for all of them.
    if (depth_ > 0) {
        body();
        return;
    }
    QString error;
    bool failed = false;
    {
        // depth_ stays raised to the end of this block, through the error handling as well, so any
        // run reached from it counts as nested.
        Depth depth(depth_);
        // Events pending from before the command are dropped, so that only this command's events
        // are raised at the end.
        if (bEvents) tree().ClearPendingEvents();
        try {
            body();
        } catch (const AppError& e) {
            // A cancel error ends the command without a report and without resetting the
            // interaction.
            failed = e.number != kCancelErrorNumber;
            error = e.description;
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromLocal8Bit(e.what());
        }
        // Whatever the body changed before it stopped is drawn first, so the screen matches the
        // tree and records as they now are.
        flush();
        if (failed) {
            host_.reportError(error);
            // After a failure the selection, the current cell and family and the scratch child's
            // family are reset, and those redraws are flushed too.
            ResetInteraction();
            flush();
        }
    }
    // Without events the command ends here; with them, the tree's pending events are raised after
    // the batch is drawn, and an AppError from them is reported but nothing is reset.
    if (!bEvents) return;
    try {
        tree().RaisePendingEvents();
    } catch (const AppError& e) {
        host_.reportError(e.description);
    }
}

void DesignerCommands::flush() {
    if (redraw_.isEmpty()) return;
    // The moved-from redraw_ is reset explicitly, since a moved-from object's state is not
    // assured, and before the host is called, so anything queued during host_.redraw starts a
    // fresh batch.
    const GridRedraw changes = std::move(redraw_);
    redraw_ = GridRedraw();
    host_.redraw(changes);
}

// ---- Cells

QString DesignerCommands::boxTag(int iCell) const {
    // The person the host reports as shown wins; else the person last rendered in the cell through
    // shown_, if still among the cell's keys; else the cell's first key. An empty cell gives an
    // empty key.
    if (QString key; host_.shownPerson(iCell, key)) return key;
    const QStringList& keys = model_.occupancy().keysAt(iCell);
    if (keys.isEmpty()) return QString();
    const auto it = shown_.constFind(iCell);
    if (it != shown_.constEnd() && keys.contains(*it)) return *it;
    return keys.first();
}

bool DesignerCommands::isOccupied(int iCell) const { return model_.occupancy().isOccupied(iCell); }

// Shared means more than one person is placed in the cell.
bool DesignerCommands::isShared(int iCell) const { return model_.occupancy().keysAt(iCell).size() > 1; }

void DesignerCommands::renderCell(int iCell, const QString& sPreferred) {
    // Cells numbered zero or below stand for no cell and are ignored. An empty sPreferred forgets
    // the cell's shown person, so boxTag falls back to the cell's first key.
    if (iCell <= 0) return;
    if (sPreferred.isEmpty())
        shown_.remove(iCell);
    else
        shown_.insert(iCell, sPreferred);
    // Only queued here; the drawing happens at flush.
    redraw_.cell(iCell, sPreferred);
}

// ---- Selection and interaction state

void DesignerCommands::ClearSelection() {
    // Every cell the model unselects is queued with the person it showed.
    for (int cell : model_.ClearSelection()) redraw_.cell(cell, shown_.value(cell));
}

void DesignerCommands::ToggleSelect(const QString& key) {
    // A zero cell from the model means there is nothing to redraw.
    if (const int cell = model_.ToggleSelect(key)) redraw_.cell(cell, shown_.value(cell));
}

void DesignerCommands::SelectPerson(const QString& key) {
    if (const int cell = model_.SelectPerson(key)) redraw_.cell(cell, shown_.value(cell));
}

void DesignerCommands::ResetInteraction() {
    // The host's own reset hook runs first; then the selection, the current cell and family (-1
    // for none) and the scratch child's family are cleared.
    if (onReset) onReset();
    ClearSelection();
    model_.currentCell = -1;
    model_.currentFamily = -1;
    model_.records().scratchChild().iFamily = 0;
}

// ---- Moving persons

void DesignerCommands::MovePersonToCell(const QString& key, int iOldCell, int iOldCol, int iOldRow, int iNewCell,
                                        int iNewCol, int iNewRow, bool bRaiseDetails) {
    (void)iOldCol;
    (void)iOldRow;
    // Only the old cell number is used; the old column and row are accepted but ignored.
    SVGTree& t = tree();
    t.SetUnsaved(true);
    int col = iNewCol, row = iNewRow;
    t.SetPerColRow(key, col, row);
    int family = 0;
    // When the person is a child in a drawn family, its child record takes the new cell and its
    // line to the family is redrawn.
    if (const int child = model_.iFindChild(key, family); child > 0) {
        model_.records().setChildCell(child, {iNewCell, iNewCol, iNewRow});
        redraw_.childLines.insert(child);
    }
    // Each family the model reports as linked to this person is redrawn with all its child lines.
    for (int f : model_.RedrawPersonLinks(key, iNewCell, iNewCol, iNewRow)) drawFamilyWithChildren(f);
    model_.refreshPerson(key);
    renderCell(iNewCell, key);
    // The old cell is cleared only when it differs; otherwise the person just drawn there would be
    // wiped.
    if (iOldCell != iNewCell) renderCell(iOldCell);
    // Group moves pass false and raise details once, for the dragged person.
    if (bRaiseDetails) t.RaisePersonDetails(key);
}

// A family's circle and every child line of it are queued together.
void DesignerCommands::drawFamilyWithChildren(int iFamily) {
    redraw_.families.insert(iFamily);
    for (int child : model_.records().childrenOfFamily(iFamily)) redraw_.childLines.insert(child);
}

// Drops the person of the current cell on iTarget. Nothing happens without a valid source and
// target, when both are the same cell, or when the source shows no one.
void DesignerCommands::dropPerson(int iTarget) {
    const int source = model_.currentCell;
    if (source <= 0 || iTarget <= 0 || source == iTarget) return;
    const QString key = boxTag(source);
    if (key.isEmpty()) return;
    const GridGeometry& g = model_.geometry();
    int cS = 0, rS = 0, cT = 0, rT = 0;
    g.GetCellColRow(source, cS, rS);
    g.GetCellColRow(iTarget, cT, rT);
    // An unselected person moves alone; a selected one moves the whole selection by the same
    // column and row offset.
    if (!model_.selection().contains(key)) {
        MovePersonToCell(key, source, cS, rS, iTarget, cT, rT);
    } else {
        const int dc = cT - cS, dr = rT - rS;
        // In a stepped chart every other row (column) stands half a cell
        // further on: a move between rows (columns) of different parity
        // corrects the persons whose own parity would change their offset,
        // so that the group keeps its shape and the dragged person lands on
        // the target.
        const auto correction = [&](int col, int row) {
            // In a vertical stepped chart a drag from column 3 to column 4 adds a row to persons
            // starting in even columns and none to those in odd ones, so the dragged person, from
            // column 3, lands exactly on the target.
            if (!g.stepped) return 0;
            const int from = g.horiz ? rS : cS, to = g.horiz ? rT : cT;
            const int own = g.horiz ? row : col;
            if (from % 2 == 1 && to % 2 == 0) return own % 2 == 0 ? 1 : 0;
            if (from % 2 == 0 && to % 2 == 1) return own % 2 == 1 ? -1 : 0;
            return 0;
        };
        struct Move {
            QString key;
            CellRef from, to;
        };
        QList<Move> moves;
        const QStringList keys = model_.selection().keys();
        moves.reserve(keys.size());
        for (const QString& k : keys) {
            const CellRef from = model_.cellOfPerson(k);
            int col = from.C + dc, row = from.R + dr;
            if (g.horiz)
                col += correction(from.C, from.R);
            else
                row += correction(from.C, from.R);
            // If any person would leave the grid the whole drop is abandoned before anything
            // moves, and the current cell stays set.
            if (col < 1 || col > g.cols || row < 1 || row > g.rows) return;
            moves.append({k, from, g.cellRef(col, row)});
        }
        // All targets are worked out before the first move, so no one moves unless everyone fits.
        for (const Move& m : moves) MovePersonToCell(m.key, m.from.L, m.from.C, m.from.R, m.to.L, m.to.C, m.to.R, false);
        redraw_.selection = true;
        tree().RaisePersonDetails(key);
    }
    // The whole grid is refreshed and the drag ends by clearing the current cell.
    redraw_.refresh = true;
    model_.currentCell = -1;
}

// ---- Spouses

QString DesignerCommands::iFamilyOfCouple(int iCell1, int iCell2) const {
    // Finds a family of the first cell's person whose two parents are exactly the two cells'
    // persons, in either order; of several, the earliest in the tree's family order. Families with
    // a missing parent are skipped, and an empty key means none.
    const QString a = boxTag(iCell1), b = boxTag(iCell2);
    const SVGBoxPtr first = tree().GetPersons().value(a);
    if (!first) return QString();
    const FamilyDict& families = tree().GetFamilies();
    QString found;
    int foundAt = -1;
    for (const QString& key : first->GetFamKeys().keys()) {
        const SVGFamilyPtr family = families.value(key);
        if (!family || !family->GetFirstPar() || !family->GetSecPar()) continue;
        const QString p1 = family->GetFirstPar()->GetKey(), p2 = family->GetSecPar()->GetKey();
        if (!((p1 == a && p2 == b) || (p1 == b && p2 == a))) continue;
        const int at = families.indexOf(key);
        if (foundAt < 0 || at < foundAt) {
            found = key;
            foundAt = at;
        }
    }
    return found;
}

void DesignerCommands::linkSpouses(int iStart, int iTarget) {
    // A drop off the grid or on an empty cell does nothing; a drop on the start cell, on a shared
    // cell or on a couple already paired is refused with a warning.
    if (iTarget <= 0 || !isOccupied(iTarget)) return;
    if (iTarget == iStart) {
        host_.warn(QStringLiteral("The two spouses must be distinct from each other"));
        return;
    }
    if (isShared(iStart) || isShared(iTarget)) {
        host_.warn(QStringLiteral("Ambiguous spouse"));
        return;
    }
    const QString paired = iFamilyOfCouple(iStart, iTarget);
    if (!paired.isEmpty()) {
        host_.warn(QStringLiteral("These spouses are already paired in family ") + paired);
        return;
    }
    SVGTree& t = tree();
    // The host creates the family and returns its key, empty when nothing was created.
    const QString key = host_.CreateFamily(t, boxTag(iStart), boxTag(iTarget));
    if (key.isEmpty()) return;
    // With a viewpoint active the new family is added to it, and a pending viewpoint change is
    // noted when AddFamRef returns true.
    if (const SVGViewpointPtr view = t.GetViewpoint()) {
        const SVGFamilyPtr family = familyOf(t, key);
        if (view->AddFamRef(*family)) t.SetPendingViewpointPFChange(view->GetKey());
    }
    // The grid records are added after the tree has the family, then the tree is marked unsaved.
    addFamilyRecords(key);
    t.SetUnsaved(true);
}

// Before spouse links change, gathers every person in the related-spouse lists of the given
// persons and resets those lists. The returned function, called after the change, visits once each
// family where one of them is a parent, counts the first parent's list as related at three or more
// entries, and redraws only families whose flag differs.
std::function<void()> DesignerCommands::spouseGroupsChanging(const QStringList& persons) {
    const PersonDict& all = tree().GetPersons();
    QSet<QString> group;
    for (const QString& key : persons)
        if (const SVGBoxPtr p = all.value(key))
            for (const QString& k : p->GetRelatedSpouses().split(u',', Qt::SkipEmptyParts)) group.insert(k);
    for (const QString& k : group)
        if (const SVGBoxPtr p = all.value(k)) p->ResetRelatedSpouses();
    // The group is captured by copy; this object must still exist when the function is called.
    return [this, group] {
        LinkRecords& records = model_.records();
        const PersonDict& all = tree().GetPersons();
        QSet<int> seen;
        for (const QString& k : group) {
            for (int f : records.familiesOfParent(k)) {
                if (seen.contains(f)) continue;
                seen.insert(f);
                const SVGBoxPtr first = all.value(records.family(f).Key1);
                const bool related = first && iSetCount(first->GetRelatedSpouses(), QStringLiteral(",")) >= 3;
                if (related == records.family(f).bRelatedSpouses) continue;
                records.setRelatedSpouses(f, related);
                drawFamilyWithChildren(f);
            }
        }
    };
}

// Adds grid records for a tree family: a family record and a child record for each child that has
// a cell. Any child without a cell marks the family as having more children. A record index of
// zero or less means no record was made, and then only the spouse flags are recomputed.
void DesignerCommands::addFamilyRecords(const QString& key) {
    const SVGFamilyPtr family = familyOf(tree(), key);
    QStringList parents;
    for (const SVGBoxPtr& parent : {family->GetFirstPar(), family->GetSecPar()})
        if (parent) parents << parent->GetKey();
    // The spouse lists are reset before the new family's record exists and recomputed after, so
    // the new family is among those checked.
    const auto recompute = spouseGroupsChanging(parents);
    const int i = model_.AddFamilyRecord(key, *family);
    if (i > 0) {
        bool missing = false;
        for (const SVGBoxPtr& child : family->GetChildren()) {
            if (child && model_.occupancy().cellOf(child->GetKey()) > 0)
                model_.AddChildRecord(i, *child);
            else
                missing = true;
        }
        if (missing) model_.records().setMoreChildren2(i, true);
        drawFamilyWithChildren(i);
    }
    recompute();
}

// ---- Children

bool DesignerCommands::isAncestor(const QString& ancestor, const QString& person) const {
    // Walks up from person through both parents of every family that has them as a child, depth
    // first; seen visits each parent once, so a loop in the data still ends.
    const SVGTree& t = tree();
    const FamilyDict& families = t.GetFamilies();
    QSet<QString> seen;
    QStringList todo{person};
    while (!todo.isEmpty()) {
        const QString key = todo.takeLast();
        for (const QString& fam : t.ChildFamilies(key)) {
            const SVGFamilyPtr family = families.value(fam);
            if (!family) continue;
            for (const SVGBoxPtr& parent : {family->GetFirstPar(), family->GetSecPar()}) {
                if (!parent) continue;
                const QString p = parent->GetKey();
                if (p == ancestor) return true;
                if (!seen.contains(p)) {
                    seen.insert(p);
                    todo.append(p);
                }
            }
        }
    }
    return false;
}

// Returns why childKey may not become a child of familyKey, or an empty text when it may: being
// one of its parents, already being a child of a family (checked only when bHasFamily is false),
// or being an ancestor of either parent, which would close a loop.
QString DesignerCommands::childRefusal(const QString& childKey, const QString& familyKey, bool bHasFamily) const {
    const SVGFamilyPtr family = familyOf(tree(), familyKey);
    QStringList parents;
    for (const SVGBoxPtr& parent : {family->GetFirstPar(), family->GetSecPar()})
        if (parent) parents << parent->GetKey();
    if (parents.contains(childKey)) return QStringLiteral("Child must be distinct from parents");
    const QString current = bHasFamily ? QString() : tree().ChildFamily(childKey);
    if (!current.isEmpty())
        return QStringLiteral("Child ") + childKey + QStringLiteral(" is already associated with family ") + current;
    for (const QString& parent : parents)
        if (isAncestor(childKey, parent))
            return QStringLiteral("Child ") + childKey + QStringLiteral(" is an ancestor of ") + parent +
                   QStringLiteral(", a parent of family ") + familyKey;
    return QString();
}

// Ends a drag of a child line at the point at. iChild 0 is a new line drawn out of a circle; a
// family number of zero or a record not in use ends the drag.
void DesignerCommands::endChildLineDrag(int iChild, bool bChildEnd, QPointF at) {
    LinkRecords& records = model_.records();
    int f = records.child(iChild).iFamily;
    if (f <= 0 || !records.family(f).inUse()) return;
    SVGTree& t = tree();
    // A copy, since it is replaced when the user picks another family of the circle.
    FamilyRecord family = records.family(f);
    QString familyKey = family.Key;
    if (!bChildEnd) {
        // The family end: the child moves to the family whose circle it was
        // dropped on; of several families drawn as one circle, to the one
        // the user picks (its own among them, which changes nothing).
        const QString childKey = records.child(iChild).Key;
        int g = model_.iCircleAtPoint(at.x(), at.y());
        // g of 0 means the drop missed every circle.
        if (g != 0)
            g = chooseFamilyAtCircle(
                g, QStringLiteral("Move ") + childKey + QStringLiteral(" to which family?"), at);
        // Dropping on the child's own family changes nothing.
        if (g == 0 || g == f) return;
        const QString newKey = records.family(g).Key;
        const SVGFamilyPtr oldFamily = familyOf(t, familyKey), newFamily = familyOf(t, newKey);
        const SVGBoxPtr child = personOf(t, childKey);
        // The child leaves its family for the new one: only the new family's
        // parents and lineage can refuse it.
        QString refusal;
        // bHasFamily true skips the already-a-child check, as the child is leaving its current
        // family; a child already in the new family is caught here instead.
        if (newFamily->ChildExists(childKey))
            refusal = QStringLiteral("Child ") + childKey + QStringLiteral(" is already associated with family ") + newKey;
        else
            refusal = childRefusal(childKey, newKey, true);
        if (!refusal.isEmpty()) {
            host_.warn(refusal);
            return;
        }
        // The tree changes only after every check has passed.
        oldFamily->RemChild(child);
        newFamily->AddChild(child);
        records.setChildFamily(iChild, g);
        redraw_.childLines.insert(iChild);
        t.SetUnsaved(true);
        // Both families' details are raised, the old one first.
        t.RaiseFamilyDetails(familyKey);
        t.RaiseFamilyDetails(newKey);
        return;
    }
    // The child end: the person of the cell becomes the child.
    const int c = model_.iCellAtPoint(at.x(), at.y());
    // The child end must land on an occupied cell with one person who is neither parent of the
    // family.
    if (c == 0 || !isOccupied(c)) return;
    if (isShared(c)) {
        host_.warn(QStringLiteral("Ambiguous child"));
        return;
    }
    if (c == family.LCR1.L || c == family.LCR2.L) {
        host_.warn(QStringLiteral("Child must be distinct from parents"));
        return;
    }
    // Dropping an existing line back on its own child changes nothing.
    if (iChild != 0 && c == records.child(iChild).LCR.L) return;
    const QString key = boxTag(c);
    int h = 0;
    // h is set to the drawn family that already has this person as a child, and stays 0 if there
    // is none.
    model_.iFindChild(key, h);
    if (h != 0) {
        host_.warn(QStringLiteral("Child ") + key + QStringLiteral(" is already associated with family ") +
                   records.family(h).Key);
        return;
    }
    if (iChild == 0) {
        // A drag from a circle drawn for several families: the person
        // becomes a child of the one the user picks.
        f = chooseFamilyAtCircle(
            f, QStringLiteral("Add ") + key + QStringLiteral(" as a child of which family?"), at);
        // Cancelling the choice ends the drag with nothing changed.
        if (f == 0) return;
        family = records.family(f);
        familyKey = family.Key;
    }
    if (const QString refusal = childRefusal(key, familyKey, false); !refusal.isEmpty()) {
        host_.warn(refusal);
        return;
    }
    const SVGFamilyPtr oFam = familyOf(t, familyKey);
    const SVGBoxPtr person = personOf(t, key);
    // An existing line moves from its old child to the new one, and the old child leaves the
    // family in the tree.
    if (iChild != 0) {
        oFam->RemChild(personOf(t, records.child(iChild).Key));
        oFam->AddChild(person);
        records.setChildPerson(iChild, key, model_.cellOfPerson(key), person->GetTentative());
        redraw_.childLines.insert(iChild);
    } else {
        oFam->AddChild(person);
        // The scratch record's family is cleared so the next drag from a circle starts fresh; the
        // new child record is what gets drawn.
        records.scratchChild().iFamily = 0;
        redraw_.childLines.insert(model_.AddChildRecord(f, *person));
    }
    t.SetUnsaved(true);
    t.RaiseFamilyDetails(familyKey);
}

// ---- Popup entries

void DesignerCommands::runPopupItem(const QString& name) {
    // Entries listed here are called directly, each running its own command scope; other entries
    // come from otherCommands and are run through run here. An unknown name or an empty function
    // does nothing.
    static const QHash<QString, void (DesignerCommands::*)()> kCommands = {
        {QStringLiteral("mnuCreatePerson"), &DesignerCommands::mnuCreatePerson_Click},
        {QStringLiteral("mnuEditPerson"), &DesignerCommands::mnuEditPerson_Click},
        {QStringLiteral("mnuDeletePerson"), &DesignerCommands::mnuDeletePerson_Click},
        {QStringLiteral("mnuCopyPerson"), &DesignerCommands::mnuCopyPerson_Click},
        {QStringLiteral("mnuUnlinkChild"), &DesignerCommands::mnuUnlinkChild_Click},
        {QStringLiteral("mnuEditFamily"), &DesignerCommands::mnuEditFamily_Click},
        {QStringLiteral("mnuDeleteFamily"), &DesignerCommands::mnuDeleteFamily_Click},
        {QStringLiteral("mnuCopyFamily"), &DesignerCommands::mnuCopyFamily_Click},
        {QStringLiteral("mnuShowHideChildLinks"), &DesignerCommands::mnuShowHideChildLinks_Click},
        {QStringLiteral("mnuToggleChildSelect"), &DesignerCommands::mnuToggleChildSelect_Click},
    };
    if (const auto it = kCommands.constFind(name); it != kCommands.constEnd()) {
        (this->*it.value())();
        return;
    }
    if (const auto other = otherCommands.constFind(name); other != otherCommands.constEnd() && *other)
        run(*other);
}

void DesignerCommands::mnuCreatePerson_Click() {
    // The host creates the person; it is placed at the current cell only when that cell maps to a
    // column and row, and otherwise stays in the tree without a cell.
    run([this] {
        ClearSelection();
        SVGTree& t = tree();
        const QString key = host_.CreateBox(t);
        if (!key.isEmpty()) {
            int col = 0, row = 0;
            if (model_.geometry().GetCellColRow(model_.currentCell, col, row)) {
                t.SetPerColRow(key, col, row);
                model_.refreshPerson(key);
                renderCell(model_.currentCell, key);
            }
        }
        // The current cell is cleared on every normal ending, also when nothing was created.
        model_.currentCell = -1;
    });
}

void DesignerCommands::mnuEditPerson_Click() {
    run([this] {
        ClearSelection();
        SVGTree& t = tree();
        // The root is read before editing: if the edit makes someone else the root, the former
        // root's cell is drawn again.
        const SVGBoxPtr oldRoot = t.GetRootPerson();
        const int cell = model_.currentCell;
        const QString key = boxTag(cell);
        if (key.isEmpty()) return;
        if (host_.EditBox(t, key)) {
            const SVGBoxPtr newRoot = t.GetRootPerson();
            if (oldRoot && newRoot.get() != oldRoot.get()) {
                const QString oldKey = oldRoot->GetKey();
                renderCell(model_.cellOfPerson(oldKey).L, oldKey);
            }
            renderCell(cell, key);
            int family = 0;
            // A child record takes the new tentative flag so that its line is drawn to match.
            if (const int child = model_.iFindChild(key, family); child > 0) {
                model_.records().setChildTentative(child, personOf(t, key)->GetTentative());
                redraw_.childLines.insert(child);
            }
            t.RaisePersonDetails(key);
        }
        model_.currentCell = -1;
    });
}

void DesignerCommands::mnuDeletePerson_Click() {
    run([this] {
        const int n = model_.selection().count();
        // One selected person who is not in the current cell makes it unclear which to delete, so
        // the command refuses. Otherwise a selection of any size is deleted, else the current
        // cell's person.
        if (n == 1 && model_.cellOfPerson(model_.selection().keys().first()).L != model_.currentCell) {
            host_.warn(QStringLiteral("Ambiguity between selected person and current person"));
            return;
        }
        if (n >= 1) {
            if (!host_.askYesNo(QStringLiteral("Are you sure you want to delete the selected persons?"))) return;
            const QStringList keys = model_.selection().keys();
            // The keys are copied before the selection is cleared, since clearing empties it.
            ClearSelection();
            // A person still in a family raises an error that stops the loop; persons deleted
            // before it stay deleted.
            for (const QString& key : keys) bDeletePerson(key, model_.cellOfPerson(key).L);
        } else {
            const QString key = boxTag(model_.currentCell);
            if (key.isEmpty()) return;
            if (!host_.askYesNo(QStringLiteral("Are you sure you want to delete person ") + key + QStringLiteral("?")))
                return;
            bDeletePerson(key, model_.currentCell);
        }
        model_.currentCell = -1;
    });
}

bool DesignerCommands::bDeletePerson(const QString& key, int iCell) {
    SVGTree& t = tree();
    const SVGBoxPtr person = personOf(t, key);
    // The family set refuses the delete when not empty, and the message uses the plural when
    // iSetCount finds more than one entry.
    const QString fams = person->GetFamSet();
    if (!fams.isEmpty()) {
        const QString w = iSetCount(fams, QStringLiteral(",")) > 1 ? QStringLiteral("families") : QStringLiteral("family");
        raiseError(kStillLinked, kSource,
                   QStringLiteral("Person ") + key + QStringLiteral(" is still associated with ") + w +
                       QStringLiteral(": ") + fams);
    }
    // Its child lines go, and it leaves every family of the tree that has it
    // as a child, shown or not: the saved file must not name a person that
    // is gone.
    LinkRecords& records = model_.records();
    // iFindChild is asked again after each freeChild until no child record for the key remains.
    for (int family = 0, child = model_.iFindChild(key, family); child > 0; child = model_.iFindChild(key, family)) {
        records.freeChild(child);
        redraw_.childLines.insert(child);
    }
    for (const QString& fam : t.ChildFamilies(key))
        if (const SVGFamilyPtr family = t.GetFamilies().value(fam)) family->RemChild(person);
    // Deleting the root person leaves the tree without one.
    if (key == t.GetDisplay()->GetRootKey()) t.SetRootPerson(nullptr);
    t.RemPerson(key);
    model_.selection().remove(key);
    model_.refreshPerson(key);
    renderCell(iCell);
    // Always true: a failure leaves by error instead.
    return true;
}

void DesignerCommands::mnuCopyPerson_Click() {
    run([this] {
        const int n = model_.selection().count();
        // The same ambiguity rule as for deleting.
        if (n == 1 && model_.cellOfPerson(model_.selection().keys().first()).L != model_.currentCell) {
            host_.warn(QStringLiteral("Ambiguity between selected person and current person"));
            return;
        }
        SVGTree& t = tree();
        QString text;
        // With no selection the current cell's person is packed alone; otherwise the sorted
        // selection is packed and then unselected.
        if (n == 0) {
            const QString key = boxTag(model_.currentCell);
            if (key.isEmpty()) return;
            text = t.Pack1Person(*personOf(t, key));
        } else {
            text = t.PackNPersons(model_.sSortedSelection());
            ClearSelection();
        }
        host_.setClipboardText(text);
        model_.currentCell = -1;
    });
}

void DesignerCommands::mnuUnlinkChild_Click() {
    run([this] {
        const QString key = boxTag(model_.currentCell);
        int f = 0;
        const int i = model_.iFindChild(key, f);
        // f stays 0 when the person is no child of a drawn family.
        if (f == 0) {
            host_.warn(QStringLiteral("Person ") + key + QStringLiteral(" is not associated with a family"));
            return;
        }
        SVGTree& t = tree();
        LinkRecords& records = model_.records();
        const QString familyKey = records.family(f).Key;
        // The child leaves the family in the tree, its record is freed and its line queued for
        // removal.
        familyOf(t, familyKey)->RemChild(personOf(t, records.child(i).Key));
        records.freeChild(i);
        redraw_.childLines.insert(i);
        t.SetUnsaved(true);
        t.RaiseFamilyDetails(familyKey);
    });
}

// ---- Families drawn as one circle

int DesignerCommands::chooseFamilyAtCircle(int iFamily, const QString& question, QPointF at) {
    // No family at the circle gives 0, and one gives iFamily without asking. Otherwise the popup's
    // answer, a family key, is mapped back to its record index; an empty or unknown answer gives
    // 0.
    const QList<int> families = model_.familiesAtCircle(iFamily);
    if (families.size() <= 1) return families.isEmpty() ? 0 : iFamily;
    const QString chosen = host_.popup(familyChoice(question, families), at);
    for (int f : families)
        if (!chosen.isEmpty() && model_.records().family(f).Key == chosen) return f;
    return 0;
}

// Asks which of the current circle's families is meant and stores the answer as the current
// family, -1 when there is none or the user cancels.
bool DesignerCommands::chooseCurrentFamily(const QString& question) {
    const int current = model_.currentFamily;
    const int chosen =
        current > 0 ? chooseFamilyAtCircle(current, question, model_.circleCentre(current)) : 0;
    model_.currentFamily = chosen > 0 ? chosen : -1;
    return chosen > 0;
}

PopupMenuModel DesignerCommands::familyChoice(const QString& question, const QList<int>& families) const {
    // Entries without a key open the menu; each family entry is keyed by its family key, which
    // chooseFamilyAtCircle compares with the answer.
    PopupMenuModel menu{{QString(), question, false}, {QString(), QString(), true, true}};
    for (int f : families) {
        const QString key = model_.records().family(f).Key;
        const SVGFamilyPtr family = tree().GetFamilies().value(key);
        // A family missing from the tree is listed by its key alone.
        menu.append({key, family ? FamilyDescription::summary(*family, kChildrenNamed) : key, true});
    }
    return menu;
}

QString DesignerCommands::deleteFamilyQuestion(const SVGFamily& family) {
    // Builds the confirmation text: the family key, its parents once each (both entries may be the
    // same person), the marriage date if any, what happens to its children by count, and a line
    // when it has notes.
    QString text = QStringLiteral("Are you sure you want to delete this family relationship?\n\nFamily ") +
                   family.GetKey();
    QList<SVGBoxPtr> parents;
    for (const SVGBoxPtr& parent : {family.GetFirstPar(), family.GetSecPar()})
        if (parent && !parents.contains(parent)) parents << parent;
    if (!parents.isEmpty()) text += QStringLiteral(" of ") + FamilyDescription::personList(parents);
    const QString date = FamilyDescription::marriageDate(family);
    if (!date.isEmpty()) text += QStringLiteral(", married ") + date;
    text += u'.';
    const QList<SVGBoxPtr> children = family.GetChildren();
    if (children.isEmpty())
        text += QStringLiteral("\nIt has no children.");
    else if (children.size() == 1)
        text += QStringLiteral("\nIts child ") + FamilyDescription::personList(children) +
                QStringLiteral(" is unlinked from it.");
    else
        text += QStringLiteral("\nIts ") + FamilyDescription::childCount(int(children.size())) +
                QStringLiteral(" are unlinked from it: ") + FamilyDescription::personList(children) + u'.';
    if (!family.GetNotes().isEmpty()) text += QStringLiteral("\nIts notes are deleted with it.");
    return text;
}

// ---- Family commands

void DesignerCommands::mnuEditFamily_Click() {
    run([this] {
        ClearSelection();
        const int shown = model_.currentFamily;
        // The command needs a current family record in use; chooseCurrentFamily may then switch to
        // another family drawn at the same circle.
        if (shown <= 0 || !model_.records().family(shown).inUse()) return;
        if (!chooseCurrentFamily(QStringLiteral("Edit which family?"))) return;
        const int current = model_.currentFamily;
        SVGTree& t = tree();
        const QString key = model_.records().family(current).Key;
        QString childSet;
        // childSet comes back as a comma list of child keys to draw again, and it is read whether
        // or not EditFamily returned true.
        const bool ok = host_.EditFamily(t, key, childSet);
        if (ok) {
            const SVGFamilyPtr family = familyOf(t, key);
            // The record takes the tree's more-children and liaison flags so that the circle is
            // drawn to match.
            model_.records().setFamilyFlags(current, family->GetMoreChildren(), family->GetLiaison());
            redraw_.families.insert(current);
            t.RaiseFamilyDetails(key);
        }
        if (!childSet.isEmpty()) {
            for (const QString& child : childSet.split(u',', Qt::SkipEmptyParts)) {
                const SVGBoxPtr person = t.GetPersons().value(child);
                if (!person) continue;
                // A child outside the view shown has no box and no line.
                const int cell = model_.cellOfPerson(child).L;
                if (cell > 0 && model_.occupancy().keysAt(cell).contains(child)) renderCell(cell, child);
                int f = 0;
                if (const int record = model_.iFindChild(child, f); record > 0) {
                    model_.records().setChildTentative(record, person->GetTentative());
                    redraw_.childLines.insert(record);
                }
            }
        }
        model_.currentFamily = -1;
    });
}

void DesignerCommands::mnuDeleteFamily_Click() {
    run([this] {
        const int shown = model_.currentFamily;
        if (shown <= 0 || !model_.records().family(shown).inUse()) return;
        const int current =
            chooseFamilyAtCircle(shown, QStringLiteral("Delete which family?"), model_.circleCentre(shown));
        // A cancelled choice clears the current family; a No to the question keeps it.
        if (current == 0) {
            model_.currentFamily = -1;
            return;
        }
        SVGTree& t = tree();
        const QString key = model_.records().family(current).Key;
        const SVGFamilyPtr family = familyOf(t, key);
        if (!host_.askYesNo(deleteFamilyQuestion(*family))) return;
        ClearSelection();
        // Checked before anything changes, so that the family goes with its
        // child links or stays as it was.
        for (const SVGBoxPtr& parent : {family->GetFirstPar(), family->GetSecPar()})
            if (parent && !parent->GetFamKeys().contains(key))
                raiseError(ErrorOffset::InvalidKey, QStringLiteral("SVGBox"),
                           QStringLiteral("Person ") + parent->GetKey() +
                               QStringLiteral(" is not associated with family ") + key);
        QStringList parents;
        for (const SVGBoxPtr& parent : {family->GetFirstPar(), family->GetSecPar()})
            if (parent) parents << parent->GetKey();
        // Spouse lists are reset before the family goes and recomputed after the parents' families
        // have changed.
        const auto recompute = spouseGroupsChanging(parents);
        family->RemAllChildren();
        const SVGBoxPtr first = family->GetFirstPar(), second = family->GetSecPar();
        if (first) first->RemFamSet(key);
        // When both parent entries are the same person, its family set is changed once.
        if (second && second != first) second->RemFamSet(key);
        t.RemFamily(key);
        LinkRecords& records = model_.records();
        // The family's child records are freed and their lines and the circle queued for redraw.
        for (int child : records.childrenOfFamily(current)) {
            records.freeChild(child);
            redraw_.childLines.insert(child);
        }
        records.freeFamily(current);
        redraw_.families.insert(current);
        recompute();
        model_.currentFamily = -1;
    });
}

void DesignerCommands::mnuCopyFamily_Click() {
    run([this] {
        ClearSelection();
        const int shown = model_.currentFamily;
        if (shown <= 0 || !model_.records().family(shown).inUse()) return;
        if (!chooseCurrentFamily(QStringLiteral("Copy which family?"))) return;
        SVGTree& t = tree();
        // The packed family text goes to the host's clipboard.
        const QString text = t.Pack1Family(*familyOf(t, model_.records().family(model_.currentFamily).Key));
        host_.setClipboardText(text);
        model_.currentFamily = -1;
    });
}

// The circle's lines are those of every family drawn as that circle: they
// are shown or hidden together, as the circle's frame says.
void DesignerCommands::mnuShowHideChildLinks_Click() {
    run([this] {
        const int current = model_.currentFamily;
        if (current <= 0 || !model_.records().family(current).inUse()) return;
        // The current family's flag decides for all: every family of the circle is set to its
        // opposite, so mixed states become one.
        const bool hidden = model_.records().family(current).bChildrenHidden;
        for (int f : model_.familiesAtCircle(current)) {
            model_.records().setChildrenHidden(f, !hidden);
            drawFamilyWithChildren(f);
        }
    });
}

// The children of every family drawn as the circle, each once.
void DesignerCommands::mnuToggleChildSelect_Click() {
    run([this] {
        const int current = model_.currentFamily;
        if (current <= 0 || !model_.records().family(current).inUse()) return;
        QSet<QString> toggled;
        for (int f : model_.familiesAtCircle(current)) {
            const SVGFamilyPtr family = familyOf(tree(), model_.records().family(f).Key);
            for (const SVGBoxPtr& child : family->GetChildren()) {
                // toggled keeps a child of two families of the circle from being toggled twice,
                // which would undo its selection.
                if (!child || toggled.contains(child->GetKey())) continue;
                toggled.insert(child->GetKey());
                ToggleSelect(child->GetKey());
            }
        }
        model_.currentFamily = -1;
    });
}
