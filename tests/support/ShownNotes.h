#pragma once

#include <algorithm>

#include <QString>
#include <QStringList>

#include "HTMLCharacterReferences.h"
#include "HTMLReading.h"
#include "TextHelpers.h"

// What a browser shows of a record's notes (its lines joined with line
// feeds, as the chart writes them), to compare two notes that must read the
// same: the texts in order, every reference read once and white space as a
// browser lays it out (a run of blanks, tabs, line feeds and carriage returns
// is one blank, none at the start of a line), and between them each tag with
// its name and its attributes, by name, their values read as a browser reads
// them; a comment shows nothing. A line break, a paragraph, a heading and a
// div begin a line; "<br>" and "<br/>" are the same tag. The line breaks and
// white space the notes begin and end in show nothing, nor those an event's
// text (a span or div with data-start) begins and ends in.
//
// The notes are read as the chart's file holds them: the characters XML does
// not allow are U+FFFD there, and a NUL in text is dropped, as a browser
// drops it.
class ShownNotes {
public:
    static QStringList of(const QString& notes) {
        ShownNotes shown;
        const QString page = withXMLCharactersButNUL(notes);  // the attributes' values point into it
        for (const HTMLPiece& piece : readHTMLPieces(page, HTMLForeignContent::AsBrowser)) shown.add(piece);
        shown.flush();
        return withoutEndBreaks(shown.out_);
    }

    // The words of a text as it stands (a tooltip's, or the text a browser
    // shows of notes), white space laid out as a browser lays it out and any
    // other control character shown as a replacement character (the chart's
    // file writes it so where the text holds it; where a reference stands
    // for it, a browser shows a glyph for it).
    static QString words(const QString& text) {
        QString out;
        bool blank = false;
        for (const QChar c : text) {
            if (isWhite(c)) {
                blank = true;
                continue;
            }
            if (blank && !out.isEmpty()) out += u' ';
            blank = false;
            out += isControl(c) ? QChar(QChar::ReplacementCharacter) : c;
        }
        return out;
    }

    // What the chart shows of a record's tooltip lines: the file holds them
    // with the characters XML does not allow as U+FFFD (a NUL left out) and
    // with the five XML references as the lines spell them, each read once.
    static QString tooltip(const QStringList& lines) {
        return words(sUnescapeXML(withXMLCharactersButNUL(lines.join(u'\n')).remove(QChar(0))));
    }

private:
    QStringList out_;
    QString text_;
    bool blank_ = false;
    bool lineStart_ = true;

    // The pieces without the line breaks a record's notes, and an event's
    // text, begin and end in.
    static QStringList withoutEndBreaks(const QStringList& pieces) {
        const auto isBreak = [](const QString& piece) { return piece == QStringLiteral("<br>"); };
        const auto isEventStart = [](const QString& piece) {
            return (piece.startsWith(QStringLiteral("<span ")) || piece.startsWith(QStringLiteral("<div "))) &&
                   piece.contains(QStringLiteral(" data-start=["));
        };
        QStringList out;
        QList<bool> open;  // the spans and divs open, whether each is an event's
        for (const QString& piece : pieces) {
            if (isBreak(piece) && (out.isEmpty() || isEventStart(out.last()))) continue;
            const bool end = piece == QStringLiteral("</span>") || piece == QStringLiteral("</div>");
            if (end && !open.isEmpty() && open.takeLast())
                while (!out.isEmpty() && isBreak(out.last())) out.removeLast();
            if (piece.startsWith(QStringLiteral("<span")) || piece.startsWith(QStringLiteral("<div")))
                open.append(isEventStart(piece));
            out << piece;
        }
        while (!out.isEmpty() && isBreak(out.last())) out.removeLast();
        return out;
    }

    static bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

    static bool isWhite(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

    static bool beginsLine(const QString& name) {
        return name == u"br" || name == u"p" || name == u"div" || name == u"h1" || name == u"h2";
    }

    void shown(QChar c) {
        if (blank_ && !lineStart_) text_ += u' ';
        blank_ = false;
        lineStart_ = false;
        text_ += c;
    }

    void flush() {
        if (!text_.isEmpty()) out_ << QStringLiteral("text ") + text_;
        text_.clear();
    }

    void add(const HTMLPiece& piece) {
        // A comment, and what a browser passes over as one, shows nothing.
        if (piece.kind == HTMLToken::Kind::Hidden) return;
        if (piece.kind != HTMLToken::Kind::Tag) {
            for (const QChar c : decodeHTMLReferences(piece.text, HTMLReferenceContext::Text)) {
                if (c == QChar(0)) continue;
                if (isWhite(c)) blank_ = true;
                else shown(c);
            }
            return;
        }
        if (beginsLine(piece.name)) {
            blank_ = false;
            lineStart_ = true;
        } else if (piece.name == u"img" && !piece.isEnd) {
            // A picture stands in the line as a word does.
            if (blank_ && !lineStart_) text_ += u' ';
            blank_ = false;
            lineStart_ = false;
        }
        flush();
        // A browser passes over an end tag's attributes.
        QStringList attributes;
        for (const HTMLAttribute& a : piece.isEnd ? QList<HTMLAttribute>() : piece.attributes)
            attributes << a.name + QStringLiteral("=[") +
                              decodeHTMLReferences(a.value, HTMLReferenceContext::Attribute) + u']';
        std::sort(attributes.begin(), attributes.end());
        QString tag = u'<' + (piece.isEnd ? QStringLiteral("/") : QString()) + piece.name;
        for (const QString& a : attributes) tag += u' ' + a;
        out_ << tag + u'>';
    }
};
