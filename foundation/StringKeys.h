#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <QHashFunctions>
#include <QString>
#include <QStringView>

// Tables keyed by text that are asked once per tag, attribute, line or
// record: element and attribute names, GEDCOM identifiers, keys of trees.
//
// Qt's own string hash takes about 200 ns for a key of fewer than 8
// characters on some processors, twenty times its cost for a longer one;
// such a table asked that often would spend its time there. Its keys are
// hashed here eight bytes at a time instead, a few nanoseconds for a name on
// every processor. The hash starts from Qt's seed of the process, so that
// the text read cannot choose keys that all fall on one place of a table.
// Nothing may rest on the order of a table's entries: it differs from run
// to run.

inline std::size_t stringKeyHash(QStringView key) noexcept {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    static const std::uint64_t seed = std::uint64_t(QHashSeed::globalSeed());
    const char16_t* p = key.utf16();
    qsizetype n = key.size();
    std::uint64_t h = seed ^ (std::uint64_t(n) * kOdd);
    for (; n >= 4; n -= 4, p += 4) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * kOdd;
        h ^= h >> 32;
    }
    std::uint64_t last = 0;
    for (qsizetype i = 0; i < n; ++i) last |= std::uint64_t(p[i]) << (16 * i);
    h = (h ^ last) * kOdd;
    // Every bit of the key reaches the low bits, which pick a table's place.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return std::size_t(h);
}

// Hash and equality of text keys that take a QString or a QStringView alike:
// a table keyed by QString is asked with a view, without a copy.
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(QStringView key) const noexcept { return stringKeyHash(key); }
};
struct StringKeyEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a.size() == b.size() && a == b; }
};

template <typename V>
using StringKeyMap = std::unordered_map<QString, V, StringKeyHash, StringKeyEqual>;
using StringKeySet = std::unordered_set<QString, StringKeyHash, StringKeyEqual>;

// A fixed list of names in code-unit order (a static_assert of its user
// checks that with isSortedNameList), looked up by halving: a few compares
// of short names and no hash at all.
template <std::size_t N>
constexpr bool isSortedNameList(const std::u16string_view (&names)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(names[i - 1] < names[i])) return false;
    return true;
}

template <std::size_t N>
bool isNameInList(QStringView name, const std::u16string_view (&names)[N]) {
    const std::u16string_view key(name.utf16(), std::size_t(name.size()));
    return std::binary_search(std::begin(names), std::end(names), key);
}
