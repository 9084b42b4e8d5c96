#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "GEDTreeExport.h"
#include "HTMLTokens.h"

// Checks the lines a tree file holds for one paragraph of notes or of a
// tooltip, as the tree reader gives them back, against the paragraph: joined
// with line feeds, as the chart joins them, they must read as the paragraph
// without the blanks it ends in (which the reader drops from any line).
//
// Between two lines the paragraph may hold a blank that the line feed takes
// the place of: in a tooltip (plain text) any blank; in notes (HTML) a blank
// of text or of a comment, or one between the parts of a tag outside its
// attributes. In notes a line may also end right after the name of a whole
// tag, where nothing stood: a browser reads white space there as nothing,
// in an end tag of a script's, style's or text area's text too. A line feed
// anywhere else where no blank stood, between two tags among them, shows as
// a blank that was not there. Such a place, and anything else, is a change,
// counted in `changes`: a line broken inside a word or a value, which may be
// done only where the line holds no place to break at before it is full,
// and blanks left out of a run too long for a line, leaving as many at the
// start of the next line as the run's end needs. Notes whose lines read
// unchanged must also give the paragraph's tokens (htmlReading).
class NoteLinesReading {
public:
    NoteLinesReading(QStringView paragraph, const QStringList& lines, NoteText kind,
                     qsizetype recordBytes = ReadTextFile::kMaxRecordBytes) {
        qsizetype n = paragraph.size();
        while (n > 0 && paragraph[n - 1] == u' ') --n;
        text_ = paragraph.left(n);
        kind_ = kind;
        room_ = std::max<qsizetype>(recordBytes - 4, 8);  // "= " and CR LF
        markAllowed(kind);
        read(lines);
    }

    QString fault;    // what does not hold, "" when the lines read as the paragraph
    int changes = 0;  // places where the text changed, each where it had to

    // The bytes of a character in the tree file (UTF-8; a lone surrogate
    // becomes "?"), and in `units` its UTF-16 units.
    static int bytesAt(QStringView s, qsizetype at, int& units) {
        const char16_t c = s[at].unicode();
        units = 1;
        if (c < 0x80 || QChar::isLowSurrogate(c)) return 1;
        if (c < 0x800) return 2;
        if (QChar::isHighSurrogate(c)) {
            if (at + 1 < s.size() && QChar::isLowSurrogate(s[at + 1].unicode())) {
                units = 2;
                return 4;
            }
            return 1;
        }
        return 3;
    }

    // HTML as the tokenizer reads it, token by token: each tag as its name
    // with its attributes and their values, every other token as its kind
    // and its text. A line feed of text, of a comment or of a tag the text
    // ends inside reads as a blank, as a browser shows it; one of the text of
    // a script, style or text area is kept, as there it is shown or run.
    static QStringList htmlReading(QStringView html) {
        QStringList out;
        HTMLTokenizer tokens(html);
        HTMLToken token;
        while (tokens.next(token)) {
            QString text = html.mid(token.from, token.to - token.from).toString();
            switch (token.kind) {
            case HTMLToken::Kind::Tag: {
                const HTMLTag& tag = tokens.tag();
                QString t = (tag.isEnd ? QStringLiteral("tag /") : QStringLiteral("tag ")) + tag.name;
                for (const HTMLAttribute& a : tag.attributes)
                    t += u' ' + a.name + QStringLiteral("=\"") + a.value.toString() + u'"';
                out << t;
                break;
            }
            case HTMLToken::Kind::ElementText:
                out << QStringLiteral("element text %1 ").arg(int(token.content)) + text;
                break;
            case HTMLToken::Kind::Text:
                out << QStringLiteral("text ") + text.replace(u'\n', u' ');
                break;
            case HTMLToken::Kind::Hidden:
                out << QStringLiteral("hidden ") + text.replace(u'\n', u' ');
                break;
            case HTMLToken::Kind::Unfinished:
                out << QStringLiteral("unfinished ") + text.replace(u'\n', u' ');
                break;
            case HTMLToken::Kind::CData:
                out << QStringLiteral("cdata ") + text;
                break;
            }
        }
        return out;
    }

private:
    QStringView text_;
    NoteText kind_ = NoteText::Html;
    qsizetype room_ = 0;
    std::vector<char> blankOk_, nameEndOk_;

    void markAllowed(NoteText kind) {
        const qsizetype n = text_.size();
        blankOk_.assign(n + 1, 0);
        nameEndOk_.assign(n + 1, 0);
        const auto blanks = [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to; ++at) blankOk_[at] = text_[at] == u' ';
        };
        if (kind == NoteText::Plain) {
            blanks(0, n);
            return;
        }
        HTMLTokenizer tokens(text_);
        HTMLToken token;
        while (tokens.next(token)) {
            if (token.kind == HTMLToken::Kind::Text || token.kind == HTMLToken::Kind::Hidden) blanks(token.from, token.to);
            if (token.kind == HTMLToken::Kind::Tag) {
                const HTMLTag& tag = tokens.tag();
                nameEndOk_[token.from + (tag.isEnd ? 2 : 1) + tag.name.size()] = 1;
                blanks(token.from, token.to);
                for (const HTMLAttribute& a : tag.attributes)
                    for (qsizetype at = a.from; at < a.to; ++at) blankOk_[at] = 0;
            }
        }
    }

    // A place a line could have been broken at without a change.
    bool breakable(qsizetype at) const {
        return at > 0 && at < text_.size() && text_[at - 1] != u' ' && (blankOk_[at] || nameEndOk_[at]);
    }

    // The end of the longest stretch from `from` that fits a line.
    qsizetype fullLineEnd(qsizetype from) const {
        qsizetype bytes = 0, at = from;
        while (at < text_.size()) {
            int units = 1;
            const int b = bytesAt(text_, at, units);
            if (bytes + b > room_) break;
            bytes += b;
            at += units;
        }
        return at;
    }

    void fail(const QString& what, qsizetype at) {
        if (fault.isEmpty()) fault = what + QStringLiteral(" at %1 of %2").arg(at).arg(text_.size());
    }

    // Leaves out blanks at `pos` that the line `next` does not begin with:
    // only from a run of blanks that, with the character after it, is too
    // long for a line.
    bool skipBlanks(qsizetype& pos, const QString& next) {
        qsizetype run = 0;
        while (pos + run < text_.size() && text_[pos + run] == u' ') ++run;
        qsizetype kept = 0;
        while (kept < next.size() && next[kept] == u' ') ++kept;
        if (run == 0 || kept >= run || pos + run >= text_.size()) return false;
        int units = 1;
        if (run + bytesAt(text_, pos + run, units) <= room_) return false;
        pos += run - kept;
        ++changes;
        return true;
    }

    void read(const QStringList& lines) {
        if (lines.isEmpty()) {
            if (!text_.isEmpty()) fail(QStringLiteral("no line"), 0);
            return;
        }
        qsizetype pos = 0;
        for (qsizetype i = 0; i < lines.size() && fault.isEmpty(); ++i) {
            const QString& line = lines[i];
            if (i == 0 && !text_.startsWith(line)) skipBlanks(pos, line);
            if (text_.mid(pos, line.size()) != line) {
                fail(QStringLiteral("line %1 differs").arg(i), pos);
                return;
            }
            const qsizetype start = pos;
            pos += line.size();
            if (i + 1 == lines.size()) {
                if (pos != text_.size()) fail(QStringLiteral("the lines end early"), pos);
                else if (kind_ == NoteText::Html && changes == 0 &&
                         htmlReading(lines.join(u'\n')) != htmlReading(text_))
                    fail(QStringLiteral("the lines read as other tokens"), pos);
                return;
            }
            if (line.isEmpty() || pos >= text_.size()) {
                fail(QStringLiteral("line %1 is empty or the last").arg(i), pos);
                return;
            }
            const QString& next = lines[i + 1];
            const bool blank = blankOk_[pos] && text_[pos - 1] != u' ';
            if (blank && !(nameEndOk_[pos] && text_.mid(pos).startsWith(next))) {
                ++pos;  // the line feed stands for this blank
            } else if (!blank && !nameEndOk_[pos]) {
                // Broken inside a word or value: only where the line was full
                // and held no place to break at.
                ++changes;
                const qsizetype full = fullLineEnd(start);
                if (full >= text_.size()) fail(QStringLiteral("line %1 broken though the rest fits").arg(i), pos);
                for (qsizetype at = start + 1; at <= full; ++at)
                    if (breakable(at)) {
                        fail(QStringLiteral("line %1 broken inside a value before a place to break at %2").arg(i).arg(at),
                             pos);
                        break;
                    }
            }
            if (!text_.mid(pos).startsWith(next) && !skipBlanks(pos, next)) {
                fail(QStringLiteral("line %1 does not follow").arg(i + 1), pos);
                return;
            }
        }
    }
};
