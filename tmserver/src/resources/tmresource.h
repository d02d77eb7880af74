// Resource ids of the memory server: its messages and the SQL statements,
// all kept in its string table (src/resources/tm_strings.cpp).
#pragma once

// Messages.
#define IDS_TM_SEARCH_FAILED 909          // "Search Failed : Unable to access translation memory"
#define IDS_TM_NOT_CREATED 912            // "Translation memory not created"
#define IDS_TM_FILE_EXISTS 913            // "File already exists"
#define IDS_TM_UPDATE_FAILED 914          // "Update Failed : Unable to access translation memory"
#define IDS_TM_NO_ACCESS 915              // "Unable to access translation memory"
#define IDS_TM_READ_ONLY 917              // read-only warning after Open
#define IDS_TM_UPGRADE_READ_ONLY 920      // an old memory that cannot be written
#define IDS_TM_UPGRADE_QUESTION 933       // asks before an upgrade
#define IDS_TM_INDEX_DELETE_FAILED 960    // "Index Deletion Failed : ..."
#define IDS_TM_INDEX_LOCKED 972           // another user builds the index
#define IDS_TM_UNABLE_TO_OPEN 977         // "Unable to open translation memory"
#define IDS_TM_OUT_OF_MEMORY 978          // "Out of Memory!"
#define IDS_TM_BAD_VERSION 980            // version outside 1.06 to 1.09
#define IDS_TM_NOT_A_MEMORY 981           // no version row
#define IDS_TM_UNKNOWN_ODBC_ERROR 982     // "Unknown ODBC Error : %i"
#define IDS_TM_UNKNOWN_DAO_ERROR 984      // "Unknown DAO Error : %li, %i"
#define IDS_TM_CAPTION 987                // "Zef Translation Memory"
#define IDS_TM_CHECKING_DATA 1003         // "Checking %s data"
#define IDS_TM_INVALID_PARAMETERS 1027    // "Invalid Parameters passed to TM Object"
#define IDS_TM_BUSY 1100                  // a call arrived while a long operation pumps messages
#define IDS_TM_NOT_IMPLEMENTED 1101       // "%s is not implemented yet"

// Per-language table names.
#define IDS_TM_INDEX_TABLE 985            // "TMIndex_%s"
#define IDS_TM_DATA_TABLE 993             // "TMData_%s"
#define IDS_TM_AUX_TABLE 997              // "TMAux_%s"
#define IDS_TM_OLD_INDEX_TABLE 929        // "TMIndex-(%s)", before layout 1.07

// SQL statements.
#define IDS_SQL_LANGUAGES 922
#define IDS_SQL_SOURCE_BY_NAME 944
#define IDS_SQL_PROJECT_BY_NAME 945
#define IDS_SQL_SOURCES_DESC 946
#define IDS_SQL_PROJECTS_DESC 947
#define IDS_SQL_NEXT_TRANS_ID 948
#define IDS_SQL_ANALYSIS_PAIR 950
#define IDS_SQL_SYSTEM_ALL 952
#define IDS_SQL_UNINDEXED_UNITS 953
#define IDS_SQL_SET_UNITS_INDEXED 957
#define IDS_SQL_INDEXED_LANGUAGES 961
#define IDS_SQL_LANGUAGE 963
#define IDS_SQL_SET_LANGUAGE_INDEXED 965
#define IDS_SQL_LANGUAGE_INDEXED 968
#define IDS_SQL_TEXTS_IN 970
#define IDS_SQL_FREQUENT_COUNT 973
#define IDS_SQL_FREQUENT_UNITS 974
#define IDS_SQL_UNIT_TEXT 991
#define IDS_SQL_REBUILD_UNINDEXED 989
#define IDS_SQL_OLD_LANGUAGE_ROWS 998
#define IDS_SQL_DELETE_OLD_LANGUAGE 999
#define IDS_SQL_SHARED_SOURCES 1000
#define IDS_SQL_TEMP_INDEX 1001
#define IDS_SQL_SHARED_UNITS 1002
#define IDS_SQL_SELECTED_ROW 1004
#define IDS_SQL_PASSWORD 1005
#define IDS_SQL_TRANS_ID 1006
#define IDS_SQL_DEFAULT_LANGUAGES 1008
#define IDS_SQL_SET_DEFAULT_LANGUAGES 1009
#define IDS_SQL_SET_PASSWORD 1010
#define IDS_SQL_DELETE_UNIT 1012
#define IDS_SQL_WHERE_UNIT 1014
#define IDS_SQL_DUPLICATE_ROW 1015
#define IDS_SQL_FILTERS 1016
#define IDS_SQL_CONDITION_RECORD 1017
#define IDS_SQL_FILTER_CONDITIONS 1018
#define IDS_SQL_FILTER_BY_NAME 1019
#define IDS_SQL_DELETE_FILTER 1020
#define IDS_SQL_DELETE_CONDITIONS 1021
#define IDS_SQL_SUB_VERSION 1023
#define IDS_SQL_EXPORT_COUNT 1025
#define IDS_SQL_TRANSFER_ROWS 1026
#define IDS_SQL_EXPORT_ROWS 1028
#define IDS_SQL_EXPORT_SIMPLE_ROWS 1029
#define IDS_SQL_ADD_PROJECT 1030
#define IDS_SQL_ADD_SOURCE 1031
#define IDS_SQL_ADD_OPTIONS 1032
#define IDS_SQL_SELECTION 1033
#define IDS_SQL_SELECTION_WITH_AUX 1034
#define IDS_SQL_OLD_CONDITIONS 1039
#define IDS_SQL_FILTER_IDS 1040
#define IDS_SQL_DUPLICATE_KEYS 1041
#define IDS_SQL_DELETE_ALL 1048
#define IDS_SQL_COPY_OLD_TEXT 2006
// The frequently-used list of a data table without FormatString, and the
// analysis's work table removed before it is made again.
#define IDS_SQL_FREQUENT_UNITS_PLAIN 1130
#define IDS_SQL_DROP_SHARED_UNITS 1131
