// The list box's item records and the messages it intercepts: the records
// stay out of the caller's sight, who sees only its own item data.
#include "termbase/ui/unicodelistbox.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "win/codepage.h"

#include <algorithm>
#include <vector>

// Gives list box items a record holding the caller's item data, code page, character set, check
// value and enabled state, and stores the record's address as the native item data. WindowProc
// translates between the address and the caller's data for messages, OnChildNotify for the
// owner-draw notifications. m_Records owns the records, and an address is looked up there before
// it is followed. An item without a record counts as enabled and unchecked with item data 0, and
// gets a record once something has to be stored for it.
IMPLEMENT_DYNAMIC(CUnicodeListBox, CListBox)

BEGIN_MESSAGE_MAP(CUnicodeListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CUnicodeListBox::CUnicodeListBox()
{
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_Font), &m_Font);
}

// Records of items still in the list go with their holder.
CUnicodeListBox::~CUnicodeListBox() = default;

BOOL CUnicodeListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // One of the two owner-draw styles must be set, or the list box would send no WM_DRAWITEM and
    // draw the text itself without regard to the records.
    if ((dwStyle & LBS_OWNERDRAWVARIABLE) == 0)
        dwStyle |= LBS_OWNERDRAWFIXED;
    return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

CUnicodeListBox::ItemRecord* CUnicodeListBox::NewRecord(int codePage, int charSet)
{
    auto record = std::make_unique<ItemRecord>();
    record->codePage = codePage;
    record->charSet = charSet;
    ItemRecord* raw = record.get();
    // The map is keyed by the record's own address, so that a raw item data value can be checked
    // against it. The pointer stays valid until FreeRecord or the end of the list box.
    m_Records.emplace(raw, std::move(record));
    return raw;
}

void CUnicodeListBox::FreeRecord(ItemRecord* record)
{
    m_Records.erase(record);
}

BOOL CUnicodeListBox::RecordAt(int index, ItemRecord*& record)
{
    // CWnd::DefWindowProc goes past this class's WindowProc, which would answer with the caller's
    // data instead of the record's address. FALSE means the index was refused; TRUE with a null
    // record means an item that has none.
    const LRESULT data = CWnd::DefWindowProc(LB_GETITEMDATA, (WPARAM)index, 0);
    if (data == LB_ERR) {
        record = nullptr;
        return FALSE;
    }
    auto found = m_Records.find(reinterpret_cast<ItemRecord*>(data));
    record = found != m_Records.end() ? found->second.get() : nullptr;
    return TRUE;
}

BOOL CUnicodeListBox::StoreRecord(int index, ItemRecord* record)
{
    return CWnd::DefWindowProc(LB_SETITEMDATA, (WPARAM)index, reinterpret_cast<LPARAM>(record)) != LB_ERR;
}

int CUnicodeListBox::AddString(const CUString& text, int codePage, int charSet)
{
    return InsertString(-1, text, codePage, charSet);
}

int CUnicodeListBox::InsertString(int index, const CUString& text, int codePage, int charSet)
{
    // Letters the code page lacks become its default character.
    const int length = text.GetLength();
    const int size = ::WideCharToMultiByte((UINT)codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes((size_t)std::max(size, 0) + 1, '\0');
    if (size > 0)
        ::WideCharToMultiByte((UINT)codePage, 0, text, length, bytes.data(), size, nullptr, nullptr);
    const LRESULT added = index < 0
        ? SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bytes.data()))
        : SendMessage(LB_INSERTSTRING, (WPARAM)index, reinterpret_cast<LPARAM>(bytes.data()));
    if (added == LB_ERR || added == LB_ERRSPACE)
        return LB_ERR;
    const int item = (int)added;
    ItemRecord* record = nullptr;
    RecordAt(item, record);
    if (record != nullptr) {
        record->codePage = codePage;
        record->charSet = charSet;
    } else if (!StoreRecord(item, NewRecord(codePage, charSet))) {
        return LB_ERR;
    }
    // The record gets its code page and character set only after the add, so the item is drawn
    // again with them.
    RECT rect{};
    if (GetItemRect(item, &rect) != LB_ERR)
        InvalidateRect(&rect, FALSE);
    return item;
}

int CUnicodeListBox::GetCheck(int index)
{
    ItemRecord* record = nullptr;
    if (!m_bCheckBoxes || !RecordAt(index, record) || record == nullptr)
        return 0;
    return record->check;
}

void CUnicodeListBox::SetCheck(int index, int check)
{
    // The third state, 2, is refused for the two-state styles.
    if (!m_bCheckBoxes || (check == 2 && (m_CheckStyle == BS_CHECKBOX || m_CheckStyle == BS_AUTOCHECKBOX)))
        return;
    ItemRecord* record = nullptr;
    if (!RecordAt(index, record))
        return;
    const bool made = record == nullptr;
    if (made)
        record = NewRecord(m_DefaultCodePage, FontCharSet());
    record->check = check;
    // A record made here is freed if the list does not take its address; one that was there before
    // stays, since the item still refers to it.
    if (!StoreRecord(index, record) && made)
        FreeRecord(record);
    InvalidateCheck(index);
}

BOOL CUnicodeListBox::IsEnabled(int index)
{
    ItemRecord* record = nullptr;
    if (!RecordAt(index, record) || record == nullptr)
        return TRUE;
    return record->enabled;
}

void CUnicodeListBox::Enable(int index, BOOL enabled)
{
    ItemRecord* record = nullptr;
    if (!RecordAt(index, record))
        return;
    const bool made = record == nullptr;
    if (made)
        record = NewRecord(m_DefaultCodePage, FontCharSet());
    record->enabled = enabled;
    if (!StoreRecord(index, record) && made)
        FreeRecord(record);
    // The text colour depends on the enabled state, so the whole item is redrawn, not just the
    // check box as in SetCheck.
    RECT rect{};
    if (GetItemRect(index, &rect) != LB_ERR)
        InvalidateRect(&rect, FALSE);
}

void CUnicodeListBox::SetCheckStyle(int style)
{
    // The item height is not recomputed here: that happens on WM_CREATE and WM_SETFONT, so set the
    // style before Create if the height is to allow for the box.
    m_bCheckBoxes = TRUE;
    m_CheckStyle = style;
}

// Leaves the box where DrawCheck proposes it. DrawCheck takes the left and top of the result; the
// size stays that of the image.
CRect CUnicodeListBox::OnGetCheckPosition(CRect, CRect rectCheckBox)
{
    return rectCheckBox;
}

LRESULT CUnicodeListBox::OnAddString(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without strings the argument is the caller's item data: it goes into
    // a record of the item's own.
    ItemRecord* record = NewRecord(m_DefaultCodePage, FontCharSet());
    // Filled in before the add: a sorted list compares the new item while adding it, and
    // WM_COMPAREITEM then looks up this record.
    record->userData = (DWORD_PTR)lParam;
    const LRESULT index = CWnd::DefWindowProc(message, wParam, reinterpret_cast<LPARAM>(record));
    if (index == LB_ERR || index == LB_ERRSPACE)
        FreeRecord(record);
    return index;
}

LRESULT CUnicodeListBox::OnFindString(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int count = GetCount();
    int found = -1;
    for (int i = (int)wParam == -1 ? 0 : (int)wParam; i >= 0 && i < count && found < 0; i++) {
        ItemRecord* record = nullptr;
        // The native search would compare record addresses, which callers do not know, so the
        // match is on userData.
        if (RecordAt(i, record) && record != nullptr && record->userData == (DWORD_PTR)lParam)
            found = i;
    }
    if (found >= 0 && message == LB_SELECTSTRING)
        SetCurSel(found);
    return found;
}

LRESULT CUnicodeListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const BOOL strings = (GetStyle() & LBS_HASSTRINGS) != 0;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        if (!strings)
            return OnAddString(message, wParam, lParam);
        break;
    case LB_FINDSTRING:
    case LB_SELECTSTRING:
        if (!strings)
            return OnFindString(message, wParam, lParam);
        break;
    case LB_FINDSTRINGEXACT:
        // A sorted list is searched by means of WM_COMPAREITEM, which OnChildNotify translates, so
        // that search is left to the base class.
        if (!strings && (GetStyle() & LBS_SORT) == 0)
            return OnFindString(message, wParam, lParam);
        break;
    case LB_GETITEMDATA: {
        ItemRecord* record = nullptr;
        if (!RecordAt((int)wParam, record))
            return LB_ERR;
        return record != nullptr ? (LRESULT)record->userData : 0;
    }
    case LB_SETITEMDATA: {
        ItemRecord* record = nullptr;
        if (!RecordAt((int)wParam, record))
            return LB_ERR;
        const bool made = record == nullptr;
        if (made)
            record = NewRecord(m_DefaultCodePage, FontCharSet());
        record->userData = (DWORD_PTR)lParam;
        if (StoreRecord((int)wParam, record))
            return LB_OKAY;
        if (made)
            FreeRecord(record);
        return LB_ERR;
    }
    case LB_SETITEMHEIGHT: {
        // A height below the minimum is raised: 10 becomes 14 when the minimum is 14.
        const int height = std::max((int)LOWORD(lParam), MinimumItemHeight());
        return CListBox::WindowProc(message, wParam, MAKELPARAM(height, 0));
    }
    case WM_CREATE: {
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        UpdateItemHeight();
        return result;
    }
    case WM_SETFONT: {
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        // Runs after the base class, because the measuring reads the font the window has by then.
        UpdateItemHeight();
        return result;
    }
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CUnicodeListBox::UpdateItemHeight()
{
    // In a list of fixed height, index 0 sets the height shared by all items.
    if (HasStyles(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS))
        SetItemHeight(0, (UINT)MinimumItemHeight());
}

BOOL CUnicodeListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM: {
        // A copy, so that the swapped item data and the narrowed rectangle do not reach the
        // sender's structure.
        DRAWITEMSTRUCT item = *reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (m_bCheckBoxes)
            DrawCheck(&item);
        else if (item.itemID != (UINT)-1) {
            ItemRecord* record = nullptr;
            RecordAt((int)item.itemID, record);
            item.itemData = record != nullptr ? record->userData : 0;
        }
        DrawItem(&item);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        if ((GetStyle() & LBS_OWNERDRAWVARIABLE) != 0) {
            auto found = m_Records.find(reinterpret_cast<ItemRecord*>(measure->itemData));
            measure->itemData = found != m_Records.end() ? found->second->userData : 0;
        }
        MeasureItem(measure);
        measure->itemHeight = (UINT)std::max((int)measure->itemHeight, MinimumItemHeight());
        return TRUE;
    }
    case WM_DELETEITEM: {
        DELETEITEMSTRUCT item = *reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
        ItemRecord* record = nullptr;
        auto found = m_Records.find(reinterpret_cast<ItemRecord*>(item.itemData));
        if (found != m_Records.end())
            record = found->second.get();
        else if (item.itemData == 0)
            RecordAt((int)item.itemID, record);
        // userData must be read before FreeRecord destroys the record; DeleteItem then sees the
        // caller's value.
        item.itemData = record != nullptr ? record->userData : 0;
        if (record != nullptr)
            FreeRecord(record);
        DeleteItem(&item);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        COMPAREITEMSTRUCT compare = *reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
        for (ULONG_PTR* data : {&compare.itemData1, &compare.itemData2}) {
            // A value that is no known record is left as it is: in a search, one side is the
            // caller's own data.
            auto found = m_Records.find(reinterpret_cast<ItemRecord*>(*data));
            if (found != m_Records.end())
                *data = found->second->userData;
        }
        if (pResult != nullptr)
            *pResult = CompareItem(&compare);
        return TRUE;
    }
    default:
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    }
}

// Items all have the one height the list box gives them.
void CUnicodeListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{}
