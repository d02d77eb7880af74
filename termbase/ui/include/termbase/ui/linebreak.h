// Where a line may break in a piece of text: East Asian kinsoku rules for
// the Japanese, Chinese and Korean double-byte code pages, the script
// layer's break analysis for every other code page.
#pragma once

#include "uniscribe/usp10.h"

// Bits of a break flag byte (those of SCRIPT_LOGATTR the rules set).
constexpr BYTE kBreakSoft = 0x01;      // a blank or tab precedes the character
constexpr BYTE kBreakWhiteSpace = 0x02; // the character is a blank or tab
constexpr BYTE kBreakWordStop = 0x08;  // a line may break before the character

// Fills one flag byte per character; 0, or what ScriptBreak returned.
int GetLineBreakFlags(int codePage, const WCHAR* chars, int count, const SCRIPT_ANALYSIS* analysis, BYTE* flags);
// The rule row of a code page; -1 when it has none.
int FindLineBreakRules(int codePage);
