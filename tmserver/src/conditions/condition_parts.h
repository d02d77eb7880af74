// The pieces a condition becomes in SQL: the columns and operators a list
// may name, and the literals its values turn into.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

namespace tm_conditions {

// Which of the target language's tables holds a condition's column.
enum class ConditionTable { Data, Aux };

struct ConditionField {
    const char* pszName; // as the table spells it
    ConditionTable table;
    bool bDate; // a date column, the only kind a date item may name
};

// The column a condition names, or NULL. "NoUsed" (exactly so) is the data
// table's use count; the aux table's columns match without regard to case,
// as Jet names do.
const ConditionField* FindConditionField(LPCSTR lpszField);

// The SQL comparison operator an operation names, in its own spelling
// ("NOT LIKE"), or NULL. Case and surrounding blanks do not count.
const char* FindConditionOperator(LPCSTR lpszOperation);

// A decimal whole number read as the run-time library's atol reads it:
// leading blanks and a sign, digits up to the first other character, 0
// without digits; kept within 32 bits.
long ReadWholeNumber(LPCSTR lpszText);

// A Jet text literal that stands for the value and nothing else.
CString TextLiteral(LPCSTR lpszValue);
// A whole number as the memory writes it ("%li").
CString WholeNumberLiteral(long value);
// A date number with six decimals and a full stop, whatever the locale.
CString DateNumberLiteral(double value);

} // namespace tm_conditions
