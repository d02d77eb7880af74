#include "segment_tips.h"

#include "afxui/qt.h"

#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cstring>

void CSegmentTips::Add(const CRect& rect, const std::string& text)
{
    m_tools.push_back(Tool{(UINT)m_tools.size() + 1, rect, text});
}

const CSegmentTips::Tool* CSegmentTips::HitTest(CPoint pt) const
{
    for (const Tool& tool : m_tools)
        if (tool.rect.PtInRect(pt))
            return &tool;
    return NULL;
}

void CSegmentTips::Show(HWND hWnd, CPoint pt) const
{
    QWidget* widget = AfxWidgetFromHandle(hWnd);
    if (widget == nullptr)
        return;
    const Tool* tool = HitTest(pt);
    if (tool == NULL) {
        QToolTip::hideText();
        return;
    }
    // The display shows "&&" as typed; the tip shows one ampersand.
    QString text = QString::fromLocal8Bit(tool->text.c_str());
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    QToolTip::showText(widget->mapToGlobal(QPoint(pt.x, pt.y)), text, widget,
                       QRect(tool->rect.left, tool->rect.top, tool->rect.Width(), tool->rect.Height()));
}

std::string TagDescription(const CUString& markup)
{
    static const WCHAR kAttr[] = {'t', 's', '=', '"', 0};
    const int start = markup.Find(kAttr);
    if (start < 0)
        return {};
    const WCHAR* text = markup;
    const int from = start + 4;
    int end = from;
    while (end < markup.GetLength() && text[end] != '"')
        end++;
    if (end <= from)
        return {};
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
