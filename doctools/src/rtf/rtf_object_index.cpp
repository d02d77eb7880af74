#include "rtf_object_index.h"

#include <algorithm>
#include <vector>

namespace {

const std::string kHeaderStart = "{\\v\\zef OBJ ";
constexpr size_t kPiece = 64 * 1024;
// Longer than any header line the object files are written with.
constexpr size_t kLongestHeaderLine = 256;

} // namespace

int CRtfObjectIndex::Build(CZefInputFile& file)
{
    m_objects.clear();
    // Every header begins the file or follows a CR LF.
    struct Header {
        std::string text;
        long long start;     // of the header line
        long long textStart; // of the object after it
    };
    std::vector<Header> headers;
    std::string window;        // bytes not yet searched through, and a little before them
    long long windowStart = 0; // file offset of window[0]
    std::string piece;
    bool ended = false;
    while (!ended) {
        if (int err = file.Read(kPiece, piece))
            return err;
        ended = piece.empty();
        window += piece;
        size_t from = 0;
        size_t keepFrom = std::string::npos;
        for (;;) {
            const size_t at = window.find(kHeaderStart, from);
            if (at == std::string::npos)
                break;
            const size_t lineEnd = window.find("\r\n", at);
            if (lineEnd == std::string::npos && !ended && window.size() - at < kLongestHeaderLine) {
                keepFrom = at; // the rest of the header line comes with the next piece
                break;
            }
            const long long start = windowStart + static_cast<long long>(at);
            const bool atLineStart = start == 0 || (at >= 2 && window.compare(at - 2, 2, "\r\n") == 0);
            if (atLineStart && lineEnd != std::string::npos)
                headers.push_back({window.substr(at, lineEnd - at), start,
                                   windowStart + static_cast<long long>(lineEnd + 2)});
            from = at + 1;
        }
        // What is kept holds any header start (and the CR LF before it) that
        // the piece's end cut.
        size_t drop = window.size() > kHeaderStart.size() + 1 ? window.size() - kHeaderStart.size() - 1 : 0;
        if (keepFrom != std::string::npos)
            drop = std::min(drop, keepFrom >= 2 ? keepFrom - 2 : 0);
        windowStart += static_cast<long long>(drop);
        window.erase(0, drop);
    }
    const long long fileEnd = file.Length();
    for (size_t i = 0; i < headers.size(); ++i) {
        // The object's text ends at the CR LF before the next header.
        long long end = i + 1 < headers.size() ? headers[i + 1].start - 2 : fileEnd;
        if (end < headers[i].textStart)
            end = headers[i].textStart;
        m_objects.emplace(headers[i].text, Range{headers[i].textStart, end});
    }
    return 0;
}

const CRtfObjectIndex::Range* CRtfObjectIndex::Find(const std::string& header) const
{
    auto it = m_objects.find(header);
    return it == m_objects.end() ? nullptr : &it->second;
}
