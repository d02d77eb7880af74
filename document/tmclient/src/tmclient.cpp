// The members of the memory server that the document calls, by their
// dispatch identifiers (the server's published numbers).
#include "document/tmclient.h"

namespace {

enum : DISPID {
    DISPID_OPEN = 1,
    DISPID_CREATE = 2,
    DISPID_CLOSE = 3,
    DISPID_UPDATE = 4,
    DISPID_SETUSED = 5,
    DISPID_DELETE = 6,
    DISPID_ISOPEN = 8,
    DISPID_ISEMPTY = 9,
    DISPID_DORECORDSEXIST = 10,
    DISPID_ISREADONLY = 11,
    DISPID_ISLANGUAGEINDEXED = 12,
    DISPID_GETFIRSTLANGUAGE = 13,
    DISPID_GETNEXTLANGUAGE = 14,
    DISPID_CREATEINDEX = 15,
    DISPID_DELETEINDEX = 16,
    DISPID_GETFIRSTINDEXMATCH = 21,
    DISPID_GETNEXTINDEXMATCH = 22,
    DISPID_GETINDEXMATCHTRANSLATION = 23,
    DISPID_GETTRANSLATIONSTRINGBYID = 24,
    DISPID_GETPASSWORD = 29,
    DISPID_SETPASSWORD = 30,
    DISPID_GETDEFAULTLANGUAGES = 31,
    DISPID_SETDEFAULTLANGUAGES = 32,
    DISPID_SETOPTIONS = 44,
    DISPID_GETOPTIONS = 45,
    DISPID_GETLASTERROR = 46,
    DISPID_RELEASEUPDATECONTROL = 47,
    DISPID_CHANGELANGUAGE = 48,
    DISPID_COMPACTDATABASE = 49,
};

// The memory and its ODBC twin share these calls.
long CallLong(COleDispatchDriver& driver, DISPID id)
{
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, NULL);
    return result;
}

long CallStringLong(COleDispatchDriver& driver, DISPID id, BSTR* text)
{
    static const BYTE params[] = VTS_PBSTR;
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, text);
    return result;
}

long CallTwoStringsLong(COleDispatchDriver& driver, DISPID id, BSTR* first, BSTR* second)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, first, second);
    return result;
}

long CallUpdate(COleDispatchDriver& driver, BSTR* source, BSTR* sourceLang, BSTR* translation,
                BSTR* translationLang, BSTR* sourceFile, BSTR* project, long nFlags, long nEntryID)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_I4 VTS_I4;
    LONG result = 0;
    driver.InvokeHelper(DISPID_UPDATE, DISPATCH_METHOD, VT_I4, &result, params, source, sourceLang, translation,
                        translationLang, sourceFile, project, static_cast<LONG>(nFlags), static_cast<LONG>(nEntryID));
    return result;
}

void CallSetOptions(COleDispatchDriver& driver, long nOptions)
{
    static const BYTE params[] = VTS_I4;
    driver.InvokeHelper(DISPID_SETOPTIONS, DISPATCH_METHOD, VT_EMPTY, NULL, params, static_cast<LONG>(nOptions));
}

// Out-parameters of the long kind: the server writes 32-bit LONGs.
struct LongOut {
    explicit LongOut(long* p) : target(p) {}
    ~LongOut()
    {
        if (target != nullptr)
            *target = value;
    }
    LONG value = 0;
    long* target;
};

void CallGetFirstIndexMatch(COleDispatchDriver& driver, BSTR* source, BSTR* sourceLang, BSTR* targetLang,
                            double dAcceptance, long* entryID, long* wordCount, BSTR* storedSource)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_R8 VTS_PI4 VTS_PI4 VTS_PBSTR;
    LongOut id(entryID);
    LongOut words(wordCount);
    driver.InvokeHelper(DISPID_GETFIRSTINDEXMATCH, DISPATCH_METHOD, VT_EMPTY, NULL, params, source, sourceLang,
                        targetLang, dAcceptance, &id.value, &words.value, storedSource);
}

void CallGetNextIndexMatch(COleDispatchDriver& driver, long* entryID, long* wordCount, BSTR* storedSource)
{
    static const BYTE params[] = VTS_PI4 VTS_PI4 VTS_PBSTR;
    LongOut id(entryID);
    LongOut words(wordCount);
    driver.InvokeHelper(DISPID_GETNEXTINDEXMATCH, DISPATCH_METHOD, VT_EMPTY, NULL, params, &id.value, &words.value,
                        storedSource);
}

void CallGetIndexMatchTranslation(COleDispatchDriver& driver, BSTR* storedTranslation)
{
    static const BYTE params[] = VTS_PBSTR;
    driver.InvokeHelper(DISPID_GETINDEXMATCHTRANSLATION, DISPATCH_METHOD, VT_EMPTY, NULL, params, storedTranslation);
}

} // namespace

long IK63TMObj::Open(BSTR* file)
{
    ++m_nChanges;
    return CallStringLong(*this, DISPID_OPEN, file);
}

long IK63TMObj::Create(BSTR* file)
{
    ++m_nChanges;
    return CallStringLong(*this, DISPID_CREATE, file);
}

void IK63TMObj::Close()
{
    ++m_nChanges;
    InvokeHelper(DISPID_CLOSE, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}

long IK63TMObj::Update(BSTR* source, BSTR* sourceLang, BSTR* translation, BSTR* translationLang,
                       BSTR* sourceFile, BSTR* project, long nFlags, long nEntryID)
{
    ++m_nChanges;
    return CallUpdate(*this, source, sourceLang, translation, translationLang, sourceFile, project, nFlags,
                      nEntryID);
}

long IK63TMObj::SetUsed(long nEntryID, BSTR* language)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_SETUSED, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nEntryID), language);
    return result;
}

long IK63TMObj::Delete(long nEntryID, BSTR* language)
{
    ++m_nChanges;
    static const BYTE params[] = VTS_I4 VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_DELETE, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nEntryID), language);
    return result;
}

long IK63TMObj::IsOpen()
{
    return CallLong(*this, DISPID_ISOPEN);
}

long IK63TMObj::IsEmpty()
{
    return CallLong(*this, DISPID_ISEMPTY);
}

long IK63TMObj::DoRecordsExist(BSTR* language)
{
    return CallStringLong(*this, DISPID_DORECORDSEXIST, language);
}

long IK63TMObj::IsReadOnly()
{
    return CallLong(*this, DISPID_ISREADONLY);
}

long IK63TMObj::IsLanguageIndexed(BSTR* language)
{
    return CallStringLong(*this, DISPID_ISLANGUAGEINDEXED, language);
}

long IK63TMObj::GetFirstLanguage(BSTR* language, BSTR* description, long* indexed)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PI4;
    LONG result = 0;
    LongOut out(indexed);
    InvokeHelper(DISPID_GETFIRSTLANGUAGE, DISPATCH_METHOD, VT_I4, &result, params, language, description,
                 &out.value);
    return result;
}

long IK63TMObj::GetNextLanguage(BSTR* language, BSTR* description, long* indexed)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PI4;
    LONG result = 0;
    LongOut out(indexed);
    InvokeHelper(DISPID_GETNEXTLANGUAGE, DISPATCH_METHOD, VT_I4, &result, params, language, description,
                 &out.value);
    return result;
}

long IK63TMObj::CreateIndex(BSTR* language, long nFlags)
{
    ++m_nChanges;
    static const BYTE params[] = VTS_PBSTR VTS_I4;
    LONG result = 0;
    InvokeHelper(DISPID_CREATEINDEX, DISPATCH_METHOD, VT_I4, &result, params, language, static_cast<LONG>(nFlags));
    return result;
}

long IK63TMObj::DeleteIndex(BSTR* language)
{
    ++m_nChanges;
    return CallStringLong(*this, DISPID_DELETEINDEX, language);
}

void IK63TMObj::GetFirstIndexMatch(BSTR* source, BSTR* sourceLang, BSTR* targetLang, double dAcceptance,
                                   long* entryID, long* wordCount, BSTR* storedSource)
{
    CallGetFirstIndexMatch(*this, source, sourceLang, targetLang, dAcceptance, entryID, wordCount, storedSource);
}

void IK63TMObj::GetNextIndexMatch(long* entryID, long* wordCount, BSTR* storedSource)
{
    CallGetNextIndexMatch(*this, entryID, wordCount, storedSource);
}

void IK63TMObj::GetIndexMatchTranslation(BSTR* storedTranslation)
{
    CallGetIndexMatchTranslation(*this, storedTranslation);
}

void IK63TMObj::GetTranslationStringByID(long nEntryID, BSTR* language, BSTR* text)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR VTS_PBSTR;
    InvokeHelper(DISPID_GETTRANSLATIONSTRINGBYID, DISPATCH_METHOD, VT_EMPTY, NULL, params,
                 static_cast<LONG>(nEntryID), language, text);
}

long IK63TMObj::GetPassword()
{
    return CallLong(*this, DISPID_GETPASSWORD);
}

long IK63TMObj::SetPassword(long nPassword)
{
    static const BYTE params[] = VTS_I4;
    LONG result = 0;
    InvokeHelper(DISPID_SETPASSWORD, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nPassword));
    return result;
}

long IK63TMObj::GetDefaultLanguages(BSTR* source, BSTR* target)
{
    return CallTwoStringsLong(*this, DISPID_GETDEFAULTLANGUAGES, source, target);
}

long IK63TMObj::SetDefaultLanguages(BSTR* source, BSTR* target)
{
    return CallTwoStringsLong(*this, DISPID_SETDEFAULTLANGUAGES, source, target);
}

void IK63TMObj::SetOptions(long nOptions)
{
    CallSetOptions(*this, nOptions);
}

long IK63TMObj::GetOptions()
{
    return CallLong(*this, DISPID_GETOPTIONS);
}

void IK63TMObj::GetLastError(BSTR* text, long* code)
{
    static const BYTE params[] = VTS_PBSTR VTS_PI4;
    LongOut out(code);
    InvokeHelper(DISPID_GETLASTERROR, DISPATCH_METHOD, VT_EMPTY, NULL, params, text, &out.value);
}

void IK63TMObj::ReleaseUpdateControl(BSTR* language)
{
    static const BYTE params[] = VTS_PBSTR;
    InvokeHelper(DISPID_RELEASEUPDATECONTROL, DISPATCH_METHOD, VT_EMPTY, NULL, params, language);
}

long IK63TMObj::ChangeLanguage(BSTR* oldLanguage, BSTR* newLanguage)
{
    ++m_nChanges;
    return CallTwoStringsLong(*this, DISPID_CHANGELANGUAGE, oldLanguage, newLanguage);
}

long IK63TMObj::CompactDatabase(BSTR* oldFile, BSTR* newFile)
{
    ++m_nChanges;
    return CallTwoStringsLong(*this, DISPID_COMPACTDATABASE, oldFile, newFile);
}

long IK63TMOObj::Open(BSTR* file)
{
    return CallStringLong(*this, DISPID_OPEN, file);
}

void IK63TMOObj::Close()
{
    InvokeHelper(DISPID_CLOSE, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}

long IK63TMOObj::IsOpen()
{
    return CallLong(*this, DISPID_ISOPEN);
}

long IK63TMOObj::Update(BSTR* source, BSTR* sourceLang, BSTR* translation, BSTR* translationLang,
                        BSTR* sourceFile, BSTR* project, long nFlags, long nEntryID)
{
    return CallUpdate(*this, source, sourceLang, translation, translationLang, sourceFile, project, nFlags,
                      nEntryID);
}

void IK63TMOObj::SetOptions(long nOptions)
{
    CallSetOptions(*this, nOptions);
}

long IK63TMOObj::GetOptions()
{
    return CallLong(*this, DISPID_GETOPTIONS);
}

long IK63TMOObj::DoRecordsExist(BSTR* language)
{
    return CallStringLong(*this, DISPID_DORECORDSEXIST, language);
}

long IK63TMOObj::IsLanguageIndexed(BSTR* language)
{
    return CallStringLong(*this, DISPID_ISLANGUAGEINDEXED, language);
}

void IK63TMOObj::GetFirstIndexMatch(BSTR* source, BSTR* sourceLang, BSTR* targetLang, double dAcceptance,
                                    long* entryID, long* wordCount, BSTR* storedSource)
{
    CallGetFirstIndexMatch(*this, source, sourceLang, targetLang, dAcceptance, entryID, wordCount, storedSource);
}

void IK63TMOObj::GetNextIndexMatch(long* entryID, long* wordCount, BSTR* storedSource)
{
    CallGetNextIndexMatch(*this, entryID, wordCount, storedSource);
}

void IK63TMOObj::GetIndexMatchTranslation(BSTR* storedTranslation)
{
    CallGetIndexMatchTranslation(*this, storedTranslation);
}
