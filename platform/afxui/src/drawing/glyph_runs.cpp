// Glyph runs of the script layer drawn with Qt's raw fonts of the same face.
#include "afxui/glyphs.h"

#include "dc_painter.h"
#include "display.h"
#include "gdi_objects.h"

#include "uniscribe/uspdevice.h"

#include <QGlyphRun>
#include <QRawFont>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

using namespace afxui;

namespace {

// Builds the raw font for a run once and keeps it in a static map for the life of the program, so
// later runs of the same face skip the font lookup. Underline and strike-out aren't part of the
// key because AfxDrawGlyphRun draws them as rectangles.
QRawFont RawFontOf(const UspGlyphRun& run)
{
    using Key = std::tuple<std::string, int, int, bool>;
    static std::map<Key, QRawFont> fonts;
    const Key key(run.family, run.pixelSize, run.weight, run.italic);
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    QFont font(QString::fromUtf8(run.family));
    font.setPixelSize(run.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(run.weight));
    font.setItalic(run.italic);
    // Glyph indexes have meaning only within one font. Merging in a fallback face would let the
    // same numbers stand for other glyphs.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    fonts.emplace(key, raw);
    return raw;
}

// A face is in every font description the display sees through the script
// layer's choice, so both draw the same glyphs.
const UspDevice kDevice{AfxGetFontDescOfDC, AfxDrawGlyphRun};

// The constructor runs during static initialisation, which registers the device without an
// explicit call. The device gets a pointer to kDevice, which is defined above in the same unit and
// lives as long as the program.
struct InstallDevice {
    InstallDevice() { UspSetDevice(&kDevice); }
} g_installDevice;

} // namespace

BOOL AfxGetFontDesc(HFONT hFont, UspFontDesc* desc)
{
    GdiFont* font = LookupFont(hFont);
    if (font == nullptr || desc == nullptr)
        return FALSE;
    *desc = UspFontDesc{};
    // Copies one byte less than the field holds; the record was zeroed just before, so the last
    // byte stays as terminator.
    std::memcpy(desc->face, font->log.lfFaceName, sizeof desc->face - 1);
    desc->height = font->log.lfHeight;
    // FW_DONTCARE is 0 and names no weight, so it is turned into FW_NORMAL to give the script
    // layer a definite one.
    desc->weight = font->log.lfWeight == FW_DONTCARE ? FW_NORMAL : font->log.lfWeight;
    desc->italic = font->log.lfItalic;
    desc->underline = font->log.lfUnderline;
    desc->strikeOut = font->log.lfStrikeOut;
    desc->pitchAndFamily = font->log.lfPitchAndFamily;
    desc->charSet = font->log.lfCharSet;
    return TRUE;
}

BOOL AfxGetFontDescOfDC(HDC hdc, UspFontDesc* desc)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    HFONT font = static_cast<HFONT>(dc->state.font);
    // A context whose font handle no longer resolves is described by the default GUI font, the
    // same fallback that FontForDc uses.
    if (LookupFont(font) == nullptr)
        font = DefaultGuiFont();
    return AfxGetFontDesc(font, desc);
}

// The glyph counterpart of DrawTextRun, with the same alignment, position and background rules,
// but with measurements taken from the run instead of Qt. An empty run fails, while an inactive
// painter counts as success and leaves the position alone.
BOOL AfxDrawGlyphRun(HDC hdc, int x, int y, UINT options, const RECT* clip, const UspGlyphRun* run)
{
    if (run == nullptr || run->count <= 0)
        return FALSE;
    DcPainter painter(hdc);
    HDC__* dc = painter.Dc();
    if (dc == nullptr)
        return FALSE;
    if (!painter.IsActive())
        return TRUE;
    int width = 0;
    for (int i = 0; i < run->count; i++)
        width += run->advances[i];
    const int height = run->ascent + run->descent;

    QPoint origin(x, y);
    const UINT align = dc->state.textAlign;
    if (align & TA_UPDATECP)
        origin = dc->state.position;
    // Masked and compared for equality, since the bits of TA_CENTER include that of TA_RIGHT.
    const UINT horizontal = align & TA_CENTER;
    if (horizontal == TA_CENTER)
        origin.rx() -= width / 2;
    else if (horizontal == TA_RIGHT)
        origin.rx() -= width;
    int top = origin.y();
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= run->ascent;
    else if (align & TA_BOTTOM)
        top -= height;
    if (align & TA_UPDATECP)
        dc->state.position.rx() += horizontal == TA_RIGHT ? -width : width;

    const QRect cell(origin.x(), top, width, height);
    // The clip's right and bottom edges are exclusive and QRect's corner points are inclusive,
    // hence the -1 on both.
    if (clip != nullptr && (options & ETO_CLIPPED))
        painter->setClipRect(QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)),
                             Qt::IntersectClip);
    painter.UseCopyMode();
    if (clip != nullptr && (options & ETO_OPAQUE))
        painter->fillRect(QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)),
                          ColorOf(dc->state.bkColor));
    if (dc->state.bkMode == OPAQUE)
        painter->fillRect(cell, ColorOf(dc->state.bkColor));

    QVector<quint32> indexes;
    QVector<QPointF> positions;
    indexes.reserve(run->count);
    positions.reserve(run->count);
    const int baseline = top + run->ascent;
    int pen = origin.x();
    for (int i = 0; i < run->count; i++) {
        // Offsets come in pairs, right and up, and shift one glyph without moving the pen. Up is
        // subtracted because y grows downwards: pen 100, baseline 50 and offset (2, 3) put the
        // glyph at (102, 47), and the next one still starts at 100 plus the advance.
        const int du = run->offsets != nullptr ? run->offsets[2 * i] : 0;
        const int dv = run->offsets != nullptr ? run->offsets[2 * i + 1] : 0;
        indexes.push_back(run->glyphs[i]);
        positions.push_back(QPointF(pen + du, baseline - dv));
        pen += run->advances[i];
    }
    const QRawFont raw = RawFontOf(*run);
    QGlyphRun glyphs;
    glyphs.setRawFont(raw);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    const QColor ink = ColorOf(dc->state.textColor);
    painter->setPen(ink);
    // The positions already include the run's origin, so the run itself is drawn at (0, 0); any
    // other point would shift it twice.
    painter->drawGlyphRun(QPointF(0, 0), glyphs);
    // Lines under and through the run span its advances exactly.
    const int thickness = std::max(1, (int)(raw.lineThickness() + 0.5));
    if (run->underline) {
        const int below = std::max(1, (int)(raw.underlinePosition() + 0.5));
        painter->fillRect(QRect(origin.x(), baseline + below, width, thickness), ink);
    }
    // The strike-out line sits a third of the ascent above the baseline, 4 pixels up for an ascent
    // of 12.
    if (run->strikeOut)
        painter->fillRect(QRect(origin.x(), baseline - run->ascent / 3, width, thickness), ink);
    painter.Touched(cell);
    return TRUE;
}
