// Index-ordered steps through a table.
#include "index_walk.h"

#include "connection.h"
#include "dao/exception.h"
#include "jet_tokens.h"

namespace dao_detail {

IndexWalk::IndexWalk(Connection& connection, std::string table, std::vector<OrderField> fields)
    : m_connection(connection), m_table(std::move(table)), m_fields(std::move(fields))
{
}

std::optional<long long> IndexWalk::Run(const Query& query, bool backward)
{
    // The ORDER BY follows the index (the row key last), so SQLite walks the
    // index and stops at the first entry.
    std::string sql = "SELECT rowid FROM " + QuoteName(m_table);
    if (!query.where.empty())
        sql += " WHERE " + query.where;
    sql += " ORDER BY ";
    for (const OrderField& field : m_fields)
        sql += QuoteName(field.column) + ((field.descending != backward) ? " DESC, " : ", ");
    sql += backward ? "rowid DESC LIMIT 1" : "rowid LIMIT 1";
    Statement statement = m_connection.Prepare(sql);
    for (size_t i = 0; i < query.values.size(); ++i)
        statement.Bind(static_cast<int>(i) + 1, query.values[i]);
    if (!statement.Step())
        return std::nullopt;
    return statement.Column(0).AsInteger();
}

void IndexWalk::AddEquals(Query* query, const std::vector<DaoValue>& keys, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!query->where.empty())
            query->where += " AND ";
        const std::string column = QuoteName(m_fields[i].column);
        if (keys[i].IsNull()) {
            query->where += column + " IS NULL";
        } else {
            query->values.push_back(keys[i]);
            query->where += column + " = ?" + std::to_string(query->values.size());
        }
    }
}

std::vector<IndexWalk::Query> IndexWalk::Beyond(const Query& base, size_t index, const DaoValue& value,
                                                bool backward)
{
    // Null sorts first in ascending order: after a Null come all values,
    // after a value the greater ones; walking descending, after a value come
    // the smaller ones and then the Nulls.
    const bool ascending = m_fields[index].descending == backward;
    const std::string column = QuoteName(m_fields[index].column);
    const std::string joint = base.where.empty() ? "" : " AND ";
    std::vector<Query> queries;
    if (value.IsNull()) {
        if (ascending) {
            queries.push_back(base);
            queries.back().where += joint + column + " IS NOT NULL";
        }
        return queries;
    }
    Query range = base;
    range.values.push_back(value);
    range.where += joint + column + (ascending ? " > ?" : " < ?") + std::to_string(range.values.size());
    queries.push_back(range);
    if (!ascending) {
        queries.push_back(base);
        queries.back().where += joint + column + " IS NULL";
    }
    return queries;
}

std::optional<long long> IndexWalk::First(bool backward)
{
    return Run(Query(), backward);
}

std::optional<long long> IndexWalk::BeyondKeys(const std::vector<DaoValue>& keys, bool backward)
{
    // The nearest rows share the longest prefix of the key: try the deepest
    // level first, each level one index range.
    for (size_t level = keys.size(); level-- > 0;) {
        Query equal;
        AddEquals(&equal, keys, level);
        for (const Query& query : Beyond(equal, level, keys[level], backward)) {
            if (std::optional<long long> found = Run(query, backward))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<long long> IndexWalk::Step(const std::vector<DaoValue>& key, long long rowid, bool backward)
{
    Query same;
    AddEquals(&same, key, m_fields.size());
    same.values.push_back(DaoValue::Integer(rowid));
    same.where += std::string(same.where.empty() ? "" : " AND ") + (backward ? "rowid < ?" : "rowid > ?") +
                  std::to_string(same.values.size());
    if (std::optional<long long> found = Run(same, backward))
        return found;
    return BeyondKeys(key, backward);
}

std::optional<long long> IndexWalk::Seek(const std::string& comparison, const std::vector<DaoValue>& keys)
{
    if (keys.empty() || keys.size() > m_fields.size())
        DaoThrowError(daoErrInvalidArgument);
    const bool backward = comparison == "<" || comparison == "<=";
    const bool inclusive = comparison == "=" || comparison == ">=" || comparison == "<=";
    if (!backward && !inclusive && comparison != ">")
        DaoThrowError(daoErrInvalidArgument);
    // "<" and "<=" find the last row that qualifies, the others the first.
    if (inclusive) {
        Query equal;
        AddEquals(&equal, keys, keys.size());
        if (std::optional<long long> found = Run(equal, backward))
            return found;
        if (comparison == "=")
            return std::nullopt;
    }
    return BeyondKeys(keys, backward);
}

} // namespace dao_detail
