// SQL literals and names made from values. A value is always quoted so
// that it stands for itself: a name with a quote in it, or one that reads
// like a column or a piece of SQL, matches only itself.
#include "engine/tmengine.h"

#include <charconv>

#include "dao/exception.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

CString CTMEngine::SqlText(LPCSTR lpszText)
{
    // Jet reads a doubled quote inside a quoted text as one quote.
    CString escaped(lpszText != NULL ? lpszText : "");
    escaped.Replace("\"", "\"\"");
    CString literal;
    literal.Format(m_strTextFormat, static_cast<LPCSTR>(escaped));
    return literal;
}

CString CTMEngine::SqlLong(long value)
{
    CString literal;
    literal.Format(m_strLongFormat, value);
    return literal;
}

CString CTMEngine::SqlDateText(LPCSTR lpszText)
{
    CString literal;
    literal.Format(m_strDateTextFormat, lpszText != NULL ? lpszText : "");
    return literal;
}

CString CTMEngine::SqlLiteral(LPCSTR lpszWord)
{
    CString literal;
    literal.Format(m_strBoolFormat, lpszWord != NULL ? lpszWord : "");
    return literal;
}

CString CTMEngine::SqlDouble(double value)
{
    // Six decimals and a full stop, as "%f" gives them in the "C" locale,
    // without touching the locale of the process the server runs in.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

CString CTMEngine::SqlTableName(LPCSTR lpszTable)
{
    // Jet names cannot hold a closing bracket; such a name is no table.
    const CString name(lpszTable != NULL ? lpszTable : "");
    if (name.Find(']') >= 0)
        DaoThrowError(daoErrSyntax, name);
    return "[" + name + "]";
}

void CTMEngine::ReplacePlaceholder(CString& sql, LPCSTR lpszPlaceholder, LPCSTR lpszText)
{
    sql.Replace(lpszPlaceholder, lpszText);
}

CString CTMEngine::FormatTableName(UINT nFormatID, LPCSTR lpszLang)
{
    CString name;
    name.Format(TMLoadString(nFormatID), lpszLang != NULL ? lpszLang : "");
    // Only the first hyphen of the name: "zh-Hant-TW" gives TMData_zh_Hant-TW.
    const int hyphen = name.Find('-');
    if (hyphen >= 0)
        name.SetAt(hyphen, '_');
    return name;
}

CString CTMEngine::DataTableName(LPCSTR lpszLang)
{
    return FormatTableName(IDS_TM_DATA_TABLE, lpszLang);
}

CString CTMEngine::AuxTableName(LPCSTR lpszLang)
{
    return FormatTableName(IDS_TM_AUX_TABLE, lpszLang);
}

CString CTMEngine::IndexTableName(LPCSTR lpszLang)
{
    return FormatTableName(IDS_TM_INDEX_TABLE, lpszLang);
}
