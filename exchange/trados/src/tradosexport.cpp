/*
 * Writes the source and translation of documents to a Trados text file, as units of two lines, one
 * per language. The export of one document and that of a list both check the languages first, then
 * empty the output file, then append each document to it, so a refused language leaves an existing
 * file untouched. For each document the source segments are walked in order, both sides are
 * rendered through one CTradosRender, and the resulting lines are paired. Problems come back as
 * text in message.
 */
#include "exchange/tradosexport.h"

#include <cstdio>
#include <memory>

#include "K63Ext/exchange.h"
#include "exchange/otfdocument.h"
#include "exchange/tradosrender.h"
#include "textcore/languages.h"
#include "textcore/zefconv.h"

namespace {

// Closes the file on an early exit. The result of fclose is lost here, so the normal path in
// DoExportTradosFile releases the file and closes it itself.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> CFileHolder;

// Fills in code page and name, or explains in message why the language cannot be used. An unknown
// language leaves both outputs alone and is recognised by its empty name, so name must be empty on
// entry.
BOOL CheckLanguage(const CString& lang, UINT& codePage, CString& name, CString& message,
                   const std::function<bool(UINT)>& installed)
{
    // An empty installed function means the system is asked; a caller can pass its own to replace
    // that check.
    if (GetTradosLangCP(lang, codePage, name) && !(installed ? installed(codePage) : zefIsValidCodePage(codePage))) {
        message.Format(IDS_CP_NOT_INSTALLED, static_cast<int>(codePage));
        return FALSE;
    }
    if (name.IsEmpty()) {
        message.Format(IDS_TRADOS_LANG_UNSUPPORTED, static_cast<const char*>(GetLangDescription(lang)));
        return FALSE;
    }
    return TRUE;
}

// The first line of the text, cut off it.
CString CutLine(CString& text)
{
    // Without a line break the whole text is the line and the rest becomes empty, which ends the
    // pairing loop. "x\n" gives one line, not a second empty one.
    const int end = text.Find('\n');
    CString line = end < 0 ? text : text.Left(end);
    text = end < 0 ? CString() : text.Mid(end + 1);
    return line;
}

// Only a line that is exactly "$" or "K" is refused; "Kette" passes.
bool IsUnitLine(const CString& line)
{
    return !line.IsEmpty() && line != "$" && line != "K";
}

BOOL EmptyFile(const char* path, CString& message)
{
    // Creates the file or cuts it to nothing. DoExportTradosFile only appends, so without this
    // step units of an earlier export would remain in front.
    FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        message.Format(IDS_TRADOS_OPEN_FAILED, path);
        return FALSE;
    }
    std::fclose(file);
    return TRUE;
}

} // namespace

BOOL CheckTradosLanguages(const CString& sourceLang, const CString& targetLang, CTradosSides& sides,
                          CString& message, const std::function<bool(UINT)>& installed)
{
    // Stops at the first side that fails, so message speaks of the source if both are unusable.
    // The source fields may already be filled when the target fails.
    return CheckLanguage(sourceLang, sides.sourceCodePage, sides.sourceName, message, installed)
           && CheckLanguage(targetLang, sides.targetCodePage, sides.targetName, message, installed);
}

BOOL CheckTradosFormat(const COTFDocument& doc, CString& message)
{
    if (TradosKindOf(doc.dataType) != TradosKind::None)
        return TRUE;
    message.LoadString(IDS_TRADOS_FORMAT_UNSUPPORTED);
    return FALSE;
}

// Appends the units of one document to path. The caller must have checked the languages and
// emptied the file. When the file cannot be opened, the result returns with opened still unset.
CTradosFileResult DoExportTradosFile(COTFDocument& doc, const CString& documentPath, const char* path,
                                     const CTradosSides& sides)
{
    CTradosFileResult result;
    CTradosRender render(doc);
    render.Tags().SetDocumentPath(documentPath);
    render.Tags().TidyupTrados();
    // Binary mode, because the line ends are written as \r\n by hand; text mode on Windows would
    // turn them into \r\r\n.
    CFileHolder file(std::fopen(path, "ab"));
    if (!file)
        return result;
    result.opened = true;
    CMifCodes& mif = render.Mif();
    mif.ResetDocument();
    if (TradosKindOf(doc.dataType) == TradosKind::MIF) {
        mif.DoFileProcessSource(doc);
        // The pass over the source comes first and the counters are set back after it, so that
        // rendering does not continue from where that pass left them.
        mif.ResetCounters();
    }
    CTradosRender::CSegList& source = doc.source;
    CTradosRender::CSegList& tran = doc.tran;
    POSITION sourcePos = source.GetHeadPosition();
    POSITION tranPos = tran.GetHeadPosition();
    long previous = -1;
    long counted = 0;
    doc.ops.PumpMessages();
    // read only finds the segment numbers; sourcePos and tranPos are moved by the writers. The
    // loop must stop when either is NULL, because WriteHTMLSegment takes NULL as a request for a
    // paragraph and would read the segment number as a paragraph number.
    for (POSITION read = source.GetHeadPosition(); read != NULL && sourcePos != NULL && tranPos != NULL;) {
        const long segment = source.GetNext(read).m_nSegNum;
        // Items numbered 0, 1, 1, 2 start segments 1 and 2. Numbers below 1 belong to no segment.
        const bool starts = segment >= 1 && segment != previous;
        previous = segment;
        if (!starts)
            continue;
        if (++counted % 10 == 0)
            doc.ops.PumpMessages();
        CT4WinStyles& styles = render.Styles();
        styles.Reset();
        // Both sides have to count their markers from the same values. If the source takes a
        // counter from 4 to 6, it is set back to 4 for the translation and then to 6 for the next
        // segment.
        const int before[3] = {mif.m_nXRefMarkers, mif.m_nIndexMarkers, mif.m_nHypertextMarkers};
        CString sourceText;
        render.WriteSegment(sourcePos, segment, source, sides.sourceCodePage, &sourceText);
        // Ends any group still open, so that each side is complete in itself and the translation
        // starts with fresh styles.
        styles.Close(&sourceText);
        const int after[3] = {mif.m_nXRefMarkers, mif.m_nIndexMarkers, mif.m_nHypertextMarkers};
        mif.m_nXRefMarkers = before[0];
        mif.m_nIndexMarkers = before[1];
        mif.m_nHypertextMarkers = before[2];
        styles.Reset();
        CString tranText;
        render.WriteSegment(tranPos, segment, tran, sides.targetCodePage, &tranText);
        styles.Close(&tranText);
        // A marker keeps the number the source side gave it.
        mif.m_nXRefMarkers = after[0];
        mif.m_nIndexMarkers = after[1];
        mif.m_nHypertextMarkers = after[2];
        // One segment can yield several lines, which are paired by place. Surplus lines on the
        // longer side are dropped. A refused line takes its partner with it, which keeps the
        // following pairs in step.
        while (!sourceText.IsEmpty() && !tranText.IsEmpty()) {
            const CString sourceLine = CutLine(sourceText);
            const CString tranLine = CutLine(tranText);
            if (!IsUnitLine(sourceLine) || !IsUnitLine(tranLine))
                continue;
            std::fprintf(file.get(), "<TrU>\r\n<Seg L=%s>%s\r\n<Seg L=%s>%s\r\n</TrU>\r\n",
                         static_cast<const char*>(sides.sourceName), static_cast<const char*>(sourceLine),
                         static_cast<const char*>(sides.targetName), static_cast<const char*>(tranLine));
            ++result.units;
        }
    }
    // Buffered output may fail only now, on a full disk for example, and that is reported through
    // opened as well. release() keeps the holder from closing the file twice.
    if (std::fclose(file.release()) != 0)
        result.opened = false;
    result.skeletonMissing = render.Tags().SkeletonMissing();
    render.Tags().TidyupTrados();
    return result;
}

BOOL ExportTradosDocument(COTFDocument& doc, const CString& documentPath, const char* path, CString& message)
{
    CTradosSides sides;
    // The order matters: EmptyFile destroys what the file held, so it runs only after format and
    // languages have passed.
    if (!CheckTradosFormat(doc, message) || !CheckTradosLanguages(doc.sourceLang, doc.targetLang, sides, message)
        || !EmptyFile(path, message))
        return FALSE;
    const CTradosFileResult result = DoExportTradosFile(doc, documentPath, path, sides);
    if (!result.opened) {
        message.Format(IDS_TRADOS_OPEN_FAILED, path);
        return FALSE;
    }
    message.LoadString(IDS_TRADOS_EXPORT_DONE);
    // A missing skeleton does not fail the export; the note is added to the success message.
    if (result.skeletonMissing) {
        CString note;
        note.Format(IDS_TRADOS_NO_SKELETON, static_cast<const char*>(documentPath));
        message += "\n\n" + note;
    }
    return TRUE;
}

// Writes all documents into one file with the same pair of languages. A document that cannot be
// loaded is skipped and named at the end, while a failure to write stops the list at once.
BOOL ExportTradosList(const CStringList& documents, const char* path, const CString& sourceLang,
                      const CString& targetLang, const CTradosLoader& load, CString& message)
{
    CTradosSides sides;
    if (!CheckTradosLanguages(sourceLang, targetLang, sides, message) || !EmptyFile(path, message))
        return FALSE;
    CString unreadable, notes;
    int failed = 0;
    for (POSITION pos = documents.GetHeadPosition(); pos != NULL;) {
        const CString document = documents.GetNext(pos);
        bool written = false;
        // The document is used only inside the callback, so everything needed later is carried out
        // through written and notes.
        const bool loaded = load(document, [&](COTFDocument& doc) {
            const CTradosFileResult result = DoExportTradosFile(doc, document, path, sides);
            written = result.opened;
            if (result.skeletonMissing) {
                CString note;
                note.Format(IDS_TRADOS_NO_SKELETON, static_cast<const char*>(document));
                notes += "\n\n" + note;
            }
        });
        if (!loaded) {
            ++failed;
            unreadable += "\n" + document;
        } else if (!written) {
            message.Format(IDS_TRADOS_OPEN_FAILED, path);
            return FALSE;
        }
    }
    // The units of the readable documents are in the file, yet the result is FALSE so that the
    // caller shows the list of those left out.
    if (failed != 0) {
        message.Format(IDS_TRADOS_LIST_PARTIAL, failed, static_cast<int>(documents.GetCount()));
        message += unreadable + notes;
        return FALSE;
    }
    message.LoadString(IDS_TRADOS_EXPORT_DONE);
    message += notes;
    return TRUE;
}
