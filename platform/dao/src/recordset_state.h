// What a recordset keeps between calls: its cursor, the members bound by
// field exchange with the copies that show what changed, and the row being
// written by AddNew or Edit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cursor.h"
#include "query.h"

class CDaoDatabase;

namespace dao_detail {

enum class MemberKind { Text, Binary, Bool, Byte, Short, Long, LongNative, Single, Double, DateTime };

struct FieldBinding {
    std::string name; // the column, without brackets or table
    void* member = nullptr;
    MemberKind kind = MemberKind::Long;
    int column = -1;
    bool cache = true;   // keeps a copy to see changes
    bool isNull = false; // the member stands for Null
    bool dirty = false;  // marked changed by the program
    DaoValue stored;     // the member's value when last stored
};

struct RecordsetState {
    std::unique_ptr<Cursor> cursor;
    int type = 0;
    int options = 0;
    std::string source;             // the SQL or table name it was opened on
    ParameterValues parameters;     // by name
    std::vector<std::string> parameterNames; // declared, in order
    std::vector<FieldBinding> bindings;

    int editMode = 0;
    std::vector<DaoValue> editRow;
    std::vector<bool> editDirty;
    std::string lastModified;

    CDaoDatabase* ownDatabase = nullptr; // opened from GetDefaultDBName()
    long cacheSize = 0;
    bool pessimistic = true;

    FieldBinding* BindingOf(void* member);
};

// The member's value as a stored value (Null for a null date).
DaoValue MemberValue(const FieldBinding& binding);
// Puts a stored value into the member (Null as the pseudo-null value).
void SetMember(FieldBinding& binding, const DaoValue& value);

} // namespace dao_detail
