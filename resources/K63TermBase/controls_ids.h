// Ids of the texts of the termbase program's text controls.
#pragma once

// Reading tagged text.
#define IDS_TB_UNKNOWN_TAG 61251
#define IDS_TB_LINK_TAG_UNCLOSED 61252
#define IDS_TB_TAG_POSITION 61253
#define IDS_TB_TAGS_UNBALANCED 61254

// What an empty, focused edit control shows.
#define IDS_TB_PROMPT_FIELD_VALUE 61900
#define IDS_TB_PROMPT_ATTRIBUTE_VALUES 61901
