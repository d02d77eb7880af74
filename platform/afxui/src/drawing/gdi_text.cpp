// Text output and measurement with the selected font.
#include "dc_painter.h"
#include "display.h"
#include "gdi_objects.h"

#include "win/codepage.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <vector>

using namespace afxui;

namespace {

// Measuring has to work without a usable context, so an unknown handle falls back to the default
// GUI font, and to Qt's default font if that can't be looked up either.
QFont FontForDc(HDC hdc)
{
    HDC__* dc = LookupDC(hdc);
    if (dc != nullptr)
        return FontOf(dc);
    GdiFont* font = LookupFont(DefaultGuiFont());
    return font != nullptr ? font->font : QFont();
}

// A negative length means the text ends at its terminating zero. Null text becomes an empty
// string, so callers don't need a check of their own.
QString AnsiText(LPCSTR text, int length)
{
    if (text == nullptr)
        return QString();
    return FromAnsi(text, length < 0 ? (int)std::strlen(text) : length);
}

// Follows the same conventions as AnsiText: null gives an empty string and a negative length reads
// up to the terminating zero.
QString WideText(LPCWSTR text, int length)
{
    if (text == nullptr)
        return QString();
    if (length < 0)
        return QString::fromUtf16(text);
    return QString::fromUtf16(text, length);
}

// The bytes of the ANSI character that starts at text.
int CharBytes(LPCSTR text, int remaining)
{
    const UINT acp = GetACP();
    const unsigned char lead = (unsigned char)text[0];
    int n = 1;
    // The top bits of a UTF-8 lead byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4
    // is 14, so three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80 counts as
    // one, which keeps the caller's loop moving.
    if (acp == CP_UTF8)
        n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    else if (IsDBCSLeadByteEx(acp, lead))
        n = 2;
    // A character cut off at the end of the string is held to the bytes that are left, so neither
    // the text nor lpDx is read past its end.
    return n < remaining ? n : remaining;
}

// Per-character advances from the byte advances of an ANSI string: a
// character of several bytes advances by the sum of theirs.
std::vector<int> CharAdvancesFromBytes(LPCSTR text, int length, const INT* lpDx)
{
    std::vector<int> advances;
    for (int i = 0; i < length;) {
        const int bytes = CharBytes(text + i, length - i);
        int sum = 0;
        for (int k = 0; k < bytes; k++)
            sum += lpDx[i + k];
        // DrawTextRun indexes advances by UTF-16 unit, so the list must be as long as the
        // converted string. A four-byte character with byte advances of 5 each becomes two units,
        // stored as 20 and 0.
        const int units = (int)FromAnsi(text + i, bytes).size();
        advances.push_back(sum);
        for (int k = 1; k < units; k++)
            advances.push_back(0);
        i += bytes;
    }
    return advances;
}

// The pixels of a rectangle, whichever way round its corners are given.
QRect BoxOf(const RECT& rect)
{
    // A RECT leaves out its right and bottom edges, so the size is the plain difference: corners x
    // 10 and 2 give left 2 and width 8, covering pixels 2 to 9.
    const int left = std::min(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom);
    return QRect(left, top, std::max(rect.left, rect.right) - left, std::max(rect.top, rect.bottom) - top);
}

// Decides how GetTextExtentExPointW measures: one layout for text of a single direction, prefix by
// prefix for Mixed.
enum class Direction { LeftToRight, RightToLeft, Mixed };

// The direction of the text's strong characters (numbers count as
// left-to-right: they run that way inside right-to-left text).
Direction DirectionOf(const QString& text)
{
    bool left = false;
    bool right = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            right = true;
            break;
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
            left = true;
            break;
        // Spaces, punctuation and other neutral characters don't vote, so empty text or text made
        // only of these ends up as LeftToRight.
        default:
            break;
        }
    }
    return right && left ? Direction::Mixed : right ? Direction::RightToLeft : Direction::LeftToRight;
}

// Shared by the TextOut family. When given, advances needs one entry for each UTF-16 unit of text
// and replaces the font's own widths. The order is measure, align, move the current position,
// clip, fill, then draw, since each step uses the one before.
BOOL DrawTextRun(HDC hdc, int x, int y, UINT options, const RECT* lprect, const QString& text, const int* advances)
{
    DcPainter painter(hdc);
    HDC__* dc = painter.Dc();
    if (dc == nullptr)
        return FALSE;
    // A painter that isn't active counts as success, but the return comes before the current
    // position is updated, so that doesn't move either.
    if (!painter.IsActive())
        return TRUE;
    const QFontMetrics metrics(painter->font());
    int width = 0;
    if (advances != nullptr) {
        for (int i = 0; i < text.size(); i++)
            width += advances[i];
    } else {
        width = metrics.horizontalAdvance(text);
    }

    QPoint origin(x, y);
    const UINT align = dc->state.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored and the run starts at the context's
    // current position.
    if (align & TA_UPDATECP)
        origin = dc->state.position;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it serves as the mask and the result is
    // compared for equality. Testing the TA_RIGHT bit alone would also match centred text.
    const UINT horizontal = align & TA_CENTER;
    if (horizontal == TA_CENTER)
        origin.rx() -= width / 2;
    else if (horizontal == TA_RIGHT)
        origin.rx() -= width;
    int top = origin.y();
    // TA_BASELINE (24) includes the TA_BOTTOM bit (8), so it needs a full comparison and has to be
    // tested first.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= metrics.ascent();
    else if (align & TA_BOTTOM)
        top -= metrics.height();
    // Leaves the position where the next run should begin: past the right end, or at the left end
    // for right-aligned text.
    if (align & TA_UPDATECP)
        dc->state.position.rx() += horizontal == TA_RIGHT ? -width : width;

    const QRect cell(origin.x(), top, width, metrics.height());
    // The clip is set before the fills below, so it cuts the backgrounds as well as the text.
    if (lprect != nullptr && (options & ETO_CLIPPED))
        painter->setClipRect(BoxOf(*lprect), Qt::IntersectClip);
    painter.UseCopyMode();
    // ETO_OPAQUE fills the caller's rectangle whatever the background mode is. The area is
    // reported separately because it can reach beyond the text cell.
    if (lprect != nullptr && (options & ETO_OPAQUE)) {
        const QRect opaque = BoxOf(*lprect);
        painter->fillRect(opaque, ColorOf(dc->state.bkColor));
        painter.Touched(opaque);
    }
    if (dc->state.bkMode == OPAQUE)
        painter->fillRect(cell, ColorOf(dc->state.bkColor));
    painter->setPen(ColorOf(dc->state.textColor));
    const int baseline = top + metrics.ascent();
    // Without advances the whole string is drawn at once and Qt spaces it. With them each
    // character is placed by itself, so the caller's spacing decides every position.
    if (advances == nullptr) {
        painter->drawText(QPoint(origin.x(), baseline), text);
    } else {
        int pen = origin.x();
        for (int i = 0; i < text.size(); i++) {
            // A surrogate pair draws as one character at the first unit.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
                painter->drawText(QPoint(pen, baseline), text.mid(i, 2));
                // Both units' advances are added because the loop skips the low one.
                // CharAdvancesFromBytes puts the whole advance on the first unit, but a caller of
                // ExtTextOutW may split it.
                pen += advances[i] + advances[i + 1];
                i++;
                continue;
            }
            painter->drawText(QPoint(pen, baseline), QString(text.at(i)));
            pen += advances[i];
        }
    }
    painter.Touched(cell);
    return TRUE;
}

// Translates the DT_ options to Qt flags, shortens the text if asked, then either measures it
// (DT_CALCRECT) or draws it. Returns the text height in both cases, and 0 when there is no
// rectangle or no context to draw on.
int DrawTextBox(HDC hdc, const QString& text, LPRECT lprc, UINT format)
{
    if (lprc == nullptr)
        return 0;
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical centring and bottom alignment are honoured only together with DT_SINGLELINE; other
    // text starts at the top.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    // An ampersand marks the next character as underlined unless DT_NOPREFIX is given.
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;

    // QRect built from two points includes both corners, while a RECT leaves out right and bottom,
    // hence the -1: left 10 and right 20 give pixels 10 to 19, width 10.
    const QRect box(QPoint(lprc->left, lprc->top), QPoint(lprc->right - 1, lprc->bottom - 1));
    QString shown = text;
    const QFontMetrics metrics(FontForDc(hdc));
    // Shortening comes before the DT_CALCRECT branch, so the measured size is that of the text as
    // it will be shown.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
        shown = metrics.elidedText(text, Qt::ElideRight, box.width(), flags);
    else if (format & DT_PATH_ELLIPSIS)
        shown = metrics.elidedText(text, Qt::ElideMiddle, box.width(), flags);

    if (format & DT_CALCRECT) {
        // An empty or negative width is replaced by 0x7FFF, so a caller who passes a zeroed
        // rectangle gets unwrapped text measured. The alignment flags are removed because only the
        // size matters here.
        const QRect needed = metrics.boundingRect(QRect(box.left(), box.top(), box.width() > 0 ? box.width() : 0x7FFF,
                                                        0x7FFF),
                                                  flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter |
                                                            Qt::AlignBottom),
                                                  shown);
        // Only right and bottom are rewritten; left and top stay as the anchor. Wrapped text takes
        // the width of its wrapped block, other text its full advance.
        lprc->right = lprc->left + ((format & DT_WORDBREAK) ? needed.width() : metrics.horizontalAdvance(shown));
        if (format & DT_SINGLELINE)
            lprc->right = lprc->left + metrics.horizontalAdvance(QString(shown).remove('&'));
        lprc->bottom = lprc->top + needed.height();
        return needed.height();
    }

    DcPainter painter(hdc);
    HDC__* dc = painter.Dc();
    if (dc == nullptr)
        return 0;
    if (!painter.IsActive())
        return metrics.height();
    QRect drawn;
    painter.UseCopyMode();
    if (dc->state.bkMode == OPAQUE) {
        // In OPAQUE mode only the area the text covers is filled, not the whole box.
        const QRect area = metrics.boundingRect(box, flags, shown);
        painter->fillRect(area, ColorOf(dc->state.bkColor));
    }
    painter->setPen(ColorOf(dc->state.textColor));
    painter->drawText(box, flags, shown, &drawn);
    painter.Touched(box);
    // Empty text has no drawn height, so the height of one line is returned and 0 keeps its
    // meaning of failure.
    return drawn.height() > 0 ? drawn.height() : metrics.height();
}

} // namespace

// No options and no rectangle are passed, so DrawTextRun skips both the clip and the rectangle
// fill.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    return DrawTextRun(hdc, x, y, 0, nullptr, AnsiText(lpString, c), nullptr);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c)
{
    return DrawTextRun(hdc, x, y, 0, nullptr, WideText(lpString, c), nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    const QString text = AnsiText(lpString, (int)c);
    if (lpDx == nullptr || lpString == nullptr)
        return DrawTextRun(hdc, x, y, options, lprect, text, nullptr);
    // ANSI callers give one advance per byte, while DrawTextRun wants one per UTF-16 unit, so they
    // are regrouped first. The vector has to outlive the call that uses its data.
    const std::vector<int> advances = CharAdvancesFromBytes(lpString, (int)c, lpDx);
    return DrawTextRun(hdc, x, y, options, lprect, text, advances.data());
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                 const INT* lpDx)
{
    // Wide callers already give one advance per UTF-16 unit, so lpDx goes through unchanged.
    return DrawTextRun(hdc, x, y, options, lprect, WideText(lpString, (int)c), lpDx);
}

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    return DrawTextBox(hdc, AnsiText(lpchText, cchText), lprc, format);
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    return DrawTextBox(hdc, WideText(lpchText, cchText), lprc, format);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    if (psizl == nullptr)
        return FALSE;
    // An unknown context isn't an error here: FontForDc supplies the default font and the call
    // still returns TRUE.
    const QFontMetrics metrics(FontForDc(hdc));
    *psizl = SIZE{metrics.horizontalAdvance(AnsiText(lpString, c)), metrics.height()};
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    if (psizl == nullptr)
        return FALSE;
    const QFontMetrics metrics(FontForDc(hdc));
    *psizl = SIZE{metrics.horizontalAdvance(WideText(lpString, c)), metrics.height()};
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize)
{
    // lpnDx is filled for every UTF-16 unit of the string, even those beyond nMaxExtent, so it
    // needs room for the whole string.
    const QString text = WideText(lpszString, cchString);
    const QFont font = FontForDc(hdc);
    const QFontMetrics metrics(font);
    // Text of one direction is laid out once and its partial extents read
    // at each character (from the right edge in right-to-left text); text
    // of both directions is measured prefix by prefix.
    const Direction direction = DirectionOf(text);
    std::optional<QTextLayout> layout;
    if (direction != Direction::Mixed) {
        layout.emplace(text, font);
        QTextOption option;
        option.setTextDirection(direction == Direction::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
    }
    // In right-to-left text the cursor starts at the right edge and x falls as characters are
    // added, so extents are distances from this start: from 100 down to 70 is an extent of 30.
    const qreal start = layout ? layout->lineAt(0).cursorToX(0) : 0;
    int fit = 0;
    for (int i = 1; i <= text.size(); i++) {
        const int extent = layout ? (int)std::lround(std::abs(layout->lineAt(0).cursorToX(i) - start))
                                  : metrics.horizontalAdvance(text.left(i));
        if (lpnDx != nullptr)
            lpnDx[i - 1] = extent;
        // A negative nMaxExtent means no limit. With extents 8, 15 and 23 and a limit of 16, fit
        // ends at 2.
        if (nMaxExtent < 0 || extent <= nMaxExtent)
            fit = i;
    }
    if (lpnFit != nullptr)
        *lpnFit = fit;
    // The size is that of the full text, whatever the limit was.
    if (lpSize != nullptr)
        *lpSize = SIZE{metrics.horizontalAdvance(text), metrics.height()};
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    if (lptm == nullptr)
        return FALSE;
    const QFont font = FontForDc(hdc);
    const QFontMetrics metrics(font);
    *lptm = TEXTMETRICA{};
    lptm->tmAscent = metrics.ascent();
    lptm->tmDescent = metrics.descent();
    lptm->tmHeight = metrics.ascent() + metrics.descent();
    // Internal leading is the part of the height beyond the font's pixel size: height 16 at 13
    // pixels gives 3. The check below keeps it from going negative.
    lptm->tmInternalLeading = lptm->tmHeight - font.pixelSize();
    if (lptm->tmInternalLeading < 0)
        lptm->tmInternalLeading = 0;
    lptm->tmExternalLeading = metrics.leading() > 0 ? metrics.leading() : 0;
    lptm->tmAveCharWidth = metrics.averageCharWidth();
    lptm->tmMaxCharWidth = metrics.maxWidth();
    lptm->tmWeight = font.weight();
    lptm->tmDigitizedAspectX = 96;
    lptm->tmDigitizedAspectY = 96;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFF;
    lptm->tmDefaultChar = '?';
    lptm->tmBreakChar = ' ';
    lptm->tmItalic = font.italic() ? 1 : 0;
    lptm->tmUnderlined = font.underline() ? 1 : 0;
    lptm->tmStruckOut = font.strikeOut() ? 1 : 0;
    // The "fixed pitch" bit is set for fonts that are NOT fixed pitch.
    lptm->tmPitchAndFamily = (BYTE)((QFontInfo(font).fixedPitch() ? 0 : 1) | 0x04 /* TMPF_TRUETYPE */);
    lptm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int c, LPSTR lpName)
{
    // QFontInfo gives the family actually in use, which can differ from the one requested when
    // that font isn't installed.
    const std::string face = ToAnsi(QFontInfo(FontForDc(hdc)).family());
    // With no buffer the result is the size to allocate, including the terminating zero.
    if (lpName == nullptr)
        return (int)face.size() + 1;
    return CopyText(face, lpName, c);
}

BOOL GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    if (lpBuffer == nullptr || iLast < iFirst)
        return FALSE;
    const QFontMetrics metrics(FontForDc(hdc));
    // Both ends are included, so the buffer needs iLast - iFirst + 1 entries: 'A' to 'C' fills
    // indexes 0 to 2.
    for (UINT ch = iFirst; ch <= iLast; ch++)
        lpBuffer[ch - iFirst] = metrics.horizontalAdvance(QChar((char16_t)ch));
    return TRUE;
}
