// One entry of a concept in one language, apart from the concept editor:
// the main term, the language's other terms as one line of text, and the
// main term's field values. The import and export code and find and
// replace read, change and write concepts in this unit.
#pragma once

#include "afx/object.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbterms.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CImportLanguage;

class CSimpleConceptObject : public CObject {
    DECLARE_DYNAMIC(CSimpleConceptObject)
public:
    CSimpleConceptObject();
    ~CSimpleConceptObject() override;

    // Makes the term numbered langIndex (-1: the lowest) the main term.
    // The number of the first other term read, -1 when there is none, -2
    // without an open termbase or without a term at or above langIndex.
    int Load(long lcid, long conceptID, long langIndex);
    // "(1,2,5)": the defined fields of the type (0 text, 1 pick list); empty
    // when there are none.
    CString GetFieldIDList(int fieldType);
    // -1 for identifiers to be assigned on save.
    void SetFromImport(const CImportLanguage& record, long conceptID, long langIndex);
    void GetColumnValues(CImportLanguage& record);
    // Replaces every occurrence, case-insensitively, in the term and the
    // text fields; nothing is written until Save.
    int Replace(const CUString& find, const CUString& replacement);
    // 1 saved, 0 without an open termbase or a concept identifier.
    int Save(CDaoDatabase* pDatabase, int unused1 = 0, int unused2 = 0);
    int GetNextLangIndex(CDaoDatabase* pDatabase);
    int GetNextConceptID(CDaoDatabase* pDatabase);

    const CUString& GetSynonyms() const { return m_strSynonyms; }

    long m_nLCID = 0;
    long m_nLangIndex = -1;
    long m_nConceptID = -1;
    CTermVal m_Term;
    CFieldsDBCache m_Fields;
    CDaoDatabase* m_pDatabase = nullptr;

private:
    void ClearEntry();
    CUString m_strSynonyms;
};
