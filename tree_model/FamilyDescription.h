#pragma once

#include <QList>
#include <QString>

#include "TreeTypes.h"

class SVGBox;
class SVGFamily;

// How messages, menus and lists name a family to the user, so that two
// families of one couple can be told apart: by the family key, the date of
// its marriage and its children, each person by caption and key.
class FamilyDescription {
public:
    // The longest marriage date given; a longer one is cut and ends in "...".
    static constexpr int kMaxDateLength = 60;

    // "Ann Hall (ah)": the caption on one line (a backslash breaks a
    // caption's lines) and the key in brackets; the key alone when the
    // caption is empty.
    static QString personLabel(const SVGBox& person);
    // The date of the first Marriage event of the family's notes, as the
    // event mark-up holds it, without the braces of a date text and on one
    // line ("1759-01-06", "ABT 1850"); "" when the notes hold no such event
    // or it has no date.
    static QString marriageDate(const SVGFamily& family);
    // "A (a)", "A (a) and B (b)", "A (a), B (b) and C (c)"; with iMost of 1
    // or more and more persons than that, the first iMost and "and N more".
    static QString personList(const QList<SVGBoxPtr>& persons, int iMost = 0);
    // "F297, married 1759-01-06, 3 children: A (a), B (b) and C (c)" or
    // "F293, no marriage date, no children"; the children listed as
    // personList does with iMost. With a parent of the family, the other
    // parent follows the key: "F297 with Bella Ward (bw), married ...".
    static QString summary(const SVGFamily& family, int iMostChildren = 0, const SVGBox* parent = nullptr);
    // "no children", "1 child" or "3 children".
    static QString childCount(int n);
};
