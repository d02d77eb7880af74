// Dynasets and snapshots over a query: a keyset of row keys over one table,
// or copies of the rows.
#include <algorithm>
#include <sqlite3.h>
#include <unordered_map>

#include "connection.h"
#include "cursor.h"
#include "cursor_rows.h"
#include "dao/constants.h"
#include "dao/exception.h"
#include "jet_tokens.h"
#include "query.h"
#include "select_shape.h"

namespace dao_detail {

namespace {

// Opens the cursor a recordset walks over a query, in one of two forms behind the Cursor
// interface. OpenQueryCursor tries a KeysetCursor for a dynaset on a simple select: it reads the
// row keys once, at opening, and fetches a row's values when they are asked for. Otherwise a
// StaticCursor copies the whole result into memory. Both move through Go, so that the farthest row
// visited, on which RecordCount rests, stays in step with the place. Begin has to be called before
// reading, because a new cursor stands before its first row.
constexpr const char* kRowKeyParameter = "dao$rowid";

// Positions in a list of rows: -1 before the first, size() after the last.
// Counts what has been visited, as the engine counts a dynaset's records.
class Positions {
public:
    long pos = -1;
    // The highest place reached, not a count: 4 means that rows 0 to 4 have been passed. Visit
    // does not lower it when the cursor goes back.
    long visited = -1;

    void Visit() { visited = std::max(visited, pos); }
};

// A Null result is no match, as in a WHERE clause: comparing a Null field gives Null rather than
// false.
bool IsTrue(const DaoValue& value)
{
    return !value.IsNull() && value.AsDouble() != 0;
}

// Scans rows in find order from a start; accept tells whether a row matches.
template <class Accept>
long FindPosition(long findType, long current, long count, Accept accept)
{
    // Each case sets where the scan begins and its direction; the bounds of the loop then deal
    // with the ends. With 5 rows, Next from -1 begins at 0, Previous from the end position 5
    // begins at 4, and First in an empty list does not enter the loop.
    long start = 0, step = 1;
    switch (findType) {
    case AFX_DAO_FIRST:
        start = 0;
        break;
    case AFX_DAO_LAST:
        start = count - 1;
        step = -1;
        break;
    case AFX_DAO_NEXT:
        start = current + 1;
        break;
    case AFX_DAO_PREV:
        start = std::min(current, count) - 1;
        step = -1;
        break;
    default:
        DaoThrowError(daoErrInvalidArgument);
    }
    for (long i = start; i >= 0 && i < count; i += step) {
        if (accept(i))
            return i;
    }
    return -1;
}

// ---- copies of the rows -------------------------------------------------------

class StaticCursor : public Cursor {
public:
    // Runs the query to its end and copies the values, so nothing later reads from the caller's
    // statement, which need not outlive the constructor.
    StaticCursor(Connection& connection, PreparedJet& prepared, const ParameterValues& values, bool forwardOnly)
        : m_connection(connection), m_forwardOnly(forwardOnly)
    {
        BindParameters(prepared.stmt, prepared.Jet(), values);
        m_columns = StatementColumns(connection, prepared.stmt);
        while (prepared.stmt.Step()) {
            std::vector<DaoValue> row;
            row.reserve(m_columns.size());
            for (size_t i = 0; i < m_columns.size(); ++i)
                row.push_back(prepared.stmt.Column(static_cast<int>(i)));
            m_rows.push_back(std::move(row));
        }
    }

    // An empty result stays at -1; IsBOF and IsEOF are then both true whatever the place.
    void Begin() override { Go(m_rows.empty() ? -1 : 0); }

    bool MoveFirst() override
    {
        NeedRows();
        // A forward-only cursor may repeat MoveFirst while it is still on its first row, but may
        // not return to it.
        if (m_forwardOnly && m_at.pos > 0)
            DaoThrowError(daoErrNotSupported);
        Go(0);
        return true;
    }

    bool MoveLast() override
    {
        NeedRows();
        Go(Count() - 1);
        return true;
    }

    bool MoveNext() override
    {
        // The step from the last row to the end position is allowed and returns false; a further
        // one raises the error.
        if (IsEOF())
            DaoThrowError(daoErrNoCurrentRecord);
        Go(m_at.pos + 1);
        return m_at.pos < Count();
    }

    bool MovePrev() override
    {
        if (m_forwardOnly)
            DaoThrowError(daoErrNotSupported);
        if (IsBOF())
            DaoThrowError(daoErrNoCurrentRecord);
        Go(m_at.pos - 1);
        return m_at.pos >= 0;
    }

    bool Move(long rows) override
    {
        if (IsBOF() || IsEOF())
            DaoThrowError(daoErrNoCurrentRecord);
        if (rows < 0 && m_forwardOnly)
            DaoThrowError(daoErrNotSupported);
        // A move past either end stops just outside the list: with 10 rows, Move(5) from row 7
        // aims at 12, lands on 10, the end position, and returns false.
        Go(std::clamp(m_at.pos + rows, -1L, Count()));
        return m_at.pos >= 0 && m_at.pos < Count();
    }

    bool IsBOF() const override { return m_rows.empty() || m_at.pos < 0; }
    bool IsEOF() const override { return m_rows.empty() || m_at.pos >= Count(); }

    const std::vector<DaoValue>& Row() override
    {
        if (IsBOF() || IsEOF())
            DaoThrowError(daoErrNoCurrentRecord);
        return m_rows[static_cast<size_t>(m_at.pos)];
    }

    // Counts the rows reached so far, not the size of the copy: 10 rows with the cursor no farther
    // than row 3 give 4. The end position makes visited equal to Count(), which without min would
    // give one too many.
    long RecordCount() override { return std::min(m_at.visited + 1, Count()); }

    long AbsolutePosition() override { return (IsBOF() || IsEOF()) ? -1 : m_at.pos; }

    void SetAbsolutePosition(long position) override
    {
        if (position < 0 || position >= Count() || (m_forwardOnly && position < m_at.pos))
            DaoThrowError(daoErrInvalidArgument);
        Go(position);
    }

    std::string Bookmark() override
    {
        Row();
        // The bookmark is the row's place in this copy, whereas a KeysetCursor stores the row key.
        return MakeBookmark(m_at.pos);
    }

    void GoToBookmark(const std::string& bookmark) override
    {
        long long position = 0;
        // The place is compared as long long, before the cast to long below, so a large stored
        // number cannot wrap round into the valid range.
        if (m_forwardOnly || !ReadBookmark(bookmark, &position) || position < 0 || position >= Count())
            DaoThrowError(daoErrNotABookmark);
        Go(static_cast<long>(position));
    }

    bool IsForwardOnly() const override { return m_forwardOnly; }

    bool Find(long findType, const std::string& criteria) override
    {
        if (m_forwardOnly)
            DaoThrowError(daoErrNotSupported);
        // The names go in column order, because the loop below binds the value of column c to
        // parameter c + 1 of the test.
        std::vector<std::string> names;
        for (const ColumnInfo& column : m_columns)
            names.push_back(column.name);
        // The criteria run as an expression over the row's values.
        Statement test = m_connection.Prepare("SELECT (" + TranslateJetExpression(criteria, names) + ")", false);
        const long found = FindPosition(findType, m_at.pos, Count(), [&](long i) {
            const std::vector<DaoValue>& row = m_rows[static_cast<size_t>(i)];
            // One prepared test serves the whole scan, and SQLite takes new values on a statement
            // that has been stepped only after a reset.
            test.Reset();
            for (size_t c = 0; c < row.size(); ++c)
                test.Bind(static_cast<int>(c) + 1, row[c]);
            return test.Step() && IsTrue(test.Column(0));
        });
        if (found < 0)
            return false;
        Go(found);
        return true;
    }

private:
    Connection& m_connection;
    bool m_forwardOnly;
    std::vector<std::vector<DaoValue>> m_rows;
    Positions m_at;

    long Count() const { return static_cast<long>(m_rows.size()); }

    void NeedRows() const
    {
        if (m_rows.empty())
            DaoThrowError(daoErrNoCurrentRecord);
    }

    void Go(long position)
    {
        m_at.pos = position;
        m_at.Visit();
    }
};

// ---- row keys of one table ------------------------------------------------------

class KeysetCursor : public Cursor {
public:
    // Fixes at opening which rows belong to the dynaset and in what order. A DAO error raised here
    // makes OpenQueryCursor fall back on a copy.
    KeysetCursor(Connection& connection, const SelectShape& shape, const ParameterValues& values, bool readOnly,
                 bool appendOnly)
        : m_connection(connection), m_shape(shape), m_values(values), m_readOnly(readOnly)
    {
        // The rows are read one by one by their key, with the query's own
        // column list.
        SelectShape plain = shape;
        // TOP limits the key list below; a single row picked by its key must not be cut again.
        plain.top.clear();
        // The key condition takes the place of the query's own WHERE, so a row changed until it no
        // longer meets that WHERE can still be read.
        const std::string rowJet =
            ComposeSelect(plain, shape.selectList, shape.qualifier + ".rowid = [" + kRowKeyParameter + "]", false);
        PreparedJet row = PrepareJet(connection, rowJet, {kRowKeyParameter}, true);
        m_rowStatement = row.Jet();
        m_columns = StatementColumns(connection, row.stmt);
        m_table = shape.table;
        // The first column with a table name decides which table is written to; shape.table stands
        // if no column has one.
        for (const ColumnInfo& column : m_columns) {
            if (!column.table.empty()) {
                m_table = column.table;
                break;
            }
        }
        // The translation has been copied to m_rowStatement, so the statement can be let go; Row
        // prepares its SQL again when it needs a row.
        row.stmt = Statement();

        // Append-only starts with no keys, so existing rows do not show, while the column list
        // above is still there for InsertRow.
        if (!appendOnly) {
            PreparedJet keys =
                PrepareJet(connection, ComposeSelect(shape, shape.qualifier + ".rowid", shape.where, true));
            BindParameters(keys.stmt, keys.Jet(), values);
            while (keys.stmt.Step())
                m_keys.push_back(keys.stmt.Column(0).AsInteger());
        }
        m_deleted.assign(m_keys.size(), false);
    }

    // With no rows, Next gives 0, which is also Count(), the end position.
    void Begin() override { Go(Next(-1, 1)); }

    bool MoveFirst() override
    {
        const long first = Next(-1, 1);
        if (first >= Count())
            DaoThrowError(daoErrNoCurrentRecord);
        Go(first);
        return true;
    }

    bool MoveLast() override
    {
        const long last = Next(Count(), -1);
        if (last < 0)
            DaoThrowError(daoErrNoCurrentRecord);
        Go(last);
        m_at.visited = Count() - 1;
        return true;
    }

    bool MoveNext() override
    {
        if (IsEOF())
            DaoThrowError(daoErrNoCurrentRecord);
        Go(Next(m_at.pos, 1));
        return m_at.pos < Count();
    }

    bool MovePrev() override
    {
        if (IsBOF())
            DaoThrowError(daoErrNoCurrentRecord);
        Go(Next(m_at.pos, -1));
        return m_at.pos >= 0;
    }

    // Once no live row is left, both ends are true at whatever place the cursor stands.
    bool IsBOF() const override { return Live() == 0 || m_at.pos < 0; }
    bool IsEOF() const override { return Live() == 0 || m_at.pos >= Count(); }
    bool IsDeleted() const override { return m_at.pos >= 0 && m_at.pos < Count() && m_deleted[static_cast<size_t>(m_at.pos)]; }

    const std::vector<DaoValue>& Row() override
    {
        if (m_at.pos < 0 || m_at.pos >= Count())
            DaoThrowError(daoErrNoCurrentRecord);
        if (m_deleted[static_cast<size_t>(m_at.pos)])
            DaoThrowError(daoErrRecordDeleted);
        // Values are fetched at the first read after a move or an update and then kept, so another
        // user's later change to the row is not seen until one of these happens.
        if (!m_rowLoaded) {
            // The row key is added to a copy, so m_values keeps just the query's own parameters,
            // which the column list may use as well.
            ParameterValues values = m_values;
            values.Set(kRowKeyParameter, DaoValue::Integer(m_keys[static_cast<size_t>(m_at.pos)]));
            Statement statement = m_connection.Prepare(m_rowStatement.sql);
            BindParameters(statement, m_rowStatement, values);
            if (!statement.Step())
                DaoThrowError(daoErrRecordDeleted); // removed by another user
            m_row.clear();
            for (size_t i = 0; i < m_columns.size(); ++i)
                m_row.push_back(statement.Column(static_cast<int>(i)));
            m_rowLoaded = true;
        }
        return m_row;
    }

    long RecordCount() override
    {
        long count = 0;
        for (long i = 0; i < Count(); ++i) {
            // Rows added by AddRow count even when not yet reached: with 10 keys, rows 0 to 3
            // visited, one of them deleted and one row appended, the result is 4.
            if (!m_deleted[static_cast<size_t>(i)] && (i <= m_at.visited || m_appended.count(i) > 0))
                ++count;
        }
        return count;
    }

    long AbsolutePosition() override
    {
        if (m_at.pos < 0 || m_at.pos >= Count())
            return -1;
        // Counts the live rows before the current one, so the numbers have no gaps: at place 3
        // with place 1 deleted, the position is 2.
        return static_cast<long>(std::count(m_deleted.begin(), m_deleted.begin() + m_at.pos, false));
    }

    void SetAbsolutePosition(long position) override
    {
        // The reverse of AbsolutePosition: with place 1 deleted, 2 is counted down past places 0
        // and 2 and lands on place 3. A negative number does not meet 0 and ends in the error.
        for (long i = 0; i < Count(); ++i) {
            if (m_deleted[static_cast<size_t>(i)])
                continue;
            if (position-- == 0) {
                Go(i);
                return;
            }
        }
        DaoThrowError(daoErrInvalidArgument);
    }

    std::string Bookmark() override
    {
        Row();
        return MakeBookmark(m_keys[static_cast<size_t>(m_at.pos)]);
    }

    void GoToBookmark(const std::string& bookmark) override
    {
        long long key = 0;
        if (!ReadBookmark(bookmark, &key))
            DaoThrowError(daoErrNotABookmark);
        const long position = PositionOf(key);
        if (position < 0 || m_deleted[static_cast<size_t>(position)])
            DaoThrowError(daoErrNotABookmark);
        Go(position);
    }

    bool CanUpdate() const override { return !m_readOnly && !m_connection.IsReadOnly(); }

    void UpdateRow(const RowValues& values) override
    {
        CheckUpdatable();
        // Raises the error for no current row or a deleted one before anything is written.
        Row();
        UpdateRowByKey(m_connection, m_table, m_columns, values, m_keys[static_cast<size_t>(m_at.pos)]);
        // Makes the next Row read what the table now holds instead of the values from before the
        // update.
        m_rowLoaded = false;
    }

    std::string AddRow(const RowValues& values) override
    {
        CheckUpdatable();
        const long long key = InsertRow(m_connection, m_table, m_columns, values);
        // A dynaset shows the rows it added at its end.
        m_keys.push_back(key);
        m_deleted.push_back(false);
        m_appended.insert({Count() - 1, true});
        // An empty map has not been built yet, and PositionOf will take in this row when it builds
        // it. Adding just this key would make the map look complete.
        if (!m_positions.empty())
            m_positions[key] = Count() - 1;
        // The cursor does not move to the new row; the bookmark is how the caller gets there.
        return MakeBookmark(key);
    }

    void DeleteRow() override
    {
        CheckUpdatable();
        Row();
        DeleteRowByKey(m_connection, m_table, m_keys[static_cast<size_t>(m_at.pos)]);
        // The row is marked and keeps its place, because removing the entry would shift the places
        // held in m_positions and m_appended.
        m_deleted[static_cast<size_t>(m_at.pos)] = true;
        m_rowLoaded = false;
    }

    bool Find(long findType, const std::string& criteria) override
    {
        // The engine finds the matching keys; the dynaset's order decides
        // which of them comes first.
        SelectShape plain = m_shape;
        // With TOP left in, the engine could cut off matches that belong to the dynaset. The
        // query's WHERE is not repeated either: a match outside the dynaset has no entry in m_keys
        // and drops out below.
        plain.top.clear();
        PreparedJet matches =
            PrepareJet(m_connection, ComposeSelect(plain, m_shape.qualifier + ".rowid", "(" + criteria + ")", false));
        BindParameters(matches.stmt, matches.Jet(), m_values);
        std::unordered_map<long long, bool> matching;
        while (matches.stmt.Step())
            matching[matches.stmt.Column(0).AsInteger()] = true;
        const long found = FindPosition(findType, m_at.pos, Count(), [&](long i) {
            return !m_deleted[static_cast<size_t>(i)] && matching.count(m_keys[static_cast<size_t>(i)]) > 0;
        });
        if (found < 0)
            return false;
        Go(found);
        return true;
    }

private:
    Connection& m_connection;
    SelectShape m_shape;
    ParameterValues m_values;
    bool m_readOnly;
    std::string m_table;
    JetStatement m_rowStatement;
    std::vector<long long> m_keys;
    std::vector<bool> m_deleted;
    std::unordered_map<long, bool> m_appended;
    std::unordered_map<long long, long> m_positions;
    Positions m_at;
    std::vector<DaoValue> m_row;
    bool m_rowLoaded = false;

    long Count() const { return static_cast<long>(m_keys.size()); }

    long Live() const { return static_cast<long>(std::count(m_deleted.begin(), m_deleted.end(), false)); }

    // The next position from `from` in direction step that is not deleted;
    // -1 or Count() when there is none.
    long Next(long from, long step) const
    {
        // With 4 keys and place 2 deleted, Next(1, 1) gives 3 and Next(3, -1) gives 1. The clamp
        // keeps a start already at an end from going beyond it.
        long i = from + step;
        while (i >= 0 && i < Count() && m_deleted[static_cast<size_t>(i)])
            i += step;
        return std::clamp(i, -1L, Count());
    }

    long PositionOf(long long key)
    {
        // SQLite can give the key of a deleted row to a new one. The later place then wins, here
        // through the order of the loop and in AddRow by overwriting.
        if (m_positions.empty()) {
            for (long i = 0; i < Count(); ++i)
                m_positions[m_keys[static_cast<size_t>(i)]] = i;
        }
        auto found = m_positions.find(key);
        return found == m_positions.end() ? -1 : found->second;
    }

    // Dropping the loaded row belongs to a change of place, or Row would return the values of the
    // previous one.
    void Go(long position)
    {
        m_at.pos = position;
        m_at.Visit();
        m_rowLoaded = false;
    }

    void CheckUpdatable()
    {
        if (!CanUpdate())
            DaoThrowError(daoErrReadOnly);
    }
};

} // namespace

std::unique_ptr<Cursor> OpenQueryCursor(Connection& connection, const std::string& jet, const ParameterValues& values,
                                        bool dynaset, bool readOnly, bool appendOnly, bool forwardOnly,
                                        bool keepPrepared)
{
    const SelectShape shape = keepPrepared ? connection.KeptShapeOf(jet) : AnalyzeSelect(jet);
    if (!shape.isSelect)
        DaoThrowError(daoErrInvalidOperation);
    // A forward-only request gets a copy even for a dynaset, since KeysetCursor has no such mode.
    if (dynaset && shape.simple && !forwardOnly) {
        try {
            // A fault in the query itself, such as a parameter without a value, is caught below as
            // well; it is raised again when the copy binds the same values.
            return std::make_unique<KeysetCursor>(connection, shape, values, readOnly, appendOnly);
        } catch (CDaoException* e) {
            // The query does not take row keys as written (an ORDER BY on an
            // alias, say): its rows are copied instead, read-only.
            e->Delete();
        }
    }
    // The copy reads every row before it is handed out: a kept statement is
    // free again when this returns.
    PreparedJet prepared = PrepareJet(connection, jet, {}, keepPrepared);
    if (prepared.Jet().kind != JetStatement::Kind::Select)
        DaoThrowError(daoErrInvalidOperation);
    return std::make_unique<StaticCursor>(connection, prepared, values, forwardOnly);
}

} // namespace dao_detail
