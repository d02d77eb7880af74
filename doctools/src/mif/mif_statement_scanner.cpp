/*
 * Cuts the bytes from a CMifChunkReader into wanted statements and the text between them. Next
 * first drops what was consumed, then reads pieces until a prefix turns up, passes on the text
 * before it, and counts angle brackets to the statement's end. Positions in the buffer survive a
 * ReadPiece, which only appends, but not a Compact.
 */
#include "mif_statement_scanner.h"

#include <cstring>

namespace {

// More than the longest prefix, so one that straddles two pieces is found.
constexpr size_t kKeptTail = 32;

} // namespace

size_t CMifStatementScanner::FindPrefix() const
{
    // Every prefix begins with "<": look only where one stands.
    const char* data = m_buffer.data();
    const size_t size = m_buffer.size();
    for (size_t at = m_pos; at < size;) {
        const void* hit = std::memchr(data + at, '<', size - at);
        if (!hit)
            break;
        at = static_cast<size_t>(static_cast<const char*>(hit) - data);
        // A prefix cut off by the buffer's end does not match yet; Next keeps the tail and
        // searches it again with the next piece.
        for (const std::string& prefix : m_prefixes)
            if (m_buffer.compare(at, prefix.size(), prefix) == 0)
                return at;
        ++at;
    }
    return std::string::npos;
}

void CMifStatementScanner::Emit(size_t from, size_t to)
{
    // After the first write error nothing more is written here, and that error stays.
    if (m_output && to > from && m_writeError == 0)
        m_writeError = m_output->WriteBytes(m_buffer.substr(from, to - from));
}

void CMifStatementScanner::Compact()
{
    m_buffer.erase(0, m_pos);
    m_pos = 0;
}

bool CMifStatementScanner::Next(std::string& statement, std::string& tail)
{
    tail.clear();
    Compact();
    for (;;) {
        if (m_pos == m_buffer.size() && m_reader.Exhausted())
            return false;
        const size_t p = FindPrefix();
        if (p == std::string::npos) {
            if (m_reader.Exhausted()) {
                Emit(m_pos, m_buffer.size());
                m_pos = m_buffer.size();
                return false;
            }
            // Of 32768 bytes without a prefix, 32736 go out and 32 stay.
            if (m_buffer.size() - m_pos > kKeptTail) {
                Emit(m_pos, m_buffer.size() - kKeptTail);
                m_pos = m_buffer.size() - kKeptTail;
            }
            Compact();
            m_reader.ReadPiece(m_buffer);
            continue;
        }
        Emit(m_pos, p);
        int depth = 1;
        bool opening = true, inString = false, inComment = false;
        size_t i = p;
        // In "<P <S `a>b'>>" the depth goes 1, 2, passes over the ">" in the string, then 1 and 0.
        while (depth > 0) {
            ++i;
            if (i >= m_buffer.size())
                m_reader.ReadPiece(m_buffer);
            // Nothing was appended, so the input ended inside the statement.
            if (i >= m_buffer.size())
                break;
            const unsigned char ch = static_cast<unsigned char>(m_buffer[i]);
            switch (ch) {
            case '<':
                if (!inString && !inComment) {
                    opening = true;
                    ++depth;
                }
                break;
            case '>':
                if (!inString && !inComment) {
                    opening = false;
                    --depth;
                }
                break;
            case '`':
                if (!inComment)
                    inString = true;
                break;
            case '\'':
                inString = false;
                break;
            case '#':
                // A "#" starts a comment only when the last bracket counted was ">"; after a "<"
                // it is part of the statement's data.
                if (!opening)
                    inComment = true;
                break;
            default:
                if (ch < 0x20)
                    inComment = false;
                break;
            }
        }
        if (depth == 0) {
            statement.assign(m_buffer, p, i - p + 1);
            m_pos = i + 1;
            return true;
        }
        tail.assign(m_buffer, p, std::string::npos);
        m_pos = m_buffer.size();
        return false;
    }
}
