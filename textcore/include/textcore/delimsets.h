// The character sets that define words, punctuation and separators for every
// word-level function of the editor: word counts, key words, the word
// tokenizer and the segment comparison. Each set is zero-terminated; the
// array size counts the terminator.
#pragma once

#include "win/types.h"

// Word delimiters of the word counts and key words.
extern const WCHAR g_szDelim[26];
// Delimiters of the alternative word count.
extern const WCHAR g_szAltDelim[9];
// Punctuation: the alternative delimiters of every token stream and the set
// that the token comparisons skip.
extern const WCHAR g_szPunct[22];
// White space: the delimiters of every token stream.
extern const WCHAR g_szSeps[7];

// Byte forms of g_szDelim and g_szAltDelim in code page 1252 (no line
// separator there).
extern const char g_szTDelim[25];
extern const char g_szTAltDelim[8];
