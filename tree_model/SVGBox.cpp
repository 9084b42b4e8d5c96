/*
 * Holds one person of the tree: a key, sex, tentative flag, display texts, grid position, and sets
 * of the families and spouses linked to the person. Positions are stored in one orientation and
 * swapped on the way in and out when the tree's display is not horizontal, so callers always work
 * in display columns and rows. Edge coordinates come from the person's cell, which is the tree's
 * cell for the key or the stored position when held, scaled by the display's X, Y and box size, so
 * they need a tree with a display. The related-spouses group is worked out once by walking the
 * tree's families, then shared with every member it finds.
 */
#include "SVGBox.h"

#include <QVarLengthArray>

#include "LocalSettings.h"
#include "SVGDisplay.h"
#include "SVGFamily.h"
#include "SVGTree.h"
#include "TreeText.h"
#include "foundation/AppError.h"
#include "foundation/TextHelpers.h"

namespace {
const QString kSource = QStringLiteral("SVGBox");

// Keys compared exactly; those copied from one another without reading them.
bool sameKey(const QString& a, const QString& b) { return ordered_dict_detail::KeyEqual{}(a, b); }

// The text cut before its first "(" when it ends in a parenthesised part.
QString withoutTrailingParentheses(const QString& text) {
    // Example: "John Smith (1850-1910)" becomes "John Smith"; the cut falls at the first "(", so
    // "A (x) B (y)" becomes "A".
    if (text.contains(u'(') && text.endsWith(u')')) return trimBlanks(text.left(text.indexOf(u'(')));
    return text;
}
}  // namespace

void SVGBox::SetNewPosn(int iCol, int iRow, bool bNotOrient) {
    const SVGDisplay* display = tree_ ? tree_->GetDisplay() : nullptr;
    // With a vertical display the column and row are stored swapped, and GetCol and GetRow swap
    // them back, so a position set as column 3, row 5 reads back as column 3, row 5. bNotOrient
    // takes the values as already in stored form.
    if (bNotOrient || !display || display->GetHoriz()) {
        treeCol_ = iCol;
        treeRow_ = iRow;
    } else {
        treeCol_ = iRow;
        treeRow_ = iCol;
    }
}

void SVGBox::Init(SVGTree* oTr, const QString& sKy, int iCol, int iRow, const QString& sS, bool bTent,
                  bool bFromFile) {
    tree_ = oTr;
    key_ = sKy;
    sex_ = sS;
    tentative_ = bTent;
    // A position read from a file is already in stored form and is not swapped.
    SetNewPosn(iCol, iRow, bFromFile);
}

void SVGBox::InitSettings(const QString& sRec) {
    static const QStringList booleans = {"ButtonTR", "ButtonTL", "ButtonBR", "ButtonBL"};
    static const QStringList texts = {"TooltipTR", "TooltipTL", "TooltipBR", "TooltipBL"};
    static const QStringList classes = {"ClassPerson", "ClassPersonLines", "ClassPersonNotes"};
    parseLocalSettings(sRec, GetLocSettings(), kSource, QStringLiteral("Person"), booleans, texts, classes);
}

void SVGBox::displayCell(int& iCol, int& iRow) const {
    // The tree's own cell for the key wins unless the person is held and no viewpoint is set.
    if (tree_ && (!held_ || tree_->GetViewpoint())) {
        tree_->GetPerColRow(key_, iCol, iRow);
    } else {
        iCol = GetCol();
        iRow = GetRow();
    }
}

// The display's left and top edge of the person's cell.
QPointF SVGBox::cellOrigin() const {
    int c, r;
    displayCell(c, r);
    return QPointF(tree_->GetDisplay()->GetX(c, r), tree_->GetDisplay()->GetY(c, r));
}

double SVGBox::GetXL() const { return cellOrigin().x(); }
// Example: a cell at x 100 with a box width of 80 gives a centre of 140.
double SVGBox::GetXC() const { return cellOrigin().x() + tree_->GetDisplay()->GetBoxW() / 2; }
double SVGBox::GetXR() const { return cellOrigin().x() + tree_->GetDisplay()->GetBoxW(); }
double SVGBox::GetYT() const { return cellOrigin().y(); }
double SVGBox::GetYM() const { return cellOrigin().y() + tree_->GetDisplay()->GetBoxH() / 2; }
double SVGBox::GetYB() const { return cellOrigin().y() + tree_->GetDisplay()->GetBoxH(); }

void SVGBox::SetText(const QString& sTxt) { text_ = trimBlanks(sTxt); }

// Backslashes stay in the stored text and are dropped only for display.
QString SVGBox::GetDisplayText() const { return QString(text_).remove(u'\\'); }

void SVGBox::SetShortText(const QString& sShortTxt) { shortText_ = trimBlanks(sShortTxt); }

QString SVGBox::GetDisplayShortText() const { return QString(shortText_).remove(u'\\'); }

void SVGBox::SetPersonalNames(const QString& sNames) { personalNames_ = trimBlanks(sNames); }

void SVGBox::CheckShortText() {
    // Only an empty short text is filled, and only from a non-empty text.
    if (!shortText_.isEmpty() || text_.isEmpty()) return;
    // Example: "John Henry Smith (1850)" gives "John H. Smith"; the first and last word, and any
    // word of one or two characters, stay whole.
    QStringList words = withoutTrailingParentheses(text_).split(u' ');
    // Middle words become initials; a ruler's number ("Louis XIV") stays whole.
    for (int i = 1; i + 1 < words.size(); ++i)
        if (words[i].size() > 2 && !isRegnalNumeralWord(words[i])) words[i] = words[i].left(1) + u'.';
    shortText_ = words.join(u' ');
}

QString SVGBox::CreatePersonalName() const {
    const QString name = withoutTrailingParentheses(trimBlanks(QString(text_)).remove(u'\\'));
    if (name.isEmpty()) return QString();
    if (name.contains(u'/')) return name;
    QStringList words = name.split(u' ');
    // Slashes mark the last word as the surname: "John Henry Smith" becomes "John Henry /Smith/".
    // A name that already holds a "/" is returned as it stands.
    words.last() = u'/' + words.last() + u'/';
    return words.join(u' ');
}

int SVGBox::GetCol() const {
    const SVGDisplay* display = tree_ ? tree_->GetDisplay() : nullptr;
    // Reverses the swap made in SetNewPosn.
    return (!display || display->GetHoriz()) ? treeCol_ : treeRow_;
}

int SVGBox::GetRow() const {
    const SVGDisplay* display = tree_ ? tree_->GetDisplay() : nullptr;
    return (!display || display->GetHoriz()) ? treeRow_ : treeCol_;
}

void SVGBox::AddFamSet(const QString& sFam) {
    // A family added twice raises an error rather than being ignored.
    if (!famSet_.add(sFam))
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("Person ") + key_ + QStringLiteral(" is already associated with family ") + sFam);
}

void SVGBox::RemFamSet(const QString& sFam) {
    if (!famSet_.remove(sFam))
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("Person ") + key_ + QStringLiteral(" is not associated with family ") + sFam);
}

void SVGBox::AddSpouseSet(const QString& sSpouse) {
    if (!spouseSet_.add(sSpouse))
        raiseError(ErrorOffset::InvalidKey, kSource,
                   QStringLiteral("Spouse ") + sSpouse + QStringLiteral(" has already been drawn for person ") + key_);
}

const SVGFamily* SVGBox::parentFamily(const FamilyDict& families, const QString& sFam) const {
    // The families the tree holds stand under their own keys.
    for (const SVGFamily* family : parentOf_)
        if (sameKey(family->key_, sFam)) return family;
    // A family that is not among those the person is a parent of is looked up in the tree's
    // dictionary; the result is null when neither holds it.
    const SVGFamilyPtr* held = families.find(sFam);
    return held ? held->get() : nullptr;
}

QString SVGBox::GetRelatedSpouses() {
    // "-" marks a group not yet worked out; any other value is the cached group.
    if (relatedSpouses_ != u"-") return relatedSpouses_;
    // Most persons are a parent in no family: the group is the person alone.
    if (famSet_.isEmpty() || !tree_) {
        relatedSpouses_ = key_;
        return relatedSpouses_;
    }
    // The group in order of first appearance, told apart by key. A small
    // group is searched through; a large one gets a key set as well.
    constexpr int kSearched = 16;
    QVarLengthArray<SVGBox*, 8> members{this};
    KeySet related;
    auto isMember = [&](const QString& key) {
        // Once the group passes 16 members, membership is checked in the key set, which join fills
        // with every member when the 17th arrives.
        if (members.size() > kSearched) return related.contains(key);
        for (const SVGBox* member : members)
            if (sameKey(member->key_, key)) return true;
        return false;
    };
    auto join = [&](SVGBox* member) {
        members.append(member);
        if (members.size() > kSearched + 1) {
            related.add(member->key_);
        } else if (members.size() == kSearched + 1) {
            for (const SVGBox* m : members) related.add(m->key_);
        }
    };
    const FamilyDict& families = tree_->GetFamilies();
    // Each member is visited once; every parent of its families joins the
    // group in order of first appearance.
    for (qsizetype i = 0; i < members.size(); ++i) {
        const KeySet& fams = members[i]->famSet_;
        for (int f = 0; f < fams.count(); ++f) {
            const SVGFamily* fam = members[i]->parentFamily(families, fams.at(f));
            if (!fam) continue;
            for (const SVGBoxPtr* parent : {&fam->par1_, &fam->par2_})
                if (*parent && !isMember((*parent)->key_)) join(parent->get());
        }
    }
    // The keys' lengths plus one comma between each pair, so the string is allocated once.
    qsizetype length = members.size() - 1;
    for (const SVGBox* member : members) length += member->key_.size();
    QString joined;
    joined.reserve(length);
    for (const SVGBox* member : members) {
        if (member != this) joined += u',';
        joined += member->key_;
    }
    relatedSpouses_ = joined;
    // Every other member gets the same string, beginning with this person's key, so the group is
    // not worked out again from them.
    for (SVGBox* member : members)
        if (member != this) member->SetRelatedSpouses(relatedSpouses_);
    return relatedSpouses_;
}
