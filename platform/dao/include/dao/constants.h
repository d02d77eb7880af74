// The engine's constants as the programs pass them: field types and
// attributes, open types and options, edit modes, and the framework's own
// DAO switches.
#pragma once

// Field types.
#define dbBoolean 1
#define dbByte 2
#define dbInteger 3
#define dbLong 4
#define dbCurrency 5
#define dbSingle 6
#define dbDouble 7
#define dbDate 8
#define dbBinary 9
#define dbText 10
#define dbLongBinary 11
#define dbMemo 12

// Field attributes.
#define dbFixedField 0x1
#define dbVariableField 0x2
#define dbAutoIncrField 0x10
#define dbUpdatableField 0x20
#define dbDescending 0x1

// Table definition attributes.
#define dbHiddenObject 0x1
#define dbSystemObject 0x80000002

// Recordset types.
#define dbOpenTable 1
#define dbOpenDynaset 2
#define dbOpenSnapshot 4
#define dbOpenForwardOnly 8

// Recordset and execution options.
#define dbDenyWrite 0x1
#define dbDenyRead 0x2
#define dbReadOnly 0x4
#define dbAppendOnly 0x8
#define dbInconsistent 0x10
#define dbConsistent 0x20
#define dbSQLPassThrough 0x40
#define dbFailOnError 0x80
#define dbForwardOnly 0x100
#define dbSeeChanges 0x200

// Edit modes.
#define dbEditNone 0
#define dbEditInProgress 1
#define dbEditAdd 2

// Locale and version options of a new database; the locale is kept for the
// callers' sake, text always compares without regard to ASCII case.
#define dbLangGeneral ";LANGID=0x0409;CP=1252;COUNTRY=0"
#define dbVersion30 32
#define dbEncrypt 2

// The framework's switches.
#define AFX_DAO_USE_DEFAULT_TYPE (-1)
#define AFX_DAO_PRIMARY_INFO 0x00000001
#define AFX_DAO_SECONDARY_INFO 0x00000002
#define AFX_DAO_ALL_INFO 0x00000003
#define AFX_DAO_NEXT 1
#define AFX_DAO_PREV 2
#define AFX_DAO_FIRST 3
#define AFX_DAO_LAST 4

// Field exchange: a text field's buffer size, and whether the field keeps a
// copy of its value so that Update can tell which fields changed.
#define AFX_DAO_TEXT_DEFAULT_SIZE 255
#define AFX_DAO_BINARY_DEFAULT_SIZE 255
#define AFX_DAO_DISABLE_FIELD_CACHE 0
#define AFX_DAO_ENABLE_FIELD_CACHE 1

// What a field member holds while its column is Null (strings are empty,
// dates carry the null status), so that writing 0 is told from no value.
#define AFX_RFX_SHORT_PSEUDO_NULL (0x7EE4)
#define AFX_RFX_LONG_PSEUDO_NULL (0x4A4D4120L)
#define AFX_RFX_BYTE_PSEUDO_NULL 255
#define AFX_RFX_BOOL_PSEUDO_NULL 2
#define AFX_RFX_SINGLE_PSEUDO_NULL (-9.123e19f)
#define AFX_RFX_DOUBLE_PSEUDO_NULL (-9.123e19)

// The framework's own DAO failures (CDaoException::m_nAfxDaoError).
#define NO_AFX_DAO_ERROR 0
#define AFX_DAO_ERROR_MIN 2000
#define AFX_DAO_ERROR_ENGINE_INITIALIZATION (AFX_DAO_ERROR_MIN + 0)
#define AFX_DAO_ERROR_DFX_BIND (AFX_DAO_ERROR_MIN + 1)
#define AFX_DAO_ERROR_OBJECT_NOT_OPEN (AFX_DAO_ERROR_MIN + 2)
