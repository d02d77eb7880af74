/*
 * Counts a file down from the length taken at Open; callers loop on ReadPiece until that count
 * reaches zero, by success or by failure.
 */
#include "mif_chunk_reader.h"

#include <cmath>

#include "runtime/zef_progress.h"

int CMifChunkReader::Open(const ZString& name)
{
    m_error = 0;
    if (int err = m_file.Open(name))
        return err;
    m_length = m_remaining = m_file.Length();
    m_progress.Reset();
    return 0;
}

void CMifChunkReader::ReadPiece(std::string& buffer)
{
    if (m_remaining <= 0)
        return;
    std::string piece;
    const size_t count = m_remaining < static_cast<long long>(kPieceBytes) ? static_cast<size_t>(m_remaining)
                                                                           : kPieceBytes;
    m_error = m_file.Read(count, piece);
    if (m_error != 0 || piece.empty()) {
        // The file shrank or failed under us: what was read is all there is.
        m_remaining = 0;
        return;
    }
    m_remaining -= static_cast<long long>(piece.size());
    buffer += piece;
    // m_length cannot be 0 here, since an empty file returned above. Of 100000 bytes, the first
    // piece gives 32.768, reported as 33.
    const double percent = std::nearbyint(static_cast<double>(m_length - m_remaining) / m_length * 100.0);
    m_progress.Report(static_cast<short>(percent));
}
