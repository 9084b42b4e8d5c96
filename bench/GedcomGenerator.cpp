/*
 * Builds a genealogy of about the requested size in memory and writes it as a GEDCOM file that the
 * same seed reproduces. Generator::build draws every person and family from one random sequence,
 * generation by generation. Generator::write then emits the header, the shared source records, all
 * persons and all families through a Writer that buffers lines and counts lines and bytes. Heavy
 * notes come from a NoteText with a sequence of its own, so switching them on leaves the persons
 * and events unchanged. gedcomValueLines splits each note into a first line and its CONT and CONC
 * lines.
 */
#include "GedcomGenerator.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// This table and the two below hold sixteen entries each, indexed by the pick(16) of newPerson; a
// few carry letters outside ASCII, so the file holds multi-byte UTF-8.
const char* const kMaleNames[] = {"John", "William", "James", "George", "Thomas", "Henry", "Charles", "Robert",
                                  "Edward", "Joseph", "Samuel", "Peter", "David", "Richard", "Johann", "Pierre"};
const char* const kFemaleNames[] = {"Mary", "Elizabeth", "Sarah", "Anna", "Margaret", "Jane", "Catherine", "Emma",
                                    "Alice", "Ruth", "Martha", "Ellen", "Zoë", "Maria", "Agnes", "Louise"};
const char* const kSurnames[] = {"Smith", "Brown", "Taylor", "Wilson", "Walker", "Green", "Baker", "Müller",
                                 "Hughes", "Wood", "Turner", "Hill", "Moore", "Clark", "de Vries", "Lefèvre"};
// Eight places, matching the pick(8) in event.
const char* const kPlaces[] = {"London, England", "York, Yorkshire, England", "Bergen, Norway", "Lyon, France",
                               "Cork, Ireland", "Leiden, Netherlands", "Boston, Massachusetts, USA", "Köln, Germany"};
// Indexed by pick(12) in date.
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Eight entries, matching the pick(8) in writePerson.
const char* const kOccupations[] = {"Farmer", "Weaver", "Carpenter", "Teacher", "Miller", "Sailor", "Clerk", "Smith"};
// Records @S1@ to @S200@ are written in write; a citation names one of them through 1 +
// pick(kSources).
constexpr int kSources = 200;
constexpr int kGenerationYears = 27;
// The most children one generation has. Those who marry in from outside add
// about a quarter again, so each row of the laid-out tree stays below a tree
// file's 32767 columns: a larger file grows deeper instead of wider.
constexpr std::size_t kWidestGeneration = 24000;
// Large files span many generations: their founders are born early enough
// for the last generations to be born in the twentieth or twenty-first
// century, yet late enough for every date to be a valid one.
constexpr std::int64_t kDeepTree = 200000;

// One individual, whose index plus one is its @I…@ number. famc is the family it is a child of, or
// -1 for founders and for spouses who marry in. name and surname index the name tables, and fams
// lists the families in which it is a spouse.
struct Person {
    std::int32_t famc = -1;
    std::int32_t birthYear = 0;
    std::int32_t name = 0;
    std::int32_t surname = 0;
    bool male = false;
    std::vector<std::int32_t> fams;
};

// One marriage, whose index plus one is its @F…@ number; husband, wife and children are indices
// into people.
struct Family {
    std::int32_t husband = -1;
    std::int32_t wife = -1;
    std::int32_t year = 0;
    std::vector<std::int32_t> children;
};

// Gathers lines in memory and writes them in blocks of about 1 MiB. lines counts every line given,
// and bytes counts what fwrite reports as written. The destructor writes whatever is still
// buffered.
class Writer {
public:
    explicit Writer(std::FILE* f) : file(f) { buffer.reserve(1 << 20); }
    ~Writer() { flush(); }
    void line(const std::string& text) {
        buffer += text;
        buffer += '\n';
        ++lines;
        // Writes once the buffer passes 1048576 − 4096 = 1044480 bytes.
        if (buffer.size() > (1 << 20) - 4096) flush();
    }
    void flush() {
        bytes += static_cast<std::int64_t>(std::fwrite(buffer.data(), 1, buffer.size(), file));
        buffer.clear();
    }
    std::int64_t lines = 0;
    std::int64_t bytes = 0;

private:
    std::FILE* file;
    std::string buffer;
};

// Words of the notes' prose.
const char* const kWords[] = {
    "the", "parish", "register", "records", "that", "he", "she", "was", "baptised", "in", "church", "of", "village",
    "and", "his", "her", "father", "mother", "worked", "as", "a", "farmer", "on", "land", "near", "river", "family",
    "moved", "to", "town", "after", "harvest", "failed", "letters", "from", "brother", "describe", "journey",
    "across", "sea", "where", "they", "settled", "for", "many", "years", "before", "returning", "home", "with",
    "children", "census", "lists", "household", "servants", "lodgers", "grandmother", "will", "left", "house",
    "garden", "cousin", "witness", "marriage", "banns", "were", "read", "three", "Sundays", "clerk", "wrote",
    "name", "spelled", "differently", "each", "time", "Müller", "Zoë", "Lefèvre", "café", "naïve", "façade"};

// The text of notes as large files made elsewhere hold them: sentences of
// prose with mark-up of every kind a note meets between them.
class NoteText {
public:
    explicit NoteText(std::uint32_t seed) : rng(seed) {}

    // A note of `minBytes` to `maxBytes` bytes, one to three paragraphs
    // apart by line feeds.
    std::string note(std::size_t minBytes, std::size_t maxBytes, std::int32_t person) {
        // For 150 to 900, pick(751) gives 0 to 750, so target is 150 to 900.
        const std::size_t target = minBytes + static_cast<std::size_t>(pick(static_cast<int>(maxBytes - minBytes + 1)));
        const std::size_t paragraphs = 1 + static_cast<std::size_t>(pick(3));
        std::size_t paragraph = 1;
        std::string text;
        // Whole pieces are added until target is reached, so the last piece can take the note past
        // maxBytes.
        while (text.size() < target) {
            if (!text.empty()) {
                // A line feed replaces the blank once the text passes this paragraph's share of
                // target. With target 900 and three paragraphs, the breaks come after 300 and 600
                // bytes. The third test needs more than 900 bytes, by which point the loop has
                // ended, so a note has at most paragraphs − 1 line feeds.
                const bool next = text.size() * paragraphs > target * paragraph;
                if (next) ++paragraph;
                text += next ? '\n' : ' ';
            }
            text += piece(person);
        }
        return text;
    }

    // The remainder of a draw, 0 to n − 1; n must be at least 1.
    int pick(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

private:
    // count words from kWords, with one blank between each.
    std::string words(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i) s += ' ';
            s += kWords[pick(static_cast<int>(std::size(kWords)))];
        }
        return s;
    }
    // Six to nineteen words, with the first byte capitalised and a full stop at the end.
    std::string sentence() {
        std::string s = words(6 + pick(14));
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return s + '.';
    }

    // One piece of a note. Each random choice is its own statement, so that
    // the same seed makes the same text whatever order a compiler evaluates
    // the operands of "+" in.
    std::string piece(std::int32_t person) {
        // The person's @I…@ number, index plus one, as writePerson writes it.
        const std::string id = std::to_string(person + 1);
        // Kinds 0 to 16 carry mark-up; 17 to 19 fall to the default, so about three pieces in
        // twenty are a bare sentence.
        const int kind = pick(20);
        // Drawn for every kind, whether or not the chosen case uses them.
        const int n1 = pick(400), n2 = pick(400);
        const std::string w1 = words(1 + pick(4)), w2 = words(1 + pick(4));
        const std::string s1 = sentence(), s2 = sentence();
        const std::string a = std::to_string(n1), b = std::to_string(n2);
        switch (kind) {
        case 0: return "<b>" + w1 + "</b> " + s1;
        case 1: return s1 + " <i>" + w1 + "</i>.";
        case 2:
            return "See <a href=\"https://www.example.org/registers/vol" + a + "/page" + b + ".html?person=I" + id +
                   "&amp;from=notes\" target=\"_blank\">the " + w1 + "</a> for more.";
        case 3: return "<a href='$docs:letters/I" + id + "_" + a + ".html'>letters of the " + w1 + "</a>.";
        case 4:
            // With n1 = 85 and n2 = 250 this gives about 1855 and a width of 170.
            return "<img src=\"$GED_DIR1:photos/I" + id + ".jpg\" alt=\"Portrait, about " +
                   std::to_string(1850 + n1 % 80) + "\" width=\"" + std::to_string(120 + n2 % 200) + "\"/>";
        case 5: return "<!-- transcribed by " + w1 + " in " + std::to_string(1950 + n1 % 70) + " --> " + s1;
        case 6: return "Fish &amp; chips at the caf&eacute;, &#233;t&#233; &#x2014; &lt;sic&gt; &quot;" + w1 + "&quot;.";
        case 7: return "<p align=\"left\">" + s1 + " " + s2 + "</p>";
        case 8: return s1 + "<br/>" + s2;
        case 9: return "<font color=\"#804000\" face=\"Arial\">" + s1 + "</font>";
        case 10: return "<span style=\"font-size:10pt\">" + s1 + "</span>";
        case 11:
            // A "<" and a ">" that begin no tag.
            return "In " + std::to_string(1800 + n1 % 100) + " < " + std::to_string(1900 + n2 % 50) + " and a > b, " +
                   w1 + ".";
        // The doubled "@" is the GEDCOM form of one "@", which gedcomValueLines never splits.
        case 12: return "Write to <a href=\"mailto:archive@@example.org?subject=I" + id + "\">the archive</a>.";
        case 13: return "<ul><li>" + w1 + "</li><li>" + w2 + "</li></ul>";
        case 14: return "<div data-event=\"Census\" data-evtype=\"Census\">" + s1 + "</div>";
        case 15: return "<h2>" + w1 + "</h2>";
        case 16: return "<em>" + w1 + "</em> " + s1;
        default: return s1;
        }
    }

    std::mt19937 rng;
};

// Hands Writer each line of gedcomValueLines without its line feed; this relies on every returned
// line ending in a line feed.
void writeValue(Writer& w, int level, const char* tag, const std::string& value, std::size_t width) {
    const std::string lines = gedcomValueLines(level, tag, value, width);
    for (std::size_t from = 0; from < lines.size();) {
        const std::size_t end = lines.find('\n', from);
        w.line(lines.substr(from, end - from));
        from = end + 1;
    }
}

class Generator {
public:
    // The notes' sequence is seeded from seed through an exclusive or, so the same seed still
    // gives the same notes.
    Generator(std::int64_t target, std::uint32_t seed, GedcomNotes notes)
        : target(target), rng(seed), heavy(notes == GedcomNotes::Heavy), noteText(seed ^ 0x9E3779B9u) {}

    void build() {
        // Founding couples, then generation after generation of their
        // descendants, who marry each other or newcomers without parents.
        const std::int64_t founders = std::max<std::int64_t>(1, target / 2000);
        const int firstYear = target > kDeepTree ? 1010 : 1200;
        std::vector<std::int32_t> generation;
        // Even indices are men and odd ones women, so the founders come in pairs.
        for (std::int64_t i = 0; i < founders * 2; ++i) generation.push_back(newPerson(-1, firstYear + pick(20), i % 2 == 0));
        while (static_cast<std::int64_t>(people.size()) < target) {
            // Shuffling changes who meets whom in the singles queue below.
            std::shuffle(generation.begin(), generation.end(), rng);
            std::vector<std::int32_t> next;
            std::vector<std::int32_t> single;
            // Once the next generation is full, the rest of this one stay
            // unmarried.
            for (std::int32_t p : generation) {
                if (static_cast<std::int64_t>(people.size()) >= target || next.size() >= kWidestGeneration) break;
                // Skips anyone already married in this pass as a waiting single. Of the rest, one
                // in five stays unmarried (pick(100) of 80 to 99).
                if (!people[p].fams.empty() || pick(100) >= 80) continue;
                // A spouse from the same generation when one of the other sex is waiting.
                std::int32_t spouse = -1;
                // Only the first four waiting singles are looked at; the one taken must be of the
                // other sex and still unmarried.
                for (std::size_t i = 0; i < single.size() && i < 4; ++i)
                    if (people[single[i]].male != people[p].male && people[single[i]].fams.empty()) {
                        spouse = single[i];
                        single.erase(single.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
                // With nobody to match, one in three waits in single for someone later in this
                // generation.
                if (spouse < 0 && pick(3) == 0) {
                    single.push_back(p);
                    continue;
                }
                // Otherwise a newcomer without parents marries in, born within three years either
                // side (pick(7) − 3 is −3 to 3). Newcomers join no generation, so they marry only
                // this once.
                if (spouse < 0) spouse = newPerson(-1, people[p].birthYear + pick(7) - 3, !people[p].male);
                const std::int32_t husband = people[p].male ? p : spouse;
                const std::int32_t wife = people[p].male ? spouse : p;
                // The marriage comes 20 to 27 years after the younger spouse's birth: births in
                // 1200 and 1203 give 1223 to 1230.
                const std::int32_t fam = newFamily(husband, wife, std::max(people[husband].birthYear, people[wife].birthYear) + 20 + pick(8));
                // One to three children, plus two more in one case of four: one to five in all.
                const int children = 1 + pick(3) + (pick(4) == 0 ? 2 : 0);
                for (int c = 0; c < children && static_cast<std::int64_t>(people.size()) < target; ++c) {
                    // Children are born two years apart, plus 0 or 1: after a marriage in 1225,
                    // the third child (c = 2) is born in 1230 or 1231.
                    const std::int32_t child = newPerson(fam, families[fam].year + 1 + c * 2 + pick(2), pick(2) == 0);
                    // The husband's surname replaces the one newPerson drew.
                    people[child].surname = people[husband].surname;
                    families[fam].children.push_back(child);
                    next.push_back(child);
                }
            }
            if (next.empty()) {
                // Nobody married: start a new founding couple so the file still grows.
                next.push_back(newPerson(-1, firstYear + pick(20), true));
                next.push_back(newPerson(-1, firstYear + pick(20), false));
            }
            // Singles left waiting and the skipped drop out here; only the children go on.
            generation.swap(next);
        }
    }

    // Record order: header, submitter, the sources, all persons, all families, then the trailer.
    // Cross-references use index plus one.
    void write(Writer& w) {
        w.line("0 HEAD");
        w.line("1 SOUR KvoraBenchGenerator");
        w.line("2 VERS 1.0");
        w.line("1 DATE 10 DEC 2026");
        w.line("1 SUBM @U1@");
        w.line("1 GEDC");
        w.line("2 VERS 5.5.1");
        w.line("2 FORM LINEAGE-LINKED");
        w.line("1 CHAR UTF-8");
        w.line("0 @U1@ SUBM");
        w.line("1 NAME Bench Generator");
        for (int s = 1; s <= kSources; ++s) {
            w.line("0 @S" + std::to_string(s) + "@ SOUR");
            w.line("1 TITL Parish register volume " + std::to_string(s));
            w.line("1 AUTH Parish clerk");
            w.line("1 PUBL Copied in 1950");
        }
        for (std::size_t i = 0; i < people.size(); ++i) writePerson(w, static_cast<std::int32_t>(i));
        for (std::size_t i = 0; i < families.size(); ++i) writeFamily(w, static_cast<std::int32_t>(i));
        w.line("0 TRLR");
    }

    std::vector<Person> people;
    std::vector<Family> families;

private:
    int pick(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

    // Appends a person and returns its index; a given name and a surname are drawn here for
    // everyone, children included.
    std::int32_t newPerson(std::int32_t famc, int birthYear, bool male) {
        Person p;
        p.famc = famc;
        p.birthYear = birthYear;
        p.male = male;
        p.name = pick(16);
        p.surname = pick(16);
        people.push_back(std::move(p));
        return static_cast<std::int32_t>(people.size() - 1);
    }

    // Adds the family to both spouses' fams, which writePerson turns into FAMS lines.
    std::int32_t newFamily(std::int32_t husband, std::int32_t wife, int year) {
        Family f;
        f.husband = husband;
        f.wife = wife;
        f.year = year;
        families.push_back(f);
        const auto id = static_cast<std::int32_t>(families.size() - 1);
        people[husband].fams.push_back(id);
        people[wife].fams.push_back(id);
        return id;
    }

    // Cases 0 to 5 give a qualifier or a month and year, one in ten each. Cases 6 to 9, four in
    // ten, give a full date whose day of 1 to 28 exists in every month. Case 3 for 1225 gives BET
    // 1225 AND 1227.
    std::string date(int year) {
        const std::string y = std::to_string(year);
        switch (pick(10)) {
        case 0: return "ABT " + y;
        case 1: return "BEF " + y;
        case 2: return "AFT " + y;
        case 3: return "BET " + y + " AND " + std::to_string(year + 2);
        case 4: return std::string(kMonths[pick(12)]) + " " + y;
        case 5: return "EST " + y;
        default: return std::to_string(1 + pick(28)) + " " + kMonths[pick(12)] + " " + y;
        }
    }

    // Writes an event with its date and place. One event in three also gets a source citation with
    // a page, and heavy notes add a note drawn from noteText alone.
    void event(Writer& w, const char* tag, int year) {
        w.line(std::string("1 ") + tag);
        w.line("2 DATE " + date(year));
        w.line(std::string("2 PLAC ") + kPlaces[pick(8)]);
        if (pick(3) == 0) {
            w.line("2 SOUR @S" + std::to_string(1 + pick(kSources)) + "@");
            w.line("3 PAGE Folio " + std::to_string(1 + pick(400)));
        }
        if (heavy) eventNote(w);
    }

    // A note of 150 to 900 bytes, and three of 2 to 5 KB, on lines of 80 to
    // 248 bytes as files made elsewhere write them.
    void eventNote(Writer& w) {
        // The line width is 80 plus 0 to 168, so 80 to 248 bytes.
        const std::size_t width = 80 + static_cast<std::size_t>(noteText.pick(169));
        writeValue(w, 2, "NOTE", noteText.note(150, 900, current), width);
    }
    void personNotes(Writer& w) {
        for (int n = 0; n < 3; ++n) {
            const std::size_t width = 80 + static_cast<std::size_t>(noteText.pick(169));
            writeValue(w, 1, "NOTE", noteText.note(2048, 5120, current), width);
        }
    }

    // Sets current first, so every note of this record carries this person's number.
    void writePerson(Writer& w, std::int32_t i) {
        const Person& p = people[static_cast<std::size_t>(i)];
        // Given names come from the table of the person's sex.
        const std::string given = p.male ? kMaleNames[p.name] : kFemaleNames[p.name];
        const std::string surname = kSurnames[p.surname];
        current = i;
        w.line("0 @I" + std::to_string(i + 1) + "@ INDI");
        w.line("1 NAME " + given + " /" + surname + "/");
        w.line("2 GIVN " + given);
        w.line("2 SURN " + surname);
        w.line(std::string("1 SEX ") + (p.male ? "M" : "F"));
        event(w, "BIRT", p.birthYear);
        // One person in four has a christening in the birth year.
        if (pick(4) == 0) event(w, "CHR", p.birthYear);
        if (pick(5) == 0) w.line(std::string("1 OCCU ") + kOccupations[pick(8)]);
        // Everyone born before 1940 dies, and half of the rest. Death comes 30 to 89 years after
        // birth, and half of the dead have a burial in the same year.
        if (p.birthYear < 1940 || pick(2) == 0) {
            const int death = p.birthYear + 30 + pick(60);
            event(w, "DEAT", death);
            if (pick(2) == 0) event(w, "BURI", death);
        }
        if (p.famc >= 0) w.line("1 FAMC @F" + std::to_string(p.famc + 1) + "@");
        for (std::int32_t f : p.fams) w.line("1 FAMS @F" + std::to_string(f + 1) + "@");
        // One person in five gets a short note. The CONC value starts with a blank because CONC
        // joins text without one, and CONT starts a new line.
        if (pick(5) == 0) {
            w.line("1 NOTE " + given + " " + surname + " was remembered in the village for a long");
            w.line("2 CONC  time; the parish register gives these further details about the family.");
            w.line("2 CONT Second line of the note, written after a line break.");
        }
        if (heavy) personNotes(w);
    }

    // Sets current to the husband, so the marriage event's note uses his number.
    void writeFamily(Writer& w, std::int32_t i) {
        const Family& f = families[static_cast<std::size_t>(i)];
        current = f.husband;
        w.line("0 @F" + std::to_string(i + 1) + "@ FAM");
        w.line("1 HUSB @I" + std::to_string(f.husband + 1) + "@");
        w.line("1 WIFE @I" + std::to_string(f.wife + 1) + "@");
        for (std::int32_t c : f.children) w.line("1 CHIL @I" + std::to_string(c + 1) + "@");
        event(w, "MARR", f.year);
    }

    std::int64_t target;
    std::mt19937 rng;
    bool heavy;
    NoteText noteText;
    std::int32_t current = 0;  // the person whose record is written, for the notes' addresses
};

}  // namespace

// Returns all zero counts when the file cannot be opened; the whole tree is built before the first
// line is written.
GedcomGeneratorResult writeGeneratedGedcom(const std::string& path, std::int64_t individuals, std::uint32_t seed,
                                           GedcomNotes notes) {
    GedcomGeneratorResult result;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return result;
    Generator g(individuals, seed, notes);
    g.build();
    {
        Writer w(f);
        g.write(w);
        // Flushed here because bytes is read before the destructor runs.
        w.flush();
        result.lines = w.lines;
        result.bytes = w.bytes;
    }
    std::fclose(f);
    // The counts are what build made, which can exceed the request: asking for one individual
    // still gives a founding couple of two.
    result.individuals = static_cast<std::int64_t>(g.people.size());
    result.families = static_cast<std::int64_t>(g.families.size());
    return result;
}

// Walks value one paragraph at a time, split at line feeds. The first line gets head, each later
// paragraph a CONT line, and each part past width bytes a CONC line. width counts value bytes
// only, not the prefix.
std::string gedcomValueLines(int level, const char* tag, const std::string& value, std::size_t width) {
    const std::string head = std::to_string(level) + " " + tag + " ";
    const std::string conc = std::to_string(level + 1) + " CONC ";
    const std::string cont = std::to_string(level + 1) + " CONT ";
    std::string out;
    std::size_t from = 0;
    bool first = true;
    // Using "<=" makes a trailing line feed give an empty CONT line and an empty value give the
    // head line alone: "ab" plus a line feed at level 1 gives "1 NOTE ab" and "2 CONT ".
    while (from <= value.size()) {
        std::size_t end = value.find('\n', from);
        if (end == std::string::npos) end = value.size();
        const std::string* mark = first ? &head : &cont;
        first = false;
        std::size_t at = from;
        do {
            std::size_t cut = end;
            if (end - at > width) {
                // The last blank in the line, looked for in the line alone.
                std::size_t blank = at + width - 1;
                while (blank > at && value[blank] != ' ') --blank;
                // The test blank > at rules out a part made of nothing but its first blank.
                // Tracing "the parish register" with width 10: the search from index 9 finds the
                // blank at 3, so the lines are "the ", then "parish ", then "register".
                if (blank > at) {
                    cut = blank + 1;
                } else {
                    // No blank fits, so cut after width bytes, then step back past UTF-8
                    // continuation bytes (10xxxxxx) and out from between the two signs of an "@@".
                    // cut stays above at + 1, so each line takes at least one byte and the loop
                    // always moves on.
                    cut = at + width;
                    while (cut > at + 1 && ((static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80 ||
                                            (value[cut] == '@' && value[cut - 1] == '@')))
                        --cut;
                }
            }
            // A paragraph's first part takes head or CONT, and every later part CONC.
            out += *mark;
            out.append(value, at, cut - at);
            out += '\n';
            mark = &conc;
            at = cut;
        } while (at < end);
        // Steps over the line feed. In the last paragraph end is value.size(), so from passes the
        // size and the loop ends.
        from = end + 1;
    }
    return out;
}
