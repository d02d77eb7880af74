// Where the job of a printer context goes, for a program that prints
// without asking (a print verb of its command line): a printer named, or a
// PDF file. Called before the job starts.
#pragma once

#include "afxui/wingdi.h"

// The job goes into the PDF file at path.
BOOL AfxPrintIntoFile(HDC hdc, LPCSTR path);
// The job goes to the printer of that name; FALSE when there is none.
BOOL AfxPrintOnPrinter(HDC hdc, LPCSTR name);
// Whether the job can start: a printer that is there, or a file named.
BOOL AfxPrinterReady(HDC hdc);
