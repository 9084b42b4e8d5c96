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
// attributes. In notes a line may also begin with a tag, where nothing stood,
// unless it ends the text of a script, style or text area. Anything else is
// a change, counted in `changes`: a line broken inside a word or a value,
// which may be done only where the line holds no such place before it is
// full, and blanks left out of a run too long for a line, leaving as many at
// the start of the next line as the run's end needs.
class NoteLinesReading {
public:
    NoteLinesReading(QStringView paragraph, const QStringList& lines, NoteText kind,
                     qsizetype recordBytes = ReadTextFile::kMaxRecordBytes) {
        qsizetype n = paragraph.size();
        while (n > 0 && paragraph[n - 1] == u' ') --n;
        text_ = paragraph.left(n);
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

private:
    QStringView text_;
    qsizetype room_ = 0;
    std::vector<char> blankOk_, tagOk_;

    void markAllowed(NoteText kind) {
        const qsizetype n = text_.size();
        blankOk_.assign(n + 1, 0);
        tagOk_.assign(n + 1, 0);
        const auto blanks = [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to; ++at) blankOk_[at] = text_[at] == u' ';
        };
        if (kind == NoteText::Plain) {
            blanks(0, n);
            return;
        }
        HTMLTokenizer tokens(text_);
        HTMLToken token;
        bool afterElementText = false;
        while (tokens.next(token)) {
            if (token.kind == HTMLToken::Kind::Text || token.kind == HTMLToken::Kind::Hidden) blanks(token.from, token.to);
            if (token.kind == HTMLToken::Kind::Tag) {
                tagOk_[token.from] = !afterElementText;
                blanks(token.from, token.to);
                for (const HTMLAttribute& a : tokens.tag().attributes)
                    for (qsizetype at = a.from; at < a.to; ++at) blankOk_[at] = 0;
            }
            afterElementText = token.kind == HTMLToken::Kind::ElementText;
        }
    }

    // A place a line could have been broken at without a change.
    bool breakable(qsizetype at) const {
        return at > 0 && at < text_.size() && text_[at - 1] != u' ' && (blankOk_[at] || tagOk_[at]);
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
                return;
            }
            if (line.isEmpty() || pos >= text_.size()) {
                fail(QStringLiteral("line %1 is empty or the last").arg(i), pos);
                return;
            }
            const QString& next = lines[i + 1];
            if (blankOk_[pos] && text_[pos - 1] != u' ') {
                ++pos;  // the line feed stands for this blank
            } else if (!tagOk_[pos]) {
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
