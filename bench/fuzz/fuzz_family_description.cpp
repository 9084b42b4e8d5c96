// Reads the input as the notes of a family (one note line per input line)
// and names the family as the designer's menus and questions and the person
// editor do: the marriage date and the summary must stay on one line, the
// date within its length, and neither may raise.
#include <cstdint>
#include <cstdlib>

#include "FamilyDescription.h"
#include "FuzzSupport.h"
#include "SVGBox.h"
#include "SVGFamily.h"
#include "SVGTree.h"

namespace {
bool onOneLine(const QString& s) {
    for (QChar c : s)
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    SVGTree tree;
    tree.NewPerson("a", "Ann\\Hall", "", 1, 1, "f", false, "", true);
    tree.NewPerson("b", "Bob Hall", "", 2, 1, "m", false, "", true);
    tree.NewPerson("c", "Cat Hall", "", 1, 2, "f", false, "", true);
    const SVGFamilyPtr family = tree.NewFamily("f1", "a", "b");
    family->AddChild(tree.GetPersons().value("c"));
    family->SetNotes(text.split(u'\n'));

    const QString date = FamilyDescription::marriageDate(*family);
    if (!onOneLine(date) || date.size() > FamilyDescription::kMaxDateLength) std::abort();
    if (!date.isEmpty() && date.back().isHighSurrogate()) std::abort();
    const QString summary = FamilyDescription::summary(*family, 5, tree.GetPersons().value("a").get());
    if (!onOneLine(summary) || !summary.startsWith(QStringLiteral("f1 with Bob Hall (b), "))) std::abort();
    if (!date.isEmpty() &&
        !summary.contains(QStringLiteral(", married ") + date + QStringLiteral(", 1 child")))
        std::abort();
    return 0;
}
