#include "termbase/exchange/exportobject.h"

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
        SetState(EXPORT_STATE_STOP);
        m_Worker.join();
    }
}

void CWzdExportObject::AddLanguage(long lcid)
{
    for (const auto& pLanguage : m_Languages)
        if (pLanguage->m_nLCID == lcid)
            return;
    m_Languages.push_back(std::make_unique<CImportLanguage>(lcid));
}

void CWzdExportObject::SelectField(long lcid, long fieldID)
{
    m_FieldSelections[lcid].insert(fieldID);
}

void CWzdExportObject::SetState(int state)
{
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        m_nState.store(state);
    }
    m_StateChanged.notify_all();
}

CString CWzdExportObject::GetLog() const
{
    std::lock_guard<std::mutex> lock(m_LogMutex);
    return m_strLog;
}

void CWzdExportObject::Log(const CString& text)
{
    CString copy;
    {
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
    line.Format(nFormatID, static_cast<LPCSTR>(argument));
    Log(line);
}

BOOL CWzdExportObject::Start()
{
    if (m_Worker.joinable())
        return FALSE;
    SetState(EXPORT_STATE_RUNNING);
    m_Worker = std::thread([this] { m_nResult = ExportThreadProc(this); });
    return TRUE;
}

int CWzdExportObject::Join()
{
    if (m_Worker.joinable())
        m_Worker.join();
    return m_nResult;
}

int ExportThreadProc(CWzdExportObject* pObject)
{
    if (pObject == nullptr)
        return -1;
    const int result = pObject->Run();
    if (result == EXPORT_STOPPED)
        pObject->Log(TermBaseString(IDS_TBX_EXPORT_USER_BREAK));
    else if (result == EXPORT_ERROR)
        pObject->Log(TermBaseString(IDS_TBX_EXPORT_INTERNAL_ERROR));
    return result;
}

namespace {

const UINT kFormatLines[] = {IDS_TBX_EXPORTING_ZTX, IDS_TBX_EXPORTING_DXLT, IDS_TBX_EXPORTING_TRADOS,
                             IDS_TBX_EXPORTING_TAB};

UINT CodePageOf(long lcid)
{
    const UINT codePage = GetCodePageForLCID(lcid, CPMASK_WINDOWS);
    return codePage != 0 ? codePage : GetDefaultAnsiCodePage();
}

std::string ToCodePage(const CUString& text, UINT codePage)
{
    CString bytes;
    UnicodeToMbcs(codePage, text, bytes, -1);
    return std::string(static_cast<LPCSTR>(bytes), bytes.GetLength());
}

std::string Utf8ToCodePage(const std::string& utf8, UINT codePage)
{
    return ToCodePage(FromUtf8(utf8), codePage);
}

std::string Printf(const char* format, long value)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string DateLine(const char* name, const COleDateTime& when)
{
    if (when.GetStatus() != COleDateTime::valid)
        return std::string();
    char buffer[96];
    // The parts taken apart once rather than once for each of the six.
    SYSTEMTIME parts;
    if (when.GetAsSystemTime(parts))
        snprintf(buffer, sizeof buffer, "<%s>%02d.%02d.%d - %02d:%02d:%02d\n", name, parts.wDay, parts.wMonth,
                 parts.wYear, parts.wHour, parts.wMinute, parts.wSecond);
    else
        snprintf(buffer, sizeof buffer, "<%s>%02d.%02d.%d - %02d:%02d:%02d\n", name, when.GetDay(), when.GetMonth(),
                 when.GetYear(), when.GetHour(), when.GetMinute(), when.GetSecond());
    return buffer;
}

} // namespace

int CWzdExportObject::Run()
{
    {
        std::lock_guard<std::mutex> lock(m_LogMutex);
        m_strLog.Empty();
    }
    const bool known = m_nFormat >= EXPORT_ZTX && m_nFormat <= EXPORT_TAB;
    Log(TermBaseString(known ? kFormatLines[m_nFormat] : IDS_TBX_EXPORTING_UNKNOWN));
    LogFormat(IDS_TBX_EXPORT_STARTED, FormatNow());
    // A pause or stop asked for before the worker got here must hold.
    int fresh = 0;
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
    if (m_Languages.empty())
        return TRUE;
    CString list;
    for (const auto& pLanguage : m_Languages) {
        CString item;
        item.Format("%ld,", pLanguage->m_nLCID);
        list += item;
    }
    CString sql;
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
        m_StateChanged.wait(lock, [this] {
            const int state = m_nState.load();
            return state == EXPORT_STATE_STOP || state == EXPORT_STATE_GO_ON || m_bCancelled.load();
        });
        if (m_nState.load() == EXPORT_STATE_STOP || m_bCancelled.load())
            return 1;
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
    m_pSource = std::make_unique<CExportSource>(m_pDatabase);
    m_pSource->LoadFields();
    m_pSource->LoadUsers();
    for (const auto& pLanguage : m_Languages)
        m_pSource->LoadLanguage(pLanguage->m_nLCID);

    CExchangeTextFile file;
    if ((access(m_strPath, F_OK) == 0 && unlink(m_strPath) != 0) || !file.Open(m_strPath)) {
        const int error = errno;
        CFileException failure(CFileException::ErrnoToException(error), error, m_strPath);
        failure.ReportError();
        return EXPORT_ERROR;
    }
    if (m_pMonitor != nullptr) {
        m_pMonitor->SetProgressRange(static_cast<long>(m_ConceptIDs.size()) + 1);
        m_pMonitor->SetProgressPos(0);
    }
    Log(TermBaseString(IDS_TBX_EXPORTING_CONCEPTS));
    if (!WriteHeader(file, m_nFormat))
        return EXPORT_ERROR;
    for (size_t position = 0; position <= m_ConceptIDs.size(); ++position) {
        if (m_pMonitor != nullptr)
            m_pMonitor->SetProgressPos(static_cast<long>(position) + 1);
        if (!WriteConcept(file, m_nFormat, position))
            return EXPORT_ERROR;
        if (CheckState() != 0)
            return EXPORT_STOPPED;
    }
    if (!WriteFooter(file, m_nFormat) || !file.Close())
        return EXPORT_ERROR;
    LogFormat(IDS_TBX_EXPORT_DONE, FormatNow());
    return EXPORT_DONE;
}

int CWzdExportObject::WriteHeader(CExchangeTextFile& file, int format)
{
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
    if (format == EXPORT_MULTITERM)
        return file.Write("**\n") ? 1 : 0;
    return 1;
}

int CWzdExportObject::WriteConcept(CExchangeTextFile& file, int format, size_t position)
{
    const bool last = position >= m_ConceptIDs.size();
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
    bool first = true;
    for (const auto& pLanguage : m_Languages) {
        const long lcid = pLanguage->m_nLCID;
        const UINT codePage = CodePageOf(lcid);
        const std::set<long>& fields = SelectedFields(lcid);
        const std::string shortName = static_cast<LPCSTR>(GetShortLanguageName(lcid));
        for (const ExportEntry& entry : m_pSource->Entries(lcid, conceptID)) {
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
                CUString term = StripFormatTags(FromUtf8(entry.term), lcid);
                term = EscapeEntities(term, FALSE, lcid);
                text += "<" + shortName + ">" + ToCodePage(term, codePage) + "\n";
            }
            for (const ExportValue& value : entry.pickValues) {
                if (fields.count(value.fieldID) == 0)
                    continue;
                const ExportField* pField = m_pSource->FindField(value.fieldID);
                text += "<" + Utf8ToCodePage(pField->name, codePage) + ">" + Utf8ToCodePage(value.text, codePage) + "\n";
            }
            for (const ExportValue& value : entry.textValues) {
                if (fields.count(value.fieldID) == 0)
                    continue;
                const ExportField* pField = m_pSource->FindField(value.fieldID);
                CUString plain = FromUtf8(value.text);
                StripTags(plain);
                plain = EscapeEntities(plain, FALSE, lcid);
                text += "<" + Utf8ToCodePage(pField->name, codePage) + ">" + ToCodePage(plain, codePage) + "\n";
            }
        }
    }
    return text;
}

std::string CWzdExportObject::TabConcept(long conceptID, BOOL& bOk)
{
    std::string text;
    for (const auto& pLanguage : m_Languages) {
        const long lcid = pLanguage->m_nLCID;
        const UINT codePage = CodePageOf(lcid);
        const std::string shortName = static_cast<LPCSTR>(GetShortLanguageName(lcid));
        for (const ExportEntry& entry : m_pSource->Entries(lcid, conceptID)) {
            const std::string term = ToCodePage(EscapeEntities(FromUtf8(entry.term), FALSE, lcid), codePage);
            text += m_bFieldNames ? shortName + ": " + term + "\t" : term + "\t";
            for (const auto* pValues : {&entry.pickValues, &entry.textValues}) {
                for (const ExportValue& value : *pValues) {
                    if (m_bFieldNames)
                        text += Utf8ToCodePage(m_pSource->FindField(value.fieldID)->name, codePage) + ": ";
                    text += Utf8ToCodePage(value.text, codePage) + "\t";
                }
            }
        }
    }
    return text + "\n";
}
