// Table recordsets: a table walked live in the order of its current index,
// with Seek on that index.
#include <optional>

#include "connection.h"
#include "cursor.h"
#include "cursor_rows.h"
#include "dao/exception.h"
#include "index_walk.h"
#include "jet_tokens.h"
#include "schema.h"

namespace dao_detail {

namespace {

// Walks a table in the file itself, with one row in memory at a time. A move asks an IndexWalk for
// the rowid of the wanted row and hands it to Land, which reads the row, remembers its index key
// and sets the state; the next step starts from that key and rowid. m_state decides what a call
// may do: reading, changing and deleting need a current row, which Row checks. The constructor
// reads no row, so Begin has to come first; SetIndex calls it again after changing the order.
class TableCursor : public Cursor {
public:
    TableCursor(Connection& connection, const std::string& table, bool readOnly)
        : m_connection(connection), m_readOnly(readOnly)
    {
        m_columns = TableColumns(connection, table);
        // The name the columns carry is preferred to the caller's, which serves only when no
        // columns were found.
        m_table = m_columns.empty() ? table : m_columns.front().table;
        // The columns are selected in the order of m_columns; Land relies on result column i being
        // m_columns[i].
        m_rowSql = "SELECT ";
        for (size_t i = 0; i < m_columns.size(); ++i)
            m_rowSql += (i > 0 ? ", " : "") + QuoteName(m_columns[i].field);
        m_rowSql += " FROM " + QuoteName(m_table) + " WHERE rowid = ?1";
        UseIndex(nullptr);
    }

    void Begin() override
    {
        // An empty table is no error here, while MoveFirst throws for it.
        if (!Land(Walk().First(false)))
            m_state = State::Empty;
    }

    bool MoveFirst() override
    {
        if (!Land(Walk().First(false))) {
            // The state is set before the throw, so that IsBOF and IsEOF both hold once the error
            // is caught.
            m_state = State::Empty;
            DaoThrowError(daoErrNoCurrentRecord);
        }
        return true;
    }

    bool MoveLast() override
    {
        // The flag of First and Step turns the direction round: true gives the last row here and
        // the previous row in MovePrev.
        if (!Land(Walk().First(true))) {
            m_state = State::Empty;
            DaoThrowError(daoErrNoCurrentRecord);
        }
        return true;
    }

    bool MoveNext() override
    {
        // Stepping off the last row returns false and leaves End; only a further MoveNext throws.
        // From Start the next row is the first one.
        switch (m_state) {
        case State::Start:
            if (!Land(Walk().First(false))) {
                m_state = State::Empty;
                DaoThrowError(daoErrNoCurrentRecord);
            }
            return true;
        case State::OnRow:
        case State::Deleted:
            // The step goes by the remembered key and rowid, not by the row, so a row deleted
            // meanwhile still marks the place.
            if (Land(Walk().Step(m_key, m_rowid, false)))
                return true;
            m_state = State::End;
            return false;
        default:
            DaoThrowError(daoErrNoCurrentRecord);
        }
    }

    bool MovePrev() override
    {
        // A failed Seek counts as standing past the end, so going back from it gives the last row,
        // as from End.
        switch (m_state) {
        case State::End:
        case State::NoMatch:
            if (!Land(Walk().First(true))) {
                m_state = State::Empty;
                DaoThrowError(daoErrNoCurrentRecord);
            }
            return true;
        case State::OnRow:
        case State::Deleted:
            if (Land(Walk().Step(m_key, m_rowid, true)))
                return true;
            m_state = State::Start;
            return false;
        default:
            DaoThrowError(daoErrNoCurrentRecord);
        }
    }

    bool IsBOF() const override { return m_state == State::Start || m_state == State::Empty; }
    bool IsEOF() const override
    {
        // Empty is also a BOF state, so a table without rows is at both ends at once.
        return m_state == State::End || m_state == State::Empty || m_state == State::NoMatch;
    }
    bool IsDeleted() const override { return m_state == State::Deleted; }

    const std::vector<DaoValue>& Row() override
    {
        // Tested before the general case so that a deleted row gets its own error.
        if (m_state == State::Deleted)
            DaoThrowError(daoErrRecordDeleted);
        if (m_state != State::OnRow)
            DaoThrowError(daoErrNoCurrentRecord);
        return m_row;
    }

    long RecordCount() override
    {
        // Counted in the file on every call, so the number follows rows added and deleted.
        Statement count = m_connection.Prepare("SELECT count(*) FROM " + QuoteName(m_table));
        return count.Step() ? static_cast<long>(count.Column(0).AsInteger()) : 0;
    }

    std::string Bookmark() override
    {
        // Called for its checks only: it throws unless a row is current.
        Row();
        return MakeBookmark(m_rowid);
    }

    void GoToBookmark(const std::string& bookmark) override
    {
        long long rowid = 0;
        // Land changes nothing when the row is gone, so a bad bookmark throws and leaves the
        // cursor where it was.
        if (!ReadBookmark(bookmark, &rowid) || !Land(rowid))
            DaoThrowError(daoErrNotABookmark);
    }

    bool CanUpdate() const override { return !m_readOnly && !m_connection.IsReadOnly(); }

    void UpdateRow(const RowValues& values) override
    {
        CheckUpdatable();
        Row();
        UpdateRowByKey(m_connection, m_table, m_columns, values, m_rowid);
        // Reading the row back also puts the stored values into m_row.
        Land(m_rowid); // the keys may have changed: the row keeps its place by them
    }

    std::string AddRow(const RowValues& values) override
    {
        CheckUpdatable();
        // The new row does not become current; the caller can go to it with the bookmark.
        return MakeBookmark(InsertRow(m_connection, m_table, m_columns, values));
    }

    void DeleteRow() override
    {
        CheckUpdatable();
        Row();
        DeleteRowByKey(m_connection, m_table, m_rowid);
        // m_key and m_rowid keep their values, so MoveNext and MovePrev still find the neighbours
        // of the deleted row.
        m_state = State::Deleted;
    }

    void SetIndex(const std::string& index) override
    {
        if (index.empty()) {
            UseIndex(nullptr);
        } else {
            // UseIndex runs only after the lookup succeeds: an unknown name throws with the old
            // index and row still in place.
            const TableSchema* schema = m_connection.FindTable(m_table);
            const IndexDef* def = schema != nullptr ? schema->FindIndex(index) : nullptr;
            if (def == nullptr)
                DaoThrowError(daoErrNotAnIndex, index.c_str());
            UseIndex(def);
        }
        // The current row is not kept across a change of index; the cursor goes to the first row
        // of the new order.
        Begin();
    }

    std::string CurrentIndex() const override { return m_index; }

    bool Seek(const std::string& comparison, const std::vector<DaoValue>& keys) override
    {
        if (m_index.empty())
            DaoThrowError(daoErrNoCurrentIndex);
        // Fewer keys than the index has fields are accepted and stand for its leading fields.
        if (keys.size() > m_keyColumns.size())
            DaoThrowError(daoErrInvalidArgument);
        std::vector<DaoValue> typed;
        // Keys take the kind their field stores, so the text "12" sought in a dbLong field becomes
        // the integer 12.
        for (size_t i = 0; i < keys.size(); ++i)
            typed.push_back(CoerceToField(keys[i], m_columns[static_cast<size_t>(m_keyColumns[i])].daoType));
        if (Land(Walk().Seek(comparison, typed)))
            return true;
        m_state = State::NoMatch;
        return false;
    }

private:
    // Start lies before the first row and End past the last. Empty means a move found no row in
    // the table, and NoMatch follows a failed Seek.
    enum class State { Start, End, Empty, OnRow, Deleted, NoMatch };

    Connection& m_connection;
    bool m_readOnly;
    std::string m_table;
    std::string m_rowSql;
    std::string m_index;
    std::vector<OrderField> m_order;
    // For each field of m_order, its position in m_columns; Land puts Null into the key for a
    // negative one.
    std::vector<int> m_keyColumns;
    State m_state = State::Start;
    long long m_rowid = 0;
    std::vector<DaoValue> m_row;
    // The current row's values in the index fields. It belongs to the order under which Land read
    // the row.
    std::vector<DaoValue> m_key;

    // Made anew for each move, so it works with the present m_order.
    IndexWalk Walk() { return IndexWalk(m_connection, m_table, m_order); }

    // Does not move the cursor: m_key still has the old index's shape afterwards, so a caller must
    // land on a row before stepping.
    void UseIndex(const IndexDef* index)
    {
        m_order.clear();
        m_keyColumns.clear();
        m_index = index != nullptr ? index->name : std::string();
        if (index == nullptr)
            return;
        for (const IndexFieldDef& field : index->fields) {
            m_order.push_back(OrderField{field.name, field.descending});
            m_keyColumns.push_back(ColumnIndex(field.name));
        }
    }

    // Makes the row with this key current; false when there is none.
    bool Land(std::optional<long long> rowid)
    {
        if (!rowid)
            return false;
        // Members are touched only after the row has been read. On false the old row, key and
        // state remain, and the caller chooses the new state.
        Statement statement = m_connection.Prepare(m_rowSql);
        statement.BindInt(1, *rowid);
        if (!statement.Step())
            return false;
        m_row.clear();
        for (size_t i = 0; i < m_columns.size(); ++i)
            m_row.push_back(statement.Column(static_cast<int>(i)));
        m_key.clear();
        for (int column : m_keyColumns)
            m_key.push_back(column >= 0 ? m_row[static_cast<size_t>(column)] : DaoValue::Null());
        m_rowid = *rowid;
        m_state = State::OnRow;
        return true;
    }

    void CheckUpdatable()
    {
        if (!CanUpdate())
            DaoThrowError(daoErrReadOnly);
    }
};

} // namespace

// The cursor holds a reference to the connection, which therefore has to outlive it.
std::unique_ptr<Cursor> OpenTableCursor(Connection& connection, const std::string& table, bool readOnly)
{
    return std::make_unique<TableCursor>(connection, table, readOnly);
}

} // namespace dao_detail
