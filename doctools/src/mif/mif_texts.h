// The translatable texts inside MIF statements: index marker texts cut into
// entries, cross-reference and variable definitions, paragraph number
// formats; found for extraction and replaced for the merge.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The text between the first `open` in s (from `from` on) and the next "'".
// Positions are of the text itself; false when either is missing.
bool FindQuoted(const std::string& s, const char* open, size_t from, size_t& begin, size_t& end);

// The entries of an index marker text as SplitOptions divides it.
std::vector<std::string> SplitIndexText(const std::string& text, short splitOptions);
// The marker text with each entry replaced by its translation (the entry
// itself when there is none), the separators kept.
std::string TranslateIndexText(const std::string& text, short splitOptions,
                               const std::function<const std::string*(const std::string&)>& translation);

// Every (name, definition) pair of a statement holding nameTag/defTag pairs
// ("<XRefName `", "<XRefDef `"), in order; visit may replace the definition.
void ForEachDefinition(std::string& statement, const char* nameTag, const char* defTag,
                       const std::function<void(const std::string& name, std::string& definition)>& visit);

bool IsBlank(const std::string& text);
