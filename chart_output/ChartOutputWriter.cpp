/*
 * Writes chart output to a text file line by line, with non-ASCII characters encoded. Joined
 * pieces gather in a pending buffer until one more would pass the width. An unjoined piece ends
 * the line. One shared writer backs the free OpenOutput, WriteOutput and CloseOutput, so writes
 * before an open are dropped, and closing flushes the pending text.
 */
#include "ChartOutputWriter.h"

#include "foundation/TextHelpers.h"
#include "foundation/WriteTextFile.h"

ChartOutputWriter::ChartOutputWriter() = default;
ChartOutputWriter::~ChartOutputWriter() = default;

void ChartOutputWriter::OpenOutput(const QString& sFile) {
    // Opening again closes the earlier file and drops its pending text unwritten.
    if (file_) {
        pending_.clear();
        auto old = std::move(file_);
        old->CloseFile();
    }
    pending_.clear();
    auto file = std::make_unique<WriteTextFile>();
    file->OpenFile(sFile, false);
    file_ = std::move(file);
}

void ChartOutputWriter::writeLine(const QString& sText) {
    file_->WriteLine(sEncodeNonASCII(sText));
}

void ChartOutputWriter::WriteOutput(const QString& sText, bool bJoin, int iWidth) {
    if (!file_) return;
    if (bJoin) {
        // With 140 characters pending, a 20-character piece and width 150, 160 > 150, so the 140
        // are written as a line and the piece starts a new one.
        if (pending_.size() + sText.size() > iWidth) {
            writeLine(pending_);
            pending_.clear();
        }
        pending_ += sText;
    } else if (!pending_.isEmpty()) {
        // The unjoined piece finishes the joined run on the same line.
        writeLine(pending_ + sText);
        pending_.clear();
    } else {
        writeLine(sText);
    }
}

void ChartOutputWriter::CloseOutput() {
    if (file_) {
        if (!pending_.isEmpty()) writeLine(pending_);
        pending_.clear();
        auto file = std::move(file_);
        file->CloseFile();
    } else {
        pending_.clear();
    }
}

ChartOutputWriter& chartOutput() {
    static ChartOutputWriter writer;
    return writer;
}

void OpenOutput(const QString& sFile) { chartOutput().OpenOutput(sFile); }
void WriteOutput(const QString& sText, bool bJoin, int iWidth) { chartOutput().WriteOutput(sText, bJoin, iWidth); }
void CloseOutput() { chartOutput().CloseOutput(); }
