/*
 * Tests PlaceKeyClass, which maps place keys to a URL place and a local place and expands
 * "$key:rest" references in single names and in HTML attribute values. The cases trace how a
 * reference is resolved: the local flag picks the place, quotes around a place are dropped, URL
 * expansions double backslashes, and query text goes for local names or when bsok is set. Chains
 * of keys, cycles, runs of stray dollars and fuzzer inputs are checked against ExpandURLName and
 * ExpandAllHTMLURLs. The key table is checked through its dictionary, through key sets, and
 * through the "SVG-U" clipboard text that PackPlaces writes and UnpackPlaces reads.
 */
#include <gtest/gtest.h>

#include "HTMLReading.h"
#include "PlaceKeyClass.h"
#include "SVGTree.h"
#include "TreeFixture.h"

namespace {
// Five keys cover the cases below: "q" has quoted places that hold a blank, "chain" builds on
// "img", "bare" has an empty local place, and "nobar" is written straight into the dictionary with
// no "|", so it has only a URL place.
PlaceKeyClass samplePlaces() {
    PlaceKeyClass p;
    p.Define("img", "web/pics/", "C:\\Pics\\");
    p.Define("q", "\"http://x.org/a b/\"", "\"/home/u/a b/\"");
    p.Define("chain", "$img:sub/", "$img:sub\\");
    p.Define("bare", "only/", "");
    p.GetDict().set("nobar", "http://n/");
    return p;
}
}  // namespace

TEST(PlaceKeys, ExpandingOneReference) {
    const PlaceKeyClass p = samplePlaces();
    struct Case {
        QString name;
        bool local;
        bool bsok;
        QString expected;
    };
    // Each case reads: reference, local, bsok, result. A URL expansion doubles a backslash ("a\b"
    // becomes "a\\b") and a local one keeps it. An unknown key, or a "$" with no ":", gives an
    // empty string. Text without "$" is returned with the same doubling, and an empty local place
    // leaves only the rest ("$bare:c.png" gives "c.png").
    const std::vector<Case> cases = {
        {"$img:a\\b.jpg", false, false, "web/pics/a\\\\b.jpg"},
        {"$img:a\\b.jpg", true, false, "C:\\Pics\\a\\b.jpg"},
        {"$img:x.jpg?v=2", true, false, "C:\\Pics\\x.jpg"},
        {"$img:x.jpg?v=2", false, true, "web/pics/x.jpg"},
        {"$img:x.jpg?v=2", false, false, "web/pics/x.jpg?v=2"},
        {"$nokey:x.jpg", false, false, ""},
        {"$img", false, false, ""},
        {"plain.jpg", false, false, "plain.jpg"},
        {"dir\\plain.jpg", false, false, "dir\\\\plain.jpg"},
        {"$q:p.png", false, false, "http://x.org/a b/p.png"},
        {"$q:p.png", true, false, "/home/u/a b/p.png"},
        {"$chain:c.png", false, false, "web/pics/sub/c.png"},
        {"$chain:c.png", true, false, "C:\\Pics\\sub\\c.png"},
        {"$bare:c.png", true, false, "c.png"},
        {"$nobar:c.png", false, false, "http://n/c.png"},
        {"$nobar:c.png", true, false, "c.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.ExpandURLName(c.name, c.local, c.bsok), c.expected) << c.name << " local " << c.local;
}

TEST(PlaceKeys, LongChainsStopAfterFivePassesAndCyclesAreRefused) {
    PlaceKeyClass p;
    // k1 to k6 each hold only a reference to the next key, and k7 ends the chain. So "$k3:x" needs
    // five expansions and reaches "end/x", while "$k1:x" stops after five with "$k6:x" left.
    for (int i = 1; i <= 6; ++i) p.Define("k" + QString::number(i), "$k" + QString::number(i + 1) + ":", "");
    p.Define("k7", "end/", "");
    EXPECT_EQ(p.ExpandURLName("$k3:x", false, true), "end/x");
    EXPECT_EQ(p.ExpandURLName("$k1:x", false, true), "$k6:x");
    // A long chain in HTML is expanded to its end.
    EXPECT_EQ(p.ExpandAllHTMLURLs("<img src=\"$k1:x\">", false), "<img src=\"end/x\">");

    p.Define("self", "$self:", "");
    // Only the local places of a, b and c form a ring, so "$c:p" fails when local but gives "y/p"
    // as a URL.
    p.Define("a", "", "$b:");
    p.Define("b", "x/", "$c:");
    p.Define("c", "y/", "$a:");
    for (const auto& [name, local] : std::vector<std::pair<QString, bool>>{{"$self:p", false}, {"$c:p", true}}) {
        // errorOf returns the AppError the call throws; its number is kErrorBase + 515 and its
        // description ends in the reference that was being expanded.
        const AppError e = errorOf([&] { p.ExpandURLName(name, local); });
        EXPECT_EQ(e.number, kErrorBase + 515);
        EXPECT_TRUE(e.description.contains("refers back to itself")) << e.description;
        EXPECT_TRUE(e.description.endsWith(name)) << e.description;
    }
    EXPECT_EQ(p.ExpandURLName("$c:p", false), "y/p");
    EXPECT_THROW(p.ExpandAllHTMLURLs("<a href='$self:z'>", false), AppError);

    // A reference that names a key whose place is empty, and then the same
    // key again in its own text, ends; a place that leads back through such
    // a key never does.
    p.Define("empty", "", "");
    // loop leads back to itself through empty, whose empty place adds nothing, so it is a cycle;
    // "$empty:$empty:z" only names empty twice and ends in "z".
    p.Define("loop", "$empty:$loop:", "");
    EXPECT_EQ(p.ExpandURLName("$empty:$empty:z", false), "z");
    EXPECT_EQ(p.ExpandAllHTMLURLs("<a href='$empty:$empty:$empty:$empty:$empty:$empty:$k7:z'>", false),
              "<a href='end/z'>");
    for (const auto& [name, local] : std::vector<std::pair<QString, bool>>{{"$loop:x", false}, {"$empty:$c:p", true}})
        EXPECT_TRUE(errorOf([&] { p.ExpandURLName(name, local); }).description.contains("refers back to itself")) << name;
}

// However many references a value is written with, it is expanded once
// through them all, as long as the value is: its backslashes are doubled
// once, not again for every five keys.
TEST(PlaceKeys, AValueOfManyReferencesIsExpandedOnce) {
    PlaceKeyClass p;
    p.Define("web", "http://example.org/w/", "");
    p.Define("empty", "", "");
    // 20000 dollars before one key, and 20000 references to the empty key before "$web:", must
    // still give one expansion. In the last case the unknown key loses its "$", and the rest is
    // kept with its backslash doubled.
    const QString dollars(20000, u'$');
    EXPECT_EQ(p.ExpandAllHTMLURLs("<a href=\"" + dollars + "web:x\">", false), "<a href=\"http://example.org/w/x\">");
    QString chain;
    for (int i = 0; i < 20000; ++i) chain += "$empty:";
    EXPECT_EQ(p.ExpandAllHTMLURLs("<img src='" + chain + "$web:a\\b'>", false), "<img src='http://example.org/w/a\\\\b'>");
    EXPECT_EQ(p.ExpandAllHTMLURLs("<img src='" + chain + "$nokey:a\\b'>", false), "<img src='nokey:a\\\\b'>");
}

// A "$" that leads to no place goes alone, however many stand before the
// first ":" and whatever follows it; what is left reads on as before.
TEST(PlaceKeys, DollarsThatLeadNowhereGoOneByOne) {
    PlaceKeyClass p;
    p.Define("web", "http://example.org/w/", "");
    p.Define("col", "http://c.org:8080/", "");
    p.Define("empty", "", "");
    p.Define("two", "$web:t:", "");
    // "$$$$nokey:$$web:x" loses its four leading dollars one at a time, since none leads to a
    // place, and "nokey:" with all that follows stays. "$$$col:y" still reaches col, whose place
    // holds a ":" of its own.
    const std::pair<QString, QString> cases[] = {
        {"$$$$nokey:$$web:x", "nokey:$$web:x"},
        {"$$$$we:b:x", "we:b:x"},
        {"$$$col:y", "http://c.org:8080/y"},
        {"$$:$web:x", ":$web:x"},
        {"$$$two:z", "http://example.org/w/t:z"},
        {"$$$empty:$$web:q", "empty:$$web:q"},
        {"$$web$$:x", "web$$:x"},
        {"$$$$$", ""},
        {"$$a:$$$web:b:c", "a:$$$web:b:c"},
        {QString(100000, u'$') + "nokey:$web:x", "nokey:$web:x"},
        {QString(100000, u'$') + "web:" + QString(100000, u'$') + ":x", "http://example.org/w/" + QString(100000, u'$') + ":x"},
    };
    for (const auto& [value, expanded] : cases)
        EXPECT_EQ(p.ExpandAllHTMLURLs("<a href=\"" + value + "\">", false), "<a href=\"" + expanded + "\">")
            << value.left(40).toStdString();
}

// Inputs the fuzzer found, by what they showed: the fuzzer's bytes, of which
// the first picks the local folders (odd) or the internet locations and the
// rest is the text, read as UTF-8; and what the text becomes.
TEST(PlaceKeys, InputsTheFuzzerFound) {
    PlaceKeyClass p;
    p.Define("a", "http://x.org/\"><b x='y'>/", "C:\\a\\\"<'>\\");
    p.Define("b", "", "$a:b/");
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray expanded;
    };
    const Case cases[] = {
        {"a key named again after its empty place was refused as leading back to itself",
         QByteArray(",<a href\376\377\212\377\377\000tl\245='$b:$b:y'>z\325</a\"", 34),
         QByteArray("<a href\376\377\212\377\377\000tl\245='y'>z\325</a\"", 27)},
    };
    // The low bit of the first byte picks local places, and the remaining bytes are the text,
    // decoded as UTF-8 on both sides.
    for (const Case& c : cases)
        EXPECT_EQ(p.ExpandAllHTMLURLs(QString::fromUtf8(c.bytes.mid(1)), c.bytes[0] & 1), QString::fromUtf8(c.expanded))
            << c.what;
}

TEST(PlaceKeys, TableKeySetsAndClipboardText) {
    PlaceKeyClass p;
    // Defining "a" again replaces its places but keeps it at its first position in the key order.
    p.Define("a", " web/ ", " C:\\a\\ ");
    p.Define("b", "u", "l");
    p.Define("a", "web/", "C:\\a\\");
    EXPECT_EQ(p.GetDict().keys(), QStringList({"a", "b"}));
    QString url, local;
    p.GetPlaces("a", url, local);
    EXPECT_EQ(url, "web/");
    EXPECT_EQ(local, "C:\\a\\");
    // A dictionary value without "|" is read as a URL place alone, and GetPlaces trims it; an
    // unknown key gives two empty places.
    p.GetDict().set("c", " only ");
    p.GetPlaces("c", url, local);
    EXPECT_EQ(url, "only");
    EXPECT_EQ(local, "");
    p.GetPlaces("zz", url, local);
    EXPECT_EQ(url + local, "");

    QString set = "b";
    // Only "$a:x.png" adds a key. "$1x:z", "a:x" without "$" and "$c" without ":" add nothing, and
    // a second reference to a adds no second entry.
    for (const char* ref : {"$a:x.png", "$b:y", "$1x:z", "a:x", "$c", "$a:again"}) p.UpdateKeySet2(ref, set);
    EXPECT_EQ(set, "b,a");

    // The packed text is the "SVG-U" header line, then, for each named defined key, a form feed
    // followed by the key, its URL and its local place on lines of their own; empty names and
    // unknown keys are skipped.
    EXPECT_EQ(p.PackPlaces("a,,b,zz,1x"), "SVG-U\n\fa\nweb/\nC:\\a\\\fb\nu\nl");
    EXPECT_EQ(p.PackPlaces(""), "SVG-U\n");

    PlaceKeyClass q;
    q.Define("b", "mine", "keep");
    // Unpacking appends the keys q lacks and leaves the places of a key it already has, here b,
    // unchanged.
    q.UnpackPlaces(p.PackPlaces("a,b"));
    EXPECT_EQ(q.GetDict().keys(), QStringList({"b", "a"}));
    EXPECT_EQ(q.GetDict().value("a"), "web/|C:\\a\\");
    EXPECT_EQ(q.GetDict().value("b"), "mine|keep");
    // A text with another header adds nothing, and a header alone is accepted.
    q.UnpackPlaces("SVG-P\n\fz\nu\nl");
    q.UnpackPlaces("SVG-U");
    EXPECT_FALSE(q.Exists("z"));
    q.UnpackPlaces("SVG-U\n\f1bad\nu\nl\fnew\nu\nl");
    EXPECT_TRUE(q.Exists("new"));
    EXPECT_FALSE(q.Exists("1bad"));
    // A record that lacks its local place throws, yet the records read before it stay defined.
    EXPECT_THROW(q.UnpackPlaces("SVG-U\n\fok\nu\nl\fshort\nu"), AppError);
    EXPECT_TRUE(q.Exists("ok"));
    EXPECT_FALSE(q.Exists("short"));
    q.RemoveAll();
    EXPECT_TRUE(q.GetDict().isEmpty());
}
