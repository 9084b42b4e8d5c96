/*
 * Joins the grid form's view to GridGestures. Mouse events on the viewport are turned into twip
 * positions and passed to gestures_. The gestures call back through this host for messages, the
 * clipboard, popups, the box and family editors and redraws. redraw applies a GridRedraw inside a
 * window-update lock, and gestureChanged shows the rubber bands, the red child line and the ghost
 * box of a move. redLine_ holds the child record drawn red; it is redrawn normally once the
 * gesture leaves it.
 */
#include "FormGridHost.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include "FormBox.h"
#include "FormFamily.h"
#include "FormGrid.h"
#include "GridView.h"
#include "MenuExec.h"
#include "MessageBoxes.h"
#include "ProgressLog.h"
#include "tree_model/SVGTree.h"
#include "ucGridBox.h"

namespace {
// Each end is converted on its own with FormGrid::px, so a twip line becomes a scene line in
// pixels.
QLineF toPixels(const QLineF& twips) {
    return QLineF(FormGrid::px(twips.x1()), FormGrid::px(twips.y1()), FormGrid::px(twips.x2()), FormGrid::px(twips.y2()));
}

// The drag picture of the tree's I switch: a small person box with a dashed frame.
QCursor dragPictureCursor() {
    // A 32 by 32 transparent picture with a hotspot of 16,16 at its centre; the box spans 6 to 26
    // and has a plus sign inside it.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(QColor(0xAD, 0xD8, 0xE6));
    p.drawRect(6, 6, 20, 20);
    p.setPen(Qt::black);
    p.drawLine(12, 16, 20, 16);
    p.drawLine(16, 12, 16, 20);
    return QCursor(pixmap, 16, 16);
}
}  // namespace

FormGridHost::FormGridHost(FormGrid& form)
    : form_(form), gestures_(form.model(), *this) {
    // The gestures work in twips, so the platform's drag distance in pixels is scaled up; at 15
    // twips to a pixel, 10 pixels becomes 150.
    gestures_.startDragDistance = double(QApplication::startDragDistance()) * GridGeometry::kTwipsPerPixel;
    QWidget* viewport = form_.view()->viewport();
    // Mouse tracking lets moves with no button held reach the filter as well.
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
    // CreateBox, EditBox, CreateFamily and EditFamily call through these members, so replacing one
    // changes what opens.
    createBox = [this](SVGTree& oTr) { return FormBox::CreateBox(oTr, applications_, &form_); };
    editBox = [this](SVGTree& oTr, const QString& sKey) { return FormBox::EditBox(oTr, sKey, applications_, &form_); };
    createFamily = [this](SVGTree& oTr, const QString& sPar1, const QString& sPar2) {
        return FormFamily::CreateFamily(oTr, sPar1, sPar2, applications_, &form_);
    };
    editFamily = [this](SVGTree& oTr, const QString& sKey, QString& sChildSet) {
        return FormFamily::EditFamily(oTr, sKey, sChildSet, applications_, &form_);
    };
}

FormGridHost::~FormGridHost() = default;

// ---- Mouse events of the view

GridMouse FormGridHost::gridMouse(const QMouseEvent& event) const {
    GridMouse e;
    e.button = event.button();
    e.buttons = event.buttons();
    e.modifiers = event.modifiers();
    // The viewport position is mapped to scene pixels and then scaled to twips, which is the unit
    // the model's geometry uses.
    const QPointF scene = form_.view()->mapToScene(event.position().toPoint());
    e.at = scene * GridGeometry::kTwipsPerPixel;
    return e;
}

bool FormGridHost::eventFilter(QObject* watched, QEvent* event) {
    // Events for any other object, or arriving while no tree is shown, go to the base class
    // untouched.
    if (watched != form_.view()->viewport() || !form_.tree()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click reaches the gestures as a press. Returning true keeps the view from
            // handling these events itself.
            gestures_.press(gridMouse(static_cast<QMouseEvent&>(*event)));
            return true;
        case QEvent::MouseMove:
            gestures_.move(gridMouse(static_cast<QMouseEvent&>(*event)));
            return true;
        case QEvent::MouseButtonRelease:
            gestures_.release(gridMouse(static_cast<QMouseEvent&>(*event)));
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}

// ---- Messages, clipboard, popups, editors

void FormGridHost::warn(const QString& text) { ReportError(text, &form_.windowUpdates()); }

void FormGridHost::reportError(const QString& description) { ReportError(description, &form_.windowUpdates()); }

bool FormGridHost::askYesNo(const QString& question) {
    // No is the default button; the answer is true only for Yes.
    return MessageBoxes::current().show(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No) == QMessageBox::Yes;
}

QString FormGridHost::clipboardText() { return clipboard_.text(); }

void FormGridHost::setClipboardText(const QString& text) { clipboard_.setText(text); }

QString FormGridHost::popup(const PopupMenuModel& menu, QPointF at) {
    QMenu popup(&form_);
    for (const PopupItem& item : menu) {
        if (item.separator) {
            popup.addSeparator();
            continue;
        }
        // A caption may name persons: an "&" in it is shown, not taken as
        // the mark of a shortcut letter.
        QAction* action = popup.addAction(QString(item.caption).replace(u'&', QStringLiteral("&&")));
        action->setObjectName(item.name);
        action->setEnabled(item.enabled);
    }
    // The point arrives in twips. It is scaled back to scene pixels, then to view coordinates,
    // then to global coordinates to place the menu.
    const QPoint viewPoint = form_.view()->mapFromScene(at / GridGeometry::kTwipsPerPixel);
    QAction* chosen = MenuExec::current().exec(popup, form_.view()->viewport()->mapToGlobal(viewPoint));
    // The object name of the chosen item is returned, or an empty string when the menu is
    // dismissed.
    return chosen ? chosen->objectName() : QString();
}

QString FormGridHost::CreateBox(SVGTree& oTr) { return createBox(oTr); }

bool FormGridHost::EditBox(SVGTree& oTr, const QString& sKey) { return editBox(oTr, sKey); }

QString FormGridHost::CreateFamily(SVGTree& oTr, const QString& sPar1, const QString& sPar2) {
    return createFamily(oTr, sPar1, sPar2);
}

bool FormGridHost::EditFamily(SVGTree& oTr, const QString& sKey, QString& sChildSet) {
    return editFamily(oTr, sKey, sChildSet);
}

// ---- Drawing

bool FormGridHost::shownPerson(int iCell, QString& key) {
    const ucGridBox* box = form_.box(iCell);
    // The key is empty when the cell has no box. The method returns true in every case.
    key = box ? box->Tag : QString();
    return true;
}

void FormGridHost::redraw(const GridRedraw& changes) {
    // The value LockW returns is handed back to UnlockW at the end.
    bool locked = form_.windowUpdates().LockW();
    const GridGeometry& g = form_.model().geometry();
    for (auto it = changes.cells.constBegin(); it != changes.cells.constEnd(); ++it) {
        int col = 0, row = 0;
        if (!g.GetCellColRow(it.key(), col, row)) continue;
        // A key list of "?" makes RenderCell fill in the keys of the persons standing in the cell.
        QString keys = QStringLiteral("?");
        form_.RenderCell(it.key(), col, row, it.value(), keys);
    }
    if (changes.links) {
        // The records are rebuilt, so the old red child index is dropped before gestureChanged
        // could redraw it.
        redLine_ = 0;
        form_.BuildFamilyRecords(true);
        form_.RedrawLinks();
    } else {
        const LinkRecords& records = form_.model().records();
        for (int f : changes.families)
            if (f > 0 && f <= records.familyUpperBound()) form_.DrawFamilyLinks(f);
        for (int c : changes.childLines)
            if (c > 0 && c <= records.childUpperBound()) form_.DrawChildLinks(c);
    }
    if (changes.selection) form_.MarkSelection();
    if (changes.refresh) form_.view()->viewport()->update();
    form_.windowUpdates().UnlockW(locked);
}

void FormGridHost::gestureChanged() {
    const GridGestures::Line kind = gestures_.activeLine();
    const int index = gestures_.activeIndex();
    // The red child line is restored with its normal drawing unless the gesture still shows that
    // same line.
    if (redLine_ > 0 && !(kind == GridGestures::Line::ChildLine && index == redLine_)) {
        if (redLine_ <= form_.model().records().childUpperBound()) form_.DrawChildLinks(redLine_);
        redLine_ = 0;
    }
    // The lines of record 0 serve as the rubber bands of spouse and child drags.
    QGraphicsLineItem* spouseBand = form_.familyLine(0);
    QGraphicsLineItem* childBand = form_.childLine(0);
    const QLineF line = toPixels(gestures_.lineGeometry());
    spouseBand->setVisible(kind == GridGestures::Line::SpouseBand);
    childBand->setVisible(kind == GridGestures::Line::ChildBand);
    if (kind == GridGestures::Line::SpouseBand) spouseBand->setLine(line);
    if (kind == GridGestures::Line::ChildBand) childBand->setLine(line);
    if (kind == GridGestures::Line::ChildLine) {
        // The dragged child line is drawn red at the gesture's geometry, and its index is kept in
        // redLine_.
        if (QGraphicsLineItem* item = form_.childLine(index)) {
            QPen pen = item->pen();
            pen.setColor(QColor(0xFF, 0, 0));
            item->setPen(pen);
            item->setLine(line);
            form_.placeLine(item);
            redLine_ = index;
        }
    }
    showGhost();
}

void FormGridHost::showGhost() {
    const int source = gestures_.moveSource();
    QWidget* viewport = form_.view()->viewport();
    // With no move source, the ghost is hidden and the drag cursor is removed.
    if (source == 0) {
        if (ghost_) ghost_->hide();
        if (dragCursor_) viewport->unsetCursor();
        dragCursor_ = false;
        return;
    }
    if (!ghost_) {
        // The ghost is created once, added to the scene at the band level and reused for later
        // moves.
        ghost_ = new QGraphicsRectItem;
        QPen pen(Qt::black, 1, Qt::DashLine);
        pen.setCosmetic(true);
        ghost_->setPen(pen);
        ghost_->setZValue(FormGrid::kBandZ);
        form_.scene()->addItem(ghost_);
    }
    const GridGeometry& g = form_.model().geometry();
    const QSizeF size(FormGrid::px(double(g.boxWidth())), FormGrid::px(double(g.boxHeight())));
    const QPointF centre = gestures_.pointer() / GridGeometry::kTwipsPerPixel;
    // The ghost has the box size in pixels and is centred on the pointer.
    ghost_->setRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    ghost_->show();
    // The cursor is set only once per move. The tree's drag icon switch chooses between the drawn
    // picture and the standard move cursor.
    if (!dragCursor_) {
        if (form_.tree() && form_.tree()->GetDragIcon())
            viewport->setCursor(dragPictureCursor());
        else
            viewport->setCursor(Qt::DragMoveCursor);
        dragCursor_ = true;
    }
}
