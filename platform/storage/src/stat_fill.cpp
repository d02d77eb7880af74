/*
 * Fills a STATSTG from an element, with the name and mode supplied by the caller, because a root
 * reports its file's path instead of the element's name.
 */
#include "stat_fill.h"

#include <cstring>

namespace storage_detail {

HRESULT FillStat(STATSTG& stat, const Element& element, std::u16string_view name, DWORD grfMode, DWORD grfStatFlag)
{
    stat = STATSTG{};
    if (!(grfStatFlag & STATFLAG_NONAME)) {
        // One unit more for the terminator, which a string_view does not promise to have.
        auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
        if (!copy)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(copy, name.data(), name.size() * sizeof(OLECHAR));
        copy[name.size()] = 0;
        stat.pwcsName = copy;
    }
    stat.type = element.IsStorage() ? STGTY_STORAGE : STGTY_STREAM;
    stat.cbSize.QuadPart = element.IsStorage() ? 0 : element.bytes.size();
    stat.mtime = element.modified;
    stat.ctime = element.created;
    stat.grfMode = grfMode;
    stat.clsid = element.clsid;
    stat.grfStateBits = element.stateBits;
    return S_OK;
}

} // namespace storage_detail
