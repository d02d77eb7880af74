// Ids of the exchange formats' strings in K63Ext (OpenTag reading and
// writing, segment building, skeleton files).
#pragma once

#define IDS_OTF_OPEN_ERROR 610
#define IDS_EXTRACT_CAPTION 616
#define IDS_EXTRACT_BAD_EXTENSION 617
#define IDS_EXTRACT_NO_FILTER 618
#define IDS_SKL_MERGE_ERROR 900

#define IDS_SSLEX_INVALID_TOKEN 6101
#define IDS_SSYACC_NO_VALID_TOKEN 6102
#define IDS_SSYACC_EOF 6103
#define IDS_SSLEX_OPEN_FILE 6104
#define IDS_SEG_APPLY_FAILED 6105
#define IDS_SEG_LANGUAGE 6106
#define IDS_SEG_RULES_FILE 6107
#define IDS_OTF_WRITE_ERROR 6108
#define IDS_SKL_NOTHING_COPIED 6109
#define IDS_SRC_MISMATCH 6110
