// Input-method composition of a window: the composition and result
// strings, their attributes and cursor, the candidate window's place and
// the composition font, over the display's input-method events. A window
// that routes them (ImmRouteWindow) gets WM_IME_STARTCOMPOSITION,
// WM_IME_COMPOSITION (lParam: the GCS_* parts that changed; a composition
// message without parts cancels) and WM_IME_ENDCOMPOSITION, and reads the
// strings with ImmGetCompositionString.
#pragma once

#include "afxui/afxwin.h"

typedef struct HIMC__* HIMC;

// Parts of the composition (ImmGetCompositionString index, lParam bits).
#define GCS_COMPREADSTR 0x0001
#define GCS_COMPREADATTR 0x0002
#define GCS_COMPREADCLAUSE 0x0004
#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_COMPCLAUSE 0x0020
#define GCS_CURSORPOS 0x0080
#define GCS_DELTASTART 0x0100
#define GCS_RESULTREADSTR 0x0200
#define GCS_RESULTREADCLAUSE 0x0400
#define GCS_RESULTSTR 0x0800
#define GCS_RESULTCLAUSE 0x1000

// Attributes of composition characters.
#define ATTR_INPUT 0x00
#define ATTR_TARGET_CONVERTED 0x01
#define ATTR_CONVERTED 0x02
#define ATTR_TARGET_NOTCONVERTED 0x03
#define ATTR_INPUT_ERROR 0x04
#define ATTR_FIXEDCONVERTED 0x05

// WM_IME_NOTIFY commands.
#define IMN_CLOSESTATUSWINDOW 0x0001
#define IMN_OPENSTATUSWINDOW 0x0002
#define IMN_CHANGECANDIDATE 0x0003
#define IMN_CLOSECANDIDATE 0x0004
#define IMN_OPENCANDIDATE 0x0005
#define IMN_SETCONVERSIONMODE 0x0006
#define IMN_SETSENTENCEMODE 0x0007
#define IMN_SETOPENSTATUS 0x0008
#define IMN_SETCANDIDATEPOS 0x0009
#define IMN_SETCOMPOSITIONFONT 0x000A
#define IMN_SETCOMPOSITIONWINDOW 0x000B

// ImmNotifyIME.
#define NI_COMPOSITIONSTR 0x0015
#define CPS_COMPLETE 0x0001
#define CPS_CONVERT 0x0002
#define CPS_REVERT 0x0003
#define CPS_CANCEL 0x0004

// Candidate and composition window styles.
#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080

typedef struct tagCANDIDATEFORM {
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
} CANDIDATEFORM, *LPCANDIDATEFORM;

typedef struct tagCOMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
} COMPOSITIONFORM, *LPCOMPOSITIONFORM;

// Routes the display's input-method events of the window to it as
// WM_IME_* messages and answers the display's questions (where the
// candidate list goes) from the context.
BOOL ImmRouteWindow(HWND hWnd);

HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);

// Bytes of the part (or, for GCS_CURSORPOS and GCS_DELTASTART, the
// position); with dwBufLen 0 the size the part needs. Never writes more
// than dwBufLen bytes: a short buffer gets what fits (whole characters).
// The wide form counts the cursor in characters, the ANSI form (in the
// process's ANSI code page) in bytes with one attribute a byte.
LONG ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);

BOOL ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate);
BOOL ImmGetCandidateWindow(HIMC hIMC, DWORD dwIndex, LPCANDIDATEFORM lpCandidate);
BOOL ImmSetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm);
BOOL ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm);
BOOL ImmSetCompositionFontA(HIMC hIMC, LPLOGFONTA lplf);
BOOL ImmGetCompositionFontA(HIMC hIMC, LPLOGFONTA lplf);
// CPS_COMPLETE makes the composition the result; CPS_CANCEL drops it.
BOOL ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD dwValue);
BOOL ImmGetOpenStatus(HIMC hIMC);
// Closing sends WM_IME_NOTIFY (IMN_SETOPENSTATUS) and drops the composition.
BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);

// A context of the caller's own, used by a window once associated with it
// (the window's previous context comes back); destroying it puts the
// window back on its own context.
HIMC ImmCreateContext();
BOOL ImmDestroyContext(HIMC hIMC);
HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC);

// ImmGetProperty indexes and the property bits read here.
#define IGP_PROPERTY 0x00000004
#define IME_PROP_AT_CARET 0x00010000
#define IME_PROP_SPECIAL_UI 0x00020000
#define IME_PROP_UNICODE 0x00080000

// The property word of the input method of a keyboard layout. The
// display's input methods hand their preedit to the window, so a layout
// composes at the caret unless ImmSetLayoutProperty said otherwise.
DWORD ImmGetProperty(HKL hKL, DWORD fdwIndex);
// Sets the property word that the input method of a layout reports (for an
// input method that draws its own composition window).
void ImmSetLayoutProperty(HKL hKL, DWORD dwProperty);

#define ImmGetCompositionString ImmGetCompositionStringW
#define ImmSetCompositionFont ImmSetCompositionFontA
