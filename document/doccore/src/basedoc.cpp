// CK63BaseDoc: construction, the pane fonts from the settings, and the file
// the document is read from and written to.
#include "document/k63basedoc.h"

#include <cstring>
#include <memory>

#include "afx/exceptions.h"
#include "com/oaidl.h"
#include "textcore/cmnsettings.h"
#include "textcore/zfile.h"

IMPLEMENT_DYNCREATE(CK63BaseDoc, CDocument)

BEGIN_MESSAGE_MAP(CK63BaseDoc, CDocument)
END_MESSAGE_MAP()

namespace {

// 12 points on a screen of 96 pixels an inch.
constexpr LONG DEFAULT_FONT_HEIGHT = -16;

void LoadFontSetting(const CString& name, LOGFONT& font)
{
    BYTE* pData = NULL;
    UINT nSize = 0;
    if (!GetCmnSettingsBinary(name, &pData, &nSize)) {
        std::memset(&font, 0, sizeof(font));
        return;
    }
    std::unique_ptr<BYTE[]> data(pData);
    // A value of another size is not a font record: the font stays.
    if (nSize == sizeof(LOGFONT))
        std::memcpy(&font, data.get(), sizeof(font));
}

} // namespace

CK63BaseDoc::CK63BaseDoc()
{
    std::memset(&m_lfSource, 0, sizeof(m_lfSource));
    std::memset(&m_lfTran, 0, sizeof(m_lfTran));
    std::memset(&m_lfDefault, 0, sizeof(m_lfDefault));
    m_lfDefault.lfHeight = DEFAULT_FONT_HEIGHT;
    m_lfDefault.lfWeight = 400;
    m_lfDefault.lfCharSet = 1; // DEFAULT_CHARSET
    std::strncpy(m_lfDefault.lfFaceName, "Microsoft Sans Serif", LF_FACESIZE - 1);
    LoadSourceFont();
    LoadTranFont();
}

CK63BaseDoc::~CK63BaseDoc()
{
    if (m_pTermBase != NULL)
        m_pTermBase->Release();
}

void CK63BaseDoc::LoadSourceFont()
{
    LoadFontSetting("DefSourceFont_" + m_strSourceLang, m_lfSource);
}

void CK63BaseDoc::LoadTranFont()
{
    LoadFontSetting("DefTranFont_" + m_strTargetLang, m_lfTran);
}

BOOL CK63BaseDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

CFile* CK63BaseDoc::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    auto file = std::make_unique<CZFile>();
    if (!file->Open(lpszFileName, nOpenFlags, pError))
        return NULL;
    return file.release();
}
