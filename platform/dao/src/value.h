// One stored value as the layer moves it between SQLite and the framework's
// types, with the conversions that a field's DAO type asks for.
#pragma once

#include <string>

#include "com/ole_variant.h"

struct sqlite3_stmt;

namespace dao_detail {

struct DaoValue {
    enum class Kind : unsigned char { Null, Integer, Real, Text, Blob };

    Kind kind = Kind::Null;
    long long i = 0;
    double r = 0;
    std::string s; // text bytes (UTF-8 as given) or blob bytes

    static DaoValue Null() { return {}; }
    static DaoValue Integer(long long v);
    static DaoValue Real(double v);
    static DaoValue Text(std::string v);
    static DaoValue Blob(std::string v);

    bool IsNull() const { return kind == Kind::Null; }
    // Numeric reading of any kind (text is parsed, null is 0).
    double AsDouble() const;
    long long AsInteger() const;
    // Text reading of any kind (numbers in the C locale's form).
    std::string AsText() const;

    bool operator==(const DaoValue& other) const;
    bool operator!=(const DaoValue& other) const { return !(*this == other); }
};

DaoValue ReadColumn(sqlite3_stmt* stmt, int column);
// Binds to a 1-based parameter index.
void BindValue(sqlite3_stmt* stmt, int index, const DaoValue& value);

// The variant a field of this DAO type shows (0: by the stored kind).
COleVariant ToVariant(const DaoValue& value, short daoType);
// The value a variant stores in a field of this DAO type (0: as it comes);
// a text that does not read as the field's number raises the conversion error.
DaoValue FromVariant(const VARIANT& var, short daoType);
// The value as the field's DAO type keeps it (text in a number field is read
// as a number, any number in a Boolean field becomes 0 or 1).
DaoValue CoerceToField(const DaoValue& value, short daoType);

// Bookmarks and binary field values travel as the framework's byte array
// variant (VT_ARRAY | VT_UI1).
COleVariant BinaryVariant(const std::string& bytes);
// The bytes of such a variant; false for a variant of any other type.
bool BinaryOf(const VARIANT& var, std::string* pBytes);
// TRUE when CoerceToField gives the value back as it is.
bool FieldTakesAsItIs(const DaoValue& value, short daoType);

// Numbers as SQL literals and as text, whatever the process locale says.
std::string FormatDouble(double value);
bool ParseNumber(const std::string& text, double* pValue);

} // namespace dao_detail
