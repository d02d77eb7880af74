// The layer's own: the rows of a SELECT read once, front to back, each value
// converted only when it is asked for. A snapshot copies every row and value
// before the first is read, which for a table of some hundred thousand rows
// costs far more than reading them. Values come as a field of the column's
// type shows them through GetFieldValue; errors come as CDaoException.
#pragma once

#include <memory>
#include <string>

#include "com/ole_variant.h"
#include "win/types.h"

class CDaoDatabase;

class CDaoRowReader {
public:
    // lpszSQL: a Jet SELECT without parameters.
    CDaoRowReader(CDaoDatabase* pDatabase, LPCSTR lpszSQL);
    ~CDaoRowReader();
    CDaoRowReader(const CDaoRowReader&) = delete;
    CDaoRowReader& operator=(const CDaoRowReader&) = delete;

    // Moves to the next row; FALSE after the last one.
    BOOL Next();

    COleVariant GetValue(int nIndex) const;
    // A number column's value as a LONG (0 for Null).
    LONG GetLong(int nIndex) const;
    // A text column's bytes (empty for Null).
    std::string GetText(int nIndex) const;

private:
    struct State;
    std::unique_ptr<State> m_pState;
};
