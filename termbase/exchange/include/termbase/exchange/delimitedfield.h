// The fields of a delimited text line, as the import and the wizard's
// preview both cut them: a delimiter inside a qualified part belongs to the
// text, and inside such a part a doubled qualifier stands for one. Ch is
// char for the bytes of an ANSI line, char16_t for a UTF-16 one.
#pragma once

#include <string>

namespace delimited {

// The qualifier that closes the part opened at position open; npos when
// the part runs to the end of the line.
template <typename Ch>
size_t ClosingQualifier(const std::basic_string<Ch>& line, size_t open, Ch qualifier)
{
    for (size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] != qualifier)
            continue;
        if (i + 1 < line.size() && line[i + 1] == qualifier) {
            ++i; // a doubled qualifier: text
            continue;
        }
        return i;
    }
    return std::basic_string<Ch>::npos;
}

// The delimiter that ends the field starting at p; npos when the field
// runs to the end of the line.
template <typename Ch>
size_t FieldEnd(const std::basic_string<Ch>& line, size_t p, Ch delimiter, Ch qualifier, bool qualifierUsed)
{
    constexpr size_t none = std::basic_string<Ch>::npos;
    for (;;) {
        const size_t d = line.find(delimiter, p);
        if (!qualifierUsed)
            return d;
        const size_t q = line.find(qualifier, p);
        if (q == none || q > d)
            return d;
        const size_t closing = ClosingQualifier(line, q, qualifier);
        if (closing == none)
            return none;
        p = closing + 1;
    }
}

// The text of a field without its qualifiers: each qualified part loses
// the qualifiers around it, and inside one a doubled qualifier leaves one.
template <typename Ch>
void RemoveQualifiers(std::basic_string<Ch>& text, Ch qualifier)
{
    std::basic_string<Ch> out;
    out.reserve(text.size());
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != qualifier) {
            out.push_back(text[i]);
        } else if (!inside) {
            inside = true;
        } else if (i + 1 < text.size() && text[i + 1] == qualifier) {
            out.push_back(qualifier);
            ++i;
        } else {
            inside = false;
        }
    }
    text.swap(out);
}

} // namespace delimited
