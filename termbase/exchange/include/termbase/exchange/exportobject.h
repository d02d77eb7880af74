// The export engine: writes the concepts of the open termbase, all of them
// or a filter's, in the chosen languages and fields, to the termbase's own
// XML, to MultiTerm text or to tab-delimited text. It runs on a worker
// thread and obeys a state word through which the wizard pauses or stops it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CExchangeTextFile;
class CExportSource;
class CFilterObj;
class CImportLanguage;
class IExchangeMonitor;

// Export formats.
enum { EXPORT_ZTX = 0, EXPORT_DXLT = 1, EXPORT_MULTITERM = 2, EXPORT_TAB = 3 };
// The state word: what the worker is told after each concept.
enum { EXPORT_STATE_STOP = 1, EXPORT_STATE_RUNNING = 2, EXPORT_STATE_GO_ON = 3, EXPORT_STATE_PAUSE = 4 };
// Results of a run.
enum { EXPORT_DONE = 0, EXPORT_STOPPED = 1, EXPORT_ERROR = -1 };

class CWzdExportObject {
public:
    // The monitor (may be NULL) is called from the worker thread.
    CWzdExportObject(CDaoDatabase* pDatabase, IExchangeMonitor* pMonitor);
    // Stops a running worker and waits for it.
    ~CWzdExportObject();
    CWzdExportObject(const CWzdExportObject&) = delete;
    CWzdExportObject& operator=(const CWzdExportObject&) = delete;

    // The wizard's choices, made before the run.
    void SetFormat(int format) { m_nFormat = format; }
    void SetPath(const CString& path) { m_strPath = path; }
    void SetFilter(CFilterObj* pFilter) { m_pFilter = pFilter; }
    void SetFieldNames(BOOL bFieldNames) { m_bFieldNames = bFieldNames; }
    // A marked language, in the order of the language tree.
    void AddLanguage(long lcid);
    // A marked field of a marked language (0: the term).
    void SelectField(long lcid, long fieldID);

    // One run on the caller's thread: EXPORT_DONE, _STOPPED or _ERROR.
    int Run();
    // The same on a worker thread; Join waits for it and gives the result.
    BOOL Start();
    int Join();

    void SetState(int state);
    int GetState() const { return m_nState.load(); }
    CString GetLog() const;

    // Once a run has ended: how many exported terms lost letters because
    // their language's code page lacks them (the file holds the code page's
    // default character in their place), and the first of them, without
    // its markup.
    int GetLostLetterTerms() const { return m_nLostLetterTerms; }
    const CUString& GetFirstLostLetterTerm() const { return m_strFirstLostLetterTerm; }

    // Each 1 on success, 0 on failure; the concept step is called for every
    // position and once more with the position equal to the list's length.
    int WriteHeader(CExchangeTextFile& file, int format);
    int WriteConcept(CExchangeTextFile& file, int format, size_t position);
    int WriteFooter(CExchangeTextFile& file, int format);

    std::vector<long> m_ConceptIDs;
    std::map<long, std::set<long>> m_FieldSelections;
    std::vector<std::unique_ptr<CImportLanguage>> m_Languages;

private:
    friend int ExportThreadProc(CWzdExportObject* pObject);

    int RunSteps();
    BOOL BuildConceptList();
    // After a concept: 1 stop, 0 go on (a pause waits here).
    int CheckState();
    void Log(const CString& text);
    void LogFormat(UINT nFormatID, const CString& argument);

    // The fields marked for a language, none when it has no marks.
    const std::set<long>& SelectedFields(long lcid) const;
    std::string ZtxConcept(long conceptID, BOOL& bOk);
    std::string MultiTermConcept(long conceptID, BOOL& bOk);
    std::string TabConcept(long conceptID, BOOL& bOk);
    void NoteLostLetters(const std::string& storedTerm);
    void LogCompletion();

    CDaoDatabase* m_pDatabase;
    IExchangeMonitor* m_pMonitor;
    int m_nFormat;
    CString m_strPath;
    CFilterObj* m_pFilter;
    BOOL m_bFieldNames;
    std::unique_ptr<CExportSource> m_pSource;

    std::atomic<int> m_nState;
    std::atomic<bool> m_bCancelled;
    std::mutex m_StateMutex;
    std::condition_variable m_StateChanged;
    mutable std::mutex m_LogMutex;
    CString m_strLog;
    std::thread m_Worker;
    int m_nResult;
    int m_nLostLetterTerms = 0;
    CUString m_strFirstLostLetterTerm;
};

// What the end of a run says about the terms that lost letters:
// how many, and the first of them.
CUString LostLettersText(int terms, const CUString& firstTerm);

// The worker's procedure: runs the export and ends the log with the abort
// text of an early end. -1 without an object, else the run's result.
int ExportThreadProc(CWzdExportObject* pObject);
