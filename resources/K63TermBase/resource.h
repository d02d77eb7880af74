// Ids of the resources of the termbase program K63TermBase.

// Messages of the termbase database.
#define IDS_TB_OPEN_TERMBASE 61208
#define IDS_TB_TEXT_VALUE_GONE 61213
#define IDS_TB_NO_ATTRIBUTE_ID 61221
#define IDS_TB_NO_FIELD_ID 61222
#define IDS_TB_TERM_GONE 61250
#define IDS_TB_UNKNOWN_FORMAT 61261
#define IDS_TB_UNKNOWN_VERSION 61262
#define IDS_TB_CANNOT_CREATE 61263
#define IDS_TB_FILTER_FIELD_GONE 61290

// Display texts of the filter operators.
#define IDS_TB_OP_EQUALS 61300
#define IDS_TB_OP_NOT_EQUAL 61301
#define IDS_TB_OP_LIKE 61302
#define IDS_TB_OP_NOT_LIKE 61303
#define IDS_TB_OP_DELETE 61304
#define IDS_TB_OP_UPDATE 61305
#define IDS_TB_OP_SAVENEW 61306

// Texts the database writes into a new termbase and looks for when opening.
#define IDS_TB_VERSION_TEXT 61295
#define IDS_TB_VERSION_MARK 61296
