// Related concepts: per concept and language at most one list (GDRelations)
// whose members (GDRelationsDefs) name terms of the same language.
#pragma once

#include <memory>
#include <vector>

#include "dao/recordset.h"
#include "textcore/ustring.h"

class CDaoDatabase;

class CRelationSet : public CDaoRecordset {
public:
    explicit CRelationSet(CDaoDatabase* pDatabase);

    LONG m_ConceptID;
    LONG m_LCID;
    LONG m_RelationID;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CRelationDefSet : public CDaoRecordset {
public:
    explicit CRelationDefSet(CDaoDatabase* pDatabase);

    LONG m_RelationID;
    LONG m_RelatedConceptID;
    LONG m_LangIndex;
    CString m_GDString;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CRelationDef : public CObject {
public:
    CRelationDef();
    explicit CRelationDef(CRelationDefSet* pSet);

    // Raises the engine's error; the stored values follow a write that
    // succeeded.
    void Save(long relationID, CDaoDatabase* pDatabase);

    long m_nRelationID;
    long m_nRelatedConceptID; // -1: to be removed
    long m_nStoredRelationID;
    long m_nStoredRelatedConceptID; // -1: not yet written
    long m_nLangIndex;
    long m_nStoredLangIndex;
    CUString m_strText; // the related term without tags
};

class CRelationObj : public CObject {
public:
    CRelationObj();
    explicit CRelationObj(CRelationSet* pSet);

    void Load(CRelationSet* pSet);
    static long GetNextRelationID(CDaoDatabase* pDatabase);
    // Writes the list and its members as one unit of work; FALSE (after the
    // engine's error was shown) leaves the file and the object as they were.
    BOOL Save(CDaoDatabase* pDatabase);

    long m_nConceptID; // -1: remove the list
    long m_nLCID;
    long m_nRelationID;
    long m_nStoredConceptID; // -1: not yet written
    long m_nStoredLCID;
    long m_nStoredRelationID;
    std::vector<std::unique_ptr<CRelationDef>> m_Members;
};
