// The rows behind a recordset and the way through them. A table cursor
// walks a table live in index order; a keyset cursor holds the row keys of a
// query over one table and reads each row when it comes to it; a static
// cursor holds copies of the rows.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "value.h"

namespace dao_detail {

class Connection;
class ParameterValues;

struct ColumnInfo {
    std::string name;
    short daoType = 0; // 0: shown by the stored kind (a computed column)
    long size = 0;
    long attributes = 0;
    short ordinal = 0;
    bool required = false;
    bool allowZeroLength = false;
    std::string table; // the table and column it comes from; empty when computed
    std::string field;
};

// New values of a row: column index and value.
using RowValues = std::vector<std::pair<int, DaoValue>>;

class Cursor {
public:
    virtual ~Cursor() = default;

    const std::vector<ColumnInfo>& Columns() const { return m_columns; }
    // -1 when no column has that name.
    int ColumnIndex(const std::string& name) const;

    // Goes to the first row when there is one; an empty set is at its start
    // and its end at once.
    virtual void Begin() = 0;
    // Each move says whether a row is current afterwards. Moving in an empty
    // set, past the end or before the start raises "no current record".
    virtual bool MoveFirst() = 0;
    virtual bool MoveLast() = 0;
    virtual bool MoveNext() = 0;
    virtual bool MovePrev() = 0;
    virtual bool Move(long rows);

    virtual bool IsBOF() const = 0;
    virtual bool IsEOF() const = 0;
    virtual bool IsDeleted() const { return false; }
    // The current row; raises "no current record" or "record is deleted".
    virtual const std::vector<DaoValue>& Row() = 0;

    virtual long RecordCount() = 0;
    virtual long AbsolutePosition();
    virtual void SetAbsolutePosition(long position);
    virtual std::string Bookmark() = 0;
    virtual void GoToBookmark(const std::string& bookmark) = 0;
    virtual bool IsForwardOnly() const { return false; }

    virtual bool CanUpdate() const { return false; }
    // Writes the values into the current row, one unit of work.
    virtual void UpdateRow(const RowValues& values);
    // Adds a row; the current row stays. Returns the new row's bookmark.
    virtual std::string AddRow(const RowValues& values);
    virtual void DeleteRow();

    // Find types are the framework's AFX_DAO_FIRST ... AFX_DAO_PREV.
    virtual bool Find(long findType, const std::string& criteria);

    virtual void SetIndex(const std::string& index);
    virtual std::string CurrentIndex() const { return std::string(); }
    virtual bool Seek(const std::string& comparison, const std::vector<DaoValue>& keys);

protected:
    std::vector<ColumnInfo> m_columns;
};

// The columns of a table as a cursor shows them.
std::vector<ColumnInfo> TableColumns(Connection& connection, const std::string& table);

// readOnly: the cursor refuses changes (a snapshot or a dbReadOnly dynaset).
std::unique_ptr<Cursor> OpenTableCursor(Connection& connection, const std::string& table, bool readOnly);
// jet: a SELECT. A dynaset over one table keeps row keys; anything else keeps
// copies of the rows (forwardOnly: only forward moves are allowed).
// keepPrepared: the copy's statement stays prepared for the next open (a
// query definition, whose text stays while its parameter values change).
std::unique_ptr<Cursor> OpenQueryCursor(Connection& connection, const std::string& jet, const ParameterValues& values,
                                        bool dynaset, bool readOnly, bool appendOnly, bool forwardOnly,
                                        bool keepPrepared = false);

// Bookmarks are the row key (or the row number) as 8 bytes.
std::string MakeBookmark(long long key);
bool ReadBookmark(const std::string& bookmark, long long* pKey);

} // namespace dao_detail
