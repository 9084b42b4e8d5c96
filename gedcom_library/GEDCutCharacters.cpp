#include "GEDCutCharacters.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "AppError.h"
#include "GEDLineParser.h"
#include "GEDTagClass.h"
#include "Windows1252.h"

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The lines of a file's bytes that hold more than blanks, each parsed as the
// loader parses it from its bytes read one to one as characters.
class ByteLines {
public:
    explicit ByteLines(QByteArrayView bytes) : bytes_(bytes) {
        if (bytes_.startsWith("\xEF\xBB\xBF")) pos_ = 3;
    }

    // Goes to the next line; false at the end of the bytes. Raises the
    // loader's syntax error on a HEAD line it refuses.
    bool next() {
        const qsizetype n = bytes_.size();
        const char* data = bytes_.data();
        while (pos_ < n) {
            const qsizetype begin = pos_;
            qsizetype end = begin;
            while (end < n && data[end] != '\r' && data[end] != '\n') ++end;
            pos_ = end;
            while (pos_ < n && (data[pos_] == '\r' || data[pos_] == '\n')) ++pos_;
            units_.resize(static_cast<std::size_t>(end - begin));
            std::transform(data + begin, data + end, units_.begin(),
                           [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
            const QStringView text = GEDLineParser::trimBlanks(QStringView(units_.data(), end - begin));
            if (text.isEmpty()) continue;
            line_ = &parser_.parse(text);
            valueAt_ = begin + (line_->payload.utf16() - units_.data());
            end_ = end;
            return true;
        }
        return false;
    }

    const GEDLineParser::Line& line() const { return *line_; }
    // Where in the bytes the line's value starts, and where the line ends
    // (its line end, blanks at its end included in the line).
    qsizetype valueAt() const { return valueAt_; }
    qsizetype end() const { return end_; }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    std::vector<char16_t> units_;
    GEDLineParser parser_;
    const GEDLineParser::Line* line_ = nullptr;
    qsizetype valueAt_ = 0;
    qsizetype end_ = 0;
};

// A character whose bytes a cut leaves at the end of a line: its pieces in
// order, the first from the end of that line, then the whole values of CONC
// lines that hold nothing but more of its bytes.
struct Cut {
    struct Piece {
        qsizetype at;
        qsizetype size;
    };
    Piece pieces[3];
    int count = 0;  // no cut when 0
    int have = 0;   // bytes in the pieces
    int need = 0;   // bytes of the whole character

    // Starts the cut of a character whose first bytes end the value [valueAt, end).
    void startAtEnd(const char* data, qsizetype valueAt, qsizetype end) {
        count = 0;
        for (int k = 1; k <= 3 && end - k >= valueAt; ++k) {
            const char c = data[end - k];
            if (isContinuationByte(c)) continue;
            const int length = utf8SequenceLength(static_cast<unsigned char>(c));
            if (length > k) {
                pieces[0] = {end - k, k};
                count = 1;
                have = k;
                need = length;
            }
            return;
        }
    }

    // Carries the pieces, in order, past the bytes between them and the next
    // (a line end, the level and tag of a CONC line) to just before `to`.
    void moveTo(char* data, qsizetype to) const {
        qsizetype at = pieces[0].at;
        qsizetype size = pieces[0].size;
        for (int i = 1; i <= count; ++i) {
            const qsizetype next = i < count ? pieces[i].at : to;
            std::rotate(data + at, data + at + size, data + next);
            at = next - size;
            if (i < count) size += pieces[i].size;
        }
    }
};

}  // namespace

bool GEDCutCharacters::headerDeclaresUtf8(QByteArrayView start) {
    ByteLines lines(start);
    bool inHead = false;
    // The lowest level of a line of the header so far: a line of a higher
    // level after it is its child, not the header's.
    qint32 lowest = std::numeric_limits<qint32>::max();
    try {
        while (lines.next()) {
            const GEDLineParser::Line& line = lines.line();
            if (!line.levelValid || line.tag == GEDTag::CONC || line.tag == GEDTag::CONT) continue;
            if (line.level == 0) {
                if (inHead) return false;
                inHead = line.tag == GEDTag::HEAD;
                continue;
            }
            if (!inHead) continue;
            if (line.tag == GEDTag::CHAR && line.level <= lowest)
                return line.payload.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
            lowest = std::min(lowest, line.level);
        }
    } catch (const AppError&) {
        // A HEAD line the loader refuses: the file does not load.
    }
    return false;
}

bool GEDCutCharacters::onlyCutsAreNotUtf8(QByteArrayView bytes) {
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype at = 0; at < n;) {
        const qsizetype bad = firstInvalidUtf8(data + at, n - at);
        if (bad < 0) return true;
        const qsizetype from = at + bad;
        const bool lead = !isContinuationByte(data[from]);
        // The sequence: a lead byte and the continuation bytes after it, or
        // continuation bytes alone.
        qsizetype end = from + 1;
        while (end < n && end - from < (lead ? 4 : 3) && isContinuationByte(data[end])) ++end;
        const bool firstBytes = lead &&
                                utf8SequenceLength(static_cast<unsigned char>(data[from])) > end - from &&
                                (end == n || data[end] == '\r' || data[end] == '\n');
        const bool otherBytes = !lead && from >= 5 && static_cast<unsigned char>(data[from - 1]) < 0x80 &&
                                QByteArrayView(data + from - 5, 4).compare("CONC", Qt::CaseInsensitive) == 0;
        if (!firstBytes && !otherBytes) return false;
        at = end;
    }
    return true;
}

qsizetype GEDCutCharacters::join(QByteArray& bytes) {
    char* data = bytes.data();
    ByteLines lines(QByteArrayView(data, bytes.size()));
    qsizetype joined = 0;
    // As the loader reads: the level of the line whose value CONC lines of the
    // next level continue, none after a line left out for its level.
    bool open = false;
    bool skipping = false;
    qint32 level = 0;
    Cut cut;
    try {
        while (lines.next()) {
            const GEDLineParser::Line& line = lines.line();
            if (!line.levelValid) {
                open = false;
                skipping = true;
                cut.count = 0;
                continue;
            }
            const bool continuation = line.tag == GEDTag::CONC || line.tag == GEDTag::CONT;
            if (skipping && continuation) continue;
            skipping = false;
            qsizetype valueAt = lines.valueAt();
            const qsizetype end = lines.end();
            if (open && continuation && line.level == level + 1) {
                // The cut character's other bytes begin the value, just after
                // the one delimiter of the CONC line.
                qsizetype run = 0;
                if (cut.count > 0 && line.tag == GEDTag::CONC && line.delimiter &&
                    static_cast<unsigned char>(data[valueAt - 1]) < 0x80)
                    while (valueAt + run < end && run < cut.need - cut.have &&
                           isContinuationByte(data[valueAt + run]))
                        ++run;
                if (run > 0 && cut.have + run == cut.need) {
                    char whole[4];
                    int n = 0;
                    for (int i = 0; i < cut.count; ++i)
                        for (qsizetype k = 0; k < cut.pieces[i].size; ++k)
                            whole[n++] = data[cut.pieces[i].at + k];
                    std::copy(data + valueAt, data + valueAt + run, whole + n);
                    if (isValidUtf8(whole, cut.need)) {
                        cut.moveTo(data, valueAt);
                        valueAt -= cut.have;
                        ++joined;
                    }
                } else if (run > 0 && valueAt + run == end && cut.count < 3) {
                    // A value of nothing but more of its bytes: the character
                    // goes on in the next CONC line.
                    cut.pieces[cut.count++] = {valueAt, run};
                    cut.have += static_cast<int>(run);
                    continue;
                }
            } else {
                open = true;
                level = line.level;
            }
            cut.startAtEnd(data, valueAt, end);
        }
    } catch (const AppError&) {
        // A HEAD line the loader refuses: it reads no further either.
    }
    return joined;
}
