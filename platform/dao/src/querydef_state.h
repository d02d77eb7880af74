// What a query definition keeps: its text, its parameters and their values.
#pragma once

#include <string>
#include <vector>

#include "jet_translate.h"
#include "query.h"

namespace dao_detail {

struct QueryDefState {
    bool open = false;
    std::string name;
    std::string sql;
    std::vector<JetParameter> parameters;
    ParameterValues values;
    long recordsAffected = 0;
};

} // namespace dao_detail
