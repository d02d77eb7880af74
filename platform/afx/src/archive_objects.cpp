// CArchive's object and class tags:
//   0x0000            the null object
//   0xFFFF            a new class: schema WORD, name length WORD, name
//   0x8000 | index    a class met before
//   index             an object met before
//   0x7FFF + DWORD    either form for an index of 0x7FFF and above (a class
//                     index then carries 0x80000000)
// Classes and objects share one numbering in the order they are first met.
#include "afx/archive.h"

#include "afx/exceptions.h"
#include "archive_maps.h"

namespace {

constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr UINT nMaxMapCount = 0x3FFFFFFE;

} // namespace

CArchive::ObjectMaps& CArchive::Maps()
{
    if (!m_pMaps) {
        m_pMaps = std::make_unique<ObjectMaps>();
        if (IsStoring())
            m_pMaps->stored[NULL] = wNullTag;
        else
            m_pMaps->loaded.push_back({NULL, false});
    }
    return *m_pMaps;
}

void CArchive::CheckCount()
{
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

void CArchive::AddLoaded(void* p, bool isClass)
{
    CheckCount();
    std::vector<ObjectMaps::Loaded>& loaded = Maps().loaded;
    if (loaded.size() <= m_nMapCount)
        loaded.resize(m_nMapCount + 1, ObjectMaps::Loaded{NULL, false});
    loaded[m_nMapCount++] = {p, isClass};
}

UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1); // handed out once
    return nResult;
}

void CArchive::SetStoreParams(UINT, UINT) {}

void CArchive::SetLoadParams(UINT) {}

void CArchive::MapObject(const CObject* pOb)
{
    ObjectMaps& maps = Maps();
    if (pOb == NULL)
        return;
    if (IsStoring()) {
        CheckCount();
        maps.stored[pOb] = m_nMapCount++;
    } else {
        AddLoaded(const_cast<CObject*>(pOb), false);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    EnsureStoring();
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException(); // not a serialisable class
    ObjectMaps& maps = Maps();
    auto it = maps.stored.find(pClassRef);
    if (it != maps.stored.end()) {
        DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag) {
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag;
            *this << (dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    CheckCount();
    maps.stored[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb)
{
    EnsureStoring();
    ObjectMaps& maps = Maps();
    auto it = maps.stored.find(pOb); // NULL is there as the null tag
    if (it != maps.stored.end()) {
        DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag) {
            *this << static_cast<WORD>(nObIndex);
        } else {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    maps.stored[pOb] = m_nMapCount++;
    // Mapped before it is written, so references to itself become tags.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    EnsureLoading();
    if (pClassRefRequested != NULL && (pClassRefRequested->m_wSchema & ~VERSIONABLE_SCHEMA) == 0xFFFF)
        AfxThrowNotSupportedException();
    ObjectMaps& maps = Maps();

    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object tag: the caller looks it up.
        if (pObTag != NULL)
            *pObTag = obTag;
        return NULL;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == NULL)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
            maps.schemas[pClassRef] = nSchema;
        }
        AddLoaded(pClassRef, true);
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= maps.loaded.size() || !maps.loaded[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(maps.loaded[nClassIndex].p);
        auto it = maps.schemas.find(pClassRef);
        nSchema = it != maps.schemas.end() ? it->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema != NULL)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != NULL)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema;
    DWORD obTag;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    ObjectMaps& maps = Maps();

    if (pClassRef == NULL) {
        // A reference to an object read before (or the null object).
        if (obTag >= maps.loaded.size() || maps.loaded[obTag].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = static_cast<CObject*>(maps.loaded[obTag].p);
        if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL)
        AfxThrowMemoryException();
    // Mapped before it is read, so references to itself resolve.
    UINT nIndex = m_nMapCount;
    AddLoaded(pOb, false);
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody else has the half-read object: free it rather than leak it.
        maps.loaded[nIndex].p = NULL;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}
