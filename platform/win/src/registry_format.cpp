/*
 * Turns registry file text into a RegTree and a RegTree back into text. Reading brings the input
 * to UTF-8, splits it into lines and walks them with a current key, which a section line sets and
 * value lines fill; a line that cannot be read is counted in badLines and the walk goes on.
 * Writing goes through the three roots and down their subkeys, using quoted text or dword where
 * the data fits that form and a hex list for everything else. The two halves depend on each other:
 * escapes, terminators and continuation lines written by one must be undone by the other.
 */
#include "registry_format.h"

#include "win/registry.h"

#include "text_utf.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace winbase {

namespace {

// Written at the top of each formatted text and compared exactly when reading, so both directions
// share this one spelling.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Accepted when reading but not written.
constexpr std::string_view kOldHeader = "REGEDIT4";
// Used only to wrap hex lists; quoted text is never wrapped, however long.
constexpr size_t kLineWidth = 80;

// --- Reading -------------------------------------------------------------

std::string_view Trim(std::string_view s)
{
    // Moves the ends of the view and copies nothing, so the result is valid only as long as the
    // text behind it.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The lines are views into text, which must outlive them. An empty line stays in the list as an
// empty view.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            // Takes \r\n as one break: "a\r\nb" gives a and b, with no empty line between them.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no break after it; a text ending in a break gets no extra empty
    // line.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Files saved by the registry editor of the original platform are UTF-16.
std::string ToUtf8(std::string_view text)
{
    // FF FE at the start marks UTF-16 with the low byte first.
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF
        && static_cast<unsigned char>(text[1]) == 0xFE) {
        std::u16string units;
        // Starts after the two mark bytes and joins low and high byte, so 41 00 becomes 0x0041. An
        // odd last byte is dropped.
        for (size_t i = 2; i + 1 < text.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i])
                                                  | (static_cast<unsigned char>(text[i + 1]) << 8)));
        return Utf16ToUtf8(units, true);
    }
    // The UTF-8 mark has to go, as Trim would not remove it and the first line would then not
    // equal the header.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return std::string(text);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The limit on digits also guards against overflow, since eight hex digits just fill 32 bits; no
// caller should pass more than 8. "1f" runs as 1, then 1 * 16 + 15 = 31.
std::optional<uint32_t> ParseHexNumber(std::string_view s, size_t maxDigits)
{
    if (s.empty() || s.size() > maxDigits)
        return std::nullopt;
    uint32_t n = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        n = n * 16 + static_cast<uint32_t>(d);
    }
    return n;
}

// A quoted text starting at s[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> ParseQuoted(std::string_view s, size_t& pos)
{
    std::string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out.push_back(s[++i]);
            continue;
        }
        out.push_back(c);
    }
    // No closing quote was found; pos is left unchanged.
    return std::nullopt;
}

std::optional<std::vector<BYTE>> ParseHexList(std::string_view list)
{
    std::vector<BYTE> bytes;
    list = Trim(list);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = Trim(list.substr(0, comma));
        // The rest of the list is cut before the item is judged, so that the next test can tell a
        // trailing comma from a gap. "01,02," is read as two bytes, while "01,,02" fails on its
        // empty middle item.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty() && list.empty())
            break; // a trailing comma
        const auto byte = ParseHexNumber(item, 2);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<BYTE>(*byte));
    }
    // An empty list arrives here with no bytes, which is valid data of size 0 and not an error.
    return bytes;
}

std::vector<BYTE> TextData(std::string_view utf8)
{
    std::u16string units = Utf8ToUtf16(utf8);
    // The file leaves out the terminator, but stored strings carry it: "a" becomes two units, 4
    // bytes. AppendValue takes it off again when writing.
    units.push_back(0);
    std::vector<BYTE> data(units.size() * sizeof(char16_t));
    std::memcpy(data.data(), units.data(), data.size());
    return data;
}

// When isDeletion is set, type and data have no meaning and the named value is to be removed.
struct ParsedValue {
    bool isDeletion = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Expects s already trimmed, since "-" and the prefixes are compared from the first character. An
// empty optional means unreadable, which differs from a value with no data such as "hex:".
std::optional<ParsedValue> ParseData(std::string_view s)
{
    ParsedValue value;
    if (s == "-") {
        value.isDeletion = true;
        return value;
    }
    if (s.starts_with('"')) {
        size_t pos = 0;
        auto text = ParseQuoted(s, pos);
        // Anything but blanks after the closing quote makes the whole value unreadable.
        if (!text || !Trim(s.substr(pos)).empty())
            return std::nullopt;
        value.type = REG_SZ;
        value.data = TextData(*text);
        return value;
    }
    if (s.starts_with("dword:")) {
        const auto n = ParseHexNumber(Trim(s.substr(6)), 8);
        if (!n)
            return std::nullopt;
        value.type = REG_DWORD;
        // Stored low byte first: dword:00000102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<BYTE>(*n >> (8 * i)));
        return value;
    }
    std::string_view list;
    if (s.starts_with("hex:")) {
        value.type = REG_BINARY;
        list = s.substr(4);
    } else if (s.starts_with("hex(")) {
        // For "hex(2):41,00" close is 5, so the type is the one character at 4 and the list starts
        // at 7.
        const size_t close = s.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        const auto type = ParseHexNumber(s.substr(4, close - 4), 8);
        if (!type)
            return std::nullopt;
        // Any number of up to eight digits is taken as the type, so types without a name of their
        // own survive a load and a save.
        value.type = *type;
        list = s.substr(close + 2);
    } else {
        return std::nullopt;
    }
    auto bytes = ParseHexList(list);
    if (!bytes)
        return std::nullopt;
    value.data = std::move(*bytes);
    return value;
}

// "[root\part\part]": the key, created in tree; nullptr when unreadable.
RegKey* ParseSection(std::string_view line, RegTree& tree, bool& isDeletion)
{
    // Searches from the end, because a key's name may itself contain a closing bracket.
    const size_t close = line.rfind(']');
    if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty())
        return nullptr;
    std::string_view path = line.substr(1, close - 1);
    // A section like "[-root\part]" yields no key and removes nothing from the tree; the flag
    // keeps the caller from counting it as a bad line.
    isDeletion = path.starts_with('-');
    if (isDeletion)
        return nullptr;
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('\\', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // Refuses a leading, doubled or trailing backslash and an empty "[]". All parts are read
        // before a key is created, so a bad path leaves the tree as it was.
        if (part.empty())
            return nullptr;
        parts.push_back(Utf8ToUtf16(part));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    const std::u16string root = FoldRegName(parts.front());
    RegKey* key = nullptr;
    if (root == u"HKEY_CURRENT_USER") {
        key = &tree.Root(RegRoot::CurrentUser);
    } else if (root == u"HKEY_LOCAL_MACHINE") {
        key = &tree.Root(RegRoot::LocalMachine);
    } else if (root == u"HKEY_USERS") {
        key = &tree.Root(RegRoot::Users);
    } else if (root == u"HKEY_CLASSES_ROOT") {
        // HKEY_CLASSES_ROOT has no root of its own in the tree: its keys go under the current user
        // at ClassesRootPath(), and are therefore saved in that place too.
        key = &tree.Root(RegRoot::CurrentUser);
        for (const auto& part : ClassesRootPath())
            key = &key->ObtainSubkey(part);
    } else {
        return nullptr;
    }
    // Starts at 1 because the first part named the root.
    for (size_t i = 1; i < parts.size(); ++i)
        key = &key->ObtainSubkey(parts[i]);
    return key;
}

// One "name"=data line (with its continuation lines joined).
bool ParseValueLine(std::string_view line, RegKey& key)
{
    std::string name;
    size_t pos = 0;
    // The name stays empty for @, which is how the default value is stored.
    if (line.starts_with('@')) {
        pos = 1;
    } else {
        auto quoted = ParseQuoted(line, pos);
        if (!quoted)
            return false;
        name = std::move(*quoted);
    }
    std::string_view rest = Trim(line.substr(pos));
    if (!rest.starts_with('='))
        return false;
    // The data is parsed in full before the key is touched, so a bad line leaves an earlier value
    // of that name in place.
    const auto value = ParseData(Trim(rest.substr(1)));
    if (!value)
        return false;
    const std::u16string wideName = Utf8ToUtf16(name);
    // Deleting a value that is not there still counts as a readable line.
    if (value->isDeletion)
        key.RemoveValue(wideName);
    else
        key.SetValue(wideName, value->type, value->data);
    return true;
}

// --- Writing -------------------------------------------------------------

std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // The same two characters that ParseQuoted unescapes; a change here needs the same change
        // there. C:\a is written as C:\\a.
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::u16string Units(const std::vector<BYTE>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    if (!units.empty())
        std::memcpy(units.data(), data.data(), units.size() * sizeof(char16_t));
    return units;
}

// Text that a quoted string gives back exactly: one terminating zero, no
// other zero, and no line break that would end the line early.
bool IsPlainText(const RegValue& value)
{
    // At least two bytes guarantee a last unit to look at, and an even size means that Units drops
    // nothing. Other string types fail here because quoted text is read back as REG_SZ.
    if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0)
        return false;
    const std::u16string units = Units(value.data);
    if (units.back() != 0)
        return false;
    // Stops before the last unit, which is the terminator.
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        if (units[i] == 0 || units[i] == u'\r' || units[i] == u'\n')
            return false;
    }
    return true;
}

// lineStart is the position in out where the current line begins, so the name and the prefix
// already written count towards the width.
void AppendHexList(std::string& out, size_t lineStart, const std::vector<BYTE>& data)
{
    char byte[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        out += byte;
        // The last byte gets neither a comma nor a continuation mark.
        if (i + 1 == data.size())
            break;
        out += ',';
        // Room for the next byte, its comma and the continuation mark.
        if (out.size() - lineStart + 4 > kLineWidth - 1) {
            // A line that is 76 long after its comma ends here with a backslash; one of 75 still
            // takes a byte and a comma, reaching 78 and then 79 with the mark. The new lineStart
            // is just after the break, so the two blanks count as part of the next line.
            out += "\\\n  ";
            lineStart = out.size() - 2;
        }
    }
}

void AppendValue(std::string& out, const RegValue& value)
{
    const size_t lineStart = out.size();
    if (value.name.empty())
        out += '@';
    else
        out += '"' + Escape(Utf16ToUtf8(value.name, true)) + '"';
    out += '=';
    if (IsPlainText(value)) {
        std::u16string text = Units(value.data);
        // Drops the terminator, which TextData puts back on reading.
        text.pop_back();
        out += '"' + Escape(Utf16ToUtf8(text, true)) + '"';
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        // The top byte is widened first, because shifting 0x80 or more left by 24 does not fit in
        // an int. A REG_DWORD that is not 4 bytes long goes out as a hex list instead, keeping its
        // size.
        const uint32_t n = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16)
                           | (static_cast<uint32_t>(value.data[3]) << 24);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", n);
        out += digits;
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            char prefix[24];
            // The longest prefix, "hex(ffffffff):", has 14 characters and fits the buffer.
            std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
            out += prefix;
        }
        AppendHexList(out, lineStart, value.data);
    }
    out += '\n';
}

void AppendKey(std::string& out, const std::string& path, const RegKey& key, bool isRoot)
{
    // A root without values needs no section since it always exists. Any other key gets one even
    // when empty, or it would be lost on the next load.
    if (!isRoot || !key.Values().empty()) {
        out += '[' + path + "]\n";
        for (const RegValue& value : key.Values())
            AppendValue(out, value);
        out += '\n';
    }
    // The path uses the key's own name rather than the folded one it is filed under, so upper and
    // lower case survive.
    for (const auto& [folded, subkey] : key.Subkeys())
        AppendKey(out, path + '\\' + Utf16ToUtf8(subkey->Name(), true), *subkey, false);
}

} // namespace

// Adds to whatever tree already holds: a value met again replaces the earlier one, and nothing is
// cleared first.
RegParseResult ParseRegistryText(std::string_view raw, RegTree& tree)
{
    RegParseResult result;
    // Must stay alive for the whole walk, as lines holds views into it.
    const std::string text = ToUtf8(raw);
    const std::vector<std::string_view> lines = SplitLines(text);
    RegKey* current = nullptr;
    bool seenContent = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (line.empty() || line.starts_with(';'))
            continue;
        // Only the first line that is neither blank nor a comment can be the header. If it is
        // something else it is handled below like any other line.
        if (!seenContent) {
            seenContent = true;
            if (line == kHeader || line == kOldHeader) {
                result.headerFound = true;
                continue;
            }
        }
        if (line.starts_with('[')) {
            bool isDeletion = false;
            // A section that cannot be read also clears the current key, so the values under it
            // are counted as bad instead of landing in the previous key.
            current = ParseSection(line, tree, isDeletion);
            if (!current && !isDeletion)
                ++result.badLines;
            continue;
        }
        if (!line.starts_with('"') && !line.starts_with('@')) {
            ++result.badLines;
            continue;
        }
        // Hex lists go on over lines that end with a backslash.
        std::string joined(line);
        while (joined.ends_with('\\') && joined.find("=hex") != std::string::npos && i + 1 < lines.size()) {
            joined.pop_back();
            // Moving i on here keeps the outer loop from reading the continuation line again on
            // its own.
            joined += Trim(lines[++i]);
        }
        // A value line before the first section has no key to go to and counts as bad.
        if (!current || !ParseValueLine(joined, *current))
            ++result.badLines;
    }
    if (!seenContent)
        result.headerFound = true; // an empty file is a valid empty registry
    return result;
}

std::string FormatRegistryText(const RegTree& tree)
{
    std::string out(kHeader);
    out += "\n\n";
    // Keys reached through HKEY_CLASSES_ROOT need no pass of their own, as they lie under the
    // current user.
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine, RegRoot::Users})
        AppendKey(out, RegRootName(root), tree.Root(root), true);
    return out;
}

} // namespace winbase
