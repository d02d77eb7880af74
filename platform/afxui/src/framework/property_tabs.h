// The tabs of a property sheet: as many rows as the tabs need at the
// sheet's width, the row of the chosen tab next to the pages, each row's
// tabs stretched to the full width when there is more than one.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace afxui {

class SheetTabs : public QWidget {
public:
    explicit SheetTabs(QWidget* parent);

    void SetTexts(std::vector<QString> texts);
    // Lays the rows out for this width; the height they need.
    int LayOutRows(int width);
    void SetCurrent(int index);
    int Current() const { return m_current; }

    // A tab the user clicked (not yet made current).
    std::function<void(int)> onClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSize TabSize(const QString& text) const;
    // Puts the tabs into rows no wider than width; the number of rows.
    int FillRows(int width);
    // Places the rows, the current one last; tells the rects to tests.
    void PlaceRows();

    std::vector<QString> m_texts;
    std::vector<int> m_rowOf;
    std::vector<QRect> m_rects;
    int m_rows = 1;
    int m_rowHeight = 0;
    int m_width = 0;
    int m_current = -1;
};

} // namespace afxui
