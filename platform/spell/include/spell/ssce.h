// The spelling engine's calls: a checker session over the lexicon list in
// the registry, a check of one word, and the block dialog that walks a
// text's problems with the user. Words are checked with Hunspell and the
// system's dictionaries; the lexicon list names a two-letter language code
// ("SSCEGE.TLX,SSCEGE2.CLX" is German), which picks the dictionary.
//
// Text is in the lexicons' code page, 1252 (every language the lexicon
// list names is written in it); text with characters beyond ASCII that is
// valid UTF-8 is taken as UTF-8. Replacements come back in the encoding
// the text came in (code page 1252 for plain ASCII).
#pragma once

#include "afx/windef.h"
#include "win/types.h"

typedef short S16;
typedef long S32;

// Results of SSCE_CheckWord: bits of a mask.
constexpr S16 SSCE_MISSPELLED_WORD_RSLT = 0x1; // the word needs the user
constexpr S16 SSCE_AUTO_CHANGE_WORD_RSLT = 0x2; // replace without asking
// Errors (negative results).
constexpr S16 SSCE_BUFFER_TOO_SMALL_ERR = -2;
constexpr S16 SSCE_FILE_NOT_FOUND_ERR = -3;
constexpr S16 SSCE_INVALID_SESSION_ERR = -5;
constexpr S16 SSCE_BAD_ARGUMENT_ERR = -9;
constexpr S16 SSCE_CANCEL_ERR = -17;

// The registry key (under the local machine) whose value MainLexFiles
// lists the lexicons. Without one, or without the value, the engine uses
// the language of SSCE_SetUnchosenLexLanguage (American English unless
// another was set).
S16 SSCE_SetRegTreeName(const char* treeName);
// The lexicon language (a code of the list, "GE") for a list that names
// none, such as the language of the text being checked; NULL or empty
// gives American English back. A code without a dictionary makes the next
// session fail with the engine's message.
S16 SSCE_SetUnchosenLexLanguage(const char* code);
// The session that checks words. Negative when the lexicon list's
// dictionary cannot be opened; the engine then tells the user which
// dictionary it missed (once until the lexicons are taken up again).
S16 SSCE_GetSid();
// Checks one word (NUL-terminated). A misspelt word gives
// SSCE_MISSPELLED_WORD_RSLT, with the word itself in replWord.
S16 SSCE_CheckWord(S16 sid, const char* word, char* replWord, S16 replWordSz);
// Shows the block dialog over parent for every problem of block[0,
// blockLen) (misspelt and doubled words) and writes the user's changes
// into block (at most blockSz bytes with the terminator). Returns the new
// length; SSCE_CANCEL_ERR when the user cancelled; another negative value
// when nothing could be checked.
S32 SSCE_CheckBlockDlg(HWND parent, char* block, S32 blockLen, S32 blockSz, S16 showContext);
// The folder the dictionaries are read from.
S16 SSCE_GetMainLexPath(char* path, S16 pathSz);
// Sets that folder and takes the lexicon list up again at the next session.
S16 SSCE_SetMainLexPath(const char* path);
