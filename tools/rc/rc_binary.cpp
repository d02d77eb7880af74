// Writing resources in their binary forms (little-endian, UTF-16 text).
#include "rc_binary.h"

#include "rc_source.h"
#include "rc_text.h"

#include <algorithm>
#include <cctype>

namespace rc {

namespace {

// Lays out parsed dialogs, menus and accelerator tables as the byte sequences Windows defines for
// these resources. Each public function fills its own Writer field by field and returns the bytes,
// so the order of the calls is the format itself. Writer appends at the end and never goes back,
// which is why end marks are worked out before an entry is written. Input that has no valid form,
// such as an empty menu, throws an Error carrying the place given in where.
class Writer {
public:
    std::vector<uint8_t> bytes;

    // Shifting fixes the byte order whatever the host uses: 0x0409 becomes 09 04.
    void Word(uint16_t value)
    {
        bytes.push_back((uint8_t)value);
        bytes.push_back((uint8_t)(value >> 8));
    }

    void Dword(uint32_t value)
    {
        Word((uint16_t)value);
        Word((uint16_t)(value >> 16));
    }

    void Byte(uint8_t value) { bytes.push_back(value); }

    void String(const std::string& utf8, const std::string& where)
    {
        // The terminating zero is written for empty text too, so an empty string is a single zero
        // word.
        for (char16_t unit : Utf16FromUtf8(utf8, where))
            Word((uint16_t)unit);
        Word(0);
    }

    // A name or an ordinal (0xFFFF then the number); empty is 0.
    void NameOrOrdinal(const ResourceId& id, const std::string& where)
    {
        if (id.isNumber) {
            Word(0xFFFF);
            Word(id.number);
        } else {
            String(id.text, where);
        }
    }

    void AlignToDword()
    {
        // Counts from the start of the buffer: at 26 bytes two zeros are added, at 28 none.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
};

// The standard control classes go in as ordinals.
void WriteClass(Writer& out, const std::string& className, const std::string& where)
{
    static const std::pair<const char*, uint16_t> kOrdinals[] = {
        {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
    };
    // The upper-case copy serves only the comparison, so "Button" becomes 0xFFFF 0x80, while a
    // class not in the table keeps its own spelling.
    std::string upper = className;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    for (const auto& [name, ordinal] : kOrdinals) {
        if (upper == name) {
            out.Word(0xFFFF);
            out.Word(ordinal);
            return;
        }
    }
    out.String(className, where);
}

void WriteMenuItems(Writer& out, const std::vector<MenuEntry>& items, const std::string& where)
{
    constexpr uint16_t kPopup = 0x0010;
    constexpr uint16_t kEnd = 0x0080;
    for (size_t i = 0; i < items.size(); i++) {
        const MenuEntry& item = items[i];
        // The format holds no item count; a reader stops at the item marked as last. Each submenu
        // marks its own last item in the recursive call.
        const uint16_t flags = (uint16_t)(item.flags | (i + 1 == items.size() ? kEnd : 0));
        out.Word(flags);
        // A popup has no id word, and a reader would take one for the start of its text. A
        // separator has id 0 and empty text.
        if (!(item.flags & kPopup))
            out.Word(item.separator ? 0 : item.id);
        out.String(item.separator ? "" : item.text, where);
        if (item.flags & kPopup) {
            // Without items nothing would carry the end mark, and a reader would run on into the
            // next entry of the outer menu.
            if (item.children.empty())
                throw Error(where, "a POPUP without items");
            WriteMenuItems(out, item.children, where);
        }
    }
}

} // namespace

std::vector<uint8_t> DialogTemplateBytes(const Dialog& dialog, const std::string& where)
{
    Writer out;
    if (dialog.extended) {
        // The words 1 and 0xFFFF tell a reader that this is the extended form, which also puts the
        // extended style before the style; the plain form has them the other way round.
        out.Word(1);
        out.Word(0xFFFF);
        out.Dword(dialog.helpId);
        out.Dword(dialog.exStyle);
        out.Dword(dialog.style);
    } else {
        out.Dword(dialog.style);
        out.Dword(dialog.exStyle);
    }
    out.Word((uint16_t)dialog.controls.size());
    out.Word((uint16_t)dialog.x);
    out.Word((uint16_t)dialog.y);
    out.Word((uint16_t)dialog.cx);
    out.Word((uint16_t)dialog.cy);
    if (dialog.hasMenu)
        out.NameOrOrdinal(dialog.menu, where);
    else
        out.Word(0);
    if (dialog.className.empty())
        out.Word(0);
    else
        out.String(dialog.className, where);
    out.String(dialog.caption, where);
    // A reader looks at the font bit in the style to learn whether this block follows, so hasFont
    // must agree with dialog.style.
    if (dialog.hasFont) {
        out.Word(dialog.pointSize);
        if (dialog.extended) {
            out.Word(dialog.weight);
            out.Byte(dialog.italic);
            out.Byte(dialog.charset);
        }
        out.String(dialog.face, where);
    }
    for (const DialogControl& control : dialog.controls) {
        // Each control must start on a four-byte boundary. Padding before it rather than after it
        // leaves none behind the last one.
        out.AlignToDword();
        if (dialog.extended) {
            out.Dword(control.helpId);
            out.Dword(control.exStyle);
            out.Dword(control.style);
        } else {
            out.Dword(control.style);
            out.Dword(control.exStyle);
        }
        out.Word((uint16_t)control.x);
        out.Word((uint16_t)control.y);
        out.Word((uint16_t)control.cx);
        out.Word((uint16_t)control.cy);
        // The id takes 32 bits in the extended form and 16 in the plain one.
        if (dialog.extended)
            out.Dword(control.id);
        else
            out.Word((uint16_t)control.id);
        WriteClass(out, control.className, where);
        out.String(control.text, where);
        out.Word(0); // no creation data
    }
    return out.bytes;
}

std::vector<uint8_t> MenuTemplateBytes(const std::vector<MenuEntry>& items, const std::string& where)
{
    Writer out;
    out.Word(0); // version
    out.Word(0); // header size
    if (items.empty())
        throw Error(where, "a MENU without items");
    WriteMenuItems(out, items, where);
    return out.bytes;
}

std::vector<uint8_t> AcceleratorTableBytes(const std::vector<Accelerator>& entries)
{
    Writer out;
    for (size_t i = 0; i < entries.size(); i++) {
        // 0x80 marks the last entry, as the table holds no count. An empty list gives no bytes at
        // all.
        out.Word((uint16_t)(entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0)));
        out.Word(entries[i].key);
        out.Word(entries[i].command);
        // Padding that brings each entry to eight bytes.
        out.Word(0);
    }
    return out.bytes;
}

} // namespace rc
