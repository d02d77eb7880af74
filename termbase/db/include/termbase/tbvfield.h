// One row of a user's layout of a language (GDUserLanguageFields): which
// field a block shows, in which place, with which caption and value
// styles; FieldID 0 holds the style of the term itself.
#pragma once

#include "dao/recordset.h"
#include "textcore/ustring.h"

class CConceptFieldVal;
class CDaoDatabase;
class CField;
class CFieldsDBCache;

class CVFieldSet : public CDaoRecordset {
public:
    explicit CVFieldSet(CDaoDatabase* pDatabase);

    LONG m_FieldID;
    CString m_FieldStyle;
    CString m_CaptionStyle;
    LONG m_FieldOrder;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CVField : public CObject {
public:
    CVField();
    // The row's layout for language lcid; pCache (may be NULL) gives the
    // field's definition.
    CVField(CVFieldSet* pSet, long lcid, CFieldsDBCache* pCache);

    BOOL IsModified() const;
    // Inserts, updates or deletes the row for the current user; the stored
    // values follow only a write that succeeded.
    void Save(CDaoDatabase* pDatabase);
    void SetDefaultStyles(int charset);
    // Binds the term's value of this field; its display text becomes m_strValueText.
    void SetValue(CConceptFieldVal* pValue);
    BOOL SaveValue(CDaoDatabase* pDatabase);
    // SaveValue would write: the bound value differs from its stored form.
    BOOL ValueIsModified() const;

    long m_nLCID;
    long m_nFieldID;
    long m_nFieldOrder, m_nStoredFieldOrder;
    CString m_strFieldStyle, m_strStoredFieldStyle;
    CString m_strCaptionStyle, m_strStoredCaptionStyle;
    CField* m_pField;
    CConceptFieldVal* m_pValue;
    CFieldsDBCache* m_pCache;
    CUString m_strCaption;
    CUString m_strValueText;
    CDaoDatabase* m_pDatabase;
};
