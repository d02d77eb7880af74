// Text with visible symbols: the tab as an arrow, the no-break space as a
// small cup, the line separator as a return arrow and the middle dot as
// the dot of the ANSI code page, measured and drawn as the views show them.
#pragma once

#include "afxui/afxwin.h"

// The first of the n characters at p that is a tab, middle dot, no-break
// space or line separator; NULL when there is none or n < 1.
const WCHAR* FindTabOrB7OrNBS(const WCHAR* p, int n);
// Width and height of the run as drawn; always TRUE.
BOOL GetTextExtentX(HDC hdc, const WCHAR* p, int n, SIZE* pSize);
// Draws the run at (x, y); always TRUE.
BOOL TextOutX(HDC hdc, int x, int y, const WCHAR* p, int n);
