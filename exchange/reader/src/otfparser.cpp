// The reader object: reads the file, runs the grammar over it, and keeps the
// header values that the document's loader takes over.
#include "exchange/otfparser.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "K63Ext/exchange.h"
#include "exchange/ssexception.h"
#include "otfgrammar.h"
#include "textcore/cpcatalogue.h"
#include "textcore/ustring.h"

COTFParser::COTFParser(const char* pszPath, CList<CSegment, CSegment&>* pTarget, const char* pszSegArg)
    : m_strSegArg(pszSegArg), m_strPath(pszPath), m_pList(pTarget)
{
}

COTFParser::~COTFParser() = default;

// Run reports errors by throwing, so BuildSegments is reached only after the whole file was read
// without one. Items added before an error stay in the target list.
void COTFParser::parse()
{
    // Binary mode keeps carriage returns and byte offsets as they are in the file.
    std::ifstream in(static_cast<const char*>(m_strPath), std::ios::binary);
    if (!in)
        ThrowSSException(IDS_SSLEX_OPEN_FILE, static_cast<const char*>(m_strPath), static_cast<long>(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    COTFGrammar grammar(*this, std::move(bytes));
    grammar.Run();
    if (m_bBuildAtEnd)
        BuildSegments();
}

// Both code page values are cleared first, so an empty name leaves 0 in the global and in the
// member instead of a previous file's value.
void COTFParser::SetCharset(const CString& charset)
{
    g_mbcp = 0;
    m_nCodePage = 0;
    if (charset.IsEmpty())
        return;
    const UINT codePage = GetCodePage(charset);
    g_mbcp = codePage;
    m_nCodePage = codePage;
}
