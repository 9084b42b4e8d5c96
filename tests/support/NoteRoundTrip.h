#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "AppError.h"
#include "GEDBrowserSession.h"
#include "GEDNoteText.h"
#include "HTMLReading.h"
#include "LoadedGEDCOMClass.h"
#include "OkBrowserHost.h"
#include "SVGBox.h"
#include "SVGDisplay.h"
#include "SVGFamily.h"
#include "SVGTree.h"
#include "ShownNotes.h"
#include "TextHelpers.h"

// A note of a tree through the GEDCOM round trip: a tree of two persons and
// their family, the man's and the family's notes the note (note mode) or the
// text of their dated birth and marriage (event mode), written by the
// program's GEDCOM export, the file loaded by the GEDCOM library and the
// GEDCOM browser's export read back as a tree, three times. What must hold, for
// both records:
// - the notes of the tree read back show what the first tree's show
//   (ShownNotes: the same texts in order, the same elements with the same
//   attributes and addresses, line breaks where they were);
// - the tooltip says what those notes show, once;
// - a second round trip gives notes and tooltips that show the same (a
//   reference may be spelled otherwise, "&#x27;" as "&apos;"), and a third
//   gives the same, character for character.
// The file is read as this program's (its header's "1 SOUR Kvora") or, its
// header naming another source, as another program's: a dated event's text
// then begins with the sentence made from its date, once on each round trip,
// so in event mode only the first round trip is checked, its event's text
// the sentence and the note (but for words the export writes with
// references, lest this program read them as HTML: to another program they
// are words, and only the tooltip is checked).
//
// In events mode the note stands inside and around event elements: the
// man's notes are his dated birth, the note in its text, then his death and
// the note again outside every event, each apart by a blank line, and the
// family's its marriage, its divorce and the note likewise. The export writes
// each event on its own and the notes outside them as NOTEs, which the tree
// read back holds first; what must hold is what the notes show in that
// order (the line breaks the note ends in, which showed nothing where it
// ended the tree's notes, none), the man's caption says both years, and the
// tooltips say what the birth and death, and the marriage, show.
//
// A note that holds an event element of its own (a span or div with
// data-start) is no note of this kind: the export writes it as an event.
class NoteRoundTrip {
public:
    enum class Mode { Note, Event, Events };

    NoteRoundTrip(QString folder, Mode mode, bool ownFile) : folder_(std::move(folder)), mode_(mode), ownFile_(ownFile) {}

    // True when the note ends in a line break written as a tag that no line
    // feed follows, only blanks and comments after it: in events mode, where
    // it ended the tree's notes it showed nothing, and read back it stands
    // before the events (NoteRoundTripCases.ALineBreakTheNotesEndInShowsBeforeTheEventsReadBack).
    static bool endsInLineBreakTag(const QString& note) {
        const auto isWhite = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        HTMLTokenizer tokens(note, HTMLForeignContent::AsBrowser);
        HTMLToken token;
        qsizetype breakEnd = -1;  // just after the last line break, while only white space and comments follow
        while (tokens.next(token)) {
            const QStringView piece = QStringView(note).mid(token.from, token.to - token.from);
            if (token.kind == HTMLToken::Kind::Tag && tokens.tag().name == u"br")
                breakEnd = token.to;
            else if (token.kind != HTMLToken::Kind::Hidden &&
                     !(token.kind == HTMLToken::Kind::Text && std::all_of(piece.begin(), piece.end(), isWhite)))
                breakEnd = -1;
        }
        return breakEnd >= 0 && (breakEnd == note.size() || note[breakEnd] != u'\n');
    }

    // What stays different, set aside: a dated event's div around text that
    // holds no mark-up once the export has written it comes back a span
    // (NoteRoundTripCases.AnEventsDivAroundTextWithoutMarkupComesBackASpan);
    // the notes read back are compared with every div read as a span.
    void setEventKindAside() { eventKindAside_ = true; }

    static bool holdsEventElement(const QString& html) {
        for (const HTMLPiece& piece : readHTMLPieces(html, HTMLForeignContent::AsBrowser)) {
            if (piece.kind != HTMLToken::Kind::Tag || (piece.name != u"span" && piece.name != u"div")) continue;
            for (const HTMLAttribute& a : piece.attributes)
                if (a.name == u"data-start") return true;
        }
        return false;
    }

    // The event element the notes are in event mode: a span around text
    // without mark-up, else a div, as the event editor writes it.
    static QString eventElement(const QString& text, bool family) {
        const QString element = text.contains(u'<') ? QStringLiteral("div") : QStringLiteral("span");
        return u'<' + element +
               (family ? QStringLiteral(" data-start='{1850}' data-evtype='Marriage' data-event='Married' data-gtag='MARR'>")
                       : QStringLiteral(" data-start='{1850}' data-evtype='Birth' data-event='Born' data-gtag='BIRT'>")) +
               text + QStringLiteral("</") + element + u'>';
    }

    // The events that follow the birth and the marriage in events mode, with
    // the sentence the GEDCOM browser makes of their dates in another
    // program's file.
    static QString deathElement(bool otherFile) {
        return QStringLiteral("<span data-start='{1870}' data-evtype='Death' data-event='Died' data-gtag='DEAT'>") +
               (otherFile ? QStringLiteral("Died in 1870. ") : QString()) + QStringLiteral("Died at home.</span>");
    }
    static QString divorceElement(bool otherFile) {
        return QStringLiteral("<span data-start='{1860}' data-evtype='DIV' data-event='Divorce event' data-gtag='DIV'>") +
               (otherFile ? QStringLiteral("Divorce event in 1860. ") : QString()) + QStringLiteral("Divorced by law.</span>");
    }

    // What does not hold of the note, with what was expected and what was
    // found; "" when all of it holds.
    QString fault(const QString& note) {
        QString personNotes = note, familyNotes = note;
        // In events mode, what the notes read back show: the note outside
        // events first, then the events in the order written.
        QStringList personBack, familyBack;
        static const QString blankLine = QStringLiteral("<br/>\n<br/>\n");
        if (mode_ == Mode::Event) {
            personNotes = eventElement(QStringLiteral("Born at ") + note, false);
            familyNotes = eventElement(QStringLiteral("Married at ") + note, true);
        } else if (mode_ == Mode::Events) {
            const QString birth = eventElement(QStringLiteral("Born at ") + note, false);
            const QString marriage = eventElement(QStringLiteral("Married at ") + note, true);
            personNotes = birth + blankLine + deathElement(false) + blankLine + note;
            familyNotes = marriage + blankLine + divorceElement(false) + blankLine + note;
            personBack = shownBeforeEvents(note, birth + blankLine + deathElement(false));
            familyBack = shownBeforeEvents(note, marriage + blankLine + divorceElement(false));
        }
        SVGTree tree;
        tree.NewPerson(QStringLiteral("a"), QStringLiteral("Hal Lee"), QString(), 1, 1, QStringLiteral("m"), false,
                       QString(), true)
            ->SetNotes(personNotes.split(u'\n'));
        tree.NewPerson(QStringLiteral("b"), QStringLiteral("Ida Lee"), QString(), 2, 1, QStringLiteral("f"), false,
                       QString(), true);
        tree.NewFamily(QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("b"))->SetNotes(familyNotes.split(u'\n'));

        Round first;
        if (!roundTrip(tree, first)) return fault_;
        if (mode_ == Mode::Events && first.caption != QStringLiteral("Hal Lee (1850-1870)"))
            found(QStringLiteral("the man's caption differs"), {QStringLiteral("Hal Lee (1850-1870)")}, {first.caption});
        if (mode_ != Mode::Note && !ownFile_) {
            // Words the export had to write with references, lest this
            // program read them as HTML, are words to another program.
            const bool asWords = !escapedEventWords_;
            const QString birth = eventElement(QStringLiteral("Born in 1850. Born at ") + note, false);
            const QString marriage = eventElement(QStringLiteral("Married in 1850. Married at ") + note, true);
            if (mode_ == Mode::Event) {
                checkRead("the person's notes read back differ", birth, first.person, asWords);
                checkRead("the family's notes read back differ", marriage, first.family, asWords);
            } else {
                checkRead("the person's notes read back differ",
                          shownBeforeEvents(note, birth + blankLine + deathElement(true)), first.person, asWords, true);
                checkRead("the family's notes read back differ",
                          shownBeforeEvents(note, marriage + blankLine + divorceElement(true)), first.family, asWords,
                          false);
            }
            return fault_;
        }
        if (mode_ == Mode::Events) {
            checkRead("the person's notes read back differ", personBack, first.person, true, true);
            checkRead("the family's notes read back differ", familyBack, first.family, true, false);
        } else {
            checkRead("the person's notes read back differ", personNotes, first.person);
            checkRead("the family's notes read back differ", familyNotes, first.family);
        }
        if (!fault_.isEmpty()) return fault_;
        Round second, third;
        if (!roundTrip(*first.tree, second)) return fault_;
        checkShownSame("a second round trip changes what the person's notes or tooltip show", first.person, second.person);
        checkShownSame("a second round trip changes what the family's notes or tooltip show", first.family, second.family);
        if (!fault_.isEmpty() || !roundTrip(*second.tree, third)) return fault_;
        checkSame("a third round trip changes the person's notes or tooltip", second.person, third.person);
        checkSame("a third round trip changes the family's notes or tooltip", second.family, third.family);
        return fault_;
    }

private:
    struct Record {
        QStringList notes, tooltips;
    };
    struct Round {
        std::unique_ptr<SVGTree> tree;
        Record person, family;
        QString caption;  // the man's
    };

    QString folder_;
    Mode mode_;
    bool ownFile_;
    QString fault_;
    bool escapedEventWords_ = false;  // the events' notes of the file written last hold a reference
    bool eventKindAside_ = false;

    static QStringList withDivsAsSpans(QStringList pieces) {
        for (QString& piece : pieces) {
            if (piece.startsWith(QStringLiteral("<div ")) || piece == QStringLiteral("<div>")) piece.replace(1, 3, QStringLiteral("span"));
            else if (piece == QStringLiteral("</div>")) piece = QStringLiteral("</span>");
        }
        return pieces;
    }

    void found(const QString& what, const QStringList& expected, const QStringList& got) {
        if (!fault_.isEmpty()) return;
        fault_ = what + QStringLiteral("\nexpected:\n  ") + expected.join(QStringLiteral("\n  ")) +
                 QStringLiteral("\nfound:\n  ") + got.join(QStringLiteral("\n  "));
    }

    // The tree written as GEDCOM, read by the GEDCOM browser and exported as
    // a tree again.
    bool roundTrip(const SVGTree& tree, Round& round) {
        const QString gedcom = QDir(folder_).filePath(QStringLiteral("tree.ged"));
        const QString back = QDir(folder_).filePath(QStringLiteral("TreeBack.txt"));
        try {
            tree.ExportToGEDCOM(gedcom);
            if (!ownFile_) {
                QFile f(gedcom);
                if (!f.open(QIODevice::ReadWrite)) {
                    found(QStringLiteral("the GEDCOM file cannot be read"), {}, {gedcom});
                    return false;
                }
                QByteArray bytes = f.readAll();
                static const QRegularExpression eventNoteReference(QStringLiteral("\n[2-9] (NOTE|CONT|CONC) [^\r]*&"));
                escapedEventWords_ = eventNoteReference.match(QString::fromUtf8(bytes)).hasMatch();
                bytes.replace("\r\n1 SOUR Kvora\r\n", "\r\n1 SOUR Another\r\n");
                f.resize(0);
                f.seek(0);
                f.write(bytes);
            }
            OkBrowserHost host;
            LoadedGEDCOMClass holder;
            GEDBrowserSession session(host);
            session.open(holder);
            session.loadFile(gedcom);
            if (session.document()) session.ExportTreeFile(back);
            session.close();
            round.tree = std::make_unique<SVGTree>();
            round.tree->LoadFile(std::make_shared<SVGDisplay>(), back, false);
        } catch (const AppError& e) {
            found(QStringLiteral("the round trip fails"), {}, {e.description});
            return false;
        }
        const SVGBoxPtr person = round.tree->GetPersons().value(QStringLiteral("a"));
        const SVGFamilyPtr family = round.tree->GetFamilies().value(QStringLiteral("f"));
        if (!person || !family) {
            found(QStringLiteral("a record is not read back"), {}, {});
            return false;
        }
        round.person = {person->GetNotes(), person->GetTooltips()};
        round.caption = person->GetText();
        round.family = {family->GetNotes(), family->GetTooltips()};
        return true;
    }

    // `events`, in events mode: the tooltip says what the events a person's
    // (true) or a family's (false) tooltip is made of show; else what all
    // the notes show.
    // What notes show that are the note, then a blank line and the events:
    // of the note, its line breaks at its end show nothing where it ended
    // the tree's notes, and the note shows nothing, no blank line follows it.
    static QStringList shownBeforeEvents(const QString& note, const QString& events) {
        QStringList shown = ShownNotes::of(note);
        if (!shown.isEmpty()) shown << QStringLiteral("<br>") << QStringLiteral("<br>");
        return shown + ShownNotes::of(events);
    }

    void checkRead(const QString& what, const QString& expected, const Record& got, bool notesToo = true,
                   std::optional<bool> events = std::nullopt) {
        checkRead(what, ShownNotes::of(expected), got, notesToo, events);
    }

    void checkRead(const QString& what, const QStringList& want, const Record& got, bool notesToo = true,
                   std::optional<bool> events = std::nullopt) {
        const QStringList shown = ShownNotes::of(got.notes.join(u'\n'));
        const bool same = eventKindAside_ ? withDivsAsSpans(want) == withDivsAsSpans(shown) : want == shown;
        if (notesToo && !same) found(what, want, shown);
        const QString tooltip = shownTooltip(got);
        QString said = got.notes.join(u'\n');
        if (events) said = eventElements(said, *events ? 2 : 1);
        const QString notes = ShownNotes::words(sStripHTML(withXMLCharactersButNUL(said)));
        if (tooltip != notes) found(QStringLiteral("the tooltip does not say what the notes show"), {notes}, {tooltip});
    }

    // The first `count` event elements of the notes (spans or divs with
    // data-start, read as a browser reads them), each on a line.
    static QString eventElements(const QString& notes, int count) {
        QStringList elements;
        HTMLTokenizer tokens(notes);
        HTMLToken token;
        qsizetype begin = -1;
        int depth = 0;  // the spans and divs open inside the event element
        while (tokens.next(token) && elements.size() < count) {
            if (token.kind != HTMLToken::Kind::Tag) continue;
            const HTMLTag& tag = tokens.tag();
            if (tag.name != u"span" && tag.name != u"div") continue;
            if (begin < 0) {
                const bool event = std::any_of(tag.attributes.cbegin(), tag.attributes.cend(),
                                               [](const HTMLAttribute& a) { return a.name == u"data-start"; });
                if (!tag.isEnd && event) begin = token.from;
            } else if (!tag.isEnd) {
                ++depth;
            } else if (depth > 0) {
                --depth;
            } else {
                elements << notes.mid(begin, token.to - begin);
                begin = -1;
            }
        }
        return elements.join(u'\n');
    }

    static QString shownTooltip(const Record& record) { return ShownNotes::tooltip(record.tooltips); }

    void checkShownSame(const QString& what, const Record& first, const Record& second) {
        const QStringList shown1 = ShownNotes::of(first.notes.join(u'\n')), shown2 = ShownNotes::of(second.notes.join(u'\n'));
        if (shown1 != shown2) found(what, shown1, shown2);
        if (shownTooltip(first) != shownTooltip(second)) found(what, {shownTooltip(first)}, {shownTooltip(second)});
    }

    void checkSame(const QString& what, const Record& first, const Record& second) {
        if (first.notes != second.notes) found(what, first.notes, second.notes);
        if (first.tooltips != second.tooltips) found(what, first.tooltips, second.tooltips);
    }
};
