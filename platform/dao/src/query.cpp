// Jet statements: preparation, parameters and execution.
#include "query.h"

#include <cstring>
#include <sqlite3.h>

#include "dao/constants.h"
#include "dao/exception.h"
#include "jet_tokens.h"
#include "schema.h"
#include "sqlite_error.h"

namespace dao_detail {

namespace {

// Names Jet would take as parameters are found one by one; a statement with
// more unknown names than this is refused as written.
constexpr int kMaxImplicitParameters = 64;

// The start of SQLite's own message; what follows it is the name. PrepareJet depends on this exact
// wording to discover parameters.
const char kNoSuchColumn[] = "no such column: ";

} // namespace

// The hint is the position where the caller expects the name. Values set in the statement's order
// are found at once; otherwise the whole list is searched. The pointer leads into the stored
// values, so use it before they change.
const DaoValue* ParameterValues::Find(const std::string& name, size_t hint) const
{
    // Names are unique here: a match at the hint is the match.
    if (hint < m_values.size() && SameName(m_values[hint].first, name))
        return &m_values[hint].second;
    for (const auto& [key, value] : m_values) {
        if (SameName(key, name))
            return &value;
    }
    return nullptr;
}

// Replaces the value of a known name and appends an unknown one, which keeps the names unique as
// Find expects.
void ParameterValues::Set(const std::string& name, DaoValue value, size_t hint)
{
    if (hint < m_values.size() && SameName(m_values[hint].first, name)) {
        m_values[hint].second = std::move(value);
        return;
    }
    for (auto& [key, existing] : m_values) {
        if (SameName(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    m_values.emplace_back(name, std::move(value));
}

PreparedJet PrepareJet(Connection& connection, const std::string& jet, const std::vector<std::string>& extraParameters,
                       bool cache)
{
    // The same Jet text translates differently with other extra names, so they become part of the
    // cache key, each after a separator character. Without extras the text itself is the key and
    // is not copied.
    std::string extendedKey;
    if (!extraParameters.empty()) {
        extendedKey = jet;
        for (const std::string& name : extraParameters)
            extendedKey += '\x1f' + name;
    }
    const std::string& key = extraParameters.empty() ? jet : extendedKey;
    PreparedJet prepared;
    // A kept translation already contains the implicit parameters, so the search below is skipped
    // and only the SQLite statement is prepared.
    if ((prepared.translation = connection.FindTranslation(key)) != nullptr) {
        const JetStatement::Kind kind = prepared.Jet().kind;
        if (kind == JetStatement::Kind::Select || kind == JetStatement::Kind::Action
            || kind == JetStatement::Kind::SelectInto)
            prepared.stmt = connection.Prepare(prepared.Jet().sql, cache);
        return prepared;
    }

    std::vector<std::string> implicit;
    // SQLite reports one unknown column at a time. For "SELECT a FROM t WHERE b = x AND c = y",
    // where x and y are no columns, the first round learns x, the second writes it as ?1 and
    // learns y, and the third succeeds with y as ?2.
    for (int attempt = 0;; ++attempt) {
        std::vector<std::string> extra = implicit;
        extra.insert(extra.end(), extraParameters.begin(), extraParameters.end());
        prepared.translation = std::make_shared<const JetStatement>(TranslateJet(jet, extra));
        const JetStatement::Kind kind = prepared.Jet().kind;
        // Index and DROP statements have no SQLite text to prepare, so they leave here and are not
        // kept in the cache.
        if (kind != JetStatement::Kind::Select && kind != JetStatement::Kind::Action
            && kind != JetStatement::Kind::SelectInto)
            return prepared;

        std::string message;
        const int rc = connection.TryPrepare(prepared.Jet().sql, cache, &prepared.stmt, &message);
        if (rc == SQLITE_OK) {
            // Kept only after SQLite has accepted it, so a failed attempt with too few parameters
            // is not found again later.
            connection.KeepTranslation(key, prepared.translation);
            return prepared;
        }
        if (message.compare(0, strlen(kNoSuchColumn), kNoSuchColumn) == 0 && attempt < kMaxImplicitParameters) {
            const std::string name = message.substr(strlen(kNoSuchColumn));
            bool known = false;
            // A name that is reported again although it is already a parameter stands where the
            // translator does not replace it. Another round would change nothing, so the error is
            // raised.
            for (const std::string& existing : implicit)
                known = known || SameName(existing, name);
            // Qualified names are not replaced by the translator, so T.x remains an unknown
            // column.
            if (!known && name.find('.') == std::string::npos) {
                implicit.push_back(name);
                continue;
            }
        }
        ThrowSqliteError(connection.Handle(), rc, jet);
    }
}

std::vector<DaoValue> ParameterList(const JetStatement& statement, const ParameterValues& values)
{
    std::vector<DaoValue> list;
    list.reserve(statement.parameters.size());
    int missing = 0;
    for (const JetParameter& parameter : statement.parameters) {
        // Each round adds one entry, so list.size() is the position of the current parameter and
        // serves as the hint.
        const DaoValue* value = values.Find(parameter.name, list.size());
        if (value == nullptr) {
            ++missing;
            // Keeps the later positions right while the loop goes on to count all the missing
            // values for the error.
            list.push_back(DaoValue::Null());
        } else {
            list.push_back(CoerceToField(*value, parameter.daoType));
        }
    }
    if (missing > 0)
        DaoThrowError(daoErrTooFewParameters, std::to_string(missing).c_str());
    return list;
}

void BindParameters(Statement& stmt, const JetStatement& statement, const ParameterValues& values)
{
    // As ParameterList, but a value the field takes as it is is bound where
    // it lies, without a copy: a statement run once per imported row binds
    // its texts straight from the values set.
    struct Bound {
        const DaoValue* value = nullptr;
        DaoValue coerced;
    };
    // Sized once and not grown afterwards: value may point to coerced in the same element, and
    // moving the elements would leave that pointer dangling.
    std::vector<Bound> bound(statement.parameters.size());
    int missing = 0;
    for (size_t i = 0; i < bound.size(); ++i) {
        const JetParameter& parameter = statement.parameters[i];
        bound[i].value = values.Find(parameter.name, i);
        if (bound[i].value == nullptr) {
            ++missing;
        } else if (!FieldTakesAsItIs(*bound[i].value, parameter.daoType)) {
            bound[i].coerced = CoerceToField(*bound[i].value, parameter.daoType);
            bound[i].value = &bound[i].coerced;
        }
    }
    if (missing > 0)
        DaoThrowError(daoErrTooFewParameters, std::to_string(missing).c_str());
    // Binding starts after every value has been found and converted, so a missing one leaves the
    // statement untouched.
    for (size_t i = 0; i < bound.size(); ++i)
        stmt.Bind(static_cast<int>(i) + 1, *bound[i].value);
}

long ExecuteJet(Connection& connection, const std::string& jet, const ParameterValues& values, bool cache)
{
    PreparedJet prepared = PrepareJet(connection, jet, {}, cache);
    const JetStatement& statement = prepared.Jet();
    switch (statement.kind) {
    case JetStatement::Kind::Select:
        DaoThrowError(daoErrSelectExecuted);
    case JetStatement::Kind::SelectInto:
        // PrepareJet needed this statement to check the SELECT and find its parameters. SelectInto
        // gets the translation instead, so the statement is let go before the table is made.
        prepared.stmt = Statement();
        return SelectInto(connection, statement, ParameterList(statement, values));
    case JetStatement::Kind::CreateIndex: {
        IndexDef index;
        index.name = statement.index;
        for (const JetIndexField& field : statement.indexFields)
            index.fields.push_back(IndexFieldDef{field.name, field.descending});
        index.unique = statement.unique;
        index.primary = statement.primary;
        index.required = statement.disallowNull;
        index.ignoreNulls = statement.ignoreNull;
        // Checked first so that the caller gets the DAO error with the table's name. DROP TABLE
        // reports a missing table under a different error number than the index statements.
        if (connection.FindTable(statement.table) == nullptr)
            DaoThrowError(daoErrTableNotFound, statement.table.c_str());
        CreateIndex(connection, statement.table, index);
        return 0;
    }
    case JetStatement::Kind::DropIndex:
        if (connection.FindTable(statement.table) == nullptr)
            DaoThrowError(daoErrTableNotFound, statement.table.c_str());
        DropIndex(connection, statement.table, statement.index);
        return 0;
    case JetStatement::Kind::DropTable:
        if (connection.FindTable(statement.table) == nullptr)
            DaoThrowError(daoErrNoSuchTable, statement.table.c_str());
        DropTable(connection, statement.table);
        return 0;
    case JetStatement::Kind::Action:
        break;
    }
    WriteScope scope(connection, WriteScope::OneStatement());
    BindParameters(prepared.stmt, statement, values);
    prepared.stmt.Step();
    // Read straight after the step, before anything else runs on the connection. The statement is
    // then released ahead of the commit, and an exception from binding or stepping leaves the
    // function before Commit is reached.
    const long rows = connection.RecordsAffected();
    prepared.stmt = Statement();
    scope.Commit();
    return rows;
}

} // namespace dao_detail
