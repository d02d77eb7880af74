// The field definitions of the open termbase (one list for the process) and,
// per cache, the field values of one term: text values (GDTextValues) and
// pick-list values (GDAttributeValues), which write themselves back.
#pragma once

#include <memory>
#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CField;
class CFieldsDBCache;

class CConceptFieldVal : public CObject {
public:
    CConceptFieldVal();

    virtual BOOL IsModified();
    virtual void GetText(CUString& text);
    // pContext NULL writes nothing; any other value lets the record write to
    // the open termbase.
    virtual BOOL Save(void* pContext);

    long m_nConceptID;
    long m_nLCID;
    long m_nLangIndex;
    long m_nFieldID;
    CDaoDatabase* m_pDatabase;
};

class CTextFieldVal : public CConceptFieldVal {
public:
    BOOL IsModified() override;
    void GetText(CUString& text) override;
    BOOL Save(void* pContext) override;

    CUString m_strText;
    CUString m_strStoredText;
    CUString m_strIndex;
};

class CAttrFieldVal : public CConceptFieldVal {
public:
    CAttrFieldVal();

    // A stored value.
    void AddValue(long valueID);
    void ReplaceValue(long newID, long oldID);
    // A value chosen or removed since the values were stored.
    BOOL IsModified() override;
    void GetText(CUString& text) override;
    BOOL Save(void* pContext) override;

    // Position i is one value of the term: current -1 to be removed,
    // stored -1 not yet written.
    std::vector<long> m_CurrentIDs;
    std::vector<long> m_StoredIDs;
    CFieldsDBCache* m_pCache;
};

class CFieldsDBCache : public CObject {
public:
    // Both mark the process's definitions for reading again.
    CFieldsDBCache();
    explicit CFieldsDBCache(CDaoDatabase* pDatabase);
    ~CFieldsDBCache() override;

    BOOL LoadFieldDefs(BOOL bForce, CDaoDatabase* pDatabase);
    static void FreeFieldDefs();
    CField* GetField(long fieldID);
    CField* GetFieldByName(const CString& name);
    long GetFieldType(long fieldID);
    CField* NewField(int fieldType, const CString& name);
    void AddField(std::unique_ptr<CField> field);
    BOOL RemoveField(CField* pField);
    void SaveFieldDefs();
    static const std::vector<std::unique_ptr<CField>>& GetFieldDefs();
    // A definition of the process's list, read from pDatabase first when
    // the list is not loaded (without marking it for reading again).
    static CField* LookUpField(long fieldID, CDaoDatabase* pDatabase);

    // The value's identifier, adding the text to the pick list when new;
    // -1 when the field is no pick list or no identifier could be had.
    long GetValueID(long fieldID, const CUString& text);
    CUString GetValueText(long fieldID, long valueID, BOOL bDecodeEntities);

    // fieldIDList: "(1,2,5)". The number of values read; -1 for an empty
    // list, 0 without a database or after an error.
    long LoadValues(const CString& fieldIDList, long lcid, long conceptID, long langIndex, BOOL bPickList,
                    CDaoDatabase* pDatabase);
    CConceptFieldVal* GetFieldValue(long fieldID);
    void ClearValues();
    // Removes the terms with their field values, all or nothing.
    BOOL DeleteTerms(long lcid, long conceptID, long langIndex);

    std::vector<std::unique_ptr<CConceptFieldVal>> m_Values;
    CDaoDatabase* m_pDatabase;
    long m_nLCID;
    long m_nConceptID;
    long m_nLangIndex;

private:
    BOOL EnsureLoaded();
};
