// A translation document made from an OpenTag file, and the source of a
// document replaced by another's.
#include <cstring>
#include <vector>

#include "K63Ext/exchange.h"
#include "afx/exceptions.h"
#include "exchange/otfdocument.h"
#include "exchange/otfparser.h"
#include "exchange/sourceproc.h"
#include "exchange/ssexception.h"
#include "textcore/consistency.h"

namespace {

CList<CSegment, CSegment&>& Plain(CUndoSegList& list)
{
    return list;
}

// Expects BuildSegments to have run on the source: the count is taken from doc.source, also when
// the parser has read the translation.
void TakeHeader(COTFDocument& doc, COTFParser& parser)
{
    doc.openedFromOTF = 1;
    doc.sourceCodePage = parser.m_nCodePage;
    doc.sourceLang = parser.m_strLangCode;
    doc.dataType = parser.m_strDataType;
    doc.originalName = parser.m_strOriginal;
    doc.skeletonRef = parser.m_strToolData;
    doc.sourceSegments = CountOTFSegments(doc.source);
}

// The second reading of a Workbench file, into the translation list only
// when it succeeds in full.
void ReadTranslation(COTFDocument& doc, const char* path, const char* segArgument)
{
    // parse() throws on a syntax error; the items read so far then die with this list and doc.tran
    // stays as it was.
    CList<CSegment, CSegment&> items;
    COTFParser parser(path, &items, segArgument);
    parser.m_bBuildAtEnd = 0;
    parser.parse();
    parser.BuildSegments();
    Plain(doc.tran).AddTail(&items);
    TakeHeader(doc, parser);
    // Sized while the copies still count as segments, and before the renumbering below stores
    // scores by segment number.
    doc.data.SetSize(doc.sourceSegments + 2);
    // Must come before the renumbering, because BuildT4WinCopy finds the segment to replace by its
    // old number.
    PairT4WinCopies(Plain(doc.source),
                    [&](POSITION copy, POSITION tran) { BuildT4WinCopy(doc, copy, tran); });
    RenumT4SourceSegs(doc, Plain(doc.source));
    RenumT4SourceSegs(doc, Plain(doc.tran));
    doc.sourceSegments = CountOTFSegments(doc.source);
    // SetCharset overwrites m_nCodePage, so TakeHeader must have saved the source's code page by
    // now.
    parser.SetCharset("utf-8");
    doc.targetCodePage = parser.m_nCodePage;
    ConsistencyCheck(doc.source);
    ConsistencyCheck(doc.tran);
}

void SetUndo(COTFDocument& doc, int on)
{
    doc.source.EnableUndo(on);
    doc.tran.EnableUndo(on);
    doc.data.EnableUndo(on);
}

void ClearUndo(COTFDocument& doc)
{
    doc.source.ClearUndoBuffer();
    doc.tran.ClearUndoBuffer();
    doc.data.ClearUndoBuffer();
}

// The visible segments of a list, in order.
std::vector<LONG> SegmentNumbers(CList<CSegment, CSegment&>& list)
{
    std::vector<LONG> numbers;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = list.GetNext(pos);
        if (IsVisibleText(seg.m_dwFlags) && (numbers.empty() || numbers.back() != seg.m_nSegNum))
            numbers.push_back(seg.m_nSegNum);
    }
    return numbers;
}

} // namespace

int OpenOTFSourceFile(COTFDocument& doc, const char* path, const char* segArgument, int, CString& error)
{
    try {
        doc.ops.OnDelete();
        bool t4win = false;
        {
            // The block ends this parser before ReadTranslation opens the same path again; only
            // the Workbench flag outlives it. Items go straight into doc.source, so a syntax error
            // leaves those already read there.
            COTFParser parser(path, &Plain(doc.source), segArgument);
            parser.m_bBuildAtEnd = 0;
            parser.parse();
            t4win = parser.m_bT4Win != 0;
            parser.BuildSegments();
            TakeHeader(doc, parser);
            parser.SetCharset("utf-8");
            doc.targetCodePage = parser.m_nCodePage;
        }
        if (t4win)
            ReadTranslation(doc, path, segArgument);
        doc.targetLang.Empty();
        doc.tranSegments = CountOTFSegments(doc.tran);
        doc.targetFixed = 0;
        return 1;
    } catch (const SSException& e) {
        error = e.GetText();
    } catch (CFileException* e) {
        char message[256] = {0};
        e->GetErrorMessage(message, sizeof message);
        error = message;
        // MFC file exceptions are thrown by pointer, and the catcher must delete them.
        e->Delete();
    }
    return 0;
}

int DoFileOpenSource(COTFDocument& doc, CString path, int nFlag, CString& error)
{
    SetUndo(doc, FALSE);
    ClearUndo(doc);
    const int loaded = OpenOTFSourceFile(doc, path, NULL, nFlag, error);
    // A failed load may have left items behind; they go while undo is still off.
    if (!loaded)
        doc.source.RemoveAll();
    SetUndo(doc, TRUE);
    return loaded;
}

// Takes the new list only if its visible segments bear the same numbers in the same order: 1, 2, 4
// does not fit 1, 2, 3 although both have three. A mismatch returns before the document is
// touched; newSource is only read.
int ReplaceSource(COTFDocument& doc, CList<CSegment, CSegment&>& newSource, CString& error)
{
    const std::vector<LONG> now = SegmentNumbers(doc.source);
    const std::vector<LONG> replacement = SegmentNumbers(newSource);
    if (now != replacement) {
        error.Format(IDS_SRC_MISMATCH, static_cast<int>(replacement.size()), static_cast<int>(now.size()));
        return FALSE;
    }
    // RemoveAll below invalidates the positions into the old list, so those kept are dropped
    // first.
    doc.ops.ForgetSourcePositions();
    // The history holds positions into the old list: it goes with it.
    ClearUndo(doc);
    const int undo = doc.source.IsUndoEnabled();
    SetUndo(doc, FALSE);
    doc.source.RemoveAll();
    for (POSITION pos = newSource.GetHeadPosition(); pos != NULL;)
        Plain(doc.source).AddTail(newSource.GetNext(pos));
    doc.sourceSegments = CountOTFSegments(doc.source);
    doc.data.SetSize(doc.sourceSegments + 2);
    doc.ops.BuildSegPositions();
    SetUndo(doc, undo);
    return TRUE;
}
