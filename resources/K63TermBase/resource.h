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

// The program's window, menus and dialogs.
#define IDR_TB_MAINFRAME 128
#define IDD_TB_ABOUT 100
#define IDD_TB_INPUT 138
#define IDD_TB_USER 147
#define IDC_TB_INPUT_LABEL 1010
#define IDC_TB_INPUT_EDIT 1011
#define IDC_TB_USER_COMBO 1038
#define IDC_TB_USER_NEW 1039
#define ID_TB_FILTER_COMBO 32805
#define ID_TB_PREV_CONCEPT 32772
#define ID_TB_NEXT_CONCEPT 32773
#define ID_TB_LAST_CONCEPT 32808
#define ID_TB_FIRST_CONCEPT 32809
#define ID_TB_IMPORT 32826

// Messages of the program.
#define IDS_TB_EMPTY_TERM 61205
#define IDS_TB_MAX_LENGTH 61267
#define IDS_TB_NEW_USER_NAME 61320
#define IDS_TB_FILE_FILTER 61321
#define IDS_TB_NO_FILTERS 61322
#define IDS_TB_NONE 61323
