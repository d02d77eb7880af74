// How every import writes the termbase: one transaction per run, statements
// whose values from the file are bound parameters, and in-memory indexes of
// fields, pick-list values and term index strings so that a look-up costs
// no query. The concept counter is kept here and stored with the commit.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CDaoBulkWriteScope;
class CDaoQueryDef;

class CImportWriter {
public:
    CImportWriter(CDaoDatabase* pDatabase, long userID);
    ~CImportWriter();

    // Starts the transaction and reads the indexes. Database errors pass on
    // (as every operation's) as the engine's exceptions.
    void Begin();
    // Stores the concept counter and commits.
    void Commit();
    void Rollback();

    // -1 when there is none.
    long FindField(const CUString& name, long fieldType) const;
    long AddField(const CUString& name, long fieldType, long length, long allowMultiple);

    long FindPickValue(long fieldID, const CUString& storedText) const;
    long AddPickValue(long fieldID, const CUString& storedText);

    // A term of that language and place with that index string; its concept.
    BOOL FindTerm(const CUString& index, long lcid, long langIndex, long& conceptID);
    CUString StoredTerm(long conceptID, long lcid, long langIndex);
    void AddTerm(long conceptID, long lcid, long langIndex, const CUString& term, const CUString& index);
    void OverwriteTerm(long conceptID, long lcid, long langIndex, const CUString& term, const CUString& index);
    // FALSE when the term already has a value of the field (left as it is).
    BOOL AddTextValue(long conceptID, long lcid, long langIndex, long fieldID, const CUString& text,
                      const CUString& index);
    BOOL AddAttributeValue(long conceptID, long lcid, long langIndex, long fieldID, long valueID);
    // The next free LangIndex of a language in a concept.
    long NextLangIndex(long conceptID, long lcid);

    long GetNextConceptID() const { return m_nNextConceptID; }
    // FALSE when the counter cannot grow any further.
    BOOL IncrementNextConceptID();

private:
    CDaoQueryDef& Statement(std::unique_ptr<CDaoQueryDef>& holder, LPCSTR lpszSQL);
    BOOL ValueExists(LPCSTR lpszTable, long conceptID, long lcid, long langIndex, long fieldID) const;
    // The terms are read the first time a format looks one up (a format
    // that never does, such as the own XML, keeps no index of them).
    void KnowTerms();
    void NoteTerm(long conceptID, long lcid, long langIndex, const CString& indexColumn);
    static std::string TermKey(long lcid, long langIndex, const CString& indexColumn);

    using ValueKey = std::tuple<long, long, long, long>;
    struct ValueKeyHash {
        size_t operator()(const ValueKey& key) const;
    };
    // The (concept, language, place, field) keys of the values a run wrote.
    // The concepts the run makes have the IDs after the first free one, in
    // the order the run writes them: their keys sit in one array, chained
    // per concept from a table indexed by the ID, so that a run of a
    // hundred thousand concepts reads memory in order rather than at random
    // (a hash of them missed the cache on nearly every look-up). The keys
    // of any other concept are hashed.
    class CValueKeys {
    public:
        void Start(long firstNewConcept);
        bool Contains(const ValueKey& key) const;
        void Insert(const ValueKey& key);

    private:
        struct Entry {
            long lcid, langIndex, fieldID;
            int32_t next;
        };
        // The place of a concept in m_Heads, or -1 for a hashed one.
        long NewConceptSlot(long conceptID) const;

        long m_nFirstNew = 1;
        std::vector<int32_t> m_Heads; // per new concept: its last entry, -1 none
        std::vector<Entry> m_Entries;
        std::unordered_set<ValueKey, ValueKeyHash> m_Others;
    };

    CDaoDatabase* m_pDatabase;
    long m_nUserID;
    bool m_bInTransaction;
    long m_nNextConceptID;
    std::unordered_map<std::string, long> m_Fields;     // type + name
    std::unordered_map<std::string, long> m_PickValues; // field + text
    std::unordered_map<long, long> m_NextValueIDs;
    bool m_bTermsKnown;
    std::unordered_map<std::string, long> m_Terms;      // lcid, place, index
    std::unordered_map<unsigned long long, long> m_LastLangIndex; // LangKey: concept, lcid
    // Concepts that had rows before the run; the values of the others are
    // known without a query.
    std::set<long> m_OldConcepts;
    CValueKeys m_TextValues, m_AttributeValues;
    // The run's pages stay in memory until the commit: the indexes of the
    // term table alone outgrow the default cache within a few thousand rows.
    std::unique_ptr<CDaoBulkWriteScope> m_pBulkWrite;
    std::unique_ptr<CDaoQueryDef> m_pAddTerm, m_pOverwriteTerm, m_pAddText, m_pAddAttribute, m_pAddPick, m_pAddField;
};
