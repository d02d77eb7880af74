// The document's clients of the translation-memory server: every member of
// the object made from "K63TMObj.K63TMObj.1" by its dispatch identifier (the
// server's published numbers), and the ODBC twin "K63TMOObj.K63TMOObj.1".
// Strings pass as BSTRs by reference: the caller allocates and frees them;
// where the server returns text in one, the caller frees the new string.
// The wrappers catch nothing: a failing call raises the dispatch exception.
#pragma once

#include "com/dispatch_driver.h"
#include "document/tmreadiness.h"

// Option bits of SetOptions / GetOptions.
constexpr long TMOPTION_NO_MESSAGES = 0x1;
constexpr long TMOPTION_KEEP_WORD_INDEX = 0x2;
constexpr long TMOPTION_EXCLUSIVE = 0x8;
constexpr long TMOPTION_RESET = 0x100;
constexpr long TMOPTION_UPDATE_LOCK = 0x400;
// Flags of Update.
constexpr long TMUPDATE_DEFER_INDEX = 0x40;
// Flags of CreateIndex.
constexpr long TMINDEX_DEFERRED_ONLY = 0x40;

// The members of the memory server, by dispatch identifier, that the
// server and its ODBC twin have in common. The twin numbers the three
// frequent-unit members otherwise; the rest are the same on both.
class CTMServerCalls : public COleDispatchDriver {
public:
    long Open(BSTR* file);
    long Create(BSTR* file);
    void Close();
    long Update(BSTR* source, BSTR* sourceLang, BSTR* translation, BSTR* translationLang, BSTR* sourceFile,
                BSTR* project, long nFlags, long nEntryID);
    long SetUsed(long nEntryID, BSTR* language);
    long Delete(long nEntryID, BSTR* language);
    long IsOpen();
    long IsEmpty();
    long DoRecordsExist(BSTR* language);
    long IsReadOnly();
    long IsLanguageIndexed(BSTR* language);
    long GetFirstLanguage(BSTR* language, BSTR* description, long* indexed);
    long GetNextLanguage(BSTR* language, BSTR* description, long* indexed);
    long CreateIndex(BSTR* language, long nFlags);
    long DeleteIndex(BSTR* language);
    long GetFirstFRUSegment(BSTR* language, long nMinFrequency, long* entryID, long* codePage, BSTR* text);
    long GetNextFRUSegment(long* entryID, BSTR* language, long* codePage, BSTR* text);
    long GetSourcesInOrderOfFOU(BSTR* sourceIDs, BSTR* totals, BSTR* wordCounts);
    void GetFirstIndexMatch(BSTR* source, BSTR* sourceLang, BSTR* targetLang, double dAcceptance, long* entryID,
                            long* wordCount, BSTR* storedSource);
    void GetNextIndexMatch(long* entryID, long* wordCount, BSTR* storedSource);
    void GetIndexMatchTranslation(BSTR* storedTranslation);
    void GetTranslationStringByID(long nEntryID, BSTR* language, BSTR* text);
    // The arguments in the order the server reads them: the pair first.
    long SelectTranslations(BSTR* sourceLang, BSTR* targetLang, BSTR* sourceText, BSTR* targetText,
                            BSTR* conditions);
    long GetSelectedTranslation(long nFlags, long nMove, long* entryID, long* sourceCodePage, BSTR* source,
                                long* targetCodePage, BSTR* translation, long* uses, DATE* created,
                                BSTR* createdBy, DATE* lastUsed, DATE* lastModified, BSTR* modifiedBy,
                                BSTR* sourceFile);
    long SelectDuplicates(BSTR* sourceLang, BSTR* targetLang);
    long GetSelectedDuplicate(long nGroupLevel, long nMemberLevel, long* entryID, long* sourceCodePage,
                              BSTR* source, long* targetCodePage, BSTR* translation, long* uses, DATE* created,
                              BSTR* createdBy, DATE* lastUsed, DATE* lastModified, BSTR* modifiedBy,
                              BSTR* sourceFile);
    long GetPassword();
    long SetPassword(long nPassword);
    long GetDefaultLanguages(BSTR* source, BSTR* target);
    long SetDefaultLanguages(BSTR* source, BSTR* target);
    long AddFilter(BSTR* name, BSTR* sourceText, BSTR* sourceLang, BSTR* targetText, BSTR* targetLang,
                   BSTR* conditions);
    long DeleteFilter(BSTR* name);
    long IsExistingFilter(BSTR* name);
    long GetFilter(long nMoveFlags, BSTR* name, BSTR* sourceText, BSTR* sourceLang, BSTR* targetText,
                   BSTR* targetLang, BSTR* conditions);
    long UpdateFilter(BSTR* name, BSTR* sourceText, BSTR* sourceLang, BSTR* targetText, BSTR* targetLang,
                      BSTR* conditions);
    long PrepareExport(BSTR* targetMemory, BSTR* sourceLang, BSTR* targetLang, BSTR* conditions);
    long ExportCopy(long nInterval);
    long Export(long* entryID, BSTR* sourceLang, long* sourceCodePage, BSTR* source, BSTR* targetLang,
                long* targetCodePage, BSTR* translation, long* uses, DATE* created, BSTR* createdBy,
                DATE* lastUsed, DATE* lastModified, BSTR* modifiedBy, BSTR* sourceFile, BSTR* project);
    long ExportSimple(long* entryID, BSTR* sourceLang, long* sourceCodePage, BSTR* source, BSTR* targetLang,
                      long* targetCodePage, BSTR* translation);
    long PrepareImport(BSTR* sourceMemory, BSTR* sourceLang, BSTR* targetLang, long nImportFlags);
    long ImportCopy(long nInterval);
    void SetOptions(long nOptions);
    long GetOptions();
    void GetLastError(BSTR* text, long* code);
    void ReleaseUpdateControl(BSTR* language);
    long ChangeLanguage(BSTR* oldLanguage, BSTR* newLanguage);

protected:
    explicit CTMServerCalls(DISPID dispidFirstFRUSegment) : m_dispidFirstFRU(dispidFirstFRUSegment) {}

private:
    // GetFirstFRUSegment's number; GetNextFRUSegment and
    // GetSourcesInOrderOfFOU follow it.
    DISPID m_dispidFirstFRU;
};

// The client of "K63TMObj.K63TMObj.1", the one every part of the editor
// calls.
class IK63TMObj : public CTMServerCalls {
public:
    IK63TMObj();

    // The members that change which memory is open, what it holds or how
    // it is indexed.
    long Open(BSTR* file);
    long Create(BSTR* file);
    void Close();
    long Update(BSTR* source, BSTR* sourceLang, BSTR* translation, BSTR* translationLang, BSTR* sourceFile,
                BSTR* project, long nFlags, long nEntryID);
    long Delete(long nEntryID, BSTR* language);
    long CreateIndex(BSTR* language, long nFlags);
    long DeleteIndex(BSTR* language);
    long ChangeLanguage(BSTR* oldLanguage, BSTR* newLanguage);
    long ImportCopy(long nInterval);
    long CompactDatabase(BSTR* oldFile, BSTR* newFile);

    // Moves on with every call of this client that may change which memory
    // is open, what it holds or how it is indexed, so that what a caller
    // learnt of the memory stays good while the count stays the same.
    unsigned long ChangeCount() const { return m_nChanges; }
    // What the server last said of the memory for the document's look-ups.
    CTMReadiness m_readiness;

private:
    unsigned long m_nChanges = 0;
};

// The client of the outside ODBC component; the document closes it and the
// concordance searches it.
class IK63TMOObj : public CTMServerCalls {
public:
    IK63TMOObj();
};
