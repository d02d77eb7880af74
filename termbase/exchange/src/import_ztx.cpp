// The ZTX import: one pass of the SAX parser over the file when its field
// definitions come before its concepts (as every export writes them), two
// when a definition comes after a concept: the first for the definitions,
// the second for everything. All in one transaction, so that a file that
// turns out broken leaves the termbase as it was.
#include <memory>
#include <cstdio>
#include <cstring>

#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "exchange_ids.h"
#include "import_writer.h"
#include "tbx_text.h"
#include "termbase/exchange/importobject.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "ztx_handler.h"

using namespace xercesc;

namespace {

// Entity expansions one file may cause: enough for any export, too few for
// a file built to exhaust memory.
constexpr XMLSize_t kEntityExpansionLimit = 100000;

// The parser library for one run.
class CXmlLibrary {
public:
    CXmlLibrary()
    {
        try {
            XMLPlatformUtils::Initialize();
            m_bReady = true;
        } catch (const XMLException&) {
            m_bReady = false;
        }
    }
    ~CXmlLibrary()
    {
        if (m_bReady)
            XMLPlatformUtils::Terminate();
    }
    bool IsReady() const { return m_bReady; }

private:
    bool m_bReady;
};

// A parser that never reads anything but the file itself.
std::unique_ptr<SAXParser> MakeParser(CTermBaseXmlHandler& handler, SecurityManager& security)
{
    auto parser = std::make_unique<SAXParser>();
    parser->setValidationScheme(SAXParser::Val_Never);
    parser->setDoNamespaces(false);
    parser->setLoadExternalDTD(false);
    parser->setDisableDefaultEntityResolution(true);
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    parser->setSecurityManager(&security);
    parser->setDocumentHandler(&handler);
    parser->setErrorHandler(&handler);
    return parser;
}

} // namespace

int ZtxCheckState(CWzdImportObject& engine)
{
    return engine.CheckState(false);
}

namespace {

// A pass that met a configuration after a concept.
constexpr int kLateConfiguration = 3;

// The lines of the file, the progress bar's range: the pass reports the
// line it has reached.
long FileLines(const CString& path)
{
    FILE* file = fopen(static_cast<LPCSTR>(path), "rb");
    if (file == nullptr)
        return 0;
    long lines = 1;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;)
        for (const char* p = buffer; (p = static_cast<const char*>(memchr(p, '\n', buffer + n - p))) != nullptr; ++p)
            ++lines;
    fclose(file);
    return lines;
}

} // namespace

// One pass: 1 read to the end, 0 failed (the handler holds why), 2 stopped
// by the user, -1 the error state, kLateConfiguration when the handler
// stopped at a configuration after a concept.
static int ParsePass(SAXParser& parser, CTermBaseXmlHandler& handler, const CString& path, bool bProgress,
                     IExchangeMonitor* pMonitor, CWzdImportObject& engine, int (*check)(CWzdImportObject&))
{
    XMLPScanToken token;
    if (!parser.parseFirst(static_cast<LPCSTR>(path), token))
        return 0;
    while (!handler.HasError() && !handler.LateConfiguration() && parser.parseNext(token)) {
        if (bProgress) {
            pMonitor->SetProgressPos(handler.LineNumber());
            const int state = check(engine);
            if (state == 1)
                return 2;
            if (state == -1)
                return -1;
        }
    }
    parser.parseReset(token);
    if (handler.HasError())
        return 0;
    if (handler.LateConfiguration())
        return kLateConfiguration;
    return handler.DocumentEnded() ? 1 : 0;
}

int CWzdImportObject::AnalyseZtx()
{
    CXmlLibrary library;
    if (!library.IsReady()) {
        AfxMessageBox(TermBaseString(IDS_TBX_XML_INIT_FAILED), MB_OK);
        return 0;
    }
    m_nState = IMPORT_STATE_RUNNING;
    CTermBaseXmlHandler handler(nullptr, this);
    handler.SetCountOnly(true);
    SecurityManager security;
    std::unique_ptr<SAXParser> parser = MakeParser(handler, security);
    try {
        const int result = ParsePass(*parser, handler, m_Settings.m_strPath, false, m_pMonitor, *this, nullptr);
        if (result != 1)
            return 0;
    } catch (...) {
        return 0;
    }
    m_pMonitor->SetProgressRange(handler.m_nElements);
    m_pMonitor->SetProgressPos(handler.m_nElements);
    m_pMonitor->SetStatusText(TermBaseString(IDS_TBX_FILE_ANALYSED));
    return 1;
}

int CWzdImportObject::ImportZtx()
{
    CXmlLibrary library;
    if (!library.IsReady()) {
        AfxMessageBox(TermBaseString(IDS_TBX_XML_INIT_FAILED), MB_OK);
        return 0;
    }
    m_nState = IMPORT_STATE_RUNNING;
    LogFormat(IDS_TBX_FILE_IMPORTING, m_Settings.m_strPath);
    int result = ImportZtxRun(false);
    if (result == kLateConfiguration)
        result = ImportZtxRun(true);
    if (result == 1 && m_nState != IMPORT_STATE_STOP)
        LogFormat(IDS_TBX_IMPORT_DONE, FormatNow());
    return result;
}

int CWzdImportObject::ImportZtxRun(bool bConfigurationFirst)
{
    CImportWriter writer(m_pDatabase, TermBaseGetUserID());
    CTermBaseXmlHandler handler(&writer, this);
    SecurityManager security;
    std::unique_ptr<SAXParser> parser = MakeParser(handler, security);
    const auto check = &ZtxCheckState;
    try {
        writer.Begin();
        int result = 1;
        if (bConfigurationFirst) {
            handler.SetConfigurationOnly(true);
            result = ParsePass(*parser, handler, m_Settings.m_strPath, false, m_pMonitor, *this, nullptr);
            handler.ResetPass();
            handler.SetConfigurationOnly(false);
        } else {
            handler.SetStopAtLateConfiguration(true);
        }
        if (result == 1) {
            m_pMonitor->SetProgressRange(FileLines(m_Settings.m_strPath));
            m_pMonitor->SetProgressPos(0);
            // A second run has said so already.
            if (!bConfigurationFirst)
                LogFormat(IDS_TBX_IMPORTING_ZTX, m_Settings.m_strPath);
            result = ParsePass(*parser, handler, m_Settings.m_strPath, true, m_pMonitor, *this, check);
        }
        if (result == kLateConfiguration) {
            writer.Rollback();
            return result;
        }
        if (result == 2 && !handler.FinishConcept())
            result = 0;
        if (result == 0) {
            writer.Rollback();
            Log(handler.HasError() ? handler.GetError() : TermBaseString(IDS_TBX_CANT_OPEN_FILE));
            AfxMessageBox(TermBaseString(IDS_TBX_ZTX_ERROR), MB_OK);
            return 0;
        }
        if (result == -1) {
            writer.Rollback();
            return -1;
        }
        writer.Commit();
    } catch (CDaoException* e) {
        writer.Rollback();
        ReportDaoError(e);
        return 0;
    } catch (...) {
        writer.Rollback();
        AfxMessageBox(TermBaseString(IDS_TBX_ZTX_ERROR), MB_OK);
        return 0;
    }
    return 1;
}
