// The open termbase as the program holds it: the database, the table
// recordset over GDMain that seeks move, the settings row and the current
// user. The program's application object owns one; the database classes
// reach it through TermBaseGetSession.
#pragma once

#include "dao/database.h"
#include "termbase/tbschema.h"
#include "termbase/tbterms.h"

class CTermBaseSession {
public:
    CTermBaseSession();
    ~CTermBaseSession();
    CTermBaseSession(const CTermBaseSession&) = delete;
    CTermBaseSession& operator=(const CTermBaseSession&) = delete;

    // Opens the file, its term table and settings row and checks the version
    // records; on success this becomes the current session. A failure is
    // shown (61261 tables missing, 61262 unknown version) and leaves all closed.
    BOOL Open(LPCSTR lpszPath);
    void Close();
    BOOL IsOpen() const;

    CDaoDatabase m_DB;
    CTermsTableSet m_TermsTable;
    CSettingsSet m_Settings;
    long m_nUserID;
};

// The session of the open termbase, or NULL.
CTermBaseSession* TermBaseGetSession();
// The open termbase's database, or NULL when none is open.
CDaoDatabase* TermBaseGetDatabase();
// The user whose name changes are recorded under (1 without a session).
long TermBaseGetUserID();

// A new concept identifier, taken from the settings row and counted on in
// one unit of work: two programs adding at once never get the same one. -1
// when the row cannot be written (the engine's error is shown).
long TakeNextConceptID(CDaoDatabase* pDatabase);
