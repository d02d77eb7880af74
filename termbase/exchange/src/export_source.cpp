/*
 * Pulls whole tables into memory with forward-only queries and afterwards answers per-concept
 * questions from maps, without going back to the database. LoadFields has to run before
 * LoadLanguage, because pick-list ids are turned into text, and values of unknown fields dropped,
 * while a language is being loaded. LoadLanguage keeps terms by concept and field values by
 * concept and LangIndex together; Entries joins the two again for one concept. LoadUsers stands
 * apart and serves only UserName.
 */
#include "export_source.h"

#include <algorithm>

#include "dao/dao.h"
#include "dao/rowreader.h"

namespace {

// Any variant that is not a date, a Null column included, gives a date marked invalid, so callers
// must check the status before formatting it.
COleDateTime DateOf(const COleVariant& value)
{
    COleDateTime when;
    if (value.vt == VT_DATE)
        when = COleDateTime(value.date);
    else
        when.SetStatus(COleDateTime::invalid);
    return when;
}

// Reads every row of a query once, front to back, and hands it to the visitor.
template <typename Visit>
void ForEachRow(CDaoDatabase* pDatabase, const CString& sql, Visit visit)
{
    CDaoRowReader rows(pDatabase, sql);
    while (rows.Next())
        visit(rows);
}

} // namespace

// Starts from empty lists, so a repeated call replaces the fields, and pointers handed out earlier
// by FindField no longer hold.
void CExportSource::LoadFields()
{
    m_Fields.clear();
    m_FieldIndex.clear();
    ForEachRow(m_pDatabase, "SELECT FieldID, FieldName, FieldType, FieldLength, AllowMultiple FROM GDFields ORDER BY FieldID",
               [&](const CDaoRowReader& set) {
                   ExportField field;
                   field.id = set.GetLong(0);
                   field.name = set.GetText(1);
                   field.type = set.GetLong(2);
                   field.length = set.GetLong(3);
                   field.allowMultiple = set.GetLong(4);
                   // Stores the position, not a pointer, since the vector may move its elements as
                   // it grows. With fields 3 and 7, the map holds 3 to 0 and 7 to 1.
                   m_FieldIndex[field.id] = m_Fields.size();
                   m_Fields.push_back(std::move(field));
               });
    ForEachRow(m_pDatabase, "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes ORDER BY FieldID, ValueID",
               [&](const CDaoRowReader& set) {
                   // Needs the index finished by the first query; pick-list rows of a field that
                   // is not in it are left out.
                   auto found = m_FieldIndex.find(set.GetLong(0));
                   if (found != m_FieldIndex.end())
                       m_Fields[found->second].values.emplace_back(set.GetLong(1),
                                                                   set.GetText(2));
               });
}

void CExportSource::LoadUsers()
{
    m_Users.clear();
    ForEachRow(m_pDatabase, "SELECT UserID, Username FROM GDUser", [&](const CDaoRowReader& set) {
        m_Users[set.GetLong(0)] = set.GetText(1);
    });
}

const ExportField* CExportSource::FindField(long fieldID) const
{
    auto found = m_FieldIndex.find(fieldID);
    return found != m_FieldIndex.end() ? &m_Fields[found->second] : nullptr;
}

std::string CExportSource::UserName(long userID) const
{
    auto found = m_Users.find(userID);
    return found != m_Users.end() ? found->second : std::string();
}

void CExportSource::LoadLanguage(long lcid)
{
    // A language is read once per object; later calls return at once, even when it had no terms.
    if (m_Languages.count(lcid) != 0)
        return;
    Language& language = m_Languages[lcid];
    CString sql;
    sql.Format("SELECT ConceptID, LangIndex, GDString, DateCreated, DateModified, UserIDCreated, UserIDModified "
               "FROM GDMain WHERE LCID = %ld",
               lcid);
    ForEachRow(m_pDatabase, sql, [&](const CDaoRowReader& set) {
        TermRow row;
        row.langIndex = set.GetLong(1);
        row.term = set.GetText(2);
        row.created = DateOf(set.GetValue(3));
        row.modified = DateOf(set.GetValue(4));
        row.userCreated = set.GetLong(5);
        row.userModified = set.GetLong(6);
        language.terms[set.GetLong(0)].push_back(std::move(row));
    });
    // The term query sets no order, so each concept's rows are sorted here; Entries relies on it.
    for (auto& [conceptID, rows] : language.terms)
        std::sort(rows.begin(), rows.end(), [](const TermRow& a, const TermRow& b) { return a.langIndex < b.langIndex; });

    sql.Format("SELECT ConceptID, LangIndex, FieldID, ValueID FROM GDAttributeValues WHERE LCID = %ld "
               "ORDER BY ConceptID, LangIndex, FieldID, ValueID",
               lcid);
    ForEachRow(m_pDatabase, sql, [&](const CDaoRowReader& set) {
        const long fieldID = set.GetLong(2);
        const long valueID = set.GetLong(3);
        // Returning from the visitor skips this row only; the reading goes on.
        const ExportField* pField = FindField(fieldID);
        if (pField == nullptr)
            return;
        // The ValueID is looked up within its own field's list only, and an id without a match
        // there adds nothing.
        for (const auto& [id, text] : pField->values) {
            if (id == valueID) {
                // The key packs both numbers into 64 bits: concept 5 with LangIndex 2 becomes 5 *
                // 2^32 + 2 = 21474836482. The query's order keeps the values under it ascending by
                // field.
                language.pickValues[Key(set.GetLong(0), set.GetLong(1))].push_back(
                    ExportValue{fieldID, text});
                break;
            }
        }
    });
    sql.Format("SELECT ConceptID, LangIndex, FieldID, TextValue FROM GDTextValues WHERE LCID = %ld "
               "ORDER BY ConceptID, LangIndex, FieldID",
               lcid);
    ForEachRow(m_pDatabase, sql, [&](const CDaoRowReader& set) {
        const long fieldID = set.GetLong(2);
        if (FindField(fieldID) == nullptr)
            return;
        language.textValues[Key(set.GetLong(0), set.GetLong(1))].push_back(
            ExportValue{fieldID, set.GetText(3)});
    });
}

// The result is a copy and holds at least one entry, so a caller can take the first without a
// check. A language that was not loaded looks the same as a concept without a term.
std::vector<ExportEntry> CExportSource::Entries(long lcid, long conceptID) const
{
    std::vector<ExportEntry> entries;
    auto language = m_Languages.find(lcid);
    const std::vector<TermRow>* rows = nullptr;
    if (language != m_Languages.end()) {
        auto found = language->second.terms.find(conceptID);
        if (found != language->second.terms.end())
            rows = &found->second;
    }
    if (rows == nullptr) {
        ExportEntry empty;
        // With no stored row to take dates from, the placeholder carries the present time in both,
        // and user 0.
        empty.created = empty.modified = COleDateTime::GetCurrentTime();
        entries.push_back(std::move(empty));
        return entries;
    }
    for (const TermRow& row : *rows) {
        ExportEntry entry;
        entry.langIndex = row.langIndex;
        entry.term = row.term;
        entry.created = row.created;
        entry.modified = row.modified;
        entry.userCreated = row.userCreated;
        entry.userModified = row.userModified;
        // Values are found through a term row's LangIndex; those stored under an index without a
        // term are not delivered.
        auto pick = language->second.pickValues.find(Key(conceptID, row.langIndex));
        if (pick != language->second.pickValues.end())
            entry.pickValues = pick->second;
        auto text = language->second.textValues.find(Key(conceptID, row.langIndex));
        if (text != language->second.textValues.end())
            entry.textValues = text->second;
        entries.push_back(std::move(entry));
    }
    return entries;
}
