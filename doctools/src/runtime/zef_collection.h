// The automation collection of the error lists: 1-based Item, Count, Add
// and Remove. Clients hold the same object the class adds to, so they see
// later additions and removals.
#pragma once

#include <vector>

#include "com/automation_object.h"
#include "zef_text.h"

// {5E0C6F47-9F43-4E52-A8C1-0C2C55B1F2A1}
inline constexpr IID IID_ZefCollection = {0x5E0C6F47, 0x9F43, 0x4E52, {0xA8, 0xC1, 0x0C, 0x2C, 0x55, 0xB1, 0xF2, 0xA1}};

class CZefCollection : public CAutomationObject<CZefCollection, IDispatch, &IID_ZefCollection> {
public:
    // The class's own use.
    void AddText(const ZString& text);
    long Count() const { return static_cast<long>(m_items.size()); }
    // Item number index (from 1); empty outside 1 to Count.
    ZString TextAt(long index) const;
    // Empties the list one item at a time from the first; the object stays.
    void Clear();

    // The dispatch interface.
    STDMETHODIMP Item(VARIANT index, VARIANT* retval);
    STDMETHODIMP Add(VARIANT item);
    STDMETHODIMP get_Count(long* retval);
    STDMETHODIMP Remove(VARIANT index);
    DECLARE_DISPATCH_TABLE()

    ~CZefCollection() override;

private:
    long IndexOf(const VARIANT& index) const;

    std::vector<VARIANT> m_items;
};
