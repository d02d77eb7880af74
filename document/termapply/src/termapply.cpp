// Applying a termbase to the whole document: every open segment's source
// text goes to the termbase server, and the terms it finds are replaced by
// their translations in a copy of the source. The server's answers for all
// segments are read before the first segment changes, so an unreadable
// answer leaves the document as it was.
#include "document/k63substdoc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "document/docmessages.h"
#include "afx/afx.h"
#include "com/ole_exceptions.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "document/bstrholder.h"
#include "document/yeildapp.h"
#include "textcore/consistency.h"
#include "textcore/segnav.h"

namespace {

constexpr LONG SD_NOT_FOR_TERMS = SD_ACCEPTED | SD_LOCKED | SD_MATCHED | SD_MT | SD_PROPAGATED;

bool IsTextItem(const CSegment& seg)
{
    return (seg.m_dwFlags & 0x20000020) == 0x20;
}

// A failing call into the server, as the interface's callers expect it.
void Check(HRESULT hr)
{
    if (FAILED(hr))
        AfxThrowOleException(hr);
}

// The server's interface on the document's termbase object, or NULL.
IK63TermBaseServer* TermBaseServer(IDispatch* object)
{
    if (object == NULL)
        return NULL;
    void* server = NULL;
    if (FAILED(object->QueryInterface(IID_IK63TermBaseServer, &server)))
        return NULL;
    return static_cast<IK63TermBaseServer*>(server);
}

struct ServerRef {
    explicit ServerRef(IK63TermBaseServer* p) : server(p) {}
    ~ServerRef()
    {
        if (server != NULL)
            server->Release();
    }
    IK63TermBaseServer* server;
};

// The terms of a find result; false when it is not a readable
// one-dimensional array of term records.
bool ReadTerms(VARIANT& result, CList<TERMWORD, TERMWORD&>& terms)
{
    if ((result.vt & VT_ARRAY) == 0 || result.parray == NULL)
        return false;
    SAFEARRAY* array = result.parray;
    if (SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != sizeof(TERMWORD))
        return false;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return false;
    for (LONG i = lower; i <= upper; ++i) {
        TERMWORD term{};
        if (FAILED(SafeArrayGetElement(array, &i, &term)))
            return false;
        terms.AddTail(term);
    }
    return true;
}

// One segment's pending change: its working list with the terms replaced.
struct TermResult {
    CList<CSegment, CSegment&> items;
    bool bTerms = false;
};

} // namespace

void CK63SubstDoc::OnOpenGlos()
{
    ServerRef ref(TermBaseServer(m_pTermBase));
    if (ref.server == NULL) {
        AfxMessageBox(IDS_TB_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    SetWorkingDirectory(m_strGlosDir);
    LONG result = 0;
    Check(ref.server->Open(&result));
    SetGLDefaultDirectory();
}

void CK63SubstDoc::OnCloseGlos()
{
    ServerRef ref(TermBaseServer(m_pTermBase));
    if (ref.server == NULL) {
        AfxMessageBox(IDS_TB_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    Check(ref.server->Close());
}

BOOL CK63SubstDoc::ReplaceTerms(CList<CSegment, CSegment&>& items, CList<TERMWORD, TERMWORD&>& terms, int nSeg)
{
    // Of the terms starting at one offset the longest stays (the first of
    // equally long ones).
    for (POSITION pos = terms.GetHeadPosition(); pos != NULL;) {
        TERMWORD* kept = &terms.GetNext(pos);
        if (kept->bDrop)
            continue;
        for (POSITION later = pos; later != NULL;) {
            TERMWORD& other = terms.GetNext(later);
            if (other.bDrop || other.nStart != kept->nStart)
                continue;
            if (kept->nLength < other.nLength) {
                kept->bDrop = 1;
                kept = &other;
            } else {
                other.bDrop = 1;
            }
        }
    }
    for (POSITION pos = terms.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        if (terms.GetNext(pos).bDrop)
            terms.RemoveAt(here);
    }

    int consumed = 0;
    int carry = 0;
    POSITION term = terms.GetHeadPosition();
    for (POSITION pos = items.GetHeadPosition(); pos != NULL && (term != NULL || carry > 0);) {
        CSegment& item = items.GetNext(pos);
        if (item.m_nSegNum != nSeg || !IsTextItem(item))
            continue;
        CUString text = item.m_strText;
        const int length = text.GetLength();
        int shift = 0;
        if (carry > 0) {
            const int cut = std::min(carry, text.GetLength());
            text.Delete(0, cut);
            carry -= cut;
        }
        while (term != NULL) {
            const TERMWORD& t = terms.GetAt(term);
            int r = t.nStart - consumed;
            if (r >= length)
                break;
            r += shift;
            if (r >= 0 && r < text.GetLength() && t.nLength > 0) {
                int n = t.nLength;
                if (r + n > text.GetLength()) {
                    carry = r + n - text.GetLength();
                    n = text.GetLength() - r;
                }
                const CUString replacement(t.pszReplacement != NULL ? t.pszReplacement : u"");
                text.Delete(r, n);
                text.Insert(r, replacement);
                shift += replacement.GetLength() - n;
            }
            terms.GetNext(term);
        }
        item.m_strText = text;
        consumed += length;
    }
    return TRUE;
}

void CK63SubstDoc::ReApplyZozer()
{
    ServerRef ref(TermBaseServer(m_pTermBase));
    if (ref.server == NULL) {
        AfxMessageBox(IDS_TB_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    LONG open = 0;
    Check(ref.server->IsGlossaryOpen(&open));
    if (!open) {
        AfxMessageBox(IDS_TB_NONE_OPEN, MB_ICONEXCLAMATION);
        return;
    }
    // A stop asked for in an earlier run is forgotten.
    StartProcess();
    const long stoppedAt = ApplyTermBaseToSegments(*ref.server);
    if (stoppedAt != 0) {
        CString text;
        text.Format(IDS_TB_APPLY_STOPPED, static_cast<int>(stoppedAt), static_cast<int>(m_nSourceSegs));
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
}

long CK63SubstDoc::ApplyTermBaseToSegments(IK63TermBaseServer& server)
{
    long stoppedAt = 0;
    BeginProgress(IDS_TB_APPLY_CAPTION, IDS_TB_APPLYING, 100);
    // The progress window closes and the level is marked on every way out.
    struct Finish {
        CK63SubstDoc& doc;
        ~Finish()
        {
            doc.EndProgress();
            doc.MarkUndoLevel();
        }
    } finish{*this};

    CalcNumSegments(m_SourceSegList, &m_nSourceSegs);
    m_SegDataArr.SetSize(static_cast<int>(m_nSourceSegs + 2), -1);
    BuidSegPositions();
    LONG sourceIndex = 0, targetIndex = 0, unused = 0;
    CBstrHolder sourceLang(m_strSourceLang);
    CBstrHolder targetLang(m_strTargetLang);
    Check(server.GetLanguageIndex(&sourceLang, &sourceIndex, &unused));
    Check(server.GetLanguageIndex(&targetLang, &targetIndex, &unused));

    // Every answer is read before anything changes.
    const long N = m_nSourceSegs;
    const int step = std::max(1, static_cast<int>(std::ceil(N * 0.05)));
    std::map<long, TermResult> results;
    for (long i = 1; i <= N; ++i) {
        const CSegData& d = m_SegDataArr.ElementAt(static_cast<int>(i));
        if ((d.m_nFlags & SD_NOT_FOR_TERMS) || d.m_posSource == NULL)
            continue;
        CUString source;
        CList<CSegment, CSegment&> working;
        for (POSITION pos = d.m_posSource; pos != NULL;) {
            CSegment item = m_SourceSegList.GetNext(pos);
            if (item.m_nSegNum != i)
                break;
            if (IsTextItem(item))
                source += item.m_strText;
            working.AddTail(item);
        }
        if (source.IsEmpty())
            continue;
        // The terms' offsets are those of the source text: a translation
        // with other text keeps its own words.
        CUString translated;
        bool hasItems = false;
        for (POSITION pos = d.m_posTrans; pos != NULL;) {
            const CSegment& item = m_TranSegList.GetNext(pos);
            if (item.m_nSegNum != i)
                break;
            hasItems = true;
            if (IsTextItem(item))
                translated += item.m_strText;
        }
        if (hasItems && !translated.IsEmpty() && translated != source)
            continue;
        CBstrHolder text(source);
        VARIANT found;
        VariantInit(&found);
        Check(server.FindTerms(&text, sourceIndex, targetIndex, 0, &found));
        CList<TERMWORD, TERMWORD&> terms;
        const bool readable = ReadTerms(found, terms);
        if (!readable) {
            VariantClear(&found);
            ShowTMMessage(LoadDocString(IDS_TB_BAD_RESULT), MB_ICONEXCLAMATION);
            return 0;
        }
        TermResult& result = results[i];
        ReplaceTerms(working, terms, static_cast<int>(i));
        result.items.AddTail(&working);
        result.bTerms = !terms.IsEmpty();
        VariantClear(&found);
        if (i % step == 0)
            SetProgressPos(static_cast<int>(i * 50 / N));
        // The window answers between segments; Cancel in the progress
        // window ends the walk here, and the segments asked so far are
        // applied like a whole run's, as one undo level.
        CYeildApp::YeildProcessing(this);
        if (i < N && StopProcessNow(0)) {
            stoppedAt = i;
            break;
        }
    }

    CopyHeaderItemsToTranslation();
    BuidSegPositions();
    for (auto& [nSeg, result] : results) {
        ReplaceTranSeg(static_cast<int>(nSeg), result.items, 0.0, result.bTerms, result.bTerms);
        if (nSeg % step == 0)
            SetProgressPos(static_cast<int>(50 + nSeg * 50 / N));
    }
    RemoveSelections(1);
    RemoveCachedPositions();
    CYeildApp::YeildProcessing(this);
    BuildNonTranslatedSegs(m_bCopySource);
    CheckFmtPaintRequired();
    CalcNumSegments(m_TranSegList, &m_nTranSegs);
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
    ConsistencyCheck(m_TranSegList);
    return stoppedAt;
}
