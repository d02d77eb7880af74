/*
 * Gives the layout tests a working segment view that paints on a bitmap in memory. The builders
 * append items to one list; a segment is then either laid out into an object the caller owns or
 * painted through the base class, which caches its layout, and the pixels are read back as an
 * image. During this the base class calls the overrides for drawable items, nesting depth, symbols
 * and text. Both routes work between InitDrawingObjects and RestoreDrawingObjects. Items of a
 * segment must be added together and segments in rising order, since lookups stop at a change of
 * number.
 */
#include "scribe_test_view.h"

#include "views/textoutx.h"

#include <QCoreApplication>

#include <cstring>
#include <filesystem>

namespace {

constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;

} // namespace

TestScribeView::TestScribeView(const char* face, LONG height, BYTE charset) : m_lf{}
{
    // The structure starts zeroed and the last byte is never written, so a face name that is too
    // long is cut but still terminated.
    std::strncpy(m_lf.lfFaceName, face, LF_FACESIZE - 1);
    m_lf.lfHeight = height;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = charset;
    m_dc.CreateCompatibleDC(NULL);
    m_bitmap.CreateBitmap(kImageWidth, kImageHeight, 1, 32, NULL);
    m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, kImageWidth, kImageHeight, RGB(255, 255, 255));
}

TestScribeView::~TestScribeView()
{
    OnDelete();
    // The bitmap member is destroyed before the device context, and GDI does not delete a bitmap
    // that is still selected, so the first one goes back in here.
    if (m_pOldBitmap != NULL)
        m_dc.SelectObject(m_pOldBitmap);
}

void TestScribeView::AddText(int nSeg, const std::u16string& text, DWORD format)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = SEG_TEXT | format;
    item.m_strText = CUString(text.c_str());
    m_list.AddTail(item);
    // Makes room for the segment's own entry and one after it: segment 1 leaves at least 3
    // entries. AddTag does not do this.
    if (m_data.GetSize() <= nSeg + 1)
        m_data.SetSize(nSeg + 2);
}

void TestScribeView::AddTag(int nSeg, DWORD flags, const char* markup)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = flags;
    item.m_strText = CUString(markup);
    m_list.AddTail(item);
}

POSITION TestScribeView::FirstItemOf(int nSeg)
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos != NULL && m_list.GetAt(pos).m_nSegNum != nSeg)
        m_list.GetNext(pos);
    return pos;
}

CSegUniData* TestScribeView::LayOut(int nSeg, int nWidth, CDC* pDC)
{
    if (pDC == NULL)
        pDC = &m_dc;
    InitDrawingObjects(pDC);
    auto* ud = new CSegUniData;
    POSITION pos = FirstItemOf(nSeg);
    ud->m_pRuns = BuildParaRunList(m_list, pos, nSeg, *ud);
    ud->m_nSegment = nSeg;
    // The order is fixed: runs are built, then shaped to get their widths, and only then can they
    // be broken into lines and given positions.
    ShapePlaceRunList(pDC, ud->m_pRuns, NULL);
    PaintRunLines(pDC, ud, 0, 0, nWidth, LAYOUT_POSITIONS);
    RestoreDrawingObjects(pDC);
    return ud;
}

int TestScribeView::Paint(int nFirstSeg, int nLastSeg, int nWidth)
{
    InitDrawingObjects(&m_dc);
    long y = 4;
    for (int nSeg = nFirstSeg; nSeg <= nLastSeg; nSeg++) {
        long height = 0;
        const CRect rect(8, y, 8 + nWidth, kImageHeight);
        DrawSegmentGetSize(&m_dc, m_list, FirstItemOf(nSeg), rect, height, nSeg, LAYOUT_PAINT);
        // Six pixels separate the segments. With heights of 20 and 40 they start at 4 and 30, and
        // the returned value is 76, the last gap included.
        y += height + 6;
    }
    RestoreDrawingObjects(&m_dc);
    return (int)y;
}

QImage TestScribeView::Image() const
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    const HDC hdc = m_dc.GetSafeHdc();
    for (int y = 0; y < kImageHeight; y++)
        for (int x = 0; x < kImageWidth; x++) {
            // GetPixel gives a COLORREF, whose channel order differs from QRgb, so the colour is
            // taken apart and put together again.
            const COLORREF c = ::GetPixel(hdc, x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

void TestScribeView::SaveImage(const char* name) const
{
    // Beside the test program: the build tree, never the sources.
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    const QImage image = Image();
    image.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
    // Enlarged, so that joining forms and marks can be looked at.
    image.copy(0, 0, 320, 160)
        .scaled(960, 480, Qt::KeepAspectRatio, Qt::FastTransformation)
        .save(QString::fromStdString((folder / (std::string(name) + "_zoom.png")).string()));
}

int TestScribeView::GetNumSegments()
{
    return m_list.IsEmpty() ? 0 : m_list.GetTail().m_nSegNum;
}

void TestScribeView::GetTextOutWidths(HDC hdc, SIZE& sizeTab, SIZE& sizeNbsp, SIZE& sizeLineSep)
{
    const WCHAR tab = 0x0009, nbsp = 0x00A0, lineSep = 0x2028;
    GetTextExtentX(hdc, &tab, 1, &sizeTab);
    GetTextExtentX(hdc, &nbsp, 1, &sizeNbsp);
    GetTextExtentX(hdc, &lineSep, 1, &sizeLineSep);
}

int TestScribeView::TextOutY(HDC hdc, int x, int y, const WCHAR* pch, int n)
{
    m_nSymbolDraws++;
    return TextOutX(hdc, x, y, pch, n);
}

CSegment* TestScribeView::GetNextDrawableSegment(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, int,
                                                 POSITION& posItem)
{
    while (pos != NULL) {
        // Kept because GetNext moves pos on: the caller gets the found item in posItem and the
        // place to continue from in pos. At an item of another segment pos stays on that item.
        const POSITION here = pos;
        CSegment& item = list.GetAt(here);
        if (item.m_nSegNum != nSeg)
            return NULL;
        list.GetNext(pos);
        // Drawable means bit 0x20 without 0x20000000, or 0x40000000 without 0x20000000. Other
        // items, such as paired tags, are passed over.
        if ((item.m_dwFlags & 0x20000020) == 0x20 || (item.m_dwFlags & 0x60000000) == 0x40000000) {
            posItem = here;
            return &item;
        }
    }
    return NULL;
}

int TestScribeView::GetGenericDepthForPos(POSITION pos)
{
    // Paired tags open before the item in its segment.
    const int nSeg = m_list.GetAt(pos).m_nSegNum;
    int depth = 0;
    POSITION walk = pos;
    m_list.GetPrev(walk);
    while (walk != NULL) {
        const CSegment& item = m_list.GetPrev(walk);
        if (item.m_nSegNum != nSeg)
            break;
        // Walking back, an opening tag adds one and a closing tag takes one off: after <b><i> the
        // depth is 2, after a further </i> it is 1. Closing tags without a partner cannot take the
        // result below 0.
        if (IsInlinePairedTag(item.m_dwFlags))
            depth += (item.m_dwFlags & SEG_CLOSING) ? -1 : 1;
    }
    return depth > 0 ? depth : 0;
}

void TestScribeView::DrawSpecialSymbol(CDC* pDC, int x, int y, WORD kind)
{
    m_nSymbolDraws++;
    const int width = kind == RUN_EMPTY_ITEM ? PLACEHOLDER_EMPTY_WIDTH : PLACEHOLDER_TAG_WIDTH;
    // Without a brush only the outline is drawn and the background stays visible. The pen is the
    // one the caller has selected.
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(x + 1, y + 3, x + width - 1, y + m_nCharHeight - 3);
}

std::vector<CSItem*> RunsOf(CSegUniData& ud)
{
    std::vector<CSItem*> runs;
    // A layout without runs gives an empty vector. The pointers refer to the list's own elements
    // and last only as long as the layout.
    POSITION pos = ud.m_pRuns != NULL ? ud.m_pRuns->GetHeadPosition() : NULL;
    while (pos != NULL)
        runs.push_back(&ud.m_pRuns->GetNext(pos));
    return runs;
}
