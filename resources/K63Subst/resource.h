// Ids of the resources of the editor program K63Subst. Commands that the
// shared library's classes handle keep the names of its own headers.
#pragma once

#include "../K63Ext/document_ids.h"
#include "../K63Ext/dialogs_editor.h"
#include "../K63Ext/dialogs_files.h"
#include "../K63Ext/tradoslist.h"
#include "../K63Ext/tranview_case_ids.h"

// The frame's menu, accelerators, toolbar bitmap and the document
// template's strings share this id.
#define IDR_MAINFRAME 128
#define IDS_OPEN_FILTER 129
#define IDD_ABOUTBOX 100
#define IDP_OLE_INIT_FAILED 101
#define IDB_TMBAR 165
#define IDR_TM_CONTEXT 162
#define IDR_EDIT_CONTEXT 5065
#define IDC_ABOUT_VERSION 1000

// Start-up messages.
#define IDS_WORD_REGISTRY_ERROR 61449
#define IDS_WORD_NOT_INSTALLED 61450
#define IDS_WORD_TOO_OLD 61451
#define IDS_NO_AUTOMATION_SERVER 61491

// The editor document.
#define IDS_OTF_FILTER 607
#define IDS_DUV_FILTER 65171
#define IDS_TTD_LOAD_FAILED 619
#define IDS_FMT_PAINT_REQUIRED 61465
#define IDS_LONG_INDEX_ENTRIES 61469
#define IDS_FILTER_LOAD_FAILED 65148
#define IDS_DOCUMENT_IN_USE 61492
#define IDS_COMMAND_FAILED 61493
#define IDS_WORKFLOW_MENU_FAILED 61494
#define IDS_WORKFLOW_MENU 61495
#define IDS_WF_OPEN_SUBDOC 61496
#define IDS_WF_SAVE_SUBDOC 61497
#define IDS_WF_COMMENT 61498

// Translation-memory commands.
#define IDS_NEW_TRANSLATION 611
#define IDS_NO_SOURCE_LOADED 612
#define IDS_DELETE_TRANSLATION 613
#define IDS_APPLYING_TM 630
#define IDS_APPLYING_MT 707
#define IDS_MT_APPLY_COMPLETE 708
#define IDS_NO_MATCHING_SEGMENTS 61466
#define IDS_NO_MATCHING_TERMS 61468
#define IDS_TARGET_CP_UNAVAILABLE 61478
#define IDS_NO_TRANSLATIONS_FOUND 65168
#define IDS_DELETE_PASSWORD_WRONG 65169
#define IDS_DELETE_LOCKED 65170

// Machine translation of a segment and the concordance search.
#define IDS_MT_NO_TRANSLATION 65167
#define IDS_CONCORDANCE_NO_INDEX 61476
#define IDS_CONCORDANCE_NO_MATCHES 61477
#define IDS_UNEXPECTED_ERROR 61502

// Captions of the panes that stand in until their views exist.
#define IDS_PANE_TM_HITS 61500
#define IDS_PANE_GLOSSARY 61501

// File menu.
#define ID_PREVIEW_TRANSLATION 32876
#define ID_CREATE_TRANSLATION 32911
#define ID_EXPORT_TRADOS 32910
#define ID_EXPORT_TRADOS_LIST 32932

// Edit menu.
#define ID_COPY_MULTIBYTE 50150
#define ID_PASTE_MULTIBYTE 50151
#define ID_SPLIT_SEGMENT 50119
#define ID_JOIN_SEGMENTS 50118
#define ID_EDIT_FIND_TEXT 50018
#define ID_EDIT_REPLACE_TEXT 50019
#define ID_EDIT_FIND_NEXT 50020
#define ID_EDIT_FIND_PREV 50021
#define ID_EDIT_GOTO_SEGMENT 50026
#define ID_EDIT_GOTO_NEXT 50027
#define ID_EDIT_GOTO_PREV 50028
#define ID_EDIT_GOTO_MARKER 50029
#define ID_EDIT_SET_MARKER 50030
#define ID_CONFIRM_100 32825
#define ID_CONFIRM_FUZZY 32845
#define ID_CONFIRM_UNTRANSLATED 32846
#define ID_UNCONFIRM_ALL 32931
#define ID_LOCK_CURRENT 50069
#define ID_UNLOCK_CURRENT 50070
#define ID_LOCK_SEGMENTS 50071
#define ID_UNLOCK_SEGMENTS 50072
#define ID_CHANGE_PASSWORD 50073

// Format and format-paint menus.
#define ID_FMT_PAINT_MODE 50002
#define ID_NEXT_FMT_PAINT 50007
#define ID_PREV_FMT_PAINT 32818
#define ID_COPY_SOURCE_FORMAT 50121
#define ID_COPY_SOURCE_FORMAT_TEXT 50120

// View menu.
#define ID_TM_WINDOW_HORZ 32787
#define ID_TM_WINDOW_VERT 32788
#define ID_DOC_WINDOWS_HORZ 32789
#define ID_DOC_WINDOWS_VERT 32790
#define ID_VIEW_STATISTICS 32819

// Tools menu.
#define ID_TOOLS_AUTOMATCH 50068
#define ID_MT_TRANSLATE 32925
#define ID_CHECK_SPELLING 50031
#define ID_SET_COLOURS 32844
#define ID_TOOLS_OPTIONS 50013

// Translation Memory menu (and its toolbar).
#define ID_APPLY_TM 50010
#define ID_TM_LOOKUP 32802
#define ID_PASTE_HIT_1 32803
#define ID_PASTE_HIT_2 32804
#define ID_PASTE_HIT_3 32805
#define ID_PASTE_HIT_4 32806
#define ID_PASTE_HIT_5 32807
#define ID_PASTE_HIT_6 32808
#define ID_PASTE_HIT_7 32809
#define ID_PASTE_HIT_8 32810
#define ID_PASTE_HIT_9 32811
#define ID_PASTE_HIT_10 32812
#define ID_CONCORDANCE_SOURCE 32892
#define ID_CONCORDANCE_TRAN 32893
#define ID_VIEW_SRC_DIFF 32863

// TermBase menu.
#define ID_ADD_TERM 32903
#define ID_APPLY_GLOS 32864
#define ID_GLOS_LOOKUP 32840
#define ID_RETRIEVE_DETAILS 32914
#define ID_MINI_BROWSER 32915

// WorkFlow menu (inserted for workflow containers only).
#define ID_WF_OPEN_SUBDOC 32927
#define ID_WF_SAVE_SUBDOC 32930
#define ID_WF_COMMENT 32929

// Debug menu (removed when the frame is made).
#define ID_DEBUG_SHOW_FORMAT 50003
#define ID_OPENTAG_EXTRACT 50011
#define ID_OPENTAG_MERGE 50012
#define ID_REPLACE_SOURCE 32909

// The memory file dialogs: default extension and filter.
#define IDS_TM_DEFAULT_EXT 638
#define IDS_TM_FILE_FILTER 640

// Help.
#define IDS_NO_HELP_INSTALLED 61503
#define IDS_HELP_VIEWER_FAILED 61504

// The print verbs of the command line.
#define IDS_PRINT_VERB_NO_PRINTER 61505
#define IDS_PRINT_VERB_FAILED 61506

// Status bar.
#define ID_INDICATOR_LANG 50050
#ifndef ID_INDICATOR_KANA
#define ID_INDICATOR_KANA 0xE706
#endif

// Control ids of the frame's windows.
#define IDW_MAIN_SPLITTER 59648
#define IDW_PANE_SPLITTER 55552

// Translation preview and creation.
#define IDD_PREVIEW_OPTIONS 166
#define IDC_PREVIEW_FONTMAP_FILE 1055
#define IDC_PREVIEW_BROWSE 1056
#define IDC_PREVIEW_ENABLE_FONTMAP 1057
#define IDC_PREVIEW_EDIT_FONTMAP 1058
#define IDC_PREVIEW_COLOUR_UNTRAN 1059
#define IDC_PREVIEW_COLOUR_FUZZY 1060
#define IDC_PREVIEW_COLOUR_100 1061
#define IDC_PREVIEW_COLOUR_TRAN 1062
#define IDS_FONTMAP_FILTER 61561
#define IDS_HIGHLIGHT_COLOURS 61562
#define IDS_NO_TRANSLATION_FOUND 61463
#define IDS_SAVE_BEFORE_PREVIEW 61459
#define IDS_FOU_NO_PREVIEW 50122
#define IDS_FONT_MAPPER_LOAD_FAILED 50131
#define IDS_SAVE_FOR_PREVIEW 50132
#define IDS_FONT_MAPPER_COM_PROBLEM 50133
#define IDS_TRANSLATION_CREATED 65159

// Concordance search: the results bar (on the template the result bars
// share), its caption and hit count, and the dialog that asks for the text.
#define ID_CONCORDANCE_BAR 59401
#define IDS_CONCORDANCE_CAPTION 61480
#define IDS_CONCORDANCE_HITS 61481
#define IDD_CONCORDANCE_SEARCH 171
#define IDC_CONCORDANCE_TEXT 1069
