/*
 * Holds a list of variants that the library fills with text and automation clients read and change
 * through the dispatch table. Item and Remove pass the client's index through IndexOf before they
 * touch the vector. The list owns what its variants hold, so entries are cleared before they leave
 * it.
 */
#include "zef_collection.h"

#include "com/variant.h"
#include "zef_errors.h"

BEGIN_DISPATCH_TABLE(CZefCollection)
    DISP_METHOD_RETVAL(0, "Item", Item, "Index")
    DISP_PROPGET(0, "Item", Item)
    DISP_METHOD(1, "Add", Add, "Item")
    DISP_PROPGET(2, "Count", get_Count)
    DISP_METHOD(3, "Remove", Remove, "Index")
END_DISPATCH_TABLE()

CZefCollection::~CZefCollection()
{
    Clear();
}

void CZefCollection::AddText(const ZString& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ToBstr(text);
    m_items.push_back(v);
}

ZString CZefCollection::TextAt(long index) const
{
    if (index < 1 || index > Count())
        return {};
    ZString text;
    VariantText(m_items[static_cast<size_t>(index - 1)], text);
    return text;
}

void CZefCollection::Clear()
{
    // First to last, as removing them one at a time from the first would.
    for (VARIANT& item : m_items)
        VariantClear(&item);
    m_items.clear();
}

// Accepts whatever converts to a long, so the text "2" finds item 2. ZefRaise does not return, so
// callers get a number from 1 to Count.
long CZefCollection::IndexOf(const VARIANT& index) const
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
        ZefRaise(kZefInvalidCall);
    const long i = number.lVal;
    if (i < 1 || i > Count())
        ZefRaise(kZefSubscriptRange);
    return i;
}

STDMETHODIMP CZefCollection::Item(VARIANT index, VARIANT* retval)
{
    const long i = IndexOf(index);
    return VariantCopy(retval, &m_items[static_cast<size_t>(i - 1)]);
}

STDMETHODIMP CZefCollection::Add(VARIANT item)
{
    VARIANT copy;
    VariantInit(&copy);
    // Follows a by-reference variant to its value, so the list does not keep a pointer into the
    // caller's variable.
    const HRESULT hr = VariantCopyInd(&copy, &item);
    if (FAILED(hr))
        return hr;
    m_items.push_back(copy);
    return S_OK;
}

STDMETHODIMP CZefCollection::get_Count(long* retval)
{
    *retval = Count();
    return S_OK;
}

STDMETHODIMP CZefCollection::Remove(VARIANT index)
{
    const long i = IndexOf(index);
    // Erasing a VARIANT frees nothing, so its string or object is released first.
    VariantClear(&m_items[static_cast<size_t>(i - 1)]);
    m_items.erase(m_items.begin() + (i - 1));
    return S_OK;
}
