// Condition-list texts for the tests, spelled out by hand so that the
// reader and the writer are checked against the text form itself.
#pragma once

#include <string>

namespace condition_test {

// One record: six fields, each closed by a TAB, and the record end.
inline std::string Record(int indent, int isDate, int isAnd, const std::string& field, const std::string& op,
                          const std::string& value)
{
    return std::to_string(indent) + "\t" + std::to_string(isDate) + "\t" + std::to_string(isAnd) + "\t" + field +
           "\t" + op + "\t" + value + "\t}@{";
}

} // namespace condition_test
