#pragma once

#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// What every harness shares: one application object, a scratch folder
// where the input bytes are written as a file for readers that take a path,
// and the checks of what must hold.
namespace fuzz {

inline QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

inline QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Writes the bytes to a file of the scratch folder and returns its path.
inline QString writeFile(const QString& name, const uint8_t* data, size_t size) {
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        f.close();
    }
    return path;
}

// Ends the run when a rule does not hold, saying which.
inline void checkRule(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "Does not hold: %s\n", rule);
    std::abort();
}

// The letters and digits of a text, in order: the words a reader sees,
// whatever stands between them.
inline QString alphanumerics(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber()) out += c;
    return out;
}

// True when every character of `part` stands in `whole`, in the same order.
inline bool isSubsequence(const QString& part, const QString& whole) {
    qsizetype at = 0;
    for (const QChar c : part) {
        while (at < whole.size() && whole[at] != c) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

}  // namespace fuzz

// Checks a rule of fuzz::checkRule, named by its own text.
#define FUZZ_CHECK(holds) fuzz::checkRule((holds), #holds)
