// CObject, run-time classes and the list of classes known by name.
#include "afx/object.h"

#include <cstring>
#include <mutex>

#include "afx/archive.h"

// The schema 0xFFFF is what IsSerializable takes as "not serialisable". The root has no base
// class, which ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, NULL, NULL, NULL};

namespace {

// The classes registered by IMPLEMENT_SERIAL, newest first. Modules load and
// unload on any thread, so the chain is guarded.
std::mutex& ClassListMutex()
{
    // Built on first use, so AFX_CLASSINIT objects constructed during static initialisation of
    // other sources find it ready in whatever order they run.
    static std::mutex mutex;
    return mutex;
}

CRuntimeClass* g_pFirstClass = NULL;

} // namespace

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

CObject::~CObject() = default;

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}

// Gives NULL for a class without a creation function, so callers must test the result.
CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

// Compares addresses, not names. A class counts as derived from itself, and a NULL base gives
// FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* pClass = this; pClass != NULL; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

// Finds only registered classes; if two share a name, the one registered last wins.
CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    std::lock_guard<std::mutex> lock(ClassListMutex());
    for (CRuntimeClass* pClass = g_pFirstClass; pClass != NULL; pClass = pClass->m_pNextClass) {
        if (strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    }
    return NULL;
}

// Writes schema, length and name without a terminator; Load must read them in the same order.
void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = static_cast<WORD>(strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema;
    WORD nLen;
    ar >> wSchema >> nLen;
    *pwSchemaNum = wSchema;
    // Class names are short; a longer one is a damaged archive.
    char szClassName[64];
    // The length is tested before reading, so at most 63 characters enter the buffer and the
    // terminator fits. The schema is already stored for the caller even when this returns NULL.
    if (nLen >= sizeof szClassName || ar.Read(szClassName, nLen) != nLen)
        return NULL;
    szClassName[nLen] = '\0';
    return FromName(szClassName);
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass)
{
    std::lock_guard<std::mutex> lock(ClassListMutex());
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

AFX_CLASSINIT::~AFX_CLASSINIT()
{
    std::lock_guard<std::mutex> lock(ClassListMutex());
    // Walks the links rather than the classes, so unlinking the first entry needs no special case.
    for (CRuntimeClass** ppClass = &g_pFirstClass; *ppClass != NULL; ppClass = &(*ppClass)->m_pNextClass) {
        if (*ppClass == m_pClass) {
            *ppClass = m_pClass->m_pNextClass;
            m_pClass->m_pNextClass = NULL;
            return;
        }
    }
}
