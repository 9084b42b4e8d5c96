#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "HTMLTokens.h"

// A text as a browser reads it, piece by piece, to compare two texts that
// must read the same: each token's kind and text, and for a tag its name,
// whether it ends an element, whether it is written as an empty element
// ("/" right before its ">", not as part of a value) and its attributes.
struct HTMLPiece {
    HTMLToken::Kind kind = HTMLToken::Kind::Text;
    QString text;  // as written, for every kind but a tag
    QString name;
    bool isEnd = false;
    bool selfClosing = false;
    QList<HTMLAttribute> attributes;  // their values point into the text read

    bool operator==(const HTMLPiece& other) const {
        if (kind != other.kind || text != other.text || name != other.name || isEnd != other.isEnd ||
            selfClosing != other.selfClosing || attributes.size() != other.attributes.size())
            return false;
        for (qsizetype i = 0; i < attributes.size(); ++i)
            if (attributes[i].name != other.attributes[i].name || attributes[i].value != other.attributes[i].value)
                return false;
        return true;
    }

    QString toString() const {
        switch (kind) {
            case HTMLToken::Kind::Text: return QStringLiteral("text ") + text;
            case HTMLToken::Kind::Hidden: return QStringLiteral("hidden ") + text;
            case HTMLToken::Kind::ElementText: return QStringLiteral("element text ") + text;
            case HTMLToken::Kind::Unfinished: return QStringLiteral("unfinished ") + text;
            case HTMLToken::Kind::CData: return QStringLiteral("cdata ") + text;
            case HTMLToken::Kind::Tag: break;
        }
        QString out = QStringLiteral("tag <") + (isEnd ? QStringLiteral("/") : QString()) + name;
        for (const HTMLAttribute& a : attributes)
            out += u' ' + a.name + (a.value.isNull() ? QString() : QStringLiteral("=[") + a.value.toString() + u']');
        return out + (selfClosing ? QStringLiteral("/>") : QStringLiteral(">"));
    }
};

inline QList<HTMLPiece> readHTMLPieces(QStringView text, HTMLForeignContent foreign = HTMLForeignContent::AsHTML) {
    QList<HTMLPiece> pieces;
    HTMLTokenizer tokens(text, foreign);
    HTMLToken token;
    while (tokens.next(token)) {
        HTMLPiece piece;
        piece.kind = token.kind;
        if (token.kind != HTMLToken::Kind::Tag) {
            piece.text = text.mid(token.from, token.to - token.from).toString();
        } else {
            const HTMLTag& tag = tokens.tag();
            piece.name = tag.name;
            piece.isEnd = tag.isEnd;
            piece.attributes = tag.attributes;
            const qsizetype slash = tag.end - 2;
            piece.selfClosing = !tag.isEnd && text[slash] == u'/' &&
                                (tag.attributes.isEmpty() || tag.attributes.last().to <= slash);
        }
        pieces.append(piece);
    }
    return pieces;
}

inline QStringList htmlPiecesText(const QList<HTMLPiece>& pieces) {
    QStringList out;
    for (const HTMLPiece& piece : pieces) out << piece.toString();
    return out;
}
