// The code pages the multi-language component converts, as catalogue records.
#include "cpcatalogue_parts.h"

#include "win/mlang.h"

void EnumMLangCodePages(CCodePageInfoList& records)
{
    std::unique_ptr<CMultiLanguage> multiLanguage = CreateMultiLanguage();
    if (!multiLanguage)
        return;
    for (const MIMECPINFO& info : multiLanguage->EnumCodePages(MIMECONTF_VALID)) {
        CCodePageInfo record;
        record.m_uiCodePage = info.uiCodePage;
        record.m_bGDICharset = info.bGDICharset;
        // Wide names become 8-bit text in the ANSI code page.
        record.m_strDescription = info.wszDescription;
        record.m_strWebCharset = info.wszWebCharset;
        record.m_strHeaderCharset = info.wszHeaderCharset;
        record.m_strBodyCharset = info.wszBodyCharset;
        records.AddTail(record);
    }
}
