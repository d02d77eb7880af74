#include "placeholder_restorer.h"

#include <vector>

#include "retrieve/cls_retrieve_file.h"

namespace {

const ZString kPlaceholderStart = u"<!-- ASP2HTML";
const ZString kAttributePrefix = u"ASP2HTML=\"";

} // namespace

ZString RepairEscapedPlaceholders(ZString line)
{
    const ZString escaped = u"&LT;!-- ASP2HTML";
    for (;;) {
        const size_t at = UpperCase(line).find(escaped);
        if (at == ZString::npos)
            return line;
        line.replace(at, escaped.size(), kPlaceholderStart);
        // Behind the second space after the name: where "--&gt;" would stand.
        size_t i = at + kPlaceholderStart.size();
        int spaces = 0;
        while (i < line.size() && spaces < 2) {
            if (line[i] == u' ')
                ++spaces;
            ++i;
        }
        if (spaces == 2 && i + 6 <= line.size() && UpperCase(line.substr(i, 6)) == u"--&GT;")
            line.replace(i, 6, u"-->");
    }
}

bool CPlaceholderRestorer::NextLine(ZString& line)
{
    if (m_pending) {
        line = std::move(*m_pending);
        m_pending.reset();
        return true;
    }
    return m_side.GetLine(line);
}

bool CPlaceholderRestorer::FindMarker(const ZString& marker)
{
    bool wrapped = false;
    ZString line;
    for (;;) {
        if (NextLine(line)) {
            if (StartsWith(line, marker))
                return true;
            continue;
        }
        if (wrapped)
            return false;
        wrapped = true;
        m_side.SetPosition(1);
    }
}

ZString CPlaceholderRestorer::CollectBlock()
{
    ZString block;
    ZString line;
    while (NextLine(line)) {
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
    size_t p = line.find(kPlaceholderStart);
    while (p != ZString::npos) {
        if (p >= kAttributePrefix.size() &&
            line.compare(p - kAttributePrefix.size(), kAttributePrefix.size(), kAttributePrefix) == 0)
            p = line.find(kAttributePrefix + kPlaceholderStart);
        const size_t end = line.find(u"-->", p);
        if (end == ZString::npos)
            break; // an unfinished placeholder stays as it is
        ZString placeholder = line.substr(p, end + 3 - p);
        if (line[p] != u'<')
            placeholder += u'"';
        line.erase(p, placeholder.size());
        ZString marker = placeholder;
        if (marker[0] != u'<')
            marker = marker.substr(kAttributePrefix.size(), marker.size() - kAttributePrefix.size() - 1);
        if (FindMarker(marker))
            line.insert(p, CollectBlock());
        else
            missing.push_back(marker);
        p = line.find(kPlaceholderStart);
    }
    return line;
}
