// The parts of a Jet SELECT, read at the token level: whether it reads one
// table row by row (so a dynaset over it can be changed), and the text of
// each clause, to add a recordset's filter and sort or to ask for row keys.
#pragma once

#include <string>

namespace dao_detail {

struct SelectShape {
    bool isSelect = false;
    // One table (with or without an alias), no grouping, DISTINCT, union,
    // join or aggregate: each result row is one row of the table.
    bool simple = false;
    std::string parameters; // "PARAMETERS ...;" as written, or empty
    std::string top;        // "TOP n" as written, or empty
    std::string selectList;
    std::string from;
    std::string table;     // simple: the table's name
    std::string qualifier; // simple: the alias, else the table as written
    std::string where;
    std::string orderBy;
    std::string body; // the whole statement without PARAMETERS and a final ';'
};

SelectShape AnalyzeSelect(const std::string& jet);

// The statement with the recordset's filter and sort added, still Jet SQL.
std::string WithFilterAndSort(const std::string& jet, const std::string& filter, const std::string& sort);

// "SELECT ... FROM ..." put together from the parts of a simple shape.
std::string ComposeSelect(const SelectShape& shape, const std::string& selectList, const std::string& where,
                          bool withOrder);

} // namespace dao_detail
