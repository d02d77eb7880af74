// The term table GDMain: the recordsets over it, and CTermVal, one term in
// memory that turns an edit into an insert, update or delete of its row.
#pragma once

#include "afx/datetime.h"
#include "dao/recordset.h"
#include "textcore/ustring.h"

class CDaoDatabase;

// GDMain's ten columns, or (language-only) its LCID alone.
class CTermsSet : public CDaoRecordset {
public:
    CTermsSet(CDaoDatabase* pDatabase, BOOL bLanguageOnly = FALSE);

    LONG m_ConceptID;
    LONG m_LCID;
    LONG m_LangIndex;
    CString m_GDString; // UTF-8
    CString m_StringFormat;
    CString m_IndexString; // UTF-8
    COleDateTime m_DateModified;
    LONG m_UserIDModified;
    LONG m_UserIDCreated;
    COleDateTime m_DateCreated;
    BOOL m_bLanguageOnly;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The table recordset over GDMain that index seeks move.
class CTermsTableSet : public CDaoRecordset {
public:
    explicit CTermsTableSet(CDaoDatabase* pDatabase = NULL);

    LONG m_ConceptID;
    LONG m_LCID;
    LONG m_LangIndex;
    CString m_GDString;
    CString m_StringFormat;
    CString m_IndexString;
    COleDateTime m_DateModified;
    LONG m_UserIDModified;
    LONG m_UserIDCreated;
    COleDateTime m_DateCreated;

    // The term of the language whose index string equals the text's (exact)
    // or begins with it; conceptID -1 for any concept. TRUE leaves the
    // recordset on the row.
    BOOL FindTerm(CUString text, long lcid, long conceptID, BOOL exact);
    // Any term of the concept in the language (langIndex -1), or that term.
    BOOL SeekTerm(long lcid, long conceptID, long langIndex);

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The key FindTerm seeks with: the text without quotes, as an index string,
// in UTF-8 cut as stored index strings are.
CString TermSearchKey(const CUString& text, long lcid);

class CTermVal : public CObject {
public:
    CTermVal();
    explicit CTermVal(CTermsSet* pSet);

    // The row the set stands on (opened with all columns).
    void CopyFromRecordset(CTermsSet* pSet);
    // Inserts, updates or deletes the row as the text and the stored text
    // say; TRUE when a row was written. A failed write leaves the term as
    // not written. A new term whose number is below 1 gets the next number
    // of its concept and language, never one another program takes too.
    BOOL Save(CDaoDatabase* pDatabase, BOOL bForceUpdate);
    // Save would write a row: a Save that returns FALSE then failed.
    BOOL NeedsWrite(BOOL bForceUpdate) const;

    CUString m_strText;
    CUString m_strIndex;
    CUString m_strStoredText;
    long m_nLangIndex;
    COleDateTime m_DateModified;
    long m_nUserModified;
    long m_nUserCreated;
    COleDateTime m_DateCreated;
    COleDateTime m_LoadedDateModified;
    long m_nLoadedUserModified;
    long m_nLoadedUserCreated;
    COleDateTime m_LoadedDateCreated;
    long m_nConceptID;
    long m_nLCID;
    CDaoDatabase* m_pDatabase;
};

// GDTextValues as a table, for the writer of text values.
class CTextFieldValEditSet : public CDaoRecordset {
public:
    explicit CTextFieldValEditSet(CDaoDatabase* pDatabase);

    LONG m_ConceptID;
    LONG m_LCID;
    LONG m_LangIndex;
    LONG m_FieldID;
    CString m_TextValue;
    CString m_TextFormat;
    CString m_IndexString;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// ConceptID and LangIndex, with LCID and GDString when asked for.
class CSimpleTermsSet : public CDaoRecordset {
public:
    CSimpleTermsSet(CDaoDatabase* pDatabase, BOOL bBindLanguage = TRUE, BOOL bBindText = TRUE);

    LONG m_ConceptID;
    LONG m_LCID;
    LONG m_LangIndex;
    CString m_GDString;
    BOOL m_bBindLanguage;
    BOOL m_bBindText;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};
