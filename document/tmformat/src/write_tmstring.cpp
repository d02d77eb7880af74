// Writing TM strings: one segment, or a source segment and its translation
// with the numbers of their shared tags matched.
#include "chunk_helpers.h"
#include "textcore/textclean.h"

using namespace tmformat;

CTMFormat::CTMFormat(int bIndependentNumbering) : m_bIndependentNumbering(bIndependentNumbering) {}

CTMFormat::~CTMFormat() = default;

// A chunk with formatting bits and a number is not simple: ChunksToString writes it by number, not
// as a letter.
bool CChunk::IsSimpleFormatting() const
{
    return m_nId == 0 && (m_dwKind & FORMAT_BITS) != 0;
}

CUString CTMFormat::ConvertToTMFormat(CSegmentList& list, POSITION pos, int bSkipEmptyTags)
{
    // The object can be reused, so everything left from an earlier call is reset before the chunks
    // are built.
    m_nTagCounter = 0;
    m_bHasType = 0;
    m_strType.Empty();
    // Only the pointer is stored, so the list must outlive later calls to ChunkListToTMString.
    m_pSrcList = &list;
    m_posSrc = pos;
    m_pTranList = nullptr;
    m_posTran = NULL;
    m_srcChunks.RemoveAll();
    m_tranChunks.RemoveAll();

    MakeChunkList(list, pos, m_srcChunks, nullptr, nullptr, TMF_SOURCE | (bSkipEmptyTags ? TMF_SKIP_EMPTY_TAGS : 0));
    // Simplifying comes before validation, which counts neighbours sharing a number as one tag.
    // Validation acts through m_bInclude, so its result is not needed here.
    SimplifyChunkList(list, m_srcChunks, nullptr, nullptr);
    ValidateChunkList(list, m_srcChunks, nullptr, nullptr);
    m_strSourceTM = ChunkListToTMString(TMF_SOURCE);
    if (m_bHasType)
        m_strSourceTM = m_strType + u" " + m_strSourceTM;
    return m_strSourceTM;
}

void CTMFormat::ConvertToTMFormat(CSegmentList& srcList, CSegmentList& tranList, POSITION posSrc, POSITION posTran,
                                  int bSkipEmptyTags)
{
    m_nTagCounter = 0;
    m_bHasType = 0;
    m_strType.Empty();
    m_pSrcList = &srcList;
    m_posSrc = posSrc;
    m_pTranList = &tranList;
    m_posTran = posTran;
    m_srcChunks.RemoveAll();
    m_tranChunks.RemoveAll();

    MakeChunkList(TMF_SOURCE | (bSkipEmptyTags ? TMF_SKIP_EMPTY_TAGS : 0));
    // With independent numbering the translation's count starts over; otherwise it goes on from
    // the source's last number.
    if (m_bIndependentNumbering)
        m_nTagCounter = 0;
    MakeChunkList(TMF_TRANSLATION);
    SimplifyChunkList(srcList, m_srcChunks, &tranList, &m_tranChunks);
    ValidateChunkList(srcList, m_srcChunks, &tranList, &m_tranChunks);
    m_strSourceTM = ChunkListToTMString(TMF_SOURCE);
    m_strTranslationTM = ChunkListToTMString(TMF_TRANSLATION);
    // The type prefix goes on the source string only, after the tags are written.
    if (m_bHasType)
        m_strSourceTM = m_strType + u" " + m_strSourceTM;
}

CUString CTMFormat::ChunkListToTMString(int mode)
{
    // TMF_SOURCE decides when both mode bits are set. A side without a list gives an empty string.
    if (mode & TMF_SOURCE)
        return m_pSrcList != nullptr ? ChunksToString(*m_pSrcList, m_srcChunks) : CUString();
    return m_pTranList != nullptr ? ChunksToString(*m_pTranList, m_tranChunks) : CUString();
}

CUString CTMFormat::ChunksToString(CSegmentList& list, CChunkList& chunks)
{
    CUString out;
    LONG prevId = 0;
    DWORD prevKind = 0;
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        const CChunk& c = chunks.GetNext(pos);
        // Skipped chunks leave prevId and prevKind alone, so equal tags on both sides of one still
        // count as neighbours.
        if (c.m_dwKind == 0 || !c.m_bInclude)
            continue;
        CUString piece;
        if (c.IsText()) {
            // The conversion gets a copy, so the list keeps its own text.
            CUString text = FirstItem(list, c).m_strText;
            piece = ConvSpecialChars(text, 1, 1);
        } else if (c.IsSimpleFormatting()) {
            // Each chunk yields one letter: italic before underline, and B for the rest.
            const WCHAR letter = (c.m_dwKind & SEG_ITALIC) ? u'I' : (c.m_dwKind & SEG_UNDERLINE) ? u'U' : u'B';
            piece = c.IsOpening() ? u"<" : u"</";
            piece += letter;
            piece += u'>';
        } else if (c.m_dwKind == CHUNK_PLACEHOLDER) {
            piece.Format(u"<%d/>", static_cast<int>(c.m_nId));
        } else if (c.IsNumberedTag()) {
            // Writes a merged run once: chunks 1, 1, text, 1, 1 give <1>text</1>. Text in between
            // updates prevKind, so a later tag is not taken for a repeat.
            if (c.m_nId == prevId && c.m_dwKind == prevKind)
                continue;
            piece.Format(c.IsOpening() ? u"<%d>" : u"</%d>", static_cast<int>(c.m_nId));
        } else {
            continue;
        }
        out += piece;
        prevId = c.m_nId;
        prevKind = c.m_dwKind;
    }
    return out;
}
