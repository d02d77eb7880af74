// The word tree's storage: nodes and translation-id records in blocks,
// posting blocks from chunks, and the search tree over the nodes.
#include "wordtree/tmwordtree.h"

#include "tmmemory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int NODE_TABLE_STEP = 250;
constexpr int RECORD_TABLE_STEP = 50;
// As the value of m_nChunkBlocksUsed this also means that no chunk has room. It is set while there
// is no chunk at all, so the first request allocates one.
constexpr int POSTING_BLOCKS_PER_CHUNK = 256;

// A well-mixed priority for node n: independent of the word, so the order
// in which words arrive cannot unbalance the tree.
uint32_t PriorityOf(int nNumber)
{
    // Unsigned arithmetic wraps, and multiplying by an odd number or folding in a right shift
    // loses no information, so two different node numbers never get the same priority. The result
    // depends on the number alone, so it is computed again when needed and not stored in the node.
    uint32_t x = static_cast<uint32_t>(nNumber) * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

// Grows a block table by nStep empty entries.
template <typename Block>
void GrowTable(Block**& ppTable, int& nSlots, int nStep)
{
    // The new entries start as NULL, which marks a block not yet allocated. The old table is
    // released only after this allocation succeeded, so running out of memory leaves it usable.
    // Only block pointers move; nodes and records keep their addresses.
    Block** ppGrown = new Block*[nSlots + nStep]();
    if (nSlots > 0)
        std::memcpy(ppGrown, ppTable, nSlots * sizeof(Block*));
    delete[] ppTable;
    ppTable = ppGrown;
    nSlots += nStep;
}

} // namespace

CTMWordTree::CTMWordTree(LCID lcid, const char* pszLanguage)
    : m_lcid(lcid), m_pRoot(NULL), m_ppNodeBlocks(NULL), m_nNodeBlockSlots(0), m_nNodes(0),
      m_ppRecordBlocks(NULL), m_nRecordBlockSlots(0), m_nRecords(0), m_nLastTransID(0),
      m_pLastRecord(NULL), m_pFreeBlocks(NULL), m_nChunkBlocksUsed(POSTING_BLOCKS_PER_CHUNK),
      m_pFound(NULL), m_pNextBlock(NULL), m_nNextPosting(0), m_nNextRecord(0), m_nIndexMask(0),
      m_memory()
{
    // Together with the copy of at most size - 1 characters this keeps the name terminated; a
    // longer name is cut.
    std::memset(m_szLanguage, 0, sizeof m_szLanguage);
    if (pszLanguage != NULL)
        std::strncpy(m_szLanguage, pszLanguage, sizeof m_szLanguage - 1);
    try {
        GrowTable(m_ppNodeBlocks, m_nNodeBlockSlots, NODE_TABLE_STEP);
        GrowTable(m_ppRecordBlocks, m_nRecordBlockSlots, RECORD_TABLE_STEP);
        m_path.reserve(64);
    } catch (const std::bad_alloc&) {
        // The destructor does not run for an object whose constructor throws, so the tables are
        // released here. One not yet allocated is still NULL, which delete[] accepts.
        delete[] m_ppNodeBlocks;
        delete[] m_ppRecordBlocks;
        AfxThrowMemoryException();
    }
}

CTMWordTree::~CTMWordTree()
{
    Reset();
    delete[] m_ppNodeBlocks;
    delete[] m_ppRecordBlocks;
}

void CTMWordTree::Reset()
{
    // Must come before the counters are cleared: FreeBlocks uses m_nNodes to tell how many words
    // it has to delete, and with 0 it would leak them.
    FreeBlocks();
    m_pRoot = NULL;
    m_nNodes = 0;
    m_nRecords = 0;
    m_nLastTransID = 0;
    m_pLastRecord = NULL;
    m_pFound = NULL;
    m_pNextBlock = NULL;
    m_nNextPosting = 0;
    m_nNextRecord = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<TMWordNode*>().swap(m_index);
    m_nIndexMask = 0;
    m_memory = TMWordTreeMemory();
}

void CTMWordTree::FreeBlocks()
{
    // Blocks are allocated in ascending order, so the first NULL entry ends the used part of the
    // table.
    for (int b = 0; b < m_nNodeBlockSlots && m_ppNodeBlocks[b] != NULL; ++b) {
        // The last block is usually only partly filled: with three nodes more than one full block,
        // the second block gives 3. A block whose first word could not be copied gives 0.
        const int nInBlock = std::min(TM_NODES_PER_BLOCK, m_nNodes - b * TM_NODES_PER_BLOCK);
        for (int i = 0; i < nInBlock; ++i)
            delete[] m_ppNodeBlocks[b][i].pszWord;
        delete[] m_ppNodeBlocks[b];
        m_ppNodeBlocks[b] = NULL;
    }
    for (int b = 0; b < m_nRecordBlockSlots && m_ppRecordBlocks[b] != NULL; ++b) {
        delete[] m_ppRecordBlocks[b];
        m_ppRecordBlocks[b] = NULL;
    }
    // Posting blocks belong to their chunks and are not deleted singly. The free list points into
    // the same chunks, so it has to be dropped with them.
    for (TMPostingBlock* pChunk : m_postingChunks)
        delete[] pChunk;
    m_postingChunks.clear();
    m_pFreeBlocks = NULL;
    m_nChunkBlocksUsed = POSTING_BLOCKS_PER_CHUNK;
}

BOOL CTMWordTree::LanguageIs(const char* pszLanguage) const
{
    return pszLanguage != NULL && std::strcmp(m_szLanguage, pszLanguage) == 0;
}

TMWordNode* CTMWordTree::NodeOf(int nNode) const
{
    if (nNode < 0 || nNode >= m_nNodes)
        return NULL;
    TMWordNode* pNode = &m_ppNodeBlocks[nNode / TM_NODES_PER_BLOCK][nNode % TM_NODES_PER_BLOCK];
    return pNode->pszWord != NULL ? pNode : NULL;
}

int CTMWordTree::AddPosting(const char* pszWord, LONG nTransID, WORD nWordCount, WORD nOccurrences)
{
    return TMRaiseMemoryException([&] {
        const uint32_t nHash = HashOf(pszWord);
        TMWordNode* pNode = FindWord(pszWord, nHash);
        if (pNode == NULL)
            pNode = InsertWord(pszWord, nHash);
        // If memory runs out here, a word just inserted stays in the tree without this posting.
        // The number returned below lets a caller add further postings through AddPostingToNode
        // without a search.
        AppendPosting(pNode, nTransID, nWordCount, nOccurrences);
        return pNode->nNumber;
    });
}

void CTMWordTree::AddPostingToNode(int nNode, LONG nTransID, WORD nWordCount, WORD nOccurrences)
{
    TMWordNode* pNode = NodeOf(nNode);
    if (pNode != NULL)
        TMRaiseMemoryException([&] { AppendPosting(pNode, nTransID, nWordCount, nOccurrences); });
}

BOOL CTMWordTree::Find(const char* pszWord)
{
    TMWordNode* pNode = FindWord(pszWord, HashOf(pszWord));
    // Also sets the read position to the word's first posting. There is one such position per
    // tree, so a new Find replaces the previous one, even when the word is missing.
    m_pFound = pNode;
    m_pNextBlock = pNode != NULL ? pNode->pFirstBlock : NULL;
    m_nNextPosting = 0;
    return pNode != NULL;
}

TMWordNode* CTMWordTree::InsertWord(const char* pszWord, uint32_t nHash)
{
    // Done before the node exists, so a failure here cannot leave a node in the tree that the
    // index lacks.
    ReserveIndex(static_cast<size_t>(m_memory.nWords) + 1);
    m_path.clear();
    TMWordNode** ppLink = &m_pRoot;
    while (*ppLink != NULL) {
        const int nCompare = std::strcmp(pszWord, (*ppLink)->pszWord);
        if (nCompare == 0)
            return *ppLink;
        // The path keeps the addresses of the links, not the nodes, so that a rotation can put
        // another node in the parent's place without knowing whether that link is the root, a left
        // or a right one.
        m_path.push_back(ppLink);
        ppLink = nCompare < 0 ? &(*ppLink)->pLeft : &(*ppLink)->pRight;
    }
    // The link is set only after this returns, so a failed allocation leaves the tree unchanged.
    TMWordNode* pNode = NewNode(pszWord, nHash);
    *ppLink = pNode;
    IndexNode(pNode);

    // Rotate the new node up while it outranks its parent.
    const uint32_t nPriority = PriorityOf(pNode->nNumber);
    // Each rotation lifts the node one level and keeps the word order. If "f" with right child "h"
    // is the left child of "m", then "h" becomes the left child of "m" and "m" the right child of
    // "f". The first parent of higher or equal priority ends the loop, since the nodes above it
    // already rank no lower.
    while (!m_path.empty()) {
        TMWordNode** ppParentLink = m_path.back();
        TMWordNode* pParent = *ppParentLink;
        if (PriorityOf(pParent->nNumber) >= nPriority)
            break;
        if (pParent->pLeft == pNode) {
            pParent->pLeft = pNode->pRight;
            pNode->pRight = pParent;
        } else {
            pParent->pRight = pNode->pLeft;
            pNode->pLeft = pParent;
        }
        *ppParentLink = pNode;
        m_path.pop_back();
    }
    return pNode;
}

TMWordNode* CTMWordTree::NewNode(const char* pszWord, uint32_t nHash)
{
    const int nBlock = m_nNodes / TM_NODES_PER_BLOCK;
    if (nBlock >= m_nNodeBlockSlots)
        GrowTable(m_ppNodeBlocks, m_nNodeBlockSlots, NODE_TABLE_STEP);
    if (m_ppNodeBlocks[nBlock] == NULL) {
        m_ppNodeBlocks[nBlock] = new TMWordNode[TM_NODES_PER_BLOCK]();
        m_memory.nNodeBytes += TM_NODES_PER_BLOCK * sizeof(TMWordNode);
    }
    const size_t nBytes = std::strlen(pszWord) + 1;
    // The copy is made before m_nNodes is raised, so a failure leaves no half-made node counted. A
    // block allocated just above stays in the table and serves the next call.
    char* pszCopy = new char[nBytes];
    std::memcpy(pszCopy, pszWord, nBytes);

    TMWordNode* pNode = &m_ppNodeBlocks[nBlock][m_nNodes % TM_NODES_PER_BLOCK];
    *pNode = TMWordNode();
    pNode->pszWord = pszCopy;
    // Numbers run without gaps in order of arrival and give the node's block and slot, which is
    // how NodeOf finds it.
    pNode->nNumber = m_nNodes++;
    pNode->nHash = nHash;
    m_memory.nWordBytes += nBytes;
    ++m_memory.nWords;
    return pNode;
}

// Successive postings of one unit share a record, and the word count of the first call stands.
// Without a write-out in between, the ids 7, 7, 9, 7 make three records, because only the last one
// is remembered.
const TMTransRecord* CTMWordTree::RecordFor(LONG nTransID, WORD nWordCount)
{
    // The last record serves the unit's next posting only while no write-out
    // passed it: a record already marked would hide the unit from the next
    // marking.
    if (m_pLastRecord != NULL && nTransID == m_nLastTransID && m_nNextRecord < m_nRecords)
        return m_pLastRecord;
    const int nBlock = m_nRecords / TM_RECORDS_PER_BLOCK;
    if (nBlock >= m_nRecordBlockSlots)
        GrowTable(m_ppRecordBlocks, m_nRecordBlockSlots, RECORD_TABLE_STEP);
    if (m_ppRecordBlocks[nBlock] == NULL) {
        m_ppRecordBlocks[nBlock] = new TMTransRecord[TM_RECORDS_PER_BLOCK];
        m_memory.nRecordBytes += TM_RECORDS_PER_BLOCK * sizeof(TMTransRecord);
    }
    // Postings keep this address, so a record must stay where it is until FreeBlocks.
    TMTransRecord* pRecord = &m_ppRecordBlocks[nBlock][m_nRecords % TM_RECORDS_PER_BLOCK];
    pRecord->nTransID = nTransID;
    pRecord->nWordCount = nWordCount;
    ++m_nRecords;
    m_nLastTransID = nTransID;
    m_pLastRecord = pRecord;
    return pRecord;
}

TMPostingBlock* CTMWordTree::NewPostingBlock()
{
    // Blocks given back by FreePostings are used first, the latest one first.
    TMPostingBlock* pBlock = m_pFreeBlocks;
    if (pBlock != NULL) {
        m_pFreeBlocks = pBlock->pNext;
    } else {
        if (m_nChunkBlocksUsed == POSTING_BLOCKS_PER_CHUNK) {
            // Room first, so the new chunk cannot be lost.
            if (m_postingChunks.size() == m_postingChunks.capacity())
                m_postingChunks.reserve(std::max<size_t>(16, m_postingChunks.size() * 2));
            m_postingChunks.push_back(new TMPostingBlock[POSTING_BLOCKS_PER_CHUNK]);
            // Set only once the new chunk is stored; if the allocation fails, the count still says
            // full and the next call tries again.
            m_nChunkBlocksUsed = 0;
        }
        pBlock = &m_postingChunks.back()[m_nChunkBlocksUsed++];
    }
    // A reused block still carries its free-list link, which would otherwise join free blocks to
    // the word's chain. Its old postings are left in place; the node's nInCurrentBlock tells how
    // many entries are valid.
    pBlock->pNext = NULL;
    m_memory.nPostingBytes += sizeof(TMPostingBlock);
    return pBlock;
}

void CTMWordTree::AppendPosting(TMWordNode* pNode, LONG nTransID, WORD nWordCount,
                                WORD nOccurrences)
{
    // New postings go at the end of the chain, so blocks before the current one are full and only
    // the current one needs a count.
    if (pNode->pCurrentBlock == NULL || pNode->nInCurrentBlock == TM_POSTINGS_PER_BLOCK) {
        TMPostingBlock* pBlock = NewPostingBlock();
        if (pNode->pCurrentBlock != NULL)
            pNode->pCurrentBlock->pNext = pBlock;
        else
            pNode->pFirstBlock = pBlock;
        pNode->pCurrentBlock = pBlock;
        pNode->nInCurrentBlock = 0;
        ++pNode->nBlocks;
    }
    // If no record can be allocated, a block linked just above stays empty with a count of 0, and
    // the word's next posting goes into it.
    const TMTransRecord* pRecord = RecordFor(nTransID, nWordCount);
    pNode->pCurrentBlock->postings[pNode->nInCurrentBlock++] = TMPosting{pRecord, nOccurrences};
}

void CTMWordTree::FreePostings(TMWordNode* pNode)
{
    for (TMPostingBlock* pBlock = pNode->pFirstBlock; pBlock != NULL;) {
        // Read first, because the link is about to be overwritten with the free list's.
        TMPostingBlock* pNext = pBlock->pNext;
        pBlock->pNext = m_pFreeBlocks;
        m_pFreeBlocks = pBlock;
        m_memory.nPostingBytes -= sizeof(TMPostingBlock);
        pBlock = pNext;
    }
    // The word keeps its node and number. With no current block, the next AppendPosting starts a
    // new chain at pFirstBlock.
    pNode->pFirstBlock = NULL;
    pNode->pCurrentBlock = NULL;
    pNode->nBlocks = 0;
    pNode->nInCurrentBlock = 0;
}
