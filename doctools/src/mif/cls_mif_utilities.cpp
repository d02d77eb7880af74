/*
 * Collects translatable texts from MIF files into three tables and writes each table to a side
 * file of its own. StartBatch empties the tables, Extract runs once for each MIF file and adds to
 * them, and EndBatch writes them out. Side file names must be set after StartBatch, which clears
 * them. Extract, EndBatch and ReplaceMIFFile return a count of errors, while the messages gather
 * in m_errors. The COM members at the end are thin wrappers around these methods.
 */
#include "cls_mif_utilities.h"

#include "ZefTools/resource.h"
#include "common/cls_common.h"
#include "mif_statement_scanner.h"
#include "mif_texts.h"
#include "runtime/zef_errors.h"
#include "runtime/zef_files.h"
#include "runtime/zef_messages.h"

BEGIN_DISPATCH_TABLE(clsMIFUtilities)
    DISP_METHOD_RETVAL(DISPID_MIF_ENDBATCH, "EndBatch", EndBatchMember, NULL)
    DISP_PROPPUT(DISPID_MIF_XREFFILE, "XrefFile", put_XrefFile)
    DISP_PROPGET(DISPID_MIF_XREFFILE, "XrefFile", get_XrefFile)
    DISP_PROPPUT(DISPID_MIF_INDEXFILE, "IndexFile", put_IndexFile)
    DISP_PROPGET(DISPID_MIF_INDEXFILE, "IndexFile", get_IndexFile)
    DISP_PROPPUT(DISPID_MIF_VARFILE, "VarFile", put_VarFile)
    DISP_PROPGET(DISPID_MIF_VARFILE, "VarFile", get_VarFile)
    DISP_METHOD_RETVAL(DISPID_MIF_MERGE, "Merge", MergeMember, NULL)
    DISP_METHOD_RETVAL(DISPID_MIF_EXTRACT, "Extract", ExtractMember, NULL)
    DISP_METHOD(DISPID_MIF_STARTBATCH, "StartBatch", StartBatchMember, NULL)
    DISP_METHOD_RETVAL(DISPID_MIF_INSERTOBJECTS, "InsertObjects", InsertObjectsMember, NULL)
    DISP_METHOD_RETVAL(DISPID_MIF_REMOVEOBJECTS, "RemoveObjects", RemoveObjectsMember, NULL)
    DISP_PROPPUT(DISPID_MIF_OBJFILE, "ObjFile", put_ObjFile)
    DISP_PROPGET(DISPID_MIF_OBJFILE, "ObjFile", get_ObjFile)
    DISP_PROPPUT(DISPID_MIF_MIFFILE, "MIFFile", put_MIFFile)
    DISP_PROPGET(DISPID_MIF_MIFFILE, "MIFFile", get_MIFFile)
    DISP_PROPGET(DISPID_MIF_ERRORLIST, "ErrorList", get_ErrorList)
    DISP_PROPPUT(DISPID_MIF_SPLITOPTIONS, "SplitOptions", put_SplitOptions)
    DISP_PROPGET(DISPID_MIF_SPLITOPTIONS, "SplitOptions", get_SplitOptions)
    DISP_METHOD(DISPID_MIF_CLEARERRORS, "ClearErrors", ClearErrors, NULL)
END_DISPATCH_TABLE()

namespace {

// The statements Extract asks the scanner for. The closing space ends the statement name, so that
// the Pgf prefix does not also fit PgfTag. Extract tests for the first three and treats whatever
// is left as Pgf, so a prefix added here needs a branch of its own there.
const char* const kStatementPrefixes[] = {"<XRefFormats ", "<Marker ", "<VariableFormats ", "<Pgf "};

} // namespace

clsMIFUtilities::clsMIFUtilities()
    : m_errors(new CZefCollection), m_events(*this, DIID___clsMIFUtilities), m_progress(m_events, true, 0)
{
}

clsMIFUtilities::~clsMIFUtilities()
{
    // Gives up only this object's reference; a list handed out by get_ErrorList lives on with its
    // holder.
    m_errors->Release();
}

IUnknown* clsMIFUtilities::OtherInterface(REFIID riid)
{
    return riid == IID_IConnectionPointContainer ? m_events.Container() : NULL;
}

CMifTable& clsMIFUtilities::Table(TableKind kind)
{
    switch (kind) {
    case TableKind::Index:
        return m_indexTable;
    case TableKind::Xref:
        return m_xrefTable;
    default:
        return m_varTable;
    }
}

void clsMIFUtilities::Report(UINT id, const ZString& detail)
{
    m_errors->AddText(ZefMessage(id) + detail);
}

// Returns 1 only for the addition that is answered with FullFirstTime, so a table that overflows
// adds one message and one error, however many entries follow.
short clsMIFUtilities::AddEntry(TableKind kind, const std::string& key, const std::string& text,
                                bool checkDuplicates)
{
    if (Table(kind).Add(key, text, checkDuplicates) != CMifTable::Added::FullFirstTime)
        return 0;
    // Indexed by the value of TableKind, so the order must stay Index, Xref, Var. The arrays in
    // WriteSideFile depend on the same order.
    static const UINT kFull[] = {IDS_ZEF_TOO_MANY_INDEXES, IDS_ZEF_TOO_MANY_XREFS, IDS_ZEF_TOO_MANY_VARS};
    Report(kFull[static_cast<int>(kind)]);
    return 1;
}

// Fills only the names that are still empty, so names set by the caller are kept. Names filled in
// here also stay until StartBatch: if a batch takes a first file from folder A and a second from
// folder B, the texts of both go to the side files in A.
void clsMIFUtilities::FillDefaultSideFileNames()
{
    if (!m_indexFile.empty() && !m_xrefFile.empty() && !m_varFile.empty())
        return;
    // A name without a folder puts the side files in the current folder.
    const ZString folder = clsCommon::ParseFileName(m_mifFile, 0);
    if (m_indexFile.empty())
        m_indexFile = folder + u"QUON_ix.mif";
    if (m_xrefFile.empty())
        m_xrefFile = folder + u"QUON_xr.mif";
    if (m_varFile.empty())
        m_varFile = folder + u"QUON_va.mif";
}

bool clsMIFUtilities::CheckMIFFile()
{
    if (m_mifFile.empty()) {
        Report(IDS_ZEF_NO_MIF_FILE);
        return false;
    }
    if (!ListingFinds(m_mifFile)) {
        Report(IDS_ZEF_MIF_NOT_FOUND);
        return false;
    }
    return true;
}

// Adds to the tables without clearing them, which lets several MIF files share one batch. Returns
// 1 if the file is missing or cannot be opened, otherwise the number of errors met on the way.
short clsMIFUtilities::Extract()
{
    if (!CheckMIFFile())
        return 1;
    CMifChunkReader reader(m_progress);
    if (reader.Open(m_mifFile) != 0) {
        Report(IDS_ZEF_MIF_UNABLE_TO_OPEN);
        return 1;
    }
    // Set once the file is open, even if no text is found in it. EndBatch then writes all three
    // side files, with headers and no paragraphs for an empty table.
    m_extracted = true;
    FillDefaultSideFileNames();
    CMifStatementScanner scanner(reader, nullptr);
    scanner.SetPrefixes({std::begin(kStatementPrefixes), std::end(kStatementPrefixes)});

    short result = 0;
    std::string statement, tail;
    while (scanner.Next(statement, tail)) {
        size_t begin, end;
        // The number in each of these comparisons is the length of the literal beside it, space
        // included (8, 13 and 17), and has to change with it.
        if (statement.compare(0, 8, "<Marker ") == 0) {
            // Only markers holding MType 2 and an MText go to the index table; the others are
            // passed over without an error.
            if (statement.find("<MType 2>") == std::string::npos ||
                !FindQuoted(statement, "<MText `", 0, begin, end))
                continue;
            const std::string text = statement.substr(begin, end - begin);
            if (IsBlank(text))
                continue;
            // One marker can hold several index entries, divided according to the split options.
            // Each piece is both key and text, as an index entry has no separate name.
            for (const std::string& entry : SplitIndexText(text, m_splitOptions))
                result += AddEntry(TableKind::Index, entry, entry, true);
        } else if (statement.compare(0, 13, "<XRefFormats ") == 0) {
            // The callback receives the definition by reference but only reads it here, since
            // extraction leaves the MIF file unchanged.
            ForEachDefinition(statement, "<XRefName `", "<XRefDef `", [&](const std::string& name, std::string& def) {
                result += AddEntry(TableKind::Xref, name, def, true);
            });
        } else if (statement.compare(0, 17, "<VariableFormats ") == 0) {
            ForEachDefinition(statement, "<VariableName `", "<VariableDef `",
                              [&](const std::string& name, std::string& def) {
                                  result += AddEntry(TableKind::Var, name, def, true);
                              });
        } else {
            // A paragraph format counts only if it has both a tag and an autonumber format. It is
            // stored in the variables table, so paragraph tags and variable names share one set of
            // keys.
            size_t tagBegin, tagEnd, formatBegin, formatEnd;
            if (FindQuoted(statement, "<PgfTag `", 0, tagBegin, tagEnd) &&
                FindQuoted(statement, "<PgfNumFormat `", 0, formatBegin, formatEnd))
                result += AddEntry(TableKind::Var, statement.substr(tagBegin, tagEnd - tagBegin),
                                   statement.substr(formatBegin, formatEnd - formatBegin), true);
        }
    }
    reader.Close();
    // Text left over after the last complete statement means the file ended inside one. It counts
    // as one error, and the entries already collected stay in the tables.
    if (!tail.empty()) {
        Report(IDS_ZEF_UNFINISHED_STATEMENT, m_mifFile);
        ++result;
    }
    return result;
}

// Writes one table as a small MIF file and returns 0, or 1 with a message if the name is empty,
// the file cannot be opened or writing fails.
short clsMIFUtilities::WriteSideFile(TableKind kind)
{
    static const UINT kNotSpecified[] = {IDS_ZEF_INDEX_NOT_SPECIFIED, IDS_ZEF_XREF_NOT_SPECIFIED,
                                         IDS_ZEF_VARS_NOT_SPECIFIED};
    static const UINT kUnableToOpen[] = {IDS_ZEF_INDEX_UNABLE_TO_OPEN, IDS_ZEF_XREF_UNABLE_TO_OPEN,
                                         IDS_ZEF_VARS_UNABLE_TO_OPEN};
    const int which = static_cast<int>(kind);
    const ZString& name = kind == TableKind::Index ? m_indexFile : kind == TableKind::Xref ? m_xrefFile : m_varFile;
    if (name.empty()) {
        Report(kNotSpecified[which]);
        return 1;
    }
    CZefOutputFile file;
    if (file.Open(name) != 0) {
        Report(kUnableToOpen[which]);
        return 1;
    }
    std::string text = "<MIFFile 5.50>\r\n";
    // Only the index file records the split options; a value of 3 gives a QuonSeg statement with
    // 3.
    if (kind == TableKind::Index)
        text += "<QuonSeg " + std::to_string(m_splitOptions) + ">\r\n";
    text += "<TextFlow \r\n";
    for (const CMifTable::Row& row : Table(kind).Rows()) {
        // Cross-reference formats and variables need their name in the label, because the String
        // below holds the text alone. A key Heading with the text 1.1 gets the label "Heading :
        // 1.1", while an index row is labelled with its key only.
        const std::string label = kind == TableKind::Index ? row.key : row.key + " : " + row.text;
        text += " <Para \r\n  <QuonTag `" + label + "'>\r\n  <ParaLine \r\n   <String `" + row.text +
                "'>\r\n  >\r\n >\r\n";
    }
    text += ">\r\n";
    file.WriteBytes(text);
    // The outcome of WriteBytes is not looked at; a failed write is picked up from the result of
    // Close.
    if (int err = file.Close()) {
        Report(IDS_ZEF_ERROR_WRITING, name + u"\r\n" + ZefErrorDescription(err));
        return 1;
    }
    return 0;
}

// Does nothing and returns 0 if no Extract has opened a file since StartBatch. Otherwise all three
// files are tried even if one fails, so the result runs from 0 to 3.
short clsMIFUtilities::EndBatch()
{
    if (!m_extracted)
        return 0;
    return static_cast<short>(WriteSideFile(TableKind::Index) + WriteSideFile(TableKind::Xref) +
                              WriteSideFile(TableKind::Var));
}

// The MIF file name, the object file name and the split options survive; everything else gathered
// or set for the previous batch is dropped, messages included.
void clsMIFUtilities::StartBatch()
{
    m_indexTable.Clear();
    m_xrefTable.Clear();
    m_varTable.Clear();
    m_extracted = false;
    m_translationsLoaded = false;
    m_indexFile.clear();
    m_xrefFile.clear();
    m_varFile.clear();
    m_errors->Clear();
}

short clsMIFUtilities::ReplaceMIFFile(const ZString& workName, int writeError, bool reportMoves)
{
    if (writeError != 0) {
        // The MIF file stays as it was rather than take a shortened copy.
        Report(IDS_ZEF_ERROR_WRITING, workName + u"\r\n" + ZefErrorDescription(writeError));
        // The incomplete work file is deleted so that it is not left beside the untouched MIF
        // file.
        std::remove(ToAnsi(workName).c_str());
        return 1;
    }
    if (reportMoves)
        return clsCommon::MoveFile(workName, m_mifFile, m_errors);
    // The move's own messages are not wanted here, only its count.
    CZefCollection* quiet = new CZefCollection;
    // A failed move still counts in the result even though its messages go to the temporary list.
    const short errors = clsCommon::MoveFile(workName, m_mifFile, quiet);
    quiet->Release();
    return errors;
}

// This and the other Member methods pass the plain method's result out through retval and always
// return S_OK, so an automation client learns of errors from that value or from ErrorList, not
// from the HRESULT.
STDMETHODIMP clsMIFUtilities::EndBatchMember(short* retval)
{
    *retval = EndBatch();
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::MergeMember(short* retval)
{
    *retval = Merge();
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::ExtractMember(short* retval)
{
    *retval = Extract();
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::StartBatchMember()
{
    StartBatch();
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::InsertObjectsMember(short* retval)
{
    *retval = InsertObjects();
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::RemoveObjectsMember(short* retval)
{
    *retval = RemoveObjects();
    return S_OK;
}

// Defines the getter and setter of one text property. The setters only store the value; the MIF
// file name, for example, is not checked until CheckMIFFile runs.
#define ZEF_TEXT_PROPERTY(Name, member)                                                                        \
    STDMETHODIMP clsMIFUtilities::get_##Name(BSTR* retval)                                                     \
    {                                                                                                          \
        *retval = ToBstr(member);                                                                              \
        return S_OK;                                                                                           \
    }                                                                                                          \
    STDMETHODIMP clsMIFUtilities::put_##Name(BSTR value)                                                       \
    {                                                                                                          \
        member = FromBstr(value);                                                                              \
        return S_OK;                                                                                           \
    }

ZEF_TEXT_PROPERTY(XrefFile, m_xrefFile)
ZEF_TEXT_PROPERTY(IndexFile, m_indexFile)
ZEF_TEXT_PROPERTY(VarFile, m_varFile)
ZEF_TEXT_PROPERTY(ObjFile, m_objFile)
ZEF_TEXT_PROPERTY(MIFFile, m_mifFile)
#undef ZEF_TEXT_PROPERTY

STDMETHODIMP clsMIFUtilities::get_ErrorList(IDispatch** retval)
{
    // The caller receives a reference of its own and must release it. It is the live list, not a
    // copy, so ClearErrors and StartBatch empty it for the caller too.
    m_errors->AddRef();
    *retval = m_errors;
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::get_SplitOptions(short* retval)
{
    *retval = m_splitOptions;
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::put_SplitOptions(short value)
{
    // Extract splits with the value current at that moment, while the index file records the value
    // current at EndBatch. Keep it unchanged between the two so that the record fits the entries.
    m_splitOptions = value;
    return S_OK;
}

STDMETHODIMP clsMIFUtilities::ClearErrors()
{
    // Empties the messages only; tables, file names and the state of the batch stay, unlike with
    // StartBatch.
    m_errors->Clear();
    return S_OK;
}
