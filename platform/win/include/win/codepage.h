// Code pages: conversion between 8-bit text and UTF-16, code-page facts and
// the process "ANSI" code page.
//
// The calls keep the system's contracts: a source length of -1 means
// zero-terminated text whose terminator is converted and counted; a
// destination size of 0 asks for the size needed; a destination too small
// gives 0 and ERROR_INSUFFICIENT_BUFFER; failures give 0 and set the last
// error. Invalid input without MB_ERR_INVALID_CHARS becomes U+FFFD: one for
// each byte that cannot start or complete a character (so a double-byte lead
// byte with a bad trail byte gives U+FFFD and the trail byte is read on its
// own), one for each ill-formed part of UTF-8. Characters a code page lacks
// become its default character; no best-fit mapping is done, as if
// WC_NO_BEST_FIT_CHARS were always given, but a single-byte code page writes
// a character it lacks as its canonical decomposition when it has all parts.
#pragma once

#include "win/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

typedef struct _cpinfo {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

// TRUE for the code pages this system converts itself. The pseudo code pages
// CP_ACP to CP_THREAD_ACP are not code pages of their own and give FALSE, and
// so do the code pages only the multi-language component converts (win/mlang.h).
BOOL IsValidCodePage(UINT CodePage);

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
BOOL IsDBCSLeadByte(BYTE TestChar);

// The process ANSI code page (CP_ACP, and CP_THREAD_ACP too). It is a setting,
// not a property of the machine: UTF-8 (65001) unless the environment variable
// K63_ANSI_CODEPAGE names another valid code page when it is first read.
UINT GetACP();
// The OEM code page that belongs with the ANSI code page (437 with 1252,
// 852 with 1250, 866 with 1251 ...; UTF-8 keeps UTF-8).
UINT GetOEMCP();
// Sets the process ANSI code page; FALSE (and nothing changes) for a code page
// that IsValidCodePage rejects. For the programs' settings and for tests.
BOOL SetProcessAnsiCodePage(UINT CodePage);
