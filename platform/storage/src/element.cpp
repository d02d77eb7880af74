/*
 * Keeps the element tree in directory order and looks names up in it. CompareNames defines both
 * the order and equality, and FindChild and InsertChild rely on it through a binary search over
 * children. That list must therefore stay sorted, and a child's name must not change while it is
 * in there.
 */
#include "element.h"

#include <algorithm>
#include <unicode/uchar.h>

#include "win/systime.h"

namespace storage_detail {

namespace {

char16_t UpperUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c; // surrogate halves compare as they are
    const UChar32 upper = u_toupper(c);
    // Each unit must map to one unit, so an upper case beyond 0xFFFF is dropped and the character
    // stands for itself.
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

auto LowerBound(const Element& storage, std::u16string_view name)
{
    return std::lower_bound(storage.children.begin(), storage.children.end(), name,
                            [](const ElementPtr& child, std::u16string_view key) {
                                return CompareNames(child->name, key) < 0;
                            });
}

} // namespace

int CompareNames(std::u16string_view a, std::u16string_view b)
{
    // Length decides first, so "Zeta" comes before "alpha". With equal lengths "abc" comes before
    // "ABD", and "Data" equals "DATA".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t ua = UpperUnit(a[i]);
        const char16_t ub = UpperUnit(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

bool IsValidElementName(std::u16string_view name)
{
    // 31 units and a terminating zero fill the 64-byte name field of a directory entry.
    if (name.empty() || name.size() > 31)
        return false;
    return name.find_first_of(u"/\\:!") == std::u16string_view::npos;
}

ElementPtr FindChild(const Element& storage, std::u16string_view name)
{
    auto it = LowerBound(storage, name);
    // The search yields the first child not below name, which may be a different one, so equality
    // is checked as well.
    if (it != storage.children.end() && CompareNames((*it)->name, name) == 0)
        return *it;
    return nullptr;
}

void InsertChild(Element& storage, ElementPtr child)
{
    // Equal names are not refused: the new child would land in front of the old one and hide it
    // from FindChild.
    auto it = LowerBound(storage, child->name);
    storage.children.insert(it, std::move(child));
}

void RemoveChild(Element& storage, const Element* child)
{
    auto& kids = storage.children;
    // Matches by identity, not by name. Other holders of the pointer keep the element alive, and
    // its detached flag is not touched.
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [child](const ElementPtr& p) { return p.get() == child; }),
               kids.end());
}

ElementPtr NewElement(ElementKind kind, std::u16string_view name)
{
    auto element = std::make_shared<Element>();
    element->kind = kind;
    element->name = name;
    // Only storages get times here; a stream's stay zero.
    if (kind == ElementKind::Storage) {
        element->created = CurrentFileTime();
        element->modified = element->created;
    }
    return element;
}

ElementPtr DeepCopy(const Element& element)
{
    auto copy = std::make_shared<Element>();
    copy->kind = element.kind;
    copy->name = element.name;
    copy->clsid = element.clsid;
    copy->stateBits = element.stateBits;
    copy->created = element.created;
    copy->modified = element.modified;
    copy->bytes = element.bytes;
    copy->children.reserve(element.children.size());
    // Children are copied in their existing order, so the new list is sorted without another
    // search.
    for (const ElementPtr& child : element.children)
        copy->children.push_back(DeepCopy(*child));
    return copy;
}

void DetachChildren(Element& element)
{
    for (const ElementPtr& child : element.children) {
        // Open objects share these elements, so they see the flag through their own pointers.
        child->detached = true;
        DetachChildren(*child);
    }
}

FILETIME CurrentFileTime()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return now;
}

} // namespace storage_detail
