#include "dockind.h"

#include "document/k63cmndoc.h"

#include <cstring>
#include <strings.h>

DWORD DocumentFlagsForPath(const char* pszPath, const char* pszTemplateExt, DWORD previousFlags)
{
    const char* pszDot = std::strrchr(pszPath, '.');
    const char* pszSlash = std::strrchr(pszPath, '/');
    const char* pszExt = pszDot != nullptr && (pszSlash == nullptr || pszDot > pszSlash) ? pszDot : "";
    if (pszTemplateExt != nullptr && *pszTemplateExt != '\0' && strcasecmp(pszExt, pszTemplateExt) == 0)
        return DOCTYPE_TRANSLATION;
    if (strcasecmp(pszExt, ".iad") == 0)
        return DOCTYPE_ALIGNMENT;
    if (strcasecmp(pszExt, ".ttd") == 0)
        return previousFlags | DOCTYPE_WORKFLOW | DOCF_WF_OPEN_CONTAINER | DOCF_WF_CHOOSE_SUBDOC |
               DOCF_WF_FETCH_STREAM;
    // Whatever else it is called, the file is read as a translation
    // document: the kind of the file opened before says nothing about it.
    return DOCTYPE_TRANSLATION;
}
