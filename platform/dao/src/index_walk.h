// Rows of a table in the order of one of its indexes (then by row key), one
// step at a time: every step is a query that the index answers, so walking a
// large table live costs a few index look-ups per row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "value.h"

namespace dao_detail {

class Connection;

struct OrderField {
    std::string column;
    bool descending = false;
};

class IndexWalk {
public:
    // No fields: the order of the row keys.
    IndexWalk(Connection& connection, std::string table, std::vector<OrderField> fields);

    // The row key of the first (or, backward, the last) row.
    std::optional<long long> First(bool backward);
    // The row after (before) the row with this key and these field values.
    std::optional<long long> Step(const std::vector<DaoValue>& key, long long rowid, bool backward);
    // Seek with "=", ">=", ">", "<=" or "<" on the first keys.size() fields.
    std::optional<long long> Seek(const std::string& comparison, const std::vector<DaoValue>& keys);

    size_t FieldCount() const { return m_fields.size(); }

private:
    Connection& m_connection;
    std::string m_table;
    std::vector<OrderField> m_fields;

    struct Query {
        std::string where;
        std::vector<DaoValue> values;
    };
    std::optional<long long> Run(const Query& query, bool backward);
    // Fields [0, count) equal to keys.
    void AddEquals(Query* query, const std::vector<DaoValue>& keys, size_t count);
    // The conditions, in walking order, that put the field at index strictly
    // after (before) the value: each one an index range of its own, since
    // SQLite cannot walk an index along an OR.
    std::vector<Query> Beyond(const Query& base, size_t index, const DaoValue& value, bool backward);
    // The nearest row past the keys, the longest shared prefix first.
    std::optional<long long> BeyondKeys(const std::vector<DaoValue>& keys, bool backward);
};

} // namespace dao_detail
