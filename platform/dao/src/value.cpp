// Stored values, their SQLite binding and their DAO variants.
#include "value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>

#include "afx/coll_typed.h"
#include "dao/constants.h"
#include "dao/exception.h"

namespace dao_detail {

// Carries values between SQLite statements and DAO variants. ReadColumn and BindValue work on the
// SQLite side, ToVariant and FromVariant on the DAO side, and DaoValue stands between them: its
// kind tells which of i, r and s holds the value. FromVariant finishes in CoerceToField, which
// brings a value to the kind its field stores; FieldTakesAsItIs tells whether a value has that
// kind already. Text passes through as bytes, with no change of character set.
DaoValue DaoValue::Integer(long long v)
{
    DaoValue value;
    value.kind = Kind::Integer;
    value.i = v;
    return value;
}

DaoValue DaoValue::Real(double v)
{
    DaoValue value;
    value.kind = Kind::Real;
    value.r = v;
    return value;
}

DaoValue DaoValue::Text(std::string v)
{
    DaoValue value;
    value.kind = Kind::Text;
    value.s = std::move(v);
    return value;
}

// Text and blobs share the member s, so only the kind tells them apart.
DaoValue DaoValue::Blob(std::string v)
{
    DaoValue value;
    value.kind = Kind::Blob;
    value.s = std::move(v);
    return value;
}

std::string FormatDouble(double value)
{
    char buffer[64];
    // Gives the shortest digits that read back as the same double, whatever the locale: 0.1 gives
    // "0.1" and 1.0 gives "1". No terminator is written, so the end comes from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // SQL reads "1e+20" as a number; a bare integer form stays as it is.
    return text;
}

// The whole text must be a number, apart from blanks and tabs around it: " 12 " gives 12, while
// "12a" and an empty text fail. *pValue is written only on success.
bool ParseNumber(const std::string& text, double* pValue)
{
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (begin == end)
        return false;
    const char* first = text.data() + begin;
    // from_chars does not accept a leading plus sign. A lone "+" leaves nothing to read and fails
    // below.
    if (*first == '+')
        ++first;
    double value = 0;
    auto result = std::from_chars(first, text.data() + end, value);
    // A number too large for a double, such as "1e999", fails here as well.
    if (result.ec != std::errc() || result.ptr != text.data() + end)
        return false;
    *pValue = value;
    return true;
}

double DaoValue::AsDouble() const
{
    // Never throws: Null, blobs and text that is no number count as 0. Where bad text must be an
    // error, NumberFromText is used instead.
    switch (kind) {
    case Kind::Integer:
        return static_cast<double>(i);
    case Kind::Real:
        return r;
    case Kind::Text: {
        double value = 0;
        return ParseNumber(s, &value) ? value : 0;
    }
    default:
        return 0;
    }
}

long long DaoValue::AsInteger() const
{
    // Integers do not go through AsDouble, since a double holds whole numbers exactly only up to
    // 2^53.
    if (kind == Kind::Integer)
        return i;
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(AsDouble()));
}

std::string DaoValue::AsText() const
{
    switch (kind) {
    case Kind::Integer:
        return std::to_string(i);
    case Kind::Real:
        return FormatDouble(r);
    case Kind::Text:
    case Kind::Blob:
        return s;
    default:
        // Null becomes an empty text, so a caller who must tell the two apart has to ask for Null
        // first.
        return std::string();
    }
}

bool DaoValue::operator==(const DaoValue& other) const
{
    // Kinds are not converted: the integer 1 and the real 1.0 differ. Two Nulls are equal, unlike
    // in SQL.
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Null:
        return true;
    case Kind::Integer:
        return i == other.i;
    case Kind::Real:
        return r == other.r;
    default:
        return s == other.s;
    }
}

DaoValue ReadColumn(sqlite3_stmt* stmt, int column)
{
    // The type has to be asked before the value is read, because SQLite leaves it undefined after
    // a conversion.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return DaoValue::Integer(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return DaoValue::Real(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length, as the fetch may convert it and
        // sqlite3_column_bytes then counts the result. Taking the length keeps zero bytes inside
        // the text.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return DaoValue::Text(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    }
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        const int n = sqlite3_column_bytes(stmt, column);
        // SQLite returns a null pointer for a blob of no bytes, so the pointer is used only when n
        // > 0. The value remains a Blob and does not become Null.
        return DaoValue::Blob(n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string());
    }
    default:
        return DaoValue::Null();
    }
}

void BindValue(sqlite3_stmt* stmt, int index, const DaoValue& value)
{
    switch (value.kind) {
    case DaoValue::Kind::Integer:
        sqlite3_bind_int64(stmt, index, value.i);
        break;
    case DaoValue::Kind::Real:
        sqlite3_bind_double(stmt, index, value.r);
        break;
    case DaoValue::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be gone before the
        // statement runs.
        sqlite3_bind_text(stmt, index, value.s.data(), static_cast<int>(value.s.size()), SQLITE_TRANSIENT);
        break;
    case DaoValue::Kind::Blob:
        sqlite3_bind_blob(stmt, index, value.s.data(), static_cast<int>(value.s.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(stmt, index);
        break;
    }
}

namespace {

bool IsIntegerType(short daoType)
{
    // dbBoolean is among these as it is stored as 0 or 1, so code that treats it differently must
    // test for it first.
    return daoType == dbByte || daoType == dbInteger || daoType == dbLong || daoType == dbBoolean;
}

bool IsRealType(short daoType)
{
    // Currency amounts and dates are held as doubles too.
    return daoType == dbSingle || daoType == dbDouble || daoType == dbCurrency || daoType == dbDate;
}

bool IsTextType(short daoType)
{
    return daoType == dbText || daoType == dbMemo;
}

bool IsBinaryType(short daoType)
{
    return daoType == dbBinary || daoType == dbLongBinary;
}

COleVariant TextVariant(const std::string& bytes)
{
    COleVariant var;
    var.vt = VT_BSTR;
    // The bytes go into the BSTR unwidened, and its length counts bytes. FromVariant reads them
    // back the same way, with SysStringByteLen.
    var.bstrVal = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
    return var;
}

// A number read from text in a number field, or the engine's conversion error.
double NumberFromText(const std::string& text)
{
    double value = 0;
    if (!ParseNumber(text, &value))
        DaoThrowError(daoErrConversion);
    return value;
}

} // namespace

COleVariant BinaryVariant(const std::string& bytes)
{
    CByteArray array;
    array.SetSize(static_cast<int>(bytes.size()));
    // An empty array may have no buffer to copy into.
    if (!bytes.empty())
        std::memcpy(array.GetData(), bytes.data(), bytes.size());
    return COleVariant(array);
}

bool BinaryOf(const VARIANT& var, std::string* pBytes)
{
    // Only a one-dimensional array of bytes is accepted; anything else returns false and leaves
    // *pBytes untouched.
    if (var.vt != (VT_ARRAY | VT_UI1) || var.parray == NULL || var.parray->cDims != 1)
        return false;
    pBytes->assign(static_cast<const char*>(var.parray->pvData), var.parray->rgsabound[0].cElements);
    return true;
}

COleVariant ToVariant(const DaoValue& value, short daoType)
{
    COleVariant var;
    // Null has the same variant whatever the field's type, so it is dealt with before the type is
    // looked at.
    if (value.IsNull()) {
        var.vt = VT_NULL;
        return var;
    }
    switch (daoType) {
    case dbBoolean:
        var.vt = VT_BOOL;
        // VARIANT_TRUE is -1, so a stored 1 goes out as -1; CoerceToField turns it into 1 again on
        // the way back.
        var.boolVal = value.AsDouble() != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return var;
    case dbByte:
        var = static_cast<BYTE>(value.AsInteger());
        return var;
    case dbInteger:
        var = static_cast<short>(value.AsInteger());
        return var;
    case dbLong:
        var = static_cast<LONG>(value.AsInteger());
        return var;
    case dbSingle:
        var = static_cast<float>(value.AsDouble());
        return var;
    case dbDouble:
    case dbCurrency:
        // Currency goes out as a double as well, not as VT_CY.
        var = value.AsDouble();
        return var;
    case dbDate:
        var.vt = VT_DATE;
        var.date = value.AsDouble();
        return var;
    case dbText:
    case dbMemo:
        return TextVariant(value.AsText());
    case dbBinary:
    case dbLongBinary:
        return BinaryVariant(value.s);
    default:
        break;
    }
    // Reached when the type is none of those above, such as 0: the stored kind then chooses the
    // variant.
    switch (value.kind) {
    case DaoValue::Kind::Integer:
        // An integer beyond 32 bits goes out as a double: 2147483647 is still a LONG, 2147483648
        // is not.
        if (value.i >= INT32_MIN && value.i <= INT32_MAX)
            var = static_cast<LONG>(value.i);
        else
            var = static_cast<double>(value.i);
        return var;
    case DaoValue::Kind::Real:
        var = value.r;
        return var;
    case DaoValue::Kind::Text:
        return TextVariant(value.s);
    default:
        return BinaryVariant(value.s);
    }
}

DaoValue FromVariant(const VARIANT& var, short daoType)
{
    DaoValue raw;
    switch (var.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return DaoValue::Null();
    case VT_UI1:
        raw = DaoValue::Integer(var.bVal);
        break;
    case VT_I2:
        raw = DaoValue::Integer(var.iVal);
        break;
    case VT_I4:
        raw = DaoValue::Integer(var.lVal);
        break;
    case VT_BOOL:
        // True enters as -1, as in Basic. A dbLong field keeps the -1, while a dbBoolean field
        // gets 1 from CoerceToField.
        raw = DaoValue::Integer(var.boolVal ? -1 : 0);
        break;
    case VT_R4:
        raw = DaoValue::Real(var.fltVal);
        break;
    case VT_R8:
        raw = DaoValue::Real(var.dblVal);
        break;
    case VT_DATE:
        raw = DaoValue::Real(var.date);
        break;
    case VT_BSTR:
        raw = DaoValue::Text(std::string(reinterpret_cast<const char*>(var.bstrVal), SysStringByteLen(var.bstrVal)));
        break;
    default: {
        std::string bytes;
        // Variant types not listed above must be byte arrays; others, VT_CY for one, give the
        // conversion error.
        if (!BinaryOf(var, &bytes))
            DaoThrowError(daoErrConversion);
        raw = DaoValue::Blob(std::move(bytes));
        break;
    }
    }
    return CoerceToField(raw, daoType);
}

bool FieldTakesAsItIs(const DaoValue& value, short daoType)
{
    // Type 0 sets no demand on the value, and Null suits every type.
    if (value.IsNull() || daoType == 0)
        return true;
    // Even an integer may need changing here, as -1 has to become 1, so a value for a Boolean
    // field always goes through the conversion.
    if (daoType == dbBoolean)
        return false;
    if (IsIntegerType(daoType))
        return value.kind == DaoValue::Kind::Integer;
    if (IsRealType(daoType))
        return value.kind == DaoValue::Kind::Real;
    if (IsTextType(daoType))
        return value.kind == DaoValue::Kind::Text;
    if (IsBinaryType(daoType))
        return value.kind == DaoValue::Kind::Blob;
    return true;
}

DaoValue CoerceToField(const DaoValue& value, short daoType)
{
    if (value.IsNull() || daoType == 0)
        return value;
    // Must come before the integer branch: IsIntegerType includes dbBoolean, and an integer -1
    // would pass through it unchanged.
    if (daoType == dbBoolean) {
        // Text has to be a number even here, so "True" raises the conversion error, while "0"
        // gives 0 and "5" gives 1.
        const double number = value.kind == DaoValue::Kind::Text ? NumberFromText(value.s) : value.AsDouble();
        return DaoValue::Integer(number != 0 ? 1 : 0);
    }
    if (IsIntegerType(daoType)) {
        if (value.kind == DaoValue::Kind::Integer)
            return value;
        const double number = value.kind == DaoValue::Kind::Text ? NumberFromText(value.s) : value.AsDouble();
        // Fractions are rounded, not cut off: "2.7" in a dbLong field becomes 3.
        return DaoValue::Integer(static_cast<long long>(std::nearbyint(number)));
    }
    if (IsRealType(daoType)) {
        if (value.kind == DaoValue::Kind::Real)
            return value;
        if (value.kind == DaoValue::Kind::Text)
            return DaoValue::Real(NumberFromText(value.s));
        return DaoValue::Real(value.AsDouble());
    }
    if (IsTextType(daoType))
        return value.kind == DaoValue::Kind::Text ? value : DaoValue::Text(value.AsText());
    // Text keeps its bytes and changes only its kind; a number is stored as its digits, so 12
    // becomes the two bytes "12".
    if (IsBinaryType(daoType))
        return value.kind == DaoValue::Kind::Blob ? value : DaoValue::Blob(value.AsText());
    return value;
}

} // namespace dao_detail
