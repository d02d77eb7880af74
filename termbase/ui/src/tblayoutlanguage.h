// CLayoutLanguage: the data behind one language block. Which language it is,
// the user's order and field layout for it, and for the concept on screen
// the main term, the other terms as synonym links, the related items as
// link text and the main term's field values. It reads and writes the
// termbase itself and draws nothing.
#pragma once

#include <memory>
#include <vector>

#include "dao/recordset.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbterms.h"
#include "termbase/tbvfield.h"
#include "termbase/ui/stylecache.h"
#include "termbase/ui/uniscribetext.h"
#include "textcore/ustring.h"

class CDaoDatabase;

// The user's languages, in display order (GDLanguages).
class CLayoutLanguageSet : public CDaoRecordset {
public:
    explicit CLayoutLanguageSet(CDaoDatabase* pDatabase);

    LONG m_LCID;
    LONG m_LanguageOrder;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The stored tagged text when the edited one says the same, else the edited.
CUString KeepStoredForm(const CUString& edited, const CUString& stored, long lcid);

// One visible field of a block: the user's layout row and the caption and
// value texts the fields container lays out and draws; the value text is
// what the user edits in place.
struct CLayoutField {
    std::unique_ptr<CVField> m_pField;
    CUniscribeText m_Caption;
    CUniscribeText m_Value;
};

class CLayoutLanguage : public CObject {
public:
    CLayoutLanguage();
    ~CLayoutLanguage() override;
    CLayoutLanguage(const CLayoutLanguage&) = delete;
    CLayoutLanguage& operator=(const CLayoutLanguage&) = delete;

    // The set stands on one of the user's language rows.
    void LoadFieldLayout(CLayoutLanguageSet* pSet);
    // A language the user adds: its layout rows, if any, and a term style.
    void SetLanguage(long lcid, CDaoDatabase* pDatabase);
    void SetDatabase(CDaoDatabase* pDatabase);
    // Writes the user's language row when it is new or moved, then the layout.
    virtual void SaveOrder(CDaoDatabase* pDatabase = NULL);
    void SaveFieldLayout(CDaoDatabase* pDatabase = NULL);
    // "(3,7,12)": the layout's fields of the type (FIELD_TEXT or
    // FIELD_PICKLIST) in layout order; empty when there is none.
    CString GetFieldIDList(int fieldType);
    // Points the layout's fields to the process's field definitions as they
    // are now: another cache may have read them again, freeing the old ones.
    void ResolveFields();
    long GetNextLangIndex(CDaoDatabase* pDatabase);
    // langIndex -1 shows the lowest term, or with newSynonym none: every
    // stored term is then a synonym and the term shown is a new one.
    void LoadTerms(long conceptID, long langIndex, BOOL newSynonym = FALSE);
    void LoadRelations(long lcid, long conceptID);
    // Takes the texts typed into the text fields' values.
    void StoreFieldEdits();
    // Saves the term with its field values, or deletes a stored term whose
    // text was erased. FALSE when a row it had to write was not written (the
    // user was told why); it stops there, and what it wrote before is undone
    // only with the caller's unit of work (see CSavePoint).
    BOOL Save(CDaoDatabase* pDatabase = NULL);
    // What a save changes in memory (the keys and which texts count as
    // stored), to be put back when the unit of work it wrote in is undone.
    class CSavePoint {
    public:
        explicit CSavePoint(const CLayoutLanguage& language);
        void RollBack(CLayoutLanguage& language) const;

    private:
        long m_nConceptID, m_nLangIndex;
        long m_nTermConceptID, m_nTermLangIndex, m_nTermLCID;
        CUString m_strTermStored, m_strTermIndex;
        COleDateTime m_DateModified, m_DateCreated;
        long m_nUserModified, m_nUserCreated;
        // Per layout field: a text value's stored text, a pick list's stored ids.
        std::vector<CUString> m_TextStored;
        std::vector<std::vector<long>> m_PickStored;
    };
    // Save would write something: the term or a field value, as the edits
    // last stored into them, differs from what the file holds.
    BOOL HasUnsavedChanges();
    // FALSE when a statement failed (the user was told why).
    BOOL DeleteTermValues();
    BOOL DeleteRelations();
    BOOL RemoveFromLayout();

    // The style object for a style string in this language's character set.
    CStyleFont* GetStyle(const CString& style);
    // Caption and value texts of the fields from their definitions and the
    // values of the last load; styles from their style strings.
    void RefreshFieldTexts();

    int m_nCodePage;
    int m_nOrder;
    int m_nStoredOrder;
    int m_nCharSet;
    long m_nLCID;
    long m_nConceptID;
    long m_nLangIndex;
    BOOL m_bNew;
    CUString m_strSynonyms;
    CUString m_strRelated;
    CString m_strName;
    // The styles and the definitions and values come first: the layout's
    // texts and fields point into them and go before them.
    CStyleCache m_StyleCache;
    CFieldsDBCache m_FieldCache;
    std::vector<std::unique_ptr<CLayoutField>> m_Layout;
    std::unique_ptr<CVField> m_pTermStyle;
    long m_nRelationID;
    CTermVal m_Term;
    CDaoDatabase* m_pDatabase;

private:
    void LoadLayout(long lcid, CDaoDatabase* pDatabase);
    CDaoDatabase* Database(CDaoDatabase* pDatabase) const;
    void Execute(CDaoDatabase* pDatabase, const CString& sql, BOOL* pFailed = NULL);
};
