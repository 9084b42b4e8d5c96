/*
 * Keeps the Tree Designer grid's state that comes from the tree: the cell geometry read from the
 * tree's display, one stock image per sex, which persons occupy which cells, the selection, and
 * the family and child link records. A tree is taken with takeTree. prepareGrid then applies the
 * size rule, checks the stock images and fills the occupancy, and BuildFamilyRecords fills the
 * link records. The geometry methods turn those records into lines, circles and hit tests. Cell
 * index 0 stands for a position outside the grid, and record index 0 is never used.
 */
#include "GridModel.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "foundation/AppError.h"
#include "foundation/Reporter.h"
#include "foundation/StringSets.h"
#include "tree_model/SVGTree.h"
#include "tree_model/TreeText.h"

namespace {
const QString kSource = QStringLiteral("FormGrid");

// Distance from a point to a line segment.
double distanceToSegment(QPointF p, const QLineF& line) {
    const QPointF d = line.p2() - line.p1();
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - line.x1()) * d.x() + (p.y() - line.y1()) * d.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = line.p1() + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}
}  // namespace

QString GridModel::veryLargeGridQuestion(int cols, int rows) {
    return QStringLiteral("Are you sure you want to enter with this very large grid requirement (%1,%2)?")
        .arg(cols)
        .arg(rows);
}

SVGDisplay* GridModel::display() const { return tree_ ? tree_->GetDisplay() : nullptr; }

// tree_ must be set before the two reads, since display() goes through it; the zoom always starts
// at 12.
void GridModel::takeTree(SVGTree* oTr) {
    tree_ = oTr;
    takeDisplaySizes();
    takeStockImages();
    geometry_.zoom = 12;
}

// Sizes are rounded to the nearest integer; with no display the geometry keeps its previous
// values.
void GridModel::takeDisplaySizes() {
    const SVGDisplay* d = display();
    if (!d) return;
    geometry_.boxW = int(std::nearbyint(d->GetBoxW()));
    geometry_.boxH = int(std::nearbyint(d->GetBoxH()));
    geometry_.marginW = int(std::nearbyint(d->GetMarginW()));
    geometry_.marginH = int(std::nearbyint(d->GetMarginH()));
    geometry_.horiz = d->GetHoriz();
    geometry_.stepped = d->GetStepped();
}

void GridModel::takeStockImages() {
    const SVGDisplay* d = display();
    if (!d) return;
    // The order female, male, unknown, other matches the sex codes in RenderCell and the warnings
    // in checkStockImages.
    const QString names[4] = {d->StockImageF(), d->StockImageM(), d->StockImageU(), d->StockImageX()};
    for (int i = 0; i < 4; ++i) stock_[i] = tree_->GetPlaceKeys().ExpandURLName(names[i], true, false);
}

// Reads the tree's grid size as is; applyGridSizeRule checks and may cut it afterwards.
void GridModel::readGridSize() {
    int cols = 0, rows = 0;
    tree_->GetGridColRow(cols, rows);
    geometry_.cols = cols;
    geometry_.rows = rows;
}

void GridModel::refuseTooLargeGrid(int cols, int rows) {
    // Raises an error instead of returning, so the caller's command ends there.
    if (cols > GridGeometry::kMaxSide || rows > GridGeometry::kMaxSide)
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("The grid of %1 columns and %2 rows is too large for the Tree Designer, which "
                                  "takes at most %3 columns and %3 rows.")
                       .arg(cols)
                       .arg(rows)
                       .arg(GridGeometry::kMaxSide));
}

// Checks a view before it is taken. An empty view name means the full grid. An unknown view name
// leaves 0 by 0, which passes.
void GridModel::refuseTooLargeView(const SVGTree& tree, const QString& sView) {
    int cols = 0, rows = 0;
    if (sView.isEmpty()) {
        tree.GetFullGridColRow(cols, rows);
    } else if (const SVGViewpointPtr viewpoint = tree.GetViewpoints().value(sView)) {
        cols = viewpoint->GetCols();
        rows = viewpoint->GetRows();
    }
    refuseTooLargeGrid(cols, rows);
}

// A grid of at most 2000 cells and at most 100 per side passes without a question. A larger one is
// asked about. On no, each side is first cut to 100 and then both are scaled by sqrt(2000/cells),
// keeping the proportion. Example: 100 by 50 is 5000 cells, so the factor is about 0.632, giving
// 63 columns and 31 rows, or 1953 cells.
void GridModel::applyGridSizeRule() {
    int& cols = geometry_.cols;
    int& rows = geometry_.rows;
    refuseTooLargeGrid(cols, rows);
    const qint64 cells = qint64(cols) * rows;
    if (cells < 2001 && cols < 101 && rows < 101) return;
    // The size asked about is kept in the tree's stored orientation, so that
    // turning the chart does not ask again.
    const int storedCols = geometry_.horiz ? cols : rows, storedRows = geometry_.horiz ? rows : cols;
    bool yes;
    if (storedCols == askedCols_ && storedRows == askedRows_) {
        yes = askedAnswer_;
    } else {
        const QString question = veryLargeGridQuestion(cols, rows);
        // The askVeryLargeGrid hook comes before the reporter; with neither, the answer counts as
        // no, and the grid is cut.
        yes = askVeryLargeGrid ? askVeryLargeGrid(question) : (reporter_ && reporter_->askYesNo(question));
        // The answer is remembered, so the same size is not asked about again, and the same answer
        // is reused.
        askedCols_ = storedCols;
        askedRows_ = storedRows;
        askedAnswer_ = yes;
    }
    if (yes) return;
    cols = std::min(cols, 100);
    rows = std::min(rows, 100);
    if (qint64(cols) * rows > 2000) {
        const float factor = std::sqrt(2000.0f / float(cols * rows));
        // Both sides are at most 100 here, so cols * rows cannot overflow, and flooring keeps the
        // product at or under 2000.
        rows = int(std::floor(float(rows) * factor));
        cols = int(std::floor(float(cols) * factor));
    }
}

void GridModel::checkStockImages() {
    static const char* const kWarnings[4] = {
        "Stock female image does not exist: ", "Stock male image does not exist: ",
        "Stock image for unknown/unspecified sex does not exist: ",
        "Stock image for other/indeterminate sex does not exist: "};
    for (int i = 0; i < 4; ++i) {
        // An empty path is left alone. A path that names no existing file is warned about and
        // cleared, so RenderCell shows text without an image for that sex.
        if (stock_[i].isEmpty() || QFileInfo(stock_[i]).isFile()) continue;
        if (reporter_) reporter_->warn(QString::fromLatin1(kWarnings[i]) + stock_[i]);
        stock_[i].clear();
    }
}

// first is shared across one pass, so the heading warning appears once and then each person
// outside the grid gets one log line.
void GridModel::reportOutsidePerson(bool& first, const QString& key, int col, int row) const {
    if (!reporter_) return;
    if (first) reporter_->warn(QStringLiteral("Logging the coordinates of persons who are now outside the bounds of the grid"));
    first = false;
    reporter_->logLine(QStringLiteral("The coordinates of person %1 (Col %2, Row %3) are outside the bounds of the grid")
                           .arg(key)
                           .arg(col)
                           .arg(row));
}

void GridModel::buildOccupancy() {
    occupancy_.clear();
    PersonDict scratch;
    // scratch only backs the returned dictionary when the tree must build it; the reference is
    // used, not scratch itself.
    const PersonDict& persons = tree_->GetViewPersons(scratch);
    bool first = true;
    int order = 0;
    // order is the person's position in the view's persons and is given to the occupancy with each
    // placement.
    for (auto it = persons.begin(); it != persons.end(); ++it, ++order) {
        int col = 0, row = 0;
        tree_->GetPerColRow(*it->second, col, row);
        const int cell = geometry_.iCellIndex(col, row);
        // Persons outside the grid are reported and not placed, so their cells stay empty.
        if (cell == 0)
            reportOutsidePerson(first, it->first, col, row);
        else
            occupancy_.place(it->first, cell, order);
    }
}

void GridModel::prepareGrid() {
    // The size rule runs first, because buildOccupancy computes cell indices from the final column
    // and row counts.
    applyGridSizeRule();
    checkStockImages();
    buildOccupancy();
}

CellAppearance GridModel::RenderCell(int iCell, int iCol, int iRow, const QString& sPreferred,
                                     QString& sKeyList) const {
    // "?" asks for the cell's key list to be looked up, and the list found is written back to the
    // caller through sKeyList.
    if (sKeyList == QStringLiteral("?")) sKeyList = occupancy_.keyList(iCell);
    CellAppearance look;
    const bool several = sKeyList.contains(u',');
    // A preferred key wins; otherwise item 1 of a comma list is used, or a single key is used
    // whole.
    const QString shown = !sPreferred.isEmpty() ? sPreferred
                          : several             ? sSetItem(sKeyList, 1, QStringLiteral(","))
                                                : sKeyList;
    const SVGBoxPtr person = sKeyList.isEmpty() ? nullptr : tree_->GetPersons().value(shown);
    // An empty cell, or a key the tree does not know, shows only its "(col,row)" caption and stays
    // unoccupied.
    if (!person) {
        look.caption = QStringLiteral("(%1,%2)").arg(iCol).arg(iRow);
        return look;
    }
    look.occupied = true;
    look.tag = person->GetKey();
    const QString sex = person->GetSex();
    QString image = person->GetImage();
    // With no image of its own, the person takes the stock image for its sex code. A stock path
    // cleared by checkStockImages stays empty.
    if (image.isEmpty()) {
        static const QString sexes[4] = {QStringLiteral("f"), QStringLiteral("m"), QStringLiteral("u"),
                                         QStringLiteral("x")};
        for (int i = 0; i < 4; ++i)
            if (sex == sexes[i]) image = stock_[i];
    }
    // The image is shown only when the display gives it a positive part and there is an image; it
    // then comes with the short text.
    if (display()->GetImagePart() <= 0 || image.isEmpty()) {
        look.caption = person->GetDisplayText();
    } else {
        look.caption = person->GetDisplayShortText();
        look.image = tree_->GetPlaceKeys().ExpandURLName(image, true, false);
    }
    // The root person is found by pointer identity and gets the root colour with a 4-wide border.
    const bool root = tree_->GetRootPerson().get() == person.get();
    look.borderColour = root ? GridColour::kRootBorder : GridColour::kBlack;
    look.borderWidth = root ? 4 : 1;
    // The conflict colour of a shared cell takes precedence over the sex colours.
    if (several)
        look.backColour = GridColour::kConflict;
    else if (sex == QStringLiteral("m"))
        look.backColour = GridColour::kMale;
    else if (sex == QStringLiteral("f"))
        look.backColour = GridColour::kFemale;
    else
        look.backColour = GridColour::kOtherSex;
    look.foreColour = GridColour::kBlack;
    return look;
}

CellAppearance GridModel::renderCell(int iCell) const {
    int col = 0, row = 0;
    geometry_.GetCellColRow(iCell, col, row);
    // "?" makes RenderCell look up the cell's keys and show the cell's first person.
    QString keys = QStringLiteral("?");
    return RenderCell(iCell, col, row, QString(), keys);
}

bool GridModel::isCellMarked(int iCell) const {
    if (selection_.isEmpty()) return false;
    // A cell counts as marked when any of its persons is selected, not only the one its box shows.
    for (const QString& key : occupancy_.keysAt(iCell))
        if (selection_.contains(key)) return true;
    return false;
}

void GridModel::iCellOfPerson(const QString& key, int& iCol, int& iRow, int& iCell) const {
    // The cell comes from the tree's coordinates, not from the occupancy, and is 0 when outside
    // the grid.
    tree_->GetPerColRow(key, iCol, iRow);
    iCell = geometry_.iCellIndex(iCol, iRow);
}

CellRef GridModel::cellOf(const SVGBox& person) const {
    CellRef cell;
    tree_->GetPerColRow(person, cell.C, cell.R);
    cell.L = geometry_.iCellIndex(cell.C, cell.R);
    return cell;
}

CellRef GridModel::cellOfPerson(const QString& key) const {
    CellRef cell;
    iCellOfPerson(key, cell.C, cell.R, cell.L);
    return cell;
}

int GridModel::viewOrder(const QString& key) const {
    // With a viewpoint, the position is taken in its persons; otherwise in all the tree's persons.
    // A negative value means the key is not there.
    if (const SVGViewpointPtr view = tree_->GetViewpoint()) return view->GetPerDict().indexOf(key);
    return tree_->GetPersons().indexOf(key);
}

// Re-reads a person after a change. A person not in the view is placed with cell 0. The old and
// new cells are returned so that both can be shown again.
std::pair<int, int> GridModel::refreshPerson(const QString& key) {
    const int old = occupancy_.cellOf(key);
    int cell = 0;
    const int order = viewOrder(key);
    if (order >= 0) cell = cellOfPerson(key).L;
    occupancy_.place(key, cell, order);
    return {old, cell};
}

// ---- Link records

bool GridModel::BuildFamilyRecords(bool bNoLog) {
    // The records are cleared first, so a false return leaves none.
    records_.clear();
    PersonDict scratch;
    const PersonDict& persons = tree_->GetViewPersons(scratch);
    bool outside = false, first = true;
    for (auto it = persons.begin(); it != persons.end(); ++it) {
        // Every view person's related spouses are reset before AddFamilyRecord reads them.
        it->second->ResetRelatedSpouses();
        int col = 0, row = 0;
        tree_->GetPerColRow(*it->second, col, row);
        if (geometry_.iCellIndex(col, row) != 0) continue;
        outside = true;
        if (!bNoLog) reportOutsidePerson(first, it->first, col, row);
    }
    // Any view person outside the grid stops the build.
    if (outside) return false;

    FamilyDict familyScratch;
    const FamilyDict& families = tree_->GetViewFamilies(familyScratch);
    for (auto it = families.begin(); it != families.end(); ++it) {
        SVGFamily& family = *it->second;
        const int i = AddFamilyRecord(it->first, family);
        // 0 means the family got no record: a parent is missing or lies outside the grid.
        if (i == 0) continue;
        bool missing = false;
        for (const SVGBoxPtr& child : family.GetChildren()) {
            if (persons.contains(child->GetKey()))
                AddChildRecord(i, *child);
            else
                missing = true;
        }
        // Children outside the view get no child record; the family is marked so its drawing can
        // show that more children exist.
        if (missing) records_.setMoreChildren2(i, true);
    }
    return true;
}

int GridModel::AddFamilyRecord(const QString& key, SVGFamily& oFam) {
    SVGBoxPtr first = oFam.GetFirstPar(), second = oFam.GetSecPar();
    if (!first || !second) return 0;
    // Orders the parents so that the first is the left one in a horizontal chart or the upper one
    // otherwise; LCR1 and Key1 then always name that parent.
    if (geometry_.horiz ? second->GetXR() < first->GetXL() : second->GetYB() < first->GetYT()) std::swap(first, second);
    FamilyRecord record;
    record.LCR1 = cellOf(*first);
    record.LCR2 = cellOf(*second);
    if (record.LCR1.L == 0 || record.LCR2.L == 0) return 0;
    record.Key1 = first->GetKey();
    record.Key2 = second->GetKey();
    const StringDict& settings = oFam.GetLocSettings();
    const QString hide = QStringLiteral("HideLinks");
    // The family's HideLinks location setting, when present, hides its child lines
    // (iChildLineAtPoint skips them).
    record.bChildrenHidden = settings.contains(hide) && toBoolean(settings.value(hide), kSource);
    record.bMoreChildren = oFam.GetMoreChildren();
    record.bLiaison = oFam.GetLiaison();
    // Three or more items in the first parent's related-spouse list mark the family for the
    // separate circle placement in circleCentre.
    record.bRelatedSpouses = iSetCount(first->GetRelatedSpouses(), QStringLiteral(",")) >= 3;
    record.Key = key;
    return records_.addFamily(record);
}

int GridModel::AddChildRecord(int iFamily, const SVGBox& oChild) {
    ChildRecord record;
    record.iFamily = iFamily;
    record.LCR = cellOf(oChild);
    record.bTentative = oChild.GetTentative();
    record.Key = oChild.GetKey();
    return records_.addChild(record);
}

// Moves the person's cell in every family record where the person is a parent and returns those
// families for redrawing; child records are not touched.
QList<int> GridModel::RedrawPersonLinks(const QString& key, int iCell, int iCol, int iRow) {
    if (key.isEmpty()) return {};
    const QList<int> families = records_.familiesOfParent(key);
    for (int i : families) records_.setParentCell(i, key, {iCell, iCol, iRow});
    return families;
}

QLineF GridModel::familyLine(int iFamily) const {
    const FamilyRecord& r = records_.family(iFamily);
    CellRef a = r.LCR1, b = r.LCR2;
    const double w = geometry_.linkBoxWidth(), h = geometry_.linkBoxHeight();
    // Horizontal: from the right edge of the left parent's box to the left edge of the other box,
    // at mid height. Vertical: from the bottom middle of the upper box to the top middle of the
    // lower box.
    if (geometry_.horiz) {
        if (a.C > b.C) std::swap(a, b);
        return QLineF(double(geometry_.GetCellX(a.C, a.R)) + w, double(geometry_.GetCellY(a.C, a.R)) + h / 2,
                      double(geometry_.GetCellX(b.C, b.R)), double(geometry_.GetCellY(b.C, b.R)) + h / 2);
    }
    if (a.R > b.R) std::swap(a, b);
    return QLineF(double(geometry_.GetCellX(a.C, a.R)) + w / 2, double(geometry_.GetCellY(a.C, a.R)) + h,
                  double(geometry_.GetCellX(b.C, b.R)) + w / 2, double(geometry_.GetCellY(b.C, b.R)));
}

QPointF GridModel::circleCentre(int iFamily) const {
    const FamilyRecord& r = records_.family(iFamily);
    CellRef a = r.LCR1, b = r.LCR2;
    const double w = geometry_.linkBoxWidth(), h = geometry_.linkBoxHeight();
    // Related spouses in one row and at least two columns apart get their circle in the gap just
    // before the right parent, not midway. Example: parents in columns 2 and 5 put it between
    // columns 4 and 5. The vertical case does the same with rows.
    if (r.bRelatedSpouses) {
        if (geometry_.horiz && a.R == b.R && std::abs(a.C - b.C) >= 2) {
            if (a.C > b.C) std::swap(a, b);
            const double nearEdge = double(geometry_.GetCellX(b.C, b.R));
            const double facing = double(geometry_.GetCellX(b.C - 1, b.R)) + w;
            return QPointF((nearEdge + facing) / 2, double(geometry_.GetCellY(b.C, b.R)) + h / 2);
        }
        if (!geometry_.horiz && a.C == b.C && std::abs(a.R - b.R) >= 2) {
            if (a.R > b.R) std::swap(a, b);
            const double nearEdge = double(geometry_.GetCellY(b.C, b.R));
            const double facing = double(geometry_.GetCellY(b.C, b.R - 1)) + h;
            return QPointF(double(geometry_.GetCellX(b.C, b.R)) + w / 2, (nearEdge + facing) / 2);
        }
    }
    return familyLine(iFamily).center();
}

QRectF GridModel::circleRect(int iFamily) const {
    const double size = geometry_.circleSize();
    const QPointF c = circleCentre(iFamily);
    // A square of circleSize centred on the circle's centre.
    return QRectF(c.x() - size / 2, c.y() - size / 2, size, size);
}

QLineF GridModel::childLine(int iChild) const {
    const ChildRecord& r = records_.child(iChild);
    const double x = double(geometry_.GetCellX(r.LCR.C, r.LCR.R)), y = double(geometry_.GetCellY(r.LCR.C, r.LCR.R));
    // The child end touches the top middle of the child's box in a horizontal chart, or the left
    // middle otherwise.
    const QPointF anchor = geometry_.horiz ? QPointF(x + geometry_.linkBoxWidth() / 2, y)
                                           : QPointF(x, y + geometry_.linkBoxHeight() / 2);
    return QLineF(circleCentre(r.iFamily), anchor);
}

int GridModel::iCircleAtPoint(double X, double Y) const {
    const auto& families = records_.atFamily();
    // The rectangle test is half-open, and the first in-use family whose circle holds the point
    // wins.
    for (size_t i = 1; i < families.size(); ++i) {
        if (!families[i].inUse()) continue;
        const QRectF rect = circleRect(int(i));
        if (X >= rect.left() && X < rect.right() && Y >= rect.top() && Y < rect.bottom()) return int(i);
    }
    return 0;
}

QList<int> GridModel::familiesAtCircle(int iFamily) const {
    QList<int> out;
    // An out-of-range or unused index gives an empty list.
    if (iFamily < 1 || iFamily > records_.familyUpperBound() || !records_.family(iFamily).inUse()) return out;
    const QRectF circle = circleRect(iFamily);
    const auto& families = records_.atFamily();
    for (size_t i = 1; i < families.size(); ++i)
        if (families[i].inUse() && (int(i) == iFamily || circleRect(int(i)) == circle)) out.append(int(i));
    return out;
}

int GridModel::iChildLineAtPoint(double X, double Y, double tolerance) const {
    const auto& children = records_.atChild();
    for (size_t i = 1; i < children.size(); ++i) {
        // Child lines of families with hidden links cannot be hit; the first line within tolerance
        // wins.
        if (!children[i].inUse() || records_.family(children[i].iFamily).bChildrenHidden) continue;
        if (distanceToSegment(QPointF(X, Y), childLine(int(i))) <= tolerance) return int(i);
    }
    return 0;
}

// ---- Selection

QList<int> GridModel::ClearSelection() {
    // Returns each distinct cell inside the grid that held a selected person, so the caller can
    // render those cells again after the clear.
    QList<int> cells;
    for (const QString& key : selection_.keys()) {
        const int cell = cellOfPerson(key).L;
        if (cell > 0 && !cells.contains(cell)) cells.append(cell);
    }
    selection_.clear();
    return cells;
}

int GridModel::ToggleSelect(const QString& key) {
    if (key.isEmpty()) return 0;
    const int cell = cellOfPerson(key).L;
    // Only a person in an occupied cell can be toggled; 0 tells the caller that nothing changed.
    if (cell == 0 || !occupancy_.isOccupied(cell)) return 0;
    if (!selection_.remove(key)) selection_.add(key);
    return cell;
}

int GridModel::SelectPerson(const QString& key) {
    if (key.isEmpty()) return 0;
    const int cell = cellOfPerson(key).L;
    // An already selected person also gives 0, so the caller renders nothing again.
    if (cell == 0 || !occupancy_.isOccupied(cell) || selection_.contains(key)) return 0;
    selection_.add(key);
    return cell;
}

QString GridModel::sSortedSelection() const {
    // Keys are ordered by their grid position, with the orientation passed along.
    return selection_.sorted(geometry_.horiz, [this](const QString& key, int& col, int& row) {
        tree_->GetPerColRow(key, col, row);
    });
}

// One text block per in-use family record and then per in-use child record, with flags written as
// True or False.
QStringList GridModel::DiagDrawing() const {
    QStringList lines;
    auto cell = [](const CellRef& c) { return QStringLiteral("(%1,%2,%3)").arg(c.L).arg(c.C).arg(c.R); };
    auto flag = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    const auto& families = records_.atFamily();
    for (size_t i = 1; i < families.size(); ++i) {
        const FamilyRecord& r = families[i];
        if (!r.inUse()) continue;
        lines << QStringLiteral("atFamily(%1):").arg(i);
        lines << QStringLiteral("\tKey=") + r.Key;
        lines << QStringLiteral("\tLCR1=") + cell(r.LCR1);
        lines << QStringLiteral("\tLCR2=") + cell(r.LCR2);
        lines << QStringLiteral("\tKey1=%1, Key2=%2").arg(r.Key1, r.Key2);
        lines << QStringLiteral("\tbChildrenHidden=%1, bMoreChildren=%2, bMoreChildren2=%3, bLiaison=%4, bRelatedSpouses=%5")
                     .arg(flag(r.bChildrenHidden), flag(r.bMoreChildren), flag(r.bMoreChildren2), flag(r.bLiaison),
                          flag(r.bRelatedSpouses));
    }
    const auto& children = records_.atChild();
    for (size_t i = 1; i < children.size(); ++i) {
        const ChildRecord& r = children[i];
        if (!r.inUse()) continue;
        lines << QStringLiteral("atChild(%1):").arg(i);
        lines << QStringLiteral("\tKey=%1, bTentative=%2, LCR=%3").arg(r.Key, flag(r.bTentative), cell(r.LCR));
        lines << QStringLiteral("\tiFamily=%1").arg(r.iFamily);
    }
    return lines;
}
