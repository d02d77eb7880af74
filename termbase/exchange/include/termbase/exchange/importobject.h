// The import engine: reads the termbase's own XML, delimited or fixed-width
// text, or MultiTerm text into the open termbase. Analysis collects what the
// wizard's later pages show; the import writes concepts, terms, fields and
// values in one transaction. It runs on the caller's thread and lets the
// monitor handle waiting messages between lines, so that the wizard can
// pause or stop it through the state word.
#pragma once

#include <memory>
#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CImportWriter;
class CUnicodeTextFile;
class IExchangeMonitor;

enum { IMPORT_FORMAT_ZTX = 0, IMPORT_FORMAT_TEXT = 1, IMPORT_FORMAT_MULTITERM = 2, IMPORT_FORMAT_DXLT = 4 };
enum { IMPORT_LAYOUT_DELIMITED = 0, IMPORT_LAYOUT_FIXED = 1 };
enum { IMPORT_DUPLICATE_PROMPT = 0, IMPORT_DUPLICATE_OVERWRITE = 1, IMPORT_DUPLICATE_PRESERVE = 2 };
enum { IMPORT_STATE_ERROR = -1, IMPORT_STATE_STOP = 1, IMPORT_STATE_RUNNING = 2, IMPORT_STATE_GO_ON = 3,
       IMPORT_STATE_PAUSE = 4 };
// Column kinds of a text import.
enum { IMPORT_COLUMN_TERM = 0, IMPORT_COLUMN_TEXT = 1, IMPORT_COLUMN_PICKLIST = 2 };
// Field kinds of the MultiTerm field list.
enum { MULTITERM_FIELD_PICKLIST = 0, MULTITERM_FIELD_TEXT = 1 };

// One column of a delimited or fixed-width import, as the preview grid and
// the field-options page leave it.
struct CTabDelimColumn {
    int m_nSkip = 0;
    long m_nID = -1;
    int m_nFieldType = IMPORT_COLUMN_TERM;
    CUString m_strLabel;
    CString m_strLanguageCode;
    UINT m_nCodePage = 0;
    int m_nStart = 0;
    int m_nWidth = 0;
    // What the wizard's preview grid keeps of the column: the selection,
    // the edges in pixels, the encoding's name and the preview's cells.
    int m_bSelected = 0;
    int m_nLeft = 0;
    int m_nRight = 0;
    CString m_strEncodingName;
    std::vector<CUString> m_Cells;
};

// A name of a MultiTerm file that the user made a field.
struct CMultiTermField {
    CString m_strName; // ANSI, as in the file
    bool m_bHasRecord = true;
    long m_nFieldID = -1;
    int m_nType = MULTITERM_FIELD_TEXT;
};

struct CMultiTermLanguage {
    CString m_strName; // ANSI, as in the file
    long m_nLCID;
};

// What the wizard's pages chose.
struct CImportSettings {
    CString m_strPath;
    int m_nFormat = IMPORT_FORMAT_TEXT;
    int m_nLayout = IMPORT_LAYOUT_DELIMITED;
    BOOL m_bFirstRowNames = FALSE;
    BOOL m_bQualifierUsed = FALSE;
    WCHAR m_chDelimiter = u'\t';
    WCHAR m_chQualifier = u'"';
    BOOL m_bDelimiterPageShown = TRUE;
    int m_nDuplicateMode = IMPORT_DUPLICATE_PRESERVE;
    std::vector<CTabDelimColumn> m_Columns;
    std::vector<CMultiTermLanguage> m_Languages;
    std::vector<CMultiTermField> m_Fields;
    // FALSE while the MultiTerm language page has not been made.
    BOOL m_bLanguagePageCreated = TRUE;
};

class CImportFieldCell {
public:
    CUString m_strLabel;
    CUString m_strText;
    long m_nFieldID = -1;
    int m_nFieldType = -1;
    long m_nLCID = -1;
    int m_nSkip = 0;
};

class CImportTermCell {
public:
    CUString m_strText;
    int m_nSkip = 0;
    long m_nLCID = -1;
    std::vector<std::unique_ptr<CImportFieldCell>> m_Fields;
};

class CWzdImportObject {
public:
    CWzdImportObject(CDaoDatabase* pDatabase, IExchangeMonitor* pMonitor, CImportSettings& settings);
    ~CWzdImportObject();
    CWzdImportObject(const CWzdImportObject&) = delete;
    CWzdImportObject& operator=(const CWzdImportObject&) = delete;

    void SetMode(int mode) { m_nMode = mode; }
    void SetState(int state) { m_nState = state; }
    int GetState() const { return m_nState; }
    const CString& GetLog() const { return m_strLog; }
    // The wizard's own closing texts go to the end of the log.
    void AppendLog(const CString& text) { Log(text); }
    // 0, or -1 when the format's operation failed.
    int Run();

    int AnalyseDelimited();
    int ImportDelimited();
    // The preview pass: the widths of the delimited columns. 0 done, 1
    // stopped, -1 error.
    int BuildPreview(std::vector<int>& widths);
    void SplitLine(int bUnicode, int layout, std::vector<std::unique_ptr<CImportTermCell>>& cells,
                   const CString& ansiLine, const CUString& wideLine, WCHAR delimiter, WCHAR qualifier);

    int AnalyseZtx();
    int ImportZtx();

    int AnalyseMultiTerm();
    int ImportMultiTerm();
    int ParseMultiTermLine(const CString& line, CUString& name, CUString& value);

    std::vector<CUString> m_FieldNames; // of the MultiTerm analysis
    std::vector<CUString> m_PreviewLines;
    int m_nLongestLine;
    long m_nMultiTermLCID;
    int m_bUnicode;
    int m_bByteSwapped;

private:
    friend class CTermBaseXmlHandler;
    friend int ZtxCheckState(CWzdImportObject& engine);

    // One run of the own XML import in one transaction; bConfigurationFirst:
    // every field definition of the file is read in a pass of its own first.
    int ImportZtxRun(bool bConfigurationFirst);

    void Log(const CString& text);
    void LogFormat(UINT nFormatID, const CString& argument);
    void LogRowFailure(long line, const CString& reason);
    // After a line: pump, then 1 stop, -1 error, 0 go on; a pause waits here.
    int CheckState(bool bLogPause);
    // 0 after telling the user the file cannot be opened.
    int OpenFile(CUnicodeTextFile& file);
    BOOL ReadLine(CUnicodeTextFile& file, CString& ansi, CUString& wide);
    void KeepPreviewLine(CUnicodeTextFile& file, const CString& ansi, const CUString& wide, CUString& lineText);
    void CreateTextFields(CImportWriter& writer);
    void WriteTermCells(CImportWriter& writer, std::vector<std::unique_ptr<CImportTermCell>>& cells);
    void WriteFieldCells(CImportWriter& writer, CImportTermCell& cell, long conceptID, long langIndex);
    BOOL WriteDuplicate(CImportWriter& writer, long conceptID, long lcid, long langIndex, const CUString& term,
                        const CUString& index);

    CDaoDatabase* m_pDatabase;
    IExchangeMonitor* m_pMonitor;
    CImportSettings& m_Settings;
    int m_nMode;
    int m_nState;
    CString m_strLog;
};
