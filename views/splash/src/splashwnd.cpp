// CSplashWnd: loading the bitmap and its palette, showing, painting and
// closing the splash window.
#include "views/splashwnd.h"

#include <vector>

#include "afx/resdata.h"
#include "afx/resources.h"
#include "views/extframe.h"

// Shows a bitmap in a topmost window in the middle of the screen until a timer runs out or a key
// or mouse button is pressed. Create does the whole start: it loads the bitmap, builds a palette
// from the same resource, makes a hidden owner and then the visible window, and starts the timer
// last. OnPaint draws from the bitmap and palette kept in the object. The timer and the input path
// both end in Close, which destroys the two windows and deletes the object, so an instance must
// come from new.
BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT kSplashTimer = 1;
// The raster capability of a display that shows colours through a palette.
constexpr int kRasterPalette = 0x0100;

DWORD ReadDword(const unsigned char* p)
{
    // The lowest byte comes first: 0x28, 0, 0, 0 gives 40. The top byte is widened before its
    // shift, because a value of 0x80 or more would not fit a signed int.
    return (DWORD)(p[0] | p[1] << 8 | p[2] << 16 | (DWORD)p[3] << 24);
}

// The palette of many colours: a cube of six levels of each primary and
// a ramp of greys.
void FillSpread(std::vector<PALETTEENTRY>& entries)
{
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries.push_back(PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0});
    // The cube has filled 216 entries; the greys 8, 20 and so on up to 248 add 21, which makes
    // 237.
    for (int grey = 8; grey < 256 && entries.size() < 256; grey += 12)
        entries.push_back(PALETTEENTRY{(BYTE)grey, (BYTE)grey, (BYTE)grey, 0});
}

} // namespace

CSplashWnd::CSplashWnd(UINT nIDBitmap, UINT nDisplayMs, BOOL bRestorePalette)
    : m_bRestorePalette(bRestorePalette), m_nIDBitmap(nIDBitmap), m_nDisplayMs(nDisplayMs)
{
}

CSplashWnd::~CSplashWnd() = default;

BOOL CSplashWnd::GetBitmapAndPalette(UINT nIDResource, CBitmap& bitmap, CPalette& palette)
{
    const LPCSTR name = MAKEINTRESOURCEA(nIDResource);
    HINSTANCE hModule = AfxFindResourceHandle(name, RT_BITMAP);
    HRSRC resource = FindResourceA(hModule, name, RT_BITMAP);
    if (resource == NULL || !bitmap.LoadBitmap(nIDResource))
        return FALSE;
    // The loaded bitmap does not give back its colour table, so the table is read from the
    // resource itself, where it follows the header.
    const auto* dib = static_cast<const unsigned char*>(LockResource(LoadResource(hModule, resource)));
    const DWORD size = SizeofResource(hModule, resource);
    std::vector<PALETTEENTRY> entries;
    if (dib != NULL && size >= 40) {
        const DWORD headerSize = ReadDword(dib);
        const WORD bitCount = (WORD)(dib[14] | dib[15] << 8);
        DWORD colours = ReadDword(dib + 32);
        // A count of zero means as many colours as the depth allows: 8 bits give 256, while 24
        // bits give 16777216, which fails the limit below and leads to FillSpread. A shift by 32
        // would be undefined, hence the separate value.
        if (colours == 0)
            colours = bitCount < 32 ? 1u << bitCount : 0xFFFFFFFFu;
        if (colours <= 256 && headerSize + colours * 4 <= size) {
            const unsigned char* table = dib + headerSize;
            // The table stores blue, green, red and an unused byte, so red is taken from byte 2
            // and blue from byte 0.
            for (DWORD i = 0; i < colours; ++i)
                entries.push_back(PALETTEENTRY{table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 0});
        }
    }
    if (entries.empty())
        FillSpread(entries);
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), logPalette->palPalEntry);
    return palette.CreatePalette(logPalette);
}

BOOL CSplashWnd::Create()
{
    if (!GetBitmapAndPalette(m_nIDBitmap, m_bitmap, m_palette))
        return FALSE;
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    const LPCSTR className = AfxRegisterWndClass(CS_CLASSDC);
    // An owner that is never shown keeps the splash window off the task bar.
    if (!m_wndInvisible.CreateEx(WS_EX_TOPMOST, className, "", WS_POPUP, 0, 0, bm.bmWidth, bm.bmHeight, NULL, NULL))
        return FALSE;
    const BOOL bCreated = CreateEx(WS_EX_TOPMOST, className, "", WS_POPUP | WS_BORDER, 0, 0, bm.bmWidth,
                                   bm.bmHeight, m_wndInvisible.m_hWnd, NULL);
    if (!bCreated)
        return FALSE;
    // Centred on the screen, not over the owner (which is never shown).
    CRect window;
    GetWindowRect(&window);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - window.Width()) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - window.Height()) / 2;
    MoveWindow(x, y, window.Width(), window.Height());
    ShowWindow(SW_SHOW);
    UpdateWindow();
    // Started after UpdateWindow has painted, so loading does not use up the display time.
    m_nTimer = static_cast<UINT>(SetTimer(kSplashTimer, m_nDisplayMs, NULL));
    return bCreated;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* pOld = memory.SelectObject(&m_bitmap);
    CPalette* pOldPalette = NULL;
    if ((dc.GetDeviceCaps(RASTERCAPS) & kRasterPalette) && m_palette.m_hObject != NULL) {
        pOldPalette = dc.SelectPalette(&m_palette, FALSE);
        dc.RealizePalette();
    }
    CRect client;
    GetClientRect(&client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap outlives this paint, so it must leave the memory DC before that DC is destroyed.
    memory.SelectObject(pOld);
    if (pOldPalette != NULL)
        dc.SelectPalette(pOldPalette, TRUE);
}

void CSplashWnd::OnTimer(UINT nIDEvent)
{
    if (nIDEvent == m_nTimer && m_nTimer != 0) {
        Close();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

BOOL CSplashWnd::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The object is gone once Close returns, so no member may be used after it; TRUE keeps the
        // key or click from going further.
        Close();
        return TRUE;
    default:
        return CWnd::PreTranslateMessage(pMsg);
    }
}

void CSplashWnd::Close()
{
    if (m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    ShowWindow(SW_HIDE);
    m_wndInvisible.ShowWindow(SW_HIDE);
    // The owned window goes first, since destroying its owner would destroy it too.
    DestroyWindow();
    m_wndInvisible.DestroyWindow();
    if (m_bRestorePalette)
        if (CExtPaletteOwner* pFrame = ExtFrameOf(AfxGetMainWnd()))
            pFrame->SetAppPalette();
    delete this;
}
