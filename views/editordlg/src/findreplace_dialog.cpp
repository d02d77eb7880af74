// The find-and-replace dialog: its requests, its two layouts and its
// histories in the application profile.
#include "views/findreplacedlg.h"

#include "dialogs_editor.h"
#include "textcore/segutf8.h"
#include "win/codepage.h"

#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CFindReplaceDlg, CDialog)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_REPLACE_ALL, OnReplaceAll)
    ON_CBN_EDITCHANGE(IDC_FIND_TEXT, OnEditchangeCombo)
    ON_CBN_EDITCHANGE(IDC_REPLACE_TEXT, OnEditchangeCombo)
    ON_CBN_SELENDOK(IDC_FIND_TEXT, OnSelendokComboFind)
    ON_CBN_SELENDOK(IDC_REPLACE_TEXT, OnSelendokComboReplace)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// The combo boxes hold their texts in the process's code page; the dialog
// hands out UTF-16. Characters that code page cannot hold are lost there,
// which with the default UTF-8 code page never happens.
CString ToAnsi(const CUString& text)
{
    const WCHAR* wide = text;
    // The explicit length keeps the terminator out of the count, so ReleaseBuffer gets the exact
    // text length. An empty text counts 0 and skips the conversion.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, text.GetLength(), NULL, 0, NULL, NULL);
    CString result;
    if (bytes > 0) {
        WideCharToMultiByte(CP_ACP, 0, wide, text.GetLength(), result.GetBuffer(bytes), bytes, NULL, NULL);
        result.ReleaseBuffer(bytes);
    }
    return result;
}

CUString FromAnsi(const CString& text)
{
    const int units = MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), NULL, 0);
    CUString result;
    if (units > 0) {
        MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), result.GetBuffer(units), units);
        result.ReleaseBuffer(units);
    }
    return result;
}

CUString WindowText(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return FromAnsi(text);
}

CUString ItemText(const CComboBox& combo, int index)
{
    CString text;
    combo.GetLBText(index, text);
    return FromAnsi(text);
}

// Loading depends on the combo's list being filled already, because the value is looked up there
// first; saving reads whatever stands in the edit field.
void DDX_ComboText(CDataExchange* pDX, CComboBox& combo, CUString& value)
{
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(combo);
        return;
    }
    // An item that begins with the text is chosen; the text itself only
    // when none does.
    const CString text = ToAnsi(value);
    if (combo.SelectString(-1, text) == CB_ERR)
        combo.SetWindowText(text);
}

// Keeps the two sides' histories and positions apart: "Src" and "FindList" give "SrcFindList", the
// translation side "TranFindList".
CString ProfileSection(const CString& side, const char* name)
{
    return side + name;
}

} // namespace

// Windows gives the same number to everyone who registers the same string, so an owner can
// recognise the message without sharing a constant. The static registers it once.
UINT CFindReplaceDlg::FindReplaceMessage()
{
    static const UINT message = ::RegisterWindowMessageA("commdlg_FindReplace");
    return message;
}

CFindReplaceDlg::CFindReplaceDlg(const LOGFONT& logFont, CWnd* pParent)
    : CDialog(IDD_FIND_REPLACE, pParent), m_nDirection(-1), m_bMatchCase(FALSE), m_bWholeWord(FALSE),
      m_nRowHeight(0), m_nMaxHistory(10), m_strSection("Src"), m_dwFlags(0), m_pOwner(NULL),
      m_bReplaceAllowed(FALSE), m_bReplaceMode(TRUE), m_bReplaceShown(TRUE), m_bUnicode(TRUE), m_hFont(NULL),
      m_logFont(logFont)
{
}

// The combo boxes use this font until their windows are gone. PostNcDestroy deletes the dialog
// after that, so the font is released last.
CFindReplaceDlg::~CFindReplaceDlg()
{
    if (m_hFont != NULL)
        ::DeleteObject(m_hFont);
}

// Everything is stored before CDialog::Create, because OnInitDialog runs inside that call and
// reads these members. Null texts count as empty.
BOOL CFindReplaceDlg::Create(BOOL bFindOnly, const WCHAR* lpszFindWhat, const WCHAR* lpszReplaceWith, DWORD dwFlags,
                             CWnd* pOwner)
{
    m_strFindInit = lpszFindWhat != NULL ? CUString(lpszFindWhat) : CUString();
    m_strReplaceInit = lpszReplaceWith != NULL ? CUString(lpszReplaceWith) : CUString();
    m_dwFlags = dwFlags;
    m_pOwner = pOwner;
    // These two flags are turned into members now, since the first EnableButtons(TRUE) clears
    // m_dwFlags.
    m_bReplaceAllowed = (dwFlags & FR_K63_REPLACE_ALLOWED) != 0;
    m_strSection = (dwFlags & FR_K63_TRANSLATION_SIDE) ? "Tran" : "Src";
    // The template has the full layout. With bFindOnly the mode is FALSE while shown is TRUE, and
    // this difference makes the first EnableButtons call ApplyLayout.
    m_bReplaceShown = TRUE;
    m_bReplaceMode = !bFindOnly;
    if (!CDialog::Create(IDD_FIND_REPLACE, pOwner))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CFindReplaceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The wrappers are bound by hand here, as DoDataExchange has no DDX_Control for them; the
    // font, history and exchange steps below all need them.
    m_cbFind.SubclassDlgItem(IDC_FIND_TEXT, this);
    m_cbReplace.SubclassDlgItem(IDC_REPLACE_TEXT, this);
    if (m_bUnicode) {
        // The combo boxes show the view's script in a font of its own.
        m_logFont.lfHeight = -12;
        m_logFont.lfWeight = FW_NORMAL;
        m_logFont.lfItalic = FALSE;
        m_logFont.lfUnderline = FALSE;
        m_hFont = ::CreateFontIndirectA(&m_logFont);
        if (m_hFont != NULL) {
            m_cbFind.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
            m_cbReplace.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
        }
    }

    // The radio index counts from IDC_FIND_UP, so 0 is up and 1 is down.
    m_nDirection = (m_dwFlags & FR_DOWN) ? 1 : 0;
    m_bWholeWord = (m_dwFlags & FR_WHOLEWORD) != 0;
    m_bMatchCase = (m_dwFlags & FR_MATCHCASE) != 0;
    m_strFind = m_strFindInit;
    m_strReplace = m_strReplaceInit;

    // Where the controls stand in the full layout.
    auto clientRect = [this](int id) {
        CRect rect;
        GetDlgItem(id)->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    };
    // The distance between the tops of the two combo boxes is the height of one row: tops at 10
    // and 34 give 24. It must be measured before EnableButtons can move anything.
    m_nRowHeight = clientRect(IDC_REPLACE_TEXT).top - clientRect(IDC_FIND_TEXT).top;
    m_rcWholeWord = clientRect(IDC_FIND_WHOLE_WORD);
    m_rcMatchCase = clientRect(IDC_FIND_MATCH_CASE);
    m_rcDirection = clientRect(IDC_FIND_DIRECTION);
    m_rcUp = clientRect(IDC_FIND_UP);
    m_rcDown = clientRect(IDC_FIND_DOWN);
    m_rcCancel = clientRect(IDCANCEL);
    m_rcReplaceAll = clientRect(IDC_REPLACE_ALL);
    GetWindowRect(&m_rcDialog);

    CWinApp* pApp = AfxGetApp();
    const CString position = pApp->GetProfileString(ProfileSection(m_strSection, "FingDlg"), "TopLeft", "");
    int left = 0;
    int top = 0;
    // Both numbers must be read; with no stored position the dialog stays where it was created.
    if (std::sscanf(position, "%d,%d", &left, &top) == 2)
        SetWindowPos(NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    LoadComboHist(m_cbFind, ProfileSection(m_strSection, "FindList"), m_nMaxHistory);
    LoadComboHist(m_cbReplace, ProfileSection(m_strSection, "ReplaceList"), m_nMaxHistory);
    // Without a text from the caller, the top history item, the latest one used, is offered.
    if (m_strFind.IsEmpty() && m_cbFind.GetCount() > 0)
        m_strFind = ItemText(m_cbFind, 0);
    if (m_strReplace.IsEmpty() && m_cbReplace.GetCount() > 0)
        m_strReplace = ItemText(m_cbReplace, 0);

    // The members must reach the controls before EnableButtons, which reads the controls back and
    // would otherwise replace the members with what stood there.
    UpdateData(FALSE);
    m_cbFind.SetEditSel(0, -1);
    EnableButtons(TRUE);
    if (m_bUnicode) {
        m_cbFind.SetFocus();
        // FALSE tells the dialog manager that the focus has been set here and must not be moved.
        return FALSE;
    }
    return TRUE;
}

void CFindReplaceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_ComboText(pDX, m_cbFind, m_strFind);
    DDX_ComboText(pDX, m_cbReplace, m_strReplace);
    DDX_Radio(pDX, IDC_FIND_UP, m_nDirection);
    DDX_Check(pDX, IDC_FIND_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_FIND_WHOLE_WORD, m_bWholeWord);
}

// Reads the controls into the members and rebuilds the flags from them. TRUE also drops the last
// request; FALSE keeps it, so the owner can query the dialog while handling a message. With find
// next and down the flags are 8 + 1 = 9: a query clears the three option bits, leaving 8, and sets
// down again for 9.
void CFindReplaceDlg::EnableButtons(BOOL bReset)
{
    UpdateData(TRUE);
    m_dwFlags = bReset ? 0 : m_dwFlags & ~(DWORD)(FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE);
    if (m_nDirection == 1)
        m_dwFlags |= FR_DOWN;
    if (m_bMatchCase)
        m_dwFlags |= FR_MATCHCASE;
    if (m_bWholeWord)
        m_dwFlags |= FR_WHOLEWORD;
    const BOOL bHaveText = !m_strFind.IsEmpty();
    GetDlgItem(IDC_FIND_NEXT)->EnableWindow(bHaveText);
    GetDlgItem(IDC_REPLACE)->EnableWindow(m_bReplaceAllowed && bHaveText);
    GetDlgItem(IDC_REPLACE_ALL)->EnableWindow(m_bReplaceAllowed && bHaveText);
    if (!m_bReplaceAllowed)
        m_cbReplace.EnableWindow(FALSE);
    // The layout is touched only when the mode has changed, not on every keystroke that comes
    // through here.
    if (m_bReplaceMode != m_bReplaceShown)
        ApplyLayout();
}

void CFindReplaceDlg::ApplyLayout()
{
    // The find-only layout closes the replacement row up.
    const int shift = m_bReplaceMode ? 0 : -m_nRowHeight;
    m_cbReplace.EnableWindow(m_bReplaceMode && m_bReplaceAllowed);
    m_cbReplace.ShowWindow(m_bReplaceMode ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_REPLACE_TEXT_LABEL)->ShowWindow(m_bReplaceMode ? SW_SHOW : SW_HIDE);
    const std::pair<int, CRect*> moved[] = {{IDC_FIND_WHOLE_WORD, &m_rcWholeWord},
                                            {IDC_FIND_MATCH_CASE, &m_rcMatchCase},
                                            {IDC_FIND_DIRECTION, &m_rcDirection},
                                            {IDC_FIND_UP, &m_rcUp},
                                            {IDC_FIND_DOWN, &m_rcDown}};
    // Each move starts from the rectangle saved for the full layout, not from the present
    // position, so switching back and forth never adds up shifts.
    for (const auto& [id, pRect] : moved) {
        CRect rect = *pRect;
        rect.OffsetRect(0, shift);
        GetDlgItem(id)->MoveWindow(&rect);
    }
    GetDlgItem(IDC_REPLACE_ALL)->ShowWindow(m_bReplaceMode ? SW_SHOW : SW_HIDE);
    // Cancel takes the place of the hidden Replace All button in the find-only layout.
    GetDlgItem(IDCANCEL)->MoveWindow(m_bReplaceMode ? &m_rcCancel : &m_rcReplaceAll);
    CRect window;
    GetWindowRect(&window);
    // Only the size changes: a height of 200 with a row of 24 becomes 176. SWP_NOMOVE leaves the
    // window where the user put it.
    SetWindowPos(NULL, 0, 0, m_rcDialog.Width(), m_rcDialog.Height() + shift, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
    // Records the layout now in place; without this EnableButtons would apply it again on every
    // call.
    m_bReplaceShown = m_bReplaceMode;
}

// The message carries no data: the owner calls the query methods to learn the request. SendMessage
// returns only after the owner has handled it, so the bit is still set during those calls. The
// owner's window may already be gone, hence the IsWindow test.
void CFindReplaceDlg::Notify(DWORD dwRequest)
{
    m_dwFlags |= dwRequest;
    if (m_pOwner != NULL && ::IsWindow(m_pOwner->m_hWnd))
        m_pOwner->SendMessage(FindReplaceMessage(), 0, 0);
}

void CFindReplaceDlg::OnFindNext()
{
    AddComboHist(m_cbFind, m_nMaxHistory);
    // The reset comes before Notify, so an earlier request cannot reach the owner together with
    // this one.
    EnableButtons(TRUE);
    Notify(FR_FINDNEXT);
}

void CFindReplaceDlg::OnReplace()
{
    AddComboHist(m_cbFind, m_nMaxHistory);
    AddComboHist(m_cbReplace, m_nMaxHistory);
    EnableButtons(TRUE);
    // In the find-only layout the Replace button stays visible while its text box is hidden and
    // disabled. That click sends no request; the second EnableButtons sees the changed mode and
    // brings the row back.
    if (!m_cbReplace.IsWindowEnabled() && m_bReplaceAllowed && !m_bReplaceShown) {
        // The first click only opens the replacement row.
        m_bReplaceMode = TRUE;
        EnableButtons(TRUE);
        return;
    }
    Notify(FR_REPLACE);
}

void CFindReplaceDlg::OnReplaceAll()
{
    AddComboHist(m_cbFind, m_nMaxHistory);
    AddComboHist(m_cbReplace, m_nMaxHistory);
    EnableButtons(TRUE);
    Notify(FR_REPLACEALL);
}

void CFindReplaceDlg::OnOK()
{
    // Enter presses the default button, Find Next; the dialog stays.
    if (GetDlgItem(IDC_FIND_NEXT)->IsWindowEnabled())
        OnFindNext();
}

// Histories and position are saved while the windows still exist, and the owner is told while the
// dialog can still answer. DestroyWindow leads to the object's deletion, so nothing may use a
// member after it.
void CFindReplaceDlg::OnCancel()
{
    SaveComboHist(m_cbFind, ProfileSection(m_strSection, "FindList"), m_nMaxHistory);
    SaveComboHist(m_cbReplace, ProfileSection(m_strSection, "ReplaceList"), m_nMaxHistory);
    CRect window;
    GetWindowRect(&window);
    CString position;
    position.Format("%d,%d", window.left, window.top);
    AfxGetApp()->WriteProfileString(ProfileSection(m_strSection, "FingDlg"), "TopLeft", position);
    EnableButtons(TRUE);
    Notify(FR_DIALOGTERM);
    DestroyWindow();
}

void CFindReplaceDlg::OnEditchangeCombo()
{
    EnableButtons(TRUE);
}

// Writes the chosen item into the edit field itself, because EnableButtons takes the search text
// from there and must see the new choice. An empty item leaves the field as it is.
void CFindReplaceDlg::OnSelendokComboFind()
{
    const int index = m_cbFind.GetCurSel();
    if (index >= 0) {
        CString text;
        m_cbFind.GetLBText(index, text);
        if (!text.IsEmpty())
            m_cbFind.SetWindowText(text);
    }
    EnableButtons(TRUE);
}

void CFindReplaceDlg::OnSelendokComboReplace()
{
    const int index = m_cbReplace.GetCurSel();
    if (index >= 0) {
        CString text;
        m_cbReplace.GetLBText(index, text);
        if (!text.IsEmpty())
            m_cbReplace.SetWindowText(text);
    }
    EnableButtons(TRUE);
}

// The child windows are already destroyed at this point. Detaching keeps the combo members'
// destructors from acting on dead handles.
void CFindReplaceDlg::OnNcDestroy()
{
    m_cbFind.Detach();
    m_cbReplace.Detach();
    CDialog::OnNcDestroy();
}

// The dialog owns itself, so it must be allocated with new, and pointers to it end with its
// window.
void CFindReplaceDlg::PostNcDestroy()
{
    delete this;
}

// Puts the edit text at the top of the list once. With "Cat", "cat", "dog" and the text "cat", the
// search finds row 0, which differs in case, then row 1, which is deleted. The restarted search
// finds row 0 twice, which ends the loop, and the list becomes "cat", "Cat", "dog". An empty text
// changes nothing.
void CFindReplaceDlg::AddComboHist(CComboBox& combo, int nMax)
{
    const CUString text = WindowText(combo);
    if (text.IsEmpty())
        return;
    // The same text (exactly) moves to the top; the list search ignores
    // case, so each candidate is compared again.
    const CString ansi = ToAnsi(text);
    int start = -1;
    for (;;) {
        const int found = combo.FindStringExact(start, ansi);
        if (found == CB_ERR)
            break;
        if (ItemText(combo, found).Compare(text) == 0) {
            combo.DeleteString((UINT)found);
            // Deleting shifts the rows below, so the search starts over from the top.
            start = -1;
            continue;
        }
        if (found <= start)
            break; // wrapped around
        start = found;
    }
    combo.InsertString(0, ansi);
    // Trims from the bottom, where the texts unused for longest stand.
    while (combo.GetCount() > nMax)
        combo.DeleteString((UINT)(combo.GetCount() - 1));
    // Sets the text again, so the changes to the list cannot leave something else in the edit
    // field.
    combo.SetWindowText(ansi);
}

// Entries count from 1, and missing or empty ones are skipped: Item1 and Item3 alone load as two
// rows.
void CFindReplaceDlg::LoadComboHist(CComboBox& combo, LPCSTR lpszSection, int nMax)
{
    combo.ResetContent();
    CWinApp* pApp = AfxGetApp();
    for (int n = 1; n <= nMax; n++) {
        CString entry;
        entry.Format("Item%d", n);
        CUString text;
        Utf8ToUString(pApp->GetProfileString(lpszSection, entry, ""), text);
        if (!text.IsEmpty())
            combo.AddString(ToAnsi(text));
    }
}

// Stores the texts as UTF-8, the form LoadComboHist expects. Row 0 becomes Item1, and with a limit
// of 10 the last is Item10.
void CFindReplaceDlg::SaveComboHist(CComboBox& combo, LPCSTR lpszSection, int nMax)
{
    CWinApp* pApp = AfxGetApp();
    for (int i = 0; i < combo.GetCount() && i < nMax; i++) {
        CString utf8;
        UStringToUtf8(ItemText(combo, i), utf8);
        if (utf8.IsEmpty())
            continue;
        CString entry;
        entry.Format("Item%d", i + 1);
        pApp->WriteProfileString(lpszSection, entry, utf8);
    }
}

// Like the other queries, this refreshes from the controls with FALSE, so it returns the present
// text and leaves the pending request in place.
CUString CFindReplaceDlg::GetFindString()
{
    EnableButtons(FALSE);
    return m_strFind;
}

CUString CFindReplaceDlg::GetReplaceString()
{
    EnableButtons(FALSE);
    return m_strReplace;
}

BOOL CFindReplaceDlg::SearchDown()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_DOWN) != 0;
}

// The request bit stays set after the owner's handler returns, until the next EnableButtons(TRUE);
// it therefore means something only while a message is being handled.
BOOL CFindReplaceDlg::FindNext()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_FINDNEXT) != 0;
}

BOOL CFindReplaceDlg::MatchCase()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_MATCHCASE) != 0;
}

BOOL CFindReplaceDlg::MatchWholeWord()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_WHOLEWORD) != 0;
}

BOOL CFindReplaceDlg::ReplaceCurrent()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_REPLACE) != 0;
}

BOOL CFindReplaceDlg::ReplaceAll()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_REPLACEALL) != 0;
}

// True during the last message before the dialog is destroyed, which is the owner's moment to drop
// its pointer.
BOOL CFindReplaceDlg::IsTerminating()
{
    EnableButtons(FALSE);
    return (m_dwFlags & FR_DIALOGTERM) != 0;
}
