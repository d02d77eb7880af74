// Workflow containers (".ttd"): compound files that hold translation
// documents as sub-documents, one sub-storage each, written here directly
// from a translation document's file.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "win/types.h"

struct IStorage;

class CTTDContainer {
public:
    CTTDContainer() = default;
    // Commits and releases the storages still open.
    ~CTTDContainer();
    CTTDContainer(const CTTDContainer&) = delete;
    CTTDContainer& operator=(const CTTDContainer&) = delete;

    // The document's own path; used as the container when it has one.
    void SetPathName(const CString& path) { m_strPathName = path; }

    // Copies the translation document's entries ("-", "skl", "sklu") into a
    // new sub-storage of that name (replacing one of the same name). 1 when
    // written, else 0.
    int AddTTDSubDocument(const char* name, const char* documentPath, const char* containerPath);
    // Opens the named sub-document of the document's container.
    int NewTTDSubDocument(const char* name);
    int DeleteTTDSubDocument(const char*) { return 0; }
    int OpenTTDSubDocument(const char*) { return 0; }
    int CloseTTDSubDocument() { return 0; }
    POSITION GetFirstTTDSubDocNamePosition() { return NULL; }

    // Commits and releases both storages.
    void Release();

private:
    void ReleaseSub();
    bool OpenRoot(const CString& path, bool create);

    CString m_strPathName;
    IStorage* m_pRoot = nullptr;
    IStorage* m_pSub = nullptr;
};
