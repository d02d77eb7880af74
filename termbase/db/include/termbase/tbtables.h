// The table classes the importers and the exchange reader write concepts,
// terms, fields and values through: recordsets that exchange their columns
// by name with members that have set and get accessors.
#pragma once

#include <memory>

#include "afx/datetime.h"
#include "com/ole_variant.h"
#include "dao/recordset.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CDaoQueryDef;

// Move types of the table classes.
enum { TB_MOVE_FIRST = 0, TB_MOVE_PREVIOUS = 1, TB_MOVE_NEXT = 2, TB_MOVE_LAST = 3 };

class CTermBaseRecordset : public CDaoRecordset {
public:
    explicit CTermBaseRecordset(CDaoDatabase* pDatabase);
    ~CTermBaseRecordset() override;

    // Load (FALSE): the current row into the members; save (TRUE): the
    // members into the row being added or edited.
    virtual BOOL ExchangeFields(BOOL bSave);
    // (Named apart from the framework's Move(rows), which it would hide.)
    virtual BOOL MoveTo(int nType);

protected:
    // Closes, then opens the SQL as a dynaset; database errors pass on.
    void Reopen(const CString& sql);
    // Moves to the last and back to the first row of a non-empty set.
    void Settle();
    // A term's rows of a value table (GDTextValues, GDAttributeValues) from
    // langIndex on, or the whole table when the term has none; FALSE when
    // the table is empty or the database refuses, which is reported.
    BOOL OpenTermValues(LPCSTR lpszTable, long conceptID, long lcid, long langIndex);
    // Moves to a field's value of a term in the open set; FALSE when absent.
    BOOL FindFieldValue(long conceptID, long lcid, long fieldID, long langIndex);
    long GetLong(LPCSTR lpszName);
    CUString GetUtf8(LPCSTR lpszName);
    CString GetNarrow(LPCSTR lpszName);
    void SetLong(LPCSTR lpszName, long value);
    void SetUtf8(LPCSTR lpszName, const CUString& text, int maxBytes = -1);
    void SetNarrow(LPCSTR lpszName, const CString& text);

    std::unique_ptr<CDaoQueryDef> m_pQuery;
    COleVariant m_CurrentBookmark;
    COleVariant m_FirstBookmark;
    COleVariant m_LastBookmark;
};

class CFields : public CTermBaseRecordset {
public:
    explicit CFields(CDaoDatabase* pDatabase);

    BOOL OpenField(long fieldID);
    BOOL FindField(const CUString& name, long fieldType);
    long GetNextFieldID();
    BOOL ExchangeFields(BOOL bSave) override;

    CUString m_strFieldName;
    long m_nFieldID;
    long m_nFieldType;
    long m_nFieldLength;
    long m_nAllowMultiple;
};

class CPickItems : public CTermBaseRecordset {
public:
    explicit CPickItems(CDaoDatabase* pDatabase);

    BOOL OpenForField(long fieldID);
    BOOL FindValue(long fieldID, const CUString& value);
    long GetNextValueID(long fieldID);
    BOOL ExchangeFields(BOOL bSave) override;

    long m_nFieldID;
    long m_nValueID;
    CUString m_strAttributeValue;
    CUString m_strAttributeFormat;
};

class CTextFields : public CTermBaseRecordset {
public:
    explicit CTextFields(CDaoDatabase* pDatabase);

    BOOL OpenForTerm(long conceptID, long lcid, long langIndex);
    BOOL Find(long conceptID, long lcid, long fieldID, long langIndex);
    CFields* GetFields();
    BOOL ExchangeFields(BOOL bSave) override;

    long m_nConceptID;
    long m_nLCID;
    long m_nLangIndex;
    long m_nFieldID;
    CUString m_strTextValue;
    CUString m_strTextFormat;
    CUString m_strIndexString;

private:
    std::unique_ptr<CFields> m_pFields;
};

class CPickFields : public CTermBaseRecordset {
public:
    explicit CPickFields(CDaoDatabase* pDatabase);

    BOOL OpenForTerm(long conceptID, long lcid, long langIndex);
    BOOL Find(long conceptID, long lcid, long fieldID, long langIndex);
    CFields* GetFields();
    CPickItems* GetPickItems();
    BOOL ExchangeFields(BOOL bSave) override;

    long m_nFieldID;
    long m_nValueID;
    long m_nLangIndex;
    long m_nLCID;
    long m_nConceptID;

private:
    std::unique_ptr<CPickItems> m_pPickItems;
    std::unique_ptr<CFields> m_pFields;
};

class CSettings : public CTermBaseRecordset {
public:
    explicit CSettings(CDaoDatabase* pDatabase);

    BOOL OpenSettings();
    BOOL IncrementNextConceptID();
    // A new concept identifier taken in one unit of work, so that two
    // programs importing at once never share one; -1 on failure.
    long TakeNextConceptID();
    BOOL ExchangeFields(BOOL bSave) override;

    long m_nNextConceptID;
    CString m_strVersion;
    long m_nVersion;
};

class CTerms : public CTermBaseRecordset {
public:
    explicit CTerms(CDaoDatabase* pDatabase);

    BOOL OpenForConcept(long conceptID);
    CTextFields* GetTextFields();
    CPickFields* GetPickFields();
    BOOL ExchangeFields(BOOL bSave) override;

    CUString m_strTerm;
    CUString m_strIndex;
    long m_nLCID;
    long m_nConceptID;

private:
    std::unique_ptr<CTextFields> m_pTextFields;
    std::unique_ptr<CPickFields> m_pPickFields;
};

class CConcepts : public CTermBaseRecordset {
public:
    explicit CConcepts(CDaoDatabase* pDatabase);

    BOOL FindTerm(const CUString& index, long lcid, long langIndex);
    CTerms* GetTerms();
    CSettings* GetSettings();
    BOOL ExchangeFields(BOOL bSave) override;
    CString GetDefaultSQL() override;

    long m_nConceptID;
    long m_nLCID;
    long m_nLangIndex;
    CUString m_strTerm;
    CUString m_strIndex;
    long m_nUserCreated;
    long m_nUserModified;
    COleDateTime m_DateCreated;
    COleDateTime m_DateModified;

private:
    BOOL OpenTerms(long conceptID, long lcid, long langIndex);

    std::unique_ptr<CTerms> m_pTerms;
    std::unique_ptr<CSettings> m_pSettings;
};
