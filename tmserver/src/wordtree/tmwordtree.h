// CTMWordTree: the in-memory word index of one language. Each word (UTF-8)
// has its postings: the unit's translation id, the unit's word count and the
// word's occurrences in it. Storing and index building gather postings here
// and write them out word by word in ascending byte order; retrieval loads
// the postings of a query's words into a tree of its own and reads them back.
//
// Nodes, postings and translation-id records are allocated in blocks, so
// indexing a whole memory does not allocate per posting.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int TM_NODES_PER_BLOCK = 5000;
constexpr int TM_RECORDS_PER_BLOCK = 5000;
constexpr int TM_POSTINGS_PER_BLOCK = 10;

// One unit that received postings. Consecutive postings of one unit share it.
struct TMTransRecord {
    LONG nTransID;
    WORD nWordCount;
};

struct TMPosting {
    const TMTransRecord* pRecord;
    WORD nOccurrences;
};

struct TMPostingBlock {
    TMPosting postings[TM_POSTINGS_PER_BLOCK];
    TMPostingBlock* pNext;
};

struct TMWordNode {
    char* pszWord; // NULL once the word was written out
    TMPostingBlock* pFirstBlock;
    TMPostingBlock* pCurrentBlock;
    int nBlocks;
    int nInCurrentBlock;
    int nNumber; // block * TM_NODES_PER_BLOCK + index in block
    uint32_t nHash;
    TMWordNode* pLeft;
    TMWordNode* pRight;
};

// What the tree holds, in bytes, and how many words.
struct TMWordTreeMemory {
    size_t nNodeBytes;
    size_t nPostingBytes;
    size_t nRecordBytes;
    size_t nWordBytes;
    long nWords;
};

class CTMWordTree {
public:
    CTMWordTree(LCID lcid, const char* pszLanguage);
    ~CTMWordTree();
    CTMWordTree(const CTMWordTree&) = delete;
    CTMWordTree& operator=(const CTMWordTree&) = delete;

    // Frees every word, posting, node block and record block, empties the
    // record list and forgets any search.
    void Reset();

    BOOL LanguageIs(const char* pszLanguage) const;
    const char* Language() const { return m_szLanguage; }
    LCID GetLCID() const { return m_lcid; }

    // Finds or inserts the word's node and appends the posting; returns the
    // node's number.
    int AddPosting(const char* pszWord, LONG nTransID, WORD nWordCount, WORD nOccurrences);
    // Appends a posting to the node of that number; nothing when the number
    // names no node (never given, or its word was written out).
    void AddPostingToNode(int nNode, LONG nTransID, WORD nWordCount, WORD nOccurrences);

    // TRUE when the word has a node; NextPosting then returns its postings
    // from the first.
    BOOL Find(const char* pszWord);
    // The next posting of the word found; FALSE at the end.
    BOOL NextPosting(LONG& nTransID, WORD& nWordCount, WORD& nOccurrences);

    // Takes the smallest word (in byte order) out of the tree and gives it
    // with its postings as InRecords text: "id|count" or "id|count,occ"
    // (occurrences above 1), each followed by a TAB. FALSE when no word is
    // left. Repeated calls give the words in ascending byte order.
    BOOL FormatPostings(CString& strWord, CString& strPostings);

    // The translation id of the next record of the record list (from the
    // first when bRestart); 0 at the end. The list names every unit that
    // received postings since the tree was made or reset, also after the
    // words were written out.
    LONG NextTID(BOOL bRestart);

    const TMWordTreeMemory& GetMemoryUse() const { return m_memory; }

protected:
    TMWordNode* NodeOf(int nNode) const;
    static uint32_t HashOf(const char* pszWord);
    TMWordNode* FindWord(const char* pszWord, uint32_t nHash) const;
    TMWordNode* InsertWord(const char* pszWord, uint32_t nHash);
    TMWordNode* NewNode(const char* pszWord, uint32_t nHash);
    // Room for nWords in the index, made before a node joins the tree.
    void ReserveIndex(size_t nWords);
    void IndexNode(TMWordNode* pNode);
    void UnindexNode(TMWordNode* pNode);
    void AppendPosting(TMWordNode* pNode, LONG nTransID, WORD nWordCount, WORD nOccurrences);
    const TMTransRecord* RecordFor(LONG nTransID, WORD nWordCount);
    TMPostingBlock* NewPostingBlock();
    void FreePostings(TMWordNode* pNode);
    void FreeBlocks();

    char m_szLanguage[12];
    LCID m_lcid;

    // Nodes: blocks of TM_NODES_PER_BLOCK through a table that grows by 250.
    // Ordered by strcmp, smaller to the left. A priority drawn from each
    // node's number shapes the tree (a treap), so it stays shallow whatever
    // order the words come in, also for a glossary stored alphabetically.
    TMWordNode* m_pRoot;
    TMWordNode** m_ppNodeBlocks;
    int m_nNodeBlockSlots;
    int m_nNodes;

    // Translation-id records: blocks of TM_RECORDS_PER_BLOCK through a table
    // that grows by 50.
    TMTransRecord** m_ppRecordBlocks;
    int m_nRecordBlockSlots;
    int m_nRecords;
    LONG m_nLastTransID;
    const TMTransRecord* m_pLastRecord;

    // Posting blocks come from chunks; blocks of written-out words are kept
    // for the next words.
    std::vector<TMPostingBlock*> m_postingChunks;
    TMPostingBlock* m_pFreeBlocks;
    int m_nChunkBlocksUsed;

    // Search state.
    TMWordNode* m_pFound;
    const TMPostingBlock* m_pNextBlock;
    int m_nNextPosting;
    int m_nNextRecord;

    // Links walked by an insertion, kept for the next one.
    std::vector<TMWordNode**> m_path;

    // The words' nodes by hash (open addressing), so that a posting for a
    // word the tree has needs no walk: most postings are of such words.
    std::vector<TMWordNode*> m_index;
    size_t m_nIndexMask;

    TMWordTreeMemory m_memory;
};
