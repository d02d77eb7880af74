/*
 * Enumerates a storage's children as STATSTG records. The enumerator takes its own copy of the
 * child list when created, so children added or removed later do not shift its position. The
 * elements themselves are shared, so Next reports their state at the time of the call.
 */
#include "element_enum.h"

#include <new>
#include <vector>

#include "com_object.h"
#include "stat_fill.h"

namespace storage_detail {

namespace {

class ElementEnumerator final : public ComObject<IEnumSTATSTG, IID_IEnumSTATSTG> {
public:
    explicit ElementEnumerator(std::vector<ElementPtr> elements, size_t position = 0)
        : m_elements(std::move(elements)), m_position(position)
    {
    }
    virtual ~ElementEnumerator() = default;

    STDMETHODIMP Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override
    {
        if (pceltFetched)
            *pceltFetched = 0;
        if (!rgelt)
            return STG_E_INVALIDPOINTER;
        // Without a count the caller could not tell how many records are filled, so only single
        // fetches may omit it.
        if (!pceltFetched && celt != 1)
            return STG_E_INVALIDPARAMETER;
        ULONG fetched = 0;
        // With 5 elements and position 3, asking for 4 fills 2 records, moves to 5 and returns
        // S_FALSE.
        while (fetched < celt && m_position < m_elements.size()) {
            const Element& element = *m_elements[m_position];
            const HRESULT hr = FillStat(rgelt[fetched], element, element.name, 0, STATFLAG_DEFAULT);
            // All or nothing: the names already handed out are freed and the position goes back,
            // so the same call can be repeated.
            if (FAILED(hr)) {
                for (ULONG i = 0; i < fetched; ++i) {
                    CoTaskMemFree(rgelt[i].pwcsName);
                    rgelt[i].pwcsName = nullptr;
                }
                m_position -= fetched;
                return hr;
            }
            ++fetched;
            ++m_position;
        }
        if (pceltFetched)
            *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG celt) override
    {
        const size_t left = m_elements.size() - m_position;
        // Compares with what is left instead of adding first, so a huge celt cannot overflow the
        // position.
        if (celt > left) {
            m_position = m_elements.size();
            return S_FALSE;
        }
        m_position += celt;
        return S_OK;
    }

    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(IEnumSTATSTG** ppenum) override
    {
        if (!ppenum)
            return STG_E_INVALIDPOINTER;
        // The clone gets the same list and position, then moves on independently.
        try {
            *ppenum = new ElementEnumerator(m_elements, m_position);
            return S_OK;
        } catch (const std::bad_alloc&) {
            *ppenum = nullptr;
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

private:
    std::vector<ElementPtr> m_elements;
    // Stays between 0 and the list's size; the size means the end is reached.
    size_t m_position;
};

} // namespace

HRESULT CreateElementEnumerator(const Element& storage, IEnumSTATSTG** ppenum)
{
    // The caller receives the object's first reference and must release it. ppenum is written
    // unchecked, so it must not be null.
    try {
        *ppenum = new ElementEnumerator(storage.children);
        return S_OK;
    } catch (const std::bad_alloc&) {
        *ppenum = nullptr;
        return STG_E_INSUFFICIENTMEMORY;
    }
}

} // namespace storage_detail
