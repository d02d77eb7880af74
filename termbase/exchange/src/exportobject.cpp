/*
 * Exports chosen concepts of a termbase to a text file on a worker thread and keeps a running log
 * for a monitor. Languages, fields, path and format have to be set before Start, which launches
 * Run there. Run collects the concept IDs, preloads the rows into m_pSource and then writes
 * header, concepts and footer in that order. After each concept the worker looks at the state that
 * SetState changes, so pause and stop take effect between concepts. State and log have a mutex
 * each; the worker reads the settings without a lock.
 */
#include "termbase/exchange/exportobject.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "afx/exceptions.h"
#include "dao/dao.h"
#include "dao/rowreader.h"
#include "exchange_ids.h"
#include "export_source.h"
#include "tbx_text.h"
#include "termbase/exchange/importrow.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/tbfilters.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"
#include "win/codepage.h"

CWzdExportObject::CWzdExportObject(CDaoDatabase* pDatabase, IExchangeMonitor* pMonitor)
    : m_pDatabase(pDatabase), m_pMonitor(pMonitor), m_nFormat(EXPORT_ZTX), m_pFilter(nullptr), m_bFieldNames(FALSE),
      m_nState(0), m_bCancelled(false), m_nResult(EXPORT_DONE)
{
}

CWzdExportObject::~CWzdExportObject()
{
    if (m_Worker.joinable()) {
        // A pause the wizard sets later must not hold the worker again.
        m_bCancelled.store(true);
        // The flag has to be set before this call, because SetState sends the notification that
        // makes a waiting CheckState look at it.
        SetState(EXPORT_STATE_STOP);
        // The worker uses this object through the pointer captured in Start, so the members must
        // outlive it; destroying a std::thread that is still joinable would also end the program.
        m_Worker.join();
    }
}

void CWzdExportObject::AddLanguage(long lcid)
{
    // A repeated language is ignored, since it would otherwise be written twice for each concept.
    // The order of the first calls is the order of the languages in the file.
    for (const auto& pLanguage : m_Languages)
        if (pLanguage->m_nLCID == lcid)
            return;
    m_Languages.push_back(std::make_unique<CImportLanguage>(lcid));
}

void CWzdExportObject::SelectField(long lcid, long fieldID)
{
    // The ID 0 selects the term itself rather than a field, as the count(0) tests in ZtxConcept
    // and MultiTermConcept show. Selecting the same ID again has no effect.
    m_FieldSelections[lcid].insert(fieldID);
}

void CWzdExportObject::SetState(int state)
{
    {
        // The state is atomic, yet it is stored under the mutex: CheckState tests it under the
        // same mutex before it sleeps, so a change cannot slip in between the test and the wait
        // and leave the worker asleep.
        std::lock_guard<std::mutex> lock(m_StateMutex);
        m_nState.store(state);
    }
    m_StateChanged.notify_all();
}

CString CWzdExportObject::GetLog() const
{
    // The copy is made while the lock is held, because the worker may be appending to the log at
    // the same moment.
    std::lock_guard<std::mutex> lock(m_LogMutex);
    return m_strLog;
}

void CWzdExportObject::Log(const CString& text)
{
    CString copy;
    {
        // Only the append and the copy happen under the lock. The monitor is called after it is
        // released, so a monitor that calls GetLog from ShowLog does not deadlock.
        std::lock_guard<std::mutex> lock(m_LogMutex);
        m_strLog += text;
        copy = m_strLog;
    }
    if (m_pMonitor != nullptr)
        m_pMonitor->ShowLog(copy);
}

void CWzdExportObject::LogFormat(UINT nFormatID, const CString& argument)
{
    CString line;
    // The resource string must take exactly one string argument.
    line.Format(nFormatID, static_cast<LPCSTR>(argument));
    Log(line);
}

BOOL CWzdExportObject::Start()
{
    // A finished worker stays joinable until Join is called, so a second export needs a Join
    // first. Assigning to a joinable std::thread would end the program.
    if (m_Worker.joinable())
        return FALSE;
    // Set before the thread exists, so a pause or stop requested right after Start returns is not
    // overwritten here.
    SetState(EXPORT_STATE_RUNNING);
    m_Worker = std::thread([this] { m_nResult = ExportThreadProc(this); });
    return TRUE;
}

int CWzdExportObject::Join()
{
    if (m_Worker.joinable())
        m_Worker.join();
    // The worker writes the result just before it ends, and the join makes that write visible
    // here. Without a preceding Start this is the constructor's EXPORT_DONE.
    return m_nResult;
}

int ExportThreadProc(CWzdExportObject* pObject)
{
    if (pObject == nullptr)
        return -1;
    // Run reports a failure by its result, so the closing log line for a stop or an error is added
    // here. A successful run has already logged its own in LogCompletion.
    const int result = pObject->Run();
    if (result == EXPORT_STOPPED)
        pObject->Log(TermBaseString(IDS_TBX_EXPORT_USER_BREAK));
    else if (result == EXPORT_ERROR)
        pObject->Log(TermBaseString(IDS_TBX_EXPORT_INTERNAL_ERROR));
    return result;
}

namespace {

// Indexed by the format value itself, so the order has to follow the EXPORT_ constants. Run checks
// the range before it looks up an entry.
const UINT kFormatLines[] = {IDS_TBX_EXPORTING_ZTX, IDS_TBX_EXPORTING_DXLT, IDS_TBX_EXPORTING_TRADOS,
                             IDS_TBX_EXPORTING_TAB};

UINT CodePageOf(long lcid)
{
    // A result of 0 means that the language has no Windows code page of its own; the system's ANSI
    // code page then stands in.
    const UINT codePage = GetCodePageForLCID(lcid, CPMASK_WINDOWS);
    return codePage != 0 ? codePage : GetDefaultAnsiCodePage();
}

std::string ToCodePage(const CUString& text, UINT codePage)
{
    CString bytes;
    UnicodeToMbcs(codePage, text, bytes, -1);
    // The length is passed along so that the copy does not end at a zero byte inside the text.
    return std::string(static_cast<LPCSTR>(bytes), bytes.GetLength());
}

// Whether the code page lacks a character of text, so that converting the
// text puts the code page's default character in its place.
bool LacksLetters(UINT codePage, const CUString& text)
{
    const WCHAR* units = text;
    const int n = text.GetLength();
    // The Unicode code pages hold every character, and every code page of a
    // language holds ASCII: most texts need no trial conversion.
    if (codePage == CP_UTF8 || codePage == CP_UTF7 ||
        std::all_of(units, units + n, [](WCHAR unit) { return unit < 0x80; }))
        return false;
    // Windows rejects this output parameter for UTF-7 and UTF-8, and rejects a length of 0. Both
    // cases have returned above, the empty text because all_of holds for an empty range.
    BOOL usedDefault = FALSE;
    // With no output buffer the call merely computes the needed size, but it still reports whether
    // the default character would be used.
    WideCharToMultiByte(codePage, 0, units, n, nullptr, 0, nullptr, &usedDefault);
    return usedDefault != FALSE;
}

// Converts the texts of a language's terms to the language's code page and
// notes whether the current term lost letters on the way.
class TermConversion {
public:
    explicit TermConversion(long lcid) : m_codePage(CodePageOf(lcid)), m_textCodePage(TextCodePageForLCID(lcid)) {}

    // Has to be called before each entry. The flag otherwise stays set, and one lost letter would
    // make all later terms of the language count as well.
    void NextTerm() { m_bLost = false; }
    bool Lost() const { return m_bLost; }

    // A stored text written as it is.
    std::string Stored(const std::string& utf8)
    {
        const CUString text = FromUtf8(utf8);
        Check(m_codePage, text);
        return ToCodePage(text, m_codePage);
    }
    // A text written after its entities or formatting tags were decoded.
    // The decoding works in the language's text code page and has already
    // replaced what that lacks, so the text before it is the one checked.
    std::string Decoded(const CUString& before, const CUString& decoded)
    {
        Check(m_textCodePage, before);
        Check(m_codePage, before);
        return ToCodePage(decoded, m_codePage);
    }

private:
    // Once a loss is noted, the short circuit spares the remaining texts of the term their trial
    // conversion.
    void Check(UINT codePage, const CUString& text) { m_bLost = m_bLost || LacksLetters(codePage, text); }

    UINT m_codePage, m_textCodePage;
    bool m_bLost = false;
};

// A term as the user reads it: no markup, entities decoded, every letter kept.
CUString ReadableTerm(const std::string& stored)
{
    // Tags go first, so that a "<B>" written with entities is still in the text after decoding.
    CUString text = FromUtf8(stored);
    StripTags(text);
    return EscapeEntities(text, FALSE, 0);
}

std::string Printf(const char* format, long value)
{
    char buffer[32];
    // The format must take one long. Text beyond 31 characters is cut; "<Entry Number>2147483647"
    // with its line end needs 25.
    snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string DateLine(const char* name, const COleDateTime& when)
{
    // An unset or invalid date yields an empty string, so the caller can append the result without
    // a test and the line is simply left out.
    if (when.GetStatus() != COleDateTime::valid)
        return std::string();
    char buffer[96];
    // The parts taken apart once rather than once for each of the six.
    SYSTEMTIME parts;
    // Day comes before month: 5 March 2004, 14:07:09 gives "05.03.2004 - 14:07:09" after the name.
    // If the conversion fails, the parts are read one at a time in the same layout.
    if (when.GetAsSystemTime(parts))
        snprintf(buffer, sizeof buffer, "<%s>%02d.%02d.%d - %02d:%02d:%02d\n", name, parts.wDay, parts.wMonth,
                 parts.wYear, parts.wHour, parts.wMinute, parts.wSecond);
    else
        snprintf(buffer, sizeof buffer, "<%s>%02d.%02d.%d - %02d:%02d:%02d\n", name, when.GetDay(), when.GetMonth(),
                 when.GetYear(), when.GetHour(), when.GetMinute(), when.GetSecond());
    return buffer;
}

} // namespace

CUString LostLettersText(int terms, const CUString& firstTerm)
{
    CUString text;
    // The singular wording names just the term, the plural one takes the count too, so the
    // arguments must match the resource strings.
    if (terms == 1)
        text.Format(IDS_TBX_LOST_LETTERS_ONE, static_cast<const WCHAR*>(firstTerm));
    else
        text.Format(IDS_TBX_LOST_LETTERS_MANY, terms, static_cast<const WCHAR*>(firstTerm));
    return text;
}

int CWzdExportObject::Run()
{
    {
        // Another thread may be in GetLog while a new run clears the log.
        std::lock_guard<std::mutex> lock(m_LogMutex);
        m_strLog.Empty();
    }
    m_nLostLetterTerms = 0;
    m_strFirstLostLetterTerm.Empty();
    // Guards the lookup in kFormatLines: a value outside the known formats gets the "unknown" line
    // instead of an index past the array.
    const bool known = m_nFormat >= EXPORT_ZTX && m_nFormat <= EXPORT_TAB;
    Log(TermBaseString(known ? kFormatLines[m_nFormat] : IDS_TBX_EXPORTING_UNKNOWN));
    LogFormat(IDS_TBX_EXPORT_STARTED, FormatNow());
    // A pause or stop asked for before the worker got here must hold.
    int fresh = 0;
    // Only the initial 0 is replaced. After Start the state is RUNNING or whatever SetState has
    // put there since, and the exchange leaves that alone.
    m_nState.compare_exchange_strong(fresh, EXPORT_STATE_RUNNING);
    try {
        return RunSteps();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return EXPORT_ERROR;
    } catch (const std::bad_alloc&) {
        return EXPORT_ERROR;
    }
}

BOOL CWzdExportObject::BuildConceptList()
{
    m_ConceptIDs.clear();
    // A filter decides alone which concepts are written, in the order it returns them; the chosen
    // languages do not narrow the list. Without a filter, the concepts with a term in at least one
    // chosen language are taken, in ascending order.
    if (m_pFilter != nullptr) {
        LogFormat(IDS_TBX_FILTER_SELECTED, m_pFilter->m_strFilterName);
        CDWordArray ids;
        m_pFilter->GetConceptIDs(ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            m_ConceptIDs.push_back(static_cast<long>(ids[i]));
        Log(TermBaseString(IDS_TBX_ANALYSING_LANGUAGES));
        return TRUE;
    }
    Log(TermBaseString(IDS_TBX_NO_FILTER));
    Log(TermBaseString(IDS_TBX_ANALYSING_LANGUAGES));
    // Without languages the query below would read "LCID in ()", which is not valid SQL. The
    // concept list stays empty and that counts as success.
    if (m_Languages.empty())
        return TRUE;
    CString list;
    for (const auto& pLanguage : m_Languages) {
        CString item;
        item.Format("%ld,", pLanguage->m_nLCID);
        list += item;
    }
    CString sql;
    // Each LCID was added with a comma behind it, so the last character is cut: "1031,1033,"
    // becomes "1031,1033". DISTINCT is needed because a concept has a row for each of its terms.
    sql.Format("SELECT DISTINCT [ConceptID] from GDMain WHERE LCID in (%s) ORDER BY ConceptID",
               static_cast<LPCSTR>(list.Left(list.GetLength() - 1)));
    CDaoRowReader rows(m_pDatabase, sql);
    while (rows.Next())
        m_ConceptIDs.push_back(rows.GetLong(0));
    return TRUE;
}

int CWzdExportObject::CheckState()
{
    if (m_nState.load() == EXPORT_STATE_PAUSE) {
        LogFormat(IDS_TBX_PAUSED, FormatNow());
        std::unique_lock<std::mutex> lock(m_StateMutex);
        // EXPORT_STATE_RUNNING does not end a pause; it takes GO_ON, STOP or the destructor's
        // flag. The predicate is tested again after each wake-up, so a spurious one does no harm.
        m_StateChanged.wait(lock, [this] {
            const int state = m_nState.load();
            return state == EXPORT_STATE_STOP || state == EXPORT_STATE_GO_ON || m_bCancelled.load();
        });
        if (m_nState.load() == EXPORT_STATE_STOP || m_bCancelled.load())
            return 1;
        // Released before logging, because the log calls the monitor, and a monitor that calls
        // SetState would block on this mutex.
        lock.unlock();
        LogFormat(IDS_TBX_UNPAUSED, FormatNow());
        return 0;
    }
    return m_nState.load() == EXPORT_STATE_STOP || m_bCancelled.load() ? 1 : 0;
}

int CWzdExportObject::RunSteps()
{
    if (!BuildConceptList())
        return EXPORT_ERROR;
    // Built afresh for each run, so the export sees the current rows. The languages must be loaded
    // before the concept writers ask for their entries.
    m_pSource = std::make_unique<CExportSource>(m_pDatabase);
    m_pSource->LoadFields();
    m_pSource->LoadUsers();
    for (const auto& pLanguage : m_Languages)
        m_pSource->LoadLanguage(pLanguage->m_nLCID);

    CExchangeTextFile file;
    // An existing file is removed first and a new one opened in its place. If either step fails,
    // the export ends before anything is written.
    if ((access(m_strPath, F_OK) == 0 && unlink(m_strPath) != 0) || !file.Open(m_strPath)) {
        // Taken at once, since later library calls may change errno.
        const int error = errno;
        CFileException failure(CFileException::ErrnoToException(error), error, m_strPath);
        failure.ReportError();
        return EXPORT_ERROR;
    }
    if (m_pMonitor != nullptr) {
        // One more than the number of concepts, for the closing step of the loop below.
        m_pMonitor->SetProgressRange(static_cast<long>(m_ConceptIDs.size()) + 1);
        m_pMonitor->SetProgressPos(0);
    }
    Log(TermBaseString(IDS_TBX_EXPORTING_CONCEPTS));
    if (!WriteHeader(file, m_nFormat))
        return EXPORT_ERROR;
    // Runs one position past the last ID. With three concepts, positions 0 to 2 write one each and
    // position 3 is the closing step, where the tab format adds its final line end.
    for (size_t position = 0; position <= m_ConceptIDs.size(); ++position) {
        if (m_pMonitor != nullptr)
            m_pMonitor->SetProgressPos(static_cast<long>(position) + 1);
        if (!WriteConcept(file, m_nFormat, position))
            return EXPORT_ERROR;
        // Tested after the closing step too, so a stop that arrives there still ends the run
        // before the footer is written.
        if (CheckState() != 0)
            return EXPORT_STOPPED;
    }
    if (!WriteFooter(file, m_nFormat) || !file.Close())
        return EXPORT_ERROR;
    LogCompletion();
    return EXPORT_DONE;
}

void CWzdExportObject::LogCompletion()
{
    if (m_nLostLetterTerms == 0) {
        LogFormat(IDS_TBX_EXPORT_DONE, FormatNow());
        return;
    }
    CString lost;
    // The message is built in Unicode because the term may hold letters of any script, then
    // brought to the ANSI code page that the log uses.
    UnicodeToMbcs(GetDefaultAnsiCodePage(), LostLettersText(m_nLostLetterTerms, m_strFirstLostLetterTerm), lost);
    CString line;
    line.Format(IDS_TBX_EXPORT_DONE_LOST_LETTERS, static_cast<LPCSTR>(FormatNow()), static_cast<LPCSTR>(lost));
    Log(line);
}

void CWzdExportObject::NoteLostLetters(const std::string& storedTerm)
{
    // Counts each affected term but keeps the text of the first one, which the closing message
    // quotes as an example.
    if (m_nLostLetterTerms++ == 0)
        m_strFirstLostLetterTerm = ReadableTerm(storedTerm);
}

int CWzdExportObject::WriteHeader(CExchangeTextFile& file, int format)
{
    // Returning 1 means success with nothing to write. WriteFooter makes the same test for an
    // empty list, so the termbase element is either opened and closed or left out entirely.
    if (m_ConceptIDs.empty() || format != EXPORT_ZTX)
        return 1;
    std::string text = "<?xml version = \"1.0\"?>\n<termbase>\n<configuration>\n<fields>\n";
    for (const ExportField& field : m_pSource->Fields()) {
        text += "<field name =\"" + PlainToXmlAttribute(field.name) + "\" type = \"" + std::to_string(field.type) +
                "\" length = \"" + std::to_string(field.length) + "\" allowmultiple = \"" +
                std::to_string(field.allowMultiple) + "\">\n<attributelist>";
        for (const auto& [valueID, valueText] : field.values)
            text += "<value id=\"" + std::to_string(valueID) + "\">" + StoredValueToXml(valueText, false) + "</value>\n";
        text += "</attributelist>\n</field>\n";
    }
    text += "</fields>\n</configuration>\n";
    return file.Write(text) ? 1 : 0;
}

int CWzdExportObject::WriteFooter(CExchangeTextFile& file, int format)
{
    if (m_ConceptIDs.empty())
        return 1;
    if (format == EXPORT_ZTX)
        return file.Write("</termbase>\n") ? 1 : 0;
    // Each MultiTerm concept begins with "**", so this last one closes the final entry.
    if (format == EXPORT_MULTITERM)
        return file.Write("**\n") ? 1 : 0;
    return 1;
}

int CWzdExportObject::WriteConcept(CExchangeTextFile& file, int format, size_t position)
{
    const bool last = position >= m_ConceptIDs.size();
    // This test must come before the next one, which returns for the closing position without
    // writing. Even an empty concept list therefore gives the tab file one line end.
    if (format == EXPORT_TAB && last)
        return file.Write("\n") ? 1 : 0;
    if (last || format == EXPORT_DXLT || format < EXPORT_ZTX || format > EXPORT_TAB)
        return 1;
    const long conceptID = m_ConceptIDs[position];
    BOOL bOk = TRUE;
    std::string text;
    if (format == EXPORT_ZTX)
        text = ZtxConcept(conceptID, bOk);
    else if (format == EXPORT_MULTITERM)
        text = MultiTermConcept(conceptID, bOk);
    else
        text = TabConcept(conceptID, bOk);
    if (!bOk)
        return 0;
    return file.Write(text) ? 1 : 0;
}

const std::set<long>& CWzdExportObject::SelectedFields(long lcid) const
{
    // A language marked without any of its fields gives its entries bare.
    static const std::set<long> none;
    // Looked up with find, because operator[] would add an empty selection and cannot be used in a
    // const method. The static empty set gives the returned reference something lasting to refer
    // to.
    auto selection = m_FieldSelections.find(lcid);
    return selection != m_FieldSelections.end() ? selection->second : none;
}

std::string CWzdExportObject::ZtxConcept(long conceptID, BOOL& bOk)
{
    // Appended piece by piece: a concept is written for every row of the
    // termbase, and temporary strings would cost more than the text itself.
    std::string text;
    text.reserve(512);
    text += "<concept id =\"";
    text += std::to_string(conceptID);
    text += "\">\n";
    for (const auto& pLanguage : m_Languages) {
        const long lcid = pLanguage->m_nLCID;
        const std::set<long>& fields = SelectedFields(lcid);
        // An unselected term still gets its empty term element, so the entry keeps the same
        // structure.
        const bool terms = fields.count(0) != 0;
        text += "<lang id=\"";
        text += std::to_string(lcid);
        text += "\">\n";
        for (const ExportEntry& entry : m_pSource->Entries(lcid, conceptID)) {
            text += "<entry id=\"";
            text += std::to_string(entry.langIndex);
            text += "\">\n<term>";
            if (terms)
                text += TermToXml(entry.term);
            text += "</term>\n";
            // Pick values come before text values, each group in the order the source holds it.
            for (const auto* pValues : {&entry.pickValues, &entry.textValues}) {
                for (const ExportValue& value : *pValues) {
                    if (fields.count(value.fieldID) == 0)
                        continue;
                    const ExportField* pField = m_pSource->FindField(value.fieldID);
                    text += "<fieldvalue name = \"";
                    text += PlainToXmlAttribute(pField->name);
                    text += "\" type = \"";
                    text += std::to_string(pField->type);
                    text += "\" value = \"";
                    text += StoredValueToXml(value.text, true);
                    text += "\">\n</fieldvalue>\n";
                }
            }
            text += "</entry>\n";
        }
        text += "</lang>\n";
    }
    text += "</concept>\n";
    return text;
}

std::string CWzdExportObject::MultiTermConcept(long conceptID, BOOL& bOk)
{
    std::string text;
    // The header lines are written with the first entry found in any language, and take their
    // dates and users from it. A concept without entries in the chosen languages gives an empty
    // string, without even the "**".
    bool first = true;
    for (const auto& pLanguage : m_Languages) {
        const long lcid = pLanguage->m_nLCID;
        // One conversion object per language: the lines of a single file may be in different code
        // pages, each in that of its language.
        TermConversion convert(lcid);
        const std::set<long>& fields = SelectedFields(lcid);
        const std::string shortName = static_cast<LPCSTR>(GetShortLanguageName(lcid));
        for (const ExportEntry& entry : m_pSource->Entries(lcid, conceptID)) {
            convert.NextTerm();
            if (first) {
                first = false;
                text += "**\n";
                text += DateLine("Creation Date", entry.created);
                const std::string creator = m_pSource->UserName(entry.userCreated);
                if (!creator.empty())
                    text += "<Created By>" + creator + "\n";
                text += DateLine("Change Date", entry.modified);
                const std::string changer = m_pSource->UserName(entry.userModified);
                if (!changer.empty())
                    text += "<Changed By>" + changer + "\n";
                text += Printf("<Entry Number>%ld\n", conceptID);
            }
            if (fields.count(0) != 0) {
                // Tags go before the entities are decoded, so that a literal
                // "<B>" that the user typed stays in the text.
                const CUString stored = FromUtf8(entry.term);
                const CUString term = EscapeEntities(StripFormatTags(stored, lcid), FALSE, lcid);
                text += "<" + shortName + ">" + convert.Decoded(stored, term) + "\n";
            }
            for (const ExportValue& value : entry.pickValues) {
                if (fields.count(value.fieldID) == 0)
                    continue;
                const ExportField* pField = m_pSource->FindField(value.fieldID);
                text += "<" + convert.Stored(pField->name) + ">" + convert.Stored(value.text) + "\n";
            }
            for (const ExportValue& value : entry.textValues) {
                if (fields.count(value.fieldID) == 0)
                    continue;
                const ExportField* pField = m_pSource->FindField(value.fieldID);
                // Tags are removed before the loss check, so letters inside a tag do not count as
                // lost.
                CUString plain = FromUtf8(value.text);
                StripTags(plain);
                text += "<" + convert.Stored(pField->name) + ">" +
                        convert.Decoded(plain, EscapeEntities(plain, FALSE, lcid)) + "\n";
            }
            // Field names and values count as well as the term, but an entry is noted once however
            // many letters it lost.
            if (convert.Lost())
                NoteLostLetters(entry.term);
        }
    }
    return text;
}

std::string CWzdExportObject::TabConcept(long conceptID, BOOL& bOk)
{
    std::string text;
    for (const auto& pLanguage : m_Languages) {
        const long lcid = pLanguage->m_nLCID;
        TermConversion convert(lcid);
        const std::string shortName = static_cast<LPCSTR>(GetShortLanguageName(lcid));
        for (const ExportEntry& entry : m_pSource->Entries(lcid, conceptID)) {
            convert.NextTerm();
            const CUString stored = FromUtf8(entry.term);
            const std::string term = convert.Decoded(stored, EscapeEntities(stored, FALSE, lcid));
            // A tab follows each item, the last one included. With m_bFieldNames the term reads
            // "name: term", where the name is the language's short name, and each value is
            // labelled with its field's name in the same way.
            text += m_bFieldNames ? shortName + ": " + term + "\t" : term + "\t";
            for (const auto* pValues : {&entry.pickValues, &entry.textValues}) {
                for (const ExportValue& value : *pValues) {
                    if (m_bFieldNames)
                        text += convert.Stored(m_pSource->FindField(value.fieldID)->name) + ": ";
                    text += convert.Stored(value.text) + "\t";
                }
            }
            if (convert.Lost())
                NoteLostLetters(entry.term);
        }
    }
    // All languages and entries of a concept share one line, and a concept without entries still
    // yields an empty one.
    return text + "\n";
}
