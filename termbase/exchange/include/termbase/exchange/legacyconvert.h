// The conversion of a Legacy terminology database (tables Stamp and
// TerminologyPairs) into a new termbase: one concept per pair that holds a
// term, a definition per side and three pick-list fields (gender, number,
// part of speech) decoded from one-letter codes.
#pragma once

#include "afx/cstring.h"
#include "dao/database.h"

// Confirms the language pair; source and target come in as proposed (-1:
// none) and go out as chosen. FALSE cancels the conversion.
class ILegacyLanguagePrompt {
public:
    virtual ~ILegacyLanguagePrompt() = default;
    virtual BOOL ConfirmLanguages(long& sourceLCID, long& targetLCID) = 0;
};

// Field identifiers of a converted termbase.
enum {
    LEGACY_FIELD_GENDER = 1,
    LEGACY_FIELD_NUMBER = 2,
    LEGACY_FIELD_SPEECH = 3,
    LEGACY_FIELD_DEFINITION = 4
};

// The pick-list value a code letter of the field stands for (exact case), or -1.
long LegacyCodeToValueID(long fieldID, char code);

// Makes the termbase file at path with the four fields and their values and
// leaves it open in database. FALSE after showing why.
BOOL CreateLegacyFields(LPCSTR lpszPath, CDaoDatabase& database);

class CLegacyConversion {
public:
    CLegacyConversion();
    ~CLegacyConversion();
    CLegacyConversion(const CLegacyConversion&) = delete;
    CLegacyConversion& operator=(const CLegacyConversion&) = delete;

    // Creates the new termbase, opens the Legacy database and has the
    // language pair confirmed. FALSE after showing why; the new file is
    // then removed again.
    BOOL Prepare(LPCSTR lpszLegacyPath, LPCSTR lpszNewPath, ILegacyLanguagePrompt& prompt);
    // Writes the concepts into the new termbase, opened by the caller (it
    // may be the program's session), as one unit of work; the concept
    // counter follows the last concept written. FALSE after showing why,
    // with nothing written.
    BOOL WriteConcepts(CDaoDatabase* pTarget, long userID);
    // Closes the Legacy database and removes the new file (which must no
    // longer be open).
    void Abandon();

    const CString& GetNewPath() const { return m_strNewPath; }

    long m_nSourceLCID;
    long m_nTargetLCID;

private:
    CDaoDatabase m_Legacy;
    CString m_strNewPath;
};

// Both steps, with the new termbase opened on a connection of its own; the
// terms are recorded under userID. On failure nothing is left at the new path.
BOOL ConvertLegacyFile(LPCSTR lpszLegacyPath, LPCSTR lpszNewPath, ILegacyLanguagePrompt& prompt, long userID);
