// CSegTok: construction, copies that share the token list, and moving along
// the stream (Next, joins and their undo).
#include "textcore/segtok.h"

#include "token_compare.h"

#include "textcore/languages.h"
#include "textcore/segitemlist.h"
#include "textcore/wordcount.h"

// Turns a list of segments, strings or items into a stream of tokens with one current token. A
// constructor sets the source, calls Next to read the first batch, and then CacheStrings drains
// the remaining batches into one reference-counted token list. From then on Next only walks that
// list, and copies share it while keeping their own position, current text and counts. AddNext and
// UndoAddNext change the current text and the position but leave the list's strings alone. The
// position is a node, BEFORE_START_POSITION ahead of the first node, or NULL when a batch must be
// read or the stream has ended.
CSegTok::CSegTok(CList<CSegment, CSegment&>* list, const WCHAR* delimiters, const WCHAR* altDelimiters,
                 long codePage, CString language, POSITION start)
    : CSegTok(delimiters, altDelimiters, codePage, language)
{
    m_pSegments = list;
    m_posSource = start != NULL ? start : list->GetHeadPosition();
    // Must be set before Next: GetStrings ends the stream at the first item with another segment
    // number.
    if (m_posSource != NULL)
        m_nSegNum = list->GetAt(m_posSource).m_nSegNum;
    Next();
    CacheStrings();
}

CSegTok::CSegTok(CList<CUString, CUString&>* strings, const WCHAR* delimiters, const WCHAR* altDelimiters,
                 long codePage, CString language)
    : CSegTok(delimiters, altDelimiters, codePage, language)
{
    m_pStrings = strings;
    m_posSource = strings->GetHeadPosition();
    m_bListMode = TRUE;
    // ZGetStrings loads character types only when this is not 0, so it has to be known before the
    // first Next.
    m_lcid = GetLCID(language);
    Next();
    CacheStrings();
}

CSegTok::CSegTok(CSegItemList* items, const WCHAR* delimiters, const WCHAR* altDelimiters, long codePage,
                 CString language)
    : CSegTok(delimiters, altDelimiters, codePage, language)
{
    // m_pStrings stays NULL, which is how ZGetStrings knows to read items.
    m_pItems = items;
    m_posSource = items->GetHeadPosition();
    m_bListMode = TRUE;
    m_lcid = GetLCID(language);
    Next();
    CacheStrings();
}

// Sets up a stream without a source, which already counts as ended; the delegating constructors
// add the source. A NULL set becomes an empty one because CharSet scans up to the terminating
// zero.
CSegTok::CSegTok(const WCHAR* delimiters, const WCHAR* altDelimiters, long codePage, const CString& language)
    : m_nBatchIndex(0)
    , m_nTokens(0)
    , m_nPunctuation(0)
    , m_nDigits(0)
    , m_pDelimiters(delimiters != NULL ? delimiters : u"")
    , m_pAltDelimiters(altDelimiters != NULL ? altDelimiters : u"")
    , m_pTypes(NULL)
    , m_pShared(NULL)
    , m_pSegments(NULL)
    , m_pStrings(NULL)
    , m_pItems(NULL)
    , m_batch(10)
    , m_posSource(NULL)
    , m_posToken(NULL)
    , m_bListMode(FALSE)
    , m_nSegNum(0)
    , m_bCJK(IsDBCP(codePage))
    , m_lcid(0)
    , m_strLanguage(language)
    , m_nCodePage(codePage)
    , m_pRunStart(NULL)
{
}

// Allocation-free while there is a shared list: the matcher copies a
// segment's stream for every candidate.
CSegTok::CSegTok(CSegTok& other)
    : m_nBatchIndex(other.m_nBatchIndex)
    , m_strToken(other.m_strToken)
    , m_nTokens(other.m_nTokens)
    , m_nPunctuation(other.m_nPunctuation)
    , m_nDigits(other.m_nDigits)
    , m_pDelimiters(other.m_pDelimiters)
    , m_pAltDelimiters(other.m_pAltDelimiters)
    , m_pTypes(NULL)
    , m_pShared(other.m_pShared)
    , m_pSegments(other.m_pSegments)
    , m_pStrings(other.m_pStrings)
    , m_pItems(other.m_pItems)
    , m_batch(10)
    , m_posSource(other.m_posSource)
    , m_posToken(other.m_posToken)
    , m_bListMode(other.m_bListMode)
    , m_nSegNum(other.m_nSegNum)
    , m_bCJK(other.m_bCJK)
    , m_lcid(other.m_lcid)
    , m_strLanguage(other.m_strLanguage)
    , m_nCodePage(other.m_nCodePage)
    , m_pRunStart(NULL)
{
    // The copied position names a node of the shared list, so it holds for the copy as it is.
    if (m_pShared != NULL) {
        m_pShared->m_nRefs++;
        return;
    }
    // Still reading: the copy gets its own working list, and its position
    // must name a node of that list.
    m_batch.AddTail(&other.m_batch);
    // While batches are read, m_nBatchIndex is the node's zero-based index, so it finds the same
    // token in the copied list.
    if (m_posToken != NULL && m_posToken != BEFORE_START_POSITION)
        m_posToken = m_batch.FindIndex(m_nBatchIndex);
}

CSegTok::~CSegTok()
{
    // Each stream owns its types array, which is why a copy starts with NULL instead of the
    // other's pointer.
    delete[] m_pTypes;
    if (m_pShared != NULL && --m_pShared->m_nRefs == 0)
        delete m_pShared;
}

// The index keeps pointers to the strings inside the list's nodes, so it must be rebuilt whenever
// tokens are added to or removed from the list.
void CSegTokList::IndexTokens()
{
    m_ahead.clear();
    m_ahead.reserve(static_cast<size_t>(m_tokens.GetCount()));
    for (POSITION pos = m_tokens.GetHeadPosition(); pos != NULL;) {
        const CUString& token = m_tokens.GetNext(pos);
        m_ahead.push_back({&token, FoldedHead(token, token.GetLength())});
    }
}

CList<CUString, CUString&>& CSegTok::TokenList()
{
    // A position is valid only in the list it came from, so CacheStrings resets m_posToken when it
    // sets m_pShared.
    return m_pShared != NULL ? m_pShared->m_tokens : m_batch;
}

// Either reader empties m_batch first, so the old position is void and Next takes the new head
// afterwards.
void CSegTok::ReadBatch()
{
    if (m_bListMode)
        ZGetStrings();
    else
        GetStrings();
}

void CSegTok::Next()
{
    if (m_posToken == NULL) {
        if (m_posSource == NULL) {
            m_strToken.Empty();
            return;
        }
        ReadBatch();
        m_posToken = TokenList().GetHeadPosition();
        m_nBatchIndex = 0;
    } else {
        if (m_posToken == BEFORE_START_POSITION)
            m_posToken = TokenList().GetHeadPosition();
        else
            TokenList().GetNext(m_posToken);
        // Entering the shared list from before its start makes this 1 on the first token, whereas
        // a freshly read batch starts at 0. TokensAhead subtracts 1 for that reason.
        m_nBatchIndex++;
        if (m_posToken == NULL) {
            if (m_posSource == NULL) {
                m_strToken.Empty();
                return;
            }
            ReadBatch();
            m_posToken = TokenList().GetHeadPosition();
            m_nBatchIndex = 0;
        }
    }
    if (m_posToken != NULL)
        m_strToken = TokenList().GetAt(m_posToken);
    else
        m_strToken.Empty();
}

// 'data' followed by 'base' becomes 'database', with the position on 'base'. The pair now counts
// as one token, which matters because CompareSegments2 divides by m_nTokens; the count is not
// taken below 1.
void CSegTok::AddNext()
{
    // Next overwrites m_strToken, so the text so far is kept first.
    CUString joined = m_strToken;
    Next();
    joined += m_strToken;
    m_strToken = joined;
    if (m_nTokens > 1)
        m_nTokens--;
}

void CSegTok::UndoAddNext()
{
    if (m_posToken == NULL || m_posToken == BEFORE_START_POSITION)
        return;
    POSITION pos = m_posToken;
    // GetPrev returns the current node's token, the one joined last, and moves pos to the node
    // before it. For 'database' this is 4, leaving 'data'.
    const int nJoined = TokenList().GetPrev(pos).GetLength();
    // Without an earlier node the stream goes back before the start; NULL would mean its end.
    m_posToken = pos != NULL ? pos : BEFORE_START_POSITION;
    const int nKept = m_strToken.GetLength() - nJoined;
    m_strToken = m_strToken.Left(nKept > 0 ? nKept : 0);
    m_nTokens++;
    m_nBatchIndex--;
}

int CSegTok::IsEOF()
{
    // A NULL position alone is not the end, since a batch may still be unread. The last token is
    // not the end either; Next has to step past it.
    return m_posToken == NULL && m_posSource == NULL;
}

int CSegTok::operator==(CSegTok& other)
{
    return m_strToken == other.m_strToken;
}

void CSegTok::CacheStrings()
{
    if (m_pShared != NULL)
        return;
    // Kept local until complete, so an exception frees the list and m_pShared stays NULL.
    CSegTokList* shared = new CSegTokList;
    try {
        while (!IsEOF()) {
            shared->m_tokens.AddTail(m_strToken);
            // The rest of the batch as it stands, without making each token
            // current on the way; Next then reads the next batch.
            if (m_posToken != NULL && m_posToken != BEFORE_START_POSITION) {
                // The position ends on the batch's last node, with the index moved along, so the
                // Next below runs off the batch and fetches another.
                POSITION pos = m_posToken;
                m_batch.GetNext(pos);
                for (; pos != NULL; m_nBatchIndex++) {
                    m_posToken = pos;
                    shared->m_tokens.AddTail(m_batch.GetNext(pos));
                }
            }
            Next();
        }
        shared->IndexTokens();
    } catch (...) {
        delete shared;
        throw;
    }
    // The source is used up by now, so from here a NULL position means the end. The position must
    // be reset before the final Next, which makes the first shared token current or, with an empty
    // list, leaves the stream ended.
    m_pShared = shared;
    m_posToken = BEFORE_START_POSITION;
    m_nBatchIndex = 0;
    m_nTokens = shared->m_tokens.GetCount();
    // The last batch's nodes are no longer walked: every copy takes the
    // shared list.
    m_batch.RemoveAll();
    Next();
}
