// Merging translated side files back into a MIF file.
#include "ZefTools/resource.h"
#include "cls_mif_utilities.h"
#include "mif_statement_scanner.h"
#include "mif_texts.h"
#include "runtime/zef_files.h"
#include "runtime/zef_held.h"
#include "tempname/cls_get_temp_file_name.h"

// Fills one table from its translated side file. Returns 1 when the file cannot be opened,
// otherwise a count of untagged and unfinished paragraphs plus what AddEntry returns for the rows.
short clsMIFUtilities::ReadSideFile(TableKind kind)
{
    // Indexed by the kind's value, so the order must follow TableKind.
    static const UINT kUnableToOpen[] = {IDS_ZEF_TRANSLATED_INDEX, IDS_ZEF_TRANSLATED_XREF, IDS_ZEF_TRANSLATED_VARS};
    const ZString& name = kind == TableKind::Index ? m_indexFile : kind == TableKind::Xref ? m_xrefFile : m_varFile;
    CMifChunkReader reader(m_progress);
    if (!ListingFinds(name) || reader.Open(name) != 0) {
        Report(kUnableToOpen[static_cast<int>(kind)], name);
        return 1;
    }
    CMifStatementScanner scanner(reader, nullptr);
    if (kind == TableKind::Index)
        scanner.SetPrefixes({"<QuonSeg ", "<Para "});
    else
        scanner.SetPrefixes({"<Para "});

    short count = 0;
    std::string statement, tail;
    while (scanner.Next(statement, tail)) {
        if (statement.compare(0, 9, "<QuonSeg ") == 0) {
            // The digit right after the 9 characters of the prefix tells how index texts are cut:
            // "<QuonSeg 2>" sets 2. The merge must cut markers the same way, or the pieces would
            // not equal the keys. Without a digit the earlier value stays.
            if (statement.size() > 9 && statement[9] >= '0' && statement[9] <= '9')
                m_splitOptions = static_cast<short>(statement[9] - '0');
            continue;
        }
        size_t keyBegin, keyEnd;
        size_t textBegin, textEnd;
        bool tagged = FindQuoted(statement, "<QuonTag `", 0, keyBegin, keyEnd);
        // An index row needs a string; the other kinds accept a paragraph with none and get an
        // empty translation, which MergeStatement ignores.
        if (tagged && kind == TableKind::Index)
            tagged = FindQuoted(statement, "<String `", keyEnd, textBegin, textEnd);
        if (!tagged) {
            // The rows after it stay untranslated: say so rather than stop quietly.
            Report(IDS_ZEF_UNTAGGED_PARAGRAPH, name);
            ++count;
            break;
        }
        const std::string key = statement.substr(keyBegin, keyEnd - keyBegin);
        std::string translation;
        if (kind == TableKind::Index) {
            translation = statement.substr(textBegin, textEnd - textBegin);
        } else {
            // A translation may be spread over several strings of its paragraph.
            for (size_t from = keyEnd; FindQuoted(statement, "<String `", from, textBegin, textEnd); from = textEnd)
                translation += statement.substr(textBegin, textEnd - textBegin);
        }
        count += AddEntry(kind, key, translation, false);
    }
    reader.Close();
    // Next fills tail only when it returns false, so a stop at an untagged paragraph is not
    // counted a second time here.
    if (!tail.empty()) {
        Report(IDS_ZEF_UNFINISHED_STATEMENT, name);
        ++count;
    }
    return count;
}

// Returns the statement with its texts replaced where the tables hold a translation. Merge passes
// in only statements with one of its four prefixes, so what is no marker, cross-reference or
// variable list is handled as a paragraph format.
std::string clsMIFUtilities::MergeStatement(const std::string& original)
{
    std::string statement = original;
    size_t begin, end;
    if (statement.compare(0, 8, "<Marker ") == 0) {
        if (statement.find("<MType 2>") == std::string::npos || !FindQuoted(statement, "<MText `", 0, begin, end))
            return statement;
        const std::string text = statement.substr(begin, end - begin);
        if (IsBlank(text))
            return statement;
        statement.replace(begin, end - begin,
                          TranslateIndexText(text, m_splitOptions,
                                             [&](const std::string& piece) { return m_indexTable.Find(piece); }));
        return statement;
    }
    auto translate = [](const CMifTable& table, const std::string& name, std::string& definition) {
        // The key joins the name and the present definition: "Page" with "page 5" is looked up as
        // "Page : page 5". A definition that differs from the key in one character stays as it is,
        // and so does one with an empty translation.
        const std::string* found = table.Find(name + " : " + definition);
        if (found && !found->empty())
            definition = *found;
    };
    if (statement.compare(0, 13, "<XRefFormats ") == 0) {
        ForEachDefinition(statement, "<XRefName `", "<XRefDef `",
                          [&](const std::string& name, std::string& def) { translate(m_xrefTable, name, def); });
    } else if (statement.compare(0, 17, "<VariableFormats ") == 0) {
        ForEachDefinition(statement, "<VariableName `", "<VariableDef `",
                          [&](const std::string& name, std::string& def) { translate(m_varTable, name, def); });
    } else {
        size_t tagBegin, tagEnd;
        if (FindQuoted(statement, "<PgfTag `", 0, tagBegin, tagEnd) &&
            FindQuoted(statement, "<PgfNumFormat `", 0, begin, end)) {
            std::string format = statement.substr(begin, end - begin);
            // Number formats share the variable table, with the paragraph tag as the name.
            translate(m_varTable, statement.substr(tagBegin, tagEnd - tagBegin), format);
            statement.replace(begin, end - begin, format);
        }
    }
    return statement;
}

// Rewrites the MIF file through a work file. The scanner copies the text between the wanted
// statements and the loop writes the statements, both to the same file, which keeps the order. The
// result adds up side file problems, an unfinished statement and what ReplaceMIFFile returns.
short clsMIFUtilities::Merge()
{
    if (!CheckMIFFile())
        return 1;
    short result = 0;
    // Once loaded, the tables serve later merges too. A problem in a side file adds to the result
    // but does not stop the merge.
    if (!m_translationsLoaded) {
        FillDefaultSideFileNames();
        result += ReadSideFile(TableKind::Index);
        result += ReadSideFile(TableKind::Xref);
        result += ReadSideFile(TableKind::Var);
        m_translationsLoaded = true;
    }
    CMifChunkReader reader(m_progress);
    if (reader.Open(m_mifFile) != 0) {
        Report(IDS_ZEF_MIF_UNABLE_TO_OPEN);
        return 1;
    }
    const ZString workName = ZefHeld<clsGetTempFileName>()->NewName();
    CZefOutputFile work;
    if (work.Open(workName) != 0) {
        Report(IDS_ZEF_NO_TEMP_FILE);
        reader.Close();
        return 1;
    }
    CMifStatementScanner scanner(reader, &work);
    // The closing space matters: without it "<Pgf" would also match "<PgfTag".
    scanner.SetPrefixes({"<XRefFormats ", "<Marker ", "<VariableFormats ", "<Pgf "});
    std::string statement, tail;
    int writeError = 0;
    while (scanner.Next(statement, tail))
        if (writeError == 0)
            writeError = work.WriteBytes(MergeStatement(statement));
    if (!tail.empty()) {
        // The unfinished statement goes on unchanged: the file loses nothing.
        if (writeError == 0)
            writeError = work.WriteBytes(tail);
        Report(IDS_ZEF_UNFINISHED_STATEMENT, m_mifFile);
        ++result;
    }
    reader.Close();
    if (writeError == 0)
        writeError = scanner.WriteError();
    // A failed read ends the input just as the end of the file does; this check tells a shortened
    // copy from a full one.
    if (writeError == 0)
        writeError = reader.Error();
    const int closeError = work.Close();
    return static_cast<short>(result + ReplaceMIFFile(workName, writeError ? writeError : closeError, true));
}
