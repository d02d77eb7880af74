/*
 * Turns a delimited text file into termbase rows and directs the analysis and import of the other
 * formats. Run picks the routine by mode and format. For text, ImportDelimited reads a line,
 * SplitLine cuts it into term cells with their field values, and WriteTermCells hands them to a
 * CImportWriter inside one transaction. CreateTextFields must run before the first SplitLine,
 * because it puts the field IDs into the columns from which the cells copy them. Between lines
 * CheckState pumps messages and lets a pause, stop or error state take effect. The preview passes
 * share the reading code but write nothing to the termbase.
 */
#include "termbase/exchange/importobject.h"

#include <chrono>
#include <map>
#include <thread>

#include "dao/dao.h"
#include "exchange_ids.h"
#include "import_writer.h"
#include "tbx_text.h"
#include "termbase/exchange/delimitedfield.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/exchange/unicodetextfile.h"
#include "afx/msgbox.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

// Counts kept lines, not lines read: blank ones are passed over and do not use up the limit.
constexpr size_t kPreviewLines = 25;

// Stands in when the caller gives no monitor, so that the import code can report progress without
// testing for null.
class CNullMonitor : public IExchangeMonitor {
public:
    void ShowLog(const CString&) override {}
    void SetProgressRange(long) override {}
    void SetProgressPos(long) override {}
};

CNullMonitor g_NullMonitor;

} // namespace

// After this m_pMonitor is non-null even when a null pointer was passed in.
CWzdImportObject::CWzdImportObject(CDaoDatabase* pDatabase, IExchangeMonitor* pMonitor, CImportSettings& settings)
    : m_nLongestLine(0), m_nMultiTermLCID(0), m_bUnicode(0), m_bByteSwapped(1), m_pDatabase(pDatabase),
      m_pMonitor(pMonitor != nullptr ? pMonitor : &g_NullMonitor), m_Settings(settings), m_nMode(0), m_nState(0)
{
}

CWzdImportObject::~CWzdImportObject() = default;

void CWzdImportObject::Log(const CString& text)
{
    // The monitor gets the whole log each time, not just the addition. No line break is added
    // here, so the texts must bring their own.
    m_strLog += text;
    m_pMonitor->ShowLog(m_strLog);
}

void CWzdImportObject::LogFormat(UINT nFormatID, const CString& argument)
{
    CString line;
    // The format resource must take exactly one string. The cast matters because the argument goes
    // through a variadic call.
    line.Format(nFormatID, static_cast<LPCSTR>(argument));
    Log(line);
}

void CWzdImportObject::LogRowFailure(long line, const CString& reason)
{
    CString text;
    // The resource must take a long and then a string, in this order.
    text.Format(IDS_TBX_ROW_FAILED, line, static_cast<LPCSTR>(reason));
    Log(text);
}

// Returns 0 or -1. Mode 1 analyses the file and any other mode imports it. An unknown format
// passes as a success in analysis, where result starts at 1, but fails an import, where it starts
// at 0.
int CWzdImportObject::Run()
{
    if (m_nMode == 1) {
        m_pMonitor->SetStatusText(TermBaseString(IDS_TBX_ANALYSING_FILE));
        int result = 1;
        switch (m_Settings.m_nFormat) {
        case IMPORT_FORMAT_ZTX: result = AnalyseZtx(); break;
        case IMPORT_FORMAT_TEXT: result = AnalyseDelimited(); break;
        case IMPORT_FORMAT_MULTITERM: result = AnalyseMultiTerm(); break;
        default: break;
        }
        return result == 0 ? -1 : 0;
    }
    int result = 0;
    switch (m_Settings.m_nFormat) {
    case IMPORT_FORMAT_ZTX: result = ImportZtx(); break;
    case IMPORT_FORMAT_TEXT: result = ImportDelimited(); break;
    case IMPORT_FORMAT_MULTITERM: result = ImportMultiTerm(); break;
    default: break;
    }
    if (result == 0) {
        Log(TermBaseString(IDS_TBX_IMPORT_INTERNAL_ERROR));
        return -1;
    }
    // What was read before the stop is kept; the log says it was stopped.
    if (m_nState == IMPORT_STATE_STOP)
        Log(TermBaseString(IDS_TBX_IMPORT_USER_BREAK));
    return 0;
}

// Returns 1 for stop, -1 for the error state and 0 to carry on. The state is not changed here: it
// has to change from elsewhere, for instance while messages are being pumped.
int CWzdImportObject::CheckState(bool bLogPause)
{
    m_pMonitor->PumpMessages();
    if (m_nState == IMPORT_STATE_PAUSE) {
        if (bLogPause)
            LogFormat(IDS_TBX_PAUSED, FormatNow());
        // RUNNING does not end a pause; the loop is left on another state, such as GO_ON, STOP or
        // ERROR.
        while (m_nState == IMPORT_STATE_PAUSE || m_nState == IMPORT_STATE_RUNNING) {
            m_pMonitor->PumpMessages();
            // The short sleep keeps a paused import from using a full processor core while
            // messages are still served.
            if (m_nState == IMPORT_STATE_PAUSE)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_nState == IMPORT_STATE_GO_ON && bLogPause)
            LogFormat(IDS_TBX_UNPAUSED, FormatNow());
    }
    if (m_nState == IMPORT_STATE_STOP)
        return 1;
    if (m_nState == IMPORT_STATE_ERROR)
        return -1;
    return 0;
}

int CWzdImportObject::OpenFile(CUnicodeTextFile& file)
{
    // Clears a stop or error left by an earlier run, which would otherwise end this one at its
    // first CheckState.
    m_nState = IMPORT_STATE_RUNNING;
    if (!file.Open(m_Settings.m_strPath, "r")) {
        AfxMessageBox(TermBaseString(IDS_TBX_CANT_OPEN_FILE), MB_OK);
        return 0;
    }
    // The range is the file's length, so the reading loops report file.Tell() as their position,
    // not a line count.
    m_pMonitor->SetProgressRange(file.GetLength());
    m_pMonitor->SetProgressPos(0);
    return 1;
}

// Fills the string that suits the file and empties the other, so no text of an earlier line stays
// behind in the unused one.
BOOL CWzdImportObject::ReadLine(CUnicodeTextFile& file, CString& ansi, CUString& wide)
{
    if (file.IsUnicode()) {
        ansi.Empty();
        return file.ReadLine(wide);
    }
    wide.Empty();
    return file.ReadLine(ansi);
}

void CWzdImportObject::KeepPreviewLine(CUnicodeTextFile& file, const CString& ansi, const CUString& wide,
                                       CUString& lineText)
{
    // Counts UTF-16 units or bytes, depending on the file, and covers lines beyond the preview
    // limit and trailing spaces too.
    const int length = file.IsUnicode() ? wide.GetLength() : ansi.GetLength();
    if (length > m_nLongestLine)
        m_nLongestLine = length;
    lineText = wide;
    // Once the preview is full, ANSI lines are no longer converted and lineText stays empty for
    // them. BuildPreview then skips them, while UTF-16 lines still come back with their text.
    if (m_PreviewLines.size() >= kPreviewLines)
        return;
    if (!file.IsUnicode()) {
        MbcsToUnicode(GetDefaultAnsiCodePage(), ansi, lineText);
        lineText.TrimRight();
    }
    if (!lineText.IsEmpty())
        m_PreviewLines.push_back(lineText);
}

// Reads the file to its end, although the preview fills early, because the longest line may come
// anywhere. A stop returns 1, which Run does not count as a failure.
int CWzdImportObject::AnalyseDelimited()
{
    m_PreviewLines.clear();
    m_nLongestLine = 0;
    CUnicodeTextFile file;
    if (!OpenFile(file))
        return 0;
    m_pMonitor->SetStatusText(TermBaseString(IDS_TBX_ANALYSING_FILE));
    CString ansi;
    CUString wide, text;
    while (ReadLine(file, ansi, wide)) {
        KeepPreviewLine(file, ansi, wide, text);
        m_pMonitor->SetProgressPos(file.Tell());
        const int state = CheckState(false);
        if (state != 0)
            return state;
    }
    m_pMonitor->SetStatusText(TermBaseString(IDS_TBX_FILE_ANALYSED));
    return 1;
}

namespace {

// One field of a delimited line from position p (Ch is char for ANSI
// lines, WCHAR for UTF-16 ones); p moves past the field's delimiter.
template <typename Ch>
std::basic_string<Ch> CutField(const std::basic_string<Ch>& line, size_t& p, Ch delimiter, Ch qualifier,
                               bool qualifierUsed, size_t* pEnd = nullptr)
{
    using String = std::basic_string<Ch>;
    // A line with fewer fields than columns gives empty texts for the rest. pEnd is left untouched
    // in this case.
    if (p >= line.size()) {
        p = line.size();
        return String();
    }
    const size_t d = delimited::FieldEnd(line, p, delimiter, qualifier, qualifierUsed);
    if (pEnd != nullptr)
        *pEnd = d == String::npos ? line.size() : d;
    String field = d == String::npos ? line.substr(p) : line.substr(p, d - p);
    // With "a;b" and ';' the first call finds d = 1 and moves p to 2; the second finds no
    // delimiter and sets p to 3, the line's size, so a third call returns an empty field.
    p = d == String::npos ? line.size() : d + 1;
    return field;
}

// Comparing with plain ASCII literals lets one template serve both char and char16_t texts.
template <typename Ch>
void TrimTrailingSpace(std::basic_string<Ch>& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n' ||
                             text.back() == '\v' || text.back() == '\f'))
        text.pop_back();
}

// Code page 0 stands for the default ANSI code page, so a column without a page of its own still
// converts.
std::u16string ToWide(const std::string& bytes, UINT codePage)
{
    CUString wide;
    MbcsToUnicode(codePage != 0 ? codePage : GetDefaultAnsiCodePage(), CString(bytes.data(), static_cast<int>(bytes.size())),
                  wide);
    return std::u16string(static_cast<const WCHAR*>(wide), wide.GetLength());
}

} // namespace

void CWzdImportObject::SplitLine(int bUnicode, int layout, std::vector<std::unique_ptr<CImportTermCell>>& cells,
                                 const CString& ansiLine, const CUString& wideLine, WCHAR delimiter, WCHAR qualifier)
{
    cells.clear();
    const std::string ansi(static_cast<LPCSTR>(ansiLine), ansiLine.GetLength());
    const std::u16string wide(static_cast<const WCHAR*>(wideLine), wideLine.GetLength());
    // An empty line gives no cells at all, rather than cells with empty texts.
    if (bUnicode ? wide.empty() : ansi.empty())
        return;
    const bool qualifierUsed = m_Settings.m_bQualifierUsed != FALSE;
    const std::vector<CTabDelimColumn>& columns = m_Settings.m_Columns;

    // The fields of the line, one per column, as UTF-16 texts.
    std::vector<std::u16string> fields;
    // Shared by the delimited columns: each CutField call goes on where the one before stopped.
    // Columns the user skips must therefore be cut as well, or later ones would get the wrong
    // text.
    size_t p = 0;
    for (const CTabDelimColumn& column : columns) {
        std::u16string field;
        if (layout == IMPORT_LAYOUT_FIXED) {
            // Negative values are raised to 0 before the cast, which would otherwise turn -1 into
            // a huge position.
            const size_t start = static_cast<size_t>(std::max(column.m_nStart, 0));
            const size_t width = static_cast<size_t>(std::max(column.m_nWidth, 0));
            if (bUnicode) {
                // substr throws when the start lies beyond the end, hence the test, but it
                // shortens a width that is too long: start 8 and width 5 on a line of 10 give 2
                // characters.
                field = start < wide.size() ? wide.substr(start, width) : std::u16string();
                TrimTrailingSpace(field);
            } else {
                // For ANSI lines start and width count bytes. The cut comes before the conversion
                // because each column may have its own code page.
                std::string bytes = start < ansi.size() ? ansi.substr(start, width) : std::string();
                TrimTrailingSpace(bytes);
                field = ToWide(bytes, column.m_nCodePage);
            }
        } else {
            if (bUnicode) {
                field = CutField(wide, p, delimiter, qualifier, qualifierUsed);
            } else {
                field = ToWide(CutField(ansi, p, static_cast<char>(delimiter), static_cast<char>(qualifier), qualifierUsed),
                               column.m_nCodePage);
            }
            // Trimming comes before the qualifiers are removed, so that spaces inside them
            // survive: in "a " with its quotes, the last character is the quote.
            TrimTrailingSpace(field);
            if (qualifierUsed)
                delimited::RemoveQualifiers(field, qualifier);
        }
        // One entry per column, skipped or not, keeps fields, lcids and columns on the same index.
        fields.push_back(std::move(field));
    }
    std::vector<long> lcids;
    for (const CTabDelimColumn& column : columns)
        lcids.push_back(GetLCID(column.m_strLanguageCode, FALSE));
    // Makes one cell per term column, in column order. A skipped term column still gets a cell,
    // marked by m_nSkip, which WriteTermCells passes over.
    for (size_t k = 0; k < columns.size(); ++k) {
        if (columns[k].m_nFieldType != IMPORT_COLUMN_TERM)
            continue;
        auto cell = std::make_unique<CImportTermCell>();
        cell->m_nSkip = columns[k].m_nSkip;
        cell->m_nLCID = lcids[k];
        cell->m_strText = CUString(fields[k].data(), static_cast<int>(fields[k].size()));
        // Values belong to a term by language alone. With two English term columns and one English
        // text column, both terms receive that text.
        for (size_t j = 0; j < columns.size(); ++j) {
            const CTabDelimColumn& column = columns[j];
            if (column.m_nFieldType == IMPORT_COLUMN_TERM || column.m_nSkip != 0 || lcids[j] != cell->m_nLCID)
                continue;
            auto field = std::make_unique<CImportFieldCell>();
            field->m_strLabel = column.m_strLabel;
            field->m_nFieldID = column.m_nID;
            field->m_nFieldType = column.m_nFieldType;
            field->m_nLCID = cell->m_nLCID;
            field->m_strText = CUString(fields[j].data(), static_cast<int>(fields[j].size()));
            cell->m_Fields.push_back(std::move(field));
        }
        cells.push_back(std::move(cell));
    }
}

int CWzdImportObject::BuildPreview(std::vector<int>& widths)
{
    widths.clear();
    m_PreviewLines.clear();
    CUnicodeTextFile file;
    if (!OpenFile(file))
        return 0;
    CString ansi;
    CUString wide, text;
    while (ReadLine(file, ansi, wide)) {
        KeepPreviewLine(file, ansi, wide, text);
        if (text.IsEmpty())
            continue;
        // Without the delimiter page no widths are measured and the list stays empty.
        if (m_Settings.m_bDelimiterPageShown) {
            const std::u16string line(static_cast<const WCHAR*>(text), text.GetLength());
            size_t p = 0;
            for (size_t k = 0;; ++k) {
                const size_t start = p;
                size_t end = 0;
                CutField(line, p, m_Settings.m_chDelimiter, m_Settings.m_chQualifier,
                         m_Settings.m_bQualifierUsed != FALSE, &end);
                // One more than the field's length, qualifiers included: "ab;c" gives 3 and 2. The
                // list grows as needed and keeps the largest width found for each column.
                const int w = static_cast<int>(end - start) + 1;
                if (k >= widths.size())
                    widths.push_back(w);
                else if (w > widths[k])
                    widths[k] = w;
                if (p >= line.size())
                    break;
            }
        }
        const int state = CheckState(false);
        if (state != 0)
            return state;
    }
    return 0;
}

// Sets each used column's m_nID, making the field when the termbase has none of that name and
// type. Needs a writer that has begun, since FindField looks in the indexes read by Begin.
void CWzdImportObject::CreateTextFields(CImportWriter& writer)
{
    for (CTabDelimColumn& column : m_Settings.m_Columns) {
        if (column.m_nSkip != 0 || column.m_nFieldType == IMPORT_COLUMN_TERM)
            continue;
        const long type = column.m_nFieldType == IMPORT_COLUMN_PICKLIST ? 1 : 0;
        long id = writer.FindField(column.m_strLabel, type);
        // A column whose field could not be made is left out rather than
        // written under the number of another field.
        if (id < 0 && !column.m_strLabel.IsEmpty()) {
            try {
                id = writer.AddField(column.m_strLabel, type, 250, type == 1 ? 1 : 0);
            } catch (CDaoException* e) {
                ReportDaoError(e);
                id = -1;
            }
        }
        column.m_nID = id;
        // SplitLine then makes no field cell for this column, so the terms are imported without
        // it.
        if (id < 0)
            column.m_nSkip = 1;
    }
}

BOOL CWzdImportObject::WriteDuplicate(CImportWriter& writer, long conceptID, long lcid, long langIndex,
                                      const CUString& term, const CUString& index)
{
    int mode = m_Settings.m_nDuplicateMode;
    // Any answer other than overwrite keeps the stored term.
    if (mode == IMPORT_DUPLICATE_PROMPT)
        mode = m_pMonitor->AskDuplicate(writer.StoredTerm(conceptID, lcid, langIndex), term) == TBX_DUPLICATE_OVERWRITE
                   ? IMPORT_DUPLICATE_OVERWRITE
                   : IMPORT_DUPLICATE_PRESERVE;
    if (mode == IMPORT_DUPLICATE_OVERWRITE)
        writer.OverwriteTerm(conceptID, lcid, langIndex, term, index);
    return TRUE;
}

void CWzdImportObject::WriteFieldCells(CImportWriter& writer, CImportTermCell& cell, long conceptID, long langIndex)
{
    for (const auto& pField : cell.m_Fields) {
        // IDs below 1 mark a column without a field.
        if (pField->m_strText.IsEmpty() || pField->m_nSkip != 0 || pField->m_nFieldID < 1)
            continue;
        if (pField->m_nFieldType == IMPORT_COLUMN_TEXT) {
            CUString index = StripQuoteChars(pField->m_strText, pField->m_nLCID);
            MakeIndexString(index, pField->m_nLCID);
            // A text with nothing left to index is not stored.
            if (!index.IsEmpty())
                writer.AddTextValue(conceptID, pField->m_nLCID, langIndex, pField->m_nFieldID, pField->m_strText, index);
        } else if (pField->m_nFieldType == IMPORT_COLUMN_PICKLIST) {
            const CUString value = StripQuoteChars(pField->m_strText, pField->m_nLCID);
            if (value.IsEmpty())
                continue;
            long valueID = writer.FindPickValue(pField->m_nFieldID, value);
            if (valueID < 0)
                valueID = writer.AddPickValue(pField->m_nFieldID, pField->m_strText);
            writer.AddAttributeValue(conceptID, pField->m_nLCID, langIndex, pField->m_nFieldID, valueID);
        }
    }
}

void CWzdImportObject::WriteTermCells(CImportWriter& writer, std::vector<std::unique_ptr<CImportTermCell>>& cells)
{
    // Each language counts its own terms on the line.
    std::map<long, long> places;
    // New terms of one line share a concept, because the counter moves on in ImportDelimited after
    // the whole line.
    for (const auto& pCell : cells) {
        // A column the user left out writes nothing, its values neither.
        if (pCell->m_nSkip != 0 || pCell->m_nLCID < 1)
            continue;
        CUString index = StripQuoteChars(pCell->m_strText, pCell->m_nLCID);
        MakeIndexString(index, pCell->m_nLCID);
        if (index.IsEmpty())
            continue;
        // Counted after the tests above, so an empty column takes no place: with English columns
        // "" and "car", "car" gets place 1. The place is also part of the duplicate look-up.
        const long langIndex = ++places[pCell->m_nLCID];
        const CUString term = EscapeStoredText(pCell->m_strText);
        long conceptID = 0;
        if (writer.FindTerm(index, pCell->m_nLCID, langIndex, conceptID)) {
            WriteDuplicate(writer, conceptID, pCell->m_nLCID, langIndex, term, index);
        } else {
            conceptID = writer.GetNextConceptID();
            writer.AddTerm(conceptID, pCell->m_nLCID, langIndex, term, index);
        }
        // Runs for duplicates too, with the ID of the concept found, even when the stored term
        // itself is preserved. A text value the term already has is left as it is.
        WriteFieldCells(writer, *pCell, conceptID, langIndex);
    }
}

int CWzdImportObject::ImportDelimited()
{
    m_strLog.Empty();
    Log(TermBaseString(IDS_TBX_READING_FILE));
    CUnicodeTextFile file;
    if (!OpenFile(file))
        return 0;
    m_bUnicode = file.IsUnicode();
    m_bByteSwapped = file.IsByteSwapped();
    CImportWriter writer(m_pDatabase, TermBaseGetUserID());
    try {
        // Must precede CreateTextFields, so that new fields belong to the same transaction as the
        // terms.
        writer.Begin();
        LogFormat(IDS_TBX_FILE_IMPORTING, m_Settings.m_strPath);
        LogFormat(IDS_TBX_FILE_UNICODE, TermBaseString(m_bUnicode ? IDS_TBX_UNICODE : IDS_TBX_NOT_UNICODE));
        Log(TermBaseString(IDS_TBX_CREATING_FIELDS));
        CreateTextFields(writer);
        Log(TermBaseString(IDS_TBX_PROCESSING));
        CString ansi;
        CUString wide;
        std::vector<std::unique_ptr<CImportTermCell>> cells;
        bool first = true;
        long lineNumber = 0;
        int result = 1;
        while (ReadLine(file, ansi, wide)) {
            ++lineNumber;
            if (first && m_Settings.m_bFirstRowNames) {
                first = false;
                continue;
            }
            first = false;
            SplitLine(m_bUnicode, m_Settings.m_nLayout, cells, ansi, wide, m_Settings.m_chDelimiter,
                      m_Settings.m_chQualifier);
            // A database error in one line is logged and the import goes on with the next; errors
            // outside this block end the run.
            try {
                WriteTermCells(writer, cells);
            } catch (CDaoException* e) {
                LogRowFailure(lineNumber, e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_strDescription : CString());
                e->Delete();
            }
            cells.clear();
            if (!writer.IncrementNextConceptID())
                return 0;
            m_pMonitor->SetProgressPos(file.Tell());
            const int state = CheckState(true);
            if (state == -1) {
                writer.Rollback();
                return -1;
            }
            if (state == 1) {
                result = 1;
                // A stop leaves the loop and reaches Commit, so the lines read so far are kept,
                // whereas the error state above rolls back.
                break;
            }
        }
        writer.Commit();
        file.Close();
        if (m_nState != IMPORT_STATE_STOP)
            LogFormat(IDS_TBX_IMPORT_DONE, FormatNow());
        return result;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return 0;
    }
}
