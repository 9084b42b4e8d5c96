/*
 * Writes a chart's navigation data as one script block of JavaScript variables named nd<inst>_...,
 * wrapped in CDATA when the output is an SVG file. Persons and families of the view are numbered
 * 0, 1, 2... in the order their dictionaries iterate. Every per-person or per-family array follows
 * that same order, so index i of sex, parentFam, spouseFam and personalNames belongs to the i-th
 * person key. Links between persons and families are written as those numbers, with -1 where a key
 * is not in the view. At the end the block enters itself in nd_index when the page defines one.
 */
#include "NavigationData.h"

#include <QStringList>

#include "ChartDataBlocks.h"
#include "SVGTree.h"
#include "foundation/StringKeys.h"
#include "foundation/TextHelpers.h"

namespace {
// The width passed to WriteOutput with every piece, by add and write alike.
constexpr int kJoinWidth = 150;
}

NavigationData::NavigationData(const SVGTree& oTree, SVGDisplay::ChartWriter& oOut) : tree_(oTree), out_(oOut) {}

// Each statement's other pieces go through add and its closing piece through write; the two differ
// only in the flag passed to WriteOutput.
void NavigationData::write(const QString& sText) { out_.WriteOutput(sText, false, kJoinWidth); }
void NavigationData::add(const QString& sText) { out_.WriteOutput(sText, true, kJoinWidth); }

void NavigationData::GenerateNavData() {
    const SVGDisplay& d = *tree_.GetDisplay();
    const bool svg = d.GetSVGFile();
    const QString inst = d.GetInst();
    const QString prefix = QStringLiteral("var nd") + inst + u'_';
    const QString ref = QStringLiteral("nd") + inst + u'_';
    // The tree is handed these empty dicts and returns references; the locals stay in scope to the
    // end, as long as persons and families are used.
    PersonDict viewPersons;
    FamilyDict viewFamilies;
    const PersonDict& persons = tree_.GetViewPersons(viewPersons);
    const FamilyDict& families = tree_.GetViewFamilies(viewFamilies);

    // Positions in view, counted from 0 in dictionary order.
    StringKeyMap<int> personPos, familyPos;
    personPos.reserve(persons.count());
    familyPos.reserve(families.count());
    // n restarts at 0, so families are numbered apart from persons: with persons {a, b} and
    // families {f}, a is 0, b is 1 and f is 0.
    int n = 0;
    for (const auto& kv : persons) personPos.emplace(kv.first, n++);
    n = 0;
    for (const auto& kv : families) familyPos.emplace(kv.first, n++);
    // The position of a key in one index, or -1 when the key is not in the view; that -1 is
    // written as it is into the arrays.
    auto pos = [](const StringKeyMap<int>& index, const QString& key) {
        const auto it = index.find(QStringView(key));
        return it == index.end() ? -1 : it->second;
    };
    auto num = [](int value) { return QString::number(value); };

    write(QStringLiteral("<script>"));
    // In an SVG file the script is XML content, so CDATA keeps characters such as < and & in it
    // from being read as markup.
    if (svg) write(QStringLiteral("<![CDATA["));

    // Box colours in the order f, m, x, u, then the border and four circle colours; the last entry
    // depends only on whether the output is SVG.
    const QStringList colours = {d.GetBoxCol(QStringLiteral("f")), d.GetBoxCol(QStringLiteral("m")),
                                 d.GetBoxCol(QStringLiteral("x")), d.GetBoxCol(QStringLiteral("u")),
                                 d.GetBoxBorderCol(),              d.GetCircleCol(QStringLiteral("C")),
                                 d.GetCircleCol(QStringLiteral("C2")), d.GetCircleCol(QStringLiteral("CL")),
                                 d.GetCircleCol(QStringLiteral("CL2")), svg ? QStringLiteral("255") : QStringLiteral("240")};
    write(prefix + QStringLiteral("colours = ['") + colours.join(QStringLiteral("','")) + QStringLiteral("'];"));

    // The last three numbers are fixed and do not come from the display settings.
    const QStringList dims = {sFormatNum(d.GetOpacity().toDouble()), sFormatNum(d.GetBoxW()), sFormatNum(d.GetBoxH()),
                              sFormatNum(d.GetMarginW()),            sFormatNum(d.GetMarginH()),
                              sFormatNum(d.GetButtonW()),            sFormatNum(d.GetButtonH()),
                              sFormatNum(1.5),                       sFormatNum(1.5),
                              sFormatNum(4)};
    write(prefix + QStringLiteral("dims = [") + dims.join(u',') + QStringLiteral("];"));

    // A map from quoted key to position.
    auto writeMap = [&](const QString& name, const QStringList& keys) {
        if (keys.isEmpty()) {
            write(prefix + name + QStringLiteral(" = {};"));
            return;
        }
        // The first key carries no leading comma, so it is written here with its 0 and the loop
        // starts at 1: keys {a, b} give {'a':0, 'b':1}. Keys are quoted as they stand, not passed
        // through sScriptString.
        add(prefix + name + QStringLiteral(" = {'") + keys.first() + QStringLiteral("':0"));
        for (int i = 1; i < keys.size(); ++i) add(QStringLiteral(", '") + keys[i] + QStringLiteral("':") + num(i));
        write(QStringLiteral("};"));
    };
    QStringList personKeys, familyKeys;
    // The same iteration that built personPos and familyPos, so the number written for each key
    // equals its position there.
    for (const auto& kv : persons) personKeys.append(kv.first);
    for (const auto& kv : families) familyKeys.append(kv.first);
    writeMap(QStringLiteral("persons"), personKeys);
    writeMap(QStringLiteral("families"), familyKeys);

    // An array with one plain entry per person.
    auto writeList = [&](const QString& name, const QStringList& values) {
        if (values.isEmpty()) {
            write(prefix + name + QStringLiteral(" = [];"));
            return;
        }
        // Same first-element pattern as writeMap: values {1, -1} give [1, -1].
        add(prefix + name + QStringLiteral(" = [") + values.first());
        for (int i = 1; i < values.size(); ++i) add(QStringLiteral(", ") + values[i]);
        write(QStringLiteral("];"));
    };
    // An array with one array of positions per entry.
    auto writeNested = [&](const QString& name, const QList<QList<int>>& lists) {
        if (lists.isEmpty()) {
            write(prefix + name + QStringLiteral(" = [];"));
            return;
        }
        // Each inner list is written as its own pieces: lists {{0,2},{}} give [[0,2], []].
        add(prefix + name + QStringLiteral(" = ["));
        for (int i = 0; i < lists.size(); ++i) {
            if (i > 0) add(QStringLiteral(", "));
            if (lists[i].isEmpty()) {
                add(QStringLiteral("[]"));
                continue;
            }
            add(QStringLiteral("["));
            for (int j = 0; j < lists[i].size(); ++j) add((j > 0 ? QStringLiteral(",") : QString()) + num(lists[i][j]));
            add(QStringLiteral("]"));
        }
        write(QStringLiteral("];"));
    };

    QStringList sexes, parentFams, names;
    QList<QList<int>> spouseFams;
    for (const auto& [key, person] : persons) {
        const QString sex = person->GetSex();
        // Only a one-character sex is looked up in "fmux", giving 0 to 3 for f, m, u, x and -1
        // otherwise. Without the size check "mu" would match at position 1. The lookup is
        // case-sensitive, so "M" gives -1.
        sexes.append(num(sex.size() == 1 ? static_cast<int>(QStringLiteral("fmux").indexOf(sex)) : -1));
        // The family this person is a child of, as its position, or -1 when that family is outside
        // the view.
        parentFams.append(num(pos(familyPos, tree_.ChildFamily(*person))));
        QList<int> spouses;
        // Spouse families outside the view are dropped rather than written as -1, so a list may be
        // shorter than the person's family keys.
        for (const QString& fam : person->GetFamKeys().keys())
            if (const int p = pos(familyPos, fam); p >= 0) spouses.append(p);
        spouseFams.append(spouses);
        // The names go through sScriptString so that they fit inside the single quotes.
        names.append(QStringLiteral("'") + ChartDataBlocks::sScriptString(person->GetPersonalNames()) + u'\'');
    }
    writeList(QStringLiteral("sex"), sexes);
    writeList(QStringLiteral("parentFam"), parentFams);
    writeNested(QStringLiteral("spouseFam"), spouseFams);

    QList<QList<int>> parents, children;
    for (const auto& kv : families) {
        const SVGFamily& family = *kv.second;
        const SVGBoxPtr first = family.GetFirstPar(), second = family.GetSecPar();
        const int p1 = first ? pos(personPos, first->GetKey()) : -1;
        const int p2 = second ? pos(personPos, second->GetKey()) : -1;
        // The pair is written with the father first: a male first parent leads, otherwise the
        // second parent is put first. A missing parent gives -1, so a family whose only parent is
        // a female first parent is written [-1, p1].
        const bool firstIsFather = first && first->GetSex() == QLatin1String("m");
        parents.append(firstIsFather ? QList<int>{p1, p2} : QList<int>{p2, p1});
        QList<int> kids;
        for (const SVGBoxPtr& child : family.GetChildren())
            if (const int p = pos(personPos, child->GetKey()); p >= 0) kids.append(p);
        children.append(kids);
    }
    // Every family has both parents; each pair is added whole, so a line
    // never breaks inside one.
    if (parents.isEmpty()) {
        write(prefix + QStringLiteral("famParents = [];"));
    } else {
        add(prefix + QStringLiteral("famParents = ["));
        for (int i = 0; i < parents.size(); ++i) {
            if (i > 0) add(QStringLiteral(", "));
            // Both numbers of a pair go in a single add.
            add(u'[' + num(parents[i][0]) + u',' + num(parents[i][1]) + u']');
        }
        write(QStringLiteral("];"));
    }
    writeNested(QStringLiteral("famChildren"), children);
    writeList(QStringLiteral("personalNames"), names);

    // The entry is set only when the page defines nd_index, so a page without one still runs the
    // script.
    add(QStringLiteral("if (typeof nd_index !== 'undefined') { "));
    add(QStringLiteral("nd_index[\"") + inst + QStringLiteral("\"] = {"));
    add(QStringLiteral("title:'") + ChartDataBlocks::sScriptString(d.GetTitle()) + QStringLiteral("', "));
    // Each name serves both as the key and, after ref, as the variable name, so these names must
    // match the variables written above.
    const char* members[] = {"persons", "families", "sex", "personalNames", "parentFam",
                             "spouseFam", "famParents", "famChildren", "colours"};
    for (const char* member : members)
        add(QLatin1String(member) + u':' + ref + QLatin1String(member) + QStringLiteral(", "));
    // dims comes last and has no trailing comma; the closing braces end the object and the if
    // block.
    add(QStringLiteral("dims:") + ref + QStringLiteral("dims "));
    write(QStringLiteral("}; }"));
    if (svg) write(QStringLiteral("]]>"));
    write(QStringLiteral("</script>"));
}
