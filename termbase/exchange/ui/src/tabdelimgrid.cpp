/*
 * Shows a preview of a text file to be imported, as numbered raw lines or cut into columns, and
 * lets the user place the column breaks and choose columns with the mouse. The columns live in the
 * host's settings, so SetSheet must come before any work on them; m_nMode decides what is drawn
 * and what a click does. Column edges (m_nLeft, m_nRight) are pixels from the start of the text,
 * while m_nStart and m_nWidth count characters; m_cx, the cell width, converts between them.
 * SetGridSize measures the font and sets the scroll range, BuildPreviewColumns makes the columns,
 * and the mouse handlers change their edges and repaint.
 */
#include "tabdelimgrid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "afx/msgbox.h"
#include "afxui/afxmsg.h"
#include "afxui/wininput.h"
#include "import_wizard_ids.h"
#include "termbase/exchange/delimitedfield.h"
#include "termbase/tblanguages.h"

namespace {

const char kClassName[] = "ZefTabDelimPreviewControl2";
// Height in pixels of the band above the text that holds the labels or the ruler; the raw mode has
// no such band.
constexpr int kHeader = 32;
// Pixels on either side of a break that still count as hitting it: a break at 80 is hit from 77 to
// 83.
constexpr int kHitTolerance = 3;

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// Registering a name twice fails, so an existing class counts as success and further grids can be
// created.
BOOL RegisterGridClass()
{
    WNDCLASSA wc{};
    if (::GetClassInfoA(NULL, kClassName, &wc))
        return TRUE;
    // Without CS_DBLCLKS the window would get no double-click messages, and OnRButtonDblClk could
    // not remove a break.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hCursor = NULL; // the arrow
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc) != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CTabDelimGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()

CTabDelimGridCtrl::CTabDelimGridCtrl()
{
    // All positions are computed as character count times cell width, so the face must be
    // fixed-pitch, as Courier is.
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FF_SWISS;
    std::strcpy(lf.lfFaceName, "Courier");
    m_Font.CreateFontIndirect(&lf);
}

CTabDelimGridCtrl::~CTabDelimGridCtrl() = default;

// Puts the grid where a dialog control was laid out and gives it that control's ID, so the page
// finds the grid under the same ID. Without a placeholder it is created at the top left, 100 by
// 100 pixels.
BOOL CTabDelimGridCtrl::CreateInPlaceOf(CWnd* pPage, UINT nPlaceholderID)
{
    if (!RegisterGridClass())
        return FALSE;
    CWnd* pPlaceholder = pPage->GetDlgItem(nPlaceholderID);
    CRect rect(0, 0, 100, 100);
    if (pPlaceholder != NULL) {
        // The rectangle must be taken before the placeholder is destroyed. It comes in screen
        // coordinates, but a child window is placed in those of its parent.
        pPlaceholder->GetWindowRect(&rect);
        pPage->ScreenToClient(&rect);
        pPlaceholder->DestroyWindow();
    }
    return Create(kClassName, LoadText(IDS_WZD_IMPORT_GRID_TEXT), WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_BORDER,
                  rect, pPage, nPlaceholderID);
}

// A null host is ignored, so a host that was set once stays in place.
void CTabDelimGridCtrl::SetSheet(ITabDelimGridHost* pHost)
{
    if (pHost != nullptr)
        m_pHost = pHost;
}

CImportSettings* CTabDelimGridCtrl::Settings() const
{
    return m_pHost != nullptr ? &m_pHost->GridSettings() : nullptr;
}

// The shared vector lets callers loop over the columns without testing the host first.
std::vector<CTabDelimColumn>& CTabDelimGridCtrl::Columns()
{
    static std::vector<CTabDelimColumn> none;
    return m_pHost != nullptr ? m_pHost->GridSettings().m_Columns : none;
}

// ---- sizes and scrolling

void CTabDelimGridCtrl::MeasureFont()
{
    // Without a window there is no DC to measure with, so the earlier cell size stays in force.
    if (m_hWnd == NULL)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(&m_Font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    // At least 1, because the cell size is used as a divisor throughout.
    m_cx = std::max<int>(1, tm.tmMaxCharWidth);
    m_cy = std::max<int>(1, tm.tmHeight);
}

// Sets the scroll range for the text, or for the window if that is larger. With cells of 8 by 12,
// 100 characters, 20 lines and a client area of 400 by 160, the columns mode gives 800 by 352
// pixels (20 rows of 16 plus the band of 32), a page step of 100 by 29 and a line step of 10 by 2.
void CTabDelimGridCtrl::SetGridSize(int characters, int lines)
{
    MeasureFont();
    m_nLongestLine = characters;
    m_nDragMax = characters * m_cx;
    CRect client;
    GetClientRect(&client);
    const int columns = std::max(characters, client.Width() / m_cx);
    const int rows = std::max(lines, client.Height() / m_cy);
    // The range test relies on the numeric order of the mode constants.
    if (m_nMode >= GRID_MODE_DELIMITED && m_nMode <= GRID_MODE_OPTIONS) {
        const CSize total(m_cx * columns, (m_cy + 4) * rows + kHeader);
        SetScrollSizes(total, CSize(total.cx / m_cx, total.cy / m_cy),
                       CSize(total.cx / (10 * m_cx), total.cy / (10 * m_cy)));
    } else if (m_nMode == GRID_MODE_RAW) {
        // The extra 2 * m_cx + 4 is the width of the line number boxes. Draw starts the raw text
        // at the same offset and DrawLineNumbers uses it too, so the three must change together.
        const CSize total(m_cx * columns + 2 * m_cx + 4, (m_cy + 4) * rows);
        SetScrollSizes(total, CSize(total.cx / 10, total.cy / 10), CSize(total.cx / 100, total.cy / 100));
    }
}

// Steps of 0, which small contents produce by integer division, are replaced by a share of the
// total. The page steps are settled first because the line steps derive from them: a total of 400
// with both steps 0 gives a page of 50 and a line of 6.
void CTabDelimGridCtrl::SetScrollSizes(CSize total, CSize page, CSize line)
{
    m_sizeTotal = total;
    m_sizePage = page;
    m_sizeLine = line;
    if (m_sizePage.cx == 0)
        m_sizePage.cx = m_sizeTotal.cx / 8;
    if (m_sizePage.cy == 0)
        m_sizePage.cy = m_sizeTotal.cy / 12;
    if (m_sizeLine.cx == 0)
        m_sizeLine.cx = m_sizePage.cx / 8;
    if (m_sizeLine.cy == 0)
        m_sizeLine.cy = m_sizePage.cy / 12;
    UpdateBars();
}

void CTabDelimGridCtrl::UpdateBars()
{
    if (m_hWnd == NULL || m_bInUpdateBars)
        return;
    // Showing or hiding a bar changes the client area and can bring a WM_SIZE, whose handler calls
    // this method again. The flag stops that recursion.
    m_bInUpdateBars = TRUE;
    CRect client;
    GetClientRect(&client);
    const int sizes[2] = {client.Width(), client.Height()};
    const int totals[2] = {m_sizeTotal.cx, m_sizeTotal.cy};
    // SB_HORZ is 0 and SB_VERT is 1, so they index these arrays. The pointers lead into
    // m_ptScroll, so the clamping in the loop moves the real scroll position when the content
    // shrinks or the window grows.
    LONG* positions[2] = {&m_ptScroll.x, &m_ptScroll.y};
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        const bool needed = totals[bar] > sizes[bar];
        const int limit = needed ? totals[bar] - sizes[bar] : 0;
        *positions[bar] = std::clamp<LONG>(*positions[bar], 0, limit);
        ShowScrollBar(bar, needed);
        if (needed) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // nMax is inclusive, and Windows lets the thumb go up to nMax - nPage + 1. For a total
            // of 1000 and a window of 300 that is 999 - 300 + 1 = 700, the same as limit.
            info.nMax = totals[bar] - 1;
            info.nPage = static_cast<UINT>(sizes[bar]);
            info.nPos = *positions[bar];
            SetScrollInfo(bar, &info, TRUE);
        }
    }
    m_bInUpdateBars = FALSE;
}

// Single place where a scroll request changes the position. It does nothing when the content fits,
// and otherwise keeps pos between 0 and total - size.
void CTabDelimGridCtrl::ScrollTo(int bar, int pos)
{
    CRect client;
    GetClientRect(&client);
    const int total = bar == SB_HORZ ? m_sizeTotal.cx : m_sizeTotal.cy;
    const int size = bar == SB_HORZ ? client.Width() : client.Height();
    if (total <= size)
        return;
    // A reference into m_ptScroll, so the assignment below stores the new position.
    LONG& current = bar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
    pos = std::clamp(pos, 0, total - size);
    Invalidate(FALSE);
    if (pos == current)
        return;
    current = pos;
    SetScrollPos(bar, pos, TRUE);
    Invalidate(FALSE);
}

// Serves both directions, because the SB_ codes for left and right have the same values as those
// for up and down. The end of a drag needs no case of its own, as SB_THUMBTRACK has already
// followed the thumb.
void CTabDelimGridCtrl::OnScroll(int bar, UINT nSBCode, UINT nPos)
{
    const int current = bar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
    const int line = bar == SB_HORZ ? m_sizeLine.cx : m_sizeLine.cy;
    const int page = bar == SB_HORZ ? m_sizePage.cx : m_sizePage.cy;
    switch (nSBCode) {
    case SB_LINEUP: ScrollTo(bar, current - line); break;
    case SB_LINEDOWN: ScrollTo(bar, current + line); break;
    case SB_PAGEUP: ScrollTo(bar, current - page); break;
    case SB_PAGEDOWN: ScrollTo(bar, current + page); break;
    case SB_THUMBTRACK: ScrollTo(bar, static_cast<int>(nPos)); break;
    case SB_TOP: ScrollTo(bar, 0); break;
    // Larger than any real position; ScrollTo cuts it down to the last one.
    case SB_BOTTOM: ScrollTo(bar, 1 << 30); break;
    default: break;
    }
}

void CTabDelimGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Non-null means a separate scroll bar control; only the window's own bars move the grid.
    if (pScrollBar == NULL)
        OnScroll(SB_HORZ, nSBCode, nPos);
}

void CTabDelimGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == NULL)
        OnScroll(SB_VERT, nSBCode, nPos);
}

// A new window size changes which bars are needed and how far the grid may be scrolled.
void CTabDelimGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    UpdateBars();
}

BOOL CTabDelimGridCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint covers everything
}

// ---- painting

void CTabDelimGridCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Drawn off screen first, so that the grid does not flicker.
    CDC mem;
    CBitmap bitmap;
    // If the bitmap or its DC cannot be made, the grid is drawn straight to the window: it may
    // flicker but still shows.
    if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) {
        Draw(paint, client);
        return;
    }
    CBitmap* pOld = mem.SelectObject(&bitmap);
    Draw(mem, client);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // A bitmap must not be deleted while it is selected in a DC, so the old one goes back first.
    mem.SelectObject(pOld);
}

CTabDelimGridCtrl::TextSpan CTabDelimGridCtrl::VisibleSpan(const CUString& text, int x, int right) const
{
    // The font is fixed-pitch: character k starts k cells right of x. One
    // cell more on the left, and twice the cells that fit, cover glyphs a
    // little wider or narrower than a cell.
    const int length = text.GetLength();
    // With cells of 8 pixels, x = -100, right = 400 and 1000 characters, first is 12 - 1 = 11 and
    // start is -12. Then 412 / 8 + 2 = 53 cells fit, and 106 characters are drawn.
    int first = x < 0 ? std::min(length, -x / m_cx - 1) : 0;
    // For a line that starts less than one cell to the left, the step above gives -1.
    first = std::max(first, 0);
    const long long start = x + static_cast<long long>(first) * m_cx;
    if (start >= right)
        return TextSpan{first, 0};
    const long long cells = (right - start) / m_cx + 2;
    int count = static_cast<int>(std::min<long long>(length - first, 2 * cells));
    // Never half a surrogate pair at either end.
    const WCHAR* units = static_cast<const WCHAR*>(text);
    const auto low = [](WCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; };
    const auto high = [](WCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; };
    // Moving the start back raises the count as well, so the end of the span stays where it was.
    if (first > 0 && first < length && low(units[first])) {
        --first;
        ++count;
    }
    if (count > 0 && first + count < length && high(units[first + count - 1]))
        ++count;
    return TextSpan{first, count};
}

// Only the part of a line that can show left of right is drawn: a line of
// a delimited file may hold megabytes, and measuring and drawing it whole
// took seconds on every paint.
void CTabDelimGridCtrl::DrawText(CDC& dc, int x, int y, const CUString& text, int right)
{
    const TextSpan span = VisibleSpan(text, x, right);
    if (span.count > 0)
        ::TextOutW(dc.m_hDC, x + span.first * m_cx, y, static_cast<const WCHAR*>(text) + span.first, span.count);
}

// Rows are m_cy + 4 pixels apart, with the text 2 pixels below the top of its row. DrawCells,
// DrawLineNumbers and SetGridSize use the same spacing, so it has to change in all of them.
void CTabDelimGridCtrl::DrawRawLines(CDC& dc, int x0, int y0, int right)
{
    if (m_pHost == nullptr)
        return;
    const auto& lines = m_pHost->GridPreviewLines();
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(dc, x0 - m_ptScroll.x, y0 + static_cast<int>(i) * (m_cy + 4) + 2 - m_ptScroll.y, lines[i], right);
}

void CTabDelimGridCtrl::DrawCells(CDC& dc, const CRect& client)
{
    const CImportSettings* pSettings = Settings();
    const bool skipFirst = pSettings != nullptr && pSettings->m_bFirstRowNames;
    for (const CTabDelimColumn& column : Columns()) {
        const int x = column.m_nStart * m_cx - m_ptScroll.x;
        // Every scroll repaints the whole grid: cells that cannot reach
        // the window are left out (a cell is drawn in full, so one that
        // starts to the left may still reach into it).
        if (x >= client.right)
            continue;
        // Counts rows on screen, while k counts cells. When the first row holds the names, cell 1
        // is drawn in row 0 and no gap is left.
        int row = 0;
        for (size_t k = skipFirst ? 1 : 0; k < column.m_Cells.size(); ++k, ++row) {
            const int y = kHeader + row * (m_cy + 4) + 2 - m_ptScroll.y;
            // Later cells only lie further down, so the rest of the column can be skipped.
            if (y >= client.bottom)
                break;
            // Takes two cell widths per character as an upper estimate, in line with VisibleSpan.
            // A 4-character cell with m_cx = 8 is reckoned at 80 pixels, so it is skipped only
            // when x is below -80.
            if (y + m_cy < 0 || x + 2 * m_cx * (column.m_Cells[k].GetLength() + 1) < 0)
                continue;
            DrawText(dc, x, y, column.m_Cells[k], client.right);
        }
    }
}

// Edges are kept relative to the text, hence the scroll offset. Lines outside the clip box are
// skipped, with one pixel to spare.
void CTabDelimGridCtrl::DrawBreakLines(CDC& dc, int bottom)
{
    CRect clip;
    dc.GetClipBox(&clip);
    for (const CTabDelimColumn& column : Columns()) {
        const int x = column.m_nRight - m_ptScroll.x;
        if (x < clip.left - 1 || x > clip.right)
            continue;
        dc.MoveTo(x, kHeader);
        dc.LineTo(x, bottom);
    }
}

// Paints back to front: text first, then whatever must cover it. Since the background is filled
// here, OnEraseBkgnd can leave erasing out.
void CTabDelimGridCtrl::Draw(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CFont* pOldFont = dc.SelectObject(&m_Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const CImportSettings* pSettings = Settings();
    const bool names = pSettings != nullptr && pSettings->m_bFirstRowNames;
    const bool fixed = pSettings != nullptr && pSettings->m_nLayout == IMPORT_LAYOUT_FIXED;
    switch (m_nMode) {
    case GRID_MODE_RAW:
        DrawRawLines(dc, 2 * m_cx + 4, 0, client.right);
        DrawLineNumbers(dc);
        break;
    case GRID_MODE_DELIMITED:
        DrawCells(dc, client);
        // Filled after the cells, because cells scrolled upwards run into the band and must vanish
        // beneath it.
        dc.FillSolidRect(0, 0, client.Width(), kHeader, ::GetSysColor(COLOR_BTNFACE));
        DrawBreakLines(dc, client.bottom);
        if (names)
            DrawColumnHeaders(dc, client);
        break;
    case GRID_MODE_BREAKS:
        DrawRawLines(dc, 0, kHeader, client.right);
        DrawBreakLines(dc, client.bottom);
        DrawRuler(dc, client);
        break;
    case GRID_MODE_OPTIONS:
        // In the fixed layout the lines are shown uncut and the columns are only marks over them;
        // otherwise each column draws its own cells.
        if (fixed)
            DrawRawLines(dc, 0, kHeader, client.right);
        else
            DrawCells(dc, client);
        DrawBreakLines(dc, client.bottom);
        for (const CTabDelimColumn& column : Columns())
            if (column.m_bSelected) {
                // Inverted after the text and the break lines, so they stay readable in the
                // selected column. The rectangle starts below the header band.
                CRect inverted(column.m_nLeft - m_ptScroll.x, kHeader, column.m_nRight - m_ptScroll.x, client.bottom);
                dc.InvertRect(&inverted);
            }
        DrawColumnHeaders(dc, client);
        break;
    default:
        break;
    }
    dc.SelectObject(pOldFont);
}

// Draws one tick per character: 7 pixels high at every tenth, 4 at the fives between, 2 elsewhere.
// Position 0 gets a short tick and no number.
void CTabDelimGridCtrl::DrawRuler(CDC& dc, const CRect& client)
{
    dc.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(0, 0, client.Width(), kHeader, ::GetSysColor(COLOR_BTNFACE));
    const int base = 27;
    const int sx = m_ptScroll.x;
    dc.MoveTo(-sx, base);
    dc.LineTo(m_sizeTotal.cx - sx, base);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&white);
    dc.MoveTo(-sx, base + 1);
    dc.LineTo(m_sizeTotal.cx - sx, base + 1);
    dc.SelectObject(pOldPen);
    // Only the ticks in the window; numbers reach a few characters out.
    const int first = std::max(0, (sx / m_cx / 10 - 1) * 10);
    const int last = std::min(m_sizeTotal.cx, sx + client.Width() + 10 * m_cx);
    for (int k = first, x = first * m_cx; x <= last; ++k, x += m_cx) {
        const int length = (k > 0 && k % 10 == 0) ? 7 : (k % 10 == 5 ? 4 : 2);
        dc.MoveTo(x - sx, base - length);
        dc.LineTo(x - sx, base);
        if (k > 0 && k % 10 == 0) {
            CString number;
            number.Format("%d", k);
            const CSize extent = dc.GetTextExtent(number);
            dc.TextOut(x - sx - extent.cx / 2, 5, number);
        }
    }
    CBrush arrow(::GetSysColor(COLOR_WINDOWTEXT));
    CBrush* pOldBrush = dc.SelectObject(&arrow);
    for (const CTabDelimColumn& column : Columns()) {
        const int x = column.m_nRight - sx;
        // A small arrow below the base line, pointing up at each break, marks where the user can
        // take hold of it.
        const POINT triangle[3] = {{x, 28}, {x + 3, 31}, {x - 3, 31}};
        dc.Polygon(triangle, 3);
    }
    dc.SelectObject(pOldBrush);
}

// Fills the band first, so it covers text that has scrolled up under it, then draws the labels of
// the columns in view.
void CTabDelimGridCtrl::DrawColumnHeaders(CDC& dc, const CRect& client)
{
    CRect band(0, 0, client.Width(), kHeader);
    dc.FillSolidRect(&band, ::GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&band, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    dc.SetBkMode(TRANSPARENT);
    for (const CTabDelimColumn& column : Columns()) {
        const int right = column.m_nRight - m_ptScroll.x;
        if (right < 0 || column.m_nLeft - m_ptScroll.x > client.right)
            continue;
        dc.MoveTo(right, 0);
        dc.LineTo(right, kHeader);
        // A label taken from a first row of megabytes: only its part that
        // can show.
        const int left = column.m_nLeft - m_ptScroll.x + 2;
        const TextSpan span = VisibleSpan(column.m_strLabel, left, std::min<int>(right, client.right));
        // The rectangle starts where the first drawn character belongs, so leaving out the hidden
        // part does not shift the label. Its right side is the column's edge, at which DrawTextW
        // clips.
        CRect label(left + span.first * m_cx, 5, right, kHeader);
        ::DrawTextW(dc.m_hDC, static_cast<const WCHAR*>(column.m_strLabel) + span.first, span.count, &label,
                    DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    }
}

// The boxes follow the vertical scroll position only, so they stay at the left edge. Draw calls
// this after the raw lines, and the filled boxes hide text that has moved under them.
void CTabDelimGridCtrl::DrawLineNumbers(CDC& dc)
{
    if (m_pHost == nullptr)
        return;
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    CBrush* pOldBrush = dc.SelectObject(&face);
    const int h = m_cy + 4;
    const size_t count = m_pHost->GridPreviewLines().size();
    for (size_t i = 0; i < count; ++i) {
        CRect box(0, static_cast<int>(i) * h - m_ptScroll.y, 2 * m_cx + 4, static_cast<int>(i + 1) * h - m_ptScroll.y);
        dc.Rectangle(&box);
        CString number;
        number.Format("%d", static_cast<int>(i + 1));
        dc.DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(pOldBrush);
}

// ---- columns

int CTabDelimGridCtrl::NewColumn()
{
    // The start and width of -1 mean "not set"; the caller fills in the position. Adding may move
    // the whole vector, so references to columns must be taken after this call.
    CTabDelimColumn column;
    column.m_nFieldType = -1;
    column.m_strLanguageCode = "EN-US";
    column.m_nStart = -1;
    column.m_nWidth = -1;
    Columns().push_back(column);
    return static_cast<int>(Columns().size()) - 1;
}

// Does not close the gap: the caller first hands the range to a neighbour, as OnRButtonDblClk
// does.
void CTabDelimGridCtrl::RemoveColumn(int index)
{
    auto& columns = Columns();
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return;
    columns.erase(columns.begin() + index);
}

void CTabDelimGridCtrl::ClearColumns()
{
    Columns().clear();
}

// The kind says what key is: 0 an index, which is only checked, 1 a column ID, 2 a right edge in
// pixels that must match exactly. Gives -1 if nothing fits.
int CTabDelimGridCtrl::FindColumn(int kind, int key)
{
    auto& columns = Columns();
    if (kind == 0)
        return key >= 0 && key < static_cast<int>(columns.size()) ? key : -1;
    for (size_t i = 0; i < columns.size(); ++i)
        if ((kind == 1 && columns[i].m_nID == key) || (kind == 2 && columns[i].m_nRight == key))
            return static_cast<int>(i);
    return -1;
}

// Finds the nearest column by right edge, since the vector is not ordered from left to right. With
// right edges 80, 40 and 120, column 0 has column 2 as its right neighbour and column 1 as its
// left. Gives -1 at the ends; the column index passed in must be valid.
int CTabDelimGridCtrl::NextColumn(int direction, int column)
{
    auto& columns = Columns();
    const int edge = columns[column].m_nRight;
    int found = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (static_cast<int>(i) == column)
            continue;
        const int right = columns[i].m_nRight;
        if (direction > 0 ? right < edge : right > edge)
            continue;
        if (found < 0 || (direction > 0 ? right <= columns[found].m_nRight : right >= columns[found].m_nRight))
            found = static_cast<int>(i);
    }
    return found;
}

// Turns the pixel edges into characters. With m_cx = 8, a column from 80 to 200 starts at 10 and
// is 25 - 10 = 15 wide. Call it after every change to an edge.
void CTabDelimGridCtrl::Recompute(CTabDelimColumn& column)
{
    column.m_nStart = column.m_nLeft / m_cx;
    column.m_nWidth = column.m_nRight / m_cx - column.m_nStart;
}

// Besides giving a new number and label, it sets the column back to a text field and unselects it.
void CTabDelimGridCtrl::LabelColumn(CTabDelimColumn& column)
{
    column.m_nID = ++m_nFieldCounter;
    CString label;
    label.Format(IDS_WZD_IMPORT_FIELD_LABEL, static_cast<int>(column.m_nID));
    column.m_strLabel = CUString(static_cast<LPCSTR>(label));
    column.m_nFieldType = IMPORT_COLUMN_TEXT;
    column.m_bSelected = 0;
}

// Keeps at most one column selected. An index out of range clears the selection and gives -1.
int CTabDelimGridCtrl::SelectColumn(int index)
{
    auto& columns = Columns();
    for (CTabDelimColumn& column : columns)
        column.m_bSelected = 0;
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return -1;
    columns[index].m_bSelected = 1;
    return index;
}

int CTabDelimGridCtrl::GetSelectedColumn() const
{
    const CImportSettings* pSettings = Settings();
    if (pSettings == nullptr)
        return -1;
    const auto& columns = pSettings->m_Columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].m_bSelected)
            return static_cast<int>(i);
    return -1;
}

// The result holds at least one cell, even for an empty line, because the rest of the line is
// added before the loop ends. Qualifiers stay in the cells; RemoveQualifier takes them off later.
std::vector<CUString> CTabDelimGridCtrl::SplitPreviewLine(const CUString& text, WCHAR delimiter, WCHAR qualifier,
                                                          BOOL bQualifierUsed)
{
    const std::u16string line(static_cast<const WCHAR*>(text), text.GetLength());
    std::vector<CUString> cells;
    size_t start = 0;
    for (;;) {
        const size_t d = delimited::FieldEnd(line, start, delimiter, qualifier, bQualifierUsed != FALSE);
        const size_t end = d == std::u16string::npos ? line.size() : d;
        cells.emplace_back(line.data() + start, static_cast<int>(end - start));
        if (d == std::u16string::npos)
            return cells;
        start = d + 1;
    }
}

CUString CTabDelimGridCtrl::RemoveQualifier(const CUString& cell, WCHAR qualifier)
{
    std::u16string text(static_cast<const WCHAR*>(cell), cell.GetLength());
    delimited::RemoveQualifiers(text, qualifier);
    return CUString(text.data(), static_cast<int>(text.size()));
}

// Returns 1 when the columns are ready and 0 without a host or widths. The fixed layout keeps the
// breaks the user has set and ignores pWidths; the delimited layout discards all columns and
// builds them again from the widths.
int CTabDelimGridCtrl::BuildPreviewColumns(const std::vector<int>* pWidths)
{
    CImportSettings* pSettings = Settings();
    if (pSettings == nullptr)
        return 0;
    auto& columns = pSettings->m_Columns;
    if (pSettings->m_nLayout == IMPORT_LAYOUT_FIXED) {
        m_nFieldCounter = 0;
        const int longest = m_pHost->GridLongestLine();
        const int lines = static_cast<int>(m_pHost->GridPreviewLines().size());
        // Must come before end is computed, because it measures the font and so sets m_cx.
        SetGridSize(longest, lines);
        for (CTabDelimColumn& column : columns)
            LabelColumn(column);
        const int end = longest * m_cx;
        // The text after the last break needs a column too. With 50 characters of 8 pixels and one
        // column ending at 160, a column from 160 to 400 is added, starting at 20 and 30 wide. If
        // a column already ends there, as after an earlier call, none is added.
        if (FindColumn(2, end) < 0) {
            const int index = NewColumn();
            LabelColumn(columns[index]);
            CTabDelimColumn& column = columns[index];
            column.m_bSelected = 1;
            column.m_nRight = end;
            // NextColumn compares right edges, so m_nRight has to be set before this call.
            const int left = NextColumn(-1, index);
            if (left >= 0) {
                column.m_nLeft = columns[left].m_nRight;
                column.m_nStart = columns[left].m_nStart + columns[left].m_nWidth;
                column.m_nWidth = longest - column.m_nStart;
            } else {
                column.m_nLeft = 0;
                column.m_nStart = 0;
                column.m_nWidth = longest;
            }
        }
        SetGridSize(longest, lines);
        if (m_hWnd != NULL)
            Invalidate(FALSE);
        return 1;
    }
    if (!columns.empty()) {
        columns.clear();
        m_nFieldCounter = 0;
    }
    if (pWidths == nullptr)
        return 0;
    int start = 0;
    // Lays the columns side by side. Widths of 10 and 5 with m_cx = 8 put the second at start 10,
    // from pixel 80 to 120.
    for (int width : *pWidths) {
        const int index = NewColumn();
        CTabDelimColumn& column = columns[index];
        LabelColumn(column);
        column.m_nStart = start;
        column.m_nWidth = width;
        column.m_nLeft = start * m_cx;
        column.m_nRight = column.m_nLeft + width * m_cx;
        start += width;
    }
    const BOOL qualifierUsed = pSettings->m_bQualifierUsed;
    for (const CUString& line : m_pHost->GridPreviewLines()) {
        const std::vector<CUString> cells =
            SplitPreviewLine(line, pSettings->m_chDelimiter, pSettings->m_chQualifier, qualifierUsed);
        for (size_t i = 0; i < columns.size(); ++i) {
            // A line with too few cells is filled up with empty ones, so cell k of every column
            // comes from the same preview line. Cells beyond the last column are not shown.
            CUString cell = i < cells.size() ? cells[i] : CUString();
            if (qualifierUsed)
                cell = RemoveQualifier(cell, pSettings->m_chQualifier);
            columns[i].m_Cells.push_back(cell);
        }
    }
    // The names stay in the columns as cell 0; DrawCells leaves that row out while this setting is
    // on.
    if (pSettings->m_bFirstRowNames) {
        for (CTabDelimColumn& column : columns)
            if (!column.m_Cells.empty())
                column.m_strLabel =
                    qualifierUsed ? RemoveQualifier(column.m_Cells[0], pSettings->m_chQualifier) : column.m_Cells[0];
        // LabelColumn has unselected every new column, so one is chosen here to give the user
        // something to edit.
        if (GetSelectedColumn() < 0 && !columns.empty())
            columns[0].m_bSelected = 1;
    }
    return 1;
}

// Checks that there is a term column, that no language has two, and that every other column shares
// its language with a term. Terms in EN-US and DE plus a text in FR fail the last check. All
// problems are gathered into one message; the result is 1 if the import may go on.
int CTabDelimGridCtrl::Validate()
{
    const auto& columns = Columns();
    // Without columns there is nothing to contradict, so this counts as valid.
    if (columns.empty())
        return 1;
    std::vector<CString> termLanguages;
    bool twice = false;
    for (const CTabDelimColumn& column : columns) {
        if (column.m_nFieldType != IMPORT_COLUMN_TERM)
            continue;
        if (std::find(termLanguages.begin(), termLanguages.end(), column.m_strLanguageCode) != termLanguages.end())
            twice = true;
        termLanguages.push_back(column.m_strLanguageCode);
    }
    const bool noTerm = termLanguages.empty();
    // A term column finds its own language in the list, so only other kinds of column can be
    // orphans.
    const bool orphan = std::any_of(columns.begin(), columns.end(), [&](const CTabDelimColumn& column) {
        return std::find(termLanguages.begin(), termLanguages.end(), column.m_strLanguageCode) == termLanguages.end();
    });
    if (!noTerm && !twice && !orphan)
        return 1;
    CString text;
    if (noTerm)
        text += LoadText(IDS_WZD_IMPORT_NO_TERM);
    if (twice)
        text += LoadText(IDS_WZD_IMPORT_TERM_LANGUAGE_TWICE);
    if (orphan)
        text += LoadText(IDS_WZD_IMPORT_FIELD_WITHOUT_TERM);
    text += LoadText(IDS_WZD_IMPORT_PLEASE_CORRECT);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// ---- mouse

int CTabDelimGridCtrl::HitBreak(int xText)
{
    // xText is measured from the start of the text, so the caller adds the scroll offset first. If
    // two breaks are within reach, the one earlier in the vector wins.
    auto& columns = Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (std::abs(columns[i].m_nRight - xText) <= kHitTolerance)
            return static_cast<int>(i);
    return -1;
}

// xClient is a window position, whereas m_nDragLine is kept relative to the text; callers subtract
// the scroll offset.
void CTabDelimGridCtrl::InvertDragLine(int xClient)
{
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A halftone bar drawn by inversion: drawing it twice removes it.
    const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    CBitmap bitmap;
    // The rows of a monochrome bitmap are padded to 16 bits, which is why 8 pixels take a whole
    // WORD.
    bitmap.CreateBitmap(8, 8, 1, 1, pattern);
    CBrush halftone(&bitmap);
    CBrush* pOld = dc.SelectObject(&halftone);
    dc.PatBlt(xClient, 0, 2, client.Height(), PATINVERT);
    dc.SelectObject(pOld);
}

// In the breaks mode, a press on a break starts a drag; a press elsewhere is only remembered, and
// OnLButtonUp inserts a break there. In the options mode it selects a column and tells the host to
// show it.
void CTabDelimGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point) || m_bDragging)
        return;
    const int xText = point.x + m_ptScroll.x;
    if (m_nMode == GRID_MODE_BREAKS) {
        // Widest limits, from one cell to the end of the longest line; neighbours narrow them
        // below.
        m_nDragMin = m_cx;
        m_nDragMax = m_nLongestLine * m_cx;
        m_ptPress = point;
        const int hit = HitBreak(xText);
        if (hit >= 0) {
            m_nDragColumn = hit;
            // With the capture set, the moves and the release still arrive when the pointer leaves
            // the window.
            SetCapture();
            SetFocus();
            m_nDragLine = -1;
            InvertDragLine(point.x);
            m_nDragLine = point.x + m_ptScroll.x;
            m_bDragging = TRUE;
            const int left = NextColumn(-1, hit);
            const int right = NextColumn(1, hit);
            // One cell is kept free on each side, so no column shrinks to nothing. With breaks at
            // 80, 160 and 240 and m_cx = 8, the middle one can move from 88 to 232.
            if (left >= 0)
                m_nDragMin = Columns()[left].m_nRight + m_cx;
            if (right >= 0)
                m_nDragMax = Columns()[right].m_nRight - m_cx;
        }
    } else if (m_nMode == GRID_MODE_OPTIONS) {
        auto& columns = Columns();
        // Both edges count as inside, so on a shared edge the column that comes first in the
        // vector is selected.
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].m_nLeft <= xText && xText <= columns[i].m_nRight) {
                SelectColumn(static_cast<int>(i));
                if (m_pHost != nullptr)
                    m_pHost->GridShowColumn(static_cast<int>(i));
                Invalidate(FALSE);
                return;
            }
    }
}

void CTabDelimGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (m_nMode != GRID_MODE_BREAKS || !m_bDragging)
        return;
    const int s = m_ptScroll.x;
    // Snaps to the cells of the scrolled text, not of the window. With point.x = 45, s = 20 and
    // m_cx = 8 this is 40 - 4 = 36, and 36 + 20 = 56 is exactly 7 cells.
    const int snapped = (point.x / m_cx) * m_cx - (s % m_cx);
    // std::clamp needs its lower bound not above the upper one; the max ensures that when
    // neighbouring breaks leave no room.
    const int position = std::clamp(snapped + s, m_nDragMin, std::max(m_nDragMin, m_nDragMax));
    // Drawing the bar at its old place again removes it before it appears at the new one.
    if (m_nDragLine >= 0)
        InvertDragLine(m_nDragLine - s);
    InvertDragLine(position - s);
    m_nDragLine = position;
}

// Moves the right edge of the dragged column and lets the right neighbour begin there, so that no
// gap or overlap arises. For the last column, which has no such neighbour, the left edge is taken
// afresh from the column before it, or is 0.
void CTabDelimGridCtrl::EndDrag(int xText)
{
    auto& columns = Columns();
    const int index = m_nDragColumn;
    CTabDelimColumn& column = columns[index];
    // Edges must be whole cells, as Recompute divides by m_cx: 83 becomes 80 with cells of 8.
    column.m_nRight = (xText / m_cx) * m_cx;
    const int right = NextColumn(1, index);
    if (right >= 0) {
        columns[right].m_nLeft = column.m_nRight;
        Recompute(columns[right]);
        Recompute(column);
    } else {
        const int left = NextColumn(-1, index);
        column.m_nLeft = left >= 0 ? columns[left].m_nRight : 0;
        Recompute(column);
    }
}

// Splits the column that covers edge: a break at 80 in a column from 0 to 160 gives a new column
// from 0 to 80 and leaves the old one from 80 to 160. A place that already has a break, or one
// past the longest line, is ignored.
void CTabDelimGridCtrl::InsertBreak(int edge)
{
    if (FindColumn(2, edge) >= 0 || edge > m_nLongestLine * m_cx)
        return;
    auto& columns = Columns();
    // The new column goes to the end of the vector whatever its place in the text, which is why
    // neighbours are looked up with NextColumn.
    const int index = NewColumn();
    LabelColumn(columns[index]);
    columns[index].m_nRight = edge;
    const int right = NextColumn(1, index);
    if (right >= 0) {
        columns[right].m_nLeft = edge;
        Recompute(columns[right]);
    }
    const int left = NextColumn(-1, index);
    columns[index].m_nLeft = left >= 0 ? columns[left].m_nRight : 0;
    Recompute(columns[index]);
}

// Ends a drag, or inserts a break if none was going on. The insertion uses the place of the press,
// not that of the release.
void CTabDelimGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (m_nMode != GRID_MODE_BREAKS)
        return;
    if (m_bDragging) {
        const int position = m_nDragLine >= 0 ? m_nDragLine : m_ptPress.x + m_ptScroll.x;
        // This second inversion removes the bar from the screen.
        InvertDragLine(m_nDragLine - m_ptScroll.x);
        EndDrag(position);
    } else {
        InsertBreak(((m_ptPress.x + m_ptScroll.x) / m_cx) * m_cx);
    }
    // The drag state is cleared in both cases, so that the next press starts afresh.
    m_bDragging = FALSE;
    m_nDragColumn = -1;
    m_nDragLine = -1;
    ::ReleaseCapture();
    Invalidate(FALSE);
}

// Removes the break under the pointer in every mode but the raw one. The column on its right takes
// over the range: with breaks at 80 and 160, removing the first leaves one column from 0 to 160.
void CTabDelimGridCtrl::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDblClk(nFlags, point);
    if (m_nMode == GRID_MODE_RAW)
        return;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return;
    const int hit = HitBreak(point.x + m_ptScroll.x);
    if (hit < 0)
        return;
    auto& columns = Columns();
    // The neighbour is changed before RemoveColumn, because erasing shifts the indexes of later
    // columns.
    const int right = NextColumn(1, hit);
    if (right >= 0) {
        columns[right].m_nLeft = columns[hit].m_nLeft;
        Recompute(columns[right]);
    }
    RemoveColumn(hit);
    // A remembered drag index could now mean another column or none at all.
    m_bDragging = FALSE;
    m_nDragColumn = -1;
    m_nDragLine = -1;
    // The options page must not go on editing a column that is gone.
    if (m_nMode == GRID_MODE_OPTIONS && m_pHost != nullptr)
        m_pHost->GridShowColumn(GetSelectedColumn());
    Invalidate(FALSE);
}
