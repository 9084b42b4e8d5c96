// Reads the input as a text file, record by record, and the same bytes from
// memory under the file's name (OpenBytes): both give the same character set,
// terminator, records, places of bytes that are not UTF-8, and errors.
#include <cstdint>

#include "FuzzSupport.h"
#include "ReadTextFile.h"
#include "AppError.h"

namespace {

// One step taken by both readers: the same text, or the same error.
template <typename Step>
bool both(ReadTextFile& file, ReadTextFile& memory, Step step) {
    QString texts[2];
    int errors[2] = {0, 0};
    ReadTextFile* readers[2] = {&file, &memory};
    for (int i = 0; i < 2; ++i) {
        try {
            texts[i] = step(*readers[i]);
        } catch (const AppError& e) {
            errors[i] = e.number;
        }
    }
    FUZZ_CHECK(texts[0] == texts[1] && errors[0] == errors[1]);
    FUZZ_CHECK(file.LastRecordInvalidAt() == memory.LastRecordInvalidAt());
    return errors[0] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const QString path = fuzz::writeFile(QStringLiteral("in.txt"), data, size);
    ReadTextFile reader, memory;
    const auto open = [&](ReadTextFile& r) {
        if (&r == &memory)
            r.OpenBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), path);
        else
            r.OpenFile(path);
        return r.GetCharset() + u'|' + r.GetTerminators();
    };
    if (!both(reader, memory, open)) return 0;
    for (int records = 0; !reader.EOD(); ++records) {
        FUZZ_CHECK(!memory.EOD());
        // Records as copies and as views into the reader, by turns.
        const auto read = [records](ReadTextFile& r) {
            return records % 2 ? r.ReadLineView().toString() : r.ReadLine();
        };
        if (!both(reader, memory, read)) return 0;
        const auto setUtf8 = [](ReadTextFile& r) {
            r.SetUTF8();
            return r.GetCharset();
        };
        if (records == 2 && size % 3 == 0 && !both(reader, memory, setUtf8)) return 0;
        if (records > int(size) + 2) __builtin_trap();  // a reader that stops moving
    }
    FUZZ_CHECK(memory.EOD());
    return 0;
}
