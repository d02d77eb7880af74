// The in-memory tree of a compound file: storages holding streams and
// further storages. Open objects share the elements they work on; an element
// cut from the tree (reverted, or its file closed) answers STG_E_REVERTED.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/guid.h"
#include "win/types.h"

namespace storage_detail {

enum class ElementKind : uint8_t { Storage, Stream };

struct Element {
    ElementKind kind = ElementKind::Storage;
    std::u16string name;
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME created{};
    FILETIME modified{};
    std::vector<uint8_t> bytes;                     // a stream's content
    std::vector<std::shared_ptr<Element>> children; // a storage's, in directory order
    int openCount = 0;                              // open objects on it (they are exclusive)
    bool detached = false;

    bool IsStorage() const { return kind == ElementKind::Storage; }
};

using ElementPtr = std::shared_ptr<Element>;

// Directory order: shorter names first, then by upper-cased UTF-16 units.
// Names that compare equal are the same element (case is ignored).
int CompareNames(std::u16string_view a, std::u16string_view b);

// 1 to 31 units, none of them '/', '\\', ':' or '!'.
bool IsValidElementName(std::u16string_view name);

ElementPtr FindChild(const Element& storage, std::u16string_view name);
void InsertChild(Element& storage, ElementPtr child);
void RemoveChild(Element& storage, const Element* child);

ElementPtr NewElement(ElementKind kind, std::u16string_view name);

// A copy of the element and everything under it, not open and not detached.
ElementPtr DeepCopy(const Element& element);
// Marks every element under this one (not itself) as cut from the tree.
void DetachChildren(Element& element);

FILETIME CurrentFileTime();

} // namespace storage_detail
