/*
 * Edits a tag list held in a vector, with a list box and one check box as its view. PutTags parses
 * the text into items and GetTags writes them back, and both work without a window. OnInitDialog
 * and the later edits refill the list box through FillList, then choose a row through Select. A
 * list row number doubles as the index into the vector, and m_selected is -1 when nothing is
 * chosen.
 */
#include "frm_html_options.h"

#include <cstdlib>

#include "ZefTools/resource.h"
#include "runtime/zef_messages.h"

BEGIN_MESSAGE_MAP(frmHTMLOptions, CDialog)
    ON_LBN_SELCHANGE(IDC_ZEF_LSTTAGS, OnClickTags)
    ON_BN_CLICKED(IDC_ZEF_CHKOVERLAP, OnClickOverlap)
    ON_BN_CLICKED(IDC_ZEF_CMDADD, OnAdd)
    ON_BN_CLICKED(IDC_ZEF_CMDREMOVE, OnRemove)
    ON_BN_CLICKED(IDC_ZEF_CMDCLEAR, OnClear)
END_MESSAGE_MAP()

frmHTMLOptions::frmHTMLOptions() : CDialog(IDD_ZEF_HTML_OPTIONS), m_loaded(u"frmHTMLOptions") {}

// For example, A|0,B|1, gives two items, and the last comma adds no third because start then
// equals the text size. An entry without a bar gets flag 0, as does one with no number after the
// bar.
void frmHTMLOptions::PutTags(const ZString& tags)
{
    m_items.clear();
    size_t start = 0;
    while (start < tags.size()) {
        size_t comma = tags.find(u',', start);
        if (comma == ZString::npos)
            comma = tags.size();
        const ZString entry = tags.substr(start, comma - start);
        start = comma + 1;
        const size_t bar = entry.find(u'|');
        if (bar == ZString::npos)
            m_items.push_back({entry, 0});
        else
            m_items.push_back({entry.substr(0, bar), std::strtol(ToAnsi(entry.substr(bar + 1)).c_str(), nullptr, 10)});
    }
    m_selected = -1;
    // Before the dialog exists only the items and m_selected are set; OnInitDialog then brings the
    // controls up to date.
    if (m_hWnd)
        FillList();
    if (!m_items.empty())
        Select(0);
}

ZString frmHTMLOptions::GetTags() const
{
    ZString tags;
    for (const Item& item : m_items)
        tags += item.name + u"|" + Decimal(item.flag) + u",";
    return tags;
}

BOOL frmHTMLOptions::OnInitDialog()
{
    CDialog::OnInitDialog();
    const struct {
        int control;
        UINT caption;
    } captions[] = {{IDC_ZEF_FRATAGS, IDS_ZEF_OPTIONS_FRAME},       {IDC_ZEF_CMDADD, IDS_ZEF_OPTIONS_ADD},
                    {IDC_ZEF_CMDREMOVE, IDS_ZEF_OPTIONS_REMOVE},    {IDC_ZEF_CMDCLEAR, IDS_ZEF_OPTIONS_CLEAR},
                    {IDC_ZEF_CHKOVERLAP, IDS_ZEF_OPTIONS_OVERLAP}, {IDOK, IDS_ZEF_OPTIONS_OK},
                    {IDCANCEL, IDS_ZEF_OPTIONS_CANCEL}};
    SetWindowText(ToAnsi(ZefMessage(IDS_ZEF_OPTIONS_CAPTION)).c_str());
    for (const auto& c : captions)
        SetDlgItemText(c.control, ToAnsi(ZefMessage(c.caption)).c_str());
    FillList();
    // Repeats the selection PutTags made while there was no window, so that the list row and check
    // box show it.
    if (m_selected >= 0)
        Select(m_selected);
    return TRUE;
}

void frmHTMLOptions::FillList()
{
    SendDlgItemMessage(IDC_ZEF_LSTTAGS, LB_RESETCONTENT, 0, 0);
    // Rows must stay in the order of m_items, since the other methods use a row number as an
    // index. A sorting list box would break that match.
    for (const Item& item : m_items) {
        const std::string name = ToAnsi(item.name);
        const int index =
            (int)SendDlgItemMessage(IDC_ZEF_LSTTAGS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessage(IDC_ZEF_LSTTAGS, LB_SETITEMDATA, (WPARAM)index, (LPARAM)item.flag);
    }
}

void frmHTMLOptions::Select(int index)
{
    m_selected = index;
    if (m_hWnd)
        SendDlgItemMessage(IDC_ZEF_LSTTAGS, LB_SETCURSEL, (WPARAM)index, 0);
    ShowFlag();
}

bool frmHTMLOptions::OverlapChecked() const
{
    return m_hWnd && IsDlgButtonChecked(IDC_ZEF_CHKOVERLAP) == BST_CHECKED;
}

void frmHTMLOptions::ShowFlag()
{
    if (m_selected < 0 || !m_hWnd)
        return;
    const bool checked = m_items[static_cast<size_t>(m_selected)].flag == 1;
    // Changing the box counts as a click on it, so a flag that is neither
    // 0 nor 1 becomes 0 when the box has to be cleared for it.
    if (checked != OverlapChecked()) {
        // CheckDlgButton sends no click message, so the flag has to be stored by calling
        // ApplyOverlap here.
        CheckDlgButton(IDC_ZEF_CHKOVERLAP, checked ? BST_CHECKED : BST_UNCHECKED);
        ApplyOverlap(checked);
    }
}

void frmHTMLOptions::ApplyOverlap(bool checked)
{
    if (m_selected < 0)
        return;
    m_items[static_cast<size_t>(m_selected)].flag = checked ? 1 : 0;
    SendDlgItemMessage(IDC_ZEF_LSTTAGS, LB_SETITEMDATA, (WPARAM)m_selected, checked ? 1 : 0);
}

void frmHTMLOptions::OnClickTags()
{
    const int index = (int)SendDlgItemMessage(IDC_ZEF_LSTTAGS, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 when no row is selected; an index outside the vector is treated the
    // same way.
    m_selected = index >= 0 && index < static_cast<int>(m_items.size()) ? index : -1;
    ShowFlag();
}

void frmHTMLOptions::OnClickOverlap()
{
    ApplyOverlap(OverlapChecked());
}

void frmHTMLOptions::OnAdd()
{
    char text[256] = {};
    GetDlgItemText(IDC_ZEF_TXTTAG, text, sizeof text);
    // Names are kept in capitals because the duplicate test below compares exactly and the checker
    // looks tags up in capitals.
    const ZString name = UpperCase(TrimSpaces(FromAnsi(text)));
    if (name.empty())
        return;
    for (const Item& item : m_items)
        if (item.name == name)
            return;
    m_items.push_back({name, 0});
    FillList();
    Select(static_cast<int>(m_items.size()) - 1);
}

void frmHTMLOptions::OnRemove()
{
    if (m_selected < 0)
        return;
    m_items.erase(m_items.begin() + m_selected);
    FillList();
    if (m_items.empty()) {
        m_selected = -1;
        return;
    }
    // The item that moved up into the gap is selected next. With five items, removing index 2
    // selects the new index 2, while removing index 4 selects index 3.
    Select(m_selected < static_cast<int>(m_items.size()) ? m_selected : static_cast<int>(m_items.size()) - 1);
}

void frmHTMLOptions::OnClear()
{
    m_items.clear();
    m_selected = -1;
    FillList();
}

void frmHTMLOptions::OnOK()
{
    blnCancel = false;
    EndDialog(IDOK);
}

void frmHTMLOptions::OnCancel()
{
    // Closing through the window frame keeps the old list, as Cancel does.
    blnCancel = true;
    EndDialog(IDCANCEL);
}
