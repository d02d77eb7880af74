// Finds the next MIF statement that begins with one of a list of prefixes,
// copying the text before it to an output file when there is one. A
// statement runs to the ">" that closes its first "<", angle brackets in
// MIF strings (`...') and comments (# to the line end) not counted.
#pragma once

#include <string>
#include <vector>

#include "mif_chunk_reader.h"

class CMifStatementScanner {
public:
    // output may be NULL: the text between statements is then dropped.
    CMifStatementScanner(CMifChunkReader& reader, CZefOutputFile* output) : m_reader(reader), m_output(output) {}

    void SetPrefixes(std::vector<std::string> prefixes) { m_prefixes = std::move(prefixes); }

    // The next statement; false when the input is used up. A statement the
    // input ends inside comes back in tail, with false.
    bool Next(std::string& statement, std::string& tail);
    // Bytes that could not be written to the output.
    int WriteError() const { return m_writeError; }

private:
    size_t FindPrefix() const;
    void Emit(size_t from, size_t to);
    void Compact();

    CMifChunkReader& m_reader;
    CZefOutputFile* m_output;
    std::vector<std::string> m_prefixes;
    std::string m_buffer;
    size_t m_pos = 0; // the buffer's text before this is consumed
    int m_writeError = 0;
};
