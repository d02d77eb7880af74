// clsMIFUtilities: the translatable texts of MIF files outside the body
// text (index entries, cross-reference formats, variables, autonumber
// formats) moved to three side files and merged back, and the data of
// imported graphics moved to an object file and back.
#pragma once

#include "com/automation_object.h"
#include "com/event_source.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "mif_table.h"
#include "runtime/zef_collection.h"
#include "runtime/zef_progress.h"
#include "runtime/zef_text.h"

class CZefOutputFile;

class clsMIFUtilities : public CAutomationObject<clsMIFUtilities, ZefTools::_clsMIFUtilities, &IID__clsMIFUtilities> {
public:
    clsMIFUtilities();
    ~clsMIFUtilities() override;

    short Extract();
    short EndBatch();
    short Merge();
    void StartBatch();
    short RemoveObjects();
    short InsertObjects();
    CZefCollection& Errors() { return *m_errors; }

    void SetMIFFile(const ZString& name) { m_mifFile = name; }
    void SetObjFile(const ZString& name) { m_objFile = name; }
    void SetSplitOptions(short value) { m_splitOptions = value; }
    const ZString& IndexFile() const { return m_indexFile; }
    const ZString& XrefFile() const { return m_xrefFile; }
    const ZString& VarFile() const { return m_varFile; }
    const ZString& ObjFile() const { return m_objFile; }
    short SplitOptions() const { return m_splitOptions; }

    STDMETHODIMP EndBatchMember(short* retval) override;
    STDMETHODIMP get_XrefFile(BSTR* retval) override;
    STDMETHODIMP put_XrefFile(BSTR value) override;
    STDMETHODIMP get_IndexFile(BSTR* retval) override;
    STDMETHODIMP put_IndexFile(BSTR value) override;
    STDMETHODIMP get_VarFile(BSTR* retval) override;
    STDMETHODIMP put_VarFile(BSTR value) override;
    STDMETHODIMP MergeMember(short* retval) override;
    STDMETHODIMP ExtractMember(short* retval) override;
    STDMETHODIMP StartBatchMember() override;
    STDMETHODIMP InsertObjectsMember(short* retval) override;
    STDMETHODIMP RemoveObjectsMember(short* retval) override;
    STDMETHODIMP get_ObjFile(BSTR* retval) override;
    STDMETHODIMP put_ObjFile(BSTR value) override;
    STDMETHODIMP get_MIFFile(BSTR* retval) override;
    STDMETHODIMP put_MIFFile(BSTR value) override;
    STDMETHODIMP get_ErrorList(IDispatch** retval) override;
    STDMETHODIMP get_SplitOptions(short* retval) override;
    STDMETHODIMP put_SplitOptions(short value) override;
    STDMETHODIMP ClearErrors() override;
    DECLARE_DISPATCH_TABLE()

protected:
    IUnknown* OtherInterface(REFIID riid) override;

private:
    enum class TableKind { Index, Xref, Var };
    CMifTable& Table(TableKind kind);
    // 1 when the table's full message was added.
    short AddEntry(TableKind kind, const std::string& key, const std::string& text, bool checkDuplicates);
    void FillDefaultSideFileNames();
    bool CheckMIFFile();
    short WriteSideFile(TableKind kind);
    short ReadSideFile(TableKind kind);
    std::string MergeStatement(const std::string& statement);
    void Report(UINT id, const ZString& detail = ZString());
    // Replaces the MIF file by the finished work file, or keeps it when the
    // work file could not be written whole.
    short ReplaceMIFFile(const ZString& workName, int writeError, bool reportMoves);
    // Fills in the default object file name; false, reported, when the
    // object file would be the MIF file itself.
    bool SettleObjFile();
    static ZString DefaultObjFile(const ZString& mifFile);

    ZString m_mifFile;
    ZString m_indexFile;
    ZString m_xrefFile;
    ZString m_varFile;
    ZString m_objFile;
    short m_splitOptions = 0;
    bool m_extracted = false;
    bool m_translationsLoaded = false;
    CMifTable m_indexTable{true};
    CMifTable m_xrefTable{false};
    CMifTable m_varTable{false};
    CZefCollection* m_errors;
    CEventSource m_events;
    CZefProgress m_progress;
};
