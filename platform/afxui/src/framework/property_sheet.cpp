// CPropertySheet: a modal dialog of its own making holding the pages, a tab
// bar (or, for a wizard, nothing: one page stacked over the others) and
// the sheet's buttons.
#include "dialog_state.h"
#include "dialog_template.h"
#include "property_tabs.h"
#include "gdi_objects.h"
#include "window_record.h"

#include "afx/resdata.h"
#include "afx/resources.h"
#include "afxui/afxmsg.h"
#include "afxui/modalfocus.h"
#include "afxui/propsheet.h"
#include "afxui/qt.h"

#include <QFrame>
#include <QPointer>

#include <algorithm>
#include <cstring>

// Runs a set of pages in one modal dialog, as tabs or as a wizard. DoModal builds an empty dialog
// template, and OnInitDialog then has LayOut size the page area and make the buttons before the
// first page is activated. Page windows are made on first use by SetActivePage, the one way to
// change pages: it lets the old page refuse to go and the new one refuse to come. Buttons and keys
// end in CommitPages, OnCancel or the wizard handlers, which ask the pages before EndDialog stops
// the loop. The sheet does not own its pages, so each side clears its link to the other when it
// goes.
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(ID_WIZBACK, OnWizardBack)
    ON_COMMAND(ID_WIZNEXT, OnWizardNext)
    ON_COMMAND(ID_WIZFINISH, OnWizardFinish)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

constexpr int kIdHelp = 9;

// The sheet's buttons in dialog units, and their texts.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

struct PageTemplate {
    HINSTANCE module = nullptr;
    const BYTE* data = nullptr;
    size_t size = 0;
    afxui::DialogTemplate parsed;
};

// Finds and parses the template of a page, by name or by number. page.data points into the loaded
// resource and is not a copy. On failure the caller may still read page.parsed: if the resource
// was not found it is in its default state, so its caption adds nothing.
bool FindPageTemplate(LPCSTR name, PageTemplate& page)
{
    if (name == nullptr)
        return false;
    page.module = AfxFindResourceHandle(name, RT_DIALOG);
    HRSRC resource = ::FindResourceA(page.module, name, RT_DIALOG);
    if (resource == nullptr)
        return false;
    page.size = SizeofResource(page.module, resource);
    page.data = static_cast<const BYTE*>(LockResource(LoadResource(page.module, resource)));
    return page.data != nullptr && afxui::ParseDialogTemplate(page.data, page.size, page.parsed);
}

// The base units a template's font gives its dialog units.
QSize TemplateBaseUnits(const afxui::DialogTemplate& t)
{
    if (!t.hasFont)
        return afxui::BaseUnitsOf(afxui::DefaultGuiFont());
    LOGFONTA log{};
    // Points become pixels at 96 to the inch, and the minus sign asks for character height instead
    // of cell height. A size of 8 gives MulDiv(8, 96, 72) = 11, so lfHeight is -11.
    log.lfHeight = -MulDiv(t.pointSize, 96, 72);
    log.lfWeight = t.weight != 0 ? t.weight : FW_NORMAL;
    log.lfItalic = t.italic;
    log.lfCharSet = t.charset;
    // The copy stops one short of the array and log started zeroed, so a face name that is too
    // long is cut but still ends in a zero.
    std::strncpy(log.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&log);
    const QSize units = afxui::BaseUnitsOf(font);
    DeleteObject(font);
    return units;
}

QString CaptionOf(const CString& given, const afxui::DialogTemplate& t)
{
    return QString::fromUtf8(given.IsEmpty() ? t.caption.c_str() : (LPCSTR)given);
}

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height. With base units of 6 by 13, a template of 200 by 80 units becomes 300 by 130 pixels.
QSize TemplatePixels(const afxui::DialogTemplate& t)
{
    const QSize units = TemplateBaseUnits(t);
    return QSize(MulDiv(t.cx, units.width(), 4), MulDiv(t.cy, units.height(), 8));
}

// The page's template made a child's: whatever frame it was drawn with,
// a page sits inside the sheet.
std::vector<BYTE> ChildTemplate(const PageTemplate& page)
{
    std::vector<BYTE> bytes(page.data, page.data + page.size);
    // The extended template starts with a version, a signature and a help id, 8 bytes in all,
    // followed by the extended style and then the style. The plain one starts with the style,
    // followed by the extended style.
    const size_t styleAt = page.parsed.extended ? 12 : 0;
    const size_t exStyleAt = page.parsed.extended ? 8 : 4;
    DWORD style = page.parsed.style;
    // WS_VISIBLE goes too, so a new page stays hidden until ShowPage shows it, after its
    // OnSetActive has agreed.
    style &= ~(DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE | DS_CENTER |
                      WS_DISABLED);
    style |= WS_CHILD | DS_CONTROL;
    const DWORD exStyle = page.parsed.exStyle | WS_EX_CONTROLPARENT;
    // Both styles are written byte by byte, lowest byte first, as the template stores them. This
    // needs no aligned DWORD inside the byte vector.
    for (int i = 0; i < 4; i++) {
        bytes[styleAt + (size_t)i] = (BYTE)(style >> (8 * i));
        bytes[exStyleAt + (size_t)i] = (BYTE)(exStyle >> (8 * i));
    }
    return bytes;
}

// The sheet's own template: a captioned modal frame with no items, in the
// first page's font.
std::vector<WORD> SheetTemplate(const afxui::DialogTemplate& firstPage)
{
    const DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    std::vector<WORD> words;
    words.push_back(LOWORD(style));
    words.push_back(HIWORD(style));
    words.push_back(LOWORD(WS_EX_CONTROLPARENT));
    words.push_back(HIWORD(WS_EX_CONTROLPARENT));
    words.push_back(0); // no items: the sheet makes its own
    // Position and size are placeholders; LayOut sizes the window once the pages have been
    // measured.
    words.insert(words.end(), {0, 0, 100, 100});
    words.push_back(0); // no menu
    words.push_back(0); // the dialog class
    words.push_back(0); // the caption is set once the window is there
    words.push_back(firstPage.hasFont ? firstPage.pointSize : 8);
    const std::string face = firstPage.hasFont ? firstPage.face : std::string("Noto Sans");
    // Each byte of the name is widened to one 16-bit character. Going through unsigned char keeps
    // bytes above 0x7F from being sign-extended.
    for (unsigned char c : face)
        words.push_back(c);
    words.push_back(0);
    return words;
}

} // namespace

// What the sheet shows besides its pages.
struct CPropertySheet::Layout {
    // The widgets are children of the sheet's own widget and are deleted with it. QPointer turns
    // null then, so the tests of tabs also hold after the window is gone; in a wizard tabs stays
    // null throughout.
    QPointer<afxui::SheetTabs> tabs;
    QPointer<QFrame> frame;
    RECT pageRect{};
    DWORD wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    // Set by SetFinishText: Back and Next are hidden and Finish is the way forward. It lasts until
    // DoModal replaces the layout at its end.
    bool finishOnly = false;
};

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_nStartPage(iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption != NULL ? pszCaption : ""), m_pParentWnd(pParentWnd), m_nStartPage(iSelectPage)
{
}

// The pages may outlive the sheet. Their link is cleared so that a page's destructor or
// SetModified does not call a sheet that is gone.
CPropertySheet::~CPropertySheet()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    for (CPropertyPage* page : m_pages)
        page->m_pSheet = NULL;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // A page already in the sheet is not added twice; page lookup by pointer relies on each
    // pointer being there once.
    if (pPage == NULL || GetPageIndex(pPage) >= 0)
        return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    UpdateTabTexts();
}

void CPropertySheet::UpdateTabTexts()
{
    // Before LayOut has run, and in a wizard, there is no tab bar to update. LayOut collects the
    // captions itself, so pages added earlier are not lost.
    if (!m_pLayout || !m_pLayout->tabs)
        return;
    std::vector<QString> captions;
    for (CPropertyPage* page : m_pages) {
        PageTemplate t;
        FindPageTemplate(page->m_lpszTemplateName, t);
        captions.push_back(CaptionOf(page->m_strCaption, t.parsed));
    }
    m_pLayout->tabs->SetTexts(std::move(captions));
    m_pLayout->tabs->SetCurrent(m_nCurPage);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    const int index = GetPageIndex(pPage);
    if (index >= 0)
        RemovePage(index);
}

// Takes the page out of the list, destroys its window and, if it was the one shown, activates a
// neighbour. OnKillActive is not called on the removed page, so what was typed there is not taken
// back.
void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[(size_t)nPage];
    // The index must keep naming the same page after the erase: removing page 0 while page 2 is
    // shown makes it 1. Removing the shown page sets -1, so SetActivePage below finds no previous
    // page to ask.
    if (nPage == m_nCurPage)
        m_nCurPage = -1;
    else if (nPage < m_nCurPage)
        m_nCurPage--;
    m_pages.erase(m_pages.begin() + nPage);
    UpdateTabTexts();
    if (page->m_hWnd != NULL)
        page->DestroyWindow();
    page->m_pSheet = NULL;
    // The page that moved into the gap is shown, or the new last one. With three pages, removing
    // the shown page 2 activates min(2, 1) = 1.
    if (m_hWnd != NULL && m_nCurPage < 0 && !m_pages.empty())
        SetActivePage(std::min(nPage, GetPageCount() - 1));
}

int CPropertySheet::GetPageCount() const
{
    return (int)m_pages.size();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[(size_t)nPage] : NULL;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Before the sheet runs, the page it will start on.
    return GetPage(m_nCurPage >= 0 ? m_nCurPage : (int)m_nStartPage);
}

// Before the first page is shown this is the start page as it was given, which need not be a valid
// index; GetActivePage passes it through GetPage, which returns NULL for a bad one.
int CPropertySheet::GetActiveIndex() const
{
    return m_nCurPage >= 0 ? m_nCurPage : (int)m_nStartPage;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : (int)(it - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

// Changes the page in a fixed order: the old page's OnKillActive, the window of the new page, its
// OnSetActive, then ShowPage. m_nCurPage changes only in ShowPage, so a refusal on the way leaves
// the old page current and visible. An index out of range returns FALSE, which the wizard handlers
// rely on.
BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Without a window the call only chooses the page that DoModal will start on.
    if (m_hWnd == NULL) {
        m_nStartPage = (UINT)nPage;
        return TRUE;
    }
    if (nPage == m_nCurPage)
        return TRUE;
    CPropertyPage* previous = GetPage(m_nCurPage);
    if (previous != NULL && !previous->OnKillActive())
        return FALSE;
    if (!MakePage(nPage))
        return FALSE;
    if (!m_pages[(size_t)nPage]->OnSetActive()) {
        // The old page was already told it was leaving, so it is made active again.
        if (previous != NULL)
            previous->OnSetActive();
        return FALSE;
    }
    ShowPage(nPage);
    return TRUE;
}

BOOL CPropertySheet::MakePage(int nPage)
{
    CPropertyPage* page = m_pages[(size_t)nPage];
    if (page->m_hWnd != NULL)
        return TRUE;
    PageTemplate t;
    if (!FindPageTemplate(page->m_lpszTemplateName, t))
        return FALSE;
    const std::vector<BYTE> child = ChildTemplate(t);
    // Creation fills the controls, so the first OnSetActive must not do it again. The flag is set
    // for each new window because a second DoModal makes the page windows anew.
    page->m_bFirstSetActive = TRUE;
    if (!page->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(child.data()), this))
        return FALSE;
    const RECT& r = m_pLayout->pageRect;
    // Each page gets the same rectangle, sized by LayOut for the largest one, whatever its own
    // template says.
    page->SetWindowPos(NULL, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* previous = GetPage(m_nCurPage);
    CPropertyPage* page = m_pages[(size_t)nPage];
    m_nCurPage = nPage;
    // The new page is shown before the old one is hidden, so the page area is not empty in
    // between.
    page->ShowWindow(SW_SHOW);
    if (previous != NULL && previous != page && previous->m_hWnd != NULL)
        previous->ShowWindow(SW_HIDE);
    if (m_pLayout->tabs)
        m_pLayout->tabs->SetCurrent(nPage);
    if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, NULL, FALSE))
        ::SetFocus(first);
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT)
{
    m_strCaption = lpszText != NULL ? lpszText : "";
    if (m_hWnd != NULL)
        SetWindowText(m_strCaption);
}

void CPropertySheet::SetWizardMode()
{
    m_psh.dwFlags |= PSH_WIZARD;
}

// Stores the flags and, in a running wizard, applies them to the three buttons. Calls made before
// the window exists take effect when OnInitDialog passes the stored flags in again. With
// PSWIZB_BACK | PSWIZB_FINISH and no PSH_WIZARDHASFINISH, Next is hidden and Finish appears in its
// place; PSWIZB_DISABLEDFINISH shows Finish greyed.
void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    if (!m_pLayout)
        m_pLayout = std::make_unique<Layout>();
    m_pLayout->wizardButtons = dwFlags;
    if (m_hWnd == NULL || !IsWizard())
        return;
    // With PSH_WIZARDHASFINISH Next and Finish have places of their own and both stay visible.
    // After SetFinishText that no longer counts, and Next is hidden all the same.
    const bool hasFinish = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0 && !m_pLayout->finishOnly;
    const bool finish = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0 || m_pLayout->finishOnly;
    if (CWnd* back = GetDlgItem(ID_WIZBACK)) {
        back->EnableWindow((dwFlags & PSWIZB_BACK) != 0);
        back->ShowWindow(m_pLayout->finishOnly ? SW_HIDE : SW_SHOW);
    }
    if (CWnd* next = GetDlgItem(ID_WIZNEXT)) {
        next->EnableWindow((dwFlags & PSWIZB_NEXT) != 0);
        next->ShowWindow(finish && !hasFinish ? SW_HIDE : SW_SHOW);
    }
    if (CWnd* done = GetDlgItem(ID_WIZFINISH)) {
        done->EnableWindow((dwFlags & PSWIZB_FINISH) != 0 || m_pLayout->finishOnly);
        done->ShowWindow(finish || hasFinish ? SW_SHOW : SW_HIDE);
    }
}

void CPropertySheet::SetFinishText(LPCSTR lpszText)
{
    if (!m_pLayout)
        m_pLayout = std::make_unique<Layout>();
    m_pLayout->finishOnly = true;
    if (m_hWnd == NULL)
        return;
    SetDlgItemText(ID_WIZFINISH, lpszText);
    SetWizardButtons(m_pLayout->wizardButtons);
}

void CPropertySheet::PressButton(int nButton)
{
    // nButton is an index into this table, in the order of the PSBTN_ constants, so 1 presses Next
    // and 5 Cancel. The order must not change.
    static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, kIdHelp};
    if (m_hWnd != NULL && nButton >= 0 && nButton < (int)(sizeof ids / sizeof ids[0]))
        PostMessage(WM_COMMAND, ids[nButton], 0);
}

// Only ends the loop and closes the dialog; DoModal destroys the window afterwards, so a handler
// that calls this still has its window when it goes on.
void CPropertySheet::EndDialog(int nEndID)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    ::EndDialog(m_hWnd, nEndID);
}

void CPropertySheet::PageModified(CPropertyPage*, BOOL)
{
    UpdateApplyButton();
}

void CPropertySheet::UpdateApplyButton()
{
    if (m_hWnd == NULL)
        return;
    // One modified page is enough to enable Apply, shown or not. A sheet without the button is
    // left alone.
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(any);
}

void CPropertySheet::CancelToClose()
{
    if (m_hWnd == NULL)
        return;
    SetDlgItemText(IDOK, "Close");
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}

// Runs the sheet and returns what EndDialog was given, or -1 if there are no pages, the first
// page's template cannot be read or the window never came up. The page objects stay in the list,
// so the sheet can run again.
int CPropertySheet::DoModal()
{
    if (m_pages.empty())
        return -1;
    PageTemplate first;
    if (!FindPageTemplate(m_pages.front()->m_lpszTemplateName, first))
        return -1;
    const std::vector<WORD> sheet = SheetTemplate(first.parsed);

    // The owner is disabled while the sheet runs; what had the focus gets
    // it back after.
    const HWND hOwner = AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop));
    const CModalFocusReturn focusReturn(AfxWidgetFromHandle(hOwner));
    BOOL bEnableOwner = FALSE;
    if (hOwner != NULL && ::IsWindowEnabled(hOwner)) {
        ::EnableWindow(hOwner, FALSE);
        bEnableOwner = TRUE;
    }
    m_nModalResult = -1;
    // Set before the window is made, because OnInitDialog runs during creation and may already
    // call EndDialog, which looks at this flag.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATEA>(sheet.data()),
                                             hOwner, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd != NULL && m_hWnd == hWnd && (m_nFlags & WF_CONTINUEMODAL))
        RunModalLoop(MLF_SHOWONIDLE);
    else
        m_nFlags &= ~WF_CONTINUEMODAL;

    // The owner is enabled before the sheet is destroyed, so that it can become the active window
    // again.
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hWndTop != NULL)
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = NULL;
    // A second run starts on the page this one ended on.
    if (m_nCurPage >= 0)
        m_nStartPage = (UINT)m_nCurPage;
    m_nCurPage = -1;
    const DWORD wizardButtons = m_pLayout ? m_pLayout->wizardButtons : (DWORD)(PSWIZB_BACK | PSWIZB_NEXT);
    // A fresh layout drops the old page area and finishOnly; the button flags alone are carried
    // over to the next run.
    m_pLayout = std::make_unique<Layout>();
    m_pLayout->wizardButtons = wizardButtons;
    return m_nModalResult;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    SetWindowText(m_strCaption);
    LayOut();
    // A start page beyond the end falls back to page 0, as does one that refuses to become active.
    // If page 0 will not open either, the sheet ends with -1.
    const int start = m_nStartPage < (UINT)GetPageCount() ? (int)m_nStartPage : 0;
    if (!SetActivePage(start) && !SetActivePage(0)) {
        EndDialog(-1);
        return FALSE;
    }
    if (IsWizard())
        SetWizardButtons(m_pLayout->wizardButtons);
    // The page's first control has the focus.
    return FALSE;
}

// Measures the pages, places the tab bar or the wizard's line, makes the buttons and then sizes
// the window around them. It must run before the first SetActivePage, because MakePage reads
// pageRect.
void CPropertySheet::LayOut()
{
    if (!m_pLayout)
        m_pLayout = std::make_unique<Layout>();
    Layout& layout = *m_pLayout;
    QWidget* sheet = afxui::WidgetOf(m_hWnd);

    // The page area is as large as the largest page.
    QSize pageSize(0, 0);
    std::vector<QString> captions;
    for (CPropertyPage* page : m_pages) {
        PageTemplate t;
        if (FindPageTemplate(page->m_lpszTemplateName, t))
            pageSize = pageSize.expandedTo(TemplatePixels(t.parsed));
        captions.push_back(CaptionOf(page->m_strCaption, t.parsed));
    }
    // MapDialogRect scales left and right by the horizontal unit, top and bottom by the vertical
    // one. The rectangle is just a carrier here: two margins, then the button's width and height.
    RECT units{kMargin, kMargin, kButtonWidth, kButtonHeight};
    ::MapDialogRect(m_hWnd, &units);
    RECT gapUnits{kButtonGap, 0, 0, 0};
    ::MapDialogRect(m_hWnd, &gapUnits);
    const int marginX = units.left, marginY = units.top;
    const int buttonW = units.right, buttonH = units.bottom, gap = gapUnits.left;

    int top = marginY;
    if (IsWizard()) {
        layout.pageRect = RECT{marginX, top, marginX + pageSize.width(), top + pageSize.height()};
        top = layout.pageRect.bottom + marginY / 2;
        layout.frame = new QFrame(sheet);
        layout.frame->setFrameShape(QFrame::HLine);
        layout.frame->setFrameShadow(QFrame::Sunken);
        layout.frame->setGeometry(marginX, top, pageSize.width(), 2);
        layout.frame->show();
        top += marginY / 2 + 2;
    } else {
        layout.tabs = new afxui::SheetTabs(sheet);
        layout.tabs->setFont(sheet->font());
        layout.tabs->SetTexts(captions);
        const int tabHeight = layout.tabs->LayOutRows(pageSize.width() + 4);
        layout.tabs->setGeometry(marginX, top, pageSize.width() + 4, tabHeight);
        layout.frame = new QFrame(sheet);
        layout.frame->setFrameShape(QFrame::StyledPanel);
        layout.frame->setFrameShadow(QFrame::Raised);
        // The frame starts one pixel inside the tab row, and the bar is raised over it. With top
        // 10, tabs 24 high and a page of 200, the frame covers 33 to 238 and the page 35 to 235,
        // and the 3 added below reaches the frame's end.
        layout.frame->setGeometry(marginX, top + tabHeight - 1, pageSize.width() + 4, pageSize.height() + 5);
        layout.frame->show();
        layout.tabs->raise();
        layout.tabs->show();
        layout.pageRect = RECT{marginX + 2, top + tabHeight + 1, marginX + 2 + pageSize.width(),
                               top + tabHeight + 1 + pageSize.height()};
        top = layout.pageRect.bottom + 3 + marginY;
        layout.tabs->onClicked = [this](int index) { SetActivePage(index); };
    }

    // The buttons, right-aligned under the pages.
    struct Button {
        UINT id;
        const char* text;
        bool shown;
    };
    std::vector<Button> buttons;
    const bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
    if (IsWizard()) {
        buttons = {{ID_WIZBACK, "< &Back", true}, {ID_WIZNEXT, "&Next >", true}, {IDCANCEL, "Cancel", true}};
        // Finish goes in at index 2, between Next and Cancel.
        if (m_psh.dwFlags & PSH_WIZARDHASFINISH)
            buttons.insert(buttons.begin() + 2, {ID_WIZFINISH, "Finish", true});
    } else {
        buttons = {{IDOK, "OK", true}, {IDCANCEL, "Cancel", true}};
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
            buttons.push_back({ID_APPLY_NOW, "&Apply", true});
    }
    if (help)
        buttons.push_back({(UINT)kIdHelp, "Help", true});
    // Wide enough for the page area and for the buttons, whichever needs more. The 2 added with
    // tabs is the frame's part to the right of the page.
    const int clientWidth = std::max(layout.pageRect.right + marginX + (IsWizard() ? 0 : 2),
                                     marginX + (int)buttons.size() * (buttonW + gap));
    // The row ends at the right margin. Three buttons 75 wide with gaps of 6, in a client area of
    // 400 with a margin of 10, start at 400 - 10 - 225 - 12 = 153.
    int x = clientWidth - marginX - (int)buttons.size() * buttonW - ((int)buttons.size() - 1) * gap;
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    auto makeButton = [&](UINT id, const char* text, int left, DWORD extra) {
        HWND h = ::CreateWindowExA(0, WC_BUTTON, text, WS_CHILD | WS_TABSTOP | extra, left, top, buttonW, buttonH,
                                   m_hWnd, reinterpret_cast<HMENU>((UINT_PTR)id), AfxGetResourceHandle(), NULL);
        ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return h;
    };
    for (const Button& b : buttons) {
        const DWORD style = (b.id == IDOK || b.id == ID_WIZNEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_VISIBLE;
        HWND h = makeButton(b.id, b.text, x, style);
        if (b.id == ID_APPLY_NOW)
            ::EnableWindow(h, FALSE);
        if (b.id == ID_WIZNEXT && !(m_psh.dwFlags & PSH_WIZARDHASFINISH))
            makeButton(ID_WIZFINISH, "Finish", x, BS_PUSHBUTTON); // shares Next's place, hidden until asked for
        x += buttonW + gap;
    }
    const int clientHeight = top + buttonH + marginY;

    // The frame around that client area, centred on the owner.
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    // The difference between window and client size is the frame and caption. A window of 420 by
    // 330 with a client area of 400 by 300 adds 20 and 30 to the wanted size.
    const int extraW = (window.right - window.left) - (client.right - client.left);
    const int extraH = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(NULL, 0, 0, clientWidth + extraW, clientHeight + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

// Takes back the shown page's data, then calls OnApply on the pages in order. Returns FALSE at the
// first refusal, which keeps the sheet open; pages before that one have been applied by then.
BOOL CPropertySheet::CommitPages()
{
    CPropertyPage* active = GetPage(m_nCurPage);
    if (active != NULL && !active->OnKillActive())
        return FALSE;
    for (int i = 0; i < GetPageCount(); i++) {
        CPropertyPage* page = m_pages[(size_t)i];
        // A page without a window was not opened in this run, so it has no input to apply.
        if (page->m_hWnd != NULL && !page->OnApply()) {
            SetActivePage(i);
            return FALSE;
        }
    }
    // The shown page stays in use (Apply): it is active again.
    if (active != NULL)
        active->OnSetActive();
    // The pages clear their modified flags without notice to the sheet, so the button is brought
    // up to date here.
    UpdateApplyButton();
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (IsWizard()) {
        // Enter in a wizard goes forward.
        CWnd* next = GetDlgItem(ID_WIZNEXT);
        if (next != NULL && next->IsWindowVisible() && next->IsWindowEnabled())
            OnWizardNext();
        else if (CWnd* finish = GetDlgItem(ID_WIZFINISH); finish != NULL && finish->IsWindowEnabled())
            OnWizardFinish();
        return;
    }
    // EndDialog is reached only if no page refused; otherwise the sheet stays open.
    if (CommitPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    CommitPages();
}

void CPropertySheet::OnCancel()
{
    // Only the shown page can refuse the cancel, but each page that has a window is reset.
    CPropertyPage* active = GetPage(m_nCurPage);
    if (active != NULL && !active->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != NULL)
            page->OnReset();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnClose()
{
    OnCancel();
}

// Finds a page by its template number. Pointers made by MAKEINTRESOURCEA are compared, not text,
// so it serves pages that were given a numeric template.
int CPropertySheet::PageIndexOfTemplate(LRESULT templateId) const
{
    for (int i = 0; i < GetPageCount(); i++) {
        if (m_pages[(size_t)i]->m_lpszTemplateName == MAKEINTRESOURCEA((UINT)templateId))
            return i;
    }
    return -1;
}

void CPropertySheet::OnWizardBack()
{
    CPropertyPage* page = GetPage(m_nCurPage);
    if (page == NULL)
        return;
    const LRESULT to = page->OnWizardBack();
    if (to == -1)
        return;
    // The page answers 0 for the neighbour, -1 to stay, or the template number of the page to go
    // to. An unknown number gives index -1 and Back on the first page does too; SetActivePage
    // turns both down and the page stays.
    SetActivePage(to == 0 ? m_nCurPage - 1 : PageIndexOfTemplate(to));
}

void CPropertySheet::OnWizardNext()
{
    CPropertyPage* page = GetPage(m_nCurPage);
    if (page == NULL)
        return;
    const LRESULT to = page->OnWizardNext();
    if (to == -1)
        return;
    SetActivePage(to == 0 ? m_nCurPage + 1 : PageIndexOfTemplate(to));
}

void CPropertySheet::OnWizardFinish()
{
    CPropertyPage* page = GetPage(m_nCurPage);
    // What was typed on the last page is taken before the wizard ends.
    if (page != NULL && (!page->OnKillActive() || !page->OnWizardFinish()))
        return;
    EndDialog(ID_WIZFINISH);
}

namespace {

// The child of parent that holds hWnd (a control, for a focus inside it).
HWND ChildHolding(HWND parent, HWND hWnd)
{
    while (hWnd != NULL && ::GetParent(hWnd) != parent)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

} // namespace

// Handles the keys that cross page borders, and returns TRUE when the message is used up. Ctrl+Tab
// and Ctrl+Page Down go to the next tab, Ctrl+Shift+Tab and Ctrl+Page Up to the previous one; a
// plain Tab is taken only where it leaves the page or the sheet's buttons.
BOOL CPropertySheet::PreTranslateSheetKey(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || m_hWnd == NULL)
        return FALSE;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const int count = GetPageCount();
    if (!IsWizard() && ctrl && count > 0 &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_NEXT || pMsg->wParam == VK_PRIOR)) {
        const bool back = pMsg->wParam == VK_PRIOR || (pMsg->wParam == VK_TAB && shift);
        // Adding count - 1 steps back without going negative: from page 0 of 4, (0 + 3) % 4 is 3,
        // the last page.
        SetActivePage((m_nCurPage + (back ? count - 1 : 1)) % count);
        return TRUE;
    }
    CPropertyPage* page = GetPage(m_nCurPage);
    if (pMsg->wParam != VK_TAB || ctrl || page == NULL || page->m_hWnd == NULL)
        return FALSE;
    // Tab runs through the page's controls, then the sheet's buttons.
    const HWND focus = ::GetFocus();
    const HWND pageFirst = ::GetNextDlgTabItem(page->m_hWnd, NULL, FALSE);
    const HWND pageLast = ::GetNextDlgTabItem(page->m_hWnd, NULL, TRUE);
    const HWND sheetFirst = ::GetNextDlgTabItem(m_hWnd, NULL, FALSE);
    const HWND sheetLast = ::GetNextDlgTabItem(m_hWnd, NULL, TRUE);
    HWND to = NULL;
    // The page is asked first, since a control inside it is inside the sheet as well. Tab on the
    // page's last control goes to the sheet's first, Shift+Tab on its first to the sheet's last.
    // Elsewhere in the page to stays NULL, and the usual dialog handling moves the focus.
    if (HWND inPage = ChildHolding(page->m_hWnd, focus); inPage != NULL)
        to = inPage == (shift ? pageFirst : pageLast) ? (shift ? sheetLast : sheetFirst) : NULL;
    else if (HWND inSheet = ChildHolding(m_hWnd, focus); inSheet != NULL)
        to = inSheet == (shift ? sheetFirst : sheetLast) ? (shift ? pageLast : pageFirst) : NULL;
    if (to == NULL)
        return FALSE;
    ::SetFocus(to);
    // An edit control entered by Tab has its whole text selected, as in any dialog.
    if (::SendMessageA(to, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageA(to, EM_SETSEL, 0, -1);
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // The sheet's own keys come first, before the general handling can use Tab as an ordinary
    // step.
    if (PreTranslateSheetKey(pMsg))
        return TRUE;
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return PreTranslateInput(pMsg);
}
