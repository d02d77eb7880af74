// The termbase program's two conversions: the MultiTerm backup import (a
// sheet that maps the file's names, then the import) and the conversion of
// a Legacy terminology database into a new termbase.
#pragma once

#include "afx/cstring.h"

class CWnd;

// Shows the backup import sheet on the open termbase and, when it ends with
// Finish, imports the file. The sheet's result (ID_WIZFINISH or IDCANCEL).
// The caller rebuilds its navigation afterwards in either case.
int DoMultiTermBackupImport(CWnd* pParent);

// What the Legacy conversion needs of the termbase window.
class ILegacyConversionHost {
public:
    virtual ~ILegacyConversionHost() = default;
    // Closes the open termbase and opens the one at path as the program's
    // (the user signs in) and adds it to the recent files; FALSE when it
    // cannot be opened.
    virtual BOOL OpenConvertedTermBase(LPCSTR lpszPath) = 0;
    // The concepts are written: reload filters and language blocks, repaint.
    virtual void TermBaseConverted() = 0;
};

// Converts the Legacy file into a new termbase at lpszNewPath, after the
// user confirmed its languages. FALSE when it failed or was cancelled in
// the language dialog (the caller tells the user).
BOOL ConvertLegacyFiles(CWnd* pParent, LPCSTR lpszLegacyPath, LPCSTR lpszNewPath, ILegacyConversionHost& host);
