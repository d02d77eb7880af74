// Reads a MIF or side file in pieces of 32768 bytes and reports, after each
// piece, the new highest percentage of the file read.
#pragma once

#include <string>

#include "runtime/zef_files.h"

class CZefProgress;

class CMifChunkReader {
public:
    static constexpr size_t kPieceBytes = 32768;

    explicit CMifChunkReader(CZefProgress& progress) : m_progress(progress) {}

    // 0 or the run-time error number.
    int Open(const ZString& name);
    void Close() { m_file.Close(); }
    bool Exhausted() const { return m_remaining <= 0; }
    // Appends the next piece to buffer.
    void ReadPiece(std::string& buffer);
    // A read that failed on the way; the input then counts as ended.
    int Error() const { return m_error; }

private:
    CZefProgress& m_progress;
    CZefInputFile m_file;
    long long m_length = 0;
    long long m_remaining = 0;
    int m_error = 0;
};
