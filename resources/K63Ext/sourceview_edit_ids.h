// Ids of the segment views' find, go-to, split and join and printing
// commands and their strings.
#pragma once

// Commands of the segment views.
#define ID_EDIT_FIND_TEXT 50018
#define ID_EDIT_FINDNEXT 50020
#define ID_EDIT_FINDNEXT_REVERSE 50021
#define ID_EDIT_GOTO 50026
#define ID_EDIT_GOTO_NEXT 50027
#define ID_EDIT_GOTO_PREV 50028
#define ID_EDIT_GOTO_MARKER 50029
#define ID_EDIT_MARK_GOTO 50030
#define ID_EDIT_JOIN_SEG 50118
#define ID_EDIT_SPLIT_SEG 50119

// Find and replace.
#define IDS_FIND_IN_FMTPASTE 621
#define IDS_FIND_CAPTION 622
#define IDS_FIND_REPLACED 623
#define IDS_FIND_NOT_FOUND 624
#define IDS_FIND_END_REACHED 625
#define IDS_FIND_START_REACHED 626

// Split and join.
#define IDS_JOIN_PARAGRAPH 50117
#define IDS_SPLIT_LOCKED 50123
#define IDS_JOIN_LOCKED 50124

// Printing.
#define IDS_PRINT_PAGE 701
