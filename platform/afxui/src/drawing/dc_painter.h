// One drawing call's painter over a device context: its target, clip,
// origins and mixing mode, and the bookkeeping of what was changed.
#pragma once

#include "dc_record.h"

#include <QPainter>

#include <optional>

namespace afxui {

class DcPainter {
public:
    explicit DcPainter(HDC hdc);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;

    // FALSE when the context draws nowhere (or mixes to nothing).
    bool IsActive() const { return m_painter != nullptr; }
    QPainter* operator->() { return m_painter; }
    QPainter& operator*() { return *m_painter; }
    HDC__* Dc() const { return m_dc; }

    // The selected pen and brush with the context's mixing mode; a
    // mixing mode that ignores the pen's colour draws with what it needs.
    void UsePenAndBrush();
    void UseBrush(HGDIOBJ brush);
    // Source copy, whatever the mixing mode (FillRect, text).
    void UseCopyMode();
    // Mixing modes other than plain drawing exist on images only: a
    // printer draws each mode as plain drawing.
    void SetMode(QPainter::CompositionMode mode);
    // The raster operation of BitBlt and PatBlt; FALSE when unknown.
    bool UseRasterOp(DWORD rop);

    // Logical to device coordinates of the context.
    QPoint ToDevice(const QPoint& logical) const;
    // Notes the logical rectangle as drawn.
    void Touched(const QRect& logical);

private:
    HDC__* m_dc;
    std::optional<QPainter> m_own; // over an image
    QPainter* m_painter = nullptr; // m_own, or the printer's page being printed
    QRect m_touched;
};

QPen PenOf(HGDIOBJ pen);
QBrush BrushOf(HGDIOBJ brush);
// A brush handle may also be a system colour index plus one.
HGDIOBJ ResolveBrush(HGDIOBJ brush);
QFont FontOf(HDC__* dc);

} // namespace afxui
