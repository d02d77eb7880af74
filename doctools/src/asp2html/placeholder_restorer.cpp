#include "placeholder_restorer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "retrieve/cls_retrieve_file.h"

namespace {

const ZString kPlaceholderStart = u"<!-- ASP2HTML";
const ZString kAttributePrefix = u"ASP2HTML=\"";

} // namespace

ZString RepairEscapedPlaceholders(ZString line)
{
    const ZString escaped = u"&LT;!-- ASP2HTML";
    const ZString escapedEnd = u"--&GT;";
    const ZString upper = UpperCase(line);
    // One pass from left to right: a repair never makes or breaks another
    // escaped placeholder, and never changes the count of spaces.
    std::vector<size_t> starts;
    std::vector<size_t> ends;
    for (size_t at = upper.find(escaped); at != ZString::npos; at = upper.find(escaped, at + escaped.size())) {
        starts.push_back(at);
        // Behind the second space after the name: where "--&gt;" would stand.
        size_t i = at + escaped.size();
        int spaces = 0;
        while (i < upper.size() && spaces < 2) {
            if (upper[i] == u' ')
                ++spaces;
            ++i;
        }
        if (spaces == 2 && upper.compare(i, escapedEnd.size(), escapedEnd) == 0)
            ends.push_back(i);
    }
    if (starts.empty())
        return line;
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    ZString out;
    out.reserve(line.size());
    size_t copied = 0;
    size_t s = 0;
    size_t e = 0;
    while (s < starts.size() || e < ends.size()) {
        const bool start = e == ends.size() || (s < starts.size() && starts[s] < ends[e]);
        const size_t at = start ? starts[s++] : ends[e++];
        out.append(line, copied, at - copied);
        out += start ? kPlaceholderStart : ZString(u"-->");
        copied = at + (start ? escaped.size() : escapedEnd.size());
    }
    out.append(line, copied, ZString::npos);
    return out;
}

CPlaceholderRestorer::CPlaceholderRestorer(clsRetrieveFile& side) : m_side(side)
{
    // Where every line that could be a marker line starts, by the marker it
    // begins with: a search then costs no reading through the side file.
    ZString line;
    while (ReadLine(line)) {
        if (!StartsWith(line, kPlaceholderStart))
            continue;
        const size_t end = line.find(u"-->");
        if (end != ZString::npos)
            m_markers[line.substr(0, end + 3)].push_back(m_linePosition);
    }
    MoveTo(1);
}

bool CPlaceholderRestorer::ReadLine(ZString& line)
{
    m_linePosition = m_position;
    if (!m_side.GetLine(line))
        return false;
    m_position += static_cast<long long>(AnsiByteCount(line));
    return true;
}

void CPlaceholderRestorer::MoveTo(long long position)
{
    m_side.SetPosition(static_cast<long>(position));
    m_position = position;
    m_pending.reset();
}

bool CPlaceholderRestorer::FindMarker(const ZString& marker)
{
    // The first marker line at or after where the last block ended, or else
    // the first in the side file, as a search that starts again from the
    // beginning would find it.
    const auto found = m_markers.find(marker);
    if (found == m_markers.end()) {
        m_next = std::numeric_limits<long long>::max();
        return false;
    }
    const std::vector<long long>& positions = found->second;
    const auto after = std::lower_bound(positions.begin(), positions.end(), m_next);
    const long long at = after == positions.end() ? positions.front() : *after;
    if (m_pending && at == m_next) {
        m_pending.reset(); // the marker line was read already
        return true;
    }
    MoveTo(at);
    ZString line;
    return ReadLine(line);
}

ZString CPlaceholderRestorer::CollectBlock()
{
    ZString block;
    ZString line;
    for (;;) {
        const bool read = ReadLine(line);
        m_next = m_linePosition;
        if (!read)
            break;
        if (StartsWith(line, kPlaceholderStart)) {
            m_pending = std::move(line);
            break;
        }
        block += line;
    }
    // Without the CR LF that closes every block in the side file.
    block.resize(block.size() >= 2 ? block.size() - 2 : 0);
    return block;
}

ZString CPlaceholderRestorer::Restore(ZString line, std::vector<ZString>& missing)
{
    // The search goes on behind each inserted block, never inside it: a
    // block may itself hold a placeholder's text.
    size_t from = 0;
    size_t p = line.find(kPlaceholderStart);
    while (p != ZString::npos) {
        const size_t prefixAt = p - kAttributePrefix.size();
        const bool attributeForm = p >= from + kAttributePrefix.size() &&
                                   line.compare(prefixAt, kAttributePrefix.size(), kAttributePrefix) == 0;
        if (attributeForm)
            p = prefixAt;
        const size_t end = line.find(u"-->", p);
        if (end == ZString::npos)
            break; // an unfinished placeholder stays as it is
        // The attribute form's closing quote goes with it.
        const bool closingQuote = attributeForm && end + 3 < line.size() && line[end + 3] == u'"';
        const size_t markerAt = attributeForm ? p + kAttributePrefix.size() : p;
        const ZString marker = line.substr(markerAt, end + 3 - markerAt);
        line.erase(p, end + 3 - p + (closingQuote ? 1 : 0));
        if (FindMarker(marker)) {
            const ZString block = CollectBlock();
            line.insert(p, block);
            p += block.size();
        } else {
            missing.push_back(marker);
        }
        from = p;
        p = line.find(kPlaceholderStart, from);
    }
    return line;
}
