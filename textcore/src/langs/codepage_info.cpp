// A record of the multi-language component's list and of the cache file.
#include "textcore/cpcatalogue.h"

// Gives a code-page record its copying and its archive form. The copy constructor and the
// assignment carry the same six fields, so a new field has to be added to both. Serialize handles
// those fields in one fixed order that its storing and loading branches must share.
IMPLEMENT_SERIAL(CCodePageInfo, CObject, 1)

CCodePageInfo::CCodePageInfo() : m_uiCodePage(0), m_bGDICharset(0) {}

CCodePageInfo::CCodePageInfo(const CCodePageInfo& other)
    : CObject(),
      m_uiCodePage(other.m_uiCodePage),
      m_bGDICharset(other.m_bGDICharset),
      m_strDescription(other.m_strDescription),
      m_strWebCharset(other.m_strWebCharset),
      m_strHeaderCharset(other.m_strHeaderCharset),
      m_strBodyCharset(other.m_strBodyCharset)
{
}

CCodePageInfo& CCodePageInfo::operator=(const CCodePageInfo& other)
{
    m_uiCodePage = other.m_uiCodePage;
    m_bGDICharset = other.m_bGDICharset;
    m_strDescription = other.m_strDescription;
    m_strWebCharset = other.m_strWebCharset;
    m_strHeaderCharset = other.m_strHeaderCharset;
    m_strBodyCharset = other.m_strBodyCharset;
    return *this;
}

void CCodePageInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (DWORD)m_uiCodePage << m_bGDICharset;
        ar << m_strDescription << m_strWebCharset << m_strHeaderCharset << m_strBodyCharset;
    } else {
        // The number is stored as a DWORD, so it is read into a local of that type and then
        // assigned to the member.
        DWORD codePage = 0;
        ar >> codePage >> m_bGDICharset;
        m_uiCodePage = codePage;
        ar >> m_strDescription >> m_strWebCharset >> m_strHeaderCharset >> m_strBodyCharset;
    }
}
