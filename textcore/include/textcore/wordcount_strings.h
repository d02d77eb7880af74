// String resources of the checks and counts, in the K63Ext string table.
#pragma once

#include "win/types.h"

enum : UINT {
    // %d segment number, %s the tag's text in code page 1252.
    IDS_FILE_CONSISTENCY_ERROR = 698,
};

// Adds the texts to the string table of the module this is built into;
// once per process, later calls return at once.
void RegisterWordCountStrings();
