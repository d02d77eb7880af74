// The language block and its parts: creating them from their templates,
// filling them from the language data, stacking them for a width, and the
// block's own commands.
#include "tblayoutctrl.h"

#include <algorithm>
#include <optional>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbtext.h"
#include "afxui/afxgdi.h"
#include "afxui/afxwin.h"
#include "afxui/commctrls.h"
#include "afxui/wingdi.h"
#include "language_block_ids.h"
#include "tbapp.h"
#include "tbconceptinfodlg.h"
#include "tbeditlayoutdlg.h"
#include "tblayoutlanguage.h"
#include "tbsettings.h"
#include "tbusers.h"
#include "tbview.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbstylefont.h"
#include "termbase/tbwritelock.h"

namespace {

// Stacks a language's header, fields, synonyms and related items in one child window and moves
// data between them and the language object. Create builds the windows, SetData attaches the
// language and the view, and RefreshContent fills the parts; StoreEdits carries typed text back to
// the language. When the typed term changes height, the header resizes itself and asks the block
// to restack, and the block asks the view to lay out again. The buttons forward to the block's
// commands, which turn to the view for whatever concerns the concept as a whole or other blocks.
constexpr int kMargin = 10;
// Given to the term control as its language while the block has no language attached.
constexpr long kNoLanguage = 2057;
constexpr COLORREF kNameColor = RGB(0, 0, 128);
constexpr COLORREF kLabelColor = RGB(128, 0, 128);

// Saves the language under the concept and term index given as one unit of
// work, as the concept's own save does: a save that fails is undone whole, in
// the file and in what the language takes as stored (the typing stays), and
// the user was told why.
BOOL SaveAsOneUnit(CLayoutLanguage& language, long conceptID, long langIndex)
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == nullptr)
        return FALSE;
    // Nothing to write takes no unit, which would wait for the writer lock.
    std::optional<CTermBaseWriteLock> unit;
    if (language.HasUnsavedChanges()) {
        try {
            unit.emplace(db);
        } catch (CDaoException* e) {
            ReportDaoError(e);
            return FALSE;
        }
    }
    // Taken before the two identifiers are overwritten and before Save touches the language.
    const CLayoutLanguage::CSavePoint savePoint(language);
    language.m_nConceptID = conceptID;
    language.m_nLangIndex = langIndex;
    if (language.Save(db)) {
        try {
            // No unit was opened when there was nothing to write. If Commit throws, control drops
            // out of the handler to the same undo that a failed Save reaches.
            if (unit)
                unit->Commit();
            return TRUE;
        } catch (CDaoException* e) {
            ReportDaoError(e);
        }
    }
    // Ending the unit without a commit undoes the file's side; the save point then restores the
    // language in memory.
    unit.reset();
    savePoint.RollBack(language);
    return FALSE;
}

BOOL ShowSetting(const char* entry, BOOL CTermBaseApp::*member)
{
    // The running program's own flag wins. The stored setting is read only when the application
    // object is not a CTermBaseApp.
    if (auto* pApp = dynamic_cast<CTermBaseApp*>(AfxGetApp()))
        return pApp->*member;
    return GetTermBaseSetting(entry, 1) != 0;
}

// Takes a placeholder's place in a part's template: the control gets its
// rectangle and identifier.
CRect TakePlace(CWnd* pPart, UINT nID)
{
    CRect rect;
    if (CWnd* pPlaceholder = pPart->GetDlgItem(nID)) {
        // The rectangle has to be read before the placeholder is destroyed, and converted from
        // screen to client coordinates because the new control becomes a child of the part.
        // Destroying the placeholder also frees its identifier, so that GetDlgItem finds the
        // control that replaces it.
        pPlaceholder->GetWindowRect(&rect);
        pPart->ScreenToClient(&rect);
        pPlaceholder->DestroyWindow();
    }
    return rect;
}

// The main window's keys (Ctrl+F, F3 ...) come before the block's own
// dialog handling, which would take every key typed in it.
BOOL TranslateFrameKeys(CWnd* pPart, MSG* pMsg)
{
    // Only keyboard messages can match an accelerator, so others skip the search for the frame.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    CFrameWnd* pFrame = pPart->GetTopLevelFrame();
    return pFrame != NULL && pFrame->m_hAccelTable != NULL &&
           ::TranslateAcceleratorA(pFrame->m_hWnd, pFrame->m_hAccelTable, pMsg);
}

// The program's icon on one of the part's buttons.
void ShowButtonIcon(CWnd* pPart, UINT nButton, UINT nIcon)
{
    const LPCSTR name = MAKEINTRESOURCEA(nIcon);
    const HICON icon = ::LoadIcon(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
    pPart->SendDlgItemMessage(nButton, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

std::unique_ptr<CStyleFont> LabelStyle(BOOL bold, LONG height, COLORREF color)
{
    auto style = std::make_unique<CStyleFont>();
    style->SetFaceName("Arial");
    style->SetCharSet(0);
    style->SetBold(bold);
    style->SetHeight(height);
    style->SetColor(color);
    return style;
}

BOOL FillWindowColour(CWnd* pWnd, CDC* pDC)
{
    CRect client;
    pWnd->GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    return TRUE;
}

CUString Wide(const CString& ansi) { return CUString(static_cast<LPCSTR>(ansi)); }

} // namespace

// ------------------------------------------------------------- term edit

BEGIN_MESSAGE_MAP(CTermEditCtrl, CUEditCtrl)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CTermEditCtrl::ReportHeight(int before)
{
    const CUniscribeText* pText = GetRenderer();
    // The callers measure the height before the base class handles the key, so the header hears
    // only of real changes. At least one line's height is reported, which keeps an emptied term
    // from collapsing.
    if (m_pHeader != nullptr && pText != nullptr && pText->GetHeight() != before)
        m_pHeader->OnEditHeightChanged(std::max(pText->GetHeight(), pText->GetLineHeight()));
}

void CTermEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const CUniscribeText* pText = GetRenderer();
    const int before = pText != nullptr ? pText->GetHeight() : 0;
    CUEditCtrl::OnChar(nChar, nRepCnt, nFlags);
    ReportHeight(before);
    // The block may have grown under the caret: the view follows it.
    ScrollCaretIntoView();
}

void CTermEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pHeader != nullptr) {
        const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Enter leaves the term downwards from any line; Down and Tab do so only from the last
        // line, and Up and Shift+Tab go upwards only from the first. With the caret on the second
        // of three lines, Down falls through to the base class and the focus stays in the term.
        if (nChar == VK_RETURN || ((nChar == VK_DOWN || (nChar == VK_TAB && !shift)) && CaretOnLastLine(*this))) {
            m_pHeader->FocusDown();
            return;
        }
        if ((nChar == VK_UP || (nChar == VK_TAB && shift)) && CaretOnFirstLine(*this)) {
            m_pHeader->FocusUp();
            return;
        }
    }
    const CUniscribeText* pText = GetRenderer();
    const int before = pText != nullptr ? pText->GetHeight() : 0;
    CUEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    ReportHeight(before);
    // The block may have grown under the caret: the view follows it.
    ScrollCaretIntoView();
}

// ---------------------------------------------------------------- header

BEGIN_MESSAGE_MAP(CLayoutHeaderCtrl, CDialog)
    ON_BN_CLICKED(IDC_TB_BLOCK_INFORMATION, OnInformation)
    ON_BN_CLICKED(IDC_TB_BLOCK_HIDESHOW, OnHideShow)
    ON_BN_CLICKED(IDC_TB_BLOCK_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_TB_BLOCK_PROPERTIES, OnProperties)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLayoutHeaderCtrl::CLayoutHeaderCtrl() = default;
CLayoutHeaderCtrl::~CLayoutHeaderCtrl() = default;

BOOL CLayoutHeaderCtrl::Create(CLayoutCtrl* pBlock)
{
    // Set before the dialog is created, because creation runs OnInitDialog, which already asks the
    // block for its language.
    m_pBlock = pBlock;
    return CDialog::Create(IDD_TB_BLOCK_HEADER, pBlock);
}

BOOL CLayoutHeaderCtrl::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    // The template's size is recorded before anything is resized. GetHeight uses the height as a
    // minimum and the width to decide whether the buttons are placed again.
    m_nTemplateHeight = client.Height();
    m_nTemplateWidth = client.Width();
    m_Language.Create(WS_CHILD | WS_VISIBLE, TakePlace(this, IDC_TB_BLOCK_LANGUAGE), this, IDC_TB_BLOCK_LANGUAGE);
    m_Term.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, TakePlace(this, IDC_TB_BLOCK_TERM), this, IDC_TB_BLOCK_TERM);
    m_Term.SetNotifyTarget(this);
    m_Term.m_pHeader = this;
    const CLayoutLanguage* pLanguage = m_pBlock != nullptr ? m_pBlock->Language() : nullptr;
    m_Term.SetText(CUString(), pLanguage != nullptr ? pLanguage->m_nLCID : kNoLanguage);
    ShowButtonIcon(this, IDC_TB_BLOCK_PROPERTIES, IDI_TB_PROPERTIES);
    ShowButtonIcon(this, IDC_TB_BLOCK_INFORMATION, IDI_TB_INFORMATION);
    ShowButtonIcon(this, IDC_TB_BLOCK_HIDESHOW, IDI_TB_SHOW_DETAILS);
    ShowButtonIcon(this, IDC_TB_BLOCK_DELETE, IDI_TB_DELETE);
    m_pTips = std::make_unique<CToolTipCtrl>();
    if (m_pTips->Create(this)) {
        m_pTips->AddTool(this, IDS_TB_TIP_HEADER);
        const struct {
            UINT button, tip;
        } tips[] = {{IDC_TB_BLOCK_PROPERTIES, IDS_TB_TIP_PROPERTIES},
                    {IDC_TB_BLOCK_INFORMATION, IDS_TB_TIP_INFORMATION},
                    {IDC_TB_BLOCK_HIDESHOW, IDS_TB_TIP_SHOW_DETAILS},
                    {IDC_TB_BLOCK_DELETE, IDS_TB_TIP_DELETE}};
        for (const auto& tip : tips)
            if (CWnd* pButton = GetDlgItem(tip.button))
                m_pTips->AddTool(pButton, tip.tip);
        m_pTips->Activate(TRUE);
    } else {
        // Dropping a tooltip control that could not be created lets the other methods test the
        // pointer alone.
        m_pTips.reset();
    }
    return TRUE;
}

BOOL CLayoutHeaderCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The tooltips see the message first, since the steps below may consume it and return.
    if (m_pTips)
        m_pTips->RelayEvent(pMsg);
    if (TranslateFrameKeys(this, pMsg))
        return TRUE;
    // Enter belongs to the focused text, never to the dialog manager.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (CWnd* pFocus = CWnd::GetFocus(); pFocus == &m_Term) {
            m_Term.SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CLayoutHeaderCtrl::OnEraseBkgnd(CDC* pDC) { return FillWindowColour(this, pDC); }

void CLayoutHeaderCtrl::SetData()
{
    CLayoutLanguage* pLanguage = m_pBlock->Language();
    // The style is made once and kept in a member, because the renderer is handed only a plain
    // pointer to it.
    if (!m_pNameStyle)
        m_pNameStyle = LabelStyle(TRUE, -12, kNameColor);
    m_Language.SetCodePage(0, 0);
    m_Language.GetRenderer()->SetStyle(m_pNameStyle.get());
    m_Language.SetText(EscapeEntities(Wide(pLanguage->m_strName), TRUE, 0), pLanguage->m_nLCID);
    m_Term.SetCodePage(pLanguage->m_nCodePage, pLanguage->m_nCharSet);
}

int CLayoutHeaderCtrl::GetHeight(int w)
{
    CRect client;
    GetClientRect(&client);
    int x = w - kMargin;
    // The buttons are placed when the width changes or is at least the template's; otherwise they
    // stay and Information's left edge is read back. For w 400 and buttons 20 wide, x starts at
    // 390 and the buttons go to 370, 350, 330 and 310. One more margin leaves 300 as the term's
    // right edge.
    if (w != client.Width() || w >= m_nTemplateWidth) {
        // Right to left: Properties, Delete, HIDE/SHOW, Information.
        for (UINT id : {IDC_TB_BLOCK_PROPERTIES, IDC_TB_BLOCK_DELETE, IDC_TB_BLOCK_HIDESHOW, IDC_TB_BLOCK_INFORMATION}) {
            CWnd* pButton = GetDlgItem(id);
            if (pButton == nullptr)
                continue;
            CRect rect;
            pButton->GetWindowRect(&rect);
            x -= rect.Width();
            pButton->SetWindowPos(NULL, x, kMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        }
    } else if (CWnd* pInformation = GetDlgItem(IDC_TB_BLOCK_INFORMATION)) {
        CRect rect;
        pInformation->GetWindowRect(&rect);
        ScreenToClient(&rect);
        x = rect.left;
    }
    x -= kMargin;
    CRect edit;
    m_Term.GetWindowRect(&edit);
    ScreenToClient(&edit);
    const int width = std::max<int>(1, x - edit.left);
    m_Term.LayoutToWidth(width);
    const CUniscribeText* pText = m_Term.GetRenderer();
    const int textHeight = pText != nullptr ? std::max(pText->GetHeight(), pText->GetLineHeight()) : 0;
    // The term's window grows with its text only up to kMaxEditWindowHeight.
    const int height = std::min(textHeight + 2, kMaxEditWindowHeight);
    m_Term.SetWindowPos(NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    // The template's height is the minimum, and a term that reaches it gets a margin below. With a
    // template height of 50 and the term at 10, a term 30 high gives 50, and one 60 high gives 80.
    return edit.top + height < m_nTemplateHeight ? m_nTemplateHeight : edit.top + height + kMargin;
}

void CLayoutHeaderCtrl::OnEditHeightChanged(int editHeight)
{
    CRect edit;
    m_Term.GetWindowRect(&edit);
    ScreenToClient(&edit);
    const int termHeight = std::min(editHeight + 2, kMaxEditWindowHeight);
    m_Term.SetWindowPos(NULL, 0, 0, edit.Width(), termHeight, SWP_NOMOVE | SWP_NOZORDER);
    const int height = std::max(m_nTemplateHeight, edit.top + termHeight);
    CRect client;
    GetClientRect(&client);
    SetWindowPos(NULL, 0, 0, client.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
    // The header already has its new height, so the block only has to restack the parts under it
    // by their current heights. The relayout then lets the view move the other blocks.
    m_pBlock->PositionChildren(this, TRUE);
}

void CLayoutHeaderCtrl::FocusDown()
{
    CLayoutLanguage* pLanguage = m_pBlock->Language();
    // With the details hidden or no field rows there is nothing below the term in this block, so
    // the focus goes to the next one.
    if (!m_pBlock->DetailsShown() || pLanguage == nullptr || pLanguage->m_Layout.empty()) {
        m_pBlock->FocusNextBlock();
        return;
    }
    const CRect value = m_pBlock->Fields().ValueRect(0);
    // Sending a mouse press to the first row's value uses the container's own click handling to
    // activate the field. kProgramClick travels where a real click carries its key flags.
    m_pBlock->Fields().SendMessage(WM_LBUTTONDOWN, CFieldsContainerCtrl::kProgramClick,
                                   MAKELPARAM(value.left, value.top));
}

void CLayoutHeaderCtrl::FocusUp() { m_pBlock->FocusPreviousBlock(); }

void CLayoutHeaderCtrl::OnInformation() { m_pBlock->ShowInformation(); }
void CLayoutHeaderCtrl::OnHideShow() { m_pBlock->ToggleDetails(); }
void CLayoutHeaderCtrl::OnDelete() { m_pBlock->DeleteTerm(); }
void CLayoutHeaderCtrl::OnProperties() { m_pBlock->EditLayout(); }

// ------------------------------------------------------------ link parts

BEGIN_MESSAGE_MAP(CLayoutLinkPart, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLayoutLinkPart::CLayoutLinkPart() = default;
CLayoutLinkPart::~CLayoutLinkPart() = default;

BOOL CLayoutLinkPart::Create(UINT nIDTemplate, CLayoutCtrl* pBlock, UINT nLabel, UINT nLinks, UINT nLabelText)
{
    // These must be set before the dialog is created: OnInitDialog uses both identifiers to find
    // the placeholders that the label and the links replace.
    m_pBlock = pBlock;
    m_nLabel = nLabel;
    m_nLinks = nLinks;
    m_nLabelText = nLabelText;
    return CDialog::Create(nIDTemplate, pBlock);
}

BOOL CLayoutLinkPart::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_nTemplateHeight = client.Height();
    m_Label.Create(WS_CHILD | WS_VISIBLE, TakePlace(this, m_nLabel), this, m_nLabel);
    m_Links.Create(WS_CHILD | WS_VISIBLE, TakePlace(this, m_nLinks), this, m_nLinks);
    // The callback captures this part, which owns m_Links as a member, so the pointer is good for
    // as long as the control can use it.
    m_Links.SetNotifyTarget(this, [this] { FitToText(); });
    ShowIcons();
    m_pTips = std::make_unique<CToolTipCtrl>();
    if (m_pTips->Create(this)) {
        // Called only once m_pTips exists, so the overrides use it without testing it.
        AddTips();
        m_pTips->Activate(TRUE);
    } else {
        m_pTips.reset();
    }
    return TRUE;
}

BOOL CLayoutLinkPart::PreTranslateMessage(MSG* pMsg)
{
    if (m_pTips)
        m_pTips->RelayEvent(pMsg);
    if (TranslateFrameKeys(this, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CLayoutCtrl::PreTranslateMessage(MSG* pMsg)
{
    return TranslateFrameKeys(this, pMsg) || CDialog::PreTranslateMessage(pMsg);
}

BOOL CLayoutLinkPart::OnEraseBkgnd(CDC* pDC) { return FillWindowColour(this, pDC); }

void CLayoutLinkPart::SetData(std::function<void(const CUString&)> onLink)
{
    const CLayoutLanguage* pLanguage = m_pBlock->Language();
    m_Links.SetCodePage(pLanguage->m_nCodePage, pLanguage->m_nCharSet);
    m_Links.SetLinkCallback(std::move(onLink));
    if (!m_pLabelStyle)
        m_pLabelStyle = LabelStyle(FALSE, -10, kLabelColor);
    m_Label.SetCodePage(0, 0);
    m_Label.GetRenderer()->SetStyle(m_pLabelStyle.get());
    m_Label.SetText(Wide(TermBaseString(m_nLabelText)), 0);
}

int CLayoutLinkPart::GetHeight(int w)
{
    CRect links;
    m_Links.GetWindowRect(&links);
    ScreenToClient(&links);
    const int width = std::max<int>(1, w - links.left);
    const int textHeight = m_Links.LayoutToWidth(width);
    // The window is kept at least one pixel high even without any links, while the height returned
    // below still counts the real text height.
    m_Links.SetWindowPos(NULL, 0, 0, width, std::max(textHeight, 1), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    // The space above the links counts too. With links.top 20 and a template height of 40, text 45
    // high gives 65, and text 10 high gives 30, which is raised to 40.
    const int height = textHeight + links.top;
    return height > m_nTemplateHeight ? height : m_nTemplateHeight;
}

void CLayoutLinkPart::FitToText()
{
    if (m_hWnd == NULL || m_Links.m_hWnd == NULL)
        return;
    CRect links;
    m_Links.GetWindowRect(&links);
    ScreenToClient(&links);
    CRect client;
    GetClientRect(&client);
    // Only this part's window changes here; the parts below it do not move. A later Stack without
    // measuring picks up the new height from the window.
    SetWindowPos(NULL, 0, 0, client.Width(), std::max<int>(links.bottom, m_nTemplateHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
}

BEGIN_MESSAGE_MAP(CLayoutSynonymCtrl, CLayoutLinkPart)
    ON_BN_CLICKED(IDC_TB_BLOCK_ADD_SYNONYM, OnAddSynonym)
END_MESSAGE_MAP()

void CLayoutSynonymCtrl::ShowIcons()
{
    ShowButtonIcon(this, IDC_TB_BLOCK_ADD_SYNONYM, IDI_TB_ADD_SYNONYM);
}

void CLayoutSynonymCtrl::AddTips()
{
    m_pTips->AddTool(this, IDS_TB_TIP_SYNONYMS);
    if (CWnd* pButton = GetDlgItem(IDC_TB_BLOCK_ADD_SYNONYM))
        m_pTips->AddTool(pButton, IDS_TB_TIP_ADD_SYNONYM);
}

void CLayoutSynonymCtrl::OnAddSynonym() { m_pBlock->AddSynonym(); }

BEGIN_MESSAGE_MAP(CLayoutRelCtrl, CLayoutLinkPart)
    ON_BN_CLICKED(IDC_TB_BLOCK_ADD_RELATED, OnAddRelated)
    ON_BN_CLICKED(IDC_TB_BLOCK_DELETE_RELATED, OnDeleteRelated)
END_MESSAGE_MAP()

void CLayoutRelCtrl::ShowIcons()
{
    ShowButtonIcon(this, IDC_TB_BLOCK_ADD_RELATED, IDI_TB_ADD_RELATED);
    ShowButtonIcon(this, IDC_TB_BLOCK_DELETE_RELATED, IDI_TB_DELETE_RELATED);
}

void CLayoutRelCtrl::AddTips()
{
    m_pTips->AddTool(this, IDS_TB_TIP_RELATED);
    if (CWnd* pButton = GetDlgItem(IDC_TB_BLOCK_ADD_RELATED))
        m_pTips->AddTool(pButton, IDS_TB_TIP_ADD_RELATED);
    if (CWnd* pButton = GetDlgItem(IDC_TB_BLOCK_DELETE_RELATED))
        m_pTips->AddTool(pButton, IDS_TB_TIP_DELETE_RELATED);
}

void CLayoutRelCtrl::OnAddRelated() { m_pBlock->AddRelated(); }
void CLayoutRelCtrl::OnDeleteRelated() { m_pBlock->DeleteRelated(); }

// ----------------------------------------------------------------- block

BEGIN_MESSAGE_MAP(CLayoutCtrl, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLayoutCtrl::CLayoutCtrl() = default;

CLayoutCtrl::~CLayoutCtrl()
{
    // The window has to go while the block and its parts still exist, because the members are
    // destroyed only after this body has run.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CLayoutCtrl::Create(CWnd* pParent)
{
    if (!CDialog::Create(IDD_TB_BLOCK, pParent))
        return FALSE;
    // When a part fails, the windows created before it are left as they are; the destructor takes
    // them down with the block's own window.
    if (!m_Header.Create(this) ||
        !m_Synonyms.Create(IDD_TB_BLOCK_SYNONYMS, this, IDC_TB_BLOCK_SYNONYMS_LABEL, IDC_TB_BLOCK_SYNONYMS,
                           IDS_TB_LABEL_SYNONYMS) ||
        !m_Related.Create(IDD_TB_BLOCK_RELATED, this, IDC_TB_BLOCK_RELATED_LABEL, IDC_TB_BLOCK_RELATED,
                          IDS_TB_LABEL_RELATED))
        return FALSE;
    m_Header.ShowWindow(SW_SHOW);
    CRect client;
    GetClientRect(&client);
    if (!m_Fields.Create(this, client, IDC_TB_BLOCK_FIELDS))
        return FALSE;
    // The result is not needed: the call is made for its side effect of placing the buttons and
    // sizing the term.
    m_Header.GetHeight(client.Width());
    return TRUE;
}

BOOL CLayoutCtrl::OnEraseBkgnd(CDC* pDC) { return FillWindowColour(this, pDC); }

void CLayoutCtrl::SetData(CLayoutLanguage* pLanguage, CTermBaseView* pView)
{
    // Only the pointers are stored, and nothing on screen changes until RefreshContent runs. The
    // SetData methods of the header and the link parts use the language without testing it, so it
    // must be attached before they are called.
    m_pLanguage = pLanguage;
    m_pView = pView;
}

void CLayoutCtrl::RefreshContent(BOOL relayout)
{
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    m_Fields.SetWindowPos(NULL, 0, 0, client.Width(), client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    if (m_pLanguage != nullptr) {
        m_Fields.AttachBlock(this);
        m_Header.SetData();
        // The callbacks look at m_pView when a link is followed and not when they are set, so a
        // later SetData with another view takes effect without setting them again.
        auto followLink = [this](const CUString& target) {
            if (m_pView != nullptr)
                m_pView->OnRelatedLink(this, target);
        };
        m_Related.SetData(followLink);
        // Ctrl+click on a link typed into the term or a field follows it too.
        m_Header.m_Term.SetLinkCallback(followLink);
        m_Fields.Edit().SetLinkCallback(followLink);
        m_Synonyms.SetData([this](const CUString& target) {
            if (m_pView != nullptr)
                m_pView->OnSynonymLink(this, target);
        });
        m_Fields.FitToContent();
        m_Header.m_Term.SetText(m_pLanguage->m_Term.m_strText, m_pLanguage->m_nLCID);
        if (m_pLanguage->m_pTermStyle)
            m_Header.m_Term.GetRenderer()->SetStyle(m_pLanguage->GetStyle(m_pLanguage->m_pTermStyle->m_strFieldStyle));
        m_Header.m_Term.ResetPositions();
        m_Synonyms.m_Links.SetText(m_pLanguage->m_strSynonyms, m_pLanguage->m_nLCID);
        m_Related.m_Links.SetText(m_pLanguage->m_strRelated, m_pLanguage->m_nLCID);
    }
    // The first call measures every visible part for the present width. The second restacks them
    // by the heights just set and, when relayout is set, tells the view.
    RecalcHeight(-1, relayout);
    PositionChildren(this, relayout);
}

int CLayoutCtrl::Stack(int width, bool measure)
{
    const bool synonyms = ShowSetting("ShowSynonyms", &CTermBaseApp::m_bShowSynonyms);
    const bool related = ShowSetting("ShowRels", &CTermBaseApp::m_bShowRels);
    int y = 0;
    // Each placed part starts where the one before it ended, and a hidden part adds nothing. With
    // a header of 40, fields of 100 and synonyms of 30, the tops are 0, 40 and 140 and the block
    // is 170 high. Without measure, a part keeps the height its window has now.
    auto place = [&](CWnd& part, int height) {
        part.SetWindowPos(NULL, 0, y, width, height, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOREDRAW);
        y += height;
    };
    auto current = [](CWnd& part) {
        CRect rect;
        part.GetWindowRect(&rect);
        return rect.Height();
    };
    place(m_Header, measure ? m_Header.GetHeight(width) : current(m_Header));
    if (m_bDetails) {
        place(m_Fields, measure ? m_Fields.CalcHeight(width) : current(m_Fields));
        if (synonyms)
            place(m_Synonyms, measure ? m_Synonyms.GetHeight(width) : current(m_Synonyms));
        else
            m_Synonyms.ShowWindow(SW_HIDE);
        if (related)
            place(m_Related, measure ? m_Related.GetHeight(width) : current(m_Related));
        else
            m_Related.ShowWindow(SW_HIDE);
    } else {
        m_Fields.ShowWindow(SW_HIDE);
        m_Synonyms.ShowWindow(SW_HIDE);
        m_Related.ShowWindow(SW_HIDE);
    }
    m_nHeight = y;
    // Only the size is set; where the block stands is left alone.
    SetWindowPos(NULL, 0, 0, width, y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    return y;
}

int CLayoutCtrl::RecalcHeight(int width, BOOL relayout)
{
    if (m_hWnd == NULL)
        return 0;
    // A width of -1 stands for the block's present client width.
    if (width == -1) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
    }
    const int height = Stack(width, true);
    if (relayout)
        m_Header.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return height;
}

void CLayoutCtrl::PositionChildren(CWnd* pPart, BOOL relayout)
{
    // pPart is tested but not otherwise used: NULL skips the restacking and leaves only the
    // request to the view.
    if (pPart != nullptr && m_hWnd != NULL) {
        CRect client;
        GetClientRect(&client);
        Stack(client.Width(), false);
    }
    if (relayout && m_pView != nullptr)
        m_pView->RecalcLayout(TRUE);
}

void CLayoutCtrl::StoreEdits()
{
    if (m_pLanguage == nullptr)
        return;
    // One control yields two forms of the term: the tagged text, matched against the stored one,
    // and the plain text as its index. AddSynonym and EditLayout call this before they save,
    // because saving works on the language object and not on the controls.
    m_pLanguage->m_Term.m_strText = KeepStoredForm(m_Header.m_Term.GetTaggedText(m_pLanguage->m_nLCID),
                                                   m_pLanguage->m_Term.m_strStoredText, m_pLanguage->m_nLCID);
    m_pLanguage->m_Term.m_strIndex = m_Header.m_Term.GetPlainText(m_pLanguage->m_nLCID);
    m_pLanguage->StoreFieldEdits();
}

void CLayoutCtrl::FocusTerm()
{
    // The press and the release are sent as a pair near the top left corner, so the term sees a
    // finished click and takes the focus as it would from the mouse.
    m_Header.m_Term.SendMessage(WM_LBUTTONDOWN, CFieldsContainerCtrl::kProgramClick, MAKELPARAM(0, 1));
    m_Header.m_Term.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 1));
    m_Header.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CLayoutCtrl::ClearSelections()
{
    m_Header.m_Term.ResetPositions();
    m_Fields.Edit().ResetPositions();
}

BOOL CLayoutCtrl::FocusNextBlock()
{
    // The selections are cleared only after the view has found another block to focus. When there
    // is none, the caret and selection here stay as they were.
    if (m_pView == nullptr || !m_pView->FocusNextBlock(this))
        return FALSE;
    ClearSelections();
    return TRUE;
}

BOOL CLayoutCtrl::FocusPreviousBlock()
{
    if (m_pView == nullptr || !m_pView->FocusPreviousBlock(this))
        return FALSE;
    ClearSelections();
    return TRUE;
}

void CLayoutCtrl::FocusLastField()
{
    const int rows = m_Fields.RowCount();
    if (!m_bDetails || rows == 0) {
        FocusTerm();
        return;
    }
    const CRect last = m_Fields.ValueRect(rows - 1);
    // The press lands two pixels above the bottom of the last value, so that someone coming up
    // from the block below enters at its last line and not its first.
    m_Fields.SendMessage(WM_LBUTTONDOWN, CFieldsContainerCtrl::kProgramClick, MAKELPARAM(last.left, last.bottom - 2));
}

void CLayoutCtrl::AddSynonym()
{
    if (m_pLanguage == nullptr || m_pView == nullptr)
        return;
    if (m_Header.m_Term.GetTaggedText(m_pLanguage->m_nLCID).IsEmpty()) {
        CString message;
        message.Format(TermBaseString(IDS_TB_SYNONYM_EMPTY_TERM), static_cast<LPCSTR>(m_pLanguage->m_strName));
        AfxMessageBox(message, MB_OK);
        return;
    }
    long conceptID = m_pLanguage->m_nConceptID;
    long langIndex = m_pLanguage->m_nLangIndex;
    // The concept is the language's own if it has one, else the one the view shows, and only then
    // a new one. A new concept also sets the language index to 1; in the other cases the index the
    // language already has is kept.
    if (conceptID == -1)
        conceptID = m_pView->ShownConceptID();
    if (conceptID == -1) {
        conceptID = TakeNextConceptID(TermBaseGetDatabase());
        // No identifier could be taken. Nothing has been stored or changed yet, so the typed term
        // simply stays.
        if (conceptID == -1)
            return;
        langIndex = 1;
    }
    StoreEdits();
    // The term becomes a synonym only once it is stored; else it stays typed.
    if (!SaveAsOneUnit(*m_pLanguage, conceptID, langIndex))
        return;
    // The view learns of the concept only after the save has succeeded, so a failed attempt leaves
    // it with the concept it had.
    m_pView->ConceptTakenBy(conceptID);
    m_pLanguage->LoadTerms(conceptID, -1, TRUE);
    RefreshContent(TRUE);
}

void CLayoutCtrl::AddRelated()
{
    if (m_pLanguage == nullptr)
        return;
    if (m_pLanguage->m_nConceptID == -1) {
        TermBaseMessage(IDS_TB_SAVE_BEFORE_RELATED);
        return;
    }
    // Related items are added only to a term the file holds as shown.
    if (!SaveAsOneUnit(*m_pLanguage, m_pLanguage->m_nConceptID, m_pLanguage->m_nLangIndex))
        return;
    if (m_pView != nullptr)
        m_pView->SelectRelatedTerms(this);
}

void CLayoutCtrl::DeleteRelated()
{
    if (m_pView != nullptr)
        m_pView->RemoveRelatedTerms(this);
}

void CLayoutCtrl::DeleteTerm()
{
    if (m_pLanguage == nullptr || m_pView == nullptr)
        return;
    // Both values are read before anything is deleted, since the deletion can change what the
    // language and the view would answer afterwards.
    const long conceptID = m_pLanguage->m_nConceptID;
    const long neighbour = m_pView->NeighbourConcept();
    m_pLanguage->DeleteTermValues();
    // The relations go only when the view no longer finds a term for the concept. If the concept
    // still exists, the block reads its terms again and stays; otherwise the view is told that it
    // is gone and gets the neighbour remembered above.
    if (!m_pView->TermIsShown(conceptID, -1))
        m_pLanguage->DeleteRelations();
    if (conceptID != -1 && m_pView->ConceptExists(conceptID)) {
        m_pLanguage->LoadTerms(conceptID, -1);
        RefreshContent(TRUE);
        return;
    }
    m_pView->ConceptGone(this, neighbour);
}

void CLayoutCtrl::ToggleDetails()
{
    m_bDetails = !m_bDetails;
    // The icon and the tip describe what the next click will do, so showing the details puts up
    // the hide icon.
    ShowButtonIcon(&m_Header, IDC_TB_BLOCK_HIDESHOW, m_bDetails ? IDI_TB_HIDE_DETAILS : IDI_TB_SHOW_DETAILS);
    if (m_Header.m_pTips)
        m_Header.m_pTips->UpdateTipText(m_bDetails ? IDS_TB_TIP_HIDE_DETAILS : IDS_TB_TIP_SHOW_DETAILS,
                                        m_Header.GetDlgItem(IDC_TB_BLOCK_HIDESHOW));
    // The block settles its own height first, because the view's layout that follows has to work
    // with the new one.
    RecalcHeight(-1, TRUE);
    if (m_pView != nullptr)
        m_pView->RecalcLayout(TRUE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CLayoutCtrl::ShowInformation()
{
    if (m_pLanguage == nullptr)
        return;
    const CTermVal& term = m_pLanguage->m_Term;
    CUserSet users(TermBaseGetDatabase());
    try {
        users.Open();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return;
    }
    auto userName = [&users](long userID) {
        // The identifier is compared again after the search, so a row that belongs to someone else
        // is not used. An empty table or an identifier that is not found gives the text for an
        // unknown user.
        if (!users.IsEOF() && users.FindUser(userID) && users.m_UserID == userID)
            return users.m_Username;
        return TermBaseString(IDS_TB_UNKNOWN_USER);
    };
    CConceptInfoDlg dlg(this);
    dlg.m_strCreatedBy = userName(term.m_nUserCreated);
    dlg.m_strModifiedBy = userName(term.m_nUserModified);
    // Both names are already in the dialog's strings, so the recordset need not stay open while
    // the dialog waits for the user. userName holds a reference to it and must not be called after
    // this.
    users.Close();
    dlg.m_strCreatedOn = term.m_DateCreated.Format("%a, %b %d, %y %X");
    dlg.m_strModifiedOn = term.m_DateModified.Format("%a, %b %d, %y %X");
    dlg.DoModal();
}

void CLayoutCtrl::EditLayout()
{
    if (m_pLanguage == nullptr)
        return;
    StoreEdits();
    // The dialog's OK reads the terms back: what could not be saved would go.
    if (m_pLanguage->m_nConceptID != -1 && m_pView != nullptr && !m_pView->SaveBeforeLeaving())
        return;
    CEditLayoutDlg dlg(this);
    dlg.SetBlock(this);
    if (dlg.DoModal() != IDOK)
        return;
    // A concept not saved yet lives only in what was typed: kept, not read back.
    if (m_pLanguage->m_nConceptID != -1)
        m_pLanguage->LoadTerms(m_pLanguage->m_nConceptID, m_pLanguage->m_nLangIndex);
    // The field being edited is let go before the refresh, because the rows may differ after the
    // dialog and the edit control could belong to one that is gone.
    m_Fields.DeactivateField();
    RefreshContent(TRUE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
