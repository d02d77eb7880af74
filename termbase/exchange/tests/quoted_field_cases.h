// Delimited lines with the double quotation mark as qualifier, and the three
// cells each must give: the import and the wizard's preview cut them alike.
#pragma once

#include <string>
#include <vector>

namespace tbx_test {

struct QuotedFieldCase {
    const char* line;
    char16_t delimiter;
    std::vector<std::string> cells;
};

inline const std::vector<QuotedFieldCase>& QuotedFieldCases()
{
    static const std::vector<QuotedFieldCase> cases = {
        // A doubled qualifier is text, and the delimiter after it too.
        {"\"ein \"\"Haus\"\"; alt\";b;c", u';', {"ein \"Haus\"; alt", "b", "c"}},
        {"\"\"\"Haus\"\"\";\"a;\"\"\";c", u';', {"\"Haus\"", "a;\"", "c"}},
        {"\"x, y\",b,c", u',', {"x, y", "b", "c"}},
        {"\"\",\"\"\"\",c", u',', {"", "\"", "c"}},
        {"\"a\",\"b\",\"c\"", u',', {"a", "b", "c"}},
        // An unclosed qualifier takes the rest of the line.
        {"a,b,\"open, \"\"rest", u',', {"a", "b", "open, \"rest"}},
        {"\"a,b,c", u',', {"a,b,c", "", ""}},
    };
    return cases;
}

} // namespace tbx_test
