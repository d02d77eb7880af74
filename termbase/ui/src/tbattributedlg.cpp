// The value picker and the progress dialog.
#include "tbattributedlg.h"

#include <algorithm>
#include <vector>

#include "afxui/afxres.h"
#include "afxui/afxwin.h"
#include "afxui/wingdi.h"
#include "language_block_ids.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbtext.h"

namespace {

// Pick-list values are stored with their markup characters escaped.
constexpr long kEntityLanguage = 0x0809;
constexpr int kExtentMargin = 10;

} // namespace

BEGIN_MESSAGE_MAP(CAttributeValueDlg, CDialog)
    ON_COMMAND(ID_FILE_NEW, OnSwallowedCommand)
END_MESSAGE_MAP()

CAttributeValueDlg::CAttributeValueDlg(CWnd* pParent) : CDialog(IDD_TB_ATTRIBUTE_VALUES, pParent) {}
CAttributeValueDlg::~CAttributeValueDlg() = default;

// Call this before the dialog opens. Only the pointers are kept, so both objects must outlive the
// dialog; with either one null the template's list stays empty and OK changes nothing.
void CAttributeValueDlg::Init(CPickField* pField, CAttrFieldVal* pValue)
{
    m_pField = pField;
    m_pValue = pValue;
}

BOOL CAttributeValueDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pField == nullptr || m_pValue == nullptr)
        return TRUE;
    // The template's list box gives way to one that allows several
    // selections when the field does.
    CWnd* pTemplate = GetDlgItem(IDC_TB_ATTRIBUTE_LIST);
    // The rectangle is read before the template's list is destroyed, and converted because a child
    // window is placed in its parent's client coordinates.
    CRect rect;
    pTemplate->GetWindowRect(&rect);
    ScreenToClient(&rect);
    pTemplate->DestroyWindow();
    DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY;
    if (m_pField->m_nAllowMultiple != 0)
        style |= LBS_EXTENDEDSEL | LBS_MULTIPLESEL;
    m_List.Create(style, rect, this, IDC_TB_ATTRIBUTE_LIST);
    LOGFONT lf{};
    // A negative lfHeight gives the character height, so adding 2 turns -11 into -9. The font is a
    // member because the list box uses it without owning it.
    if (::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) != 0) {
        lf.lfHeight += 2;
        m_Font.CreateFontIndirect(&lf);
        m_List.SetFont(&m_Font);
    }
    m_List.ShowWindow(SW_SHOW);

    for (const auto& attribute : m_pField->m_Attributes) {
        CString text;
        UnicodeToUtf8(EscapeEntities(attribute->m_strText, FALSE, kEntityLanguage), text);
        // Each entry carries its value ID as item data; selections are later mapped back through
        // it, not through the text or the index.
        const int entry = m_List.AddString(text);
        if (entry >= 0)
            m_List.SetItemData(entry, static_cast<DWORD_PTR>(attribute->m_nValueID));
    }
    if (!m_pValue->m_CurrentIDs.empty()) {
        for (int i = 0; i < m_List.GetCount(); ++i) {
            const long id = static_cast<long>(m_List.GetItemData(i));
            // SetSel works only on multiple-selection list boxes and SetCurSel only on
            // single-selection ones, so the branch must follow the style chosen above. A
            // single-choice field looks at the first current ID only.
            if (m_pField->m_nAllowMultiple != 0) {
                if (std::find(m_pValue->m_CurrentIDs.begin(), m_pValue->m_CurrentIDs.end(), id) !=
                    m_pValue->m_CurrentIDs.end())
                    m_List.SetSel(i, TRUE);
            } else if (id == m_pValue->m_CurrentIDs.front()) {
                m_List.SetCurSel(i);
            }
        }
    }
    // A list box does not work out its own scroll width. The texts are measured in the list's
    // font, since the context starts with another one; a widest text of 150 gives an extent of
    // 160.
    int widest = 0;
    CDC* pDC = m_List.GetDC();
    CFont* pOld = pDC->SelectObject(m_List.GetFont());
    for (int i = 0; i < m_List.GetCount(); ++i) {
        CString text;
        m_List.GetText(i, text);
        widest = std::max<int>(widest, pDC->GetTextExtent(text).cx);
    }
    pDC->SelectObject(pOld);
    m_List.ReleaseDC(pDC);
    m_List.SetHorizontalExtent(widest + kExtentMargin);
    m_List.Invalidate();
    return TRUE;
}

// m_CurrentIDs and m_StoredIDs are parallel: a current -1 marks a value taken away, a stored -1
// one newly added. With 5 and 7 in both and 7 and 9 selected, current becomes -1, 7, 9 and stored
// 5, 7, -1.
void CAttributeValueDlg::ApplyMultiple()
{
    std::vector<int> selected(static_cast<size_t>(std::max(0, m_List.GetSelCount())));
    if (!selected.empty())
        m_List.GetSelItems(static_cast<int>(selected.size()), selected.data());
    std::vector<long> ids;
    for (int index : selected)
        ids.push_back(static_cast<long>(m_List.GetItemData(index)));
    for (size_t i = 0; i < m_pValue->m_CurrentIDs.size(); ++i) {
        long& current = m_pValue->m_CurrentIDs[i];
        const long stored = m_pValue->m_StoredIDs[i];
        auto found = std::find_if(ids.begin(), ids.end(),
                                  [&](long id) { return id != -1 && (id == current || (stored != -1 && id == stored)); });
        // The slot is kept, not erased, so the stored ID survives and both vectors stay in step.
        if (found == ids.end()) {
            current = -1;
            continue;
        }
        // A value taken away and chosen again is restored.
        if (current != stored && stored != -1)
            current = *found;
        *found = -1;
    }
    // IDs matched above were overwritten with -1, so what remains is new and gets a slot in both
    // vectors.
    for (long id : ids)
        if (id != -1) {
            m_pValue->m_CurrentIDs.push_back(id);
            m_pValue->m_StoredIDs.push_back(-1);
        }
}

// Only slot 0 is changed, and its stored ID stays: with 5 stored, choosing 8 gives current 8, and
// no selection gives -1. Without any slot, one is added only if something is selected.
void CAttributeValueDlg::ApplySingle()
{
    const int selection = m_List.GetCurSel();
    const long id = selection >= 0 ? static_cast<long>(m_List.GetItemData(selection)) : -1;
    if (m_pValue->m_CurrentIDs.empty()) {
        if (selection >= 0 && m_List.GetCount() > 0) {
            m_pValue->m_CurrentIDs.push_back(id);
            m_pValue->m_StoredIDs.push_back(-1);
        }
        return;
    }
    m_pValue->m_CurrentIDs[0] = id;
}

void CAttributeValueDlg::OnOK()
{
    // The choice is read from the list window, so this must happen before EndDialog. Until OK the
    // value object is left untouched.
    if (m_pField != nullptr && m_pValue != nullptr && m_List.m_hWnd != NULL) {
        if (m_pField->m_nAllowMultiple != 0)
            ApplyMultiple();
        else
            ApplySingle();
    }
    EndDialog(IDOK);
}

CProgressBarDlg::CProgressBarDlg(CWnd* pParent) : CDialog(IDD_TB_PROGRESS, pParent) {}

// The window is destroyed here while this object and its progress bar member still exist.
CProgressBarDlg::~CProgressBarDlg()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CProgressBarDlg::Create(const CString& caption, int upper, CWnd* pParent)
{
    if (!CDialog::Create(IDD_TB_PROGRESS, pParent))
        return FALSE;
    SetWindowText(caption);
    // The bar exists only after CDialog::Create has built the template's controls. With a step of
    // 1, an upper of 200 takes 200 calls of Advance to fill.
    m_Progress.SubclassDlgItem(IDC_TB_PROGRESS_BAR, this);
    m_Progress.SetRange32(0, upper);
    m_Progress.SetStep(1);
    return TRUE;
}

void CProgressBarDlg::Advance()
{
    m_Progress.StepIt();
}

void CProgressBarDlg::SetPos(int pos)
{
    m_Progress.SetPos(pos);
}
