// Field definitions (GDFields) and the values of pick-list fields
// (GDAttributes). Each object keeps the values last read or written beside
// its current ones; saving compares them and inserts, updates or deletes.
#pragma once

#include <memory>
#include <vector>

#include "dao/recordset.h"
#include "textcore/ustring.h"

class CDaoDatabase;

// Field types.
enum { FIELD_TEXT = 0, FIELD_PICKLIST = 1 };
// What CField::Save did.
enum { FIELD_SAVE_NONE = 0, FIELD_SAVE_DELETED = 1, FIELD_SAVE_UPDATED = 2, FIELD_SAVE_INSERTED = 3 };

// Reads GDFields; opened with the caller's SQL.
class CFieldSet : public CDaoRecordset {
public:
    explicit CFieldSet(CDaoDatabase* pDatabase);

    LONG m_FieldID;
    CString m_FieldName;
    LONG m_FieldType;
    LONG m_FieldLength;
    LONG m_AllowMultiple;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// One value of a pick list; its field passes its FieldID when saving.
class CAttribute : public CObject {
public:
    CAttribute();
    CAttribute(long valueID, const CUString& text);

    BOOL IsModified() const;
    // Writes the value; a value that is written only then counts as stored.
    void Save(CDaoDatabase* pDatabase, long fieldID);
    static long GetNextValueID(CDaoDatabase* pDatabase, long fieldID);

    CUString m_strText;
    CUString m_strStoredText;
    long m_nValueID;
};

class CField : public CObject {
public:
    ~CField() override;

    BOOL IsModified() const;
    virtual void CopyFrom(const CField& other);
    // FIELD_SAVE_*: what was written (NONE also after a failure, which
    // leaves the definition unwritten so that a later save tries again).
    virtual int Save(CDaoDatabase* pDatabase);
    static long GetNextFieldID(CDaoDatabase* pDatabase);

    long m_nFieldID;
    CString m_strFieldName;
    CString m_strStoredFieldName;
    long m_nFieldType;
    long m_nAllowMultiple;
    long m_nStoredAllowMultiple;
    long m_nFieldLength;
    long m_nStoredFieldLength;
    CDaoDatabase* m_pDatabase;

protected:
    explicit CField(long fieldType);
    CField(CFieldSet* pSet);
    virtual void SaveValues(CDaoDatabase*) {}
};

class CTextField : public CField {
public:
    CTextField();
    explicit CTextField(CFieldSet* pSet);
};

class CPickField : public CField {
public:
    CPickField();
    // Also reads the field's values.
    explicit CPickField(CFieldSet* pSet);

    BOOL RemoveAttribute(CAttribute* pValue);

    std::vector<std::unique_ptr<CAttribute>> m_Attributes; // in the order read or added

protected:
    void SaveValues(CDaoDatabase* pDatabase) override;
};
