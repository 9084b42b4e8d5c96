/*
 * Tests the shared foundation types: AppError numbering and messages, StringDict ordering and key
 * comparison, StringKeyMap and StringKeySet lookup by copies and by views, sorted name lists, and
 * RecordingReporter's scripted answers. Each test builds its own objects, so no state passes
 * between tests.
 */
#include <gtest/gtest.h>

#include "AppError.h"
#include "OrderedDict.h"
#include "RecordingReporter.h"
#include "StringKeys.h"

TEST(AppError, NumbersAreBasePlusOffset) {
    // The base is fixed, so TextFileIO's offset of 527 gives -2147221504 + 527 = -2147220977.
    EXPECT_EQ(kErrorBase, -2147221504);
    try {
        raiseError(ErrorOffset::TextFileIO, QStringLiteral("ReadTextFile"), QStringLiteral("cannot open"));
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, kErrorBase + 527);
        EXPECT_EQ(e.source, QStringLiteral("ReadTextFile"));
        // what() joins the source and the description with ": ".
        EXPECT_STREQ(e.what(), "ReadTextFile: cannot open");
    }
}

TEST(OrderedDict, KeepsInsertionOrderThroughReplaceAndRemove) {
    StringDict d;
    d.set("b", "1");
    d.set("a", "2");
    d.set("c", "3");
    d.set("a", "4");  // replaced in place
    // add refuses a key that is already present and returns false, so "b" keeps "1" until it is
    // removed.
    EXPECT_FALSE(d.add("b", "x"));
    d.remove("b");
    EXPECT_EQ(d.keys(), (QList<QString>{"a", "c"}));
    EXPECT_EQ(d.value("a"), "4");
    EXPECT_EQ(d.indexOf("c"), 1);
    EXPECT_EQ(d.keyAt(0), "a");
}

TEST(OrderedDict, TextCompareIgnoresCaseAndKeepsFirstSpelling) {
    StringDict text(KeyCompare::Text);
    text.set("InfoPanels", "True");
    EXPECT_TRUE(text.contains("infopanels"));
    // Under Text comparison a second spelling changes only the value; the key keeps its first
    // spelling.
    text.set("INFOPANELS", "False");
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(text.storedKey("infopanels"), "InfoPanels");
    EXPECT_EQ(text.value("infoPanels"), "False");

    StringDict binary;
    binary.set("Key", "1");
    EXPECT_FALSE(binary.contains("key"));
}

// Keys of every length around the eight-byte steps of the hash, with letters
// beyond ASCII and a NUL, each found by a copy and by a view, and none of
// its near misses that are no key: one unit changed at each place, one unit
// more.
TEST(StringKeys, EveryKeyIsFoundByTextAndNoNearMiss) {
    QStringList keys;
    for (int length = 0; length <= 17; ++length) {
        QString key;
        // i % 8 keeps the index between 0 and 7, so the literal's terminating NUL is never read;
        // index 6 is the embedded NUL.
        for (int i = 0; i < length; ++i) key += QChar(u"aZ\u00e9\u4e2d0_\u0000x"[i % 8]);
        keys << key;
    }
    StringKeyMap<int> map;
    StringKeySet set;
    for (int i = 0; i < keys.size(); ++i) {
        map.emplace(keys[i], i);
        set.insert(keys[i]);
    }
    for (int i = 0; i < keys.size(); ++i) {
        const QString copy(keys[i].constData(), keys[i].size());
        const QString padded = QStringLiteral("<") + keys[i] + QStringLiteral(">");
        // The view is cut from a padded string, so it does not end at the key's terminator; for
        // example, "aZ" gives "<aZ>", and mid(1, 2) gives back "aZ".
        const QStringView view = QStringView(padded).mid(1, keys[i].size());
        ASSERT_NE(map.find(copy), map.end()) << i;
        EXPECT_EQ(map.find(copy)->second, i);
        EXPECT_EQ(map.find(view)->second, i);
        EXPECT_EQ(stringKeyHash(copy), stringKeyHash(view));
        EXPECT_TRUE(set.contains(view));
        QStringList misses = {keys[i] + QChar(0), keys[i] + u'a'};
        for (int at = 0; at < keys[i].size(); ++at) {
            QString changed = keys[i];
            // XOR with 0x100 changes one code unit in one place, for example 'a' (0x61) becomes
            // 0x161.
            changed[at] = QChar(changed[at].unicode() ^ 0x100);
            misses << changed;
        }
        // A near miss can equal another key and is then skipped: the empty key plus 'a' is the key
        // "a".
        for (const QString& miss : misses)
            if (!keys.contains(miss)) EXPECT_EQ(map.find(miss), map.end()) << i << " " << miss.toStdString();
    }
}

TEST(StringKeys, NameListsAreLookedUpWhole) {
    static constexpr std::u16string_view kNames[] = {u"b", u"br", u"h1", u"h2", u"p", u"span"};
    static_assert(isSortedNameList(kNames));
    static constexpr std::u16string_view kUnsorted[] = {u"b", u"a"};
    static_assert(!isSortedNameList(kUnsorted));
    for (const char16_t* name : {u"b", u"br", u"h2", u"p", u"span"}) EXPECT_TRUE(isNameInList(QStringView(name), kNames));
    // "bR", "h", "sp" and "spans" fail, so matching is case-sensitive and looks at whole names,
    // not prefixes.
    for (const char16_t* name : {u"", u"a", u"bR", u"h", u"h3", u"sp", u"spans", u"q"})
        EXPECT_FALSE(isNameInList(QStringView(name), kNames)) << QString::fromUtf16(name).toStdString();
}

TEST(RecordingReporter, AnswersFromItsScript) {
    RecordingReporter r;
    r.answers = {true, false};
    r.logLine("hello", LogColour::Red);
    EXPECT_TRUE(r.warnDiscard("w1"));
    EXPECT_FALSE(r.askYesNo("q"));
    EXPECT_FALSE(r.askYesNo("q2"));  // script empty: default
    // The log line, the warning and the two questions make four entries.
    ASSERT_EQ(r.entries.size(), 4);
    EXPECT_EQ(r.entries[0].colour, LogColour::Red);
    EXPECT_EQ(r.warnings(), QList<QString>{"w1"});
}
