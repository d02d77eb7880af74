// Reading the binary dialog templates: little-endian words, UTF-16
// strings, names that may be ordinals (0xFFFF then the number), items on
// DWORD boundaries.
#include "dialog_template.h"

#include "display.h"

#include <cstring>

namespace afxui {

namespace {

// Decodes a binary dialog template, in the plain or the extended layout, into a DialogTemplate and
// its items. ParseDialogTemplate sends one TemplateReader front to back through the bytes, so the
// order of the read calls is the format itself and must not change. The reader holds a cursor and
// a flag that, once cleared, stays cleared: after a read past the end, later reads give zeros and
// empty strings. That is why the callers check nothing on the way and ask Ok() once at the end.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }

    WORD Word()
    {
        if (!Need(2))
            return 0;
        const WORD value = (WORD)(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return value;
    }

    DWORD Dword()
    {
        // The low half needs its own statement: each Word() moves the cursor, and C++ does not fix
        // which operand of | runs first. Bytes 78 56 34 12 give 0x5678, then 0x12345678.
        const DWORD low = Word();
        return low | ((DWORD)Word() << 16);
    }

    BYTE Byte()
    {
        if (!Need(1))
            return 0;
        return m_data[m_pos++];
    }

    // A zero-terminated UTF-16 string, as ANSI text.
    std::string String()
    {
        std::u16string wide;
        for (WORD unit = Word(); m_ok && unit != 0; unit = Word())
            wide.push_back((char16_t)unit);
        return ToAnsi(QString::fromUtf16(wide.data(), (qsizetype)wide.size()));
    }

    // A name or an ordinal; ordinals come back as "#<n>" with *ordinal set.
    std::string NameOrOrdinal(WORD* ordinal = nullptr)
    {
        if (!Need(2))
            return std::string();
        // Looks at the word without moving, because any value but 0 and 0xFFFF is already the
        // first character of the name, which String() has to read again.
        const WORD first = (WORD)(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        if (first == 0x0000) {
            m_pos += 2;
            return std::string();
        }
        if (first == 0xFFFF) {
            m_pos += 2;
            const WORD number = Word();
            if (ordinal != nullptr)
                *ordinal = number;
            return "#" + std::to_string(number);
        }
        return String();
    }

    void AlignToDword()
    {
        // Rounds the offset from the template's start, not the memory address: 5 becomes 8, and 8
        // stays.
        m_pos = (m_pos + 3) & ~(size_t)3;
    }

    std::vector<BYTE> Bytes(size_t n)
    {
        if (!Need(n))
            return {};
        std::vector<BYTE> bytes(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return bytes;
    }

private:
    bool Need(size_t n)
    {
        if (m_size != kUnknownTemplateSize && m_pos + n > m_size)
            m_ok = false;
        return m_ok;
    }

    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

std::string StandardClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080: return WC_BUTTON;
    case 0x0081: return WC_EDIT;
    case 0x0082: return WC_STATIC;
    case 0x0083: return WC_LISTBOX;
    case 0x0084: return WC_SCROLLBAR;
    case 0x0085: return WC_COMBOBOX;
    default: return "#" + std::to_string(ordinal);
    }
}

void ReadItem(TemplateReader& in, bool extended, DialogItemTemplate& item)
{
    in.AlignToDword();
    // The extended layout puts a help id first, swaps the two style fields and widens the control
    // id to 32 bits.
    if (extended) {
        item.helpId = in.Dword();
        item.exStyle = in.Dword();
        item.style = in.Dword();
    } else {
        item.style = in.Dword();
        item.exStyle = in.Dword();
    }
    item.x = (short)in.Word();
    item.y = (short)in.Word();
    item.cx = (short)in.Word();
    item.cy = (short)in.Word();
    item.id = extended ? in.Dword() : in.Word();
    WORD classOrdinal = 0;
    item.className = in.NameOrOrdinal(&classOrdinal);
    if (classOrdinal != 0)
        item.className = StandardClassName(classOrdinal);
    item.text = in.NameOrOrdinal();
    const WORD extra = in.Word();
    item.creationData = in.Bytes(extra);
}

} // namespace

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& result)
{
    if (data == nullptr)
        return false;
    TemplateReader in(static_cast<const BYTE*>(data), size);
    result = DialogTemplate{};
    const WORD first = in.Word();
    const WORD second = in.Word();
    // Without this signature the same two words are the halves of the style, so they are put
    // together below instead of being read again.
    result.extended = first == 1 && second == 0xFFFF;
    WORD count = 0;
    if (result.extended) {
        result.helpId = in.Dword();
        result.exStyle = in.Dword();
        result.style = in.Dword();
    } else {
        result.style = (DWORD)first | ((DWORD)second << 16);
        result.exStyle = in.Dword();
    }
    count = in.Word();
    result.x = (short)in.Word();
    result.y = (short)in.Word();
    result.cx = (short)in.Word();
    result.cy = (short)in.Word();
    result.menu = in.NameOrOrdinal();
    result.className = in.NameOrOrdinal();
    result.caption = in.String();
    if (result.style & DS_SETFONT) {
        result.hasFont = true;
        result.pointSize = in.Word();
        // The plain layout has no weight, italic or charset; reading them there would take the
        // start of the face name.
        if (result.extended) {
            result.weight = in.Word();
            result.italic = in.Byte();
            result.charset = in.Byte();
        }
        result.face = in.String();
    }
    // A 16-bit count keeps this to 65535 items at most. If the data ends early, the rest are
    // filled with zeros and the result is FALSE, with the template partly filled.
    result.items.resize(count);
    for (DialogItemTemplate& item : result.items)
        ReadItem(in, result.extended, item);
    return in.Ok();
}

} // namespace afxui
