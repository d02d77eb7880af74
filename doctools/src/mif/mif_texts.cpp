/*
 * Finds quoted texts inside a statement held as one string and swaps them in place. SplitIndexText
 * and TranslateIndexText share EndsPiece as the rule for where an entry ends, so the entries
 * looked up in a merge are cut like those of the split. If the two differed, keys would no longer
 * match.
 */
#include "mif_texts.h"

#include <cstring>

bool FindQuoted(const std::string& s, const char* open, size_t from, size_t& begin, size_t& end)
{
    const size_t at = s.find(open, from);
    if (at == std::string::npos)
        return false;
    begin = at + std::strlen(open);
    end = s.find('\'', begin);
    return end != std::string::npos;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

namespace {

bool EndsPiece(char c, short splitOptions)
{
    // With 0 nothing is cut; with 1 "a;b:c" gives "a" and "b:c"; with 2 it gives three entries.
    return (c == ';' && splitOptions > 0) || (c == ':' && splitOptions == 2);
}

} // namespace

std::vector<std::string> SplitIndexText(const std::string& text, short splitOptions)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (EndsPiece(c, splitOptions)) {
            pieces.push_back(piece); // also an empty one between two separators
            piece.clear();
        } else {
            piece += c;
        }
    }
    // A last empty entry is left out: "a;" gives one entry, "a;;b" three.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::string TranslateIndexText(const std::string& text, short splitOptions,
                               const std::function<const std::string*(const std::string&)>& translation)
{
    auto translated = [&](const std::string& piece) {
        const std::string* found = translation(piece);
        return found ? *found : piece;
    };
    std::string out;
    std::string piece;
    for (char c : text) {
        if (EndsPiece(c, splitOptions)) {
            out += translated(piece);
            out += c;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        out += translated(piece);
    return out;
}

void ForEachDefinition(std::string& statement, const char* nameTag, const char* defTag,
                       const std::function<void(const std::string& name, std::string& definition)>& visit)
{
    size_t from = 0;
    size_t nameBegin, nameEnd;
    while (FindQuoted(statement, nameTag, from, nameBegin, nameEnd)) {
        const std::string name = statement.substr(nameBegin, nameEnd - nameBegin);
        size_t defBegin, defEnd;
        if (!FindQuoted(statement, defTag, nameEnd, defBegin, defEnd))
            break;
        std::string definition = statement.substr(defBegin, defEnd - defBegin);
        visit(name, definition);
        statement.replace(defBegin, defEnd - defBegin, definition);
        // The search goes on behind the new text, by its new length, so a translation is not
        // itself searched for tags and a longer one does not upset the next pair.
        from = defBegin + definition.size();
    }
}
