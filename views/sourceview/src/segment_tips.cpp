/*
 * Turns a tag's markup into the text of a tooltip in two steps: TagDescription cuts out the
 * attribute value and converts it to ANSI, and TipText reorders and decodes such a description.
 * Both work on their arguments alone and share no state.
 */
#include "segment_tips.h"

#include <algorithm>
#include <cstring>

std::string TagDescription(const CUString& markup)
{
    static const WCHAR kAttr[] = {'t', 's', '=', '"', 0};
    const int start = markup.Find(kAttr);
    if (start < 0)
        return {};
    const WCHAR* text = markup;
    const int from = start + 4;
    int end = from;
    // A value without a closing quote runs to the end of the markup.
    while (end < markup.GetLength() && text[end] != '"')
        end++;
    if (end <= from)
        return {};
    // The first call asks for the size. As the length is passed explicitly, no terminator is
    // counted, and a failed call leaves the result empty.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text + from, end - from, NULL, 0, NULL, NULL);
    std::string out((size_t)std::max(size, 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text + from, end - from, out.data(), size, NULL, NULL);
    return out;
}

std::string TipText(std::string description)
{
    std::string tip;
    const size_t title = description.find("title=&quot;");
    if (title != std::string::npos) {
        // 12 is the length of title=&quot; and the 6 below that of &quot;. Text before the title
        // is left out, and without a closing &quot; the description stays whole.
        const size_t valueStart = title + 12;
        const size_t close = description.find("&quot;", valueStart);
        if (close != std::string::npos) {
            tip = description.substr(valueStart, close - valueStart);
            description = description.substr(close + 6);
        }
    }
    static const struct {
        const char* entity;
        const char* text;
    } entities[] = {{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&&"}};
    // A single pass, so decoded text is not decoded again: &amp;lt; becomes &&lt; and not a
    // bracket.
    for (size_t i = 0; i < description.size();) {
        bool decoded = false;
        for (const auto& e : entities) {
            if (description.compare(i, std::strlen(e.entity), e.entity) == 0) {
                tip += e.text;
                i += std::strlen(e.entity);
                decoded = true;
                break;
            }
        }
        if (decoded)
            continue;
        tip += description[i] == '\n' ? ' ' : description[i];
        i++;
    }
    // Searched after decoding, when the quotes are real characters. One neighbouring space goes
    // with the attribute, so a word on either side ends up with a single space between.
    const std::string highlight = "highlight=\"nocolour\"";
    const size_t at = tip.find(highlight);
    if (at != std::string::npos) {
        const size_t after = at + highlight.size();
        if (after < tip.size() && tip[after] == ' ' && after + 1 < tip.size())
            tip.erase(at, highlight.size() + 1);
        else if (at > 0 && tip[at - 1] == ' ')
            tip.erase(at - 1, highlight.size() + 1);
        else
            tip.erase(at, std::min(highlight.size() + 1, tip.size() - at));
    }
    return tip;
}
