// The ZTX import: two passes of the SAX parser over the file, the first for
// the field definitions, the second for everything; all in one transaction,
// so that a file that turns out broken leaves the termbase as it was.
#include <memory>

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

// One pass: 1 read to the end, 0 failed (the handler holds why), 2 stopped
// by the user, -1 the error state.
static int ParsePass(SAXParser& parser, CTermBaseXmlHandler& handler, const CString& path, bool bProgress,
                     IExchangeMonitor* pMonitor, CWzdImportObject& engine, int (*check)(CWzdImportObject&))
{
    XMLPScanToken token;
    if (!parser.parseFirst(static_cast<LPCSTR>(path), token))
        return 0;
    while (!handler.HasError() && parser.parseNext(token)) {
        if (bProgress) {
            pMonitor->SetProgressPos(handler.m_nElements);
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
    CImportWriter writer(m_pDatabase, TermBaseGetUserID());
    CTermBaseXmlHandler handler(&writer, this);
    SecurityManager security;
    std::unique_ptr<SAXParser> parser = MakeParser(handler, security);
    const auto check = &ZtxCheckState;
    try {
        writer.Begin();
        handler.SetConfigurationOnly(true);
        int result = ParsePass(*parser, handler, m_Settings.m_strPath, false, m_pMonitor, *this, nullptr);
        if (result == 1) {
            m_pMonitor->SetProgressRange(handler.m_nElements);
            m_pMonitor->SetProgressPos(0);
            handler.ResetPass();
            handler.SetConfigurationOnly(false);
            LogFormat(IDS_TBX_IMPORTING_ZTX, m_Settings.m_strPath);
            result = ParsePass(*parser, handler, m_Settings.m_strPath, true, m_pMonitor, *this, check);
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
    if (m_nState != IMPORT_STATE_STOP)
        LogFormat(IDS_TBX_IMPORT_DONE, FormatNow());
    return 1;
}
