// Jet statements on a connection: translation, preparation with Jet's rule
// that a name which names no column is a parameter, binding of parameter
// values by name, and execution of action statements as one unit of work.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "connection.h"
#include "jet_translate.h"

namespace dao_detail {

// Parameter values by name (names compare without regard to case).
class ParameterValues {
public:
    // hint: where the value is likely to be (values set in the order of the
    // statement's parameters are found there at once).
    const DaoValue* Find(const std::string& name, size_t hint = 0) const;
    void Set(const std::string& name, DaoValue value, size_t hint = 0);
    bool Empty() const { return m_values.empty(); }

private:
    std::vector<std::pair<std::string, DaoValue>> m_values;
};

struct PreparedJet {
    std::shared_ptr<const JetStatement> translation;
    Statement stmt; // empty for the index and table statements

    const JetStatement& Jet() const { return *translation; }
};

// extraParameters name further parameters (such as the row key of a dynaset).
PreparedJet PrepareJet(Connection& connection, const std::string& jet,
                       const std::vector<std::string>& extraParameters = {}, bool cache = false);

// Raises "too few parameters" (3061) when one has no value.
void BindParameters(Statement& stmt, const JetStatement& statement, const ParameterValues& values);
std::vector<DaoValue> ParameterList(const JetStatement& statement, const ParameterValues& values);

// Runs what Execute is given; returns the rows affected.
// cache: keep the statement prepared for the next run (query definitions,
// whose text stays while their parameter values change).
long ExecuteJet(Connection& connection, const std::string& jet, const ParameterValues& values, bool cache = false);

} // namespace dao_detail
