#include "rtf_object_scanner.h"

namespace {

const std::string kObject = "{\\object";
const std::string kPicture = "{\\pict";
// A keyword cut by the end of a piece is still found.
constexpr size_t kHeldBack = 7;

} // namespace

std::string RtfObjectMarker(long number)
{
    return "{\\v\\zef OBJ " + std::to_string(number) + " }";
}

void CRtfObjectScanner::Feed(const std::string& piece)
{
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    m_buffer += piece;
    for (;;) {
        const size_t before = m_pos;
        const bool wasInside = m_inside;
        if (m_inside)
            ScanInside();
        else
            ScanOutside();
        if (m_pos == before && m_inside == wasInside)
            return; // needs more input
    }
}

void CRtfObjectScanner::ScanOutside()
{
    // The first group of either kind: both begin with "{", so look only there.
    size_t at = m_buffer.find('{', m_pos);
    while (at != std::string::npos && m_buffer.compare(at, kObject.size(), kObject) != 0 &&
           m_buffer.compare(at, kPicture.size(), kPicture) != 0)
        at = m_buffer.find('{', at + 1);
    if (at == std::string::npos) {
        if (m_buffer.size() - m_pos > kHeldBack) {
            m_work(m_buffer.substr(m_pos, m_buffer.size() - kHeldBack - m_pos));
            m_pos = m_buffer.size() - kHeldBack;
        }
        return;
    }
    ++m_groups;
    m_objects(RtfObjectMarker(m_groups) + "\r\n");
    m_work(m_buffer.substr(m_pos, at - m_pos) + RtfObjectMarker(m_groups));
    m_pos = at;
    m_inside = true;
    m_depth = 0;
    m_escaped = false;
}

void CRtfObjectScanner::ScanInside()
{
    size_t i = m_pos;
    for (; i < m_buffer.size(); ++i) {
        const char c = m_buffer[i];
        if (m_escaped) {
            // "\{" and "\}" are text, not group braces.
            m_escaped = false;
            continue;
        }
        if (c == '\\') {
            m_escaped = true;
        } else if (c == '{') {
            ++m_depth;
        } else if (c == '}' && --m_depth == 0) {
            m_objects(m_buffer.substr(m_pos, i + 1 - m_pos) + "\r\n");
            m_pos = i + 1;
            m_inside = false;
            return;
        }
    }
    m_objects(m_buffer.substr(m_pos));
    m_pos = m_buffer.size();
}

void CRtfObjectScanner::Finish()
{
    if (!m_inside && m_pos < m_buffer.size())
        m_work(m_buffer.substr(m_pos));
    // A group the file never closes still ends before the next header.
    if (m_inside)
        m_objects(m_buffer.substr(m_pos) + "\r\n");
    m_buffer.clear();
    m_pos = 0;
    m_objects(RtfObjectMarker(m_groups + 1) + "\r\n");
}
