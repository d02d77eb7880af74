// The floors the termbase's import and export are measured beside, in the
// same run: what reading the same file costs with nothing done per item
// (Xerces-C's SAX parser for the XML file, plain line reads for the text
// files) plus SQLite's bulk insert of the same rows into a fresh termbase
// with prepared statements in one transaction; and a plain scan of the
// tables an export reads.
#include "exchange_floor.h"

#include <sqlite3.h>

#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "termbase/tbschema.h"
#include "termbase_sample.h"

namespace {

// Counts what the parser hands over, so that nothing is left unread.
class CountingHandler : public xercesc::HandlerBase {
public:
    void startElement(const XMLCh* const, xercesc::AttributeList&) override { ++m_nElements; }
    // SAX may deliver one run of text in several calls, so the lengths are added up.
    void characters(const XMLCh* const, const XMLSize_t length) override { m_nCharacters += length; }
    long m_nElements = 0;
    long long m_nCharacters = 0;
};

long ParseXml(const std::string& path)
{
    // Xerces-C must be initialized before any parser exists, and the parser must be gone before
    // Terminate. The inner block sees to that, which is why the element count is copied out before
    // it ends.
    xercesc::XMLPlatformUtils::Initialize();
    long elements = 0;
    {
        xercesc::SAXParser parser;
        // Validation, namespaces and external DTDs are switched off so that little more than the
        // bare parse is measured.
        parser.setValidationScheme(xercesc::SAXParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        CountingHandler handler;
        parser.setDocumentHandler(&handler);
        parser.parse(path.c_str());
        elements = handler.m_nElements;
    }
    xercesc::XMLPlatformUtils::Terminate();
    return elements;
}

// Splits at \n only, so a \r stays in the line, and a last line without a line end still counts. A
// file that cannot be opened gives 0, which ImportFloor treats as failure.
long ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// Owns one prepared statement. Copying is ruled out because two owners would finalize the same
// handle.
class Statement {
public:
    // If preparing fails, m_stmt stays null; stepping it then gives an error code, so the failure
    // shows up as false from Run.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* operator*() const { return m_stmt; }
    bool Run()
    {
        // For statements that return no rows: a SELECT with a row would give SQLITE_ROW and thus
        // false. The reset makes the statement ready for the next row but keeps its bindings.
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

void BindText(sqlite3_stmt* stmt, int column, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once. The note is passed as a temporary
    // string that is gone before Run steps the statement.
    sqlite3_bind_text(stmt, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The sample's rows: two terms, a pick-list value and a note per concept.
bool InsertSampleRows(const std::string& target)
{
    std::remove(target.c_str());
    if (!CreateTermBaseDatabase(target.c_str()))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(target.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    {
        // The block finalizes the three statements before the connection closes, since
        // sqlite3_close refuses while statements remain.
        Statement term(db, "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString, DateModified,"
                           " UserIDModified, UserIDCreated, DateCreated) VALUES (?, ?, 1, ?, ?, 45000.5, 1, 1, 45000.5)");
        Statement value(db, "INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID)"
                            " VALUES (?, ?, 1, 1, ?)");
        Statement note(db, "INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue, TextFormat,"
                           " IndexString) VALUES (?, ?, 1, 2, ?, '1', 'note')");
        // The first failed insert clears ok, which ends the loop and later turns the commit into a
        // rollback.
        for (long id = 1; ok && id <= kSampleConcepts; ++id) {
            for (long lcid : {kSampleEnglish, kSampleGerman}) {
                const std::string text = lcid == kSampleEnglish
                    ? SampleEnglishTerm(id)
                    : SampleWord(static_cast<unsigned>(id) * 31u + 5u) + "ung";
                sqlite3_bind_int64(*term, 1, id);
                sqlite3_bind_int64(*term, 2, lcid);
                BindText(*term, 3, text);
                BindText(*term, 4, text);
                ok = ok && term.Run();
            }
            sqlite3_bind_int64(*value, 1, id);
            sqlite3_bind_int64(*value, 2, kSampleEnglish);
            // Spreads the values over ids 1 to 10: concept 9 gets 10, concept 10 gets 1.
            sqlite3_bind_int64(*value, 3, id % 10 + 1);
            ok = ok && value.Run();
            sqlite3_bind_int64(*note, 1, id);
            sqlite3_bind_int64(*note, 2, kSampleEnglish);
            BindText(*note, 3, "note " + SampleWord(static_cast<unsigned>(id) + 3u));
            ok = ok && note.Run();
        }
    }
    // The trailing ok keeps a successful rollback from being reported as success.
    ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

} // namespace

bool ImportFloor(const std::string& file, bool bXml, const std::string& target)
{
    // The file's content does not reach the insert; the rows come from the sample functions. Only
    // a count of 0 stops it.
    const long items = bXml ? ParseXml(file) : ReadLines(file);
    return items > 0 && InsertSampleRows(target);
}

long long ExportFloor(const std::string& termbase)
{
    sqlite3* db = nullptr;
    // Opened read-only, a missing file is an error and is not created.
    if (sqlite3_open_v2(termbase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    long long bytes = 0;
    for (const char* sql : {"SELECT ConceptID, LCID, GDString FROM GDMain",
                            "SELECT ConceptID, LCID, ValueID FROM GDAttributeValues",
                            "SELECT ConceptID, LCID, TextValue FROM GDTextValues"}) {
        Statement scan(db, sql);
        // Both columns are fetched so that the scan really reads its rows. The sum mixes ids and
        // lengths: concept 7 with a 5-byte term adds 12. For the numeric ValueID, SQLite counts
        // the digits of its text form.
        while (sqlite3_step(*scan) == SQLITE_ROW)
            bytes += sqlite3_column_int64(*scan, 0) + sqlite3_column_bytes(*scan, 2);
    }
    sqlite3_close(db);
    return bytes;
}
