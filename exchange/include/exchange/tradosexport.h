// The Trados exchange text: translation units of source and translation,
// each side in its own code page, appended document after document.
#pragma once

#include <functional>

#include "afx/coll_typed.h"
#include "afx/cstring.h"
#include "win/types.h"

struct COTFDocument;

// Looks the upper-case language code up; 1 with the code page and Trados
// name (empty for a language the export does not support), else 0 with
// both left unchanged.
int GetTradosLangCP(const CString& code, UINT& codePage, CString& tradosName);

struct CTradosSides {
    UINT sourceCodePage = 0;
    UINT targetCodePage = 0;
    CString sourceName;
    CString targetName;
};

// Both languages known, supported and their code pages installed: TRUE.
// Otherwise FALSE with the message to show.
// installed says whether a code page can be converted (by default, whether
// the system has it).
BOOL CheckTradosLanguages(const CString& sourceLang, const CString& targetLang, CTradosSides& sides,
                          CString& message, const std::function<bool(UINT)>& installed = {});

// Whether the document's data type can be exported; FALSE with the message.
BOOL CheckTradosFormat(const COTFDocument& doc, CString& message);

struct CTradosFileResult {
    bool opened = false;
    bool skeletonMissing = false;
    long units = 0;
};

// Appends the units of the document read from documentPath (its skeleton
// is looked for from there) to the file.
CTradosFileResult DoExportTradosFile(COTFDocument& doc, const CString& documentPath, const char* path,
                                     const CTradosSides& sides);

// The export of one document into a fresh file: TRUE with "Trados export
// complete." (and a note when its skeleton was missing), FALSE with the
// error to show.
BOOL ExportTradosDocument(COTFDocument& doc, const CString& documentPath, const char* path, CString& message);

// Loads the document at a path and hands it to use; false when the
// document cannot be read.
typedef std::function<bool(const CString& path, const std::function<void(COTFDocument&)>& use)> CTradosLoader;

// The units of every document of the list into one fresh file. TRUE when
// every document was exported; the message names those that could not be
// read.
BOOL ExportTradosList(const CStringList& documents, const char* path, const CString& sourceLang,
                      const CString& targetLang, const CTradosLoader& load, CString& message);
