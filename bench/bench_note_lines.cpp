// The export's lines of one paragraph of notes or of a tooltip too long for a
// line of a tree definition file, on paragraphs of 128 KB and 1 MB: words
// (broken at blanks), a link whose address is longer than a line (broken
// where each line is full), Chinese text inside one link (three bytes a
// character), a tooltip whose text begins like a tag and the same text as
// notes, where it is one unfinished tag, and mark-up without blanks (broken
// inside tags, after their names). The time of each should grow as the
// paragraph does; the counter bytes_per_second is the paragraph's UTF-16
// size.
#include <benchmark/benchmark.h>

#include <QString>

#include "GEDTreeExport.h"

namespace {

enum Paragraph { Words, LongValue, ChineseLink, TagLikeTooltip, UnfinishedTag, MarkUp };

QString paragraph(Paragraph kind, qsizetype size) {
    QString text;
    text.reserve(size + 64);
    switch (kind) {
    case Words:
    case TagLikeTooltip:
    case UnfinishedTag:
        if (kind != Words) text += QStringLiteral("<b ");
        for (int i = 0; text.size() < size; ++i) text += QStringLiteral("word") + QString::number(i) + u' ';
        break;
    case LongValue:
        text = QStringLiteral("<a href=\"http://example.org/") + QString(size, u'p') + QStringLiteral("\">w</a>");
        break;
    case ChineseLink:
        text = QStringLiteral("<a href=\"x\">") + QString(size, QChar(0x4E2D)) + QStringLiteral("</a>");
        break;
    case MarkUp:
        while (text.size() < size) text += QStringLiteral("<b>w</b><i>xxxxxxxxxxxxxxxx</i>");
        break;
    }
    return text;
}

void BM_NoteParagraphLines(benchmark::State& state) {
    const auto kind = Paragraph(state.range(0));
    const QString text = paragraph(kind, state.range(1));
    const NoteText reading = kind == TagLikeTooltip ? NoteText::Plain : NoteText::Html;
    const QString mark = reading == NoteText::Plain ? QStringLiteral("- ") : QStringLiteral("= ");
    qsizetype lines = 0;
    for (auto _ : state) {
        lines = 0;
        benchmark::DoNotOptimize(writeNoteParagraph(text, mark, reading, [&lines](const QString& line) {
            benchmark::DoNotOptimize(line.size());
            ++lines;
        }));
    }
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

}  // namespace

BENCHMARK(BM_NoteParagraphLines)
    ->ArgNames({"paragraph", "size"})
    ->ArgsProduct({{Words, LongValue, ChineseLink, TagLikeTooltip, UnfinishedTag, MarkUp}, {1 << 17, 1 << 20}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
