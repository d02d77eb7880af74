// The rows of tabs of a property sheet, drawn in the display's style.
#include "property_tabs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QVariant>

#include <algorithm>

namespace afxui {

// Arranges tab captions in one or more rows and paints and hit-tests them through the widget's
// QStyle. SetTexts stores the captions, LayOutRows assigns each one a row for a given width, and
// PlaceRows turns those rows into the rectangles that painting and clicking share. LayOutRows has
// to supply a width first, because the row numbers and rectangles that the other steps index are
// filled from there. A click is only reported through onClicked; the selection changes when the
// owner calls SetCurrent.
SheetTabs::SheetTabs(QWidget* parent) : QWidget(parent)
{
    // Tests find the tabs by name and click them where these say.
    setObjectName("propertySheetTabs");
}

void SheetTabs::SetTexts(std::vector<QString> texts)
{
    m_texts = std::move(texts);
    QStringList list;
    for (const QString& text : m_texts)
        list << text;
    setProperty("tabTexts", list);
    // The selection is an index, so it survives new texts while still in range and otherwise
    // becomes -1, meaning no tab is chosen.
    if (m_current >= (int)m_texts.size())
        m_current = -1;
    if (m_width > 0)
        LayOutRows(m_width);
}

// Measures with the same shape and text that paintEvent puts in its option, so the width reserved
// matches what the style draws.
QSize SheetTabs::TabSize(const QString& text) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = text;
    const QFontMetrics& metrics = fontMetrics();
    const QSize contents(metrics.horizontalAdvance(text) + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                         metrics.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int SheetTabs::FillRows(int width)
{
    m_rowOf.assign(m_texts.size(), 0);
    int row = 0, used = 0;
    for (size_t i = 0; i < m_texts.size(); i++) {
        const int tab = TabSize(m_texts[i]).width();
        // A tab wider than the whole width still gets a row, since a break needs used > 0; without
        // that test it would leave an empty row before it.
        if (used > 0 && used + tab > width) {
            row++;
            used = 0;
        }
        m_rowOf[i] = row;
        used += tab;
    }
    return row + 1;
}

// FillRows overwrites m_rowOf on each trial, so the last call decides the rows that PlaceRows
// sees.
int SheetTabs::LayOutRows(int width)
{
    m_width = width;
    m_rowHeight = 0;
    int total = 0;
    for (const QString& text : m_texts) {
        const QSize size = TabSize(text);
        m_rowHeight = std::max(m_rowHeight, size.height());
        total += size.width();
    }
    // As few rows as the width allows, filled evenly rather than leaving
    // one tab alone on the last.
    m_rows = FillRows(width);
    if (m_rows > 1) {
        // Starts at the average row width and widens by 4 until the row count is back at the
        // minimum. Seven tabs of 100 in a width of 600 first fill as 6 and 1; trials from 350
        // reach 402, which gives 4 and 3.
        int even = total / m_rows;
        while (even < width && FillRows(even) > m_rows)
            even += 4;
        m_rows = FillRows(std::min(even, width));
    }
    PlaceRows();
    return m_rows * m_rowHeight;
}

// Rows are only reordered, not refilled, so the height returned by LayOutRows stays valid.
void SheetTabs::SetCurrent(int index)
{
    m_current = index;
    setProperty("currentTab", index);
    PlaceRows();
}

void SheetTabs::PlaceRows()
{
    m_rects.assign(m_texts.size(), QRect());
    const int currentRow = m_current >= 0 && m_current < (int)m_rowOf.size() ? m_rowOf[(size_t)m_current] : 0;
    for (int row = 0; row < m_rows; row++) {
        // The chosen tab's row touches the pages; the others keep their order above it.
        const int place = row == currentRow ? m_rows - 1 : (row < currentRow ? row : row - 1);
        std::vector<size_t> tabs;
        int natural = 0;
        for (size_t i = 0; i < m_texts.size(); i++) {
            if (m_rowOf[i] == row) {
                tabs.push_back(i);
                natural += TabSize(m_texts[i]).width();
            }
        }
        // A single row keeps its natural widths. With several rows the spare pixels are shared and
        // the remainder goes to the leftmost tabs: 10 over three tabs adds 4, 3 and 3.
        const int spare = m_rows > 1 && !tabs.empty() ? std::max(0, m_width - natural) : 0;
        int x = 0;
        for (size_t k = 0; k < tabs.size(); k++) {
            const int extra = spare / (int)tabs.size() + ((int)k < spare % (int)tabs.size() ? 1 : 0);
            const int w = TabSize(m_texts[tabs[k]]).width() + extra;
            m_rects[tabs[k]] = QRect(x, place * m_rowHeight, w, m_rowHeight);
            x += w;
        }
    }
    QVariantList rects;
    for (const QRect& rect : m_rects)
        rects << rect;
    setProperty("tabRects", rects);
    update();
}

void SheetTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (size_t i = 0; i < m_texts.size(); i++) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = m_texts[i];
        option.rect = m_rects[i];
        const bool first = i == 0 || m_rowOf[i - 1] != m_rowOf[i];
        const bool last = i + 1 == m_texts.size() || m_rowOf[i + 1] != m_rowOf[i];
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first        ? QStyleOptionTab::Beginning
                          : last         ? QStyleOptionTab::End
                                         : QStyleOptionTab::Middle;
        if ((int)i == m_current)
            option.state |= QStyle::State_Selected;
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    }
}

void SheetTabs::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (size_t i = 0; i < m_rects.size(); i++) {
        // Returning right after the callback means the loop doesn't go on over rectangles that the
        // handler may have replaced.
        if (m_rects[i].contains(event->position().toPoint())) {
            if ((int)i != m_current && onClicked)
                onClicked((int)i);
            return;
        }
    }
}

} // namespace afxui
