// The language and encoding combo boxes and the selection lists.
#include "views/langcombos.h"

#include "afxui/afxwin.h"
#include "textcore/cpcatalogue.h"
#include "textcore/languages.h"
#include "textcore/zefconv.h"
#include "views/dialog_strings.h"

#include <algorithm>
#include <vector>

namespace {

// Room for the drop-down's scroll bar beside the widest description.
constexpr int kDroppedWidthMargin = 25;

// A negative index, such as CB_ERR from an empty selection or a failed search, gives NULL. Other
// rows return the pointer LoadAndSelectEncoding stored, which leads into g_CodePageTable, so
// callers must not free it.
const CodePageEntry* EntryAt(CComboBox& combo, int nIndex)
{
    return nIndex < 0 ? NULL : static_cast<const CodePageEntry*>(combo.GetItemDataPtr(nIndex));
}

// The index of the code page's item, CB_ERR when the combo lacks it.
int FindCodePage(CComboBox& combo, UINT nCodePage)
{
    for (int i = 0; i < combo.GetCount(); i++) {
        const CodePageEntry* pEntry = EntryAt(combo, i);
        if (pEntry != NULL && pEntry->uiCodePage == nCodePage)
            return i;
    }
    return CB_ERR;
}

// Rows are matched by their shown text, ignoring case, and not by the code in their item data. If
// no row matches, the combo ends with nothing selected and the earlier choice is lost.
void SelectLanguageItem(CComboBox& combo, const CString& strLangCode)
{
    // The shown names are in the process's code page, the table's in 1252.
    const CString strWanted = FromWestern(GetLangDescription(strLangCode));
    for (int i = 0; i < combo.GetCount(); i++) {
        CString strText;
        combo.GetLBText(i, strText);
        if (strText.CompareNoCase(strWanted) == 0) {
            combo.SetCurSel(i);
            return;
        }
    }
    combo.SetCurSel(-1);
}

// The selected items, last first, so that deleting them keeps the rest in place.
std::vector<int> SelectedItemsLastFirst(CListBox& list)
{
    std::vector<int> items;
    const int nCount = list.GetSelCount();
    if (nCount == LB_ERR) { // a single-selection list
        if (list.GetCurSel() != LB_ERR)
            items.push_back(list.GetCurSel());
    } else if (nCount > 0) {
        items.resize((size_t)nCount);
        // GetSelItems returns how many indexes it copied, or LB_ERR. The clamp to 0 matters
        // because -1 cast to size_t would ask for an enormous vector.
        items.resize((size_t)std::max(0, list.GetSelItems(nCount, items.data())));
    }
    // Sorting through reverse iterators gives descending order: rows 0 and 2 come out as 2, 0, so
    // deleting row 2 does not shift row 0.
    std::sort(items.rbegin(), items.rend());
    return items;
}

// Each row's item data must be 0 or the POSITION of its element in pElements, as
// AddToFrequencySelection stores it. With NULL for pElements only the rows go and the elements
// stay.
template <class TList>
void RemoveSelectionWithElements(CListBox& list, TList* pElements)
{
    for (const int nItem : SelectedItemsLastFirst(list)) {
        // The position has to be read before DeleteString, which discards the row's item data.
        const POSITION pos = reinterpret_cast<POSITION>(list.GetItemData(nItem));
        if (pElements != NULL && pos != NULL)
            pElements->RemoveAt(pos);
        list.DeleteString((UINT)nItem);
    }
}

} // namespace

// Rows are appended without clearing the combo, so it should be empty on entry. The table ends at
// the row whose code is NULL.
void LoadAndSelectLanguage(CComboBox& combo, const CString& strLangCode)
{
    for (const LanguageTableEntry* pRow = LanguageTable; pRow->lpszCode != NULL; pRow++) {
        // The returned index is used because a sorted combo may insert the row anywhere. A
        // negative result is an error, not a row.
        const int nIndex = combo.AddString(FromWestern(pRow->lpszDescription));
        if (nIndex >= 0)
            combo.SetItemDataPtr(nIndex, const_cast<char*>(pRow->lpszCode));
    }
    SelectLanguageItem(combo, strLangCode);
}

// Fills an empty combo with the valid code pages only; each row points at its table entry, so the
// table must outlive the combo's use.
void LoadAndSelectEncoding(CComboBox& combo, UINT nCodePage)
{
    InitCodePageTable();
    if (g_CodePageTable == NULL)
        return;
    CClientDC dc(&combo);
    // The text is measured in the combo's own font, as the device context's default font would
    // give other widths. The old font goes back before dc is destroyed.
    CFont* pOldFont = dc.SelectObject(combo.GetFont());
    int nWidest = 0;
    for (CodePageEntry* pEntry = g_CodePageTable; pEntry->lpszDescription != NULL; pEntry++) {
        if (!zefIsValidCodePage(pEntry->uiCodePage))
            continue;
        const int nIndex = combo.AddString(pEntry->lpszDescription);
        if (nIndex < 0)
            continue;
        combo.SetItemDataPtr(nIndex, pEntry);
        nWidest = std::max(nWidest, (int)dc.GetTextExtent(CString(pEntry->lpszDescription)).cx);
    }
    dc.SelectObject(pOldFont);
    // A widest description of 180 pixels makes the list 205 wide.
    combo.SendMessage(CB_SETDROPPEDWIDTH, (WPARAM)(nWidest + kDroppedWidthMargin), 0);
    combo.SetCurSel(FindCodePage(combo, nCodePage));
}

// A code page of 0 on return means that no language is selected or none was found for it. The
// encoding combo then keeps its selection.
void SelectLanguage(CComboBox& langCombo, CComboBox* pEncodingCombo, CString& strLangCode, UINT& nCodePage)
{
    nCodePage = 0;
    SelectLanguage(langCombo, strLangCode);
    if (strLangCode.IsEmpty())
        return;
    CString strDescription;
    // The order is the preference: the first family with a nonzero code page wins, so DOS and ISO
    // are asked only when Windows has none.
    for (const BYTE mask : {CPMASK_WINDOWS, CPMASK_DOS, CPMASK_ISO}) {
        nCodePage = (UINT)FindLangCP(strLangCode, mask, strDescription);
        if (nCodePage != 0)
            break;
    }
    // A code page without a row in the combo gives CB_ERR, which clears the selection there.
    if (nCodePage != 0 && pEncodingCombo != NULL)
        pEncodingCombo->SetCurSel(FindCodePage(*pEncodingCombo, nCodePage));
}

void SelectLanguage(CComboBox& combo, CString& strLangCode)
{
    strLangCode.Empty();
    const int nSel = combo.GetCurSel();
    const char* pCode = nSel == CB_ERR ? NULL : static_cast<const char*>(combo.GetItemDataPtr(nSel));
    if (pCode != NULL)
        strLangCode = pCode;
}

void SelectLanguageAndEncoding(CComboBox* pLangCombo, CComboBox* pEncodingCombo, const CString& strLangCode,
                               UINT nCodePage)
{
    if (pLangCombo != NULL)
        SelectLanguageItem(*pLangCombo, strLangCode);
    if (pEncodingCombo != NULL)
        pEncodingCombo->SetCurSel(FindCodePage(*pEncodingCombo, nCodePage));
}

// When the combo lacks the code page, its selection is cleared but strCharset keeps its old value.
// An entry without a second charset name empties it.
void SelectEncoding(CComboBox& combo, UINT nCodePage, CString& strCharset)
{
    const int nIndex = FindCodePage(combo, nCodePage);
    combo.SetCurSel(nIndex);
    if (const CodePageEntry* pEntry = EntryAt(combo, nIndex))
        strCharset = pEntry->lpszCharset[1] != NULL ? pEntry->lpszCharset[1] : "";
}

// Unlike SelectEncoding, both outputs are reset first, so no selection reads as 0 and an empty
// charset.
void GetEncoding(CComboBox& combo, UINT& nCodePage, CString& strCharset)
{
    nCodePage = 0;
    strCharset.Empty();
    if (const CodePageEntry* pEntry = EntryAt(combo, combo.GetCurSel())) {
        nCodePage = pEntry->uiCodePage;
        if (pEntry->lpszCharset[1] != NULL)
            strCharset = pEntry->lpszCharset[1];
    }
}

void GetEncoding(CComboBox& combo, UINT& nCodePage)
{
    CString strCharset;
    GetEncoding(combo, nCodePage, strCharset);
}

void RemoveListSelection(CListBox& list)
{
    // NULL has no type from which TList could be deduced, so it is named here.
    RemoveSelectionWithElements<CStringList>(list, NULL);
}

void RemoveListSelection(CListBox& list, CStringList& strings, BOOL bRemoveElements)
{
    RemoveSelectionWithElements(list, bRemoveElements ? &strings : NULL);
}

void RemoveListSelection(CListBox& list, CSelectedPairList& pairs)
{
    RemoveSelectionWithElements(list, &pairs);
    list.SetCurSel(0);
}

void RemoveListSelection(CListBox& list, CSelFilesList& files)
{
    RemoveSelectionWithElements(list, &files);
    list.SetCurSel(0);
}

// The pair and its row are tied by the POSITION, not by index, so a sorting list box still removes
// the right pair. Duplicates are not checked.
void AddToFrequencySelection(CListBox& list, CSelectedPairList& pairs, const CString& strLangCode, UINT nCodePage)
{
    CSelectedPair pair(strLangCode, nCodePage);
    const POSITION pos = pairs.AddTail(pair);
    const CString strItem =
        FromWestern(GetLangDescription(strLangCode)) + " [" + GetCPDescription((long)nCodePage) + "]";
    const int nIndex = list.AddString(strItem);
    if (nIndex >= 0)
        list.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pos));
}
